// The travel allowance and car comparison windows of the "&Car Calculations"
// menu: calculator windows over models whose inputs live in the shared
// working state, so they come back when the window is opened again.
#pragma once

#include "shell/windowfactory.h"

namespace nettar {

// frmCarAll1, "Travel Allowance": car slot 1 in No mode (deemed costs) or Yes
// mode (records kept), each with its own result panel and fields; the dates
// start at the full tax year on every opening; Enter calculates, Escape puts
// the field being edited back; closing calculates once more.
WindowFactory createTravelAllowanceWindow;

// frmCarComparison, "Car Comparison": present tax beside the tax with a
// company car and with a travel allowance on car slot 3. Every activation
// shows the stored inputs again and calculates; figures are shown rounded
// down to whole rands.
WindowFactory createCarComparisonWindow;

}  // namespace nettar
