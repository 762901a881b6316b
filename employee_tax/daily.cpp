#include "daily.h"

#include "engine/scale.h"
#include "engine/taxyear.h"

namespace nettar {

namespace {

using Kind = FieldSpec::Kind;

constexpr FieldSpec kFields[] = {
    {"age", "silgEdit23", "Age", Kind::Whole, 0, 3, 0, 999, 0},
    {"remuneration", "sidbEdit1", "Remuneration/salary", Kind::Decimal, 2, 7, 0, 9999999.99, 0},
    {"commissions", "sidbEdit3", "Commissions", Kind::Decimal, 2, 7, 0, 9999999.99, 0},
    {"bonus", "sidbEdit4", "Bonus", Kind::Decimal, 2, 7, 0, 9999999.99, 0},
    {"travel_allowance", "sidbEdit6", "Travel allowance received", Kind::Decimal, 2, 7, 0, 9999999.99, 0},
    {"medical_aid", "silgEdit24", "Medical aid contributions", Kind::Whole, 0, 6, 0, 999999, 0},
    {"pension", "silgEdit25", "Allowable pension contributions", Kind::Whole, 0, 8, 0, 99999999, 0},
    {"retirement_annuity", "silgEdit26", "Allowable R/A contributions", Kind::Whole, 0, 8, 0, 99999999, 0},
};

constexpr ResultSpec kResults[] = {
    {"tax_deduction", "sidbEdit2", "Tax deduction", 2},
    {"uif_employee", "numMAns1", "UIF contribution Employee", 2},
    {"uif_employer", "numMAns2", "UIF contribution Employer", 2},
    {"sdl", "numMAns3", "S.D.L.", 2},
};

constexpr double kTaxDays = 261;
constexpr double kUifDays = 200;

}  // namespace

std::span<const FieldSpec> dailyFields() { return kFields; }
std::span<const ResultSpec> dailyResults() { return kResults; }

double dailyUifLimit(double uifMonthlyLimit) { return (uifMonthlyLimit * 12) / kUifDays; }

DailyResult DailyCalc(const DailyInput& in) {
    DailyResult r;
    r.medicalAid = medicalAidUsed(in);
    r.taxableTravelAllowance = in.travelAllowance * TaxableTravelShare;
    const double dailyTaxable = periodTaxable(in, r.taxableTravelAllowance, r.medicalAid);
    r.annual = dailyTaxable * kTaxDays;
    r.taxWithBonus = scaleTax(r.annual + in.bonus);
    r.taxWithoutBonus = scaleTax(r.annual);
    r.rebate = rebateForAge(in.age);
    const double deduction = (r.taxWithoutBonus - r.rebate) / kTaxDays + (r.taxWithBonus - r.taxWithoutBonus);
    r.taxDeduction = deduction < 0 ? 0.0 : deduction;
    return r;
}

std::optional<CheckFailure> DailyModel::calculate() {
    result = DailyCalc(input);
    input.medicalAid = result.medicalAid;
    contributions = ContributionsCalc(input, settings, dailyUifLimit(settings.uifMonthlyLimit));
    return std::nullopt;
}

PrintRecord DailyModel::print() const {
    const std::int16_t lang = printLanguage;
    PrintRecord r;
    r.reserve(28);
    print::addHeader(r, lang, "Daily Check", "Daaglikse Inkomste", employeeName, input.age, input.remuneration,
                     input.commissions);
    print::add(r, "TravAll", print::pick(lang, "Travel allowance ", "Reistoelae "));
    print::add(r, "RecBefNum", input.travelAllowance);
    print::addBonus(r, lang, input.bonus);
    print::addDeductions(r, lang, input.medicalAid, input.pension, input.retirementAnnuity);
    print::add(r, "Total", print::pick(lang, "Tax deduction", "Total"));
    print::add(r, "TotalNum", result.taxDeduction);
    print::addContributions(r, lang, contributions);
    print::addEnd(r, lang);
    return r;
}

}  // namespace nettar
