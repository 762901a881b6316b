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

// A field of a print table as it is stored: a text, an amount or a whole
// number (16 bits, as the report reads it).
enum class PrintColumnType { Text, Double, Integer };

struct PrintColumnSpec {
    const char* name;
    PrintColumnType type;
};

// A window's entry in the print catalogue.
struct ReportInfo {
    const char* table;       // print table
    const char* reportFile;  // layout, relative to the program folder
    const char* title;       // report window title
};

// What the print panel adds to a print: the name typed there and, in the
// employee-tax windows, the language chosen.
inline constexpr std::int16_t PrintEnglish = 0;
inline constexpr std::int16_t PrintAfrikaans = 1;
struct PrintOptions {
    std::string name;
    std::int16_t language = PrintEnglish;
};

}  // namespace nettar
