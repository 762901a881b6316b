#include "working.h"

#include "numbers.h"

namespace nettar {

std::vector<ShownSection> inResultOrder(const Working& working, std::span<const ResultSpec> results) {
    std::vector<ShownSection> out;
    for (const ResultSpec& r : results)
        if (const auto steps = working.of(r.key); !steps.empty())
            out.push_back({r.key, r.label, r.flag ? 0 : r.decimals, steps});
    for (const WorkingSection& section : working.sections()) {
        bool known = false;
        for (const ResultSpec& r : results) known = known || section.key == r.key;
        if (!known && !section.steps.empty()) out.push_back({section.key, section.key, 2, section.steps});
    }
    return out;
}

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

std::string percentOf(double fraction) { return percent(roundHalfEven(fraction * 100, 4)); }

}  // namespace nettar
