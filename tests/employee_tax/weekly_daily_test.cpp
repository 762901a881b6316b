#include <gtest/gtest.h>

#include "employee_tax/daily.h"
#include "employee_tax/weekly.h"
#include "engine/numbers.h"
#include "tests/common/refusals.h"

using namespace nettar;

namespace {

std::string cents(double x) { return formatNumber(x, 2, false); }

WeeklyInput week(double remuneration, double bonus, int normalDays, int weekDays) {
    WeeklyInput in;
    in.age = 40;
    in.remuneration = remuneration;
    in.bonus = bonus;
    in.normalDays = static_cast<std::int16_t>(normalDays);
    in.weekDays = static_cast<std::int16_t>(weekDays);
    return in;
}

DailyInput day(double remuneration, double bonus) {
    DailyInput in;
    in.age = 40;
    in.remuneration = remuneration;
    in.bonus = bonus;
    return in;
}

// A worked example of the weekly or daily calculation: the annual equivalent
// and the period's deduction, as the window shows them.
template <class Input>
struct Example {
    const char* name;
    Input in;
    const char* annual;
    const char* deduction;
};

template <class Input, class Calc, std::size_t N>
void expectExamples(const Example<Input> (&cases)[N], Calc calc) {
    for (const Example<Input>& c : cases) {
        const auto r = calc(c.in);
        EXPECT_EQ(cents(r.annual), c.annual) << c.name;
        EXPECT_EQ(cents(r.taxDeduction), c.deduction) << c.name;
    }
}

}  // namespace

TEST(weeklyCalc, WorkedExamples) {
    WeeklyInput senior = week(2000, 0, 5, 5);
    senior.age = 65;
    senior.medicalAid = 500;
    WeeklyInput travel = week(2000, 0, 5, 5);
    travel.travelAllowance = 500.5;
    const Example<WeeklyInput> cases[] = {
        {"full week", week(2000, 0, 5, 5), "104000.00", "200.77"},
        {"with a bonus of 1 000", week(2000, 1000, 5, 5), "104000.00", "380.77"},
        {"short week grossed up", week(2000, 0, 5, 3), "173333.33", "305.92"},
        {"bonus less the unused rebate", week(500, 2000, 5, 5), "26000.00", "290.77"},
        {"under the rebate, no bonus", week(500, 0, 5, 5), "26000.00", "0.00"},
        {"65: medical deducted, both rebates", senior, "78000.00", "13.85"},
        {"travel allowance at 0.6", travel, "119615.60", "254.82"},
    };
    expectExamples(cases, [](const WeeklyInput& in) { return weeklyCalc(in); });
}

TEST(WeeklyModel, DaysChecksRefuseAndCalculateNothing) {
    struct Case {
        int normalDays, weekDays;
        const char* text;
        CheckFailure::Focus focus;
    };
    constexpr auto OnCalculate = CheckFailure::Focus::CalculateButton, OnField = CheckFailure::Focus::Field;
    const Case cases[] = {
        {5, 6, "The number of 'Normal work-week' days must be = to or larger than 'This work-week'.",
         OnCalculate},
        {5, 0, "The number of days in 'This work-week' must be at least 1.", OnField},
        {0, 0, "The number of days in 'This work-week' must be at least 1.", OnField},
    };
    for (const Case& c : cases) {
        WeeklyModel m;
        m.input = week(2000, 0, c.normalDays, c.weekDays);
        const auto failure = m.calculate();
        ASSERT_TRUE(test::refusedWith(failure, "Incorrect Number of Days", c.text, "week_days"))
            << c.normalDays << "/" << c.weekDays;
        EXPECT_EQ(failure->focus, c.focus);
        EXPECT_EQ(m.result.taxDeduction, 0);
        EXPECT_EQ(m.input.remuneration, 2000);
    }
}

TEST(dailyCalc, WorkedExamples) {
    const Example<DailyInput> cases[] = {
        {"one day's pay", day(400, 0), "104400.00", "40.28"},
        {"with a bonus of 1 000", day(400, 1000), "104400.00", "220.28"},
        {"bonus less the unused rebate", day(100, 500), "26100.00", "76.28"},
        {"under the rebate, no bonus", day(100, 0), "26100.00", "0.00"},
        {"all inputs 0", day(0, 0), "0.00", "0.00"},
    };
    expectExamples(cases, [](const DailyInput& in) { return dailyCalc(in); });
}

TEST(PeriodUifLimits, WeekAndDayFromTheMonthlyLimit) {
    EXPECT_EQ(cents(uifLimitOfPeriod(12000, 52)), "2769.23");
    EXPECT_DOUBLE_EQ(uifLimitOfPeriod(12000, 200), 720);

    WeeklyModel w;
    w.input = week(3000, 0, 5, 5);
    w.input.pension = 100;
    w.settings = SetupRecord{.EmployeeUIF = 1, .EmployerUIF = 2, .SkillLevy = 1, .UIFLimit = 12000};
    ASSERT_FALSE(w.calculate());
    EXPECT_DOUBLE_EQ(w.contributions.uifEmployee, 12000.0 * 12 / 52 * 1 / 100);
    EXPECT_DOUBLE_EQ(w.contributions.uifEmployer, 12000.0 * 12 / 52 * 2 / 100);
    EXPECT_DOUBLE_EQ(w.contributions.skillsLevy, 29);

    DailyModel d;
    d.input = day(400, 0);
    d.settings = SetupRecord{.EmployeeUIF = 1, .EmployerUIF = 1, .SkillLevy = 1, .UIFLimit = 12000};
    ASSERT_FALSE(d.calculate());
    EXPECT_DOUBLE_EQ(d.contributions.uifEmployee, 4);  // under the daily limit of 720
    DailyModel all0;
    all0.settings = SetupRecord{.EmployeeUIF = 1, .EmployerUIF = 1, .SkillLevy = 1, .UIFLimit = 12000};
    ASSERT_FALSE(all0.calculate());
    EXPECT_EQ(all0.contributions, ContributionsResult{});
}
