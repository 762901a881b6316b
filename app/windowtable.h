// The program's table of calculator windows: the one place where a window
// kind is added, with its menu command, cascade rule, help topic and factory.
#pragma once

#include "shell/windowkind.h"

namespace nettar {

WindowTable nettarWindowTable();

}  // namespace nettar
