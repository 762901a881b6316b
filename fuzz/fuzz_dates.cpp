// The date reader of the windows and nettar-calc, on any text: what it reads
// is a real day that formats and reads back to the same serial; and every
// serial of the years it accepts survives the round trip.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/dates.h"
#include "fuzz/check.h"

using namespace nettar;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto serial = parseDate(text)) {
        const CivilDate day = civilDate(*serial);
        check(isValidDate(day.year, day.month, day.day));
        check(daySerial(day) == *serial);
        check(parseDate(formatDate(*serial)) == serial);
    }
    if (size >= 4) {
        // Any serial from 01/01/0001 to 31/12/9999.
        std::int32_t raw;
        std::memcpy(&raw, data, sizeof raw);
        const int first = daySerial({1, 1, 1}), last = daySerial({9999, 12, 31});
        const int serial = first + static_cast<int>(static_cast<std::uint32_t>(raw) % std::uint32_t(last - first + 1));
        const CivilDate day = civilDate(serial);
        check(isValidDate(day.year, day.month, day.day));
        check(daySerial(day) == serial);
        check(parseDate(formatDate(serial)) == serial);
    }
    return 0;
}
