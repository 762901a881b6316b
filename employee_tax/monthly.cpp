#include "monthly.h"

#include "engine/dates.h"
#include "engine/numbers.h"
#include "engine/scale.h"

namespace nettar {

namespace {

using Kind = FieldSpec::Kind;
constexpr double kNoMin = FieldSpec::NoWholeMinimum;

constexpr FieldSpec kFields[] = {
    {"age", "silgEdit9", "Age", Kind::Whole, 0, 3, 0, 999, 0},
    {"remuneration", "silgEdit10", "Remuneration/salary", Kind::Whole, 0, 8, kNoMin, 99999999, 0},
    {"commissions", "silgEdit11", "Commissions", Kind::Whole, 0, 8, kNoMin, 99999999, 0},
    {"bonus", "silgEdit12", "Bonus", Kind::Whole, 0, 8, kNoMin, 99999999, 0},
    {"travel_allowance", "silgEdit13", "Travel Allowance R", Kind::Whole, 0, 8, kNoMin, 99999999, 0},
    {"medical_aid", "silgEdit15", "Medical aid contributions", Kind::Whole, 0, 8, kNoMin, 99999999, 0},
    {"pension", "silgEdit16", "Allowable pension contributions", Kind::Whole, 0, 8, kNoMin, 99999999, 0},
    {"retirement_annuity", "silgEdit17", "Allowable R/A contributions", Kind::Whole, 0, 8, kNoMin, 99999999, 0},
    {"start_date", "dtMStartDate", "Start date", Kind::Date, 0, 0, TaxYearStart, TaxYearEnd, TaxYearStart},
    {"end_date", "dtMEndDate", "End date", Kind::Date, 0, 0, TaxYearStart, TaxYearEnd, MonthlyDefaultEnd},
};

constexpr ResultSpec kResults[] = {
    {"tax_deduction", "numMAns", "Tax deduction", 2},
    {"uif_employee", "numMAns1", "UIF contribution Employee", 2},
    {"uif_employer", "numMAns2", "UIF contribution Employer", 2},
    {"sdl", "numMAns3", "S.D.L.", 2},
    // Shown in the amount column beside "Travel Allowance R"; the label is
    // for the command line's text output.
    {"taxable_travel_allowance", "numMTAAns", "Taxable travel allowance", 0},
    {"month_days", "", "Month days", 0},
    {"period_days", "", "Period days", 0},
};

int monthDaysOf(int month) {
    int days = 30;
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: days = 31; break;
    default: break;
    }
    if (month == 2) days = 28;  // the tax year's February has 28 days
    return days;
}

}  // namespace

std::span<const FieldSpec> monthlyFields() { return kFields; }
std::span<const ResultSpec> monthlyResults() { return kResults; }

MonthlyResult MonthlyCalc(const MonthlyInput& in) {
    MonthlyResult r;
    r.monthDays = monthDaysOf(civilDate(in.startDate).month);
    r.taxableTravelAllowance = TaxableTravelShare * in.travelAllowance;
    r.medicalAid = medicalAidUsed(in);
    r.periodDays = in.endDate - in.startDate + 1;

    const double monthDays = r.monthDays, periodDays = r.periodDays;
    const double monthlyTaxable = periodTaxable(in, r.taxableTravelAllowance, r.medicalAid);
    // A part month is grossed up to the whole month before it becomes a year;
    // the bonus is not grossed up.
    const double annual = 12 * ((monthDays / periodDays) * monthlyTaxable);
    r.rebate = rebateForAge(in.age);
    auto floor0 = [](double x) { return x < 0 ? 0.0 : x; };
    r.taxWithBonus = floor0(scaleTax(annual + in.bonus) - r.rebate);
    r.taxWithoutBonus = floor0(scaleTax(annual) - r.rebate);
    r.taxDeduction =
        floor0((r.taxWithBonus - r.taxWithoutBonus) + ((r.taxWithoutBonus / 12) * periodDays) / monthDays);
    return r;
}

std::optional<CheckFailure> MonthlyModel::calculate() {
    // The date fields keep both dates inside the tax year; input from outside
    // the window gets the fields' own messages.
    if (input.startDate < TaxYearStart || input.startDate > TaxYearEnd)
        return CheckFailure{IncorrectDateTitle, startDateRangeMessage(), "dtMStartDate", {}};
    if (input.endDate < TaxYearStart || input.endDate > TaxYearEnd)
        return CheckFailure{IncorrectDateTitle, endDateRangeMessage(input.startDate), "dtMEndDate", {}};
    // Every month occurs once in the tax year, so comparing months suffices.
    const CivilDate start = civilDate(input.startDate), end = civilDate(input.endDate);
    if (start.month != end.month) return CheckFailure{IncorrectDateTitle, SameMonthMessage, "dtMEndDate", {}};
    if (start.day > end.day) return CheckFailure{IncorrectDateTitle, StartBeforeEndMessage, "dtMStartDate", {}};

    result = MonthlyCalc(input);
    input.medicalAid = result.medicalAid;
    medicalFieldCleared = !isSenior(input.age);
    taxableTravelShown = roundHalfEven(result.taxableTravelAllowance, 0);
    contributions = ContributionsCalc(input, settings, settings.uifMonthlyLimit);
    return std::nullopt;
}

PrintRecord MonthlyModel::print() const {
    const std::int16_t lang = printLanguage;
    PrintRecord r;
    r.reserve(32);
    print::addHeader(r, lang, "Monthly Check", "Maandelikse Inkomste", employeeName, input.age,
                     input.remuneration, input.commissions);
    print::add(r, "TravAll", print::pick(lang, "Travel allowance ", "Reistoelae "));
    print::add(r, "TravOne", input.travelAllowance);
    print::add(r, "TravTwo", result.taxableTravelAllowance);
    print::addBonus(r, lang, input.bonus);
    print::addDeductions(r, lang, input.medicalAid, input.pension, input.retirementAnnuity);
    print::add(r, "SDate", print::pick(lang, "Start date", "Begin datum"));
    print::add(r, "SDateNum", formatDate(input.startDate));
    print::add(r, "EDate", print::pick(lang, "End date", "Eind datum"));
    print::add(r, "EDateNum", formatDate(input.endDate));
    print::add(r, "Total", "Total");
    print::add(r, "TotalNum", result.taxDeduction);
    print::addContributions(r, lang, contributions);
    print::addEnd(r, lang);
    return r;
}

}  // namespace nettar
