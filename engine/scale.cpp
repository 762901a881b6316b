#include "scale.h"

#include <string>

#include "taxyear.h"

namespace nettar {

namespace {
struct Bracket {
    double lower;  // income above
    double upper;  // up to and including
    double base;
    double rate;   // percent
};
constexpr Bracket kBrackets[] = {
    {122000.0, 195000.0, 21960.0, 25.0},
    {195000.0, 270000.0, 40210.0, 30.0},
    {270000.0, 380000.0, 62710.0, 35.0},
    {380000.0, 490000.0, 101210.0, 38.0},
};
constexpr Bracket kTop{490000.0, 0.0, 143010.0, 40.0};

double bracketTax(double t, const Bracket& b, const Steps& steps) {
    return steps(b.base + (t - b.lower) * b.rate / 100.0, [&] {
        return "Tax by the scale on " + rands(t) + ": " + rands(b.base) + " + " + percent(b.rate) +
               " of the income above " + rands(b.lower);
    });
}
}  // namespace

double scaleTax(double t, const Steps& steps) {
    if (t <= 122000.0)
        return steps(t * 18.0 / 100.0, [&] { return "Tax by the scale on " + rands(t) + ": 18 % of it"; });
    for (const Bracket& b : kBrackets)
        if (t <= b.upper) return bracketTax(t, b, steps);
    return bracketTax(t, kTop, steps);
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
    return steps(isSenior(age) ? 0.0 : 2520.0, [&] {
        return isSenior(age) ? "SITE limit at age " + std::to_string(age) + ": none is SITE from 65"
                             : "SITE limit at age " + std::to_string(age);
    });
}

}  // namespace nettar
