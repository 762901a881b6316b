// One record of a print table: the ordered (field name, value) pairs a print
// procedure writes and a report layout reads.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace nettar {

using PrintValue = std::variant<std::string, double, std::int16_t>;
using PrintRecord = std::vector<std::pair<std::string, PrintValue>>;

}  // namespace nettar
