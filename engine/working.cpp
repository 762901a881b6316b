#include "working.h"

#include "numbers.h"

namespace nettar {

std::string rands(double amount) {
    if (amount < 0) return "-R " + formatNumber(-amount, 2);
    return "R " + formatNumber(amount, 2);
}

std::string figure(double value, int decimals) { return formatNumber(value, decimals); }

std::string stepFigure(double value) {
    std::string text = formatNumber(value, 6);
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return text;
    std::size_t end = text.size();
    while (end > point + 3 && text[end - 1] == '0') --end;
    text.resize(end);
    return text == "-0.00" ? "0.00" : text;
}

std::string percent(double percentNumber) { return formatShortest(percentNumber) + " %"; }

}  // namespace nettar
