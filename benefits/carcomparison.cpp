#include "carcomparison.h"

#include "benefits/travelallowance.h"
#include "engine/numbers.h"
#include "engine/scale.h"

namespace nettar {

namespace {

using Kind = FieldSpec::Kind;
using Unit = FieldSpec::Unit;
using In = CarComparisonInput;
using M = CarComparisonModel;

constexpr FieldSpec whole(const char* key, const char* control, const char* label, Unit unit = Unit::Rand) {
    return {key, control, label, Kind::Whole, 0, 8, 0, 99999999, 0, nullptr, unit};
}
constexpr FieldSpec flag(const char* key, const char* control, const char* label, double start) {
    return {key, control, label, Kind::Bool, 0, 0, 0, 1, start};
}

constexpr InputField<In> kFields[] = {
    {whole("income", "silgEdit1", "Present taxable income"), &In::income},
    {whole("car_value", "silgEdit3", "Car value"), &In::carValue},
    {flag("records_kept", "RecordsKept", "Accurate record kept (Y/N)", 0), &In::RecordsKept},
    {flag("include_fuel", "IncludeFuel", "Include Fuel Costs", 1), &In::includeFuel},
    {flag("include_maintenance", "IncludeMaintenance", "Include Maintenance Costs", 1), &In::includeMaintenance},
    {whole("vehicle_value", "silgEdit8", "Original value of vehicle"), &In::VehicleValue},
    {whole("allowance", "silgEdit9", "Allowance received"), &In::AllowanceReceived},
    {whole("close_km", "silgEdit10", "Close km reading", Unit::None), &In::CloseKmReading},
    {whole("open_km", "silgEdit11", "Open km reading", Unit::None), &In::OpenKmReading},
    {whole("business_km", "silgEdit12", "Business km", Unit::None), &In::BusinessKm},
    {whole("fuel_oil", "silgEdit13", "Fuel/Oil"), &In::FuelOil},
    {whole("repairs_maintenance", "silgEdit14", "Repairs/Maintenance"), &In::RepairsMaintenance},
    {whole("insurance_licence", "silgEdit15", "Insurance/Licence"), &In::InsuranceLicence},
    {whole("other_expenses", "silgEdit16", "Other expenses"), &In::OtherExpenses},
    {whole("wear_and_tear", "silgEdit17", "Wear and tear"), &In::WearAndTear},
    {whole("lease_payments", "silgEdit18", "Lease payments"), &In::LeasePayments},
};

constexpr ResultField<M> kResults[] = {
    {{"calculated", "", "Calculated", 0, true}, [](const M& m) { return m.result.calculated ? 1.0 : 0.0; }},
    {{"present_tax", "silgEdit2", "Present tax commitment", 0}, [](const M& m) { return m.result.presentTax; }},
    {{"first_car_value", "silgEdit4", "The  taxable amount is", 0},
     [](const M& m) { return m.result.firstCarValue; }},
    {{"second_car_value", "silgEdit5", "(and for car 2)", 0}, [](const M& m) { return m.result.secondCarValue; }},
    {{"tax_first_car", "silgEdit6", "Tax commitment (1st)", 0}, [](const M& m) { return m.result.taxFirstCar; }},
    {{"tax_second_car", "silgEdit7", "Tax commitment (2nd)", 0}, [](const M& m) { return m.result.taxSecondCar; }},
    {{"deduction_claim", "", "Deduction claim", 0}, [](const M& m) { return m.result.deductionClaim; }},
    {{"tax_with_allowance", "silgEdit19", "Tax commitment", 0},
     [](const M& m) { return m.result.taxWithAllowance; }},
};

// A month of a company car's use, as a share of its value: a first car with
// fuel and maintenance paid by the employer, and a second car.
constexpr double FirstCarRate = 0.025;
constexpr double SecondCarRate = 0.04;
constexpr double MonthsAYear = 12;

}  // namespace

SharedInput<CarComparisonInput> carComparisonCells(SharedState& state) {
    return {[&state] {
                CarComparisonInput in;
                static_cast<TravelCar&>(in) = state.CarRecords[ComparisonCarSlot];
                in.income = state.ComparisonRecord.Income;
                in.carValue = state.ComparisonRecord.CarValue;
                in.includeFuel = state.IncludeFuel;
                in.includeMaintenance = state.IncludeMaintenance;
                return in;
            },
            [&state](const CarComparisonInput& in) {
                state.CarRecords[ComparisonCarSlot] = in;
                state.ComparisonRecord.Income = in.income;
                state.ComparisonRecord.CarValue = in.carValue;
                state.IncludeFuel = in.includeFuel;
                state.IncludeMaintenance = in.includeMaintenance;
            }};
}

CarComparisonResult carComparisonCalc(CarComparisonInput& in) {
    CarComparisonResult r;
    if (in.income == 0) return r;
    r.calculated = true;
    r.presentTax = netTax(in.income);
    r.firstCarValue = FirstCarRate * MonthsAYear * in.carValue;
    r.secondCarValue = SecondCarRate * MonthsAYear * in.carValue;
    r.taxFirstCar = netTax(in.income + r.firstCarValue);
    r.taxSecondCar = netTax(in.income + r.secondCarValue);

    const TravelOptions options{ComparisonCarSlot, in.includeFuel != 0, in.includeMaintenance != 0};
    TravelOutcome allowance;
    if (in.RecordsKept != 0) {
        in.VehicleValue = 0;
        allowance = travelActualCalc(in, options, {});
    } else {
        allowance = travelDeemedCalc(in, options, {});
    }
    r.deductionClaim = allowance.results.DeductionClaim;
    r.taxWithAllowance = netTax(in.income + allowance.workingCar.AllowanceReceived - r.deductionClaim);
    return r;
}

std::span<const InputField<CarComparisonInput>> CarComparisonModel::fields() { return kFields; }
std::span<const ResultField<CarComparisonModel>> CarComparisonModel::results() { return kResults; }

std::optional<CheckFailure> CarComparisonModel::calculate() {
    if (auto refused = checkSinglePayment(input, "wear_and_tear")) return refused;
    if (input.income == 0) return std::nullopt;
    result = carComparisonCalc(input);
    calculated_ = input;
    return std::nullopt;
}

PrintRecord CarComparisonModel::print() const {
    const Input& in = result.calculated ? calculated_ : input;
    const CarComparisonResult& r = result;
    return {
        {"TPName", printOptions.name},
        {"PTInc", in.income},
        {"PTComit", intFloor(r.presentTax)},
        {"CarVal", in.carValue},
        {"TaxAmount", intFloor(r.firstCarValue)},
        {"TaxAmount2", intFloor(r.secondCarValue)},
        {"TaxComit1", intFloor(r.taxFirstCar)},
        {"TaxComit2", intFloor(r.taxSecondCar)},
        {"YesNo", std::string(in.RecordsKept != 0 ? "Yes" : "No")},
        {"OrigVal", in.VehicleValue},
        {"AllRec", in.AllowanceReceived},
        {"CloseKM", in.CloseKmReading},
        {"OpenKM", in.OpenKmReading},
        {"BussKM", in.BusinessKm},
        {"FuelOil", in.FuelOil},
        {"RepMain", in.RepairsMaintenance},
        {"InsLic", in.InsuranceLicence},
        {"OtherExp", in.OtherExpenses},
        {"WearTear", in.WearAndTear},
        {"LeasePay", in.LeasePayments},
        {"TaxComit3", intFloor(r.taxWithAllowance)},
    };
}

}  // namespace nettar
