// How the working writes a step's figure: never hiding the decimals a rate or
// a figure a kilometre has behind a rounding.
#include <gtest/gtest.h>

#include "engine/working.h"

using namespace nettar;

TEST(StepFigure, ShowsTheDecimalsAFigureHas) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {1234.5, "1 234.50"},         // at least two decimals
        {0.17, "0.17"},
        {2.0299612, "2.029961"},      // up to six, rounded there
        {14037.42717, "14 037.42717"},
        {60000.00000000001, "60 000.00"},  // noise beyond six places is not shown
        {-1227.46, "-1 227.46"},
        {-0.0000001, "0.00"},        // no minus sign for nothing
        {0, "0.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(stepFigure(c.value), c.expected) << c.value;
}
