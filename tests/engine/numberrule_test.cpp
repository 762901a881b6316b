// The one rule by which a number field, in a window or on the command line,
// takes a number.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/numberrule.h"

using nettar::FieldSpec;
using nettar::NumberFit;
using nettar::NumberRule;

TEST(NumberRule, FitsOrSaysWhyNot) {
    struct Case {
        const char* what;
        NumberRule rule;
        double value;
        NumberFit fit;
    };
    const NumberRule age{0, 120, true, FieldSpec::AnyPlaces};
    const NumberRule cents{0, 1000, false, 2};
    const NumberRule unbounded{FieldSpec::NoMinimum, FieldSpec::NoMaximum, false, FieldSpec::AnyPlaces};
    const NumberRule wholeUnbounded{FieldSpec::NoWholeMinimum, FieldSpec::NoMaximum, true, FieldSpec::AnyPlaces};
    const Case cases[] = {
        {"inside", age, 40, NumberFit::Fits},
        {"the bounds themselves", age, 120, NumberFit::Fits},
        {"below", age, -1, NumberFit::BelowRange},
        {"above", age, 121, NumberFit::AboveRange},
        {"a fraction in a whole field", age, 40.5, NumberFit::NotWhole},
        // The range first: a number far out is refused for its size.
        {"far above and fractional", age, 1e3 + 0.5, NumberFit::AboveRange},
        {"an infinity beyond a bound", age, HUGE_VAL, NumberFit::AboveRange},
        {"an infinity with no bound", unbounded, -HUGE_VAL, NumberFit::NotFinite},
        {"no bounds", unbounded, -1e300, NumberFit::Fits},
        {"whole with no bounds", wholeUnbounded, -3e9, NumberFit::Fits},
        {"two places", cents, 12.25, NumberFit::Fits},
        {"three places", cents, 12.255, NumberFit::TooManyPlaces},
    };
    for (const Case& c : cases) EXPECT_EQ(c.rule.fit(c.value), c.fit) << c.what;
}

TEST(NumberRule, IsTheFieldDescriptionsRule) {
    const FieldSpec whole{"k", "K", "K", FieldSpec::Kind::Whole, 0, 3, 1, 120, 1};
    const FieldSpec decimal{"k", "K", "K", FieldSpec::Kind::Decimal, 2, 8, 0, 1000, 0};
    EXPECT_EQ(nettar::numberRule(whole).fit(2.5), NumberFit::NotWhole);
    EXPECT_EQ(nettar::numberRule(whole).fit(0), NumberFit::BelowRange);
    EXPECT_EQ(nettar::numberRule(decimal).fit(2.5), NumberFit::Fits);
    EXPECT_EQ(nettar::numberRule(decimal).fit(2.555), NumberFit::TooManyPlaces);
}
