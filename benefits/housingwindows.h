// The company car and company house windows: calculator windows over the inputs
// that the shared working state keeps for them, so that a window opened again
// shows what was typed before and "&Initialise All" clears it.
#pragma once

#include "shell/windowfactory.h"

namespace nettar {

WindowFactory createCompanyCarWindow, createCompanyHouseWindow;

}  // namespace nettar
