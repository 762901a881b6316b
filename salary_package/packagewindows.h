// The four salary-package windows of the "&Nettar" and "F&orwardTax" menus:
// calculator windows over the one package model, with the cost-to-company
// column, the once-off car note and the R/A explanation panel. Their load
// takes the rates from the Setup record.
#pragma once

#include "shell/windowfactory.h"

namespace nettar {

WindowFactory createNettarMonthlyWindow, createNettarAnnualWindow, createZarizerOduMonthlyWindow,
    createZarizerOduAnnualWindow;

}  // namespace nettar
