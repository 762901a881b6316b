// The car of the worked examples, for the inputs of the travel allowance and
// car comparison models (both a car slot with what their window adds).
#pragma once

#include "engine/travel.h"

namespace nettar::test {

// R150 000, readings of 20 000 and 45 000 (25 000 km), no logbook.
template <class Input>
Input exampleCar(Input in = {}) {
    in.vehicleValue = 150000;
    in.openKmReading = 20000;
    in.closeKmReading = 45000;
    return in;
}

// Records kept: R38 000 of actual costs over the items.
template <class Input>
Input withRecords(Input in) {
    in.recordsKept = 1;
    in.fuelOil = 20000;
    in.repairsMaintenance = 5000;
    in.insuranceLicence = 6000;
    in.otherExpenses = 2000;
    in.wearAndTear = 5000;
    return in;
}

}  // namespace nettar::test
