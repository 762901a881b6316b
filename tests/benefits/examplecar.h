// The car of the worked examples, for the inputs of the travel allowance and
// car comparison models (both a car slot with what their window adds).
#pragma once

#include "engine/travel.h"

namespace nettar::test {

// R150 000, readings of 20 000 and 45 000 (25 000 km), no logbook.
template <class Input>
Input exampleCar(Input in = {}) {
    in.VehicleValue = 150000;
    in.OpenKmReading = 20000;
    in.CloseKmReading = 45000;
    return in;
}

// Records kept: R38 000 of actual costs over the items.
template <class Input>
Input withRecords(Input in) {
    in.RecordsKept = 1;
    in.FuelOil = 20000;
    in.RepairsMaintenance = 5000;
    in.InsuranceLicence = 6000;
    in.OtherExpenses = 2000;
    in.WearAndTear = 5000;
    return in;
}

}  // namespace nettar::test
