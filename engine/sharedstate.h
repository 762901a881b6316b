// The shared working state of the program: the car records of the travel
// allowance rules and the inputs of the company car, car comparison and
// company house windows, which outlive their windows.
#pragma once

#include <cstdint>
#include <string>

#include "engine/travel.h"

namespace nettar {

// Who pays the fuel or the maintenance of a company car. Other codes count as
// the employer.
inline constexpr double PaidByEmployer = 1;
inline constexpr double PaidByEmployee = 2;

// The company car window's inputs (CompanyCarRecord). Its two results are
// worked from them again whenever the window opens, so they are not kept.
struct CompanyCarInput {
    double carValue = 0;                        // whole rands
    double fuelPaidBy = PaidByEmployer;         // PaidByEmployer or PaidByEmployee
    double maintenancePaidBy = PaidByEmployer;  // the same
    double monthsOfUse = 0;                     // whole months, 0 to 12

    // The start values (Initialise All).
    void reset() { *this = CompanyCarInput{}; }
    bool operator==(const CompanyCarInput&) const = default;
};

struct ComparisonRecordT {
    double Income = 0;
    double CarValue = 0;
};

// The company house window's pairs of check boxes; 0 while neither box of a
// pair is ticked.
inline constexpr double NeitherMarked = 0;
inline constexpr double Unfurnished = 1;
inline constexpr double Furnished = 2;
inline constexpr double PowerBySelf = 1;
inline constexpr double PowerByEmployer = 2;

// The company house window's inputs (CompanyHouseRecord). The rate and the
// amount are worked from them again whenever the window opens.
struct CompanyHouseInput {
    double salary = 0;                   // whole rands a year
    double furnishing = NeitherMarked;   // Unfurnished or Furnished
    double powerPaidBy = NeitherMarked;  // PowerBySelf or PowerByEmployer
    double numberOfRooms = 0;            // 0 to 99
    double rentPaid = 0;                 // whole rands a year
    double monthsOccupied = 0;           // whole months, 0 to 12

    // The start values (Initialise All): neither box of either pair ticked.
    void reset() { *this = CompanyHouseInput{}; }
    bool operator==(const CompanyHouseInput&) const = default;
};

class SharedState {
public:
    SharedState() { initialiseAll(); }

    // Travel allowance rules (slots 1..3).
    std::string CarDescription;
    CarSlots CarRecords;
    std::int16_t IncludeFuel = 1;
    std::int16_t IncludeMaintenance = 1;

    CompanyCarInput CompanyCarRecord{};
    ComparisonRecordT ComparisonRecord{};
    CompanyHouseInput CompanyHouseRecord{};

    // Puts every group back to its start values.
    void initialiseAll();
};

}  // namespace nettar
