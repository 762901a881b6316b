/*
 * Works out the figures of a salary package one pass at a time, recording each value with the
 * words that explain it through Steps. packageTerms gathers the figures that do not depend on the
 * salary: car benefit, rebate, medical split and allowances. A search can then run many
 * grossUpPass calls, each turning a cash salary into net pay, on one PackageTerms. forwardPass
 * does the same for a total package. Both passes keep a fixed order: fund contributions, N and the
 * R/A rule (limit A reads the employee pension), taxable pay and tax, then the UIF base, UIF and
 * skills levy (the levy reads pension and R/A used). Each steps.result(key) names the result whose
 * working the following steps belong to.
 */
#include "package.h"

#include <string>

#include "engine/numbers.h"
#include "engine/scale.h"
#include "engine/taxyear.h"

namespace nettar {

namespace {

// "a month" or "for the year", for the figures of the period.
const char* periodWords(PackagePeriod period) { return period == PackagePeriod::Month ? "a month" : "for the year"; }

// Rule R4: limits A, B and C and the R/A used. `nrfi` is N.
void raRule(const PackageTerms& t, double nrfi, PackageFigures& f, Steps steps) {
    // Limit A is a yearly amount less the pension. For a month, the month's pension is made yearly
    // (×12) and the difference is made a month's again (÷12). f.employeePension must already be
    // set by fundRule.
    const bool month = t.period == PackagePeriod::Month;
    steps.result("ra_limit_a");
    steps(f.employeePension, "Pension deducted");
    if (month)
        f.raLimitA = steps((RaLimitA - 12 * f.employeePension) / 12, [&] {
            return "(R 3 500 − 12 × pension " + rands(f.employeePension) + ") ÷ 12";
        });
    else
        f.raLimitA = steps(RaLimitA - f.employeePension,
                           [&] { return "R 3 500 − pension " + rands(f.employeePension); });

    steps.result("ra_limit_c");
    f.nrfi = steps(nrfi, "Non-retirement funding income");
    f.raLimitC = steps(RaLimitCRate * nrfi, [&] { return "15 % of " + rands(nrfi); });

    steps.result("ra_used");
    const double limitB = month ? steps(RaLimitB / 12, "Limit B: R 1 750 ÷ 12") : steps(RaLimitB, "Limit B: R 1 750");
    // The maximum is the largest of A, B and C; A 100, B 150 and C 300 give 300.
    double maximum = f.raLimitA;
    if (limitB > maximum) maximum = limitB;
    if (f.raLimitC > maximum) maximum = f.raLimitC;
    maximum = steps(maximum, [&] {
        return "The largest of limit A " + rands(f.raLimitA) + ", limit B " + rands(limitB) + " and limit C " +
               rands(f.raLimitC);
    });
    const double entered = steps(t.raEntered, "R/A deduction entered");
    // Only RaDirectiveYes uses the entered R/A whatever the limits; any other value caps it.
    // Entered 500 against a maximum of 300 gives 300, and entered 200 gives 200.
    if (t.raDirective == RaDirectiveYes)
        f.raUsed = steps(entered, "With a directive the R/A entered is used in full");
    else
        f.raUsed = steps(entered <= maximum ? entered : maximum, [&] {
            return "The R/A entered " + rands(entered) + ", at most the largest limit " + rands(maximum);
        });
}

// Rule R5 on the pension base, described by `baseWords`.
void fundRule(const SetupRecord& s, double base, const std::string& baseWords, PackageFigures& f, Steps steps) {
    // Each contribution is base × percentage / 100, so base 20 000 at 7.5 % gives 1 500. The
    // employee pension comes first, so its step carries the base's words.
    auto contribution = [&](const char* key, double percentage, bool first) {
        steps.result(key);
        // the first contribution says how the base is made; the others restate it
        if (first) steps(base, [&] { return "Pension base: " + baseWords; });
        else steps(base, "Pension base");
        return steps(base * percentage / 100, [&] { return rands(base) + " × " + percent(percentage); });
    };
    f.employeePension = contribution("employee_pension", s.PensionCont, true);
    f.employerPension = contribution("employer_pension", s.EmployerPenCont, false);
    f.employeeProvident = contribution("employee_provident", s.ProvCont, false);
    f.employerProvident = contribution("employer_provident", s.EmployerProvCont, false);
}

// Below 65: `base` plus the taxable medical benefit, and plus the employee's
// medical aid contributions where the rule adds them.
double withMedical(const PackageTerms& t, double base, bool addMedicalAid, Steps steps) {
    // Whether medical aid contributions are added is the caller's choice: the gross-up pass adds
    // them, the forward pass does not.
    return steps(addMedicalAid ? base + t.medical.taxable + t.medicalAid : base + t.medical.taxable, [&] {
        return rands(base) + " + taxable medical benefit " + rands(t.medical.taxable) +
               (addMedicalAid ? " + medical aid contributions " + rands(t.medicalAid) : std::string()) +
               " (under 65)";
    });
}

// The UIF base: the taxable pay, and below 65 the medical figures.
double uifBase(const PackageTerms& t, double pay, bool addMedicalAid, Steps steps) {
    steps.result("uif_employee");
    double base = steps(pay, "UIF base: the taxable pay");
    // At 65 and over (t.senior), the UIF base is the taxable pay alone.
    if (!t.senior) base = withMedical(t, base, addMedicalAid, steps);
    return base;
}

// Rules R6 and R7 on the UIF base (already in f.uifBase).
void uifAndLevy(const PackageTerms& t, PackageFigures& f, Steps steps) {
    const SetupRecord& s = t.settings;
    // The ceiling setting is a month's; for the year it is taken ×12, so 10 000 becomes 120 000.
    const double limit = t.period == PackagePeriod::Month ? s.UIFLimit : s.UIFLimit * 12;
    auto ceilingWords = [&] {
        return "Up to the UIF ceiling " + rands(limit) + " " + periodWords(t.period) + ": of " + rands(f.uifBase);
    };
    steps.result("uif_employee");
    // Only the UIF contributions are capped. Base 25 000 against a ceiling of 10 000 at 1 % gives
    // 100 on each side; the levy below works on the whole base.
    const double capped = steps(f.uifBase > limit ? limit : f.uifBase, ceilingWords);
    f.uifEmployee =
        steps(capped * s.EmployeeUIF / 100, [&] { return rands(capped) + " × " + percent(s.EmployeeUIF); });

    steps.result("uif_employer");
    steps(f.uifBase, "UIF base");
    steps(capped, ceilingWords);
    f.uifEmployer =
        steps(capped * s.EmployerUIF / 100, [&] { return rands(capped) + " × " + percent(s.EmployerUIF); });

    steps.result("skills_levy");
    steps(f.uifBase, "UIF base");
    // The levy base is the UIF base less the pension and R/A used, so both must be in f before
    // this runs.
    const double levyBase = steps(f.uifBase - (f.employeePension + f.raUsed), [&] {
        return sumWords({{'+', "", f.uifBase}, {'-', "pension", f.employeePension}, {'-', "R/A", f.raUsed}});
    });
    f.skillsLevy = steps(levyBase * s.SkillLevy / 100, [&] { return rands(levyBase) + " × " + percent(s.SkillLevy); });
}

// The taxable income of the period from the taxable pay, and its tax.
void taxRule(const PackageTerms& t, double pay, bool addMedicalAid, PackageFigures& f, ScaleRunCounter* counter,
             Steps steps) {
    steps.result("tax");
    // Taxable income is pay less pension, R/A used and medical deductions, then, below 65, plus
    // the medical figures. A negative result is left to periodTax.
    double income = sumStep(steps,
                            {{'+', "taxable pay", pay},
                             {'-', "pension", f.employeePension},
                             {'-', "R/A", f.raUsed},
                             {'-', "medical deductions", t.medicalDeductions}},
                            "Taxable income: ");
    if (!t.senior) income = withMedical(t, income, addMedicalAid, steps);
    f.taxableIncome = income;
    // periodTax adds one to counter, so each pass counts one scale run.
    f.tax = periodTax(income, t.rebate, t.period, counter, steps);
}

}  // namespace

// The first term's amount starts the sum; each later term is subtracted when its sign is '-' and
// added otherwise. So {+ pay 20 000, − pension 1 500, − R/A 0} gives 18 500.
double sumStep(const Steps& steps, std::initializer_list<SumTerm> terms, const char* heading) {
    double sum = 0;
    bool first = true;
    for (const SumTerm& term : terms) {
        sum = first ? term.amount : term.sign == '-' ? sum - term.amount : sum + term.amount;
        first = false;
    }
    // The words are the heading followed by sumWords of the same terms.
    return steps(sum, [&] { return heading + sumWords(terms); });
}

std::string sumWords(std::initializer_list<SumTerm> terms) {
    std::string words;
    bool first = true;
    for (const SumTerm& term : terms) {
        // Terms of 0 after the first are left out of the words only, never out of the sum. The
        // first term always shows, so given terms never give empty words. {+ base 18 000, −
        // pension 0, − R/A 500} reads as the base, then − R/A 500.
        if (!first && term.amount == 0) continue;
        if (!first) words += term.sign == '-' ? " − " : " + ";
        else if (term.sign == '-') words += "− ";
        // A term with empty words shows only its amount, as the UIF base does in the levy's words.
        if (*term.words) words += std::string(term.words) + " ";
        words += rands(term.amount);
        first = false;
    }
    return words;
}

double PackageInput::otherExpenses() const {
    double sum = 0;
    // The gross-up's other expenses are the sum of all OtherExpenseRows rows.
    for (int i = 0; i < OtherExpenseRows; ++i) sum += otherExpense(i);
    return sum;
}

double carBenefit(double carValue, PackagePeriod period, Steps steps) {
    // The benefit is FirstCarRate of the car's value a month; the year's figure is that ×12.
    const double month =
        steps(FirstCarRate * carValue,
              [&] { return "Company car benefit: " + percentOf(FirstCarRate) + " of the car's value " + rands(carValue); });
    if (period == PackagePeriod::Month) return month;
    return steps(month * 12, [&] { return "For the year: " + rands(month) + " × 12"; });
}

double medicalCap(std::int16_t principalMembers, std::int16_t additionalBeneficiaries, PackagePeriod period,
                  Steps steps) {
    // A month's cap is the principal rate times the principal members plus the additional rate
    // times the additional beneficiaries; the year's figure is that ×12.
    const double month = steps(MedicalCapPrincipal * principalMembers + MedicalCapAdditional * additionalBeneficiaries, [&] {
        return "Medical cap: R " + figure(MedicalCapPrincipal, 0) + " × " + figure(principalMembers, 0) +
               " principal member(s) + R " + figure(MedicalCapAdditional, 0) + " × " +
               figure(additionalBeneficiaries, 0) + " additional beneficiaries, a month";
    });
    if (period == PackagePeriod::Month) return month;
    return steps(month * 12, [&] { return "For the year: " + rands(month) + " × 12"; });
}

MedicalSplit medicalSplit(double employer, double cap, PackageDirection direction, Steps steps) {
    MedicalSplit m;
    // Reaching the cap counts as over. Employer 3 000 against a cap of 2 000 gives taxable 1 000
    // and tax-free 2 000. An employer contribution equal to the cap gives taxable 0 and the whole
    // cap tax-free. With a cap of 0, any contribution is wholly taxable and none is tax-free.
    const bool over = employer >= cap;
    steps.result("taxable_medical");
    steps(employer, "Employer's medical aid contributions");
    m.taxable = over ? steps(employer - cap, [&] { return rands(employer) + " − the cap " + rands(cap); })
                     : steps(0.0, [&] { return "Under the cap " + rands(cap) + ": none is taxable"; });

    steps.result("tax_free_medical");
    steps(cap, "Medical cap");
    // With no cap, or nothing contributed, there is no cap to reach.
    if (over && employer > 0 && cap > 0)
        m.taxFree = steps(cap, "The contributions reach the cap: the cap is tax-free");
    else if (employer > 0 && cap > 0)
        m.taxFree = steps(employer, [&] { return "Under the cap: all the contributions " + rands(employer); });
    else m.taxFree = steps(0.0, "No contributions or no cap: nothing");

    // The forward package counts the whole employer contribution in N when it
    // is under the cap; the gross-up counts only its taxable part.
    if (direction == PackageDirection::GrossUp || over) m.forLimitC = m.taxable;
    else m.forLimitC = m.taxFree;
    // Employer 1 500 under a cap of 2 000 puts 0 into forLimitC for the gross-up and 1 500 for the
    // forward package; over the cap, both take the taxable part.
    return m;
}

bool hasFundContributions(const SetupRecord& s) {
    // Any one of the four percentages above 0 counts. It decides whether N takes in the pay, and
    // ConcaveStretches uses it to choose which R/A limit moves.
    return s.PensionCont > 0 || s.EmployerPenCont > 0 || s.ProvCont > 0 || s.EmployerProvCont > 0;
}

double periodTax(double taxableIncome, double rebate, PackagePeriod period, ScaleRunCounter* counter, Steps steps) {
    if (counter) ++counter->runs;
    const bool month = period == PackagePeriod::Month;
    double annual = taxableIncome;
    // A month's income is made yearly so that the scale always sees an annual figure, and the tax
    // is divided back by 12. So 10 000 a month is taxed as 120 000, and a twelfth of that tax is
    // returned.
    if (month)
        annual = steps(floor0(12 * taxableIncome), [&] {
            return "The month's taxable income made annual: " + rands(taxableIncome) + " × 12" +
                   (12 * taxableIncome < 0 ? ", below 0 taken as 0" : "");
        });
    else if (taxableIncome < 0)
        annual = steps(floor0(taxableIncome), "Taxable income below 0 taken as 0");
    const double scale = scaleTax(annual, steps);
    // A rebate larger than the scale's tax leaves 0, as the step's words state.
    const double tax = steps(floor0(scale - rebate), [&] {
        return rands(scale) + " − the rebate " + rands(rebate) + (scale - rebate < 0 ? ", below 0 taken as 0" : "");
    });
    return month ? steps(tax / 12, [&] { return "The month's share: " + rands(tax) + " ÷ 12"; }) : tax;
}

PackageTerms packageTerms(const PackageInput& in, const SetupRecord& settings, PackagePeriod period,
                          PackageDirection direction, Steps steps) {
    PackageTerms t;
    t.period = period;
    t.settings = settings;
    t.senior = isSenior(in.age);
    // The car benefit and rebate are recorded under the tax result and the cap under
    // taxable_medical, before medicalSplit records its own two results.
    steps.result("tax");
    t.carBenefit = carBenefit(in.carValue, period, steps);
    t.rebate = rebateForAge(in.age, steps);
    steps.result("taxable_medical");
    t.medical = medicalSplit(in.employerMedicalAid,
                             medicalCap(in.principalMembers, in.additionalBeneficiaries, period, steps), direction,
                             steps);
    t.travelAllowance = in.travelAllowance;
    t.otherFringeBenefits = in.otherFringeBenefits;
    // Only the gross-up takes the other expenses; forwardPass never reads them.
    if (direction == PackageDirection::GrossUp) t.otherExpenses = in.otherExpenses();
    t.medicalAid = in.medicalAid;
    t.medicalDeductions = in.medicalDeductions;
    t.employerMedicalAid = in.employerMedicalAid;
    t.raEntered = in.raDeduction;
    t.raDirective = in.raDirective;
    return t;
}

PackageFigures grossUpPass(const PackageTerms& t, double cash, ScaleRunCounter* counter, Steps steps) {
    PackageFigures f;
    f.cashSalary = cash;
    // The base's words are built only when steps are kept, so search passes whose steps are not
    // kept build no text for them.
    fundRule(t.settings, cash, steps.kept() ? "the cash salary" : std::string(), f, steps);

    steps.result("nrfi");
    // This sum is the same for every cash salary; only without fund contributions does the cash
    // salary join it. ConcaveStretches in grossupsearch.cpp repeats the sum as nrfiRest, so a
    // change here must be made there too.
    double nrfi = sumStep(steps, {{'+', "car benefit", t.carBenefit},
                                  {'+', "taxable medical benefit", t.medical.forLimitC},
                                  {'+', "travel allowance", t.travelAllowance},
                                  {'+', "other fringe benefits", t.otherFringeBenefits},
                                  {'+', "other expenses", t.otherExpenses}});
    if (!hasFundContributions(t.settings))
        nrfi = steps(nrfi + cash, [&] {
            return rands(nrfi) + " + the cash salary " + rands(cash) + " (no fund contributions)";
        });
    raRule(t, nrfi, f, steps);

    // Taxable pay adds only TaxableTravelShare of the travel allowance, while net pay adds all of
    // it. ConcaveStretches repeats this pay, with the medical figures below 65, as uifRest.
    steps.result("tax");
    // (cash + car benefit is car benefit + cash to the last bit: one addition)
    const double pay = sumStep(steps,
                               {{'+', "cash salary", cash},
                                {'+', "car benefit", t.carBenefit},
                                {'+', "taxable part of the travel allowance", TaxableTravelShare * t.travelAllowance},
                                {'+', "other fringe benefits", t.otherFringeBenefits},
                                {'+', "other expenses", t.otherExpenses}},
                               "Taxable pay: ");
    // Tax needs the pension and R/A that raRule set, and uifAndLevy needs the f.uifBase set just
    // before it.
    taxRule(t, pay, true, f, counter, steps);
    f.uifBase = uifBase(t, pay, true, steps);
    uifAndLevy(t, f, steps);

    steps.result("cash_salary");
    // Each extra rand of cash salary adds at most what the pension and provident shares leave of
    // it, since tax and UIF only take more; cashSalarySearch's steepest slope rests on this. Cash
    // 20 000, travel 2 000, pension 1 500, tax 3 000 and UIF 177, with the rest 0, give 17 323.
    f.netPay = sumStep(steps,
                       {{'+', "cash salary", cash},
                        {'+', "travel allowance", t.travelAllowance},
                        {'-', "pension", f.employeePension},
                        {'-', "medical deductions", t.medicalDeductions},
                        {'-', "tax", f.tax},
                        {'-', "UIF", f.uifEmployee},
                        {'-', "provident fund", f.employeeProvident}},
                       "Net pay: ");
    return f;
}

PackageFigures forwardPass(const PackageTerms& t, double total, ScaleRunCounter* counter, Steps steps) {
    PackageFigures f;
    const double employer = t.employerMedicalAid;
    // The pension base is the total package less the travel allowance, the fringe benefits and the
    // employer's medical aid: 30 000 − 2 000 − 0 − 1 000 gives 27 000.
    fundRule(t.settings, total - t.travelAllowance - t.otherFringeBenefits - employer,
             steps.kept() ? sumWords({{'+', "total package", total},
                                      {'-', "travel allowance", t.travelAllowance},
                                      {'-', "other fringe benefits", t.otherFringeBenefits},
                                      {'-', "employer's medical aid", employer}})
                          : std::string(),
             f, steps);

    steps.result("nrfi");
    // As in the gross-up, N takes in the pay only when there are no fund contributions, and here
    // it is then the whole total package.
    const double nrfi =
        hasFundContributions(t.settings)
            ? sumStep(steps, {{'+', "car benefit", t.carBenefit},
                              {'+', "travel allowance", t.travelAllowance},
                              {'+', "other fringe benefits", t.otherFringeBenefits},
                              {'+', "medical aid", t.medical.forLimitC}})
            : steps(total, "No fund contributions: the total package");
    raRule(t, nrfi, f, steps);

    steps.result("tax");
    const double pay = sumStep(steps,
                               {{'+', "total package", total},
                                {'-', "travel allowance", t.travelAllowance},
                                {'-', "employer's medical aid", employer},
                                {'+', "taxable part of the travel allowance", TaxableTravelShare * t.travelAllowance},
                                {'+', "car benefit", t.carBenefit}},
                               "Taxable pay: ");
    // The forward pass adds no medical aid contributions to the tax or UIF base, and sets no
    // netPay or cashSalary.
    taxRule(t, pay, false, f, counter, steps);
    f.uifBase = uifBase(t, pay, false, steps);
    uifAndLevy(t, f, steps);
    return f;
}

}  // namespace nettar
