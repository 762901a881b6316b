#include <gtest/gtest.h>

#include <cmath>

#include "benefits/companyhouse.h"

using namespace nettar;

namespace {

TEST(companyHouseCalc, RateAndAmount) {
    struct Case {
        const char* name;
        CompanyHouseInput input;  // salary, furnishing, power, rooms, rent, months
        double rate;
        double amount;
    };
    const Case cases[] = {
        {"unfurnished, own power, 4 rooms", {300000, Unfurnished, PowerBySelf, 4, 12000, 12}, 0.15, 30000},
        {"furnished, own power, 4 rooms", {300000, Furnished, PowerBySelf, 4, 12000, 12}, 0.17, 35600},
        {"furnished, own power, 3 rooms", {300000, Furnished, PowerBySelf, 3, 12000, 12}, 0.15, 30000},
        {"unfurnished, employer's power, 4 rooms", {300000, Unfurnished, PowerByEmployer, 4, 12000, 12}, 0.17, 35600},
        {"furnished with employer's power", {300000, Furnished, PowerByEmployer, 4, 12000, 12}, 0.18, 38400},
        {"furnished with employer's power, 1 room", {300000, Furnished, PowerByEmployer, 1, 12000, 12}, 0.18, 38400},
        {"six months, full annual rent", {300000, Unfurnished, PowerBySelf, 4, 12000, 6}, 0.15, 9000},
        {"rent above the value", {30000, Unfurnished, PowerBySelf, 4, 12000, 12}, 0.15, -10500},
        {"salary below R20 000, no rent", {15000, Unfurnished, PowerBySelf, 4, 0, 12}, 0.15, -750},
        {"a period of 0 leaves less the rent", {300000, Unfurnished, PowerBySelf, 4, 12000, 0}, 0.15, -12000},
        // Neither box ticked counts as unfurnished and own power.
        {"neither marked, many rooms", {300000, NeitherMarked, NeitherMarked, 9, 0, 12}, 0.15, 42000},
        {"neither furnishing, employer's power", {300000, NeitherMarked, PowerByEmployer, 9, 0, 12}, 0.17, 47600},
        // The months are turned into a fraction of the year before they
        // multiply; multiplying first changes the last digit.
        {"the rule's order of operations", {100001, Furnished, PowerBySelf, 4, 1000, 7}, 0.17, 6933.432500000001},
    };
    for (const Case& c : cases) {
        const CompanyHouseResult r = companyHouseCalc(c.input);
        EXPECT_EQ(r.rate, c.rate) << c.name;
        EXPECT_EQ(r.taxableAmount, c.amount) << c.name;
    }
}

TEST(companyHouseCalc, StartStateGivesAPlainZero) {
    const CompanyHouseResult r = companyHouseCalc(CompanyHouseInput{});
    EXPECT_EQ(r.rate, 0.15);
    EXPECT_EQ(r.taxableAmount, 0.0);
    EXPECT_FALSE(std::signbit(r.taxableAmount)) << "-0 would show as a minus sign";
}

TEST(CompanyHouseBenefit, NegativeAmountCountsAsNothing) {
    struct Case {
        double amount;
        double benefit;
    };
    const Case cases[] = {{30000, 30000}, {0.4, 0.4}, {0, 0}, {-0.0, 0}, {-10500, 0}};
    for (const Case& c : cases) {
        const double b = companyHouseBenefit(c.amount);
        EXPECT_EQ(b, c.benefit) << c.amount;
        EXPECT_FALSE(std::signbit(b)) << c.amount;
    }
}

TEST(CompanyHouseInput, StartValuesAndReset) {
    CompanyHouseInput in{300000, Furnished, PowerByEmployer, 4, 12000, 12};
    in.reset();
    EXPECT_EQ(in, (CompanyHouseInput{0, NeitherMarked, NeitherMarked, 0, 0, 0}));
}

}  // namespace
