// The salary-package rules shared by the four package windows: a gross-up
// (from a required net pay back to the gross salary) and a forward package
// (from a total package amount to the take-home pay), each for a month or a
// year. All amounts are rands of the window's period unless a name says
// otherwise; nothing is rounded while it is worked out.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/setup.h"
#include "engine/working.h"

namespace nettar {

enum class PackagePeriod { Month, Year };
enum class PackageDirection { GrossUp, Forward };

inline constexpr std::int16_t RaDirectiveNo = 0;   // "n": the R/A used is capped at the maximum
inline constexpr std::int16_t RaDirectiveYes = 1;  // "y": the R/A entered is used whatever the maximum

inline constexpr int OtherExpenseRows = 4;

// A window's stored inputs. The other-expense rows are single members so that
// each can be bound to its own field.
struct PackageInput {
    std::int16_t age = 0;
    double amount = 0;  // net salary required (gross-up) or total package amount (forward)
    double carValue = 0;  // the car's value, not per period
    double carCost = 0;   // the car's cost to the company
    double travelAllowance = 0;
    double medicalAid = 0;  // employee's contributions
    std::int16_t principalMembers = 0;  // principal member and first beneficiary, 0 to 2
    std::int16_t additionalBeneficiaries = 0;
    double employerMedicalAid = 0;
    double otherFringeBenefits = 0;  // other taxable fringe benefits
    double medicalDeductions = 0;    // counts only from age 65
    double raDeduction = 0;          // R/A entered; after a calculation, the R/A used
    std::int16_t raDirective = RaDirectiveNo;
    std::string otherExpenseText1, otherExpenseText2, otherExpenseText3, otherExpenseText4;
    double otherExpense1 = 0, otherExpense2 = 0, otherExpense3 = 0, otherExpense4 = 0;
    // The cost-to-company copies of the rows: printed, used in no figure.
    double otherExpenseCompany1 = 0, otherExpenseCompany2 = 0, otherExpenseCompany3 = 0, otherExpenseCompany4 = 0;

    // Row i (0 to 3) of the other expenses.
    const std::string& otherExpenseText(int i) const { return this->*OtherExpenseTexts[i]; }
    double otherExpense(int i) const { return this->*OtherExpenseAmounts[i]; }
    double otherExpenseCompany(int i) const { return this->*OtherExpenseCompanyAmounts[i]; }
    // The sum of the four other-expense amounts, added in row order.
    double otherExpenses() const;

    static constexpr std::array<std::string PackageInput::*, OtherExpenseRows> OtherExpenseTexts{
        &PackageInput::otherExpenseText1, &PackageInput::otherExpenseText2, &PackageInput::otherExpenseText3,
        &PackageInput::otherExpenseText4};
    static constexpr std::array<double PackageInput::*, OtherExpenseRows> OtherExpenseAmounts{
        &PackageInput::otherExpense1, &PackageInput::otherExpense2, &PackageInput::otherExpense3,
        &PackageInput::otherExpense4};
    static constexpr std::array<double PackageInput::*, OtherExpenseRows> OtherExpenseCompanyAmounts{
        &PackageInput::otherExpenseCompany1, &PackageInput::otherExpenseCompany2,
        &PackageInput::otherExpenseCompany3, &PackageInput::otherExpenseCompany4};
};

// Counts the runs of the income tax scale, the measure of a search's cost.
struct ScaleRunCounter {
    long runs = 0;
};

// The medical split: the employer's contributions above the cap are a taxable
// benefit; up to the cap they are tax-free.
struct MedicalSplit {
    double taxable = 0;    // the taxable medical benefit
    double taxFree = 0;    // the tax-free medical amount
    double forLimitC = 0;  // the medical value that enters the non-retirement funding income
};

// The figures of one pass of the rules: one gross-up pass at one cash salary,
// or the one pass of a forward package.
struct PackageFigures {
    double cashSalary = 0;  // gross-up only
    double employeePension = 0;
    double employerPension = 0;
    double employeeProvident = 0;
    double employerProvident = 0;
    double raLimitA = 0;  // may be negative
    double raLimitC = 0;
    double nrfi = 0;      // the non-retirement funding income N of which limit C is 15 %
    double raUsed = 0;
    double taxableIncome = 0;  // of the period, before the floor at 0
    double tax = 0;
    double uifBase = 0;
    double uifEmployee = 0;
    double uifEmployer = 0;
    double skillsLevy = 0;  // not floored at 0
    double netPay = 0;      // gross-up: what the cash salary leaves the employee
};

// What every pass of one calculation shares: the inputs after the checks and
// the age rule, and the figures worked out before the passes.
struct PackageTerms {
    PackagePeriod period = PackagePeriod::Month;
    SetupRecord settings;
    bool senior = false;  // from age 65
    double rebate = 0;
    double carBenefit = 0;  // K
    MedicalSplit medical;
    double travelAllowance = 0;
    double otherFringeBenefits = 0;
    double otherExpenses = 0;  // gross-up only
    double medicalAid = 0;     // employee's contributions
    double medicalDeductions = 0;  // 0 under 65
    double employerMedicalAid = 0;  // E, forward only
    double raEntered = 0;  // G, the R/A deduction before the calculation
    std::int16_t raDirective = RaDirectiveNo;
};

// ------------------------------------------------------------------ the rules
//
// Each rule takes the place its steps go (`steps`, nothing kept by default).
// A rule that gives a result of the window starts that result's steps itself;
// carBenefit, medicalCap and periodTax add theirs to the result the caller
// has started.

// The company car benefit of the period: 2.5 % of the car's value a month.
double carBenefit(double carValue, PackagePeriod period, Steps steps = {});
// The monthly cap of 570 per principal member and 345 per additional
// beneficiary, times 12 for a year; worked out in doubles.
double medicalCap(std::int16_t principalMembers, std::int16_t additionalBeneficiaries, PackagePeriod period,
                  Steps steps = {});
// Keeps the steps of the taxable medical benefit and the tax-free amount.
MedicalSplit medicalSplit(double employerMedicalAid, double cap, PackageDirection direction, Steps steps = {});
// True when any of the four fund percentages is above 0.
bool hasFundContributions(const SetupRecord& settings);
// The tax of the period on the period's taxable income: made annual, floored
// at 0, taxed by the scale, less the rebate, floored at 0, made the period's.
double periodTax(double taxableIncome, double rebate, PackagePeriod period, ScaleRunCounter* counter = nullptr,
                 Steps steps = {});

// The terms of a calculation of `input`; the caller has made the checks and
// applied the age rule to the medical deductions. Keeps the steps of the
// medical split and the first steps of the tax (the car benefit, the rebate).
PackageTerms packageTerms(const PackageInput& input, const SetupRecord& settings, PackagePeriod period,
                          PackageDirection direction, Steps steps = {});

// One gross-up pass at a whole-rand cash salary. Its steps end the working
// of every figure of the pass; the net pay is kept under the cash salary.
PackageFigures grossUpPass(const PackageTerms& terms, double cashSalary, ScaleRunCounter* counter = nullptr,
                           Steps steps = {});
// The one pass of a forward package of `totalPackage`.
PackageFigures forwardPass(const PackageTerms& terms, double totalPackage, ScaleRunCounter* counter = nullptr,
                           Steps steps = {});

// ------------------------------------------------------------ the working

// One figure of a sum as it went in: its sign ('+' or '-'), its words and
// its amount.
struct SumTerm {
    char sign;
    const char* words;
    double amount;
};
// The words of a sum, "cash salary R 9 000.00 + car benefit R 5 000.00 −
// pension R 675.00"; the terms of 0 after the first are left out.
std::string sumWords(std::initializer_list<SumTerm> terms);
// The step of a sum: the terms added or taken off in their order (the first
// is added), the words `heading` followed by sumWords. The figure and its
// words come from the one list, so they cannot part.
double sumStep(const Steps& steps, std::initializer_list<SumTerm> terms, const char* heading = "");

}  // namespace nettar
