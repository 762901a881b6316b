// The search of a gross-up for its cash salary: the first whole rand,
// counting up from R 1, whose net pay exceeds the net salary required.
#pragma once

#include <optional>

#include "salary_package/package.h"

namespace nettar {

// The largest cash salary searched: ten times the largest amount a field
// takes. A requirement that needs more counts as one that no salary meets.
inline constexpr double MaximumCashSalary = 999'999'999.0;

// The search as the rules state it: one pass per rand from R 1 up to `limit`.
// Returns the figures of the pass that stopped it; nothing when no cash
// salary up to `limit` has a net pay above `required`. Kept as the reference
// the fast search is measured and tested against.
std::optional<PackageFigures> oneRandSearch(const PackageTerms& terms, double required,
                                            double limit = MaximumCashSalary, ScaleRunCounter* counter = nullptr);

// The same answer as oneRandSearch, found with a few dozen passes at most.
//
// Net pay need not rise with every rand: the UIF ceiling and the end of the
// R/A limit A make its slope jump up, and high fund percentages can make it
// fall. Between those points (the cash salaries where the UIF base meets the
// ceiling or the R/A maximum changes rule) net pay is concave, since the tax
// scale's rates only rise with income. The search skips only cash salaries it
// has proved cannot meet the requirement, with a margin for rounding: from the
// last pass, net pay can rise at most by the share of each rand that the
// funds leave (tax and UIF never fall as the salary grows), and inside a
// concave stretch at most by the slope between the last two passes. Where the
// proof leaves a rand open it makes that pass, as the one-rand search does.
//
// One case departs from oneRandSearch: on a stretch where net pay stays flat
// at the requirement itself, whether a pass "exceeds" it depends on the
// rounding of its last bits; after FlatPasses such passes the search counts
// the stretch as not exceeding the requirement and goes on past it.
//
// Requires the eight settings within their fields' ranges (percentages 0 to 100).
std::optional<PackageFigures> cashSalarySearch(const PackageTerms& terms, double required,
                                               double limit = MaximumCashSalary, ScaleRunCounter* counter = nullptr);

inline constexpr int FlatPasses = 32;

}  // namespace nettar
