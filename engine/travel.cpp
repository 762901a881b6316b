#include "travel.h"

#include "numbers.h"

namespace nettar {

namespace {

constexpr double YearDays = 365;
constexpr double DeemedPrivateKmAYear = 18000;
constexpr double MaxBusinessKmAYear = 14000;
constexpr double FullRateKmAYear = 32000;  // private plus the most business km

// Int(x x 100) / 100.
double floorToHundredths(double x) { return intFloor(x * 100) / 100; }

void useEnteredBusinessKm(TravelDistances& d, double entered) {
    if (entered > 0) {
        d.BusinessDistance = entered;
        d.PrivateDistance = d.TotalDistance - entered;
    }
}

// The deemed private distance of the period, and business km as the rest.
void deemPrivateDistance(TravelDistances& d, double days) {
    d.PrivateDistance = floorToHundredths(DeemedPrivateKmAYear * days / YearDays);
    if (d.PrivateDistance > d.TotalDistance) {
        d.BusinessDistance = 0;
        d.PrivateDistance = d.TotalDistance;
    } else {
        d.BusinessDistance = d.TotalDistance - d.PrivateDistance;
    }
}

}  // namespace

TravelCar selectTravelCar(const TravelCar& slotCar, int slot) {
    TravelCar working = slotCar;
    working.RecordsKept = 0;
    if (slot == ComparisonCarSlot) working.PeriodDays = ComparisonPeriodDays;
    return working;
}

// The steps overlap on purpose: each later one overrides the earlier ones, and
// the results depend on that order (a part year under 18 000 km is
// first made all private, then given its pro-rata business share back).
TravelDistances splitTravelDistance(const TravelCar& car) {
    const double days = car.PeriodDays;
    const double entered = car.BusinessKm;
    TravelDistances d;
    d.TotalDistance = car.CloseKmReading - car.OpenKmReading;
    const double total = d.TotalDistance;

    if (total > FullRateKmAYear) {
        d.BusinessDistance = MaxBusinessKmAYear * days / YearDays;
        d.PrivateDistance = floorToHundredths(total - d.BusinessDistance);
        useEnteredBusinessKm(d, entered);
    } else {
        deemPrivateDistance(d, days);
    }

    if (total < DeemedPrivateKmAYear) {
        d.BusinessDistance = 0;
        d.PrivateDistance = total;
        useEnteredBusinessKm(d, entered);
    }

    useEnteredBusinessKm(d, entered);

    if (days < YearDays && total < FullRateKmAYear + 1) {
        const double limit = FullRateKmAYear * days / YearDays;
        if (total > limit) {
            d.BusinessDistance = floorToHundredths(limit - DeemedPrivateKmAYear * days / YearDays);
            d.PrivateDistance = total - d.BusinessDistance;
        } else {
            deemPrivateDistance(d, days);
        }
    }

    useEnteredBusinessKm(d, entered);
    return d;
}

const DeemedCostBand& deemedCostLookup(double vehicleValue) {
    for (const DeemedCostBand& band : DeemedCostTable) {
        if (vehicleValue <= band.upTo) return band;
    }
    return DeemedCostTable.back();
}

double capToAllowance(double deduction, double allowance) {
    const double cap = allowance == 0 ? NoAllowanceCap : allowance;
    return deduction > cap ? cap : deduction;
}

namespace {

void storeDistances(TravelResults& r, const TravelDistances& d) {
    r.TotalDistance = d.TotalDistance;
    r.BusinessDistance = d.BusinessDistance;
    r.PrivateDistance = d.PrivateDistance;
}

}  // namespace

TravelOutcome travelDeemedCalc(const TravelCar& slotCar, const TravelOptions& options,
                               TravelResults previous) {
    TravelOutcome out{selectTravelCar(slotCar, options.slot), previous};
    const TravelCar& car = out.workingCar;
    TravelResults& r = out.results;
    storeDistances(r, splitTravelDistance(car));

    const DeemedCostBand& band = deemedCostLookup(car.VehicleValue);
    r.FixedCost = band.fixedCost;
    const double fuelPerKm = options.includeFuel ? band.fuelPerKm : 0;
    const double maintenancePerKm = options.includeMaintenance ? band.maintenancePerKm : 0;

    double fixedPerKm = r.TotalDistance >= 1 ? r.FixedCost / r.TotalDistance : 0;
    if (car.PeriodDays > 0 && car.PeriodDays < YearDays) {
        fixedPerKm = fixedPerKm * car.PeriodDays / YearDays;
    }

    // Fixed cost to the tenth of a cent, fuel as it stands, maintenance to the
    // hundredth of a cent (which also clears the noise of rate x 100).
    fixedPerKm = intFloor(fixedPerKm * 1000) / 1000;
    r.FixedCentsPerKm = fixedPerKm * 100;
    r.FuelCentsPerKm = fuelPerKm * 100;
    r.MaintenanceCentsPerKm = intFloor(maintenancePerKm * 100 * 100) / 100;

    r.TotalCentsPerKm =
        roundHalfEven(r.FixedCentsPerKm + r.FuelCentsPerKm + r.MaintenanceCentsPerKm, 1);
    r.DeductionClaim = capToAllowance(r.BusinessDistance * r.TotalCentsPerKm / 100,
                                      car.AllowanceReceived);
    return out;
}

TravelOutcome travelActualCalc(const TravelCar& slotCar, const TravelOptions& options,
                               TravelResults previous) {
    TravelOutcome out{selectTravelCar(slotCar, options.slot), previous};
    const TravelCar& car = out.workingCar;
    TravelResults& r = out.results;
    r.TotalCosts = car.FuelOil + car.RepairsMaintenance + car.InsuranceLicence +
                   car.OtherExpenses + car.WearAndTear + car.LeasePayments;
    storeDistances(r, splitTravelDistance(car));

    if (car.CloseKmReading != 0 || car.OpenKmReading != 0 || car.BusinessKm != 0) {
        r.DeductionClaim = car.CloseKmReading - car.OpenKmReading > 1
                               ? r.TotalCosts * r.BusinessDistance / r.TotalDistance
                               : 0;
        // The private use is what the uncapped share leaves, so a cap that
        // bites does not raise it.
        r.PrivateUse = r.TotalCosts - r.DeductionClaim;
        r.DeductionClaim = capToAllowance(r.DeductionClaim, car.AllowanceReceived);
        return out;
    }

    // No readings at all: the private use is valued as a company car's.
    const double days = car.PeriodDays;
    double privateUse = car.VehicleValue * 0.025 * 12 * days / YearDays;
    if (car.VehicleValue > 0 && options.slot == AllowanceCarSlot) {
        if (options.includeFuel) {
            privateUse -= 0.0022 * car.VehicleValue * days / YearDays * 12;
            r.FuelCentsPerKm = 120;
        } else {
            r.FuelCentsPerKm = 0;
        }
        if (options.includeMaintenance) {
            privateUse -= 0.0018 * car.VehicleValue * days / YearDays * 12;
            r.MaintenanceCentsPerKm = 85;
        } else {
            r.MaintenanceCentsPerKm = 0;
        }
    }
    r.PrivateUse = privateUse > r.TotalCosts ? 0 : privateUse;
    r.DeductionClaim = r.TotalCosts - privateUse;
    if (r.DeductionClaim < 0) r.DeductionClaim = 0;
    // Unlike the readings branch, no allowance means no cap at all here.
    if (car.AllowanceReceived != 0 && r.DeductionClaim > car.AllowanceReceived) {
        r.DeductionClaim = car.AllowanceReceived;
    }
    return out;
}

}  // namespace nettar
