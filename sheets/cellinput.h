// The one reading of a sheet cell as the value of a calculator's input: the
// cell becomes the text a CSV cell would hold for the same value, which the
// input's own checks (cli/values.h) then judge as they judge any cell. So a
// sheet row and a CSV row of the same values give the same figures and the
// same refusals.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/fieldspec.h"
#include "sheets/sheet.h"

namespace nettar::sheets {

// A number written as text in a sheet: an optional "R" (before or after a
// minus sign), blanks or non-breaking spaces between groups of three
// thousands ("10 000.00", "R 10 000"), a point as the decimal sign. A comma
// anywhere is refused: "10,5" may be ten and a half or a hundred and five.
std::optional<double> readAmountText(std::string_view text);

// What the cell gives an input: the text for the input's checks, or why the
// cell cannot be its value (a sentence without the key or the cell's place:
// the caller names them).
struct InputText {
    std::optional<std::string> text;  // nullopt: the input is left out (an empty or blank cell)
    std::optional<std::string> problem;
    bool ok() const { return !problem; }
};

// - Number inputs: a number cell as the shortest text that reads back to
//   it; a text cell through readAmountText.
// - Check boxes: a TRUE/FALSE cell, or the text true/false/yes/no (any case).
// - Choices: a text cell as its word; for a choice of yes and no words
//   ("n|y"), also a TRUE/FALSE cell and Yes/No text.
// - Dates: a date cell, or text in a form the date inputs read.
// - Text inputs: a text cell as it is, a number cell as its shortest text.
// An error cell (a formula saved without its value) is a problem for every
// kind, never a 0.
InputText inputText(const Cell& cell, const FieldSpec& field);

}  // namespace nettar::sheets
