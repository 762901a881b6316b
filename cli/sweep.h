// `nettar-calc CALCULATOR --sweep KEY=FROM:TO:STEP`: one calculation per
// value of KEY, the other inputs from the one JSON object of the input, one
// output record per point with the marginal and average rates. The points
// come from the what-if routine the chart draws from (whatif/sweep.h).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "cli/batch.h"
#include "cli/calculators.h"
#include "cli/options.h"

namespace nettar::cli {

// The value of --sweep, read but not yet checked against a calculator.
struct SweepRequest {
    std::string key;
    double from = 0, to = 0, step = 0;
};

// Reads "KEY=FROM:TO:STEP"; a message when the text is not of that shape.
std::optional<std::string> parseSweepOption(std::string_view text, SweepRequest& request);

// Why the sweep of `o.sweep` cannot run on `c` (its other options, the
// shape of the value, the key or the range), or nullopt. Asked before the
// input or the settings store is touched.
std::optional<std::string> sweepConflict(const Options& o, const Calculator& c);

// Runs the sweep of `o.sweep` on `c`, reading the base inputs from `in`;
// returns the exit status (2 when the range or the base inputs cannot be
// used; 1 when a point was refused).
int runSweepCall(const Calculator& c, const Options& o, SettingsSource& stored, std::istream& in, std::ostream& out,
                 std::ostream& err);

}  // namespace nettar::cli
