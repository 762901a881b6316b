#include "companyhouse.h"

namespace nettar {

namespace {

constexpr double SalaryThreshold = 20000;
constexpr double BaseRate = 0.15;
constexpr double LargeHouseRate = 0.17;
constexpr double FurnishedWithPowerRate = 0.18;
constexpr double RoomsBeforeLargeHouse = 3;

}  // namespace

CompanyHouseResult companyHouseCalc(const CompanyHouseInput& in) {
    const bool furnished = in.furnishing == Furnished;
    const bool power = in.powerPaidBy == PowerByEmployer;
    CompanyHouseResult r;
    r.rate = BaseRate;
    if (in.numberOfRooms > RoomsBeforeLargeHouse && (furnished || power)) r.rate = LargeHouseRate;
    if (furnished && power) r.rate = FurnishedWithPowerRate;
    r.taxableAmount = (in.salary - SalaryThreshold) * r.rate * (in.monthsOccupied / 12) - in.rentPaid;
    // A period of 0 with a salary below the threshold and no rent gives -0:
    // neither the window nor the report should show a minus sign for nothing.
    if (r.taxableAmount == 0) r.taxableAmount = 0;
    return r;
}

double companyHouseBenefit(double taxableAmount) { return taxableAmount > 0 ? taxableAmount : 0.0; }

const char* furnitureText(double furnishing) {
    return furnishing == Furnished ? "Furnished accomodation" : "Unfurnished accomodation";
}

const char* powerText(double powerPaidBy) {
    return powerPaidBy == PowerByEmployer ? "Power supplied" : "Power not supplied";
}

}  // namespace nettar
