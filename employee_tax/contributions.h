// What the four employee-tax windows share: the contributions step of the
// monthly, weekly and daily windows (UIF of employee and employer, skills
// levy), their working settings, the print language and the parts of the
// print records that are the same in all four.
#pragma once

#include <cstdint>
#include <string>

#include "engine/fieldspec.h"
#include "engine/printrecord.h"

namespace nettar {

// The four Setup values a monthly, weekly or daily window works with: rates in
// percent, the UIF limit in rands a month. The window fills them from the
// settings store when it opens.
struct WorkingSettings {
    double employeeUifPct = 0;
    double employerUifPct = 0;
    double skillsLevyPct = 0;
    double uifMonthlyLimit = 0;
    bool operator==(const WorkingSettings&) const = default;
};

// The stored inputs all four windows have: the age and seven amounts of the
// window's period (rands; whole or with cents as the window's fields take them).
struct EmployeeTaxInput {
    std::int16_t age = 0;
    double remuneration = 0;
    double commissions = 0;
    double bonus = 0;
    double travelAllowance = 0;
    double medicalAid = 0;  // counts only from age 65
    double pension = 0;
    double retirementAnnuity = 0;
};

// The medical aid contributions a calculation uses: 0 under 65. The windows'
// stored value takes this at Calculate.
double medicalAidUsed(const EmployeeTaxInput& input);

// The period's taxable income: remuneration + commissions + taxable travel
// allowance - medical - pension - R/A, in that order.
double periodTaxable(const EmployeeTaxInput& input, double taxableTravelAllowance, double medicalAid);

// The working values of the weekly and daily calculations.
struct PeriodTaxResult {
    double taxableTravelAllowance = 0;  // travel allowance x 0.6
    double annual = 0;                  // the period's taxable income made a year
    double rebate = 0;
    double taxWithBonus = 0;     // scale tax, before the rebate
    double taxWithoutBonus = 0;  // the same without the bonus
    double taxDeduction = 0;
    double medicalAid = 0;  // the medical aid used: 0 under 65
};

struct ContributionsResult {
    double uifEmployee = 0;
    double uifEmployer = 0;
    double skillsLevy = 0;
    bool operator==(const ContributionsResult&) const = default;
};

// ContributionsCalc. `uifLimitOfPeriod` is the UIF ceiling of the window's
// period (the monthly limit as it is, x 12 / 52 for a week, x 12 / 200 for a
// day). The UIF base is remuneration + bonus + 0.6 x travel allowance (no
// commissions), capped at the limit; the levy has no ceiling and is taken on
// that base less pension and R/A plus commissions. Products before the
// division by 100; nothing rounded.
ContributionsResult ContributionsCalc(const EmployeeTaxInput& input, const WorkingSettings& settings,
                                      double uifLimitOfPeriod);

// PrintLanguage of an employee-tax window.
inline constexpr std::int16_t PrintEnglish = 0;
inline constexpr std::int16_t PrintAfrikaans = 1;

// A window's entry in the print catalogue.
struct ReportInfo {
    const char* table;       // print table
    const char* reportFile;  // layout, relative to the program folder
    const char* title;       // report window title
};

// The name field of the print panel (at most 50 characters).
inline constexpr FieldSpec EmployeeNameFieldSpec{
    "employee_name", "Text1", "Employee name :", FieldSpec::Kind::Text, 0, 50, 0, 0, 0};

// The number a two-decimal result field shows, as reading the field back
// gives it: the print records of the monthly, weekly and daily windows take
// the UIF and levy figures from their fields, not the unrounded results.
double shownValue(double result);

namespace print {

// Appends one (field, value) pair.
inline void add(PrintRecord& record, const char* field, PrintValue value) {
    record.emplace_back(field, std::move(value));
}
inline const char* pick(std::int16_t language, const char* english, const char* afrikaans) {
    return language == PrintAfrikaans ? afrikaans : english;
}

// TypeAM, Employee, Age, AgeNum, Sal, SalNum, DirFees, DirFeesNum.
void addHeader(PrintRecord& record, std::int16_t language, const char* typeEnglish,
               const char* typeAfrikaans, const std::string& employeeName, std::int16_t age,
               double remuneration, double commissions);
// Bonus, BonusNum.
void addBonus(PrintRecord& record, std::int16_t language, double bonus);
// MedExp, MedExpNum, PenCont, PenContNum, RACont, RAContNum.
void addDeductions(PrintRecord& record, std::int16_t language, double medicalAid, double pension,
                   double retirementAnnuity);
// UIFEMPE, UIFEMPENum, UIFEMPR, UIFEMPRNum, SDL, SDLNum: the numbers the
// result fields show for `contributions`.
void addContributions(PrintRecord& record, std::int16_t language, const ContributionsResult& contributions);
// EOE.
void addEnd(PrintRecord& record, std::int16_t language);

}  // namespace print

}  // namespace nettar
