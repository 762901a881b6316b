// Reading one record's JSON text. Most records are one flat object of
// numbers, plain strings and flags, read here in one pass without building a
// document; anything else (nesting, escapes, text that is not JSON) goes to
// the full parser, which also words every refusal and error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/values.h"

namespace nettar::cli {

struct FlatMember {
    std::string_view key;
    JsonScalar value;
    std::string_view raw;  // the value's JSON text
};

// Reads `text` as one object whose members are all numbers, strings, true,
// false or null, with keys and strings of printable ASCII without escapes,
// no key given twice, and every number within the range of a double. False
// for any other text, which only the full parser may judge.
bool readFlatObject(std::string_view text, std::vector<FlatMember>& members);

// Arrays and objects inside one another: a record needs three levels (the
// record, its other expenses, a row of them); a kept value may need a few
// more. Deeper text is refused before it is held in memory.
inline constexpr int kMaxNesting = 64;

struct ParsedRecord {
    nlohmann::json value;
    std::optional<std::pair<std::string, std::string>> duplicate;  // top-level key, the key given twice
    std::optional<std::pair<std::string, bool>> overflow;          // top-level key, negative
    bool tooDeep = false;  // arrays and objects nested beyond kMaxNesting
};

// The full parser. It keeps the last of a repeated key and reports a number
// beyond the range of a double without saying where; following the keys as
// they are read tells both. Text that is not JSON throws json::exception.
ParsedRecord parseRecord(std::string_view text);

// The parser's message without its "[json.exception.parse_error.101] " tag.
std::string parseMessage(const nlohmann::json::exception& e);

}  // namespace nettar::cli
