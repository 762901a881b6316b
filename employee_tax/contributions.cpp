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

}  // namespace nettar
