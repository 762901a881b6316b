// The four windows of the "&TaxCalcs" menu: calculator windows over the
// annual, monthly, weekly and daily models.
#pragma once

#include <QWidget>

namespace nettar {

class AppContext;
class CalculatorWindow;

// Each builds its window (object names frmAnnual, frmMonthly, frmWeekly,
// frmDaily) and runs its load: the fields take the model's start values and
// Calculate runs once.
CalculatorWindow* createAnnualWindow(AppContext& context, QWidget* parent = nullptr);
CalculatorWindow* createMonthlyWindow(AppContext& context, QWidget* parent = nullptr);
CalculatorWindow* createWeeklyWindow(AppContext& context, QWidget* parent = nullptr);
CalculatorWindow* createDailyWindow(AppContext& context, QWidget* parent = nullptr);

}  // namespace nettar
