#include <gtest/gtest.h>

#include "benefits/companycar.h"

using namespace nettar;

namespace {

constexpr double Er = PaidByEmployer, Ee = PaidByEmployee;

TEST(companyCarCalc, RatesReductionsAndMonths) {
    struct Case {
        const char* name;
        CompanyCarInput input;
        double first;
        double second;
    };
    const Case cases[] = {
        {"both by the employer", {200000, Er, Er, 12}, 60000, 96000},
        {"fuel by the employee", {200000, Ee, Er, 12}, 54720, 90720},
        {"both by the employee", {200000, Ee, Ee, 12}, 50400, 86400},
        {"maintenance by the employee", {200000, Er, Ee, 12}, 55680, 91680},
        {"six months", {200000, Er, Er, 6}, 30000, 48000},
        {"a period of 0", {200000, Ee, Ee, 0}, 0, 0},
        {"no car value", {0, Er, Er, 12}, 0, 0},
        // Neither code 2: nothing is taken off.
        {"code 0 counts as the employer", {200000, 0, 0, 12}, 60000, 96000},
        // Reductions come off each monthly rate in turn before the months
        // multiply it; folding the percentages first changes the last digit.
        {"the rule's order of operations", {100021, Ee, Ee, 7}, 14703.087, 25205.291999999998},
    };
    for (const Case& c : cases) {
        const CompanyCarResult r = companyCarCalc(c.input);
        EXPECT_EQ(r.taxableAmount, c.first) << c.name;
        EXPECT_EQ(r.taxableAmountSecondCar, c.second) << c.name;
    }
}

TEST(CompanyCarInput, StartValuesAndReset) {
    CompanyCarInput in{123456, Ee, Ee, 9};
    in.reset();
    EXPECT_EQ(in, (CompanyCarInput{0, Er, Er, 0}));
}

}  // namespace
