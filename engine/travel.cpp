#include "travel.h"

#include <string>
#include <utility>

#include "numbers.h"
#include "taxyear.h"

namespace nettar {

namespace {

constexpr double YearDays = 365;

namespace key = travelkey;

// Int(x x 100) / 100.
double floorToHundredths(double x) { return intFloor(x * 100) / 100; }

std::string km(double distance) {
    return figure(distance, distance == intFloor(distance) ? 0 : 2) + " km";
}
std::string dayCount(double days) { return figure(days, 0) + " days"; }

constexpr const char* LeftWithoutRecords = "Not worked out without accurate records: as the last calculation left it";
constexpr const char* LeftWithRecords = "Not worked out from the actual costs: as the last calculation left it";

// The deemed private distance of the period, and business km as the rest.
void deemPrivateDistance(TravelDistances& d, double days, const TravelSteps& steps) {
    d.privateDistance = steps.of(key::PrivateDistance)(
        floorToHundredths(DeemedPrivateKmAYear * days / YearDays), [&] {
            return "Deemed private: 18 000 km a year × " + dayCount(days) +
                   " ÷ 365, rounded down to hundredths of a km";
        });
    if (d.privateDistance > d.totalDistance) {
        d.businessDistance = steps.of(key::BusinessDistance)(0, [&] {
            return "The deemed private distance covers the total distance of " + km(d.totalDistance) + ": none";
        });
        d.privateDistance = steps.of(key::PrivateDistance)(d.totalDistance, [&] {
            return "More than the total distance of " + km(d.totalDistance) + ": all of it";
        });
    } else {
        d.businessDistance = steps.of(key::BusinessDistance)(d.totalDistance - d.privateDistance, [&] {
            return "Total distance " + km(d.totalDistance) + " less the deemed private distance " +
                   km(d.privateDistance);
        });
    }
}

}  // namespace

namespace {

// Distances and cents a kilometre keep the places they have; the rest are rands.
StepKind travelFigureKind(std::string_view key) {
    using namespace travelkey;
    for (const char* k : {TotalDistance, BusinessDistance, PrivateDistance, FixedCentsPerKm, FuelCentsPerKm,
                          MaintenanceCentsPerKm, TotalCentsPerKm})
        if (key == k) return StepKind::Rate;
    return StepKind::Amount;
}

}  // namespace

Steps TravelSteps::of(const char* key) const {
    steps.result(gatherIn ? gatherIn : key);
    return steps.as(travelFigureKind(key));
}

Steps TravelSteps::untouched(const char* key) const {
    if (gatherIn) return {};
    steps.result(key);
    return steps.as(travelFigureKind(key));
}

TravelCar selectTravelCar(const TravelCar& slotCar, int slot) {
    TravelCar working = slotCar;
    working.recordsKept = 0;
    if (slot == ComparisonCarSlot) working.periodDays = ComparisonPeriodDays;
    return working;
}

// The rules take precedence in this order: entered business km; then, in a
// part year up to 32 000 km, the pro-rata limits; then a total under
// 18 000 km (all private); then one above 32 000 km (business at most
// 14 000 km a year); then the deemed 18 000 km a year private. Deciding the
// rule first lets the working show only the rule that gave the figures.
TravelDistances splitTravelDistance(const TravelCar& car, const TravelSteps& steps) {
    const double days = car.periodDays;
    const double entered = car.businessKm;
    TravelDistances d;
    d.totalDistance = steps.of(key::TotalDistance)(car.closeKmReading - car.openKmReading, [&] {
        return "Close km reading " + km(car.closeKmReading) + " less open km reading " + km(car.openKmReading);
    });
    const double total = d.totalDistance;
    const auto restTotal = [&] {
        steps.of(key::PrivateDistance)(total, "Total distance (above)");
        d.privateDistance = steps.of(key::PrivateDistance)(total - d.businessDistance, [&] {
            return "less the business distance " + km(d.businessDistance);
        });
    };

    if (entered > 0) {
        d.businessDistance = steps.of(key::BusinessDistance)(entered, "Business km entered (logbook)");
        restTotal();
    } else if (days < YearDays && total < FullRateKmAYear + 1) {
        const double limit = FullRateKmAYear * days / YearDays;
        if (total > limit) {
            steps.of(key::BusinessDistance)(limit, [&] {
                return "Part year: 32 000 km a year × " + dayCount(days) + " ÷ 365, which the total distance of " +
                       km(total) + " exceeds";
            });
            d.businessDistance = steps.of(key::BusinessDistance)(
                floorToHundredths(limit - DeemedPrivateKmAYear * days / YearDays), [&] {
                    return "less 18 000 km a year × " + dayCount(days) +
                           " ÷ 365, rounded down to hundredths of a km";
                });
            restTotal();
        } else {
            deemPrivateDistance(d, days, steps);
        }
    } else if (total < DeemedPrivateKmAYear) {
        d.businessDistance = steps.of(key::BusinessDistance)(0, [&] {
            return "Total distance " + km(total) + " under 18 000 km: no business distance";
        });
        d.privateDistance = steps.of(key::PrivateDistance)(total, [&] {
            return "Total distance " + km(total) + " under 18 000 km: all of it";
        });
    } else if (total > FullRateKmAYear) {
        d.businessDistance = steps.of(key::BusinessDistance)(MaxBusinessKmAYear * days / YearDays, [&] {
            return "Total distance " + km(total) + " above 32 000 km: 14 000 km a year × " + dayCount(days) +
                   " ÷ 365";
        });
        steps.of(key::PrivateDistance)(total, "Total distance (above)");
        d.privateDistance = steps.of(key::PrivateDistance)(floorToHundredths(total - d.businessDistance), [&] {
            return "less the business distance " + km(d.businessDistance) + ", rounded down to hundredths of a km";
        });
    } else {
        deemPrivateDistance(d, days, steps);
    }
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
    r.totalDistance = d.totalDistance;
    r.businessDistance = d.businessDistance;
    r.privateDistance = d.privateDistance;
}

}  // namespace

namespace {

// The band's values in words: "above R 40 000 up to R 80 000".
std::string bandWords(const DeemedCostBand& band) {
    const auto i = static_cast<std::size_t>(&band - DeemedCostTable.data());
    if (i == 0) return "up to " + rands(band.upTo);
    if (i + 1 == DeemedCostTable.size()) return "above " + rands(DeemedCostTable[i - 1].upTo);
    return "above " + rands(DeemedCostTable[i - 1].upTo) + " up to " + rands(band.upTo);
}

// The figures only one of the two routines works out.
constexpr TravelFigure ActualOnly[] = {{key::TotalCosts, &TravelResults::totalCosts},
                                 {key::PrivateUse, &TravelResults::privateUse}};
constexpr TravelFigure DeemedOnly[] = {{key::FixedCost, &TravelResults::fixedCost},
                                 {key::FixedCentsPerKm, &TravelResults::fixedCentsPerKm},
                                 {key::TotalCentsPerKm, &TravelResults::totalCentsPerKm}};

// The start of both routines: the working car of the slot, the figures the
// routine leaves as they were (each with one step saying so), and the
// distances.
TravelOutcome startTravel(const TravelCar& slotCar, const TravelOptions& options, TravelResults previous,
                          const TravelSteps& steps, std::span<const TravelFigure> untouched, const char* why) {
    TravelOutcome out{selectTravelCar(slotCar, options.slot), previous};
    for (const auto& [k, member] : untouched) steps.untouched(k)(out.results.*member, why);
    storeDistances(out.results, splitTravelDistance(out.workingCar, steps));
    return out;
}

double recordedCap(double deduction, double allowance, Steps steps) {
    return steps(capToAllowance(deduction, allowance), [&] {
        return allowance == 0 ? "No allowance entered: at most " + rands(NoAllowanceCap)
                              : "At most the allowance received, " + rands(allowance);
    });
}

}  // namespace

TravelOutcome travelDeemedCalc(const TravelCar& slotCar, const TravelOptions& options,
                               TravelResults previous, const TravelSteps& steps) {
    TravelOutcome out = startTravel(slotCar, options, previous, steps, ActualOnly, LeftWithoutRecords);
    const TravelCar& car = out.workingCar;
    TravelResults& r = out.results;

    const DeemedCostBand& band = deemedCostLookup(car.vehicleValue);
    steps.of(key::FixedCost)(car.vehicleValue, "Original value of vehicle");
    r.fixedCost = steps.of(key::FixedCost)(band.fixedCost, [&] {
        return "The table's fixed cost a year for values " + bandWords(band);
    });

    steps.of(key::FixedCentsPerKm)(r.fixedCost, "Fixed cost a year (above)", StepKind::Amount);
    double fixedPerKm = steps.of(key::FixedCentsPerKm)(
        r.totalDistance >= 1 ? r.fixedCost / r.totalDistance : 0, [&] {
            return r.totalDistance >= 1 ? "÷ the total distance of " + km(r.totalDistance)
                                        : "Total distance " + km(r.totalDistance) + " under 1 km: nothing a km";
        });
    if (car.periodDays > 0 && car.periodDays < YearDays) {
        fixedPerKm = steps.of(key::FixedCentsPerKm)(fixedPerKm * car.periodDays / YearDays, [&] {
            return "Part year: × " + dayCount(car.periodDays) + " ÷ 365";
        });
    }
    // Fixed cost to the tenth of a cent, fuel as it stands, maintenance to the
    // hundredth of a cent (which also clears the noise of rate x 100).
    fixedPerKm = steps.of(key::FixedCentsPerKm)(intFloor(fixedPerKm * 1000) / 1000,
                                                "Rounded down to a tenth of a cent (rands a km)");
    r.fixedCentsPerKm = steps.of(key::FixedCentsPerKm)(fixedPerKm * 100, "In cents a km: × 100");

    const double fuelPerKm = steps.of(key::FuelCentsPerKm)(
        options.includeFuel ? band.fuelPerKm : 0,
        options.includeFuel ? "The table's fuel cost for the band (rands a km)" : "Fuel costs not included");
    r.fuelCentsPerKm = steps.of(key::FuelCentsPerKm)(fuelPerKm * 100, "In cents a km: × 100");
    const double maintenancePerKm = steps.of(key::MaintenanceCentsPerKm)(
        options.includeMaintenance ? band.maintenancePerKm : 0,
        options.includeMaintenance ? "The table's maintenance cost for the band (rands a km)"
                                   : "Maintenance costs not included");
    r.maintenanceCentsPerKm = steps.of(key::MaintenanceCentsPerKm)(
        intFloor(maintenancePerKm * 100 * 100) / 100, "In cents a km: × 100, rounded down to a hundredth of a cent");

    const Steps total = steps.of(key::TotalCentsPerKm);
    total(r.fixedCentsPerKm, "Fixed cost cents/km (above)");
    total(r.fuelCentsPerKm, "Fuel costs cents/km (above)");
    total(r.maintenanceCentsPerKm, "Maintenance costs cents/km (above)");
    const double sum = total(r.fixedCentsPerKm + r.fuelCentsPerKm + r.maintenanceCentsPerKm, "Their sum");
    r.totalCentsPerKm = total(roundHalfEven(sum, 1), "Rounded to one decimal (a half to the even digit)");

    steps.of(key::DeductionClaim)(r.businessDistance, "Business distance (above), km", StepKind::Rate);
    const double claim = steps.of(key::DeductionClaim)(r.businessDistance * r.totalCentsPerKm / 100, [&] {
        return "× " + figure(r.totalCentsPerKm, 1) + " cents a km ÷ 100";
    });
    r.deductionClaim = recordedCap(claim, car.allowanceReceived, steps.of(key::DeductionClaim));
    return out;
}

TravelOutcome travelActualCalc(const TravelCar& slotCar, const TravelOptions& options,
                               TravelResults previous, const TravelSteps& steps) {
    TravelOutcome out = startTravel(slotCar, options, previous, steps, DeemedOnly, LeftWithRecords);
    const TravelCar& car = out.workingCar;
    TravelResults& r = out.results;
    r.totalCosts = steps.of(key::TotalCosts)(
        car.fuelOil + car.repairsMaintenance + car.insuranceLicence + car.otherExpenses + car.wearAndTear +
            car.leasePayments,
        [&] {
            return "Fuel/oil " + rands(car.fuelOil) + " + repairs/maintenance " + rands(car.repairsMaintenance) +
                   " + insurance/licence " + rands(car.insuranceLicence) + " + other expenses " +
                   rands(car.otherExpenses) + " + wear and tear " + rands(car.wearAndTear) +
                   " + lease payments " + rands(car.leasePayments);
        });

    if (car.closeKmReading != 0 || car.openKmReading != 0 || car.businessKm != 0) {
        steps.untouched(key::FuelCentsPerKm)(r.fuelCentsPerKm, LeftWithRecords);
        steps.untouched(key::MaintenanceCentsPerKm)(r.maintenanceCentsPerKm, LeftWithRecords);
        const bool apart = car.closeKmReading - car.openKmReading > 1;
        steps.of(key::DeductionClaim)(r.totalCosts, "Total costs (above)");
        r.deductionClaim = steps.of(key::DeductionClaim)(
            apart ? r.totalCosts * r.businessDistance / r.totalDistance : 0, [&] {
                return apart ? "× business distance " + km(r.businessDistance) + " ÷ total distance " +
                                   km(r.totalDistance)
                             : std::string("The readings differ by 1 km or less: no business share");
            });
        // The private use is what the uncapped share leaves, so a cap that
        // bites does not raise it.
        steps.of(key::PrivateUse)(r.deductionClaim, "The business share of the costs (above, before any cap)");
        r.privateUse = steps.of(key::PrivateUse)(r.totalCosts - r.deductionClaim, [&] {
            return "Total costs " + rands(r.totalCosts) + " less that share";
        });
        r.deductionClaim = recordedCap(r.deductionClaim, car.allowanceReceived, steps.of(key::DeductionClaim));
        return out;
    }

    // No readings at all: the private use is valued as a company car's.
    const double days = car.periodDays;
    steps.of(key::PrivateUse)(car.vehicleValue, "No km readings or business km: valued as a company car's use, "
                                                "on the original value of vehicle");
    double privateUse = steps.of(key::PrivateUse)(car.vehicleValue * FirstCarRate * 12 * days / YearDays, [&] {
        return "× " + percentOf(FirstCarRate) + " a month × 12 × " + dayCount(days) + " ÷ 365";
    });
    if (car.vehicleValue > 0 && options.slot == AllowanceCarSlot) {
        // Fuel and maintenance the employer pays for each lower the private
        // use by a rate a month and count at fixed cents a km.
        // `what` names the cost in a sentence, `What` at its start.
        const auto cost = [&](bool included, double monthlyRate, const char* What, const char* what,
                              const char* centsKey, double cents, double& centsPerKm) {
            if (!included) {
                centsPerKm = steps.of(centsKey)(0, [&] { return std::string(What) + " costs not included"; });
                return;
            }
            privateUse = steps.of(key::PrivateUse)(privateUse - monthlyRate * car.vehicleValue * days / YearDays * 12,
                                                   [&] {
                                                       const std::string rate = percentOf(monthlyRate);
                                                       return "less " + rate + " a month for " + what + ": " +
                                                              rands(car.vehicleValue) + " × " + rate + " × " +
                                                              dayCount(days) + " ÷ 365 × 12";
                                                   });
            centsPerKm = steps.of(centsKey)(
                cents, [&] { return std::string(What) + " included, valued without readings"; });
        };
        cost(options.includeFuel, CarFuelRate, "Fuel", "fuel", key::FuelCentsPerKm,
             FuelCentsPerKmWithoutReadings, r.fuelCentsPerKm);
        cost(options.includeMaintenance, CarMaintenanceRate, "Maintenance", "maintenance", key::MaintenanceCentsPerKm,
             MaintenanceCentsPerKmWithoutReadings, r.maintenanceCentsPerKm);
    } else {
        steps.untouched(key::FuelCentsPerKm)(r.fuelCentsPerKm, LeftWithRecords);
        steps.untouched(key::MaintenanceCentsPerKm)(r.maintenanceCentsPerKm, LeftWithRecords);
    }
    const bool aboveCosts = privateUse > r.totalCosts;
    r.privateUse = steps.of(key::PrivateUse)(aboveCosts ? 0 : privateUse, [&] {
        return (aboveCosts ? "More than the total costs of " : "Not more than the total costs of ") +
               rands(r.totalCosts) + (aboveCosts ? ": none" : ": as valued");
    });
    steps.of(key::DeductionClaim)(r.totalCosts, "Total costs (above)");
    r.deductionClaim = steps.of(key::DeductionClaim)(r.totalCosts - privateUse, [&] {
        return "less the private use as valued, " + rands(privateUse);
    });
    if (r.deductionClaim < 0) r.deductionClaim = steps.of(key::DeductionClaim)(0, "Below 0: none");
    // Unlike the readings branch, no allowance means no cap at all here.
    if (car.allowanceReceived != 0) {
        const double allowance = car.allowanceReceived;
        r.deductionClaim = steps.of(key::DeductionClaim)(r.deductionClaim > allowance ? allowance : r.deductionClaim,
                                                         [&] {
                                                             return "At most the allowance received, " +
                                                                    rands(allowance);
                                                         });
    }
    return out;
}

TravelResults travelWithoutVehicleValue(const TravelResults& previous, const Steps& steps) {
    TravelResults out;
    for (const auto& [k, member] : ActualOnly) out.*member = previous.*member;
    for (const TravelFigure& f : TravelFigures) {
        bool left = false;
        for (const TravelFigure& a : ActualOnly) left = left || a.member == f.member;
        steps.result(f.key);
        steps.as(travelFigureKind(f.key))(out.*f.member,
              left ? LeftWithoutRecords : "No original value of vehicle: the deemed-cost table cannot be used");
    }
    return out;
}

}  // namespace nettar
