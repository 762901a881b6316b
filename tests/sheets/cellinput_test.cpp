// One reading of a sheet cell as an input's value: amounts typed as text,
// flags and yes/no choices, dates, and cells that must be refused rather
// than read as 0.
#include <gtest/gtest.h>

#include "engine/dates.h"
#include "sheets/cellinput.h"

namespace {

using nettar::FieldSpec;
using nettar::sheets::Cell;
using nettar::sheets::inputText;
using nettar::sheets::readAmountText;
using Kind = FieldSpec::Kind;

// Spaces and no-break spaces are accepted only as separators between groups of three digits. An R
// in either case may stand before or after the minus sign. A comma, a lone or trailing dot, an
// exponent, a doubled minus, and empty text all give nullopt.
TEST(AmountText, GroupedThousandsAndTheRandSignButNoComma) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"10 000.00", 10000},
        {"R 10 000", 10000},
        {"R10000.5", 10000.5},
        {"r 1 234 567.89", 1234567.89},
        {"\u00a0R\u00a012\u00a0345.67\u00a0", 12345.67},
        {"-R 500", -500},
        {"R -500", -500},
        {"0", 0},
        {"999", 999},
        {"10,5", std::nullopt},      // ten and a half, or a hundred and five?
        {"10,000.00", std::nullopt},
        {"10 00", std::nullopt},     // not a group of thousands
        {"1 0000", std::nullopt},
        {"1000 000", std::nullopt},
        {"12.", std::nullopt},
        {".5", std::nullopt},
        {"R", std::nullopt},
        {"ten", std::nullopt},
        {"1e5", std::nullopt},
        {"--5", std::nullopt},
        {"", std::nullopt},
    };
    // SCOPED_TRACE adds the text being read to any failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readAmountText(c.text), c.value);
    }
}

// Every case gets the same spec with key "k" and only its kind and choices changed. choices stays
// null for kinds without choices.
FieldSpec field(Kind kind, const char* choices = nullptr) {
    FieldSpec f{"k", "", "", kind, 2, 8, 0, 1e9, 0};
    f.choices = choices;
    return f;
}

// inputText returns optional text and an optional problem. A refused cell has a problem. An empty
// or blank cell has neither, so the input is left out instead of being set to 0.
TEST(CellInput, EachKindOfCellForEachKindOfInput) {
    // A date cell for this day must give the text 01/03/2008.
    const int day = nettar::daySerial({2008, 3, 1});
    const struct {
        const char* what;
        Kind kind;
        const char* choices;
        Cell cell;
        std::optional<std::string> text;  // nullopt: left out or refused
        bool refused;
    } cases[] = {
        {"number", Kind::Decimal, nullptr, Cell::ofNumber(25000.5), "25000.5", false},
        {"full double", Kind::Decimal, nullptr, Cell::ofNumber(0.1 + 0.2), "0.30000000000000004", false},
        {"amount as text", Kind::Decimal, nullptr, Cell::ofText("R 10 000.00"), "10000", false},
        {"decimal comma", Kind::Decimal, nullptr, Cell::ofText("10,5"), std::nullopt, true},
        {"date for a number", Kind::Whole, nullptr, Cell::ofDate(day), std::nullopt, true},
        {"flag for a number", Kind::Whole, nullptr, Cell::ofBoolean(true), std::nullopt, true},
        {"empty", Kind::Decimal, nullptr, Cell(), std::nullopt, false},
        {"blanks", Kind::Decimal, nullptr, Cell::ofText(" \u00a0 "), std::nullopt, false},
        {"formula without value", Kind::Decimal, nullptr, Cell::ofError("a formula saved without its value"),
         std::nullopt, true},
        {"formula without value, text input", Kind::Text, nullptr, Cell::ofError("x"), std::nullopt, true},
        {"TRUE", Kind::Bool, nullptr, Cell::ofBoolean(true), "true", false},
        {"FALSE", Kind::Bool, nullptr, Cell::ofBoolean(false), "false", false},
        {"Yes", Kind::Bool, nullptr, Cell::ofText("Yes"), "true", false},
        {"no", Kind::Bool, nullptr, Cell::ofText(" no "), "false", false},
        {"TRUE as text", Kind::Bool, nullptr, Cell::ofText("TRUE"), "true", false},
        {"1 for a flag", Kind::Bool, nullptr, Cell::ofNumber(1), std::nullopt, true},
        {"Yes for n|y", Kind::Choice, "n|y", Cell::ofText("Yes"), "y", false},
        {"FALSE for n|y", Kind::Choice, "n|y", Cell::ofBoolean(false), "n", false},
        {"word", Kind::Choice, "|employer|employee", Cell::ofText("employee"), "employee", false},
        // no yes or no word: the choice's own check refuses the text
        {"Yes for employer", Kind::Choice, "|employer|employee", Cell::ofText("Yes"), "Yes", false},
        {"date cell", Kind::Date, nullptr, Cell::ofDate(day), "01/03/2008", false},
        {"date text", Kind::Date, nullptr, Cell::ofText("2008-03-01"), "2008-03-01", false},
        {"serial without date format", Kind::Date, nullptr, Cell::ofNumber(39508), std::nullopt, true},
        {"number as text input", Kind::Text, nullptr, Cell::ofNumber(1234), "1234", false},
        {"text keeps its blanks", Kind::Text, nullptr, Cell::ofText(" Car "), " Car ", false},
    };
    // Each case builds its field spec and checks the text and the refusal separately.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FieldSpec f = field(c.kind, c.choices);
        const auto got = inputText(c.cell, f);
        EXPECT_EQ(got.text, c.text);
        // On failure, the problem text is printed, or nothing when there is none.
        EXPECT_EQ(got.problem.has_value(), c.refused) << got.problem.value_or("");
    }
}

}  // namespace
