#include "vehiclewindows.h"

#include "benefits/carcomparison.h"
#include "benefits/travelallowance.h"
#include "shell/calculatorwindow.h"
#include "shell/fields.h"
#include "shell/messages.h"
#include "shell/qtext.h"
#include "storage/appcontext.h"

namespace nettar {

namespace {

using Layout = WindowLayout;
using Row = Layout::Row;
using Cell = Layout::Cell;
using Panel = Layout::Panel;

// The records-kept flag as both windows show it: "&No" and "&Yes" option
// buttons after the flag's caption, in place of its check box.
constexpr Layout::Options kRecordsKept[] = {
    {"records_kept", "fraRecordsKept", "Option3", "Option4", "lblRecordsKept"}};

// Wear and tear and lease payments exclude each other: the second amount is
// answered with the message, set back to 0 (so it is not kept) and the field
// gets the focus again.
void enforceSinglePayment(CalculatorWindow* w) {
    const auto guard = [w](NumberField* field, NumberField* other) {
        QObject::connect(field, &NumberField::valueChanged, w, [w, field, other](double value) {
            if (value <= 0 || other->value() <= 0) return;
            messages().show(w, {q(SinglePaymentTitle), q(SinglePaymentMessage), Message::Icon::Stop});
            field->setValue(0);
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();  // what is typed next replaces the 0
        });
    };
    guard(w->numberField("wear_and_tear"), w->numberField("lease_payments"));
    guard(w->numberField("lease_payments"), w->numberField("wear_and_tear"));
}

// ------------------------------------------------------------ travel allowance

// The period under the dates (in both modes: the dates share the actual
// costs too), then the result panel of each mode: the deemed cost worked out
// as fixed cost / distance x days / 365 and the rates per km (No), the actual
// costs less private use (Yes).
constexpr Row kPeriod[] = {{Row::Kind::Result, "Period (number of days)", "period_days", "lblPeriod"}};

constexpr Cell kFixedCostSum[] = {
    {Cell::Kind::Caption, 0, 0, 3, "Fixed cost"},
    {Cell::Kind::Caption, 0, 1, 1, "R"},
    {Cell::Kind::Result, 0, 2, 1, "", "fixed_cost"},
    {Cell::Kind::Rule, 1, 2},
    {Cell::Kind::Copy, 2, 2, 1, "", "total_distance", "sidbEdit3(4)"},
    {Cell::Kind::Caption, 2, 3, 1, "Kms."},
    {Cell::Kind::Caption, 1, 3, 1, "X", "", "", 0, true},
    {Cell::Kind::Copy, 0, 4, 1, "", "period_days", "silgEdit13(4)"},
    {Cell::Kind::Rule, 1, 4},
    {Cell::Kind::Fixed, 2, 4, 1, "Days in the year", "", "silgEdit13(6)", 365},
    {Cell::Kind::Caption, 0, 5, 1, "days"},
    {Cell::Kind::Caption, 2, 5, 1, "days"},
};

constexpr Row kDeemedCost[] = {
    {Row::Kind::Result, "Business distance", "business_distance", "", "Kms."},
    {Row::Kind::Result, "Private distance", "private_distance", "", "Kms."},
    {Row::Kind::Result, "Total distance", "total_distance", "", "Kms."},
    {Row::Kind::Cells, "", "", "fraFixedCost", "", kFixedCostSum},
    {Row::Kind::ColumnCaption, "cents/km"},
    {Row::Kind::Result, "Fixed cost", "fixed_cents_per_km"},
    {Row::Kind::Result, "Fuel costs", "fuel_cents_per_km"},
    {Row::Kind::Result, "Maintenance costs", "maintenance_cents_per_km"},
    {Row::Kind::Result, "Total costs", "total_cents_per_km"},
    {Row::Kind::Result, "Deduction claim          R", "deduction_claim"},
};

// The distances and the claim stand in the No panel too.
constexpr Row kRecordsKeptResults[] = {
    {Row::Kind::Copy, "Business Km's", "business_distance", "sidbEdit2(0)"},
    {Row::Kind::Copy, "Private Km's", "private_distance", "sidbEdit2(1)"},
    {Row::Kind::Copy, "Total Km's", "total_distance", "sidbEdit2(2)"},
    {Row::Kind::Result, "Total costs", "total_costs"},
    {Row::Kind::Result, "Less private use", "private_use"},
    {Row::Kind::Copy, "Travel expenses", "deduction_claim", "sidbEdit2(5)"},
    {Row::Kind::Copy, "Deduction claim", "deduction_claim", "sidbEdit2(6)"},
};

constexpr Panel kTravelPanels[] = {
    {"", Panel::Place::Line, kPeriod, Panel::Mode::Both, false, false, "vehicle_value"},
    {"fraNoRecords", Panel::Place::Beside, kDeemedCost, Panel::Mode::No},
    {"fraRecordsKeptResults", Panel::Place::Beside, kRecordsKeptResults, Panel::Mode::Yes},
};

constexpr const char* kActualCosts[] = {"fuel_oil",      "repairs_maintenance", "insurance_licence",
                                        "other_expenses", "wear_and_tear",      "lease_payments"};
constexpr const char* kIncludeFlags[] = {"include_fuel", "include_maintenance"};

// Field numbers of the Escape pattern; the period (13) is not restored.
constexpr Layout::Numbered kTravelNumbers[] = {
    {1, "description"},       {2, "vehicle_value"},      {3, "allowance"},       {4, "close_km"},
    {5, "open_km"},           {6, "business_km"},        {7, "fuel_oil"},        {8, "repairs_maintenance"},
    {9, "insurance_licence"}, {10, "other_expenses"},    {11, "wear_and_tear"},  {12, "lease_payments"},
    {14, "start_date"},       {15, "end_date"},
};

constexpr Layout::CaptionNote kIfKeptInNoMode[] = {{"business_km", " (if kept)", "lblIfKept", true}};

constexpr Layout kTravelAllowance{
    .options = kRecordsKept,
    .captionNotes = kIfKeptInNoMode,
    .panels = kTravelPanels,
    .modes = {"records_kept", kActualCosts},
    .keys = {"Text2", kTravelNumbers},
    .calculateOnChange = kIncludeFlags,
    .calculateOnClose = true,
};

// -------------------------------------------------------------- car comparison

constexpr Row kComparison[] = {
    {Row::Kind::Result, "Present tax commitment", "present_tax"},
    {Row::Kind::Heading, "Use of Company car", "", "lblUseOfCompanyCar"},
    {Row::Kind::Result, "The  taxable amount is", "first_car_value"},
    {Row::Kind::Result, "(and for car 2)", "second_car_value"},
    {Row::Kind::Note, "Assuming fuel and maintenance paid by employer.", "", "lblAssuming"},
    {Row::Kind::Result, "Tax commitment (1st)", "tax_first_car"},
    {Row::Kind::Result, "Tax commitment (2nd)", "tax_second_car"},
    {Row::Kind::Heading, "Travel Allowance", "", "lblTravelAllowance"},
    {Row::Kind::Result, "Tax commitment", "tax_with_allowance"},
};

// Figures in whole rands, rounded down.
constexpr Panel kComparisonPanels[] = {
    {"fraResults", Panel::Place::Below, kComparison, Panel::Mode::Both, true, true}};

constexpr Layout::CaptionNote kIfKept[] = {{"business_km", " (if kept)", "lblIfKept"}};

// The include flags are the travel allowance window's check boxes; this
// window only uses them.
constexpr Layout kCarComparison{
    .options = kRecordsKept,
    .captionNotes = kIfKept,
    .panels = kComparisonPanels,
    .hidden = kIncludeFlags,
    .calculateOnActivation = true,
};

// A car window, loaded: Calculate runs once.
CalculatorWindow* newVehicleWindow(AppContext& context, QWidget* parent, const WindowSpec& window,
                                   std::unique_ptr<Calculation> calculation) {
    auto* w = new CalculatorWindow(context, window, std::move(calculation), parent);
    enforceSinglePayment(w);
    w->calculate();
    return w;
}

}  // namespace

CalculatorWindow* createTravelAllowanceWindow(AppContext& context, QWidget* parent) {
    auto* w = newVehicleWindow(
        context, parent,
        {PrintPanel::Variant::VehicleHousing, "Text3", false, &kTravelAllowance},
        makeSharedCalculation<TravelAllowanceModel>(travelAllowanceCells(context.state)));
    setTaxYearDateMessages(w->dateField("start_date"), w->dateField("end_date"));
    linkDates(w->dateField("start_date"), w->dateField("end_date"));
    return w;
}

CalculatorWindow* createCarComparisonWindow(AppContext& context, QWidget* parent) {
    return newVehicleWindow(
        context, parent,
        {PrintPanel::Variant::VehicleHousing, "Text2", false, &kCarComparison},
        makeSharedCalculation<CarComparisonModel>(carComparisonCells(context.state)));
}

}  // namespace nettar
