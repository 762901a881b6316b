#include "working.h"

#include "numbers.h"

namespace nettar {

std::string rands(double amount) {
    if (amount < 0) return "-R " + formatNumber(-amount, 2);
    return "R " + formatNumber(amount, 2);
}

std::string figure(double value, int decimals) { return formatNumber(value, decimals); }

std::string percent(double percentNumber) { return formatShortest(percentNumber) + " %"; }

}  // namespace nettar
