// The company house calculator (frmCompHouse, "Company House"): the taxable
// value of accommodation provided by the employer, a percentage of the annual
// salary above R20 000 for the months occupied, less the rent paid.
#pragma once

namespace nettar {

// The two pairs of check boxes; 0 while neither box of a pair is ticked.
inline constexpr double NeitherMarked = 0;
inline constexpr double Unfurnished = 1;
inline constexpr double Furnished = 2;
inline constexpr double PowerBySelf = 1;
inline constexpr double PowerByEmployer = 2;

// The window's inputs. They outlive the window: the shared working state holds
// one of these and hands it back when the window is opened again.
struct CompanyHouseInput {
    double salary = 0;               // whole rands a year
    double furnishing = NeitherMarked;   // Unfurnished or Furnished
    double powerPaidBy = NeitherMarked;  // PowerBySelf or PowerByEmployer
    double numberOfRooms = 0;        // 0 to 99
    double rentPaid = 0;             // whole rands a year
    double monthsOccupied = 0;       // whole months, 0 to 12

    // The start values (Initialise All): neither box of either pair ticked.
    void reset() { *this = CompanyHouseInput{}; }
    bool operator==(const CompanyHouseInput&) const = default;
};

struct CompanyHouseResult {
    double rate = 0;           // fraction of the salary above R20 000
    double taxableAmount = 0;  // rands; negative when the rent exceeds the value
    bool operator==(const CompanyHouseResult&) const = default;
};

// RACCCALC. The rate is 15 %; 17 % for more than three rooms when the house is
// furnished or the employer pays the power; 18 % when both, whatever the
// rooms. A code other than 2 counts as unfurnished and as power paid by the
// employee. The annual rent comes off in full, also for fewer than 12 months.
// Nothing rounded, nothing floored.
CompanyHouseResult companyHouseCalc(const CompanyHouseInput& input);

// What the window shows and the report prints: a taxable benefit cannot be
// negative, so a negative amount (rent above the value) counts as 0.
double companyHouseBenefit(double taxableAmount);

// The texts of the print record's Furniture and Power fields: how the
// calculation counted the code (neither box ticked counts as the first box).
const char* furnitureText(double furnishing);
const char* powerText(double powerPaidBy);

}  // namespace nettar
