#include <gtest/gtest.h>

#include "employee_tax/monthly.h"
#include "engine/dates.h"
#include "engine/numbers.h"
#include "tests/common/refusals.h"

using namespace nettar;

namespace {

std::string cents(double x) { return formatNumber(x, 2, false); }
int date(const char* text) { return *parseDate(text); }

MonthlyModel model(double remuneration, const char* start = "01/03/2008", const char* end = "31/03/2008") {
    MonthlyModel m;
    m.input.age = 40;
    m.input.remuneration = remuneration;
    m.input.startDate = date(start);
    m.input.endDate = date(end);
    m.settings = SetupRecord{.EmployeeUIF = 1, .EmployerUIF = 1, .SkillLevy = 1, .UIFLimit = 12000};
    return m;
}

}  // namespace

TEST(monthlyCalc, WorkedExamples) {
    struct Case {
        const char* name;
        MonthlyModel m;
        int monthDays, periodDays;
        double with, without;
        const char* deduction;
    };
    auto withBonus = [](MonthlyModel m, double bonus) { m.input.bonus = bonus; return m; };
    auto senior = [](MonthlyModel m, double medical) { m.input.age = 70; m.input.medicalAid = medical; return m; };
    const Case cases[] = {
        {"whole March", model(10000), 31, 31, 13320, 13320, "1110.00"},
        {"part month grossed up", model(10000, "01/03/2008", "15/03/2008"), 31, 15, 47830, 47830, "1928.63"},
        {"bonus taxed in full", withBonus(model(10000), 5000), 31, 31, 14430, 13320, "2220.00"},
        {"February is 28 days", model(10000, "01/02/2009", "28/02/2009"), 28, 28, 13320, 13320, "1110.00"},
        {"30-day month, one day", model(10000, "10/04/2008", "10/04/2008"), 30, 1, 1387010 - 8280,
         1387010 - 8280, "3829.81"},
        {"negative remuneration", model(-10000), 31, 31, 0, 0, "0.00"},
        {"70: medical deducted, both rebates", senior(model(10000), 2000), 31, 31, 17280 - 13320, 17280 - 13320,
         "330.00"},
    };
    for (const Case& c : cases) {
        const MonthlyResult r = monthlyCalc(c.m.input);
        EXPECT_EQ(r.monthDays, c.monthDays) << c.name;
        EXPECT_EQ(r.periodDays, c.periodDays) << c.name;
        EXPECT_DOUBLE_EQ(r.taxWithBonus, c.with) << c.name;
        EXPECT_DOUBLE_EQ(r.taxWithoutBonus, c.without) << c.name;
        EXPECT_EQ(cents(r.taxDeduction), c.deduction) << c.name;
    }
}

TEST(MonthlyModel, ContributionsWithTheMonthlyLimit) {
    struct Case {
        const char* name;
        double remuneration, pension, commissions;
        double employee, employer, levy;
    };
    const Case cases[] = {
        {"under the limit", 10000, 0, 0, 100, 100, 100},
        {"capped at the limit; levy without ceiling", 15000, 1000, 0, 120, 120, 140},
        {"commissions count only for the levy", 10000, 0, 5000, 100, 100, 150},
        {"negative remuneration gives negative figures", -10000, 0, 0, -100, -100, -100},
    };
    for (const Case& c : cases) {
        MonthlyModel m = model(c.remuneration);
        m.input.pension = c.pension;
        m.input.commissions = c.commissions;
        ASSERT_FALSE(m.calculate()) << c.name;
        EXPECT_DOUBLE_EQ(m.contributions.uifEmployee, c.employee) << c.name;
        EXPECT_DOUBLE_EQ(m.contributions.uifEmployer, c.employer) << c.name;
        EXPECT_DOUBLE_EQ(m.contributions.skillsLevy, c.levy) << c.name;
    }
}

TEST(MonthlyModel, DateChecksRefuseAndKeepTheOldResults) {
    struct Case {
        const char *start, *end;
        const char* text;
        const char* key;
    };
    const Case cases[] = {
        {"10/04/2008", "05/04/2008", "The Start date entered must be before the End date", "start_date"},
        {"30/04/2008", "01/05/2008", "The Start and End dates entered must be for the same Month", "end_date"},
        {"28/02/2008", "28/02/2008",
         "The date entered is not correct please enter a date between 01/03/2008 and 28/02/2009", "start_date"},
    };
    for (const Case& c : cases) {
        MonthlyModel m = model(10000);
        ASSERT_FALSE(m.calculate());
        m.input.remuneration = 20000;
        m.input.startDate = date(c.start);
        m.input.endDate = date(c.end);
        ASSERT_TRUE(test::refusedWith(m.calculate(), "Incorrect Date", c.text, c.key)) << c.start << " " << c.end;
        EXPECT_DOUBLE_EQ(m.result.taxDeduction, 1110) << "old result kept";
    }
}

TEST(MonthlyModel, UnderSixtyFiveTheMedicalFieldIsClearedToo) {
    MonthlyModel m = model(10000);
    m.input.medicalAid = 2000;
    ASSERT_FALSE(m.calculate());
    EXPECT_TRUE(m.medicalFieldCleared);
    EXPECT_EQ(m.input.medicalAid, 0);

    MonthlyModel senior = model(10000);
    senior.input.age = 65;
    senior.input.medicalAid = 2000;
    ASSERT_FALSE(senior.calculate());
    EXPECT_FALSE(senior.medicalFieldCleared);
    EXPECT_EQ(senior.input.medicalAid, 2000);
}

TEST(MonthlyModel, TaxableTravelAllowanceIsShownAsAWholeNumber) {
    struct Case { double travel; double shown; double unrounded; };
    const Case cases[] = {
        {1000, 600, 600}, {4, 2, 2.4}, {6, 4, 3.6}, {-4, -2, -2.4}, {99999999, 59999999, 59999999.4},
    };
    for (const Case& c : cases) {
        MonthlyModel m = model(0);
        m.input.travelAllowance = c.travel;
        ASSERT_FALSE(m.calculate());
        EXPECT_EQ(m.taxableTravelShown, c.shown) << c.travel;
        EXPECT_DOUBLE_EQ(m.result.taxableTravelAllowance, c.unrounded) << c.travel;
    }
}
