/*
 * Values the right of use of an employer's car for the months of use by running one routine twice,
 * at the first-car rate and then at the second-car rate, and companyCarCalc files each run's steps
 * under its own result key. The field, result, report and print tables below are combined into
 * CompanyCarModel::table. The period check and the keeping of the inputs each result was worked
 * from come from PeriodOfUseModel, and every print column reads those kept inputs rather than the
 * fields as they stand.
 */
#include "companycar.h"

#include <string>

#include "benefits/periodofuse.h"
#include "engine/numbers.h"
#include "engine/taxyear.h"

namespace nettar {

namespace {

using Unit = FieldSpec::Unit;
using M = CompanyCarModel;

// Codes 1 and 2 of a payer pair; the window's pairs always hold one of them.
// Code 0, from outside the window, counts as the employer, as any code other
// than 2 does.
constexpr const char* PayerChoices = "|employer|employee";

// The car value takes whole rands of up to 7 digits, at most 9999999. Both payer choices start at
// the employer. The period field allows 0 to 12 months and gives the shared range message.
constexpr InputField<CompanyCarInput> kFields[] = {
    {wholeField("car_value", "silgEdit1", "Car value                      R", Unit::Rand, 7, 9999999),
     &CompanyCarInput::carValue},
    {choiceField("fuel_paid_by", "chkFuelPaidBy", "Fuel costs (Paid by)", PaidByEmployer, PaidByEmployee,
                 PaidByEmployer, PayerChoices, "|&Employer|E&mployee"),
     &CompanyCarInput::fuelPaidBy},
    {choiceField("maintenance_paid_by", "chkMaintenancePaidBy", "Maintenance (Paid by)", PaidByEmployer,
                 PaidByEmployee, PaidByEmployer, PayerChoices, "|Emp&loyer|Emplo&yee"),
     &CompanyCarInput::maintenancePaidBy},
    {monthsField("silgEdit3", "Period of use"), &CompanyCarInput::monthsOfUse},
};

// Both figures are shown with 0 decimals, but companyCarCalc does not round them, so the print
// record gets the unrounded values.
constexpr ResultField<M> kResults[] = {
    {{"taxable_amount", "sidbEdit1(0)", "The taxable amount is    R", 0},
     [](const M& m) { return m.result.taxableAmount; }},
    {{"taxable_amount_second_car", "sidbEdit1(1)", "and for the second car   R  ", 0},
     [](const M& m) { return m.result.taxableAmountSecondCar; }},
};
constexpr ReportInfo kReport{"compcar", "\\compcar.rpt",
                              "Company Motor Vehicle - To export printout click on the suitcase button or goto Help"};

// A month's value of one car at `rate` of the car value, less the reductions
// for what the employee pays, fuel before maintenance, then for the months.
double carValueForMonths(const CompanyCarInput& in, double rate, Steps steps) {
    const double v = in.carValue;
    // The header gives 2.5 % for a first car. A car value of 100 000 gives 2 500 a month; less 220
    // (0.22 %) when the employee pays the fuel, 2 280; less 180 (0.18 %) more for maintenance, 2
    // 100; over 6 months, 12 600.
    double monthly = steps(v * rate, [&] { return rands(v) + " × " + percentOf(rate) + " a month"; });
    // Only the employee code reduces the value, so code 0 or any other code counts as the
    // employer. The reduction is a share of the car value, not of the monthly figure, so the same
    // rand amount comes off the first car and the second.
    if (in.fuelPaidBy == PaidByEmployee) {
        monthly = steps(monthly - v * CarFuelRate, [&] {
            return "less " + percentOf(CarFuelRate) + " of " + rands(v) + ": the employee pays the fuel";
        });
    }
    if (in.maintenancePaidBy == PaidByEmployee) {
        monthly = steps(monthly - v * CarMaintenanceRate, [&] {
            return "less " + percentOf(CarMaintenanceRate) + " of " + rands(v) +
                   ": the employee pays the maintenance";
        });
    }
    // A period of 0 gives 0 whatever the reductions.
    return steps(monthly * in.monthsOfUse, [&] { return "× " + figure(in.monthsOfUse, 0) + " months of use"; });
}

}  // namespace

CompanyCarResult companyCarCalc(const CompanyCarInput& in, Steps steps) {
    CompanyCarResult r;
    // steps.result comes before each call so that the working of each car is filed under its own
    // key; swapping the order would file the first car's steps under the second key.
    steps.result("taxable_amount");
    r.taxableAmount = carValueForMonths(in, FirstCarRate, steps);
    steps.result("taxable_amount_second_car");
    r.taxableAmountSecondCar = carValueForMonths(in, SecondCarRate, steps);
    return r;
}

// This follows the calculation's own test, so code 0 prints as "Employer", just as it was counted.
const char* companyCarPayerText(double paidBy) { return paidBy == PaidByEmployee ? "Employee" : "Employer"; }

namespace {

constexpr auto T = PrintColumnType::Text;
constexpr auto D = PrintColumnType::Double;

// Every input column reads calculatedInput(), so the record never pairs inputs typed after the
// last Calculate with the figures of that calculation.
constexpr PrintField<M> kPrint[] = {
    {{"TPName", T}, [](const M& m) -> PrintValue { return m.printOptions.name; }},
    {{"FBCC1", D}, [](const M& m) -> PrintValue { return m.calculatedInput().carValue; }},
    {{"FBCC5", D}, [](const M& m) -> PrintValue { return m.calculatedInput().monthsOfUse; }},
    {{"FBCC2", T}, [](const M& m) -> PrintValue { return companyCarPayerText(m.calculatedInput().fuelPaidBy); }},
    {{"FBCC3", T}, [](const M& m) -> PrintValue { return companyCarPayerText(m.calculatedInput().maintenancePaidBy); }},
    {{"FBANS1", D}, [](const M& m) -> PrintValue { return m.result.taxableAmount; }},
    {{"FBANS2", D}, [](const M& m) -> PrintValue { return m.result.taxableAmountSecondCar; }},
};

}  // namespace

constinit const ModelTable<CompanyCarModel> CompanyCarModel::table{kFields, kResults, kReport, kPrint};

}  // namespace nettar
