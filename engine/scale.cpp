#include "scale.h"

#include <string>

#include "taxyear.h"

namespace nettar {

namespace {
double bracketTax(double t, const ScaleBracket& b, const Steps& steps) {
    return steps(b.base + (t - b.lower) * b.rate / 100.0, [&] {
        return "Tax by the scale on " + rands(t) + ": " + rands(b.base) + " + " + percent(b.rate) +
               " of the income above " + rands(b.lower);
    });
}
}  // namespace

double scaleTax(double t, const Steps& steps) {
    if (t <= LowestBracketTop)
        return steps(t * LowestBracketRate / 100.0, [&] { return "Tax by the scale on " + rands(t) + ": 18 % of it"; });
    for (const ScaleBracket& b : ScaleBrackets)
        if (t <= b.upper) return bracketTax(t, b, steps);
    return bracketTax(t, TopBracket, steps);
}

double netTax(double taxableIncome, const Steps& steps) {
    const double net = scaleTax(taxableIncome, steps) - PrimaryRebate;
    return steps(net < 0.0 ? 0.0 : net, [] { return "Less the primary rebate of " + rands(PrimaryRebate) + ", not below R 0"; });
}

double rebateForAge(int age, const Steps& steps) {
    return steps(isSenior(age) ? PrimaryRebate + SecondaryRebate : PrimaryRebate, [&] {
        return isSenior(age) ? "Rebate at age " + std::to_string(age) + ": primary and secondary"
                             : "Rebate at age " + std::to_string(age) + ": primary only";
    });
}

double siteLimitForAge(int age, const Steps& steps) {
    return steps(isSenior(age) ? 0.0 : SiteLimit, [&] {
        return isSenior(age) ? "SITE limit at age " + std::to_string(age) + ": none is SITE from 65"
                             : "SITE limit at age " + std::to_string(age);
    });
}

}  // namespace nettar
