// The cleaner that makes a report's file name of a kept value (an employee's
// name from a CSV cell or a JSON string): whatever the text, the name stays in
// its folder, is not empty, a dot name or invisible, and has no separator,
// control or bidirectional control character.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/check.h"
#include "fuzz/reportname_check.h"
#include "storage/reportfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(nettar::check::reportNameFault(nettar::safeFileName(text), nettar::safeFileName).empty());
    return 0;
}
