// Reading print records in tests: a field's value, and a value shown with its
// type so that a failure says "text" or "double" as well as what it holds.
#pragma once

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <variant>

#include "engine/printrecord.h"

namespace nettar::test {

inline const PrintValue* find(const PrintRecord& r, const std::string& field) {
    for (const auto& [name, value] : r)
        if (name == field) return &value;
    return nullptr;
}

inline std::string show(const PrintValue& v) {
    std::ostringstream o;
    if (auto s = std::get_if<std::string>(&v)) o << "text \"" << *s << '"';
    if (auto d = std::get_if<double>(&v)) o << "double " << *d;
    if (auto i = std::get_if<std::int16_t>(&v)) o << "int16 " << *i;
    return o.str();
}

// The record a model prints for "J. Smith" in `language` after one calculation
// on the inputs `set` gives it.
template <class Model>
PrintRecord calculatedRecord(std::int16_t language, const std::function<void(Model&)>& set) {
    Model m;
    set(m);
    m.printOptions.name = "J. Smith";
    m.calculate();
    m.printOptions.language = language;
    return printRecord(m);
}

}  // namespace nettar::test
