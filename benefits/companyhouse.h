// The company house calculator: the taxable
// value of accommodation provided by the employer, a percentage of the annual
// salary above R20 000 for the months occupied, less the rent paid.
#pragma once

#include <optional>
#include <span>

#include "benefits/periodofuse.h"
#include "engine/printrecord.h"
#include "engine/sharedstate.h"

namespace nettar {

// The inputs (CompanyHouseInput, with the codes of its two pairs of check
// boxes) are defined with the shared working state, which keeps them while the
// window is closed.

struct CompanyHouseResult {
    double rate = 0;           // fraction of the salary above R20 000
    double taxableAmount = 0;  // rands; negative when the rent exceeds the value
    double taxableBenefit = 0;  // what the window shows: companyHouseBenefit(taxableAmount)
    bool operator==(const CompanyHouseResult&) const = default;
};

// RACCCALC. The rate is 15 %; 17 % for more than three rooms when the house is
// furnished or the employer pays the power; 18 % when both, whatever the
// rooms. A code other than 2 counts as unfurnished and as power paid by the
// employee. The annual rent comes off in full, also for fewer than 12 months.
// Nothing rounded, nothing floored. The steps go under the keys rate,
// taxable_amount and taxable_benefit.
CompanyHouseResult companyHouseCalc(const CompanyHouseInput& input, Steps steps = {});

// What the window shows and the report prints: a taxable benefit cannot be
// negative, so a negative amount (rent above the value) counts as 0.
double companyHouseBenefit(double taxableAmount);

// The texts of the print record's Furniture and Power fields: how the
// calculation counted the code (neither box ticked counts as the first box).
const char* furnitureText(double furnishing);
const char* powerText(double powerPaidBy);

class CompanyHouseModel : public PeriodOfUseModel<CompanyHouseInput, CompanyHouseResult,
                                                   &CompanyHouseInput::monthsOccupied, companyHouseCalc> {
public:
    // Inputs: silgEdit1 salary, the furnishing pair (words "none", "unfurnished",
    // "furnished" for codes 0, 1 and 2), the power pair ("none", "self",
    // "employer"), silgEdit2 rooms, silgEdit3 rent, silgEdit4 period occupied.
    // Results: the working values the window does not show, the rate and the value
    // less rent (which may be negative); then sidbEdit1, the taxable benefit
    // (never below 0), without decimals.
    // Print: the CompHouse record (English only), the inputs of the last
    // calculation (RACCCALC) beside its result. Amount is the benefit the
    // window shows, so window and report agree when the rent exceeds the
    // value. Calculate first for the record to show the inputs as they stand.
    static const ModelTable<CompanyHouseModel> table;
};

}  // namespace nettar
