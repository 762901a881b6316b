/*
 * Values accommodation provided by the employer. It picks a rate from the furnishing and power
 * codes and the number of rooms, applies it to the salary above the threshold, scales the result
 * by the months occupied and takes off the full annual rent. That signed amount is kept as a
 * working figure, and the shown benefit is the amount floored at 0. The field, result, report and
 * print tables feed CompanyHouseModel::table, and PeriodOfUseModel adds the period check and keeps
 * the inputs that the print columns read.
 */
#include "companyhouse.h"

#include "benefits/periodofuse.h"
#include "engine/numbers.h"
#include "engine/taxyear.h"

namespace nettar {

namespace {

using Unit = FieldSpec::Unit;
using M = CompanyHouseModel;
using In = CompanyHouseInput;

// Rooms take up to 2 digits, at most 99. Each choice pair starts at code 0, neither box ticked,
// which the calculation counts as unfurnished and as power not paid by the employer.
constexpr InputField<In> kFields[] = {
    {wholeField("salary", "silgEdit1", "Salary                           R"), &In::salary},
    // Word 0 is neither box ticked, which the window shows as no box.
    {choiceField("furnishing", "chkFurnishing", "Accommodation", NeitherMarked, Furnished, NeitherMarked,
                 "none|unfurnished|furnished", "|&Unfurnished|&Furnished"),
     &In::furnishing},
    {choiceField("power_paid_by", "chkPowerPaidBy", "Fuel/Power paid for by ...", NeitherMarked, PowerByEmployer,
                 NeitherMarked, "none|self|employer", "|&Self|E&mployer"),
     &In::powerPaidBy},
    {wholeField("rooms", "silgEdit2", "Number of rooms", Unit::Count, 2, 99), &In::numberOfRooms},
    {wholeField("rent", "silgEdit3", "Rent paid (if any)           R"), &In::rentPaid},
    {monthsField("silgEdit4", "Period occupied"), &In::monthsOccupied},
};

// The first two results have no control, so the window does not show them. The rate is a fraction
// shown with 2 decimals, so 17 % shows as 0.17.
constexpr ResultField<M> kResults[] = {
    {{"rate", "", "Rate", 2}, [](const M& m) { return m.result.rate; }},
    {{"taxable_amount", "", "Value less rent", 2}, [](const M& m) { return m.result.taxableAmount; }},
    {{"taxable_benefit", "sidbEdit1", "The taxable amount is    R", 0},
     [](const M& m) { return m.result.taxableBenefit; }},
};
constexpr ReportInfo kReport{"CompHouse", "\\comphosE.rpt",
                              "Company House - To export printout click on the suitcase button or goto Calvex Help"};

}  // namespace

CompanyHouseResult companyHouseCalc(const CompanyHouseInput& in, Steps steps) {
    // Only the codes Furnished and PowerByEmployer count; code 0 and any other code count as not
    // furnished and as no power from the employer.
    const bool furnished = in.furnishing == Furnished;
    const bool power = in.powerPaidBy == PowerByEmployer;
    CompanyHouseResult r;
    steps.result("rate");
    // The base rate is set first, and each later test overwrites it. Their order matters: the
    // furnished-with-power test comes last, so its rate wins over the large-house rate whatever
    // the number of rooms.
    r.rate = steps.as(StepKind::Rate)(HouseBaseRate, [&] {
        return percentOf(HouseBaseRate) + " of the salary above " + rands(HouseSalaryThreshold);
    });
    // The large-house rate needs more than HouseRoomsBeforeLarge rooms together with either
    // furnishing or power from the employer. Five rooms, furnished, power paid by self gives 17 %;
    // two rooms gives the base 15 %.
    if (in.numberOfRooms > HouseRoomsBeforeLarge && (furnished || power)) {
        r.rate = steps.as(StepKind::Rate)(HouseLargeRate, [&] {
            return percentOf(HouseLargeRate) + ": " + figure(in.numberOfRooms, 0) + " rooms (more than 3), " +
                   (furnished ? "furnished" : "power paid by the employer");
        });
    }
    if (furnished && power) {
        r.rate = steps.as(StepKind::Rate)(HouseFurnishedWithPowerRate, [&] {
            return percentOf(HouseFurnishedWithPowerRate) + ": furnished, power paid by the employer";
        });
    }

    steps.result("taxable_amount");
    // The rate is recorded again as the first step under taxable_amount so that this key's working
    // can be read alone.
    steps.as(StepKind::Rate)(r.rate, "Rate (above)");
    // A salary below the threshold makes this negative. Nothing is floored until the benefit, so
    // the value less rent then falls further below 0.
    const double above = steps(in.salary - HouseSalaryThreshold, [&] {
        return "Salary " + rands(in.salary) + " less " + rands(HouseSalaryThreshold);
    });
    const double value = steps(above * r.rate, [&] { return "× " + percentOf(r.rate); });
    // The annual value is scaled by months/12, but the rent below is not. Salary 120 000,
    // furnished, power by the employer: 18 % of 100 000 is 18 000; 6 months gives 9 000; less rent
    // of 12 000 gives −3 000, and the benefit is 0.
    const double forPeriod = steps(value * (in.monthsOccupied / 12), [&] {
        return "× " + figure(in.monthsOccupied, 0) + " months occupied ÷ 12";
    });
    double amount = forPeriod - in.rentPaid;
    // A period of 0 with a salary below the threshold and no rent gives -0:
    // neither the window nor the report should show a minus sign for nothing.
    if (amount == 0) amount = 0;
    r.taxableAmount = steps(amount, [&] { return "less the rent paid, " + rands(in.rentPaid) + " a year"; });

    steps.result("taxable_benefit");
    steps(r.taxableAmount, "Value less rent (above)");
    // The step's text is chosen on the same test as companyHouseBenefit, so the working and the
    // figure agree.
    r.taxableBenefit = steps(companyHouseBenefit(r.taxableAmount),
                             r.taxableAmount > 0 ? "A taxable benefit: as it stands" : "Not above 0: no benefit");
    return r;
}

// A negative amount or −0 fails the test and gives 0.0, so the benefit is never below 0.
double companyHouseBenefit(double taxableAmount) { return taxableAmount > 0 ? taxableAmount : 0.0; }

// Neither box ticked prints as unfurnished, the same as the calculation counted it.
const char* furnitureText(double furnishing) {
    return furnishing == Furnished ? "Furnished accomodation" : "Unfurnished accomodation";
}

const char* powerText(double powerPaidBy) {
    return powerPaidBy == PowerByEmployer ? "Power supplied" : "Power not supplied";
}

namespace {

constexpr auto T = PrintColumnType::Text;
constexpr auto D = PrintColumnType::Double;

// Amount prints the floored benefit, not the signed taxable amount. The other columns read the
// inputs of the last calculation.
constexpr PrintField<M> kPrint[] = {
    {{"TPName", T}, [](const M& m) -> PrintValue { return m.printOptions.name; }},
    {{"Salary", D}, [](const M& m) -> PrintValue { return m.calculatedInput().salary; }},
    {{"Rooms", D}, [](const M& m) -> PrintValue { return m.calculatedInput().numberOfRooms; }},
    {{"Rent", D}, [](const M& m) -> PrintValue { return m.calculatedInput().rentPaid; }},
    {{"Period", D}, [](const M& m) -> PrintValue { return m.calculatedInput().monthsOccupied; }},
    {{"Amount", D}, [](const M& m) -> PrintValue { return m.result.taxableBenefit; }},
    {{"Furniture", T}, [](const M& m) -> PrintValue { return furnitureText(m.calculatedInput().furnishing); }},
    {{"Power", T}, [](const M& m) -> PrintValue { return powerText(m.calculatedInput().powerPaidBy); }},
};

}  // namespace

constinit const ModelTable<CompanyHouseModel> CompanyHouseModel::table{kFields, kResults, kReport, kPrint};

}  // namespace nettar
