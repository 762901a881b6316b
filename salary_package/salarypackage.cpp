/*
 * The model behind the four salary-package windows: the compile-time tables that bind each field
 * to a PackageInput member, the result rows read from PackageResults, and the "SalPackage" print
 * record. calculate() runs in a fixed order. It caps the principal members, clears the results and
 * working, and stops with zeros when the amount is 0. It checks the fringe benefits against the
 * net pay in a gross-up and zeroes medical deductions under the senior age. It builds the shared
 * terms, then runs either the cash-salary search and one more gross-up pass, or one forward pass.
 * Last it adds the shown values into the gross salary or take-home pay and the total cost. kCopies
 * is read by both costToCompanyCopies and copyToCostToCompany to fill the window's cost-to-company
 * column.
 */
#include "salarypackage.h"

#include <array>
#include <cmath>

#include "engine/numbers.h"
#include "engine/scale.h"
#include "engine/taxyear.h"
#include "salary_package/grossupsearch.h"

namespace nettar {

namespace {

using Kind = FieldSpec::Kind;
using Unit = FieldSpec::Unit;
using In = PackageInput;

// A rand field with two decimals, from 0 up to 99 999 999.99.
constexpr FieldSpec amount(const char* key, const char* control, const char* label) {
    return {key, control, label, Kind::Decimal, 2, 8, 0, 99999999.99, 0, nullptr, Unit::Rand};
}
// A whole-number field of `digits` digits, from 0 up to `maximum`, built by wholeField with the
// count unit.
constexpr FieldSpec count(const char* key, const char* control, const char* label, int digits, double maximum) {
    return wholeField(key, control, label, Unit::Count, digits, maximum);
}
// A field that answers a number outside its range with the package's own
// message (no title).
constexpr FieldSpec withRangeMessage(FieldSpec f, const char* message) {
    f.rangeTitle = "";
    f.rangeMessage = message;
    return f;
}
// The descriptions have no length of their own; 50 characters, as the name
// on the print panel, keeps a printed row on its line.
constexpr int DescriptionLength = 50;

// The row caption beside the other-expense fields.
constexpr const char* OtherExpensesCaption = "Other Expenses :";

// The other expenses as one list input, "other_expenses": rows of a
// description, an amount and a cost to company.
constexpr ListPlace kOtherExpensePlaces[OtherExpenseRows][3] = {
    {{"other_expenses", 1, "description"}, {"other_expenses", 1, "amount"}, {"other_expenses", 1, "company_amount"}},
    {{"other_expenses", 2, "description"}, {"other_expenses", 2, "amount"}, {"other_expenses", 2, "company_amount"}},
    {{"other_expenses", 3, "description"}, {"other_expenses", 3, "amount"}, {"other_expenses", 3, "company_amount"}},
    {{"other_expenses", 4, "description"}, {"other_expenses", 4, "amount"}, {"other_expenses", 4, "company_amount"}},
};

// The cost-to-company fields have no caption of their own (they stand in the
// "Cost to company" column beside the row); these labels are for lists.
using Fields = std::array<InputField<In>, 25>;
// The 25 fields of a window, which differ only in the caption of the amount. The first 13 entries
// are written out, and the loop fills indexes 13 to 24 with the four other-expense rows. Being
// constexpr, the whole table is built at compile time.
constexpr Fields packageFields(const char* amountLabel) {
    Fields f{{
        {count("age", "numAge", "Taxpayer's age", 3, 999), &In::age},
        {amount("amount", "numNetMonSalReq", amountLabel), &In::amount},
        {amount("car_value", "numCompCar", "Company car value"), &In::carValue},
        {amount("car_cost", "numCCCompCar", "Company car (cost to company)"), &In::carCost},
        {amount("travel_allowance", "numTravAll", "Travel allowance"), &In::travelAllowance},
        {amount("medical_aid", "numMedAidCont", "Medical aid contributions"), &In::medicalAid},
        // The doubled ampersand shows one.
        {withRangeMessage(count("principal_members", "numPMems", "Principal member && first beneficiary", 1, 2),
                          PrincipalMembersMessage),
         &In::principalMembers},
        {count("additional_beneficiaries", "numAddBens", "Number of additional beneficiaries ", 2, 99),
         &In::additionalBeneficiaries},
        {amount("employer_medical_aid", "numCCMedAidCont", "Medical aid contributions (cost to company)"),
         &In::employerMedicalAid},
        {amount("other_fringe_benefits", "numOTaxFB", "Other taxable f/benefits"), &In::otherFringeBenefits},
        {amount("medical_deductions", "numMedDeduct", "Medical deductions"), &In::medicalDeductions},
        {amount("ra_deduction", "numRADeduct", "R/A ded. (directive?)"), &In::raDeduction},
        // Option3: "&No" (index 1 on the window) gives "n", "&Yes" (index 0) "y".
        {{"ra_directive", "Option3", "R/A ded. (directive?)", Kind::Choice, 0, 0, 0, 1, RaDirectiveNo, "n|y"},
         &In::raDirective},
    }};
    // The keys of each row in the order description, amount, cost to company; `controls` and
    // kOtherExpensePlaces follow the same order, so one index picks matching entries in all three.
    const char* const keys[OtherExpenseRows][3] = {
        {"other_expense_1_description", "other_expense_1", "other_expense_1_company"},
        {"other_expense_2_description", "other_expense_2", "other_expense_2_company"},
        {"other_expense_3_description", "other_expense_3", "other_expense_3_company"},
        {"other_expense_4_description", "other_expense_4", "other_expense_4_company"},
    };
    const char* const controls[OtherExpenseRows][3] = {
        {"txtOtherDet(0)", "numOtherDet(0)", "numOtherDetCC(0)"},
        {"txtOtherDet(1)", "numOtherDet(1)", "numOtherDetCC(1)"},
        {"txtOtherDet(2)", "numOtherDet(2)", "numOtherDetCC(2)"},
        {"txtOtherDet(3)", "numOtherDet(3)", "numOtherDetCC(3)"},
    };
    for (int i = 0; i < OtherExpenseRows; ++i) {
        // Each row takes three slots from 13: row 0 fills 13, 14 and 15, and row 3 fills 22, 23
        // and 24, the last slot of the 25.
        const std::size_t row = 13 + 3 * static_cast<std::size_t>(i);
        const auto& places = kOtherExpensePlaces[static_cast<std::size_t>(i)];
        // Every description field shares the one caption, and the screen-reader names of the
        // window tell the four rows apart.
        f[row] = {{keys[i][0], controls[i][0], OtherExpensesCaption, Kind::Text, 0, DescriptionLength, 0, 0, 0},
                  In::OtherExpenseTexts[static_cast<std::size_t>(i)]};
        f[row + 1] = {amount(keys[i][1], controls[i][1], OtherExpensesCaption),
                      In::OtherExpenseAmounts[static_cast<std::size_t>(i)]};
        f[row + 2] = {amount(keys[i][2], controls[i][2], "Other Expenses : (cost to company)"),
                      In::OtherExpenseCompanyAmounts[static_cast<std::size_t>(i)]};
        // Each of the three fields records its place in the "other_expenses" list: member 0 the
        // description, 1 the amount, 2 the company amount.
        for (std::size_t member = 0; member < 3; ++member) f[row + member].info.inList = &places[member];
    }
    return f;
}

// The two forward windows share kForwardFields (see packageFieldsOf), so both use the amount
// caption of PackageWindows[2].
constexpr Fields kNettarMonthlyFields = packageFields(PackageWindows[0].amountLabel);
constexpr Fields kNettarAnnualFields = packageFields(PackageWindows[1].amountLabel);
constexpr Fields kForwardFields = packageFields(PackageWindows[2].amountLabel);

// An entry with no `to` is a read-only copy shown in the company's column, and an entry with a
// `to` writes into that input. The order is relied on: costToCompanyCopies drops entry 0 for
// gross-up windows, and copyToCostToCompany reads entries 3 to 6 as other-expense rows 0 to 3.
constexpr CostToCompanyCopy kCopies[] = {
    {"amount", "numCCNetMonSalReq", nullptr},  // forward windows only
    {"travel_allowance", "numCCTravAll", nullptr},
    {"other_fringe_benefits", "numCCOTaxFB", nullptr},
    {"other_expense_1", "numOtherDetCC(0)", "other_expense_1_company"},
    {"other_expense_2", "numOtherDetCC(1)", "other_expense_2_company"},
    {"other_expense_3", "numOtherDetCC(2)", "other_expense_3_company"},
    {"other_expense_4", "numOtherDetCC(3)", "other_expense_4_company"},
};

// The result rows of a window kind of direction D: the cash salary first in
// a gross-up, the gross salary (gross-up) or the take-home pay (forward)
// after the tax.
template <class M, PackageDirection D>
constexpr auto packageResults() {
    // The nine rows both directions share. ra_used has no control: its figure reaches the window
    // through the R/A deduction input, which calculate overwrites.
    const std::array<ResultField<M>, 9> deductions{{
        {{"employee_pension", "numPenDeduct", "Pension deducted", 2},
         [](const M& m) { return m.result.figures.employeePension; }},
        {{"employer_pension", "numCCPenDeduct", "Pension (cost to company)", 2},
         [](const M& m) { return m.result.figures.employerPension; }},
        {{"employee_provident", "numProvFund", "Provident fund", 2},
         [](const M& m) { return m.result.figures.employeeProvident; }},
        {{"employer_provident", "numCCProvFund", "Provident fund (cost to company)", 2},
         [](const M& m) { return m.result.figures.employerProvident; }},
        // shown in the R/A deduction's own field, which carries it into the next calculation
        {{"ra_used", "", "R/A used", 2}, [](const M& m) { return m.result.figures.raUsed; }},
        {{"uif_employee", "numUIFCont", "UIF contribution", 2},
         [](const M& m) { return m.result.figures.uifEmployee; }},
        {{"uif_employer", "numCCUIFCont", "UIF contribution (cost to company)", 2},
         [](const M& m) { return m.result.figures.uifEmployer; }},
        {{"skills_levy", "numCCSkillLev", "Skills levy", 2}, [](const M& m) { return m.result.figures.skillsLevy; }},
        {{"tax", "numTaxDeduct", "Tax deduction", 2}, [](const M& m) { return m.result.figures.tax; }},
    }};
    // The rows after the salary in both directions. "failed" reads 1 when the calculation stopped
    // early and 0 when it was worked out in full.
    const std::array<ResultField<M>, 8> totals{{
        {{"total_cost", "numTotCostComp", "Total cost to company R", 2}, [](const M& m) { return m.result.totalCost; }},
        {{"once_off", "numOnceOff", OnceOffBefore, 2, false, nullptr, "Once-off cost of the company car"}, [](const M& m) { return m.result.onceOff; }},
        {{"taxable_medical", "", "Taxable medical benefit", 2}, [](const M& m) { return m.result.medical.taxable; }},
        {{"tax_free_medical", "", "Tax-free medical amount", 2}, [](const M& m) { return m.result.medical.taxFree; }},
        {{"ra_limit_a", "", "R/A limit A", 2}, [](const M& m) { return m.result.figures.raLimitA; }},
        {{"ra_limit_c", "", "R/A limit C", 2}, [](const M& m) { return m.result.figures.raLimitC; }},
        {{"nrfi", "", "Non-retirement funding income", 2}, [](const M& m) { return m.result.figures.nrfi; }},
        {{"failed", "", "Stopped early", 0, true}, [](const M& m) { return m.result.failed ? 1.0 : 0.0; }},
    }};
    using One = std::array<ResultField<M>, 1>;
    // A gross-up has 19 rows (cash salary, 9 deductions, gross salary, 8 totals), and a forward
    // package has 18. gross_salary and take_home both read result.grossSalary into control
    // numGrossSal.
    if constexpr (D == PackageDirection::GrossUp)
        return joinRows(One{{{{"cash_salary", "", "Cash salary", 2},
                               [](const M& m) { return m.result.figures.cashSalary; }}}},
                        deductions,
                        One{{{{"gross_salary", "numGrossSal", "Gross salary", 2},
                               [](const M& m) { return m.result.grossSalary; }}}},
                        totals);
    else
        return joinRows(deductions,
                        One{{{{"take_home", "numGrossSal", "Net salary(take-home)", 2},
                               [](const M& m) { return m.result.grossSalary; }}}},
                        totals);
}
// One constexpr table per model and direction, used both by the model's ModelTable and by the
// zero-amount path of calculate.
template <class M, PackageDirection D>
constexpr auto kPackageResults = packageResults<M, D>();

// The annual figure of a period's amount.
double annual(PackagePeriod period, double x) { return period == PackagePeriod::Month ? 12 * x : x; }

}  // namespace

// The message of a gross-up whose search finds no cash salary; the search's upper bound is printed
// with no decimals.
std::string unreachableMessage() {
    return "The net salary required cannot be reached: with these contribution rates no cash salary up to R " +
           formatNumber(MaximumCashSalary, 0) + " leaves more than it after tax and contributions.";
}

// Returns nothing when the figures are worked out or the amount is 0. It returns a CheckFailure,
// focused on the amount field, when the fringe benefits exceed the net pay or the gross-up search
// fails. Either way result.failed is true after a failure.
std::optional<CheckFailure> SalaryPackage::calculate() {
    // changed_ names the inputs this calculation rewrites, so it starts empty on each call.
    changed_.clear();
    // Capped before packageTerms so the medical cap counts at most 2 principal members: an entry
    // of 3 is worked out as 2, and the flag lets the window show PrincipalMembersMessage after the
    // calculation.
    principalMembersCapped_ = input.principalMembers > 2;
    if (principalMembersCapped_) {
        input.principalMembers = 2;
        changed_.push_back("principal_members");
    }
    // Every result starts at 0: a calculation that stops early shows no
    // figure of an earlier one.
    result = PackageResults{};
    const PackageWindowInfo& w = info();
    const bool grossUp = w.direction == PackageDirection::GrossUp;

    // The working holds the steps of this calculation alone; every rule below writes into it
    // through `steps`.
    working.clear();
    const Steps steps(&working);

    // An amount of 0 runs no rule. Each result row except "failed" gets a 0 step saying why, and
    // the call returns without a CheckFailure, so no check message is shown.
    if (input.amount == 0) {
        using Rows = std::span<const ResultField<SalaryPackage>>;
        const Rows rows = grossUp ? Rows(kPackageResults<SalaryPackage, PackageDirection::GrossUp>)
                                  : Rows(kPackageResults<SalaryPackage, PackageDirection::Forward>);
        for (const ResultField<SalaryPackage>& row : rows) {
            // "failed" is left for the end, so it is recorded once, as a flag step.
            if (std::string_view(row.info.key) == "failed") continue;
            steps.result(row.info.key);
            steps(0.0, [&] { return std::string(w.amountLabel) + " is 0: not worked out"; });
        }
        steps.result("failed");
        // The flag step gives back its value, 1.0, so result.failed becomes true.
        result.failed = steps.as(StepKind::Flag)(1.0, [&] { return std::string(w.amountLabel) + " is 0: the calculation stops"; }) != 0;
        return std::nullopt;
    }
    const double otherExpenses = input.otherExpenses();
    // Example: net pay 10 000, travel 3 000, other fringe 2 000, other expenses 6 000, R/A 500
    // give 3 000 + 2 000 + 6 000 − 500 = 10 500. That is above 10 000, so a gross-up stops here; a
    // forward package is not checked.
    const double fringe = input.travelAllowance + input.otherFringeBenefits + otherExpenses - input.raDeduction;
    if (grossUp && fringe > input.amount) {
        result.failed = true;
        return CheckFailure{"", FringeBenefitsMessage, "amount", CheckFailure::Focus::Field, false};
    }
    // The age rule: below senior age the medical deductions count for nothing. The input itself is
    // set to 0, and the key is recorded in changed_.
    if (!isSenior(input.age)) {
        input.medicalDeductions = 0;
        changed_.push_back("medical_deductions");
    }

    // Built only after the cap and the age rule, as packageTerms expects its input already
    // checked.
    const PackageTerms terms = packageTerms(input, settings, w.period, w.direction, steps);
    if (grossUp) {
        // An empty result means no cash salary within the search's bound gives more than the
        // required net pay.
        const std::optional<PackageFigures> found = cashSalarySearch(terms, input.amount);
        if (!found) {
            result.failed = true;
            return CheckFailure{"", unreachableMessage(), "amount", CheckFailure::Focus::Field, false};
        }
        // The search keeps no steps: the pass it stopped at is made once more
        // to keep them, and gives the same figures.
        result.figures = grossUpPass(terms, found->cashSalary, nullptr, steps);
        // The cash salary's own steps follow the pass's steps: the required amount, then the
        // salary found.
        steps.result("cash_salary");
        steps(input.amount, w.amountLabel);
        steps(result.figures.cashSalary,
              "The cash salary found: the first whole rand, counting from R 1, whose net pay is more than that");
    } else {
        // A forward package needs no search; the total package goes straight into its one pass.
        result.figures = forwardPass(terms, input.amount, nullptr, steps);
    }
    // The medical split is worked out once in packageTerms and is the same for every pass.
    result.medical = terms.medical;
    const PackageFigures& f = result.figures;
    // With directive "n" this is the R/A after the cap. Writing it back makes the R/A field show
    // it and start the next calculation from it.
    input.raDeduction = f.raUsed;
    changed_.push_back("ra_deduction");

    // The gross salary, the take-home pay and the total cost add up the
    // fields as they show their values; the other expenses are the unrounded sum.
    const double pension = shownValue(f.employeePension), provident = shownValue(f.employeeProvident),
                 uif = shownValue(f.uifEmployee), tax = shownValue(f.tax),
                 medicalDeductions = shownValue(input.medicalDeductions), medicalAid = shownValue(input.medicalAid),
                 employerMedicalAid = shownValue(input.employerMedicalAid),
                 employerPension = shownValue(f.employerPension), employerProvident = shownValue(f.employerProvident),
                 employerUif = shownValue(f.uifEmployer), skillsLevy = shownValue(f.skillsLevy),
                 carCost = shownValue(input.carCost);
    // The wording of the amount's step, used for the salary and again for a forward total cost.
    const auto asShown = [&] { return std::string(w.amountLabel) + ", as shown"; };

    steps.result(grossUp ? "gross_salary" : "take_home");
    // steps(...) gives back the value it records, so amountShown is the rounded amount.
    const double amountShown = steps(shownValue(input.amount), asShown);
    if (grossUp) {
        // Gross salary is net pay plus everything deducted from it. Example: net 10 000, pension
        // 675, UIF 100, tax 1 500, all else 0 gives 12 275.
        result.grossSalary = sumStep(steps, {{'+', "", amountShown},
                                             {'+', "pension", pension},
                                             {'+', "medical deductions", medicalDeductions},
                                             {'+', "UIF", uif},
                                             {'+', "tax", tax},
                                             {'+', "other expenses", otherExpenses},
                                             {'+', "provident fund", provident},
                                             {'+', "medical aid", medicalAid}});
    } else {
        const double fringeShown = shownValue(input.otherFringeBenefits);
        // Take-home pay is the package less everything paid out of it. Example: package 20 000,
        // medical aid 1 000, pension 1 500, UIF 177.12, tax 3 000, employer's medical aid 1 000,
        // all else 0 gives 13 322.88. The travel allowance is not taken off.
        result.grossSalary = sumStep(steps, {{'+', "", amountShown},
                                             {'-', "medical aid", medicalAid},
                                             {'-', "other fringe benefits", fringeShown},
                                             {'-', "pension", pension},
                                             {'-', "provident fund", provident},
                                             {'-', "medical deductions", medicalDeductions},
                                             {'-', "UIF", uif},
                                             {'-', "tax", tax},
                                             {'-', "employer's medical aid", employerMedicalAid}});
    }

    // The once-off note: a company car whose cost the company does not carry
    // per period costs its value once.
    steps.result("once_off");
    // Example: car value 300 000 with cost 0 gives a once-off 300 000. The same car with a cost of
    // 5 000 gives 0. The once-off is not added into the total cost.
    if (input.carValue > 0 && input.carCost == 0)
        result.onceOff = steps(input.carValue, "The company car's value, as no cost to the company is entered");
    else
        result.onceOff = steps(0.0, input.carValue > 0 ? "The car's cost to the company is entered: no once-off cost"
                                                       : "No company car: no once-off cost");

    steps.result("total_cost");
    if (grossUp) {
        // The gross salary holds the unrounded other expenses, so it is rounded again before it
        // enters the total, which then matches the fields.
        const double gross = steps(shownValue(result.grossSalary), "Gross salary, as shown");
        result.totalCost = sumStep(steps, {{'+', "gross salary", gross},
                                           {'+', "employer's medical aid", employerMedicalAid},
                                           {'+', "employer's pension", employerPension},
                                           {'+', "employer's UIF", employerUif},
                                           {'+', "skills levy", skillsLevy},
                                           {'+', "company car", carCost},
                                           {'+', "employer's provident fund", employerProvident}});
    } else {
        // The forward total adds no employer's medical aid: the take-home pay has it taken off the
        // package instead.
        const double package = steps(amountShown, asShown);
        result.totalCost = sumStep(steps, {{'+', "total package", package},
                                           {'+', "employer's pension", employerPension},
                                           {'+', "employer's provident fund", employerProvident},
                                           {'+', "employer's UIF", employerUif},
                                           {'+', "skills levy", skillsLevy},
                                           {'+', "company car", carCost}});
    }

    steps.result("failed");
    // The flag step of 0 records a full calculation and leaves result.failed false.
    result.failed = steps.as(StepKind::Flag)(0.0, "Worked out in full") != 0;
    return std::nullopt;
}

// Forward windows get all seven copies. Gross-up windows get six, without the copy of the amount,
// whose first entry is the only one marked forward-only.
std::span<const CostToCompanyCopy> SalaryPackage::costToCompanyCopies() const {
    const std::span<const CostToCompanyCopy> all = kCopies;
    return info().direction == PackageDirection::Forward ? all : all.subspan(1);
}

// Only the four other-expense amounts copy into an input. The row's amount is written into its
// company amount, and the company key is returned so the window reloads that field. Any other key
// returns nothing and changes nothing.
std::vector<std::string_view> SalaryPackage::copyToCostToCompany(std::string_view key) {
    for (int i = 0; i < OtherExpenseRows; ++i) {
        // Rows 0 to 3 sit at kCopies entries 3 to 6.
        const CostToCompanyCopy& copy = kCopies[3 + i];
        if (key == copy.from) {
            input.*PackageInput::OtherExpenseCompanyAmounts[static_cast<std::size_t>(i)] = input.otherExpense(i);
            return {copy.to};
        }
    }
    return {};
}

// The line under A, in annual figures whatever the window's period. The sign is chosen from
// RaLimitA less the annual pension, and the amount after it is the absolute value of limit A. A
// limit A of −1 300 prints "= - R" and then 1 300.
std::string SalaryPackage::raExplanationA() const {
    const PackagePeriod period = info().period;
    const double pension = annual(period, result.figures.employeePension);
    const double limitA = annual(period, result.figures.raLimitA);
    return "ie: R 3 500 - R" + formatNumber(pension, 2) + (RaLimitA - pension >= 0 ? " = R" : " = - R") +
           formatNumber(std::fabs(limitA), 2);
}

// The line under C: the annual non-retirement funding income, times 15 %, gives the annual limit
// C, each made annual for a monthly window.
std::string SalaryPackage::raExplanationC() const {
    const PackagePeriod period = info().period;
    return "ie: R " + formatNumber(annual(period, result.figures.nrfi), 2) + " X 15% = R" +
           formatNumber(annual(period, result.figures.raLimitC), 2);
}

namespace {

constexpr auto T = PrintColumnType::Text;
constexpr auto D = PrintColumnType::Double;

// An other-expense row is printed when the rows hold any expense and its own
// amount shows as more than 0; otherwise it is blank, its amounts 0.
bool expensePrinted(const SalaryPackage& m, int row) {
    // Example: a row of 0.004 shows as 0, so it prints blank even when another row holds an
    // expense.
    return m.input.otherExpenses() > 0 && shownValue(m.input.otherExpense(row)) > 0;
}

// Per row, the print fields of the description, the "R" sign, the amount and the company amount.
constexpr const char* kExpenseFields[OtherExpenseRows][4] = {{"ODedTxt0", "ODedR0", "ODedNum0", "ODedNumCC0"},
                                                              {"ODedTxt1", "ODedR1", "ODedNum1", "ODedNumCC1"},
                                                              {"ODedTxt2", "ODedR2", "ODedNum2", "ODedNumCC2"},
                                                              {"ODedTxt3", "ODedR3", "ODedNum3", "ODedNumCC3"}};

// kExpenseFields and the four expenseRow calls in kPackagePrint both assume exactly four rows.
static_assert(OtherExpenseRows == 4, "the SalPackage table has four other-expense rows");

// ODedTxt, ODedR, ODedNum and ODedNumCC of other-expense row `Row`.
template <class M, int Row>
constexpr std::array<PrintField<M>, 4> expenseRow() {
    // Row is a template argument, so the lambdas below capture nothing and the array can be
    // constexpr.
    const auto& name = kExpenseFields[Row];
    return {{
        {{name[0], T},
         [](const M& m) -> PrintValue { return expensePrinted(m, Row) ? m.input.otherExpenseText(Row) : std::string(); }},
        {{name[1], T}, [](const M& m) -> PrintValue { return std::string(expensePrinted(m, Row) ? "R" : ""); }},
        {{name[2], D},
         [](const M& m) -> PrintValue {
             // A blank row's amounts print as the whole number 0 rather than a double.
             return expensePrinted(m, Row) ? PrintValue(shownValue(m.input.otherExpense(Row))) : PrintValue(std::int16_t(0));
         }},
        {{name[3], D},
         [](const M& m) -> PrintValue {
             return expensePrinted(m, Row) ? PrintValue(shownValue(m.input.otherExpenseCompany(Row)))
                                           : PrintValue(std::int16_t(0));
         }},
    }};
}

// The "SalPackage" record, from the figures as the window's fields show them.
template <class M>
constexpr auto kPackagePrint = joinRows(
    std::array<PrintField<M>, 28>{{
        {{"MonAnn", T}, [](const M& m) -> PrintValue { return m.info().printTitle; }},
        {{"TPName", T}, [](const M& m) -> PrintValue { return m.printOptions.name; }},
        {{"TPAge", D}, [](const M& m) -> PrintValue { return double(m.input.age); }},
        {{"MonAnnSal", T}, [](const M& m) -> PrintValue { return m.info().amountLabel; }},
        {{"NetMonSal", D}, [](const M& m) -> PrintValue { return shownValue(m.input.amount); }},
        {{"CompCar", D}, [](const M& m) -> PrintValue { return shownValue(m.input.carValue); }},
        {{"CompCarCC", D}, [](const M& m) -> PrintValue { return shownValue(m.input.carCost); }},
        {{"TravAll", D}, [](const M& m) -> PrintValue { return shownValue(m.input.travelAllowance); }},
        {{"TravAllCC", D}, [](const M& m) -> PrintValue { return shownValue(m.input.travelAllowance); }},
        {{"MedAidCont", D}, [](const M& m) -> PrintValue { return shownValue(m.input.medicalAid); }},
        {{"MedAidContCC", D}, [](const M& m) -> PrintValue { return shownValue(m.input.employerMedicalAid); }},
        {{"PMems", D}, [](const M& m) -> PrintValue { return double(m.input.principalMembers); }},
        {{"AddBens", D}, [](const M& m) -> PrintValue { return double(m.input.additionalBeneficiaries); }},
        {{"TaxFreeMedPrint", D}, [](const M& m) -> PrintValue { return m.result.medical.taxFree; }},
        {{"OtherTaxFB", D}, [](const M& m) -> PrintValue { return shownValue(m.input.otherFringeBenefits); }},
        {{"OtherTaxFBCC", D}, [](const M& m) -> PrintValue { return shownValue(m.input.otherFringeBenefits); }},
        {{"PenDeduct", D}, [](const M& m) -> PrintValue { return shownValue(m.result.figures.employeePension); }},
        {{"PenDeductCC", D}, [](const M& m) -> PrintValue { return shownValue(m.result.figures.employerPension); }},
        {{"ProvDeduct", D}, [](const M& m) -> PrintValue { return shownValue(m.result.figures.employeeProvident); }},
        {{"ProvDeductCC", D}, [](const M& m) -> PrintValue { return shownValue(m.result.figures.employerProvident); }},
        {{"RADirective", T},
         [](const M& m) -> PrintValue {
             // Any directive other than RaDirectiveNo prints "Yes".
             return m.input.raDirective == RaDirectiveNo ? "No" : "Yes";
         }},
        {{"RADeduct", D}, [](const M& m) -> PrintValue { return shownValue(m.input.raDeduction); }},
        {{"MedDeduct", D}, [](const M& m) -> PrintValue { return shownValue(m.input.medicalDeductions); }},
        {{"UIFCont", D}, [](const M& m) -> PrintValue { return shownValue(m.result.figures.uifEmployee); }},
        {{"UIFContCC", D}, [](const M& m) -> PrintValue { return shownValue(m.result.figures.uifEmployer); }},
        {{"SkillLevy", D}, [](const M& m) -> PrintValue { return shownValue(m.result.figures.skillsLevy); }},
        {{"TaxDeduct", D}, [](const M& m) -> PrintValue { return shownValue(m.result.figures.tax); }},
        {{"OEXPTXT", T},
         [](const M& m) -> PrintValue {
             // The caption is printed once, and only under the same condition as the first half of
             // expensePrinted.
             return m.input.otherExpenses() > 0 ? OtherExpensesCaption : "";
         }},
    }},
    expenseRow<M, 0>(), expenseRow<M, 1>(), expenseRow<M, 2>(), expenseRow<M, 3>(),
    std::array<PrintField<M>, 4>{{
        {{"GSal", D}, [](const M& m) -> PrintValue { return shownValue(m.result.grossSalary); }},
        {{"TotCostComp", D}, [](const M& m) -> PrintValue { return shownValue(m.result.totalCost); }},
        {{"PlusCompCar1", T},
         [](const M& m) -> PrintValue {
             // The once-off words are split over two print fields: PlusCompCar1 gives the amount,
             // and PlusCompCar2 gives OnceOffAfter. Both are blank when the once-off shows as 0.
             return shownValue(m.result.onceOff) > 0 ? "(plus a 'once-off' cost of R " + formatShortestFixed(shownValue(m.result.onceOff)) : std::string();
         }},
        {{"PlusCompCar2", T},
         [](const M& m) -> PrintValue {
             return shownValue(m.result.onceOff) > 0 ? OnceOffAfter : "";
         }},
    }});

}  // namespace

namespace {

// Both forward windows fall to the default and share one field table.
constexpr std::span<const InputField<PackageInput>> packageFieldsOf(PackageWindow w) {
    switch (w) {
    case PackageWindow::NettarMonthly: return kNettarMonthlyFields;
    case PackageWindow::NettarAnnual: return kNettarAnnualFields;
    default: return kForwardFields;
    }
}

}  // namespace

// The table of each window: its fields, the result rows of its direction, its report and the print
// record, fixed at compile time by constinit.
template <PackageWindow W>
constinit const ModelTable<SalaryPackageModel<W>> SalaryPackageModel<W>::table{
    packageFieldsOf(W), kPackageResults<SalaryPackageModel<W>, packageWindowInfo(W).direction>,
    packageWindowInfo(W).report, kPackagePrint<SalaryPackageModel<W>>};

// The four windows' models and tables are instantiated here, where the templates they need are
// defined.
template class SalaryPackageModel<PackageWindow::NettarMonthly>;
template class SalaryPackageModel<PackageWindow::NettarAnnual>;
template class SalaryPackageModel<PackageWindow::ZarizerOduMonthly>;
template class SalaryPackageModel<PackageWindow::ZarizerOduAnnual>;

}  // namespace nettar
