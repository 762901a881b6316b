// A property every input must keep: breaking it stops the fuzz run as a crash
// would, with the input saved as a finding.
#pragma once

#include <cstdlib>

inline void check(bool holds) {
    if (!holds) std::abort();
}
