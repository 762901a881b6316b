/*
 * Works out the travel allowance deduction for the shared car slot AllowanceCarSlot. calculate
 * first refuses both a wear and tear and a lease amount, and then dates outside the tax year or
 * out of order. It counts the days of the period and sends the inputs down one of three routes:
 * actual costs when records are kept, a no-value route, or deemed costs. travelAllowanceCells
 * reads and writes the car, description and include flags in the shared state, but keeps the dates
 * itself. The inputs kept by calculate decide the report and feed every print column, and columns
 * of the mode not calculated print empty.
 */
#include "travelallowance.h"

#include <memory>

#include "benefits/travelcarfields.h"
#include "engine/dates.h"

namespace nettar {

namespace {

using Kind = FieldSpec::Kind;
using In = TravelAllowanceInput;
using M = TravelAllowanceModel;

// The window's amounts take whole rands and kilometres of up to 7 digits.
constexpr auto kFields = joinRows(
    std::array<InputField<In>, 1>{{{{"description", "Text1", "Car :", Kind::Text, 0, 25, 0, 0, 0}, &In::description}}},
    travelCarFields<In>({{"RecordsKept", "Check1", "Check2", "silgEdit1", "silgEdit2", "silgEdit3", "silgEdit4",
                          "silgEdit5", "silgEdit6", "silgEdit7", "silgEdit8", "silgEdit9", "silgEdit10", "silgEdit11"},
                         "Accurate record kept",
                         "Repairs/Miantenance",
                         7,
                         9999999}),
    std::array<InputField<In>, 2>{{
        {{"start_date", "dtCarAlStartDate", "Start Date", Kind::Date, 0, 0, TaxYearStart, TaxYearEnd, TaxYearStart},
         &In::startDate},
        {{"end_date", "dtCarAlEndDate", "End Date", Kind::Date, 0, 0, TaxYearStart, TaxYearEnd, TaxYearEnd},
         &In::endDate},
    }});

namespace key = travelkey;

// The controls are those of the No-mode panel where a figure shows in both
// panels; the window lays the panels out itself.
constexpr ResultField<M> kResults[] = {
    {{"period_days", "silgEdit12", "Period (number of days)", 0}, [](const M& m) { return m.input.periodDays; }},
    {{key::TotalDistance, "sidbEdit3(2)", "Total distance", 0}, [](const M& m) { return m.result.totalDistance; }},
    {{key::BusinessDistance, "sidbEdit3(0)", "Business distance", 0},
     [](const M& m) { return m.result.businessDistance; }},
    {{key::PrivateDistance, "sidbEdit3(1)", "Private distance", 0},
     [](const M& m) { return m.result.privateDistance; }},
    {{key::FixedCost, "sidbEdit3(3)", "Fixed cost", 0}, [](const M& m) { return m.result.fixedCost; }},
    {{key::FixedCentsPerKm, "sidbEdit1(0)", "Fixed cost cents/km", 1},
     [](const M& m) { return m.result.fixedCentsPerKm; }},
    {{key::FuelCentsPerKm, "sidbEdit1(1)", "Fuel costs cents/km", 1},
     [](const M& m) { return m.result.fuelCentsPerKm; }},
    {{key::MaintenanceCentsPerKm, "sidbEdit1(2)", "Maintenance costs cents/km", 1},
     [](const M& m) { return m.result.maintenanceCentsPerKm; }},
    {{key::TotalCentsPerKm, "sidbEdit1(3)", "Total costs cents/km", 1},
     [](const M& m) { return m.result.totalCentsPerKm; }},
    {{key::TotalCosts, "sidbEdit2(3)", "Total costs", 0}, [](const M& m) { return m.result.totalCosts; }},
    {{key::PrivateUse, "sidbEdit2(4)", "Less private use", 0}, [](const M& m) { return m.result.privateUse; }},
    {{key::DeductionClaim, "sidbEdit1(4)", "Deduction claim", 0},
     [](const M& m) { return m.result.deductionClaim; }},
};
// The report used when records were not kept; reportInfo switches to recordsKeptReport otherwise.
constexpr ReportInfo kReport{"traveldeduction", "\\caepnrk.rpt", TravelAllowanceModel::ReportTitle};

}  // namespace

// Only both amounts above 0 are refused; either one alone, or neither, passes. `key` names the
// field the message points at.
std::optional<CheckFailure> checkSinglePayment(const TravelCar& car, const char* key) {
    if (car.wearAndTear > 0 && car.leasePayments > 0) return CheckFailure{SinglePaymentTitle, SinglePaymentMessage, key};
    return std::nullopt;
}

SharedInput<TravelAllowanceInput> travelAllowanceCells(SharedState& state) {
    // Both dates start at the tax year's bounds, the same defaults the date fields have.
    struct Dates {
        int start = TaxYearStart;
        int end = TaxYearEnd;
    };
    // The dates are held behind a shared_ptr so that the getter and the setter, each holding its
    // own copy of the pointer, see the same dates. Dates set through one set of cells are not seen
    // by another call of travelAllowanceCells, which starts again from the tax year.
    auto dates = std::make_shared<Dates>();
    return {[&state, dates] {
                TravelAllowanceInput in;
                // Only the TravelCar part of the input is assigned from the slot; the fields
                // TravelAllowanceInput adds are filled one by one below.
                static_cast<TravelCar&>(in) = state.CarRecords[AllowanceCarSlot];
                in.description = state.CarDescription;
                in.includeFuel = state.IncludeFuel;
                in.includeMaintenance = state.IncludeMaintenance;
                in.startDate = dates->start;
                in.endDate = dates->end;
                return in;
            },
            [&state, dates](const TravelAllowanceInput& in) {
                // Assigning the whole input to a TravelCar slot keeps only its base part, which is
                // why the description, the flags and the dates are written to their own places.
                state.CarRecords[AllowanceCarSlot] = in;
                state.CarDescription = in.description;
                state.IncludeFuel = in.includeFuel;
                state.IncludeMaintenance = in.includeMaintenance;
                dates->start = in.startDate;
                dates->end = in.endDate;
            }};
}


std::optional<CheckFailure> TravelAllowanceModel::calculate() {
    // Both checks run before anything changes, so a refusal leaves input, result and calculated_
    // as they were.
    if (auto refused = checkSinglePayment(input, "wear_and_tear")) return refused;
    // The end field's minimum is the start date, so an end before the start
    // gets the message that quotes the start.
    if (auto refused = checkTaxYearDates(input.startDate, input.endDate, input.startDate)) return refused;

    const Steps steps(&working);
    steps.result("period_days");
    // Both ends are counted: a start and end on the same day gives 1, and a full tax year gives
    // TaxYearEnd − TaxYearStart + 1. The count is written into `input`, where the period_days
    // result and the print record read it.
    input.periodDays = steps.as(StepKind::Count)(input.endDate - input.startDate + 1, [&] {
        return "From " + formatDate(input.startDate) + " to " + formatDate(input.endDate) + ", both days counted";
    });
    // Any nonzero include flag counts as included.
    const TravelOptions options{AllowanceCarSlot, input.includeFuel != 0, input.includeMaintenance != 0};
    // Kept records decide the route whatever the vehicle value. Without records, a vehicle value
    // of 0 takes the no-value route and any other value the deemed route. Each route is handed the
    // previous result.
    if (input.recordsKept != 0) {
        result = travelActualCalc(input, options, result, steps).results;
    } else if (input.vehicleValue == 0) {
        result = travelWithoutVehicleValue(result, steps);
    } else {
        result = travelDeemedCalc(input, options, result, steps).results;
    }
    // The inputs are kept only after periodDays has been set, so the print record's day count
    // belongs to this calculation.
    calculated_ = input;
    return std::nullopt;
}

const ReportInfo& TravelAllowanceModel::reportInfo() const {
    // The report follows the mode of the last calculation, not the box as it now stands, so
    // ticking records kept without calculating does not pair the wrong report with the figures.
    return calculated_.recordsKept != 0 ? recordsKeptReport : table.report;
}

namespace {

constexpr auto T = PrintColumnType::Text;
constexpr auto D = PrintColumnType::Double;
constexpr auto I = PrintColumnType::Integer;

// A figure of the mode calculated; the other mode's fields are empty.
bool recordsKept(const M& m) { return m.calculatedInput().recordsKept != 0; }
// ifKept prints a figure only when the last calculation kept records, and ifDeemed only when it
// did not; the other mode gets 0.
double ifKept(const M& m, double v) { return recordsKept(m) ? v : 0.0; }
double ifDeemed(const M& m, double v) { return recordsKept(m) ? 0.0 : v; }
// With records kept this returns an empty text whatever `text` is.
std::string deemedText(const M& m, const char* text) { return recordsKept(m) ? std::string() : text; }

// The distances, the deduction claim, the allowance received, the readings and the dates print in
// both modes; cost and per-kilometre columns go through ifKept or ifDeemed. CARNO is the slot
// number as a 16-bit integer for its Integer column.
constexpr PrintField<M> kPrint[] = {
    {{"TPName", T}, [](const M& m) -> PrintValue { return m.printOptions.name; }},
    {{"CARNO", I}, [](const M&) -> PrintValue { return std::int16_t{AllowanceCarSlot}; }},
    {{"mta01", T}, [](const M& m) -> PrintValue { return m.calculatedInput().description; }},
    {{"mta04", D}, [](const M& m) -> PrintValue { return m.calculatedInput().allowanceReceived; }},
    {{"mta05", D}, [](const M& m) -> PrintValue { return m.calculatedInput().closeKmReading; }},
    {{"mta06", D}, [](const M& m) -> PrintValue { return m.calculatedInput().openKmReading; }},
    {{"mta07", D}, [](const M& m) -> PrintValue { return m.calculatedInput().businessKm; }},
    {{"tadeduction", D}, [](const M& m) -> PrintValue { return m.result.deductionClaim; }},
    {{"MTD", D}, [](const M& m) -> PrintValue { return m.result.totalDistance; }},
    {{"MBD", D}, [](const M& m) -> PrintValue { return m.result.businessDistance; }},
    {{"mpd", D}, [](const M& m) -> PrintValue { return m.result.privateDistance; }},
    {{"mta08", D}, [](const M& m) -> PrintValue { return ifKept(m, m.calculatedInput().fuelOil); }},
    {{"mta09", D}, [](const M& m) -> PrintValue { return ifKept(m, m.calculatedInput().repairsMaintenance); }},
    {{"mta10", D}, [](const M& m) -> PrintValue { return ifKept(m, m.calculatedInput().insuranceLicence); }},
    {{"mta11", D}, [](const M& m) -> PrintValue { return ifKept(m, m.calculatedInput().otherExpenses); }},
    {{"mta12", D}, [](const M& m) -> PrintValue { return ifKept(m, m.calculatedInput().wearAndTear); }},
    {{"mta13", D}, [](const M& m) -> PrintValue { return ifKept(m, m.calculatedInput().leasePayments); }},
    {{"totcost", D}, [](const M& m) -> PrintValue { return ifKept(m, m.result.totalCosts); }},
    {{"pu", D}, [](const M& m) -> PrintValue { return ifKept(m, m.result.privateUse); }},
    {{"mta03", D}, [](const M& m) -> PrintValue { return ifDeemed(m, m.calculatedInput().vehicleValue); }},
    {{"mta14", D}, [](const M& m) -> PrintValue { return m.calculatedInput().periodDays; }},
    {{"cv", D}, [](const M& m) -> PrintValue { return ifDeemed(m, m.result.fixedCost); }},
    {{"fce", D}, [](const M& m) -> PrintValue { return ifDeemed(m, m.result.fixedCentsPerKm); }},
    {{"fc", D}, [](const M& m) -> PrintValue { return ifDeemed(m, m.result.fuelCentsPerKm); }},
    {{"mc", D}, [](const M& m) -> PrintValue { return ifDeemed(m, m.result.maintenanceCentsPerKm); }},
    {{"tatc", D}, [](const M& m) -> PrintValue { return ifDeemed(m, m.result.totalCentsPerKm); }},
    {{"FCDet", T},
     [](const M& m) -> PrintValue {
         // A nonzero fuel flag prints "Fuel costs" and 0 prints the not-included text, but only
         // for a deemed calculation; with records kept the field is empty.
         return deemedText(m, m.calculatedInput().includeFuel ? "Fuel costs" : "Fuel costs not included");
     }},
    {{"MCDet", T},
     [](const M& m) -> PrintValue {
         // The maintenance text follows the same rule: a nonzero flag includes the costs, 0 prints
         // the not-included text, and with records kept the field is empty.
         return deemedText(m, m.calculatedInput().includeMaintenance ? "Maintenance costs"
                                                                     : "Maintenance costs not included");
     }},
    {{"DateStart", T}, [](const M& m) -> PrintValue { return formatDate(m.calculatedInput().startDate); }},
    {{"DateEnd", T}, [](const M& m) -> PrintValue { return formatDate(m.calculatedInput().endDate); }},
};

}  // namespace

// Joins the fields, results, default report and print columns; reportInfo overrides only the
// report when records were kept.
constinit const ModelTable<TravelAllowanceModel> TravelAllowanceModel::table{kFields, kResults, kReport, kPrint};

}  // namespace nettar
