// The company car calculator: the
// taxable value of the right of use of an employer-provided car for a number
// of months, for a first car and, at the higher rate, for a second car.
#pragma once

#include <optional>
#include <span>

#include "benefits/periodofuse.h"
#include "engine/printrecord.h"
#include "engine/sharedstate.h"

namespace nettar {

// The inputs (CompanyCarInput, with the payer codes PaidByEmployer and
// PaidByEmployee) are defined with the shared working state, which keeps them
// while the window is closed.

struct CompanyCarResult {
    double taxableAmount = 0;           // first car, rands
    double taxableAmountSecondCar = 0;  // second car, rands
    bool operator==(const CompanyCarResult&) const = default;
};

// FBCCCALC. A month of use is valued at 2.5 % of the car value for a first
// car and 4 % for a second, each less 0.22 % when the employee pays the fuel
// and 0.18 % when the employee pays the maintenance. Nothing rounded.
// The steps go under the keys taxable_amount and taxable_amount_second_car.
CompanyCarResult companyCarCalc(const CompanyCarInput& input, Steps steps = {});

// The texts of the print record's payer fields: how the calculation counted
// the code.
const char* companyCarPayerText(double paidBy);

class CompanyCarModel : public PeriodOfUseModel<CompanyCarInput, CompanyCarResult, &CompanyCarInput::monthsOfUse,
                                                 companyCarCalc> {
public:
    // Inputs: silgEdit1 car value, the fuel and maintenance pairs (choice words
    // "employer", "employee" for codes 1 and 2), silgEdit3 period of use.
    // Results: sidbEdit1(0) first car, sidbEdit1(1) second car, shown without decimals.
    // Print: the compcar record (English only), the inputs of the last
    // calculation (FBCCCALC) beside its results. Calculate first for the
    // record to show the inputs as they stand.
    static const ModelTable<CompanyCarModel> table;
};

}  // namespace nettar
