#include <gtest/gtest.h>

#include "employee_tax/annual.h"
#include "engine/dates.h"
#include "engine/numbers.h"
#include "tests/common/refusals.h"

using namespace nettar;

namespace {

std::string cents(double x) { return formatNumber(x, 2, false); }
int date(const char* text) { return *parseDate(text); }

}  // namespace

TEST(annualCalc, WorkedExamples) {
    struct Case {
        const char* name;
        AnnualInput in;
        const char *site, *paye, *total;
    };
    auto in = [](int age, double rem, double comm, double bonus, double travel, double med, const char* start,
                 const char* end) {
        AnnualInput i;
        i.age = static_cast<std::int16_t>(age);
        i.remuneration = rem;
        i.commissions = comm;
        i.bonus = bonus;
        i.travelAllowance = travel;
        i.medicalAid = med;
        i.startDate = date(start);
        i.endDate = date(end);
        return i;
    };
    const Case cases[] = {
        {"salary only", in(40, 100000, 0, 0, 0, 0, "01/03/2008", "28/02/2009"), "2520.00", "7200.00", "9720.00"},
        {"travel allowance, taxable 112 000", in(40, 100000, 0, 0, 20000, 0, "01/03/2008", "28/02/2009"),
         "2520.00", "9360.00", "11880.00"},
        {"bonus tax to SITE under the limit", in(40, 40000, 0, 10000, 0, 0, "01/03/2008", "28/02/2009"),
         "720.00", "0.00", "720.00"},
        {"exactly the SITE limit", in(40, 60000, 0, 0, 0, 0, "01/03/2008", "28/02/2009"), "2520.00", "0.00",
         "2520.00"},
        {"under the rebate", in(40, 30000, 0, 0, 0, 0, "01/03/2008", "28/02/2009"), "0.00", "0.00", "0.00"},
        {"70: medical deducted, no SITE", in(70, 100000, 0, 0, 0, 5000, "01/03/2008", "28/02/2009"), "0.00",
         "3780.00", "3780.00"},
        {"part year, 184 days", in(40, 50000, 0, 0, 0, 0, "01/03/2008", "31/08/2008"), "1270.36", "3555.62",
         "4825.97"},
        // with-allowance case: the annual tax is rounded down to whole rands
        {"commissions, part year", in(40, 50000, 10000, 0, 0, 0, "01/03/2008", "31/08/2008"), "1270.36",
         "5355.16", "6625.51"},
        {"allowance and bonus, whole year", in(40, 100000, 0, 10000, 20000, 0, "01/03/2008", "28/02/2009"),
         "2520.00", "11160.00", "13680.00"},
        {"under 65 ignores medical aid", in(40, 100000, 0, 0, 0, 5000, "01/03/2008", "28/02/2009"), "2520.00",
         "7200.00", "9720.00"},
    };
    for (const Case& c : cases) {
        const AnnualResult r = annualCalc(c.in);
        EXPECT_EQ(cents(r.site), c.site) << c.name;
        EXPECT_EQ(cents(r.paye), c.paye) << c.name;
        EXPECT_EQ(cents(r.total), c.total) << c.name;
    }
}

TEST(AnnualModel, MedicalAidStaysClearedUntilTheFieldChangesAgain) {
    AnnualModel m;
    m.input.age = 40;
    m.input.remuneration = 100000;
    m.input.medicalAid = 5000;
    ASSERT_FALSE(m.calculate());
    EXPECT_EQ(m.input.medicalAid, 0);

    m.input.age = 65;  // the medical field was not edited: still 0
    ASSERT_FALSE(m.calculate());
    EXPECT_EQ(m.result.total, 18000 - 13320);

    m.input.medicalAid = 5000;  // edited again
    ASSERT_FALSE(m.calculate());
    EXPECT_EQ(m.result.total, 17100 - 13320);
}

TEST(AnnualModel, DatesTheFieldsWouldRefuseCalculateNothing) {
    struct Case {
        const char *start, *end;
        std::string text;
        const char* key;
    };
    const std::string between = "The date entered is not correct please enter a date between ";
    const Case cases[] = {
        {"01/06/2008", "31/05/2008", between + "01/06/2008 and 28/02/2009", "end_date"},
        {"29/02/2008", "31/05/2008", between + "01/03/2008 and 28/02/2009", "start_date"},
        {"01/03/2008", "01/03/2009", between + "01/03/2008 and 28/02/2009", "end_date"},
    };
    for (const Case& c : cases) {
        AnnualModel m;
        m.input.remuneration = 100000;
        m.input.startDate = date(c.start);
        m.input.endDate = date(c.end);
        ASSERT_TRUE(test::refusedWith(m.calculate(), "Incorrect Date", c.text, c.key)) << c.start << " " << c.end;
        EXPECT_EQ(m.result.total, 0) << "nothing calculated";
    }
    AnnualModel oneDay;
    oneDay.input.remuneration = 100000;
    oneDay.input.startDate = oneDay.input.endDate = date("15/07/2008");
    EXPECT_FALSE(oneDay.calculate());
}
