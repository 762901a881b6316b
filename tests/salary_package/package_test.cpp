#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/numbers.h"
#include "salary_package/grossupsearch.h"
#include "salary_package/salarypackage.h"
#include "tests/common/examplepackage.h"

using namespace nettar;

namespace {

std::string cents(double x) { return formatNumber(x, 2, false); }

// Pension 7.5 %, employer pension 10 %, UIF 1 % each, levy 1 %, no
// provident, UIF limit 12 478.
constexpr SetupRecord kFunds{7.5, 10, 1, 1, 1, 0, 0, 12478};
constexpr SetupRecord kNoFunds{0, 0, 1, 1, 1, 0, 0, 12478};
constexpr SetupRecord kNothing{0, 0, 0, 0, 0, 0, 0, 12478};

using test::exampleMonth;

// The example month as a year.
PackageInput fullYear() {
    PackageInput in = exampleMonth(40);
    in.amount *= 12;
    in.travelAllowance *= 12;
    in.medicalAid *= 12;
    in.employerMedicalAid *= 12;
    in.otherFringeBenefits *= 12;
    in.raDeduction *= 12;
    in.otherExpense1 *= 12;
    return in;
}

// A forward package of 20 000 with an allowance of 3 000, fringe benefits of
// 1 000, an employer medical contribution of 1 500 (570 of it tax-free),
// medical aid of 400 and an R/A of 2 000.
PackageInput forwardMonth() {
    PackageInput in;
    in.age = 40;
    in.amount = 20000;
    in.travelAllowance = 3000;
    in.otherFringeBenefits = 1000;
    in.employerMedicalAid = 1500;
    in.principalMembers = 1;
    in.medicalAid = 400;
    in.raDeduction = 2000;
    return in;
}

template <class Model>
Model calculated(const PackageInput& in, const SetupRecord& settings) {
    Model m;
    m.input = in;
    m.settings = settings;
    EXPECT_FALSE(m.calculate());
    return m;
}

// What both directions show as the window does (the R/A used, the tax, the
// employee's UIF, the levy, the gross salary or take-home pay and the total
// cost) and, unrounded, the R/A limits A and C and the non-retirement-funding
// income.
struct Figures {
    const char *raUsed, *tax, *uif, *levy, *salary, *total;
    double limitA, limitC, nrfi;
};

void expectFigures(const PackageResults& r, const Figures& f, const char* name) {
    EXPECT_FALSE(r.failed) << name;
    EXPECT_EQ(cents(r.figures.raUsed), f.raUsed) << name;
    EXPECT_EQ(cents(r.figures.tax), f.tax) << name;
    EXPECT_EQ(cents(r.figures.uifEmployee), f.uif) << name;
    EXPECT_EQ(cents(r.figures.skillsLevy), f.levy) << name;
    EXPECT_EQ(cents(r.grossSalary), f.salary) << name;
    EXPECT_EQ(cents(r.totalCost), f.total) << name;
    EXPECT_DOUBLE_EQ(r.figures.raLimitA, f.limitA) << name;
    EXPECT_DOUBLE_EQ(r.figures.raLimitC, f.limitC) << name;
    EXPECT_DOUBLE_EQ(r.figures.nrfi, f.nrfi) << name;
}

}  // namespace

TEST(PackageRules, MedicalCapAndSplit) {
    struct Case {
        const char* name;
        std::int16_t principal, additional;
        PackagePeriod period;
        double employer;
        double cap, taxable, taxFree, grossUpLimitC, forwardLimitC;
    };
    const auto M = PackagePeriod::Month, Y = PackagePeriod::Year;
    const Case cases[] = {
        {"2 + 3 a month, contribution under the cap", 2, 3, M, 2000, 2175, 0, 2000, 0, 2000},
        {"2 + 3 a month, contribution over the cap", 2, 3, M, 2500, 2175, 325, 2175, 325, 325},
        {"2 + 3 a year", 2, 3, Y, 0, 26100, 0, 0, 0, 0},
        {"no members: the whole contribution is taxable", 0, 0, M, 1000, 0, 1000, 0, 1000, 1000},
        {"2 + 5 a year", 2, 5, Y, 0, 34380, 0, 0, 0, 0},
        {"2 + 7 a year", 2, 7, Y, 0, 42660, 0, 0, 0, 0},
        {"2 + 99 a month, in rands not 16-bit counts", 2, 99, M, 0, 35295, 0, 0, 0, 0},
        {"2 + 99 a year", 2, 99, Y, 500000, 423540, 76460, 423540, 76460, 76460},
        {"members but no contribution", 1, 0, M, 0, 570, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const double cap = medicalCap(c.principal, c.additional, c.period);
        EXPECT_DOUBLE_EQ(cap, c.cap) << c.name;
        const MedicalSplit g = medicalSplit(c.employer, cap, PackageDirection::GrossUp);
        const MedicalSplit f = medicalSplit(c.employer, cap, PackageDirection::Forward);
        EXPECT_DOUBLE_EQ(g.taxable, c.taxable) << c.name;
        EXPECT_DOUBLE_EQ(g.taxFree, c.taxFree) << c.name;
        EXPECT_DOUBLE_EQ(g.forLimitC, c.grossUpLimitC) << c.name;
        EXPECT_DOUBLE_EQ(f.forLimitC, c.forwardLimitC) << c.name;
    }
}

// The tax-free medical amount's working names the case that applies: a cap
// of 0 (no members) or no contributions is no cap reached.
TEST(PackageWorking, TheMedicalCapIsReachedOnlyWhenThereIsOne) {
    struct Case {
        double employer, cap;
        const char* lastStep;
    };
    const Case cases[] = {
        {2500, 2175, "The contributions reach the cap: the cap is tax-free"},
        {2175, 2175, "The contributions reach the cap: the cap is tax-free"},
        {2000, 2175, "Under the cap: all the contributions R 2 000.00"},
        {0, 0, "No contributions or no cap: nothing"},
        {1000, 0, "No contributions or no cap: nothing"},
        {0, 570, "No contributions or no cap: nothing"},
    };
    for (const Case& c : cases) {
        Working w;
        const MedicalSplit m = medicalSplit(c.employer, c.cap, PackageDirection::Forward, Steps(&w));
        const auto steps = w.of("tax_free_medical");
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back().step, c.lastStep) << c.employer << " " << c.cap;
        EXPECT_EQ(steps.back().value, m.taxFree) << c.employer << " " << c.cap;
    }
}

TEST(PackageRules, CarBenefitAndRaLimits) {
    EXPECT_DOUBLE_EQ(carBenefit(200000, PackagePeriod::Month), 5000);
    EXPECT_DOUBLE_EQ(carBenefit(200000, PackagePeriod::Year), 60000);

    struct Case {
        const char* name;
        PackagePeriod period;
        SetupRecord settings;
        double total;  // a forward package: the pension base, as nothing else is entered
        double ra;
        std::int16_t directive;
        double limitA, limitC, raUsed;
    };
    const auto M = PackagePeriod::Month, Y = PackagePeriod::Year;
    const Case cases[] = {
        {"no pension: A is 3 500 a year", Y, kNoFunds, 10000, 5000, RaDirectiveNo, 3500, 1500, 3500},
        {"pension 2 000 a year: A 1 500, B 1 750 decides", Y, {10, 0, 0, 0, 0, 0, 0, 0}, 20000, 5000,
         RaDirectiveNo, 1500, 0, 1750},
        {"pension 4 000 a year: A is -500", Y, {10, 0, 0, 0, 0, 0, 0, 0}, 40000, 5000, RaDirectiveNo, -500, 0, 1750},
        {"pension 500 a month: A is (3 500 - 6 000) / 12", M, {5, 0, 0, 0, 0, 0, 0, 0}, 10000, 5000,
         RaDirectiveNo, (3500 - 6000) / 12.0, 0, 1750 / 12.0},
        {"directive n caps 10 000 a month at C", M, kNoFunds, 100000, 10000, RaDirectiveNo, 3500 / 12.0, 15000,
         10000},
        {"directive n: a maximum below 10 000", M, kNoFunds, 20000, 10000, RaDirectiveNo, 3500 / 12.0, 3000, 3000},
        {"directive y keeps 10 000 whatever the limits", M, kNoFunds, 20000, 10000, RaDirectiveYes, 3500 / 12.0,
         3000, 10000},
    };
    for (const Case& c : cases) {
        PackageInput in;
        in.raDeduction = c.ra;
        in.raDirective = c.directive;
        const PackageTerms t = packageTerms(in, c.settings, c.period, PackageDirection::Forward);
        const PackageFigures f = forwardPass(t, c.total);
        EXPECT_DOUBLE_EQ(f.raLimitA, c.limitA) << c.name;
        EXPECT_DOUBLE_EQ(f.raLimitC, c.limitC) << c.name;
        EXPECT_DOUBLE_EQ(f.raUsed, c.raUsed) << c.name;
    }
}

TEST(GrossUp, WorkedExamples) {
    struct Case {
        const char* name;
        NettarMonthlyModel m;
        double cash;
        const char *pension, *employerPension;
        Figures figures;  // the salary is the gross salary
        double taxable, taxFree, onceOff;
    };
    auto month = [](PackageInput in, const SetupRecord& s) { return calculated<NettarMonthlyModel>(in, s); };
    PackageInput only;
    only.amount = 10000;
    PackageInput half;
    half.amount = 0.50;
    const Case cases[] = {
        // 12c = 137 580 lies in the 25 % bracket: tax (21 960 + 3 895 - 8 280) / 12 leaves 10 000.42.
        {"only a requirement", month(only, kNothing), 11465, "0.00", "0.00", "0.00", "1464.58", "0.00", "0.00",
         "11464.58", "11464.58", 3500 / 12.0, 0.15 * 11465, 11465, 0, 0, 0},
        {"R 0.50 stops at R 1", month(half, kNoFunds), 1, "0.00", "0.00", "0.00", "0.00", "0.01", "0.01", "0.51",
         "0.53", 3500 / 12.0, 0.15, 1, 0, 0, 0},
        // N = K 5 000 + T 585 + 2 000 + 300 + 250; the R/A of 1 000 is under C = 1 220.25.
        {"full month under 65", month(exampleMonth(40), kFunds), 20255, "1519.12", "2025.50", "1000.00", "5610.64",
         "124.78", "255.71", "23004.54", "26910.53", (3500 - 12 * 1519.125) / 12, 1220.25, 8135, 585, 915,
         200000},
        {"full month at 65", month(exampleMonth(65), kFunds), 19357, "1451.78", "1935.70", "1000.00", "4380.16",
         "124.78", "236.55", "22106.72", "25903.75", (3500 - 12 * 1451.775) / 12, 1220.25, 8135, 585, 915,
         200000},
    };
    for (const Case& c : cases) {
        const PackageResults& r = c.m.result;
        expectFigures(r, c.figures, c.name);
        EXPECT_EQ(r.figures.cashSalary, c.cash) << c.name;
        EXPECT_EQ(cents(r.figures.employeePension), c.pension) << c.name;
        EXPECT_EQ(cents(r.figures.employerPension), c.employerPension) << c.name;
        EXPECT_DOUBLE_EQ(r.medical.taxable, c.taxable) << c.name;
        EXPECT_DOUBLE_EQ(r.medical.taxFree, c.taxFree) << c.name;
        EXPECT_DOUBLE_EQ(r.onceOff, c.onceOff) << c.name;
        // The net pay of the last pass exceeds the requirement by less than a rand.
        EXPECT_GT(r.figures.netPay, c.m.input.amount) << c.name;
        EXPECT_LT(r.figures.netPay - c.m.input.amount, 1) << c.name;
    }
}

TEST(GrossUp, AnnualWindow) {
    PackageInput only;
    only.amount = 120000;
    const auto a = calculated<NettarAnnualModel>(only, kNothing);
    // 137 574 is in the 25 % bracket: 17 573.50 of tax leaves 120 000.50.
    EXPECT_EQ(a.result.figures.cashSalary, 137574);
    EXPECT_EQ(cents(a.result.grossSalary), "137573.50");
    EXPECT_DOUBLE_EQ(a.result.figures.raLimitA, 3500);

    // Twelve times a month, up to the rand step of each search (12 a year).
    const auto year = calculated<NettarAnnualModel>(fullYear(), kFunds);
    const auto month = calculated<NettarMonthlyModel>(exampleMonth(40), kFunds);
    const PackageFigures &y = year.result.figures, &m = month.result.figures;
    EXPECT_EQ(y.cashSalary, 243051);
    EXPECT_EQ(cents(year.result.grossSalary), "276050.95");
    EXPECT_EQ(cents(year.result.totalCost), "322921.83");
    EXPECT_LE(std::fabs(y.cashSalary - 12 * m.cashSalary), 12);
    EXPECT_LE(std::fabs(year.result.grossSalary - 12 * month.result.grossSalary), 12);
    EXPECT_DOUBLE_EQ(y.raLimitC, 12 * m.raLimitC);
    EXPECT_DOUBLE_EQ(y.uifEmployee, 12 * m.uifEmployee);  // both at the ceiling
    EXPECT_DOUBLE_EQ(year.result.medical.taxable, 12 * month.result.medical.taxable);
    EXPECT_DOUBLE_EQ(year.result.medical.taxFree, 12 * month.result.medical.taxFree);
}

TEST(GrossUp, AgeRuleAt64And65) {
    const auto young = calculated<NettarMonthlyModel>(exampleMonth(64), kFunds);
    const auto old = calculated<NettarMonthlyModel>(exampleMonth(65), kFunds);
    // At 64 the medical deductions are cleared in the field too; T and the
    // employee's medical aid enter taxable income and the UIF base.
    EXPECT_EQ(young.input.medicalDeductions, 0);
    EXPECT_NE(std::find(young.changedInputs().begin(), young.changedInputs().end(), "medical_deductions"),
              young.changedInputs().end());
    EXPECT_EQ(old.input.medicalDeductions, 400);
    const double youngBase = young.result.figures.uifBase - young.result.figures.cashSalary;
    const double oldBase = old.result.figures.uifBase - old.result.figures.cashSalary;
    EXPECT_DOUBLE_EQ(youngBase - oldBase, 585 + 500);
    // At 65 the deductions come off taxable income and net pay, with both rebates.
    const PackageTerms t = packageTerms(old.input, kFunds, PackagePeriod::Month, PackageDirection::GrossUp);
    EXPECT_DOUBLE_EQ(t.rebate, 13320);
    EXPECT_DOUBLE_EQ(packageTerms(young.input, kFunds, PackagePeriod::Month, PackageDirection::GrossUp).rebate, 8280);
}

TEST(GrossUp, FringeBenefitsCheck) {
    struct Case {
        const char* name;
        double travel, fringe, expense, ra;
        bool refused;
    };
    // The requirement is 5 000.
    const Case cases[] = {
        {"exactly equal passes", 3000, 1500, 1000, 500, false},
        {"one cent more gives the message", 3000, 1500, 1000.01, 500, true},
        {"the R/A deduction counts against them", 3000, 1500, 1000, 499.99, true},
    };
    for (const Case& c : cases) {
        NettarMonthlyModel m;
        m.settings = kNoFunds;
        m.input.amount = 5000;
        m.input.travelAllowance = c.travel;
        m.input.otherFringeBenefits = c.fringe;
        m.input.otherExpense3 = c.expense;
        m.input.raDeduction = c.ra;
        m.input.raDirective = RaDirectiveYes;
        const auto failure = m.calculate();
        ASSERT_EQ(failure.has_value(), c.refused) << c.name;
        EXPECT_EQ(m.result.failed, c.refused) << c.name;
        if (!failure) continue;
        EXPECT_EQ(failure->text, "Fringe benefits more than salary required!") << c.name;
        EXPECT_EQ(failure->key, "amount") << c.name;
        EXPECT_FALSE(failure->stopIcon) << c.name;
    }
}

TEST(ForwardPackage, WorkedExamples) {
    struct Case {
        const char* name;
        ZarizerOduMonthlyModel m;
        double pension;
        Figures figures;  // the salary is the take-home pay
    };
    auto month = [](PackageInput in, const SetupRecord& s) { return calculated<ZarizerOduMonthlyModel>(in, s); };
    const PackageInput typical = forwardMonth();
    PackageInput senior = typical;
    senior.age = 70;
    senior.medicalDeductions = 600;
    senior.employerMedicalAid = 2000;
    PackageInput small;
    small.amount = 10000;
    PackageInput underwater;  // deductions larger than the package
    underwater.amount = 1000;
    underwater.medicalAid = 800;
    underwater.otherFringeBenefits = 300;
    underwater.employerMedicalAid = 200;
    const Case cases[] = {
        // Pension base 20 000 - 3 000 - 1 000 - 1 500 = 14 500; N = 3 000 + 1 000 + M 930.
        {"typical", month(typical, kFunds), 1087.5, "739.50", "2706.73", "124.78", "164.03", "13180.99", "21738.81",
         (3500 - 12 * 1087.5) / 12, 739.5, 4930},
        {"no fund contributions: N is the package", month(typical, kNoFunds), 0, "2000.00", "2655.83", "124.78",
         "162.30", "14319.39", "20287.08", 3500 / 12.0, 3000, 20000},
        {"at 70: deductions come off, T stays out", month(senior, kFunds), 1050, "814.50", "1762.21", "124.78",
         "149.35", "13063.01", "21674.13", (3500 - 12 * 1050.0) / 12, 814.5, 5430},
        {"pension 500 a month", month(small, {5, 0, 1, 1, 1, 0, 0, 12478}), 500, "0.00", "1020.00", "100.00",
         "95.00", "8380.00", "10195.00", (3500 - 6000) / 12.0, 0, 0},
        // The levy of 9.625 shows as 9.62: an exact half goes to the even digit.
        {"deductions larger than the package", month(underwater, kFunds), 37.5, "0.00", "0.00", "10.00", "9.62",
         "-347.50", "1069.62", (3500 - 12 * 37.5) / 12, 75, 500},
    };
    for (const Case& c : cases) {
        expectFigures(c.m.result, c.figures, c.name);
        EXPECT_DOUBLE_EQ(c.m.result.figures.employeePension, c.pension) << c.name;
    }
}

TEST(ForwardPackage, AnnualIsTwelveMonths) {
    PackageInput month = forwardMonth();
    month.carValue = 150000;
    month.carCost = 2000;
    PackageInput year = month;
    for (double PackageInput::*a : {&PackageInput::amount, &PackageInput::travelAllowance,
                                    &PackageInput::otherFringeBenefits, &PackageInput::employerMedicalAid,
                                    &PackageInput::medicalAid, &PackageInput::raDeduction, &PackageInput::carCost})
        year.*a *= 12;
    const auto m = calculated<ZarizerOduMonthlyModel>(month, kFunds);
    const auto y = calculated<ZarizerOduAnnualModel>(year, kFunds);
    const PackageFigures &fm = m.result.figures, &fy = y.result.figures;
    for (auto [name, a, b] : {std::tuple{"pension", fm.employeePension, fy.employeePension},
                              std::tuple{"R/A used", fm.raUsed, fy.raUsed}, std::tuple{"tax", fm.tax, fy.tax},
                              std::tuple{"UIF", fm.uifEmployee, fy.uifEmployee},
                              std::tuple{"levy", fm.skillsLevy, fy.skillsLevy},
                              std::tuple{"limit A", fm.raLimitA, fy.raLimitA}, std::tuple{"N", fm.nrfi, fy.nrfi}})
        EXPECT_NEAR(b, 12 * a, 1e-9 * std::fabs(b)) << name;
    // The take-home pay and the cost add up rounded fields: 12 cents apart at most per field.
    EXPECT_NEAR(y.result.grossSalary, 12 * m.result.grossSalary, 0.5);
    EXPECT_NEAR(y.result.totalCost, 12 * m.result.totalCost, 0.5);
    EXPECT_EQ(cents(y.result.grossSalary), "146696.84");
    EXPECT_EQ(cents(y.result.totalCost), "285248.22");
}

TEST(ForwardPackage, OtherExpensesChangeNoFigure) {
    PackageInput in;
    in.amount = 20000;
    const auto without = calculated<ZarizerOduMonthlyModel>(in, kFunds);
    in.otherExpense2 = 5000;
    in.otherExpenseCompany2 = 6000;
    const auto with = calculated<ZarizerOduMonthlyModel>(in, kFunds);
    EXPECT_EQ(with.result.grossSalary, without.result.grossSalary);
    EXPECT_EQ(with.result.totalCost, without.result.totalCost);
    EXPECT_EQ(with.result.figures.tax, without.result.figures.tax);
}

// A package that stops early shows no figure of the calculation before it,
// and keeps what the user entered.
TEST(SalaryPackage, StoppedCalculationClearsTheResults) {
    struct Case {
        const char* name;
        PackageWindow window;
        double amount, travel;
        bool message;
    };
    const Case cases[] = {
        {"gross-up amount 0", PackageWindow::NettarMonthly, 0, 0, false},
        {"forward amount 0", PackageWindow::ZarizerOduAnnual, 0, 0, false},
        {"fringe benefits more than the requirement", PackageWindow::NettarAnnual, 1000, 2000, true},
    };
    for (const Case& c : cases) {
        SalaryPackage m(c.window);
        m.settings = kFunds;
        m.input = exampleMonth(40);
        m.input.raDeduction = 50000;  // capped by the first calculation
        ASSERT_FALSE(m.calculate()) << c.name;
        ASSERT_GT(m.result.grossSalary, 0) << c.name;

        m.input.amount = c.amount;
        m.input.travelAllowance = c.travel;
        m.input.raDeduction = 777;
        m.input.medicalDeductions = 400;
        const auto failure = m.calculate();
        EXPECT_EQ(failure.has_value(), c.message) << c.name;
        EXPECT_TRUE(m.result.failed) << c.name;
        EXPECT_EQ(m.result.grossSalary, 0) << c.name;
        EXPECT_EQ(m.result.totalCost, 0) << c.name;
        EXPECT_EQ(m.result.onceOff, 0) << c.name;
        EXPECT_EQ(m.result.figures.tax, 0) << c.name;
        EXPECT_EQ(m.result.figures.employeePension, 0) << c.name;
        EXPECT_EQ(m.result.figures.raLimitC, 0) << c.name;
        EXPECT_EQ(m.result.medical.taxFree, 0) << c.name;
        EXPECT_EQ(m.input.raDeduction, 777) << c.name << ": the R/A entered is kept";
        EXPECT_EQ(m.input.medicalDeductions, 400) << c.name;
        EXPECT_TRUE(m.changedInputs().empty()) << c.name;
        EXPECT_EQ(m.raExplanationA(), "ie: R 3 500 - R0.00 = R0.00") << c.name;
    }
}

TEST(SalaryPackage, CappedRaCarriesIntoTheNextCalculation) {
    NettarMonthlyModel m;
    m.settings = kNoFunds;
    m.input.amount = 20000;
    m.input.raDeduction = 10000;
    ASSERT_FALSE(m.calculate());
    const double capped = m.result.figures.raUsed;
    EXPECT_LT(capped, 10000);
    EXPECT_DOUBLE_EQ(capped, m.result.figures.raLimitC);
    EXPECT_EQ(m.input.raDeduction, capped);
    EXPECT_EQ(m.changedInputs(), (std::vector<std::string_view>{"medical_deductions", "ra_deduction"}));

    // The next calculation starts from the capped value: with a lower
    // requirement the maximum falls, and the R/A with it.
    m.input.amount = 10000;
    ASSERT_FALSE(m.calculate());
    EXPECT_LT(m.result.figures.raUsed, capped);
    // Raised again, the cap rises but the R/A stays where it was carried.
    m.input.amount = 20000;
    const double carried = m.input.raDeduction;
    ASSERT_FALSE(m.calculate());
    EXPECT_EQ(m.result.figures.raUsed, carried);
}

TEST(SalaryPackage, PrincipalMembersAboveTwoBecomeTwo) {
    ZarizerOduMonthlyModel m;
    m.input.amount = 10000;
    m.input.principalMembers = 3;
    m.input.employerMedicalAid = 2000;
    ASSERT_FALSE(m.calculate());
    EXPECT_TRUE(m.principalMembersCapped());
    EXPECT_EQ(m.input.principalMembers, 2);
    EXPECT_EQ(m.changedInputs().front(), "principal_members");
    EXPECT_DOUBLE_EQ(m.result.medical.taxFree, 1140);
    m.calculate();
    EXPECT_FALSE(m.principalMembersCapped());
}

TEST(SalaryPackage, OnceOffNote) {
    struct Case {
        const char* name;
        double carValue, carCost, amount;
        double onceOff;
    };
    const Case cases[] = {
        {"no car", 0, 0, 10000, 0},
        {"a car the company pays for each month", 150000, 2000, 10000, 0},
        {"a car without a monthly cost costs its value once", 150000, 0, 10000, 150000},
        {"not after a calculation that stopped", 150000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        NettarMonthlyModel m;
        m.input.amount = c.amount;
        m.input.carValue = c.carValue;
        m.input.carCost = c.carCost;
        m.calculate();
        EXPECT_EQ(m.result.onceOff, c.onceOff) << c.name;
    }
}

TEST(SalaryPackage, RaExplanationLines) {
    struct Case {
        const char* name;
        PackageWindow window;
        SetupRecord settings;
        double amount;
        const char *lineA, *lineC;
    };
    const Case cases[] = {
        {"no pension, a year", PackageWindow::ZarizerOduAnnual, kNoFunds, 100000, "ie: R 3 500 - R0.00 = R3 500.00",
         "ie: R 100 000.00 X 15% = R15 000.00"},
        {"pension 4 000 a year", PackageWindow::ZarizerOduAnnual, {10, 0, 0, 0, 0, 0, 0, 0}, 40000,
         "ie: R 3 500 - R4 000.00 = - R500.00", "ie: R 0.00 X 15% = R0.00"},
        {"pension 500 a month, shown for a year", PackageWindow::ZarizerOduMonthly, {5, 0, 0, 0, 0, 0, 0, 0}, 10000,
         "ie: R 3 500 - R6 000.00 = - R2 500.00", "ie: R 0.00 X 15% = R0.00"},
        {"gross-up month", PackageWindow::NettarMonthly, kFunds, 15000, "ie: R 3 500 - R18 229.50 = - R14 729.50",
         "ie: R 97 620.00 X 15% = R14 643.00"},
    };
    for (const Case& c : cases) {
        SalaryPackage m(c.window);
        m.settings = c.settings;
        EXPECT_EQ(m.raExplanationA(), "ie: R 3 500 - R0.00 = R0.00") << c.name << ": before any calculation";
        m.input = c.window == PackageWindow::NettarMonthly ? exampleMonth(40) : PackageInput{};
        m.input.amount = c.amount;
        ASSERT_FALSE(m.calculate()) << c.name;
        EXPECT_EQ(m.raExplanationA(), c.lineA) << c.name;
        EXPECT_EQ(m.raExplanationC(), c.lineC) << c.name;
    }
}

// For packages of cash alone, the forward window given the gross-up's gross
// salary gives back the requirement, within the rand step of the search.
TEST(SalaryPackage, ForwardPackageOfTheGrossSalaryGivesBackTheRequirement) {
    struct Case {
        const char* name;
        PackageWindow grossUp, forward;
        SetupRecord settings;
        std::int16_t age;
        double ra;
        std::int16_t directive;
    };
    const auto NM = PackageWindow::NettarMonthly, NA = PackageWindow::NettarAnnual;
    const auto ZM = PackageWindow::ZarizerOduMonthly, ZA = PackageWindow::ZarizerOduAnnual;
    const Case cases[] = {
        {"month, no funds", NM, ZM, kNoFunds, 40, 0, RaDirectiveNo},
        {"month, funds and an R/A", NM, ZM, kFunds, 40, 800, RaDirectiveNo},
        {"year, funds, provident, directive y", NA, ZA, {7.5, 10, 1, 1, 1, 5, 5, 12478}, 70, 9000, RaDirectiveYes},
        {"year, no UIF ceiling reached", NA, ZA, {0, 0, 2, 2, 1, 0, 0, 999999}, 30, 0, RaDirectiveNo},
    };
    for (const Case& c : cases) {
        for (double required : {250.0, 4321.09, 18000.0, 56789.12, 250000.0}) {
            SalaryPackage up(c.grossUp);
            up.settings = c.settings;
            up.input.age = c.age;
            up.input.amount = required;
            up.input.raDeduction = c.ra;
            up.input.raDirective = c.directive;
            ASSERT_FALSE(up.calculate()) << c.name << " " << required;

            SalaryPackage forward(c.forward);
            forward.settings = c.settings;
            forward.input = up.input;
            forward.input.raDeduction = c.ra;
            forward.input.amount = up.result.grossSalary;
            ASSERT_FALSE(forward.calculate()) << c.name << " " << required;
            EXPECT_NEAR(forward.result.grossSalary, required, 1.05) << c.name << " " << required;
        }
    }
}

TEST(SalaryPackage, RequirementThatNoSalaryMeetsIsRefused) {
    struct Case {
        const char* name;
        SetupRecord settings;
        double amount;
    };
    const Case cases[] = {
        {"pension and provident take every rand", {60, 0, 0, 0, 0, 40, 0, 0}, 10},
        {"net pay stops growing above the top bracket", {0, 0, 0, 0, 0, 60, 0, 0}, 99999999.99},
        {"UIF takes the rest below the ceiling, provident and tax above it", {0, 0, 100, 0, 0, 60, 0, 999999}, 1000},
    };
    for (const Case& c : cases) {
        NettarMonthlyModel m;
        m.settings = c.settings;
        m.input.amount = c.amount;
        const auto failure = m.calculate();
        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(failure->text, unreachableMessage()) << c.name;
        EXPECT_EQ(failure->key, "amount") << c.name;
        EXPECT_FALSE(failure->stopIcon) << c.name;
        EXPECT_TRUE(m.result.failed) << c.name;
        EXPECT_EQ(m.result.grossSalary, 0) << c.name;
    }
    EXPECT_EQ(unreachableMessage(),
              "The net salary required cannot be reached: with these contribution rates no cash salary up to "
              "R 999 999 999 leaves more than it after tax and contributions.");
}

// The search makes thousands of passes; the working is that of the one pass
// whose figures are shown, and a second Calculate starts afresh.
TEST(PackageWorking, OnePassOnceOver) {
    NettarMonthlyModel m = calculated<NettarMonthlyModel>(exampleMonth(40), kFunds);
    const std::vector<WorkingSection> first = m.working.sections();
    ASSERT_FALSE(m.calculate());
    ASSERT_EQ(m.working.sections().size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        const WorkingSection& s = m.working.sections()[i];
        EXPECT_EQ(s.key, first[i].key);
        EXPECT_TRUE(s.steps == first[i].steps) << s.key << ": the second calculation's steps differ";
        EXPECT_LE(s.steps.size(), 10u) << s.key;
    }
    int scaleRuns = 0;
    for (const WorkingStep& s : m.working.of("tax")) scaleRuns += s.step.starts_with("Tax by the scale") ? 1 : 0;
    EXPECT_EQ(scaleRuns, 1);
}

// The tax of the full month of the worked examples, step by step, and how the
// cash salary was found: cash salary 20 255, taxable income 25 570.88.
TEST(PackageWorking, GrossUpMonthReadsAsWorkedOut) {
    const NettarMonthlyModel m = calculated<NettarMonthlyModel>(exampleMonth(40), kFunds);
    struct Case {
        const char* key;
        std::vector<std::string> steps;
        std::vector<const char*> values;
    };
    const Case cases[] = {
        {"tax",
         {"Company car benefit: 2.5 % of the car's value R 200 000.00",
          "Rebate at age 40: primary only",
          "Taxable pay: cash salary R 20 255.00 + car benefit R 5 000.00 + taxable part of the travel allowance "
          "R 1 200.00 + other fringe benefits R 300.00 + other expenses R 250.00",
          "Taxable income: taxable pay R 27 005.00 − pension R 1 519.12 − R/A R 1 000.00",
          "R 24 485.88 + taxable medical benefit R 585.00 + medical aid contributions R 500.00 (under 65)",
          "The month's taxable income made annual: R 25 570.88 × 12",
          "Tax by the scale on R 306 850.50: R 62 710.00 + 35 % of the income above R 270 000.00",
          "R 75 607.68 − the rebate R 8 280.00",
          "The month's share: R 67 327.68 ÷ 12"},
         {"5000.00", "8280.00", "27005.00", "24485.88", "25570.88", "306850.50", "75607.68", "67327.68", "5610.64"}},
        {"cash_salary",
         {"Net pay: cash salary R 20 255.00 + travel allowance R 2 000.00 − pension R 1 519.12 − tax R 5 610.64 − "
          "UIF R 124.78",
          "Net monthly salary required",
          "The cash salary found: the first whole rand, counting from R 1, whose net pay is more than that"},
         {"15000.46", "15000.00", "20255.00"}},
    };
    for (const Case& c : cases) {
        const auto steps = m.working.of(c.key);
        ASSERT_EQ(steps.size(), c.steps.size()) << c.key;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].step, c.steps[i]) << c.key << " step " << i;
            EXPECT_EQ(formatNumber(steps[i].value, 2, false), c.values[i]) << c.key << " step " << i;
        }
    }
}
