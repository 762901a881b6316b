// What every calculator window kind offers the window table: one function
// that builds its window over the program's context and runs the window's
// load (fields from the model's start values or the shared state, rates from
// the Setup record where the window keeps them, Calculate once). The window
// is not yet shown; `parent` may be nullptr.
#pragma once

#include <QWidget>

namespace nettar {

class AppContext;
class CalculatorWindow;

using WindowFactory = CalculatorWindow*(AppContext& context, QWidget* parent);

}  // namespace nettar
