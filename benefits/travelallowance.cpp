#include "travelallowance.h"

#include <memory>

#include "engine/dates.h"

namespace nettar {

namespace {

using Kind = FieldSpec::Kind;
using Unit = FieldSpec::Unit;
using In = TravelAllowanceInput;
using M = TravelAllowanceModel;

// Whole rands and kilometres.
constexpr double MostWhole = 9999999;
constexpr int WholeDigits = 7;

constexpr FieldSpec whole(const char* key, const char* control, const char* label, Unit unit) {
    return wholeField(key, control, label, unit, WholeDigits, MostWhole);
}

constexpr InputField<In> kFields[] = {
    {{"description", "Text1", "Car :", Kind::Text, 0, 25, 0, 0, 0}, &In::description},
    {flagField("records_kept", "RecordsKept", "Accurate record kept", 0), &In::RecordsKept},
    {flagField("include_fuel", "Check1", "Include Fuel Costs", 1), &In::includeFuel},
    {flagField("include_maintenance", "Check2", "Include Maintenance Costs", 1), &In::includeMaintenance},
    {whole("vehicle_value", "silgEdit1", "Original value of vehicle", Unit::Rand), &In::VehicleValue},
    {whole("allowance", "silgEdit2", "Allowance received", Unit::Rand), &In::AllowanceReceived},
    {whole("close_km", "silgEdit3", "Close km reading", Unit::None), &In::CloseKmReading},
    {whole("open_km", "silgEdit4", "Open km reading", Unit::None), &In::OpenKmReading},
    {whole("business_km", "silgEdit5", "Business km", Unit::None), &In::BusinessKm},
    {whole("fuel_oil", "silgEdit6", "Fuel/Oil", Unit::Rand), &In::FuelOil},
    {whole("repairs_maintenance", "silgEdit7", "Repairs/Miantenance", Unit::Rand), &In::RepairsMaintenance},
    {whole("insurance_licence", "silgEdit8", "Insurance/Licence", Unit::Rand), &In::InsuranceLicence},
    {whole("other_expenses", "silgEdit9", "Other expenses", Unit::Rand), &In::OtherExpenses},
    {whole("wear_and_tear", "silgEdit10", "Wear and tear", Unit::Rand), &In::WearAndTear},
    {whole("lease_payments", "silgEdit11", "Lease payments", Unit::Rand), &In::LeasePayments},
    {{"start_date", "dtCarAlStartDate", "Start Date", Kind::Date, 0, 0, TaxYearStart, TaxYearEnd, TaxYearStart},
     &In::startDate},
    {{"end_date", "dtCarAlEndDate", "End Date", Kind::Date, 0, 0, TaxYearStart, TaxYearEnd, TaxYearEnd},
     &In::endDate},
};

namespace key = travelkey;

// The controls are those of the No-mode panel where a figure shows in both
// panels; the window lays the panels out itself.
constexpr ResultField<M> kResults[] = {
    {{"period_days", "silgEdit12", "Period (number of days)", 0}, [](const M& m) { return m.input.PeriodDays; }},
    {{key::TotalDistance, "sidbEdit3(2)", "Total distance", 0}, [](const M& m) { return m.result.TotalDistance; }},
    {{key::BusinessDistance, "sidbEdit3(0)", "Business distance", 0},
     [](const M& m) { return m.result.BusinessDistance; }},
    {{key::PrivateDistance, "sidbEdit3(1)", "Private distance", 0},
     [](const M& m) { return m.result.PrivateDistance; }},
    {{key::FixedCost, "sidbEdit3(3)", "Fixed cost", 0}, [](const M& m) { return m.result.FixedCost; }},
    {{key::FixedCentsPerKm, "sidbEdit1(0)", "Fixed cost cents/km", 1},
     [](const M& m) { return m.result.FixedCentsPerKm; }},
    {{key::FuelCentsPerKm, "sidbEdit1(1)", "Fuel costs cents/km", 1},
     [](const M& m) { return m.result.FuelCentsPerKm; }},
    {{key::MaintenanceCentsPerKm, "sidbEdit1(2)", "Maintenance costs cents/km", 1},
     [](const M& m) { return m.result.MaintenanceCentsPerKm; }},
    {{key::TotalCentsPerKm, "sidbEdit1(3)", "Total costs cents/km", 1},
     [](const M& m) { return m.result.TotalCentsPerKm; }},
    {{key::TotalCosts, "sidbEdit2(3)", "Total costs", 0}, [](const M& m) { return m.result.TotalCosts; }},
    {{key::PrivateUse, "sidbEdit2(4)", "Less private use", 0}, [](const M& m) { return m.result.PrivateUse; }},
    {{key::DeductionClaim, "sidbEdit1(4)", "Deduction claim", 0},
     [](const M& m) { return m.result.DeductionClaim; }},
};
constexpr ReportInfo kReport{"traveldeduction", "\\caepnrk.rpt", TravelAllowanceModel::ReportTitle};

}  // namespace

std::optional<CheckFailure> checkSinglePayment(const TravelCar& car, const char* key) {
    if (car.WearAndTear > 0 && car.LeasePayments > 0) return CheckFailure{SinglePaymentTitle, SinglePaymentMessage, key};
    return std::nullopt;
}

SharedInput<TravelAllowanceInput> travelAllowanceCells(SharedState& state) {
    struct Dates {
        int start = TaxYearStart;
        int end = TaxYearEnd;
    };
    auto dates = std::make_shared<Dates>();
    return {[&state, dates] {
                TravelAllowanceInput in;
                static_cast<TravelCar&>(in) = state.CarRecords[AllowanceCarSlot];
                in.description = state.CarDescription;
                in.includeFuel = state.IncludeFuel;
                in.includeMaintenance = state.IncludeMaintenance;
                in.startDate = dates->start;
                in.endDate = dates->end;
                return in;
            },
            [&state, dates](const TravelAllowanceInput& in) {
                state.CarRecords[AllowanceCarSlot] = in;
                state.CarDescription = in.description;
                state.IncludeFuel = in.includeFuel;
                state.IncludeMaintenance = in.includeMaintenance;
                dates->start = in.startDate;
                dates->end = in.endDate;
            }};
}

constinit const ModelTable<TravelAllowanceModel> TravelAllowanceModel::table{kFields, kResults, kReport};

std::optional<CheckFailure> TravelAllowanceModel::calculate() {
    if (auto refused = checkSinglePayment(input, "wear_and_tear")) return refused;
    if (input.startDate < TaxYearStart || input.startDate > TaxYearEnd)
        return CheckFailure{IncorrectDateTitle, startDateRangeMessage(), "start_date"};
    // The end field's minimum is the start date, so an end before the start
    // gets the message that quotes the start.
    if (input.endDate < input.startDate || input.endDate > TaxYearEnd)
        return CheckFailure{IncorrectDateTitle, endDateRangeMessage(input.startDate), "end_date"};

    const Steps steps(&working);
    steps.result("period_days");
    input.PeriodDays = steps(input.endDate - input.startDate + 1, [&] {
        return "From " + formatDate(input.startDate) + " to " + formatDate(input.endDate) + ", both days counted";
    });
    const TravelOptions options{AllowanceCarSlot, input.includeFuel != 0, input.includeMaintenance != 0};
    if (input.RecordsKept != 0) {
        result = travelActualCalc(input, options, result, steps).results;
    } else if (input.VehicleValue == 0) {
        // The deemed-cost table needs a vehicle value: the No-mode figures
        // are 0, the records-kept ones stay as they were.
        TravelResults none;
        none.TotalCosts = result.TotalCosts;
        none.PrivateUse = result.PrivateUse;
        result = none;
        for (const TravelFigure& f : TravelFigures) {
            const bool kept = f.member == &TravelResults::TotalCosts || f.member == &TravelResults::PrivateUse;
            steps.result(f.key);
            steps(result.*f.member, kept ? "Not worked out without accurate records: as the last calculation left it"
                                         : "No original value of vehicle: the deemed-cost table cannot be used");
        }
    } else {
        result = travelDeemedCalc(input, options, result, steps).results;
    }
    calculated_ = input;
    return std::nullopt;
}

const ReportInfo& TravelAllowanceModel::reportInfo() const {
    return calculated_.RecordsKept != 0 ? recordsKeptReport : table.report;
}

PrintRecord TravelAllowanceModel::print() const {
    const Input& in = calculated_;
    const TravelResults& r = result;
    const bool kept = in.RecordsKept != 0;
    // A figure of the mode calculated; the other mode's fields are empty.
    const auto ifKept = [kept](double v) { return kept ? v : 0.0; };
    const auto ifDeemed = [kept](double v) { return kept ? 0.0 : v; };
    const auto deemedText = [kept](std::string text) { return kept ? std::string() : text; };
    return {
        {"TPName", printOptions.name},
        {"CARNO", std::int16_t{AllowanceCarSlot}},
        {"mta01", in.description},
        {"mta04", in.AllowanceReceived},
        {"mta05", in.CloseKmReading},
        {"mta06", in.OpenKmReading},
        {"mta07", in.BusinessKm},
        {"tadeduction", r.DeductionClaim},
        {"MTD", r.TotalDistance},
        {"MBD", r.BusinessDistance},
        {"mpd", r.PrivateDistance},
        {"mta08", ifKept(in.FuelOil)},
        {"mta09", ifKept(in.RepairsMaintenance)},
        {"mta10", ifKept(in.InsuranceLicence)},
        {"mta11", ifKept(in.OtherExpenses)},
        {"mta12", ifKept(in.WearAndTear)},
        {"mta13", ifKept(in.LeasePayments)},
        {"totcost", ifKept(r.TotalCosts)},
        {"pu", ifKept(r.PrivateUse)},
        {"mta03", ifDeemed(in.VehicleValue)},
        {"mta14", ifDeemed(in.PeriodDays)},
        {"cv", ifDeemed(r.FixedCost)},
        {"fce", ifDeemed(r.FixedCentsPerKm)},
        {"fc", ifDeemed(r.FuelCentsPerKm)},
        {"mc", ifDeemed(r.MaintenanceCentsPerKm)},
        {"tatc", ifDeemed(r.TotalCentsPerKm)},
        {"FCDet", deemedText(in.includeFuel ? "Fuel costs" : "Fuel costs not included")},
        {"MCDet", deemedText(in.includeMaintenance ? "Maintenance costs" : "Maintenance costs not included")},
        {"DateStart", deemedText(formatDate(in.startDate))},
        {"DateEnd", deemedText(formatDate(in.endDate))},
    };
}

}  // namespace nettar
