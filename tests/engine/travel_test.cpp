/*
 * Checks the car travel rules against fixed figures: how splitTravelDistance divides a trip into
 * business and private kilometres, how deemedCostLookup finds a value band, and how
 * travelDeemedCalc and travelActualCalc build the claim and the copy of the car they work on. The
 * with* helpers take a car by value and return an edited copy, so they nest to build each case
 * from exampleCar. Each routine receives earlier results and hands back an outcome, so the
 * Untouched sentinel shows which fields a routine leaves alone. The last tests record the working
 * through Steps and check that doing so changes no figure.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/scale.h"
#include "engine/travel.h"

using namespace nettar;

namespace {

// The car the examples start from: R150 000, 25 000 km from readings of
// 20 000 and 45 000, a full year.
TravelCar exampleCar() {
    return {.vehicleValue = 150000, .closeKmReading = 45000, .openKmReading = 20000, .periodDays = 365};
}

// Each with* helper edits a copy and returns it, so calls can nest without touching the shared
// example.
TravelCar withPeriod(TravelCar car, double days) {
    car.periodDays = days;
    return car;
}

TravelCar withAllowance(TravelCar car, double allowance) {
    car.allowanceReceived = allowance;
    return car;
}

// businessKm defaults to 0, so a bare call also clears any entered kilometres the car had.
TravelCar withReadings(TravelCar car, double close, double open, double businessKm = 0) {
    car.closeKmReading = close;
    car.openKmReading = open;
    car.businessKm = businessKm;
    return car;
}

// R38 000 of actual costs over the six items.
TravelCar withCosts(TravelCar car) {
    car.fuelOil = 15000;
    car.repairsMaintenance = 4000;
    car.insuranceLicence = 6000;
    car.otherExpenses = 1000;
    car.wearAndTear = 12000;
    car.leasePayments = 0;
    return car;
}

// The two flags turn on fuel and maintenance; the cases that turn one off are the "excluded" rows
// below.
constexpr TravelOptions Slot1{AllowanceCarSlot, true, true};
constexpr TravelOptions Slot3{ComparisonCarSlot, true, true};

// Results of an earlier call: fields a routine must not write keep these.
constexpr double Untouched = -12345;
// Fills all 11 fields with the sentinel, so any field a routine does not write still reads -12345
// afterwards.
TravelResults earlierResults() {
    return {Untouched, Untouched, Untouched, Untouched, Untouched, Untouched,
            Untouched, Untouched, Untouched, Untouched, Untouched};
}

}  // namespace

TEST(TravelDistance, SplitIntoBusinessAndPrivate) {
    struct Case {
        const char* name;
        double close, open, entered, days;
        double total, business, privateKm;
    };
    // A full year deems 18 000 km private and allows at most 14 000 km business. For 25 000 km
    // that gives 25 000 - 18 000 = 7 000 business. From 32 000 km on, business stays at 14 000 and
    // private takes the rest. Kilometres entered by hand replace the deemed split, even when they
    // exceed 14 000 or the total, so private can go negative. In a part year of 184 days, business
    // at the limit is 14 000 x 184 / 365 = 7 057.53.
    const Case cases[] = {
        {"full year: 18 000 private, business the rest", 25000, 0, 0, 365, 25000, 7000, 18000},
        {"full year at 32 000: business at its maximum", 32000, 0, 0, 365, 32000, 14000, 18000},
        {"full year above 32 000: private takes the excess", 32001, 0, 0, 365, 32001, 14000, 18001},
        {"full year 40 000 from non-zero readings", 45000, 5000, 0, 365, 40000, 14000, 26000},
        {"full year exactly 18 000: all private", 18000, 0, 0, 365, 18000, 0, 18000},
        {"full year under 18 000: all private", 17999, 0, 0, 365, 17999, 0, 17999},
        {"entered business km win", 45000, 20000, 15000, 365, 25000, 15000, 10000},
        {"entered business km win in a part year", 45000, 20000, 15000, 184, 25000, 15000, 10000},
        {"entered business km win above 32 000", 40000, 0, 30000, 365, 40000, 30000, 10000},
        {"part year above the pro-rata limit", 25000, 0, 0, 184, 25000, 7057.53, 17942.47},
        {"part year: pro-rata private restored after all-private", 5000, 0, 0, 100, 5000, 68.50,
         4931.50},
        {"part year below the pro-rata private: all private", 3000, 0, 0, 100, 3000, 0, 3000},
        {"part year from 32 001: pro-rata business unrounded", 40000, 0, 0, 184, 40000,
         7057.5342465753425, 32942.46},
        {"part year just above 32 000: pro-rata business rounded", 32000.5, 0, 0, 184, 32000.5,
         7057.53, 24942.97},
        {"no distance", 0, 0, 0, 365, 0, 0, 0},
        {"no distance but entered business km", 0, 0, 500, 365, 0, 500, -500},
        {"closing below opening", 1000, 2000, 0, 365, -1000, 0, -1000},
        {"closing below opening, part year", 1000, 2000, 0, 100, -1000, 0, -1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the readings, entered kilometres and period are set; the split does not look at any
        // other field.
        const TravelCar car{.closeKmReading = c.close, .openKmReading = c.open,
                            .businessKm = c.entered, .periodDays = c.days};
        // The 100-day case shows the pro-rata private rule: 5 000 km less the pro-rata private 4
        // 931.50 leaves 68.50 business, and 3 000 km, below that figure, is all private.
        const TravelDistances d = splitTravelDistance(car);
        EXPECT_DOUBLE_EQ(d.totalDistance, c.total);
        EXPECT_DOUBLE_EQ(d.businessDistance, c.business);
        EXPECT_DOUBLE_EQ(d.privateDistance, c.privateKm);
    }
}

TEST(DeemedCost, BandByVehicleValue) {
    struct Case {
        const char* name;
        double value;
        double fixedCost;
    };
    // A value of 0 or less falls in the first band, whose upper edge 40 000 is inclusive. 40
    // 000.01 moves to the second band. Any value past the last edge reuses the last band's figures
    // instead of failing.
    const Case cases[] = {
        {"below zero: first band has no lower bound", -1, 14672},
        {"zero", 0, 14672},
        {"40 000 is still the first band", 40000, 14672},
        {"a cent above 40 000", 40000.01, 29106},
        {"40 001", 40001, 29106},
        {"150 000", 150000, 50749},
        {"160 000 upper edge", 160000, 50749},
        {"160 001", 160001, 63424},
        {"400 000 is the tenth band", 400000, 116012},
        {"400 001 takes the tenth band's figures", 400001, 116012},
        {"far above the table", 5000000, 116012},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(deemedCostLookup(c.value).fixedCost, c.fixedCost);
    }
}

TEST(DeemedCost, EveryUpperEdgeBelongsToItsBand) {
    for (std::size_t i = 0; i < DeemedCostTable.size(); ++i) {
        const DeemedCostBand& band = DeemedCostTable[i];
        SCOPED_TRACE(band.upTo);
        if (i > 0) {
            EXPECT_LT(DeemedCostTable[i - 1].upTo, band.upTo);
        }
        // The addresses are compared, so the lookup must return a reference into DeemedCostTable
        // and not a copy of a band.
        EXPECT_EQ(&deemedCostLookup(band.upTo), &band);
        // The last band has no next band, so a cent above its edge must still give the last band.
        const std::size_t next = i + 1 < DeemedCostTable.size() ? i + 1 : i;
        EXPECT_EQ(&deemedCostLookup(band.upTo + 0.01), &DeemedCostTable[next]);
    }
}

TEST(TravelDeemed, RatesAndDeduction) {
    struct Case {
        const char* name;
        TravelCar car;
        TravelOptions options;
        double fixedCost, fixedCents, fuelCents, maintenanceCents, totalCents;
        double business, deduction;
    };
    const TravelCar car = exampleCar();
    // Fixed cents are the fixed cost over the total distance, cut to one decimal: 50 749 / 25 000
    // km is 202.996 cents, expected as 202.9. Adding fuel 68.6 and maintenance 28.0 gives 299.5,
    // and 7 000 km x 299.5 / 100 = 20 965. At 184 days the fixed cost is prorated to 102.3 cents,
    // the total to 198.9, and 7 057.53 x 1.989 = 14 037.42717. With no distance the fixed part is
    // 0 rather than a division by zero. The running rates still price entered kilometres: 1 000 x
    // 96.6 / 100 = 966.
    const Case cases[] = {
        {"full year, fuel and maintenance included", car, Slot1, 50749, 202.9, 68.6, 28.0, 299.5,
         7000, 20965},
        {"allowance below the deduction caps it", withAllowance(car, 15000), Slot1, 50749, 202.9,
         68.6, 28.0, 299.5, 7000, 15000},
        {"allowance above the deduction", withAllowance(car, 60000), Slot1, 50749, 202.9, 68.6,
         28.0, 299.5, 7000, 20965},
        {"part year of 184 days", withPeriod(car, 184), Slot1, 50749, 102.3, 68.6, 28.0, 198.9,
         7057.53, 14037.42717},
        {"fuel excluded", car, {AllowanceCarSlot, false, true}, 50749, 202.9, 0, 28.0, 230.9, 7000,
         16163},
        {"maintenance excluded", car, {AllowanceCarSlot, true, false}, 50749, 202.9, 68.6, 0,
         271.5, 7000, 19005},
        {"both excluded", car, {AllowanceCarSlot, false, false}, 50749, 202.9, 0, 0, 202.9, 7000,
         14203},
        {"slot 3 counts a full year whatever its period", withPeriod(car, 184), Slot3, 50749,
         202.9, 68.6, 28.0, 299.5, 7000, 20965},
        {"no distance: no fixed cost per km, no deduction", withReadings(car, 0, 0), Slot1, 50749,
         0, 68.6, 28.0, 96.6, 0, 0},
        {"no distance, entered km at the running rates only", withReadings(car, 0, 0, 1000),
         Slot1, 50749, 0, 68.6, 28.0, 96.6, 1000, 966},
        {"closing below opening", withReadings(car, 20000, 45000), Slot1, 50749, 0, 68.6, 28.0,
         96.6, 0, 0},
        {"one km: the fixed cost is divided by 1", withReadings(car, 20001, 20000, 1), Slot1,
         50749, 5074900, 68.6, 28.0, 5074996.6, 1, 50749.966},
        // 14 672 / 5 502 x 219 / 365 is 1.6 exactly in decimals; multiplying by
        // 219 before dividing by 365 keeps it there, x (219 / 365) gives 1.599.
        {"part year: fixed cost x days, then / 365", TravelCar{.vehicleValue = 40000,
         .closeKmReading = 5502, .businessKm = 1000, .periodDays = 219}, Slot1, 14672, 160.0,
         58.6, 21.7, 240.3, 1000, 2403},
        {"value 0 takes the first band", TravelCar{.closeKmReading = 25000, .periodDays = 365},
         Slot1, 14672, 58.6, 58.6, 21.7, 138.9, 7000, 9723},
        // 0.411 x 100 x 100 falls just short of 4110 in binary, so the rounded
        // down maintenance rate is 41.09; the one-decimal total absorbs it.
        {"fifth band", TravelCar{.vehicleValue = 180000, .closeKmReading = 25000,
         .periodDays = 365}, Slot1, 63424, 253.6, 68.8, 41.09, 363.5, 7000, 25445},
        {"value above the table", TravelCar{.vehicleValue = 500000, .closeKmReading = 25000,
         .periodDays = 365}, Slot1, 116012, 464.0, 110.3, 75.2, 649.5, 7000, 45465},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The deemed routine writes only its rate figures, the business distance and the claim;
        // totalCosts and privateUse must keep the sentinel.
        const TravelResults r = travelDeemedCalc(c.car, c.options, earlierResults()).results;
        EXPECT_EQ(r.fixedCost, c.fixedCost);
        EXPECT_DOUBLE_EQ(r.fixedCentsPerKm, c.fixedCents);
        EXPECT_DOUBLE_EQ(r.fuelCentsPerKm, c.fuelCents);
        EXPECT_DOUBLE_EQ(r.maintenanceCentsPerKm, c.maintenanceCents);
        EXPECT_DOUBLE_EQ(r.totalCentsPerKm, c.totalCents);
        EXPECT_DOUBLE_EQ(r.businessDistance, c.business);
        EXPECT_DOUBLE_EQ(r.deductionClaim, c.deduction);
        EXPECT_EQ(r.totalCosts, Untouched);
        EXPECT_EQ(r.privateUse, Untouched);
    }
}

TEST(TravelActual, CostsPrivateUseAndDeduction) {
    struct Case {
        const char* name;
        TravelCar car;
        TravelOptions options;
        double privateUse, deduction;
        double fuelCents, maintenanceCents;  // Untouched where the branch leaves them
    };
    // With a logbook, 15 000 of 25 000 km is 60%, so the claim is 38 000 x 0.6 = 22 800 and
    // private use is 15 200. With readings alone, the deemed 7 000 km give 28%: 10 640 claimed, 27
    // 360 private. With no readings, 73 of 365 days prorate private use to 37 800 x 73 / 365 = 7
    // 560, leaving 30 440.
    const TravelCar costs = withCosts(exampleCar());
    const TravelCar logbook = withReadings(costs, 45000, 20000, 15000);
    const TravelCar noReadings = withReadings(costs, 0, 0);
    const Case cases[] = {
        {"business share of the costs", logbook, Slot1, 15200, 22800, Untouched, Untouched},
        {"cap bites after the private use", withAllowance(logbook, 20000), Slot1, 15200, 20000,
         Untouched, Untouched},
        {"readings alone: deemed business km", costs, Slot1, 27360, 10640, Untouched, Untouched},
        {"readings 1 km apart: no share", withReadings(costs, 20001, 20000, 1), Slot1, 38000, 0,
         Untouched, Untouched},
        {"entered km without readings: no share", withReadings(costs, 0, 0, 15000), Slot1, 38000,
         0, Untouched, Untouched},
        {"no readings: company-car rate less fuel and maintenance", noReadings, Slot1, 37800, 200,
         120, 85},
        {"no readings, allowance caps", withAllowance(noReadings, 100), Slot1, 37800, 100, 120,
         85},
        {"no readings, both excluded: private above the costs", noReadings,
         {AllowanceCarSlot, false, false}, 0, 0, 0, 0},
        {"no readings, fuel excluded", noReadings, {AllowanceCarSlot, false, true}, 0, 0, 0, 85},
        {"no readings, part year of 73 days", withPeriod(noReadings, 73), Slot1, 7560, 30440,
         120, 85},
        {"no readings, slot 3: nothing subtracted", noReadings, Slot3, 0, 0, Untouched,
         Untouched},
        {"no readings, value 0: the whole cost", withCosts({}), Slot3, 0, 38000,
         Untouched, Untouched},
        {"no readings, value 0, allowance caps",
         withAllowance(withCosts({.periodDays = 365}), 30000), Slot1, 0, 30000, Untouched,
         Untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TravelResults r = travelActualCalc(c.car, c.options, earlierResults()).results;
        // totalCosts is the plain sum of the six cost items on every branch; allowance, readings
        // and slot do not change it.
        EXPECT_EQ(r.totalCosts, 38000);
        EXPECT_DOUBLE_EQ(r.privateUse, c.privateUse);
        EXPECT_DOUBLE_EQ(r.deductionClaim, c.deduction);
        EXPECT_DOUBLE_EQ(r.fuelCentsPerKm, c.fuelCents);
        EXPECT_DOUBLE_EQ(r.maintenanceCentsPerKm, c.maintenanceCents);
        // The actual-cost routine never writes the deemed rate fields, so they keep the sentinel.
        EXPECT_EQ(r.fixedCost, Untouched);
        EXPECT_EQ(r.fixedCentsPerKm, Untouched);
        EXPECT_EQ(r.totalCentsPerKm, Untouched);
    }
}

TEST(TravelActual, NoAllowanceCapsOnlyWhereThereAreReadings) {
    TravelCar car{.fuelOil = 9999999, .repairsMaintenance = 9999999, .periodDays = 365};
    const TravelCar logbook = withReadings(car, 25000, 0, 25000);
    // With readings, a huge cost and no allowance is held at NoAllowanceCap. Without readings the
    // branch returns 19 999 998, the two costs summed, which exceeds that ceiling (the TravelCap
    // case shows 12 000 000 is already cut to it).
    EXPECT_DOUBLE_EQ(travelActualCalc(logbook, Slot1, {}).results.deductionClaim, NoAllowanceCap);
    EXPECT_DOUBLE_EQ(travelActualCalc(car, Slot1, {}).results.deductionClaim, 19999998);
}

TEST(TravelCap, AllowanceOrNoCap) {
    struct Case {
        const char* name;
        double deduction, allowance, capped;
    };
    // With no allowance the deduction is left as it is, up to the NoAllowanceCap ceiling.
    // Otherwise it is the smaller of the deduction and the allowance; equal values give that
    // value.
    const Case cases[] = {
        {"no allowance", 20965, 0, 20965},
        {"allowance above", 20965, 60000, 20965},
        {"allowance below", 20965, 15000, 15000},
        {"equal", 15000, 15000, 15000},
        {"no allowance, above the ceiling", 12000000, 0, NoAllowanceCap},
        {"no allowance, at the ceiling", NoAllowanceCap, 0, NoAllowanceCap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(capToAllowance(c.deduction, c.allowance), c.capped);
    }
}

TEST(TravelWorkingCar, CopyOfTheSlotWithTheComparisonYear) {
    TravelCar slot = withAllowance(exampleCar(), 60000);
    slot.periodDays = 184;
    slot.recordsKept = 1;

    // The working car keeps the allowance and, in slot 1, its own period. recordsKept is cleared
    // to 0 in both routines.
    const TravelCar first = travelDeemedCalc(slot, Slot1, {}).workingCar;
    EXPECT_EQ(first.allowanceReceived, 60000);
    EXPECT_EQ(first.periodDays, 184);
    EXPECT_EQ(first.recordsKept, 0);

    // Slot 3 forces a full 365-day year on the working car, whatever period the slot holds.
    const TravelCar third = travelActualCalc(slot, Slot3, {}).workingCar;
    EXPECT_EQ(third.allowanceReceived, 60000);
    EXPECT_EQ(third.periodDays, 365);
    EXPECT_EQ(third.recordsKept, 0);
}

// The comparison window adds the allowance less the claim to the income and
// takes the tax after the primary rebate.
TEST(TravelCarComparison, TaxWithTheAllowance) {
    struct Case {
        const char* name;
        TravelCar car;
        bool recordsKept;
        double deduction, netTax;
    };
    TravelCar deemed = withAllowance(exampleCar(), 60000);
    TravelCar kept = withCosts(withReadings(deemed, 45000, 20000, 15000));
    kept.vehicleValue = 0;  // the window clears it when records are kept
    const Case cases[] = {
        {"no records", deemed, false, 20965, 45140.5},
        {"records kept", kept, true, 22800, 44590},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the kept-records case uses the actual-cost routine; both run as slot 3, so the year
        // is a full one.
        const TravelOutcome out = c.recordsKept ? travelActualCalc(c.car, Slot3, {})
                                                : travelDeemedCalc(c.car, Slot3, {});
        EXPECT_DOUBLE_EQ(out.results.deductionClaim, c.deduction);
        // Without records: 200 000 + 60 000 - 20 965 = 239 035 taxable, giving 45 140.5 net tax.
        const double taxable = 200000 + out.workingCar.allowanceReceived - out.results.deductionClaim;
        EXPECT_DOUBLE_EQ(netTax(taxable), c.netTax);
    }
}

TEST(CarSlots, ThreeSlotsThatResetToZero) {
    CarSlots slots;
    slots[1].vehicleValue = 150000;
    slots[2].periodDays = 100;
    slots[3].recordsKept = 1;
    EXPECT_EQ(slots[1].vehicleValue, 150000);
    EXPECT_EQ(slots[3].vehicleValue, 0);
    // Slots are numbered 1 to Count (3), so both 0 and 4 are outside and throw std::out_of_range.
    EXPECT_THROW(slots[0], std::out_of_range);
    EXPECT_THROW(slots[4], std::out_of_range);

    slots.reset();
    // Read through a const reference so the const indexing operator is also checked after reset.
    const CarSlots& read = slots;
    for (int slot = 1; slot <= CarSlots::Count; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(read[slot].vehicleValue, 0);
        EXPECT_EQ(read[slot].periodDays, 0);
        EXPECT_EQ(read[slot].recordsKept, 0);
    }
}

namespace {

// Compares the raw bits, so the expected figure is exactly the same double, not merely within the
// few units of last place that EXPECT_DOUBLE_EQ allows.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// Over every rule of the distance split and both routines, recording the
// steps changes no figure, and each figure's last step is the figure itself,
// also when the figures are gathered in one section.
TEST(TravelWorking, EachFigureEndsWithItsValueOnEveryRule) {
    struct Case {
        const char* name;
        TravelCar car;
    };
    const TravelCar car = withCosts(exampleCar());
    const Case cases[] = {
        {"full year, deemed private", car},
        {"full year above 32 000 km", withReadings(car, 60000, 20000)},
        {"full year under 18 000 km", withReadings(car, 30000, 20000)},
        {"part year above the pro-rata limit", withPeriod(car, 184)},
        {"part year under the deemed private distance", withPeriod(withReadings(car, 23000, 20000), 100)},
        {"part year from 32 001 km", withPeriod(withReadings(car, 60000, 20000), 184)},
        {"logbook km with a cap", withAllowance(withReadings(car, 45000, 20000, 15000), 20000)},
        {"readings 1 km apart", withReadings(car, 20001, 20000, 1)},
        {"closing below opening", withReadings(car, 20000, 45000)},
        {"no readings", withReadings(car, 0, 0)},
        {"no readings, a small allowance", withAllowance(withReadings(car, 0, 0), 100)},
        {"no readings, no value", withReadings(withCosts({.periodDays = 365}), 0, 0)},
    };
    // The third option turns off fuel and maintenance; the trace labels it "nothing included".
    const TravelOptions options[] = {Slot1, Slot3, {AllowanceCarSlot, false, false}};
    using Routine = TravelOutcome (*)(const TravelCar&, const TravelOptions&, TravelResults, const TravelSteps&);
    // The pointer's type carries no default arguments, so every call through routine must pass the
    // steps argument, even as {}.
    const std::pair<const char*, Routine> routines[] = {{"deemed", travelDeemedCalc}, {"actual", travelActualCalc}};
    for (const Case& c : cases)
        for (const auto& [routineName, routine] : routines)
            for (const TravelOptions& o : options) {
                SCOPED_TRACE(std::string(c.name) + ", " + routineName + ", slot " + std::to_string(o.slot) +
                             (o.includeFuel ? "" : ", nothing included"));
                // An empty TravelSteps records nothing; this run gives the figures to compare the
                // recorded run against.
                const TravelResults plain = routine(c.car, o, earlierResults(), {}).results;
                Working working;
                const TravelResults r = routine(c.car, o, earlierResults(), Steps(&working)).results;
                // The whole results struct is compared byte for byte, so recording steps must not
                // change any field.
                EXPECT_EQ(std::memcmp(&plain, &r, sizeof r), 0) << "the steps changed a figure";
                for (const TravelFigure& f : TravelFigures) {
                    // Each entry of TravelFigures pairs a working key with a pointer to its member
                    // of TravelResults; every figure must have at least one step.
                    const auto steps = working.of(f.key);
                    ASSERT_FALSE(steps.empty()) << f.key;
                    EXPECT_TRUE(sameBits(steps.back().value, r.*f.member))
                        << f.key << ": last step \"" << steps.back().step << "\" " << steps.back().value
                        << ", figure " << r.*f.member;
                    for (const WorkingStep& s : steps) EXPECT_FALSE(s.step.empty()) << f.key;
                }
                Working gathered;
                // Wrapping the steps with the key "claim" sends every figure into one section. Its
                // last step must then be the deduction claim, the last figure worked out.
                routine(c.car, o, earlierResults(), TravelSteps(Steps(&gathered), "claim"));
                ASSERT_EQ(gathered.sections().size(), 1u);
                EXPECT_EQ(gathered.sections()[0].key, "claim");
                EXPECT_TRUE(sameBits(gathered.of("claim").back().value, r.deductionClaim));
            }
}

TEST(TravelWorking, TheDeemedClaimReadsAsTheRuleGoes) {
    Working working;
    travelDeemedCalc(withAllowance(exampleCar(), 15000), Slot1, {}, Steps(&working));
    const auto business = working.of(travelkey::BusinessDistance);
    // std::vector deduces its element type from the iterators, turning the recorded range into a
    // vector that can be compared with the expected steps.
    EXPECT_EQ(std::vector(business.begin(), business.end()),
              (std::vector<WorkingStep>{
                  {"Total distance 25 000 km less the deemed private distance 18 000 km", 7000, StepKind::Rate}}));
    const auto claim = working.of(travelkey::DeductionClaim);
    // The two steps without a kind are stored as amounts, the default kind; the last step applies
    // the 15 000 allowance cap to 20 965.
    EXPECT_EQ(std::vector(claim.begin(), claim.end()), (std::vector<WorkingStep>{
                                                           {"Business distance (above), km", 7000, StepKind::Rate},
                                                           {"× 299.5 cents a km ÷ 100", 20965},
                                                           {"At most the allowance received, R 15 000.00", 15000},
                                                       }));
}
