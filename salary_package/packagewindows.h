// The four salary-package windows of the "&Nettar" and "F&orwardTax" menus:
// calculator windows over the one package model, with the cost-to-company
// column, the once-off car note and the R/A explanation panel.
#pragma once

#include <QWidget>

namespace nettar {

class AppContext;
class CalculatorWindow;

// Each builds its window (object names frmNettarMon, frmNettarAnn, frmZOzaMon,
// frmZOzaAnn) and runs its load: the rates come from the Setup record, the
// fields take the model's start values and Calculate runs once.
CalculatorWindow* createNettarMonthlyWindow(AppContext& context, QWidget* parent = nullptr);
CalculatorWindow* createNettarAnnualWindow(AppContext& context, QWidget* parent = nullptr);
CalculatorWindow* createZarizerOduMonthlyWindow(AppContext& context, QWidget* parent = nullptr);
CalculatorWindow* createZarizerOduAnnualWindow(AppContext& context, QWidget* parent = nullptr);

}  // namespace nettar
