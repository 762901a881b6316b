#include "weekly.h"

#include "engine/scale.h"
#include "engine/taxyear.h"

namespace nettar {

namespace {

using Kind = FieldSpec::Kind;

constexpr FieldSpec kFields[] = {
    {"age", "silgEdit14", "Age", Kind::Whole, 0, 3, 0, 999, 0},
    {"remuneration", "sidbEdit2", "Remuneration/salary", Kind::Decimal, 2, 7, 0, 9999999.99, 0},
    {"commissions", "sidbEdit3", "Commissions", Kind::Decimal, 2, 7, 0, 9999999.99, 0},
    {"bonus", "sidbEdit4", "Bonus", Kind::Decimal, 2, 7, 0, 9999999.99, 0},
    {"travel_allowance", "sidbEdit6", "Travel allowance received", Kind::Decimal, 2, 7, 0, 9999999.99, 0},
    {"medical_aid", "silgEdit18", "Medical aid contributions", Kind::Whole, 0, 6, 0, 999999, 0},
    {"pension", "silgEdit19", "Allowable pension contributions", Kind::Whole, 0, 8, 0, 99999999, 0},
    {"retirement_annuity", "silgEdit20", "Allowable R/A contributions", Kind::Whole, 0, 8, 0, 99999999, 0},
    {"normal_days", "silgEdit21", "Normal work week", Kind::Whole, 0, 1, 0, 7, 7},
    {"week_days", "silgEdit22", "This work week", Kind::Whole, 0, 1, 0, 7, 7},
};

constexpr ResultSpec kResults[] = {
    {"tax_deduction", "sidbEdit1", "Tax deduction", 2},
    {"uif_employee", "numMAns1", "UIF contribution Employee", 2},
    {"uif_employer", "numMAns2", "UIF contribution Employer", 2},
    {"sdl", "numMAns3", "S.D.L.", 2},
};

constexpr double kWeeksInYear = 52;

}  // namespace

std::span<const FieldSpec> weeklyFields() { return kFields; }
std::span<const ResultSpec> weeklyResults() { return kResults; }

double weeklyUifLimit(double uifMonthlyLimit) { return (uifMonthlyLimit * 12) / kWeeksInYear; }

WeeklyResult WeeklyCalc(const WeeklyInput& in) {
    WeeklyResult r;
    r.medicalAid = medicalAidUsed(in);
    r.taxableTravelAllowance = in.travelAllowance * TaxableTravelShare;
    const double weeklyTaxable = periodTaxable(in, r.taxableTravelAllowance, r.medicalAid);
    const double normalDays = in.normalDays, weekDays = in.weekDays;
    r.annual = (kWeeksInYear * (normalDays / weekDays)) * weeklyTaxable;
    r.taxWithBonus = scaleTax(r.annual + in.bonus);
    r.taxWithoutBonus = scaleTax(r.annual);
    r.rebate = rebateForAge(in.age);
    const double deduction = (((r.taxWithoutBonus - r.rebate) / kWeeksInYear) * weekDays) / normalDays +
                             (r.taxWithBonus - r.taxWithoutBonus);
    r.taxDeduction = deduction < 0 ? 0.0 : deduction;
    return r;
}

std::optional<CheckFailure> WeeklyModel::calculate() {
    if (input.weekDays > input.normalDays)
        return CheckFailure{IncorrectDaysTitle, WeekLongerThanNormalMessage, "cmdCalculate", "silgEdit22"};
    // With this week at 1 or more, the normal week is too (checked above).
    if (input.weekDays < 1) return CheckFailure{IncorrectDaysTitle, NoDaysThisWeekMessage, "silgEdit22", {}};

    result = WeeklyCalc(input);
    input.medicalAid = result.medicalAid;
    contributions = ContributionsCalc(input, settings, weeklyUifLimit(settings.uifMonthlyLimit));
    return std::nullopt;
}

PrintRecord WeeklyModel::print() const {
    const std::int16_t lang = printLanguage;
    PrintRecord r;
    r.reserve(32);
    print::addHeader(r, lang, "Weekly Check", "Weeklikse Inkomste", employeeName, input.age, input.remuneration,
                     input.commissions);
    print::add(r, "TravAll", print::pick(lang, "Travel allowance ", "Reistoelae ontvang"));
    print::add(r, "RecBefNum", input.travelAllowance);
    print::addBonus(r, lang, input.bonus);
    print::addDeductions(r, lang, input.medicalAid, input.pension, input.retirementAnnuity);
    print::add(r, "SDate", print::pick(lang, "Normal work week", "Normale werk week"));
    print::add(r, "SDateNum", " " + std::to_string(input.normalDays));
    print::add(r, "EDate", print::pick(lang, "This work week", "Hierdie werk week"));
    // The English layout takes the count as text, the Afrikaans one as a number.
    if (lang == PrintAfrikaans)
        print::add(r, "EDateNum", input.weekDays);
    else
        print::add(r, "EDateNum", " " + std::to_string(input.weekDays));
    print::add(r, "Total", "Total");
    print::add(r, "TotalNum", result.taxDeduction);
    print::addContributions(r, lang, contributions);
    print::addEnd(r, lang);
    return r;
}

}  // namespace nettar
