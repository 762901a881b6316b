// The renderer of render/renderer.h as this build makes it: what the module
// hands nettar-calc, and what a program that links the renderer (the desktop
// program, tests, benchmarks) may use directly.
#pragma once

#include "render/renderer.h"

namespace nettar {

const ReportRenderer& linkedReportRenderer();

}  // namespace nettar
