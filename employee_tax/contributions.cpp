#include "contributions.h"

#include "engine/dates.h"
#include "engine/numbers.h"
#include "engine/scale.h"
#include "engine/taxyear.h"

namespace nettar {

double medicalAidUsed(const EmployeeTaxInput& in) { return isSenior(in.age) ? in.medicalAid : 0.0; }

double periodTaxable(const EmployeeTaxInput& in, double taxableTravelAllowance, double medicalAid) {
    return in.remuneration + in.commissions + taxableTravelAllowance - medicalAid - in.pension -
           in.retirementAnnuity;
}

PeriodTaxResult periodScaleTax(const EmployeeTaxInput& in, double periodsInYear) {
    PeriodTaxResult r;
    r.medicalAid = medicalAidUsed(in);
    r.taxableTravelAllowance = in.travelAllowance * TaxableTravelShare;
    // (a product is the same whichever factor comes first)
    r.annual = periodsInYear * periodTaxable(in, r.taxableTravelAllowance, r.medicalAid);
    r.taxWithBonus = scaleTax(r.annual + in.bonus);
    r.taxWithoutBonus = scaleTax(r.annual);
    r.rebate = rebateForAge(in.age);
    return r;
}

ContributionsResult ContributionsCalc(const EmployeeTaxInput& in, const SetupRecord& settings,
                                      double uifLimitOfPeriod) {
    const double base = in.remuneration + in.bonus + TaxableTravelShare * in.travelAllowance;
    const double capped = base > uifLimitOfPeriod ? uifLimitOfPeriod : base;
    ContributionsResult r;
    r.uifEmployee = capped * settings.EmployeeUIF / 100.0;
    r.uifEmployer = capped * settings.EmployerUIF / 100.0;
    r.skillsLevy = (base - (in.pension + in.retirementAnnuity) + in.commissions) * (settings.SkillLevy / 100.0);
    return r;
}

ContributionsResult storeMedicalAndContributions(EmployeeTaxInput& input, double medicalAidUsed,
                                                 const SetupRecord& settings, double uifLimitOfPeriod) {
    input.medicalAid = medicalAidUsed;
    return ContributionsCalc(input, settings, uifLimitOfPeriod);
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
