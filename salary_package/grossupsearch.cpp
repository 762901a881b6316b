#include "grossupsearch.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/taxyear.h"

namespace nettar {

namespace {

// A bound on the rounding error of a pass's net pay at cash salary c: 32
// units in the last place of a sum as large as every term of the pass added
// at full size. (Counting the operations gives about 16; measured against
// extended precision the error stays near 1.)
struct Rounding {
    double magnitude;
    double at(double c) const { return 0x1p-47 * (magnitude + 2 * std::fabs(c)); }
};

Rounding roundingOf(const PackageTerms& t, double required) {
    const double terms[] = {t.carBenefit,        t.medical.taxable,  t.travelAllowance, t.otherFringeBenefits,
                            t.otherExpenses,     t.medicalAid,       t.medicalDeductions, t.raEntered,
                            required,            t.settings.UIFLimit * 12};
    // The scale's own figures (bounds up to 490 000, bases up to 143 010)
    // enter every pass.
    double m = 1e6;
    for (double x : terms) m += std::fabs(x);
    return {m};
}

// The whole cash salaries where net pay is concave: the gaps between the
// points where its slope may jump up. Each such point is widened to the
// whole rands that its rounding could put on either side of it.
class ConcaveStretches {
public:
    ConcaveStretches(const PackageTerms& t, const Rounding& rounding, double limit) {
        std::vector<std::pair<double, double>> zones;  // [from, to], whole rands
        auto add = [&](double at, double slope) {
            if (!std::isfinite(at) || at + 2 < 1 || at - 2 > limit) return;
            const double halfWidth = 2 + rounding.at(at) * 16 / slope;
            zones.emplace_back(std::max(1.0, std::ceil(at - halfWidth)), std::min(limit, std::floor(at + halfWidth)));
        };
        const bool month = t.period == PackagePeriod::Month;
        const SetupRecord& s = t.settings;

        // The UIF base is the cash salary plus a constant: it meets the ceiling once.
        double uifRest = t.carBenefit + TaxableTravelShare * t.travelAllowance + t.otherFringeBenefits +
                         t.otherExpenses;
        if (!t.senior) uifRest += t.medical.taxable + t.medicalAid;
        add((month ? s.UIFLimit : s.UIFLimit * 12) - uifRest, 1);

        // The R/A used is min(G, max(A, B, C)). With fund contributions only A
        // moves (down, by the pension's share of each rand); without them only
        // C does (up, by 15 % of each rand).
        if (t.raDirective == RaDirectiveNo) {
            const double limitA = month ? RaLimitA / 12 : RaLimitA;
            const double limitB = month ? RaLimitB / 12 : RaLimitB;
            const double nrfiRest =
                t.carBenefit + t.medical.forLimitC + t.travelAllowance + t.otherFringeBenefits + t.otherExpenses;
            const double g = t.raEntered;
            if (hasFundContributions(s)) {
                const double share = s.PensionCont / 100;
                if (share > 0) {
                    add((limitA - std::max(limitB, RaLimitCRate * nrfiRest)) / share, share);
                    add((limitA - g) / share, share);
                }
            } else {
                add(std::max(limitA, limitB) / RaLimitCRate - nrfiRest, RaLimitCRate);
                add(g / RaLimitCRate - nrfiRest, RaLimitCRate);
            }
        }

        std::sort(zones.begin(), zones.end());
        double next = 1;  // the first whole rand not yet placed
        for (const auto& [from, to] : zones) {
            if (to < next) continue;
            if (from > next) stretches_.emplace_back(next, from - 1);
            next = std::max(next, to + 1);
        }
        if (next <= limit) stretches_.emplace_back(next, limit);
    }

    // The stretch that holds cash salary c, or -1 when c lies where the slope may jump.
    int indexOf(double c) const {
        for (std::size_t i = 0; i < stretches_.size(); ++i)
            if (c >= stretches_[i].first && c <= stretches_[i].second) return static_cast<int>(i);
        return -1;
    }
    double last(int index) const { return stretches_[static_cast<std::size_t>(index)].second; }

private:
    std::vector<std::pair<double, double>> stretches_;
};

}  // namespace

std::optional<PackageFigures> oneRandSearch(const PackageTerms& terms, double required, double limit,
                                            ScaleRunCounter* counter) {
    for (double cash = 1; cash <= limit; cash += 1) {
        const PackageFigures f = grossUpPass(terms, cash, counter);
        if (f.netPay > required) return f;
    }
    return std::nullopt;
}

std::optional<PackageFigures> cashSalarySearch(const PackageTerms& terms, double required, double limit,
                                               ScaleRunCounter* counter) {
    if (limit < 1) return std::nullopt;
    const Rounding rounding = roundingOf(terms, required);
    const ConcaveStretches stretches(terms, rounding, limit);
    // Net pay rises by at most what the funds leave of a rand: tax and UIF
    // never fall as the cash salary grows.
    const double fundShare = terms.settings.PensionCont / 100 + terms.settings.ProvCont / 100;
    const double steepest = 1 - fundShare + 0x1p-40;

    double at = 1;
    PackageFigures here = grossUpPass(terms, at, counter);
    if (here.netPay > required) return here;
    // an earlier pass in the same stretch, when there is one
    bool hasBefore = false;
    double beforeCash = 0, beforeNet = 0;
    int flatRun = 0;  // passes one rand apart in a row, and the net pay where they began
    double flatFrom = 0;

    // The last cash salary up to which every net pay is proved not to exceed
    // the requirement, when net pay rises from the pass at `at` by at most
    // `slope` a rand up to `horizon`.
    auto provedUpTo = [&](double slope, double horizon) {
        const double gap = required - here.netPay;
        if (slope <= 0) return gap - 2 * rounding.at(horizon) >= 0 ? horizon : at;
        double steps = std::floor((gap - 2 * rounding.at(at)) / slope);
        if (steps < 1) return at;
        steps = std::min(steps, horizon - at);
        // the margin of the farthest pass covered
        steps = std::floor((gap - 2 * rounding.at(at + steps)) / slope);
        if (steps < 1) return at;
        return std::min(at + steps, horizon);
    };

    for (;;) {
        const int stretch = stretches.indexOf(at);
        double proved = provedUpTo(steepest, limit);
        if (stretch >= 0 && hasBefore) {
            // Concave: no later slope in the stretch exceeds this one.
            const double run = at - beforeCash;
            double slope = (here.netPay - beforeNet) / run + 2 * rounding.at(at) / run;
            slope += std::fabs(slope) * 0x1p-50;
            proved = std::max(proved, provedUpTo(std::min(slope, steepest), stretches.last(stretch)));
        }
        if (proved >= limit) return std::nullopt;

        double next = proved + 1;
        if (next == at + 1 && stretch >= 0) {
            if (flatRun == 0) flatFrom = here.netPay;
            if (++flatRun >= FlatPasses) {
                flatRun = 0;
                // No rise beyond rounding over the whole run: flat at the
                // requirement, and being concave it rises no more in this stretch.
                if (here.netPay - flatFrom <= 2 * rounding.at(at)) {
                    const double end = stretches.last(stretch);
                    if (end >= limit) return std::nullopt;
                    next = std::max(next, end + 1);
                }
            }
        } else {
            flatRun = 0;
        }

        const PackageFigures there = grossUpPass(terms, next, counter);
        if (there.netPay > required) return there;
        hasBefore = stretch >= 0 && stretches.indexOf(next) == stretch;
        beforeCash = at;
        beforeNet = here.netPay;
        at = next;
        here = there;
    }
}

}  // namespace nettar
