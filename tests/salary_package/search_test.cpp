#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>

#include "engine/scale.h"
#include "salary_package/grossupsearch.h"

using namespace nettar;

namespace {

// A small generator of its own, so that the cases are the same on every
// platform (the standard distributions are not).
class Draw {
public:
    explicit Draw(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {  // splitmix64
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform(double from, double to) { return from + (to - from) * double(next() >> 11) * 0x1p-53; }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool chance(int inN) { return below(inN) == 0; }
    // A percentage as the Setup fields take it: three decimals.
    double percent(double from, double to) { return std::round(uniform(from, to) * 1000) / 1000; }
    double rands(double to) { return std::round(uniform(0, to) * 100) / 100; }

private:
    std::uint64_t state_;
};

struct SearchCase {
    PackageInput input;
    SetupRecord settings;
    PackagePeriod period = PackagePeriod::Month;
    double required = 0;
    const char* region = "";

    PackageTerms terms() const { return packageTerms(input, settings, period, PackageDirection::GrossUp); }
};

std::string describe(const SearchCase& c) {
    const SetupRecord& s = c.settings;
    std::ostringstream o;
    o.precision(17);
    o << c.region << ": " << (c.period == PackagePeriod::Month ? "month" : "year") << " required " << c.required
      << " age " << c.input.age << " car " << c.input.carValue << " travel " << c.input.travelAllowance
      << " medical " << c.input.medicalAid << "/" << c.input.employerMedicalAid << " members "
      << c.input.principalMembers << "+" << c.input.additionalBeneficiaries << " fringe "
      << c.input.otherFringeBenefits << " expense " << c.input.otherExpense1 << " R/A " << c.input.raDeduction
      << (c.input.raDirective == RaDirectiveYes ? "y" : "n") << " | pension " << s.PensionCont << "/"
      << s.EmployerPenCont << " UIF " << s.EmployeeUIF << " provident " << s.ProvCont << " limit " << s.UIFLimit;
    return o.str();
}

// Where the cash salary search is at risk: small amounts, the UIF ceiling
// (net pay falls below it when the UIF percentage is high, and jumps at it),
// the end of R/A limit A, and fund percentages near the point where net pay
// stops growing. The requirement is put at or next to the net pay of a cash
// salary in that region, so that the answer lies there.
SearchCase drawCase(Draw& d, int region) {
    SearchCase c;
    PackageInput& in = c.input;
    SetupRecord& s = c.settings;
    c.period = d.chance(2) ? PackagePeriod::Month : PackagePeriod::Year;
    const double year = c.period == PackagePeriod::Year ? 12 : 1;
    in.age = d.chance(3) ? 70 : 40;
    if (d.chance(3)) in.carValue = std::round(d.uniform(0, 300000));
    if (d.chance(2)) in.travelAllowance = d.rands(3000 * year);
    if (d.chance(2)) in.medicalAid = d.rands(1500 * year);
    in.principalMembers = static_cast<std::int16_t>(d.below(3));
    in.additionalBeneficiaries = static_cast<std::int16_t>(d.below(5));
    if (d.chance(2)) in.employerMedicalAid = d.rands(3000 * year);
    if (d.chance(3)) in.otherFringeBenefits = d.rands(500 * year);
    if (d.chance(3)) in.otherExpense1 = d.rands(500 * year);
    if (d.chance(2)) in.raDeduction = d.rands(4000 * year);
    in.raDirective = d.chance(4) ? RaDirectiveYes : RaDirectiveNo;
    s = {0, 0, 1, 1, 1, 0, 0, std::round(d.uniform(100, 20000))};
    if (d.chance(2)) {
        s.PensionCont = d.percent(0, 15);
        s.EmployerPenCont = d.percent(0, 15);
    }

    const PackageTerms t0 = packageTerms(in, s, c.period, PackageDirection::GrossUp);
    const double uifRest = t0.carBenefit + 0.6 * in.travelAllowance + in.otherFringeBenefits + in.otherExpense1 +
                           (t0.senior ? 0 : t0.medical.taxable + in.medicalAid);
    double around = std::round(std::exp(d.uniform(0, std::log(60000.0))));
    switch (region) {
    case 0:
        c.region = "small amounts";
        around = 1 + d.below(200);
        break;
    case 1:
        c.region = "UIF ceiling";
        s.EmployeeUIF = d.percent(30, 100);
        around = s.UIFLimit * year - uifRest + d.below(9) - 4;
        break;
    case 2: {
        c.region = "R/A limit A";
        s.PensionCont = d.percent(0.5, 20);
        in.raDirective = RaDirectiveNo;
        const double limitA = c.period == PackagePeriod::Month ? 3500.0 / 12 : 3500.0;
        in.raDeduction = d.rands(limitA);
        around = (limitA - in.raDeduction) / (s.PensionCont / 100) + d.below(9) - 4;
        break;
    }
    case 3:
        c.region = "high fund percentages";
        s.PensionCont = d.percent(0, 40);
        s.ProvCont = d.percent(std::max(0.0, 50 - s.PensionCont), 100 - s.PensionCont);
        s.EmployeeUIF = d.percent(0, 30);
        break;
    default:
        c.region = "anywhere";
        break;
    }
    around = std::max(1.0, std::min(around, 150000.0));
    const PackageTerms t = packageTerms(in, s, c.period, PackageDirection::GrossUp);
    const double net = grossUpPass(t, around).netPay;
    switch (d.below(4)) {
    case 0: c.required = net; break;  // equal is not enough
    case 1: c.required = std::nextafter(net, 0.0); break;
    case 2: c.required = std::round(net * 100) / 100; break;  // as a field holds it
    default: c.required = std::round((net + d.uniform(-3, 3)) * 100) / 100; break;
    }
    if (c.required <= 0) c.required = 0.01;
    return c;
}

}  // namespace

// The search relies on the scale being continuous, never falling and its
// rate never falling as income grows: tax is then convex in the income.
TEST(CashSalarySearch, ScaleIsContinuousAndItsRatesRise) {
    const double bounds[] = {122000, 195000, 270000, 380000, 490000};
    double lastRate = 0.18;
    for (double b : bounds) {
        EXPECT_NEAR(scaleTax(b + 1e-6), scaleTax(b), 1e-6) << b;
        const double below = scaleTax(b) - scaleTax(b - 100), above = scaleTax(b + 100) - scaleTax(b);
        EXPECT_GE(above, below) << b;
        EXPECT_GE(above / 100, lastRate) << b;
        lastRate = above / 100;
    }
    EXPECT_DOUBLE_EQ(lastRate, 0.40);
}

// The fast search against the one-rand search, case by case: the same cash
// salary and so the same figures, or both finding none up to the bound.
TEST(CashSalarySearch, SameAnswerAsTheOneRandSearch) {
    constexpr double Limit = 250000;  // the one-rand search's cost grows with it
    constexpr int PerRegion = 150;
    Draw d(20080301);
    long mostRuns = 0;
    int none = 0;
    for (int region = 0; region < 5; ++region) {
        for (int i = 0; i < PerRegion; ++i) {
            const SearchCase c = drawCase(d, region);
            const PackageTerms t = c.terms();
            ScaleRunCounter runs;
            const auto slow = oneRandSearch(t, c.required, Limit);
            const auto fast = cashSalarySearch(t, c.required, Limit, &runs);
            ASSERT_EQ(slow.has_value(), fast.has_value()) << describe(c);
            mostRuns = std::max(mostRuns, runs.runs);
            EXPECT_LE(runs.runs, 64) << describe(c);
            if (!slow) {
                ++none;
                continue;
            }
            ASSERT_EQ(slow->cashSalary, fast->cashSalary) << describe(c);
            EXPECT_EQ(slow->netPay, fast->netPay) << describe(c);
            EXPECT_EQ(slow->tax, fast->tax) << describe(c);
        }
    }
    // The spread must reach both outcomes.
    EXPECT_GT(none, 0);
    EXPECT_LT(none, 5 * PerRegion / 4);
    RecordProperty("most_scale_runs", static_cast<int>(mostRuns));
}

// Up to the largest requirement a field takes, and for rates near the point
// where net pay stops growing, the search makes at most 64 passes.
TEST(CashSalarySearch, AtMostSixtyFourScaleRunsUpToTheFieldMaximum) {
    struct Rates {
        const char* name;
        SetupRecord settings;
    };
    const Rates rates[] = {
        {"statutory", {0, 0, 1, 1, 1, 0, 0, 12478}},
        {"pension and provident", {7.5, 10, 1, 1, 1, 5, 5, 12478}},
        {"net pay hardly grows above the top bracket", {0, 0, 1, 1, 1, 59.999, 0, 12478}},
        {"pension near all of it", {99.998, 0, 1, 1, 1, 0, 0, 12478}},
        {"flat above the top bracket", {0, 0, 0, 0, 0, 60, 0, 0}},
        {"UIF of 100 % up to a high ceiling", {0, 0, 100, 0, 0, 0, 0, 999999}},
    };
    for (const Rates& r : rates) {
        for (PackagePeriod period : {PackagePeriod::Month, PackagePeriod::Year}) {
            PackageInput in;
            in.carValue = 250000;
            in.travelAllowance = 1000;
            in.raDeduction = 2500;
            const PackageTerms t = packageTerms(in, r.settings, period, PackageDirection::GrossUp);
            for (double required = 0.01; required <= 99999999.99; required = std::round(required * 173) / 100) {
                ScaleRunCounter runs;
                cashSalarySearch(t, required, MaximumCashSalary, &runs);
                EXPECT_LE(runs.runs, 64) << r.name << " required " << required;
            }
            ScaleRunCounter runs;
            cashSalarySearch(t, 99999999.99, MaximumCashSalary, &runs);
            EXPECT_LE(runs.runs, 64) << r.name << " at the field maximum";
        }
    }
}

TEST(CashSalarySearch, NoSalaryMeetsTheRequirement) {
    struct Case {
        const char* name;
        SetupRecord settings;
        double required;
    };
    const Case cases[] = {
        {"funds take every rand", {60, 0, 0, 0, 0, 40, 0, 0}, 1},
        {"funds take more than every rand", {100, 0, 0, 0, 0, 100, 0, 0}, 1},
        {"flat above the top bracket, requirement above it", {0, 0, 0, 0, 0, 60, 0, 0}, 6000},
        {"grows too slowly to reach it under the bound", {0, 0, 0, 0, 0, 59.999, 0, 0}, 99999999.99},
    };
    for (const Case& c : cases) {
        const PackageTerms t = packageTerms({}, c.settings, PackagePeriod::Month, PackageDirection::GrossUp);
        ScaleRunCounter runs;
        EXPECT_FALSE(cashSalarySearch(t, c.required, MaximumCashSalary, &runs)) << c.name;
        EXPECT_LE(runs.runs, 64) << c.name;
    }
    // Just under the flat level of 5 105.83 a month the answer is at the top bracket's start.
    const PackageTerms flat = packageTerms({}, {0, 0, 0, 0, 0, 60, 0, 0}, PackagePeriod::Month,
                                           PackageDirection::GrossUp);
    const auto found = cashSalarySearch(flat, 5105.83);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->cashSalary, oneRandSearch(flat, 5105.83, 100000)->cashSalary);
}
