// The four windows of the "&TaxCalcs" menu: calculator windows over the
// annual, monthly, weekly and daily models, object names frmAnnual,
// frmMonthly, frmWeekly and frmDaily.
#pragma once

#include "shell/windowfactory.h"

namespace nettar {

WindowFactory createAnnualWindow, createMonthlyWindow, createWeeklyWindow, createDailyWindow;

}  // namespace nettar
