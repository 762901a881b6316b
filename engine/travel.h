// The travel allowance rules of the 2008/09 tax year: the split of the distance
// travelled into business and private kilometres, the deemed-cost table by
// vehicle value (no accurate records kept) and the actual-cost rule (records
// kept), worked on one car slot at a time.
//
// Amounts are rands, distances kilometres and periods whole days, all doubles.
// Nothing is rounded except where a routine below says so; Int is rounding
// down (towards minus infinity).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "taxyear.h"
#include "working.h"

namespace nettar {

// Slot 1 is the travel allowance window's car, slot 3 the car comparison
// window's; slot 2 exists but no window fills or selects it.
inline constexpr int AllowanceCarSlot = 1;
inline constexpr int ComparisonCarSlot = 3;
// The car comparison counts a full year whatever its slot's period holds.
inline constexpr double ComparisonPeriodDays = 365;

// One car slot: the inputs of the window that owns it.
struct TravelCar {
    double vehicleValue = 0;       // "Original value of vehicle"
    double allowanceReceived = 0;  // for the period; 0 = none entered (no cap)
    double closeKmReading = 0;
    double openKmReading = 0;
    double businessKm = 0;  // from a logbook; 0 or less = not given
    double fuelOil = 0;
    double repairsMaintenance = 0;
    double insuranceLicence = 0;
    double otherExpenses = 0;
    double wearAndTear = 0;
    double leasePayments = 0;
    double periodDays = 0;  // not used for slot 3
    std::int16_t recordsKept = 0;  // "Accurate record kept": 0 = No, 1 = Yes
};

// The results of the last calculation. Each routine writes only its own
// fields; the others keep what an earlier call left.
struct TravelResults {
    double totalDistance = 0;     // closing reading - opening reading
    double businessDistance = 0;
    double privateDistance = 0;
    double totalCosts = 0;        // actual: the six cost items
    double privateUse = 0;        // actual: private part of the costs
    double deductionClaim = 0;
    double fixedCost = 0;         // deemed: rands a year from the table
    double fixedCentsPerKm = 0;   // deemed
    double fuelCentsPerKm = 0;    // deemed; actual without readings, slot 1
    double maintenanceCentsPerKm = 0;  // likewise
    double totalCentsPerKm = 0;   // deemed: one decimal, half to even
};

// The three car slots, numbered 1 to 3, shared by the travel allowance and
// car comparison windows. They start, and reset to, all zeros.
class CarSlots {
public:
    static constexpr int Count = 3;

    // slot 1..3; std::out_of_range for any other number.
    TravelCar& operator[](int slot) { return cars_.at(index(slot)); }
    const TravelCar& operator[](int slot) const { return cars_.at(index(slot)); }

    void reset() { cars_ = {}; }

private:
    static std::size_t index(int slot) { return static_cast<std::size_t>(slot - 1); }
    std::array<TravelCar, Count> cars_{};
};

// What a routine reads besides the car: the selected slot and
// the travel allowance window's "Include Fuel Costs" and "Include
// Maintenance Costs" check boxes.
struct TravelOptions {
    int slot = AllowanceCarSlot;
    bool includeFuel = true;
    bool includeMaintenance = true;
};

struct TravelOutcome {
    // The copy of the slot the routine worked on: for slot 3 its
    // period is 365 days; RecordsKept is not copied and stays 0. Callers read
    // its AllowanceReceived.
    TravelCar workingCar;
    TravelResults results;
};

// The keys the routines below record their steps under: the travel allowance
// window's results.
namespace travelkey {
inline constexpr const char* TotalDistance = "total_distance";
inline constexpr const char* BusinessDistance = "business_distance";
inline constexpr const char* PrivateDistance = "private_distance";
inline constexpr const char* FixedCost = "fixed_cost";
inline constexpr const char* FixedCentsPerKm = "fixed_cents_per_km";
inline constexpr const char* FuelCentsPerKm = "fuel_cents_per_km";
inline constexpr const char* MaintenanceCentsPerKm = "maintenance_cents_per_km";
inline constexpr const char* TotalCentsPerKm = "total_cents_per_km";
inline constexpr const char* TotalCosts = "total_costs";
inline constexpr const char* PrivateUse = "private_use";
inline constexpr const char* DeductionClaim = "deduction_claim";
}  // namespace travelkey

// Each figure of TravelResults under the key of its steps.
struct TravelFigure {
    const char* key;
    double TravelResults::*member;
};
inline constexpr TravelFigure TravelFigures[] = {
    {travelkey::TotalDistance, &TravelResults::totalDistance},
    {travelkey::BusinessDistance, &TravelResults::businessDistance},
    {travelkey::PrivateDistance, &TravelResults::privateDistance},
    {travelkey::FixedCost, &TravelResults::fixedCost},
    {travelkey::FixedCentsPerKm, &TravelResults::fixedCentsPerKm},
    {travelkey::FuelCentsPerKm, &TravelResults::fuelCentsPerKm},
    {travelkey::MaintenanceCentsPerKm, &TravelResults::maintenanceCentsPerKm},
    {travelkey::TotalCentsPerKm, &TravelResults::totalCentsPerKm},
    {travelkey::TotalCosts, &TravelResults::totalCosts},
    {travelkey::PrivateUse, &TravelResults::privateUse},
    {travelkey::DeductionClaim, &TravelResults::deductionClaim},
};

// Where the routines below record their steps. By default each figure goes
// under its own key (travelkey), and a figure a routine leaves as the earlier
// call left it says so. A caller that shows only the deduction gathers the
// figures worked out in its one section `gatherIn`, in the order worked, and
// leaves the untouched ones out.
struct TravelSteps {
    TravelSteps() = default;
    TravelSteps(Steps s, const char* gather = nullptr) : steps(s), gatherIn(gather) {}  // NOLINT: steps go somewhere

    // The steps of figure `key`; select it before each step, as figures interleave.
    Steps of(const char* key) const;
    // The steps of a figure the routine does not work out (none when gathered).
    Steps untouched(const char* key) const;

    Steps steps;
    const char* gatherIn = nullptr;
};

// The working copy of a slot's car.
TravelCar selectTravelCar(const TravelCar& slotCar, int slot);

struct TravelDistances {
    double totalDistance = 0;
    double businessDistance = 0;
    double privateDistance = 0;
};

// Business and private kilometres of a working car. Entered business km win;
// otherwise 18 000 km a year (pro rata by days/365 in a part year) are deemed
// private and the rest business, at most 14 000 km a year (pro rata); a full
// year under 18 000 km is all private. Only the deemed private distance, the
// private rest above 32 000 km and the part-year business distance are
// rounded down to hundredths.
TravelDistances splitTravelDistance(const TravelCar& workingCar, const TravelSteps& steps = {});

// The band of a vehicle value; the first band has no lower bound and a value
// above the last band's upTo takes the last band.
const DeemedCostBand& deemedCostLookup(double vehicleValue);

// The ceiling of a deduction when no allowance was entered.
inline constexpr double NoAllowanceCap = 9999999.97;

// A deduction above the allowance becomes the allowance; an allowance of 0
// means NoAllowanceCap.
double capToAllowance(double deduction, double allowance);

// The deduction when no accurate records are kept (travelDeemedCalc). Writes
// the distances, FixedCost, the four cents-per-km rates and DeductionClaim;
// TotalCosts and PrivateUse keep their values from `previous`.
//   fixed per km = FixedCost / total km (0 when the total is under 1),
//                  x days / 365 in a part year, rounded down to 0.001 rand;
//   fuel cents = rate x 100; maintenance cents rounded down to 0.01 cent;
//   TotalCentsPerKm = their sum rounded to one decimal, half to even;
//   DeductionClaim = business km x TotalCentsPerKm / 100, unrounded, capped.
TravelOutcome travelDeemedCalc(const TravelCar& slotCar, const TravelOptions& options,
                               TravelResults previous, const TravelSteps& steps = {});

// The deduction from the actual costs when accurate records are kept
// (travelActualCalc). Writes the distances, TotalCosts, PrivateUse and
// DeductionClaim. With readings or entered business km the costs are shared
// by business km / total km (0 unless the readings differ by more than 1 km)
// and the deduction is capped after PrivateUse is taken. Without any, the
// private use is valued at 2.5 % of the vehicle value a month for the period;
// for slot 1 with a value above 0 it is less 0.22 % a month for fuel and
// 0.18 % for maintenance where included, and FuelCentsPerKm (120 or 0) and
// MaintenanceCentsPerKm (85 or 0) are set. PrivateUse is 0 when it exceeds
// the costs; the deduction is the costs less it, at least 0, capped only by a
// non-zero allowance. Nothing is rounded beyond the distance split.
TravelOutcome travelActualCalc(const TravelCar& slotCar, const TravelOptions& options,
                               TravelResults previous, const TravelSteps& steps = {});

// The claim without accurate records for a car with no vehicle value: the
// deemed-cost table needs one, so every figure is 0 except those only the
// actual-cost claim works out (TotalCosts, PrivateUse), which stay as
// `previous` left them. One step under each figure's key says why.
TravelResults travelWithoutVehicleValue(const TravelResults& previous, const Steps& steps = {});

}  // namespace nettar
