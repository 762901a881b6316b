// The monthly calculator's own figures for one employee at the default
// rates, worked out outside any sheet: what the sheet's rows and totals are
// compared with.
#pragma once

#include <string>
#include <vector>

#include "cli/calculators.h"

namespace nettar::test {

inline const cli::Calculator& monthly() { return *cli::findCalculator("monthly"); }

inline std::vector<double> ownFigures(double age, double remuneration) {
    const cli::Calculator& c = monthly();
    cli::InputValues values(c.inputs, c.settings);
    values.setNumber(values.indexOf("age"), age);
    values.setNumber(values.indexOf("remuneration"), remuneration);
    const SetupRecord rates;
    for (std::size_t i = c.inputs.size(); i < values.size(); ++i)
        values.setNumber(i, rates.*findSetupField(values.field(i).key)->member);
    return c.run(values).results;
}

inline int resultIndex(const char* key) {
    const auto results = monthly().results;
    for (std::size_t i = 0; i < results.size(); ++i)
        if (std::string(results[i].key) == key) return static_cast<int>(i);
    return -1;
}

}  // namespace nettar::test
