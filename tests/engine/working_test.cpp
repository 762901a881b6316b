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
    for (const Case& c : cases) EXPECT_EQ(stepFigure(c.value, StepKind::Rate), c.expected) << c.value;
}

// Each kind of figure written as the working shows it.
TEST(StepFigure, WritesAFigureByWhatItCounts) {
    struct Case {
        double value;
        StepKind kind;
        const char* expected;
    };
    const Case cases[] = {
        {145.8333333, StepKind::Amount, "145.83"},  // rands to the cent, not six places
        {1497.36153, StepKind::Amount, "1 497.36"},
        {5000, StepKind::Amount, "5 000.00"},
        {-0.001, StepKind::Amount, "0.00"},
        {0.17, StepKind::Rate, "0.17"},
        {2.0299612, StepKind::Rate, "2.029961"},
        {16131.506849, StepKind::Rate, "16 131.506849"},
        {30, StepKind::Count, "30"},
        {365, StepKind::Count, "365"},
        {1, StepKind::Flag, "Yes"},
        {0, StepKind::Flag, "No"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stepFigure(c.value, c.kind), c.expected) << c.value;
        EXPECT_EQ(stepFigure(WorkingStep{"a step", c.value, c.kind}), c.expected) << c.value;
    }
}

// A step is rands unless it, or the place it is recorded through, says otherwise.
TEST(Steps, RecordTheKindOfEachFigure) {
    Working w;
    const Steps steps(&w);
    steps.result("r");
    steps(12.5, "rands");
    steps(0.17, "a rate", StepKind::Rate);
    steps.as(StepKind::Count)(30, [] { return "days"; });
    steps.as(StepKind::Count)(0.5, "a rate after all", StepKind::Rate);
    const std::vector<WorkingStep> expected = {{"rands", 12.5, StepKind::Amount},
                                               {"a rate", 0.17, StepKind::Rate},
                                               {"days", 30, StepKind::Count},
                                               {"a rate after all", 0.5, StepKind::Rate}};
    EXPECT_EQ(std::vector<WorkingStep>(w.of("r").begin(), w.of("r").end()), expected);
}

// A working told to keep no steps records none and never asks for their
// words, and a clear leaves that choice alone; a refusal is still kept.
TEST(Steps, AWorkingThatKeepsNoStepsRecordsNone) {
    Working w;
    w.keepSteps(false);
    w.clear();
    bool described = false;
    const Steps steps(&w);
    EXPECT_FALSE(steps.kept());
    steps.result("r");
    EXPECT_EQ(steps(12.5, [&] {
                  described = true;
                  return "rands";
              }),
              12.5);
    EXPECT_FALSE(described);
    EXPECT_TRUE(w.empty());
    w.refuse("why");
    EXPECT_EQ(w.refusal(), "why");
}

// A section's heading stands alone: a caption that leads into its field (a
// trailing "R" or ":") loses the lead, one that cannot stand alone has a
// working caption of its own, and a yes-or-no result reads as words.
TEST(InResultOrder, HeadsEachSectionWithACaptionThatStandsAlone) {
    struct Case {
        ResultSpec result;
        double value;
        const char* caption;
        const char* figure;
    };
    const Case cases[] = {
        {{"a", "x", "Tax deduction", 2}, 3785.8333, "Tax deduction", "3 785.83"},
        {{"a", "x", "The taxable amount is    R", 0}, 0, "The taxable amount is", "0"},
        {{"a", "x", "and for the second car   R  ", 0}, 12, "and for the second car", "12"},
        {{"a", "x", "The  taxable amount is", 0}, 1, "The taxable amount is", "1"},
        {{"a", "x", "Car :", 0}, 1, "Car", "1"},
        {{"a", "x", "Total cost to company R", 2}, 1.5, "Total cost to company", "1.50"},
        {{"a", "x", "(plus a \"once-off\" cost of R", 2, false, nullptr, "Once-off cost"}, 0, "Once-off cost", "0.00"},
        {{"a", "", "Calculated", 0, true}, 1, "Calculated", "Yes"},
        {{"a", "", "Stopped early", 0, true}, 0, "Stopped early", "No"},
    };
    for (const Case& c : cases) {
        Working w;
        w.result("a");
        w.step("a step", c.value);
        const auto shown = inResultOrder(w, std::span(&c.result, 1));
        ASSERT_EQ(shown.size(), 1u) << c.result.label;
        EXPECT_EQ(shown[0].caption, c.caption) << c.result.label;
        EXPECT_EQ(sectionFigure(shown[0]), c.figure) << c.result.label;
    }
}
