#include "companycar.h"

namespace nettar {

namespace {

constexpr double FirstCarRate = 0.025;
constexpr double SecondCarRate = 0.04;
constexpr double FuelReduction = 0.0022;
constexpr double MaintenanceReduction = 0.0018;

}  // namespace

CompanyCarResult companyCarCalc(const CompanyCarInput& in) {
    const double v = in.carValue;
    double first = v * FirstCarRate;
    double second = v * SecondCarRate;
    // The reductions are taken from the monthly rates, fuel before
    // maintenance, before the months multiply them.
    if (in.fuelPaidBy == PaidByEmployee) {
        first -= v * FuelReduction;
        second -= v * FuelReduction;
    }
    if (in.maintenancePaidBy == PaidByEmployee) {
        first -= v * MaintenanceReduction;
        second -= v * MaintenanceReduction;
    }
    return {first * in.monthsOfUse, in.monthsOfUse * second};
}

const char* companyCarPayerText(double paidBy) { return paidBy == PaidByEmployee ? "Employee" : "Employer"; }

}  // namespace nettar
