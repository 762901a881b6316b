#include "package.h"

#include "engine/scale.h"
#include "engine/taxyear.h"

namespace nettar {

namespace {

double floor0(double x) { return x < 0 ? 0.0 : x; }

// Rule R4: limits A, B and C and the R/A used. `nrfi` is N.
void raRule(const PackageTerms& t, double nrfi, PackageFigures& f) {
    double limitB = 0;
    if (t.period == PackagePeriod::Month) {
        f.raLimitA = (3500 - 12 * f.employeePension) / 12;
        limitB = 1750.0 / 12;
    } else {
        f.raLimitA = 3500 - f.employeePension;
        limitB = 1750;
    }
    f.nrfi = nrfi;
    f.raLimitC = 0.15 * nrfi;
    double maximum = f.raLimitA;
    if (limitB > maximum) maximum = limitB;
    if (f.raLimitC > maximum) maximum = f.raLimitC;
    if (t.raDirective == RaDirectiveYes) f.raUsed = t.raEntered;
    else f.raUsed = t.raEntered <= maximum ? t.raEntered : maximum;
}

// Rule R5 on the pension base.
void fundRule(const SetupRecord& s, double base, PackageFigures& f) {
    f.employeePension = base * s.PensionCont / 100;
    f.employerPension = base * s.EmployerPenCont / 100;
    f.employeeProvident = base * s.ProvCont / 100;
    f.employerProvident = base * s.EmployerProvCont / 100;
}

// Rules R6 and R7 on the UIF base (already in f.uifBase).
void uifAndLevy(const PackageTerms& t, PackageFigures& f) {
    const SetupRecord& s = t.settings;
    const double limit = t.period == PackagePeriod::Month ? s.UIFLimit : s.UIFLimit * 12;
    const double capped = f.uifBase > limit ? limit : f.uifBase;
    f.uifEmployee = capped * s.EmployeeUIF / 100;
    f.uifEmployer = capped * s.EmployerUIF / 100;
    f.skillsLevy = (f.uifBase - (f.employeePension + f.raUsed)) * s.SkillLevy / 100;
}

}  // namespace

double PackageInput::otherExpenses() const {
    double sum = 0;
    for (int i = 0; i < OtherExpenseRows; ++i) sum += otherExpense(i);
    return sum;
}

double carBenefit(double carValue, PackagePeriod period) {
    const double month = 0.025 * carValue;
    return period == PackagePeriod::Month ? month : month * 12;
}

double medicalCap(std::int16_t principalMembers, std::int16_t additionalBeneficiaries, PackagePeriod period) {
    const double month = 570.0 * principalMembers + 345.0 * additionalBeneficiaries;
    return period == PackagePeriod::Month ? month : month * 12;
}

MedicalSplit medicalSplit(double employer, double cap, PackageDirection direction) {
    MedicalSplit m;
    if (employer >= cap) {
        m.taxable = employer - cap;
        m.taxFree = cap;
    } else if (employer > 0 && cap > 0) {
        m.taxFree = employer;
    }
    // The forward package counts the whole employer contribution in N when it
    // is under the cap; the gross-up counts only its taxable part.
    if (direction == PackageDirection::GrossUp || employer >= cap) m.forLimitC = m.taxable;
    else m.forLimitC = m.taxFree;
    return m;
}

bool hasFundContributions(const SetupRecord& s) {
    return s.PensionCont > 0 || s.EmployerPenCont > 0 || s.ProvCont > 0 || s.EmployerProvCont > 0;
}

double periodTax(double taxableIncome, double rebate, PackagePeriod period, ScaleRunCounter* counter) {
    if (counter) ++counter->runs;
    const bool month = period == PackagePeriod::Month;
    const double annual = floor0(month ? 12 * taxableIncome : taxableIncome);
    const double tax = floor0(scaleTax(annual) - rebate);
    return month ? tax / 12 : tax;
}

PackageTerms packageTerms(const PackageInput& in, const SetupRecord& settings, PackagePeriod period,
                          PackageDirection direction) {
    PackageTerms t;
    t.period = period;
    t.settings = settings;
    t.senior = isSenior(in.age);
    t.rebate = rebateForAge(in.age);
    t.carBenefit = carBenefit(in.carValue, period);
    t.medical = medicalSplit(in.employerMedicalAid,
                             medicalCap(in.principalMembers, in.additionalBeneficiaries, period), direction);
    t.travelAllowance = in.travelAllowance;
    t.otherFringeBenefits = in.otherFringeBenefits;
    if (direction == PackageDirection::GrossUp) t.otherExpenses = in.otherExpenses();
    t.medicalAid = in.medicalAid;
    t.medicalDeductions = in.medicalDeductions;
    t.employerMedicalAid = in.employerMedicalAid;
    t.raEntered = in.raDeduction;
    t.raDirective = in.raDirective;
    return t;
}

PackageFigures grossUpPass(const PackageTerms& t, double cash, ScaleRunCounter* counter) {
    PackageFigures f;
    f.cashSalary = cash;
    fundRule(t.settings, cash, f);

    double nrfi = t.carBenefit + t.medical.forLimitC + t.travelAllowance + t.otherFringeBenefits + t.otherExpenses;
    if (!hasFundContributions(t.settings)) nrfi = nrfi + cash;
    raRule(t, nrfi, f);

    const double pay = t.carBenefit + cash + TaxableTravelShare * t.travelAllowance + t.otherFringeBenefits +
                       t.otherExpenses;
    f.taxableIncome = pay - f.employeePension - f.raUsed - t.medicalDeductions;
    f.uifBase = pay;
    if (!t.senior) {
        f.taxableIncome = f.taxableIncome + t.medical.taxable + t.medicalAid;
        f.uifBase = f.uifBase + t.medical.taxable + t.medicalAid;
    }
    f.tax = periodTax(f.taxableIncome, t.rebate, t.period, counter);
    uifAndLevy(t, f);
    f.netPay = cash + t.travelAllowance - f.employeePension - t.medicalDeductions - f.tax - f.uifEmployee -
               f.employeeProvident;
    return f;
}

PackageFigures forwardPass(const PackageTerms& t, double total, ScaleRunCounter* counter) {
    PackageFigures f;
    const double employer = t.employerMedicalAid;
    fundRule(t.settings, total - t.travelAllowance - t.otherFringeBenefits - employer, f);

    const double nrfi = hasFundContributions(t.settings)
                            ? t.carBenefit + t.travelAllowance + t.otherFringeBenefits + t.medical.forLimitC
                            : total;
    raRule(t, nrfi, f);

    const double pay = total - t.travelAllowance - employer + TaxableTravelShare * t.travelAllowance + t.carBenefit;
    f.taxableIncome = pay - f.employeePension - f.raUsed - t.medicalDeductions;
    f.uifBase = pay;
    if (!t.senior) {
        f.taxableIncome = f.taxableIncome + t.medical.taxable;
        f.uifBase = f.uifBase + t.medical.taxable;
    }
    f.tax = periodTax(f.taxableIncome, t.rebate, t.period, counter);
    uifAndLevy(t, f);
    return f;
}

}  // namespace nettar
