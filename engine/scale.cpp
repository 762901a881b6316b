#include "scale.h"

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
}  // namespace

double scaleTax(double t) {
    if (t <= 122000.0) return t * 18.0 / 100.0;
    for (const Bracket& b : kBrackets)
        if (t <= b.upper) return b.base + (t - b.lower) * b.rate / 100.0;
    return kTop.base + (t - kTop.lower) * kTop.rate / 100.0;
}

double netTax(double taxableIncome) {
    const double net = scaleTax(taxableIncome) - PrimaryRebate;
    return net < 0.0 ? 0.0 : net;
}

double rebateForAge(int age) { return isSenior(age) ? PrimaryRebate + SecondaryRebate : PrimaryRebate; }

double siteLimitForAge(int age) { return isSenior(age) ? 0.0 : 2520.0; }

}  // namespace nettar
