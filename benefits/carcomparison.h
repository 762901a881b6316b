// The car comparison calculator: the
// employee's annual tax on the present taxable income, with a company car's
// taxable value added (first and second car, fuel and maintenance paid by the
// employer) beside the tax with a travel allowance less its deduction claim,
// worked on car slot 3 over a full year. The tax is the scale tax less the
// primary rebate.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/fieldtable.h"
#include "engine/printrecord.h"
#include "engine/sharedstate.h"
#include "engine/travel.h"

namespace nettar {

// The window's inputs: car slot 3 with the income and car value of the
// comparison record, and the include flags of the travel allowance window
// (this window only reads them).
struct CarComparisonInput : TravelCar {
    double income = 0;    // "Present taxable income", whole rands a year
    double carValue = 0;  // the company car's "Car value", whole rands
    std::int16_t includeFuel = 1;
    std::int16_t includeMaintenance = 1;
};

// The window's inputs in `state`: ComparisonRecord, slot 3 and the include flags.
SharedInput<CarComparisonInput> carComparisonCells(SharedState& state);

// All unrounded; the window shows them rounded down to whole rands.
struct CarComparisonResult {
    bool calculated = false;  // false: the income was 0 and nothing was worked out
    double presentTax = 0;
    double firstCarValue = 0;   // 2.5 % a month of the car value, a year
    double secondCarValue = 0;  // 4 % a month
    double taxFirstCar = 0;
    double taxSecondCar = 0;
    double deductionClaim = 0;    // of the travel allowance, slot 3
    double taxWithAllowance = 0;  // on the income plus the allowance less the claim
};

// The comparison. With records kept the slot's vehicle value is set to 0
// first (the actual costs are shared by the readings alone, or wholly
// deducted without any), so `input` may change. An income of 0 works out
// nothing. The steps go under the keys of the results table; the travel
// allowance's figures are gathered under deduction_claim.
CarComparisonResult carComparisonCalc(CarComparisonInput& input, Steps steps = {});

class CarComparisonModel : public CalculatorModel<CarComparisonInput> {
public:
    // Inputs: silgEdit1 income, silgEdit3 car value, the records-kept choice, the two
    // include flags (not shown in the window), silgEdit8 to silgEdit18.
    // Results: silgEdit2, silgEdit4 to silgEdit7, silgEdit19; `calculated` and the
    // claim are not shown.
    static const ModelTable<CarComparisonModel> table;

    CarComparisonResult result;  // kept while the window is open; not shared

    // Refuses both a wear and tear and a lease amount (the single-payment
    // message); otherwise the comparison (an income of 0: every figure 0).
    std::optional<CheckFailure> calculate();
    // The vehicle value, cleared when records are kept.
    std::vector<std::string_view> changedInputs() const { return {"vehicle_value"}; }

    // The inputs `result` was worked from; the CarComparison record (English
    // only) prints them beside its figures rounded down.
    const Input& calculatedInput() const { return calculated_; }

private:
    Input calculated_;  // the inputs `result` was worked from
};

}  // namespace nettar
