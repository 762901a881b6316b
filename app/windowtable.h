// The program's table of calculator windows, built from the calculators'
// registration rows (registry/calculatorrow.h) and the window factories of
// the desktop program, which are keyed by the rows' form names.
#pragma once

#include <span>

#include "registry/calculatorrow.h"
#include "shell/windowfactory.h"
#include "shell/windowkind.h"

namespace nettar {

struct WindowFactoryEntry {
    const char* formName;
    WindowFactory* create;
};

// The program's window factories, in the order "&Initialise All" closes the
// windows (within a menu also the order of its items).
std::span<const WindowFactoryEntry> windowFactories();

// The window table of `rows` with `factories`, in the factories' order. Throws
// std::logic_error for a factory without a row, or a row with a window and no
// factory.
WindowTable buildWindowTable(std::span<const CalculatorRow> rows, std::span<const WindowFactoryEntry> factories);

// The program's own: every calculator row with its factory.
WindowTable nettarWindowTable();

}  // namespace nettar
