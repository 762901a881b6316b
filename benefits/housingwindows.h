// The company car ("Company Motor Vehicle") and company house ("Company
// House") windows: calculator windows over the inputs that the shared working
// state keeps for them, so that a window opened again shows what was typed
// before and "&Initialise All" clears it.
#pragma once

#include <QWidget>

namespace nettar {

class AppContext;
class CalculatorWindow;

// Each builds its window (object names frmCompCar, frmCompHouse) and runs its
// load: the fields show the shared inputs and Calculate runs once.
CalculatorWindow* createCompanyCarWindow(AppContext& context, QWidget* parent = nullptr);
CalculatorWindow* createCompanyHouseWindow(AppContext& context, QWidget* parent = nullptr);

}  // namespace nettar
