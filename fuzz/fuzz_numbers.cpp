// The leading-number rule, the strict reading of nettar-calc, the roundings
// and the two formats, on any text. The first byte also chooses the decimals.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/numbers.h"
#include "fuzz/check.h"

using namespace nettar;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int decimals = size > 0 ? data[0] % 10 : 2;

    const double lead = leadingNumber(text);
    check(!std::isnan(lead));
    // Where the whole text is one number, both readings agree on it.
    if (const auto strict = parseNumberStrict(text)) {
        check(std::isfinite(*strict));
        check(*strict == lead);
    }
    if (!std::isfinite(lead)) return 0;

    // The shortest text reads back to the same double, also strictly.
    const std::string shortest = formatShortest(lead);
    const auto back = parseNumberStrict(shortest);
    check(back && *back == lead);

    // The display format reads back (blanks between groups skipped) to the
    // number rounded to its decimals.
    const std::string shown = formatNumber(lead, decimals);
    const double read = leadingNumber(shown);
    const double halfUnit = 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(lead) * 1e-15;
    check(std::fabs(read - lead) <= halfUnit);

    // Rounding moves a number by at most half a unit of its last place. (It
    // works on x * 10^decimals, which overflows near the top of the double
    // range; the program rounds amounts far below that.)
    if (std::isfinite(lead * std::pow(10.0, decimals))) check(std::fabs(roundHalfEven(lead, decimals) - lead) <= halfUnit);
    // (lead - floor may round up to 1 for a tiny negative number.)
    const double floor = intFloor(lead);
    check(floor <= lead && (floor == lead || lead < floor + 1));
    return 0;
}
