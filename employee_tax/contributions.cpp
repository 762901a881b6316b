#include "contributions.h"

#include "engine/dates.h"
#include "engine/numbers.h"
#include "engine/scale.h"
#include "engine/taxyear.h"

namespace nettar {

double medicalAidUsed(const EmployeeTaxInput& in, const Steps& steps) {
    return steps(isSenior(in.age) ? in.medicalAid : 0.0, [&] {
        return isSenior(in.age) ? "Medical aid contributions " + rands(in.medicalAid) + ": counted from age 65"
                                : "Medical aid contributions count only from age 65: at age " +
                                      std::to_string(in.age) + " none";
    });
}

double taxableTravel(double travelAllowance, const Steps& steps) {
    return steps(TaxableTravelShare * travelAllowance,
                 [&] { return "Travel allowance " + rands(travelAllowance) + ": 60 % of it is taxable"; });
}

double periodTaxable(const EmployeeTaxInput& in, double taxableTravelAllowance, double medicalAid,
                     const Steps& steps, const char* period) {
    return steps(in.remuneration + in.commissions + taxableTravelAllowance - medicalAid - in.pension -
                     in.retirementAnnuity,
                 [&] {
                     return std::string("Taxable income of the ") + period + ": remuneration " + rands(in.remuneration) +
                            " + commissions " + rands(in.commissions) + " + taxable travel " +
                            rands(taxableTravelAllowance) + " − medical " + rands(medicalAid) + " − pension " +
                            rands(in.pension) + " − R/A " + rands(in.retirementAnnuity);
                 });
}

PeriodTaxResult periodScaleTax(const EmployeeTaxInput& in, double periodsInYear, const Steps& steps,
                               const char* period, const std::string& yearWords) {
    PeriodTaxResult r;
    steps.result("tax_deduction");
    r.medicalAid = medicalAidUsed(in, steps);
    r.taxableTravelAllowance = taxableTravel(in.travelAllowance, steps);
    const double taxable = periodTaxable(in, r.taxableTravelAllowance, r.medicalAid, steps, period);
    // (a product is the same whichever factor comes first)
    r.annual = steps(periodsInYear * taxable, [&] { return "Made a year: " + rands(taxable) + " " + yearWords; });
    const double withBonus =
        steps(r.annual + in.bonus, [&] { return "The year's income with the bonus of " + rands(in.bonus); });
    r.taxWithBonus = scaleTax(withBonus, steps);
    r.taxWithoutBonus = scaleTax(r.annual, steps);
    r.rebate = rebateForAge(in.age, steps);
    return r;
}

double yearTaxLessRebate(const PeriodTaxResult& r, const Steps& steps) {
    return steps(r.taxWithoutBonus - r.rebate, [&] {
        return "The year's tax without the bonus " + rands(r.taxWithoutBonus) + " − the rebate " + rands(r.rebate);
    });
}

double taxDeductionOf(double periodShare, double withBonus, double withoutBonus, const Steps& steps) {
    const double bonusTax = steps(withBonus - withoutBonus, [&] {
        return "Tax on the bonus, all of it in this period: " + rands(withBonus) + " − " + rands(withoutBonus);
    });
    const double deduction = steps(periodShare + bonusTax, [&] {
        return "The period's share " + rands(periodShare) + " + the tax on the bonus " + rands(bonusTax);
    });
    return steps(deduction < 0 ? 0.0 : deduction, "Tax deduction, not below R 0");
}

ContributionsResult contributionsCalc(const EmployeeTaxInput& in, const SetupRecord& settings,
                                      double uifLimitOfPeriod, const Steps& steps, const std::string& limitWords) {
    steps.result("uif_employee");
    const double base = steps(in.remuneration + in.bonus + TaxableTravelShare * in.travelAllowance, [&] {
        return "UIF base: remuneration " + rands(in.remuneration) + " + bonus " + rands(in.bonus) + " + 60 % of the travel allowance " +
               rands(in.travelAllowance);
    });
    steps(uifLimitOfPeriod, [&] { return "UIF limit of the period" + limitWords; });
    const double capped = steps(base > uifLimitOfPeriod ? uifLimitOfPeriod : base, "UIF base, not above the limit");
    ContributionsResult r;
    r.uifEmployee = steps(capped * settings.EmployeeUIF / 100.0,
                          [&] { return "Employee's UIF: " + rands(capped) + " × " + percent(settings.EmployeeUIF); });
    steps.result("uif_employer");
    steps(capped, "UIF base, not above the limit (as for the employee)");
    r.uifEmployer = steps(capped * settings.EmployerUIF / 100.0,
                          [&] { return "Employer's UIF: " + rands(capped) + " × " + percent(settings.EmployerUIF); });
    steps.result("sdl");
    const double levyBase = steps(base - (in.pension + in.retirementAnnuity) + in.commissions, [&] {
        return "Levy base: the UIF base " + rands(base) + " (no limit) − pension " + rands(in.pension) + " − R/A " +
               rands(in.retirementAnnuity) + " + commissions " + rands(in.commissions);
    });
    r.skillsLevy = steps(levyBase * (settings.SkillLevy / 100.0),
                         [&] { return "Skills levy: " + rands(levyBase) + " × " + percent(settings.SkillLevy); });
    return r;
}

namespace print {

void addHeader(PrintRecord& r, const PrintOptions& options, const char* typeEnglish, const char* typeAfrikaans,
               const EmployeeTaxInput& in) {
    const std::int16_t language = options.language;
    add(r, "TypeAM", pick(language, typeEnglish, typeAfrikaans));
    add(r, "Employee", std::string(pick(language, " For : ", "Vir : ")) + options.name);
    add(r, "Age", pick(language, "Age : ", "Ouderdom : "));
    add(r, "AgeNum", in.age);
    add(r, "Sal", pick(language, "Remuneration/salary", "Besoldiging"));
    add(r, "SalNum", in.remuneration);
    add(r, "DirFees", pick(language, "Commissions", "Kommissie"));
    add(r, "DirFeesNum", in.commissions);
}

void addBonus(PrintRecord& r, std::int16_t, double bonus) {
    add(r, "Bonus", "Bonus");
    add(r, "BonusNum", bonus);
}

void addDeductions(PrintRecord& r, std::int16_t language, double medicalAid, double pension,
                   double retirementAnnuity) {
    add(r, "MedExp", pick(language, "Medical expenses", "Mediese onkoste"));
    add(r, "MedExpNum", medicalAid);
    add(r, "PenCont", pick(language, "Allowable pension contributions", "Toelaatbare pension bydrae"));
    add(r, "PenContNum", pension);
    add(r, "RACont", pick(language, "Allowable R/A contributions", "Toelaatbare U/T bydrae"));
    add(r, "RAContNum", retirementAnnuity);
}

void addContributions(PrintRecord& r, std::int16_t language, const ContributionsResult& c) {
    add(r, "UIFEMPE", pick(language, "U.I.F. contribution employee", "U.I.F. bydrae werknemer"));
    add(r, "UIFEMPENum", shownValue(c.uifEmployee));
    add(r, "UIFEMPR", pick(language, "U.I.F. contribution employer", "U.I.F. bydrae werkgewer"));
    add(r, "UIFEMPRNum", shownValue(c.uifEmployer));
    add(r, "SDL", "S.D.L.");
    add(r, "SDLNum", shownValue(c.skillsLevy));
}

void addEnd(PrintRecord& r, std::int16_t language) { add(r, "EOE", pick(language, "(E.& O.E.)", "(B.& F.W.)")); }

void addTravelReceived(PrintRecord& r, std::int16_t language, const char* english, const char* afrikaans,
                       double travelAllowance) {
    add(r, "TravAll", pick(language, english, afrikaans));
    add(r, "RecBefNum", travelAllowance);
}

PrintRecord periodRecord(const PrintOptions& options, const char* typeEnglish, const char* typeAfrikaans,
                         const char* travelAfrikaans, const EmployeeTaxInput& in) {
    const std::int16_t language = options.language;
    PrintRecord r;
    r.reserve(32);
    addHeader(r, options, typeEnglish, typeAfrikaans, in);
    addTravelReceived(r, language, "Travel allowance ", travelAfrikaans, in.travelAllowance);
    addBonus(r, language, in.bonus);
    addDeductions(r, language, in.medicalAid, in.pension, in.retirementAnnuity);
    return r;
}

void addDates(PrintRecord& r, std::int16_t language, int startDate, int endDate) {
    add(r, "SDate", pick(language, "Start date", "Begin datum"));
    add(r, "SDateNum", formatDate(startDate));
    add(r, "EDate", pick(language, "End date", "Eind datum"));
    add(r, "EDateNum", formatDate(endDate));
}

void addTaxDeductionTail(PrintRecord& r, std::int16_t language, const char* totalCaption, double taxDeduction,
                         const ContributionsResult& contributions) {
    add(r, "Total", totalCaption);
    add(r, "TotalNum", taxDeduction);
    addContributions(r, language, contributions);
    addEnd(r, language);
}

}  // namespace print

}  // namespace nettar
