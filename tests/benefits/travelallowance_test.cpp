// The travel allowance model as its window and nettar-calc drive it: the
// period from the dates, the two modes on car slot 1, the refusals, the print
// record of each mode, and its inputs living in the shared working state.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "benefits/travelallowance.h"
#include "engine/dates.h"
#include "registry/printcatalogue.h"
#include "tests/benefits/examplecar.h"
#include "tests/common/printvalues.h"

using namespace nettar;

namespace {

using test::show;

// The shared example car for this input type; recordsKept switches it to the records-kept mode
// through test::withRecords. Its costs, as the print case shows, add up to 38 000.
TravelAllowanceInput exampleCar() { return test::exampleCar<TravelAllowanceInput>(); }
TravelAllowanceInput recordsKept(TravelAllowanceInput in) { return test::withRecords(in); }

// Dereferences the parsed date without a check, so the text must be a valid date.
int date(const char* text) { return *parseDate(text); }

}  // namespace

TEST(TravelAllowanceModel, PeriodAndBothModes) {
    struct Case {
        const char* name;
        std::function<void(TravelAllowanceInput&)> set;
        // The expected period, the distances, the rates and the money figures for one set of
        // inputs.
        double period, business, privateKm, fixedCents, totalCents, totalCosts, privateUse, deduction;
    };
    // No records, full year: 7 000 × 299.5 / 100 gives 20 965. For 184 days the total rate is
    // 102.3 + 68.6 + 28.0, which gives 198.9, and business and private km still add up to 25 000.
    // Without fuel the rate is 230.9. An allowance of 15 000 caps the 20 965 claim. With records
    // kept, private use is 38 000 × 10 000 / 25 000, giving 15 200. With no readings the whole 38
    // 000 is claimed, up to the allowance.
    const Case cases[] = {
        {"no records, full year", [](auto&) {}, 365, 7000, 18000, 202.9, 299.5, 0, 0, 20965},
        {"no records, 184 days: dates set the period",
         [](auto& in) { in.endDate = date("31/08/2008"); }, 184, 7057.53, 17942.47, 102.3, 198.9, 0, 0,
         7057.53 * 198.9 / 100},
        {"no records, fuel not included", [](auto& in) { in.includeFuel = 0; }, 365, 7000, 18000, 202.9, 230.9, 0,
         0, 7000 * 230.9 / 100},
        {"no records, capped by the allowance", [](auto& in) { in.allowanceReceived = 15000; }, 365, 7000, 18000,
         202.9, 299.5, 0, 0, 15000},
        {"records kept, business km entered",
         [](auto& in) {
             in = recordsKept(in);
             in.businessKm = 15000;
         },
         365, 15000, 10000, 0, 0, 38000, 15200, 22800},
        {"records kept, no value and no readings: the whole cost",
         [](auto& in) {
             in = recordsKept(TravelAllowanceInput{});
         },
         365, 0, 0, 0, 0, 38000, 0, 38000},
        {"records kept, no readings, capped by the allowance",
         [](auto& in) {
             in = recordsKept(TravelAllowanceInput{});
             in.allowanceReceived = 20000;
         },
         365, 0, 0, 0, 0, 38000, 0, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TravelAllowanceModel m;
        m.input = exampleCar();
        c.set(m.input);
        // calculate returns an empty value on success and a refusal otherwise, so false here means
        // the inputs were accepted.
        ASSERT_FALSE(m.calculate());
        const TravelResults& r = m.result;
        // The period is written back into the input, not into the results.
        EXPECT_EQ(m.input.periodDays, c.period);
        EXPECT_DOUBLE_EQ(r.businessDistance, c.business);
        EXPECT_DOUBLE_EQ(r.privateDistance, c.privateKm);
        EXPECT_DOUBLE_EQ(r.fixedCentsPerKm, c.fixedCents);
        EXPECT_DOUBLE_EQ(r.totalCentsPerKm, c.totalCents);
        EXPECT_DOUBLE_EQ(r.totalCosts, c.totalCosts);
        EXPECT_DOUBLE_EQ(r.privateUse, c.privateUse);
        EXPECT_DOUBLE_EQ(r.deductionClaim, c.deduction);
    }
}

// Without records the deemed-cost table needs a vehicle value: a value of 0
// works nothing out and shows 0 for every No-mode figure, whatever an earlier
// calculation gave, so the window and the print show no stale claim.
TEST(TravelAllowanceModel, NoValueNoDeemedClaim) {
    TravelAllowanceModel m;
    m.input = recordsKept(exampleCar());
    m.input.businessKm = 15000;
    // The records-kept result is calculated first, so the No-mode zeros below must overwrite a
    // populated result rather than a fresh one.
    ASSERT_FALSE(m.calculate());
    m.input.recordsKept = 0;
    ASSERT_FALSE(m.calculate());
    EXPECT_EQ(m.result.deductionClaim, 44925);  // 15 000 business km at 299.5 c/km
    m.input.vehicleValue = 0;
    ASSERT_FALSE(m.calculate());
    const TravelResults& r = m.result;
    for (double figure : {r.totalDistance, r.businessDistance, r.privateDistance, r.fixedCost, r.fixedCentsPerKm,
                          r.fuelCentsPerKm, r.maintenanceCentsPerKm, r.totalCentsPerKm, r.deductionClaim})
        EXPECT_EQ(figure, 0);
    // Only the No-mode figures are zeroed: totalCosts is a records-kept figure and keeps its 38
    // 000.
    EXPECT_EQ(r.totalCosts, 38000) << "the records-kept figures stay";
    EXPECT_EQ(m.input.periodDays, 365);
}

// A refused calculation names the field at fault and changes nothing.
TEST(TravelAllowanceModel, Refusals) {
    // The change to make, then the title, text and field key that the refusal must give.
    struct Case {
        const char* name;
        std::function<void(TravelAllowanceInput&)> set;
        const char* title;
        std::string text;
        const char* key;
    };
    const std::string dates = "The date entered is not correct please enter a date between ";
    const Case cases[] = {
        {"wear and tear beside lease payments",
         [](auto& in) {
             in.wearAndTear = 5000;
             in.leasePayments = 3000;
         },
         "Single Payment", "Only one amount for either Wear & Tear or Lease payments will be accepted",
         "wear_and_tear"},
        {"start before the tax year", [](auto& in) { in.startDate = TaxYearStart - 1; }, "Incorrect Date",
         dates + "01/03/2008 and 28/02/2009", "start_date"},
        {"end before the start",
         [](auto& in) {
             in.startDate = date("01/06/2008");
             in.endDate = date("31/05/2008");
         },
         "Incorrect Date", dates + "01/06/2008 and 28/02/2009", "end_date"},
        {"end after the tax year", [](auto& in) { in.endDate = TaxYearEnd + 1; }, "Incorrect Date",
         dates + "01/03/2008 and 28/02/2009", "end_date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TravelAllowanceModel m;
        m.input = exampleCar();
        // A first accepted calculation gives 20 965 and 365 days; after the refusal, both must be
        // unchanged.
        ASSERT_FALSE(m.calculate());
        c.set(m.input);
        const auto refused = m.calculate();
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->title, c.title);
        EXPECT_EQ(refused->text, c.text);
        EXPECT_EQ(refused->key, c.key);
        EXPECT_TRUE(refused->stopIcon);
        EXPECT_EQ(m.result.deductionClaim, 20965);
        EXPECT_EQ(m.input.periodDays, 365);
    }
}

// The record names every field of the table in its order, with values of the
// fields' types; the mode calculated fills its own fields and leaves the
// other mode's empty, and chooses the layout.
TEST(TravelAllowancePrint, RecordOfEachMode) {
    const PrintTable* table = findPrintTable("traveldeduction");
    ASSERT_NE(table, nullptr);
    struct Case {
        const char* name;
        TravelAllowanceInput input;
        const char* reportFile;
        std::vector<std::pair<const char*, PrintValue>> expected;
    };
    // The deemed case, traced: 184 days, and with maintenance excluded the rate is 102.3 + 68.6,
    // which gives 170.9 c/km. The claim is 7 057.53 × 170.9 / 100, under the 60 000 allowance. The
    // fuel cost of 999 belongs to the other mode and must print as 0.
    TravelAllowanceInput deemed = exampleCar();
    deemed.description = "Golf <GTI>";
    deemed.allowanceReceived = 60000;
    deemed.includeMaintenance = 0;
    deemed.endDate = date("31/08/2008");
    deemed.fuelOil = 999;  // typed in Yes mode, not part of a No-mode print
    TravelAllowanceInput kept = recordsKept(exampleCar());
    kept.businessKm = 15000;
    const Case cases[] = {
        {"no records", deemed, "\\caepnrk.rpt",
         {{"TPName", std::string("J. Smith")}, {"CARNO", std::int16_t{1}}, {"mta01", std::string("Golf <GTI>")},
          {"mta04", 60000.0}, {"mta05", 45000.0}, {"mta06", 20000.0}, {"mta07", 0.0},
          {"tadeduction", 7057.53 * 170.9 / 100}, {"MTD", 25000.0}, {"MBD", 7057.53}, {"mpd", 17942.47},
          {"mta08", 0.0}, {"totcost", 0.0}, {"pu", 0.0}, {"mta03", 150000.0}, {"mta14", 184.0},
          {"cv", 50749.0}, {"fce", 102.3}, {"fc", 68.6}, {"mc", 0.0}, {"tatc", 170.9},
          {"FCDet", std::string("Fuel costs")}, {"MCDet", std::string("Maintenance costs not included")},
          {"DateStart", std::string("01/03/2008")}, {"DateEnd", std::string("31/08/2008")}}},
        {"records kept", kept, "\\caeprk.rpt",
         {{"mta07", 15000.0}, {"tadeduction", 22800.0}, {"MBD", 15000.0}, {"mpd", 10000.0},
          {"mta08", 20000.0}, {"mta09", 5000.0}, {"mta10", 6000.0}, {"mta11", 2000.0}, {"mta12", 5000.0},
          {"mta13", 0.0}, {"totcost", 38000.0}, {"pu", 15200.0}, {"mta03", 0.0}, {"cv", 0.0},
          {"fce", 0.0}, {"tatc", 0.0}, {"FCDet", std::string()}, {"MCDet", std::string()},
          // the dates and the period belong to both modes
          {"mta14", 365.0}, {"DateStart", std::string("01/03/2008")}, {"DateEnd", std::string("28/02/2009")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TravelAllowanceModel m;
        m.input = c.input;
        m.printOptions.name = "J. Smith";
        ASSERT_FALSE(m.calculate());
        // The inputs are replaced after the calculation; the expected values show the record is
        // built from what was calculated, not from the current inputs.
        m.input = exampleCar();  // typed after the calculation: not printed
        const PrintRecord record = printRecord(m);
        EXPECT_STREQ(m.reportInfo().reportFile, c.reportFile);
        EXPECT_STREQ(m.reportInfo().table, "traveldeduction");
        // The record must have exactly one entry per table column, in the column order.
        ASSERT_EQ(record.size(), std::size_t(table->columns.size()));
        for (std::size_t i = 0; i < record.size(); ++i) {
            const PrintColumn& column = table->columns[int(i)];
            EXPECT_EQ(record[i].first, column.name.toStdString()) << "field " << i;
            // Maps each value's variant alternative to a column type (string to Text, double to
            // Double, otherwise Integer) and compares it with the column's declared type.
            const PrintColumnType type = std::holds_alternative<std::string>(record[i].second)
                                             ? PrintColumnType::Text
                                             : std::holds_alternative<double>(record[i].second)
                                                   ? PrintColumnType::Double
                                                   : PrintColumnType::Integer;
            EXPECT_EQ(type, column.type) << record[i].first;
        }
        for (const auto& [field, value] : c.expected) {
            const PrintValue* got = test::find(record, field);
            ASSERT_TRUE(got) << field;
            // Doubles are compared with EXPECT_DOUBLE_EQ so computed figures like 7 057.53 × 170.9
            // / 100 can match; any other value is compared through its shown text.
            if (const double* d = std::get_if<double>(&value); d && std::holds_alternative<double>(*got))
                EXPECT_DOUBLE_EQ(std::get<double>(*got), *d) << field;
            else
                EXPECT_EQ(show(*got), show(value)) << field;
        }
    }
}

// Bound to the shared state, the inputs live in slot 1, the description and
// the include flags, so they outlive the window and a reset clears them; the
// dates are each opening's own and start at the full tax year.
TEST(TravelAllowanceState, InputsLiveInTheSharedState) {
    SharedState state;
    {
        // The calculation is bound to the state's cells and ends with this block; the checks after
        // the block read only what it left in the state.
        const auto c = makeSharedCalculation<TravelAllowanceModel>(travelAllowanceCells(state));
        c->setText(c->inputIndex("description"), "Golf");
        c->setNumber(c->inputIndex("vehicle_value"), 150000);
        c->setNumber(c->inputIndex("close_km"), 45000);
        c->setNumber(c->inputIndex("open_km"), 20000);
        c->setNumber(c->inputIndex("include_fuel"), 0);
        c->setNumber(c->inputIndex("end_date"), date("31/08/2008"));
        ASSERT_FALSE(c->calculate());
        // 01/03/2008 to 31/08/2008 gives 184 days, which is also written into slot 1.
        EXPECT_EQ(c->result(c->resultIndex("period_days")), 184);
    }
    EXPECT_EQ(state.CarDescription, "Golf");
    EXPECT_EQ(state.CarRecords[AllowanceCarSlot].vehicleValue, 150000);
    EXPECT_EQ(state.CarRecords[AllowanceCarSlot].periodDays, 184);
    EXPECT_EQ(state.IncludeFuel, 0);
    EXPECT_EQ(state.CarRecords[ComparisonCarSlot].vehicleValue, 0) << "slot 3 is the comparison's";

    // A new calculation on the same state reads back every input except the dates, which start
    // again at the full tax year.
    const auto reopened = makeSharedCalculation<TravelAllowanceModel>(travelAllowanceCells(state));
    EXPECT_EQ(reopened->text(reopened->inputIndex("description")), "Golf");
    EXPECT_EQ(reopened->number(reopened->inputIndex("close_km")), 45000);
    EXPECT_EQ(reopened->number(reopened->inputIndex("include_fuel")), 0);
    EXPECT_EQ(reopened->number(reopened->inputIndex("end_date")), TaxYearEnd);
    ASSERT_FALSE(reopened->calculate());
    EXPECT_EQ(reopened->result(reopened->resultIndex("period_days")), 365);

    // The reset acts on the state, and the calculation that is still bound reads the cleared
    // values straight away, with include_fuel back at 1.
    state.initialiseAll();
    EXPECT_EQ(reopened->text(reopened->inputIndex("description")), "");
    EXPECT_EQ(reopened->number(reopened->inputIndex("close_km")), 0);
    EXPECT_EQ(reopened->number(reopened->inputIndex("include_fuel")), 1);
}
