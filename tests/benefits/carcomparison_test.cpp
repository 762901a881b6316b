// The car comparison model: the worked examples, an income of 0, the records
// switch on slot 3, the print record and the inputs living in the shared
// working state.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "benefits/carcomparison.h"
#include "engine/numbers.h"
#include "tests/benefits/examplecar.h"
#include "tests/common/printvalues.h"

using namespace nettar;

namespace {

// Income 200 000 and a company car of 150 000; on the allowance side the car
// of the examples with an allowance of 60 000.
CarComparisonInput example() {
    CarComparisonInput in = test::exampleCar<CarComparisonInput>();
    in.income = 200000;
    in.carValue = 150000;
    in.allowanceReceived = 60000;
    return in;
}

// Records kept: R38 000 of costs and 15 000 business km.
CarComparisonInput kept(CarComparisonInput in) {
    in = test::withRecords(in);
    in.businessKm = 15000;
    return in;
}

}  // namespace

// What the window shows is each figure rounded down to whole rands.
TEST(CarComparison, Examples) {
    struct Case {
        const char* name;
        CarComparisonInput input;
        double presentTax, firstCar, secondCar, taxFirst, taxSecond, deduction, taxWithAllowance;
    };
    CarComparisonInput noFuel = example();
    noFuel.includeFuel = 0;
    CarComparisonInput noCarNoAllowance;
    noCarNoAllowance.income = 200000;
    const Case cases[] = {
        {"no records", example(), 33430, 45000, 72000, 46930, 55130, 20965, 45140.5},
        {"records kept", kept(example()), 33430, 45000, 72000, 46930, 55130, 22800, 44590},
        // 7 000 km at 230.9 c/km: the travel allowance window's check box counts here too
        {"fuel not included", noFuel, 33430, 45000, 72000, 46930, 55130, 16163, 46581.1},
        {"income alone", noCarNoAllowance, 33430, 0, 0, 33430, 33430, 0, 33430},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarComparisonInput in = c.input;
        const CarComparisonResult r = carComparisonCalc(in);
        EXPECT_TRUE(r.calculated);
        EXPECT_DOUBLE_EQ(r.presentTax, c.presentTax);
        EXPECT_EQ(intFloor(r.firstCarValue), c.firstCar);
        EXPECT_EQ(intFloor(r.secondCarValue), c.secondCar);
        EXPECT_DOUBLE_EQ(r.taxFirstCar, c.taxFirst);
        EXPECT_DOUBLE_EQ(r.taxSecondCar, c.taxSecond);
        EXPECT_DOUBLE_EQ(r.deductionClaim, c.deduction);
        EXPECT_DOUBLE_EQ(r.taxWithAllowance, c.taxWithAllowance);
        EXPECT_EQ(in.vehicleValue, c.input.recordsKept ? 0 : c.input.vehicleValue)
            << "with records kept the slot's value is cleared";
    }
}

// Without an income nothing is worked out, and no figure of an earlier
// comparison is kept: the report prints the inputs as they stand beside 0.
TEST(CarComparison, NoIncomeWorksOutNothing) {
    CarComparisonModel fresh;
    fresh.input.carValue = 150000;
    ASSERT_FALSE(fresh.calculate());
    EXPECT_FALSE(fresh.result.calculated);
    EXPECT_EQ(fresh.result.firstCarValue, 0);

    CarComparisonModel m;
    m.input = example();
    m.printOptions.name = "J. Smith";
    ASSERT_FALSE(m.calculate());
    ASSERT_TRUE(m.result.calculated);
    m.input.income = 0;
    m.input.carValue = 90000;
    m.working.clear();
    ASSERT_FALSE(m.calculate());
    EXPECT_FALSE(m.result.calculated);
    for (double figure : {m.result.presentTax, m.result.firstCarValue, m.result.secondCarValue, m.result.taxFirstCar,
                          m.result.taxSecondCar, m.result.deductionClaim, m.result.taxWithAllowance})
        EXPECT_EQ(figure, 0);
    const PrintRecord record = printRecord(m);
    EXPECT_EQ(test::show(*test::find(record, "PTInc")), "double 0");
    EXPECT_EQ(test::show(*test::find(record, "CarVal")), "double 90000");
    EXPECT_EQ(test::show(*test::find(record, "PTComit")), "double 0");
    EXPECT_EQ(m.working.of("present_tax").size(), 1u);
}

TEST(CarComparison, RefusesWearAndTearBesideLeasePayments) {
    CarComparisonModel m;
    m.input = kept(example());
    m.input.leasePayments = 1000;
    const auto refused = m.calculate();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->title, "Single Payment");
    EXPECT_EQ(refused->text, "Only one amount for either Wear & Tear or Lease payments will be accepted");
    EXPECT_EQ(refused->key, "wear_and_tear");
    EXPECT_FALSE(m.result.calculated);
}

// The figures go into the record rounded down; the slot's value is printed as
// the calculation left it.
TEST(CarComparison, PrintRecord) {
    CarComparisonModel m;
    m.input = kept(example());
    m.printOptions.name = "J. Smith";
    ASSERT_FALSE(m.calculate());
    const PrintRecord record = printRecord(m);
    const std::pair<const char*, PrintValue> expected[] = {
        {"TPName", std::string("J. Smith")}, {"PTInc", 200000.0},   {"PTComit", 33430.0},
        {"CarVal", 150000.0},                {"TaxAmount", 45000.0}, {"TaxAmount2", 72000.0},
        {"TaxComit1", 46930.0},              {"TaxComit2", 55130.0}, {"YesNo", std::string("Yes")},
        {"OrigVal", 0.0},                    {"AllRec", 60000.0},    {"CloseKM", 45000.0},
        {"OpenKM", 20000.0},                 {"BussKM", 15000.0},    {"FuelOil", 20000.0},
        {"RepMain", 5000.0},                 {"InsLic", 6000.0},     {"OtherExp", 2000.0},
        {"WearTear", 5000.0},                {"LeasePay", 0.0},      {"TaxComit3", 44590.0},
    };
    ASSERT_EQ(record.size(), std::size(expected));
    for (std::size_t i = 0; i < record.size(); ++i) {
        EXPECT_EQ(record[i].first, expected[i].first);
        EXPECT_EQ(test::show(record[i].second), test::show(expected[i].second)) << record[i].first;
    }

    m.input = example();
    ASSERT_FALSE(m.calculate());
    EXPECT_EQ(test::show(*test::find(printRecord(m), "TaxComit3")), "double 45140") << "45 140.50 rounded down";
    EXPECT_EQ(test::show(*test::find(printRecord(m), "YesNo")), "text \"No\"");
}

// Bound to the shared state, the inputs live in the comparison record and slot
// 3; the include flags are the travel allowance window's.
TEST(CarComparisonState, InputsLiveInTheSharedState) {
    SharedState state;
    state.IncludeFuel = 0;
    const auto c = makeSharedCalculation<CarComparisonModel>(carComparisonCells(state));
    EXPECT_EQ(c->number(c->inputIndex("include_fuel")), 0);
    c->setNumber(c->inputIndex("income"), 200000);
    c->setNumber(c->inputIndex("car_value"), 150000);
    c->setNumber(c->inputIndex("records_kept"), 1);
    c->setNumber(c->inputIndex("vehicle_value"), 150000);
    c->setNumber(c->inputIndex("fuel_oil"), 38000);
    EXPECT_EQ(state.ComparisonRecord.Income, 200000);
    EXPECT_EQ(state.ComparisonRecord.CarValue, 150000);
    EXPECT_EQ(state.CarRecords[ComparisonCarSlot].recordsKept, 1);
    EXPECT_EQ(state.CarRecords[AllowanceCarSlot].fuelOil, 0) << "slot 1 is the travel allowance's";

    ASSERT_FALSE(c->calculate());
    EXPECT_EQ(state.CarRecords[ComparisonCarSlot].vehicleValue, 0) << "cleared in the state, shown at once";
    EXPECT_EQ(c->changedInputs(), std::vector<std::size_t>{c->inputIndex("vehicle_value")});
    EXPECT_EQ(c->result(c->resultIndex("deduction_claim")), 38000);

    state.initialiseAll();
    EXPECT_EQ(c->number(c->inputIndex("income")), 0);
    EXPECT_EQ(c->number(c->inputIndex("fuel_oil")), 0);
    EXPECT_EQ(c->number(c->inputIndex("include_fuel")), 1);
}
