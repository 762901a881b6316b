#include "carcomparison.h"

#include "benefits/travelallowance.h"
#include "benefits/travelcarfields.h"
#include "engine/numbers.h"
#include "engine/scale.h"
#include "engine/taxyear.h"

namespace nettar {

namespace {

using In = CarComparisonInput;
using M = CarComparisonModel;

// The flags have no controls of their own: the window does not show them.
constexpr auto kFields = joinRows(
    std::array<InputField<In>, 2>{{
        {wholeField("income", "silgEdit1", "Present taxable income"), &In::income},
        {wholeField("car_value", "silgEdit3", "Car value"), &In::carValue},
    }},
    travelCarFields<In>({{"RecordsKept", "IncludeFuel", "IncludeMaintenance", "silgEdit8", "silgEdit9", "silgEdit10",
                          "silgEdit11", "silgEdit12", "silgEdit13", "silgEdit14", "silgEdit15", "silgEdit16",
                          "silgEdit17", "silgEdit18"},
                         "Accurate record kept (Y/N)",
                         "Repairs/Maintenance",
                         8,
                         99999999}));

constexpr ResultField<M> kResults[] = {
    {{"calculated", "", "Calculated", 0, true}, [](const M& m) { return m.result.calculated ? 1.0 : 0.0; }},
    {{"present_tax", "silgEdit2", "Present tax commitment", 0}, [](const M& m) { return m.result.presentTax; }},
    {{"first_car_value", "silgEdit4", "The  taxable amount is", 0},
     [](const M& m) { return m.result.firstCarValue; }},
    {{"second_car_value", "silgEdit5", "(and for car 2)", 0}, [](const M& m) { return m.result.secondCarValue; }},
    {{"tax_first_car", "silgEdit6", "Tax commitment (1st)", 0}, [](const M& m) { return m.result.taxFirstCar; }},
    {{"tax_second_car", "silgEdit7", "Tax commitment (2nd)", 0}, [](const M& m) { return m.result.taxSecondCar; }},
    {{"deduction_claim", "", "Deduction claim", 0}, [](const M& m) { return m.result.deductionClaim; }},
    {{"tax_with_allowance", "silgEdit19", "Tax commitment", 0},
     [](const M& m) { return m.result.taxWithAllowance; }},
};
constexpr ReportInfo kReport{"CarComparison", "\\CarComp.rpt",
                              "Car Comparison - To export printout click on the suitcase button or goto Calvex Help"};
constexpr double MonthsAYear = 12;

}  // namespace

SharedInput<CarComparisonInput> carComparisonCells(SharedState& state) {
    return {[&state] {
                CarComparisonInput in;
                static_cast<TravelCar&>(in) = state.CarRecords[ComparisonCarSlot];
                in.income = state.ComparisonRecord.Income;
                in.carValue = state.ComparisonRecord.CarValue;
                in.includeFuel = state.IncludeFuel;
                in.includeMaintenance = state.IncludeMaintenance;
                return in;
            },
            [&state](const CarComparisonInput& in) {
                state.CarRecords[ComparisonCarSlot] = in;
                state.ComparisonRecord.Income = in.income;
                state.ComparisonRecord.CarValue = in.carValue;
                state.IncludeFuel = in.includeFuel;
                state.IncludeMaintenance = in.includeMaintenance;
            }};
}

namespace {

// The tax with a company car's taxable value, of result `key`.
double taxWithCar(double income, double carValue, const char* key, Steps steps) {
    steps.result(key);
    steps(carValue, "The car's taxable value (above)");
    const double taxable =
        steps(income + carValue, [&] { return "Present taxable income " + rands(income) + " plus it"; });
    return netTax(taxable, steps);
}

}  // namespace

CarComparisonResult carComparisonCalc(CarComparisonInput& in, Steps steps) {
    CarComparisonResult r;
    steps.result("calculated");
    if (in.income == 0) {
        steps.as(StepKind::Flag)(0, "No present taxable income: nothing worked out");
        for (const char* key : {"present_tax", "first_car_value", "second_car_value", "tax_first_car",
                                "tax_second_car", "deduction_claim", "tax_with_allowance"}) {
            steps.result(key);
            steps(0, "No present taxable income: not worked out");
        }
        return r;
    }
    r.calculated = true;
    steps.as(StepKind::Flag)(1, [&] { return "Present taxable income " + rands(in.income) + ": the comparison is worked out"; });

    steps.result("present_tax");
    r.presentTax = netTax(in.income, steps);

    steps.result("first_car_value");
    steps(in.carValue, "Car value");
    r.firstCarValue = steps(FirstCarRate * MonthsAYear * in.carValue, "2.5 % a month for 12 months of it");
    steps.result("second_car_value");
    steps(in.carValue, "Car value");
    r.secondCarValue = steps(SecondCarRate * MonthsAYear * in.carValue, "4 % a month for 12 months of it");
    r.taxFirstCar = taxWithCar(in.income, r.firstCarValue, "tax_first_car", steps);
    r.taxSecondCar = taxWithCar(in.income, r.secondCarValue, "tax_second_car", steps);

    steps.result("deduction_claim");
    const TravelOptions options{ComparisonCarSlot, in.includeFuel != 0, in.includeMaintenance != 0};
    const TravelSteps travelSteps(steps, "deduction_claim");
    TravelOutcome allowance;
    if (in.recordsKept != 0) {
        in.vehicleValue = steps(0, "Accurate records kept: the original value of vehicle is not used (set to 0)");
        allowance = travelActualCalc(in, options, {}, travelSteps);
    } else {
        allowance = travelDeemedCalc(in, options, {}, travelSteps);
    }
    r.deductionClaim = allowance.results.deductionClaim;

    steps.result("tax_with_allowance");
    steps(r.deductionClaim, "Deduction claim of the travel allowance (above)");
    const double allowanceReceived = allowance.workingCar.allowanceReceived;
    const double taxable = steps(in.income + allowanceReceived - r.deductionClaim, [&] {
        return "Present taxable income " + rands(in.income) + " plus the allowance received " +
               rands(allowanceReceived) + ", less the claim";
    });
    r.taxWithAllowance = netTax(taxable, steps);
    return r;
}


std::optional<CheckFailure> CarComparisonModel::calculate() {
    if (auto refused = checkSinglePayment(input, "wear_and_tear")) return refused;
    // Without an income nothing is worked out, and every figure is 0: the
    // window and the report never pair the inputs shown with an earlier
    // comparison.
    result = carComparisonCalc(input, Steps(&working));
    calculated_ = input;
    return std::nullopt;
}

namespace {

constexpr auto T = PrintColumnType::Text;
constexpr auto D = PrintColumnType::Double;

// The inputs of the last calculation beside its figures rounded down, or the
// inputs as they stand (and no figures) when none has run.
const In& printedInput(const M& m) { return m.result.calculated ? m.calculatedInput() : m.input; }

constexpr PrintField<M> kPrint[] = {
    {{"TPName", T}, [](const M& m) -> PrintValue { return m.printOptions.name; }},
    {{"PTInc", D}, [](const M& m) -> PrintValue { return printedInput(m).income; }},
    {{"PTComit", D}, [](const M& m) -> PrintValue { return intFloor(m.result.presentTax); }},
    {{"CarVal", D}, [](const M& m) -> PrintValue { return printedInput(m).carValue; }},
    {{"TaxAmount", D}, [](const M& m) -> PrintValue { return intFloor(m.result.firstCarValue); }},
    {{"TaxAmount2", D}, [](const M& m) -> PrintValue { return intFloor(m.result.secondCarValue); }},
    {{"TaxComit1", D}, [](const M& m) -> PrintValue { return intFloor(m.result.taxFirstCar); }},
    {{"TaxComit2", D}, [](const M& m) -> PrintValue { return intFloor(m.result.taxSecondCar); }},
    {{"YesNo", T}, [](const M& m) -> PrintValue { return printedInput(m).recordsKept != 0 ? "Yes" : "No"; }},
    {{"OrigVal", D}, [](const M& m) -> PrintValue { return printedInput(m).vehicleValue; }},
    {{"AllRec", D}, [](const M& m) -> PrintValue { return printedInput(m).allowanceReceived; }},
    {{"CloseKM", D}, [](const M& m) -> PrintValue { return printedInput(m).closeKmReading; }},
    {{"OpenKM", D}, [](const M& m) -> PrintValue { return printedInput(m).openKmReading; }},
    {{"BussKM", D}, [](const M& m) -> PrintValue { return printedInput(m).businessKm; }},
    {{"FuelOil", D}, [](const M& m) -> PrintValue { return printedInput(m).fuelOil; }},
    {{"RepMain", D}, [](const M& m) -> PrintValue { return printedInput(m).repairsMaintenance; }},
    {{"InsLic", D}, [](const M& m) -> PrintValue { return printedInput(m).insuranceLicence; }},
    {{"OtherExp", D}, [](const M& m) -> PrintValue { return printedInput(m).otherExpenses; }},
    {{"WearTear", D}, [](const M& m) -> PrintValue { return printedInput(m).wearAndTear; }},
    {{"LeasePay", D}, [](const M& m) -> PrintValue { return printedInput(m).leasePayments; }},
    {{"TaxComit3", D}, [](const M& m) -> PrintValue { return intFloor(m.result.taxWithAllowance); }},
};

}  // namespace

constinit const ModelTable<CarComparisonModel> CarComparisonModel::table{kFields, kResults, kReport, kPrint};

}  // namespace nettar
