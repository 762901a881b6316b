#include <gtest/gtest.h>

#include "engine/dates.h"
#include "engine/taxyear.h"

using namespace nettar;

TEST(Dates, KnownSerialsOfTheTaxYear) {
    struct Case { const char* text; int serial; };
    const Case cases[] = {
        {"30/12/1899", 0},
        {"01/03/2008", TaxYearStart},
        {"31/03/2008", MonthlyDefaultEnd},
        {"28/02/2009", TaxYearEnd},
        {"31/08/2008", 39691},
        {"29/02/2008", 39507},
        {"01/01/1900", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseDate(c.text), c.serial) << c.text;
        EXPECT_EQ(formatDate(c.serial), c.text);
    }
}

TEST(Dates, EveryDayOfTheTaxYearRoundTrips) {
    for (int serial = TaxYearStart - 400; serial <= TaxYearEnd + 400; ++serial) {
        ASSERT_EQ(parseDate(formatDate(serial)), serial);
        const CivilDate d = civilDate(serial);
        ASSERT_EQ(daySerial(d), serial);
    }
}

TEST(Dates, IsoFormAndRefusedTexts) {
    EXPECT_EQ(parseDate("2008-03-01"), TaxYearStart);
    EXPECT_EQ(parseDate("1/3/2008"), TaxYearStart);
    for (const char* bad : {"", "31/02/2008", "29/02/2009", "01/13/2008", "00/03/2008", "2008/03/01",
                            "01-03-2008", "1/3/08", "aa/bb/cccc", "2008-3-1", "01/03/2008x"})
        EXPECT_FALSE(parseDate(bad)) << bad;
}
