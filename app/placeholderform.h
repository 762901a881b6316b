// Stands in for a calculator window that is not built yet, so its menu
// command already opens something honest instead of nothing.
#pragma once

#include <functional>

#include "shell/form.h"

namespace nettar {

class AppContext;

class PlaceholderForm : public CalculatorForm {
    Q_OBJECT
public:
    static QString notAvailableText() { return QStringLiteral("This window is not available yet."); }

    explicit PlaceholderForm(const QString& caption, QWidget* parent = nullptr);
};

// A factory for the window table.
std::function<CalculatorForm*(AppContext&)> placeholderFor(const QString& caption);

}  // namespace nettar
