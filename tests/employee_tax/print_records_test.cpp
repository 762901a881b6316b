#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "employee_tax/annual.h"
#include "employee_tax/daily.h"
#include "employee_tax/monthly.h"
#include "employee_tax/weekly.h"
#include "engine/dates.h"
#include "tests/common/printvalues.h"

using namespace nettar;

namespace {

using test::find;
using test::show;

const SetupRecord kRates{.EmployeeUIF = 1, .EmployerUIF = 1, .SkillLevy = 1, .UIFLimit = 12000};

// One calculated record of each window, in the given language.
PrintRecord annualRecord(std::int16_t lang) {
    return test::calculatedRecord<AnnualModel>(lang, [](AnnualModel& m) {
        m.input.age = 40;
        m.input.remuneration = 100000;
        m.input.medicalAid = 5000;
        m.input.startDate = *parseDate("01/04/2008");
    });
}
PrintRecord monthlyRecord(std::int16_t lang) {
    return test::calculatedRecord<MonthlyModel>(lang, [](MonthlyModel& m) {
        m.input.age = 40;
        m.input.remuneration = 10000;
        m.input.travelAllowance = 1001;
        m.input.medicalAid = 2000;
        m.settings = kRates;
    });
}
PrintRecord weeklyRecord(std::int16_t lang) {
    return test::calculatedRecord<WeeklyModel>(lang, [](WeeklyModel& m) {
        m.input.age = 70;
        m.input.remuneration = 3000;
        m.input.weekDays = 5;
        m.input.medicalAid = 300;
        m.settings = kRates;
    });
}
PrintRecord dailyRecord(std::int16_t lang) {
    return test::calculatedRecord<DailyModel>(lang, [](DailyModel& m) {
        m.input.age = 40;
        m.input.remuneration = 400;
        m.settings = kRates;
        m.settings.SkillLevy = 1.333;
    });
}

}  // namespace

TEST(PrintRecords, LabelsAndValuesPerLanguage) {
    using R = std::function<PrintRecord(std::int16_t)>;
    struct Case {
        const char* window;
        R record;
        std::int16_t lang;
        const char* field;
        PrintValue expected;
    };
    const std::int16_t en = PrintEnglish, af = PrintAfrikaans;
    const Case cases[] = {
        {"annual", annualRecord, en, "TypeAM", std::string("Annual Check")},
        {"annual", annualRecord, af, "TypeAM", std::string("Jaarlikse Inkomste")},
        {"annual", annualRecord, en, "Employee", std::string(" For : J. Smith")},
        {"annual", annualRecord, af, "Employee", std::string("Vir : J. Smith")},
        {"annual", annualRecord, en, "AgeNum", std::int16_t{40}},
        {"annual", annualRecord, en, "TravAll", std::string("Travel allowance received")},
        {"annual", annualRecord, af, "TravAll", std::string("Reistoelae ontvang")},
        {"annual", annualRecord, en, "MedExpNum", 0.0},  // cleared under 65
        {"annual", annualRecord, af, "SITE", std::string("SIBW")},
        {"annual", annualRecord, af, "PAYE", std::string("LBS")},
        {"annual", annualRecord, af, "RACont", std::string("Toelaatbare U/T bydrae")},
        {"annual", annualRecord, en, "SDateNum", std::string("01/04/2008")},
        {"annual", annualRecord, af, "EDateNum", std::string("28/02/2009")},
        {"annual", annualRecord, af, "EOE", std::string("(B.& F.W.)")},
        {"monthly", monthlyRecord, en, "TravAll", std::string("Travel allowance ")},
        {"monthly", monthlyRecord, af, "TravAll", std::string("Reistoelae ")},
        {"monthly", monthlyRecord, en, "TravOne", 1001.0},
        {"monthly", monthlyRecord, en, "TravTwo", 0.6 * 1001},  // not rounded
        {"monthly", monthlyRecord, af, "TypeAM", std::string("Maandelikse Inkomste")},
        {"monthly", monthlyRecord, en, "EDateNum", std::string("31/03/2008")},
        {"monthly", monthlyRecord, en, "MedExpNum", 0.0},
        {"monthly", monthlyRecord, en, "UIFEMPENum", 106.01},  // 10 600.6 x 1 %, as shown
        {"monthly", monthlyRecord, af, "UIFEMPR", std::string("U.I.F. bydrae werkgewer")},
        {"weekly", weeklyRecord, en, "TypeAM", std::string("Weekly Check")},
        {"weekly", weeklyRecord, af, "TypeAM", std::string("Weeklikse Inkomste")},
        {"weekly", weeklyRecord, en, "TravAll", std::string("Travel allowance ")},
        {"weekly", weeklyRecord, af, "TravAll", std::string("Reistoelae ontvang")},
        {"weekly", weeklyRecord, en, "MedExpNum", 300.0},  // kept from 65
        {"weekly", weeklyRecord, af, "SDate", std::string("Normale werk week")},
        {"weekly", weeklyRecord, en, "SDateNum", std::string(" 7")},
        {"weekly", weeklyRecord, af, "SDateNum", std::string(" 7")},
        {"weekly", weeklyRecord, en, "EDateNum", std::string(" 5")},
        {"weekly", weeklyRecord, af, "EDateNum", std::int16_t{5}},
        {"weekly", weeklyRecord, af, "EDate", std::string("Hierdie werk week")},
        {"daily", dailyRecord, en, "TypeAM", std::string("Daily Check")},
        {"daily", dailyRecord, af, "TypeAM", std::string("Daaglikse Inkomste")},
        {"daily", dailyRecord, en, "TravAll", std::string("Travel allowance ")},
        {"daily", dailyRecord, af, "TravAll", std::string("Reistoelae ")},
        {"daily", dailyRecord, en, "Total", std::string("Tax deduction")},
        {"daily", dailyRecord, af, "Total", std::string("Total")},
        {"daily", dailyRecord, en, "SDLNum", 5.33},  // 400 x 1.333 % = 5.332, as shown
        {"daily", dailyRecord, en, "UIFEMPENum", 4.0},
        {"daily", dailyRecord, af, "UIFEMPE", std::string("U.I.F. bydrae werknemer")},
    };
    for (const Case& c : cases) {
        const PrintRecord r = c.record(c.lang);
        const PrintValue* v = find(r, c.field);
        ASSERT_NE(v, nullptr) << c.window << " " << c.field;
        EXPECT_EQ(show(*v), show(c.expected)) << c.window << " language " << c.lang << " " << c.field;
        EXPECT_TRUE(*v == c.expected) << c.window << " language " << c.lang << " " << c.field;
    }
}
