// The four windows of the "&TaxCalcs" menu: calculator windows over the
// annual, monthly, weekly and daily models.
#pragma once

#include "shell/windowfactory.h"

namespace nettar {

WindowFactory createAnnualWindow, createMonthlyWindow, createWeeklyWindow, createDailyWindow;

}  // namespace nettar
