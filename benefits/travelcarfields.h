// The inputs of a travel car that the travel allowance and car comparison
// windows both take: the records-kept and include flags, then the vehicle's
// value, the allowance, the kilometres and the costs, in the windows' order.
#pragma once

#include <array>

#include "engine/fieldtable.h"

namespace nettar {

// How a window shows them: the controls of the three flags and the eleven
// amounts, in the order above; the captions the windows word differently;
// the amounts' integer digits and upper bound.
struct TravelCarFieldsLook {
    std::array<const char*, 14> controls;
    const char* recordsKeptCaption;
    const char* repairsCaption;
    int digits;
    double maximum;
};

template <class In>
constexpr std::array<InputField<In>, 14> travelCarFields(const TravelCarFieldsLook& look) {
    using Unit = FieldSpec::Unit;
    const auto& c = look.controls;
    auto whole = [&](const char* key, const char* control, const char* label, Unit unit) {
        return wholeField(key, control, label, unit, look.digits, look.maximum);
    };
    return {{
        {flagField("records_kept", c[0], look.recordsKeptCaption, 0), &In::recordsKept},
        {flagField("include_fuel", c[1], "Include Fuel Costs", 1), &In::includeFuel},
        {flagField("include_maintenance", c[2], "Include Maintenance Costs", 1), &In::includeMaintenance},
        {whole("vehicle_value", c[3], "Original value of vehicle", Unit::Rand), &In::vehicleValue},
        {whole("allowance", c[4], "Allowance received", Unit::Rand), &In::allowanceReceived},
        {whole("close_km", c[5], "Close km reading", Unit::None), &In::closeKmReading},
        {whole("open_km", c[6], "Open km reading", Unit::None), &In::openKmReading},
        {whole("business_km", c[7], "Business km", Unit::None), &In::businessKm},
        {whole("fuel_oil", c[8], "Fuel/Oil", Unit::Rand), &In::fuelOil},
        {whole("repairs_maintenance", c[9], look.repairsCaption, Unit::Rand), &In::repairsMaintenance},
        {whole("insurance_licence", c[10], "Insurance/Licence", Unit::Rand), &In::insuranceLicence},
        {whole("other_expenses", c[11], "Other expenses", Unit::Rand), &In::otherExpenses},
        {whole("wear_and_tear", c[12], "Wear and tear", Unit::Rand), &In::wearAndTear},
        {whole("lease_payments", c[13], "Lease payments", Unit::Rand), &In::leasePayments},
    }};
}

}  // namespace nettar
