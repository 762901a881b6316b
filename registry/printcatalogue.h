// The print catalogue of this program: the print table of every calculator
// row, with the fields its row lists. The stored files are checked and
// created against it.
#pragma once

#include <span>

#include "storage/printdatabase.h"

namespace nettar {

struct CalculatorRow;

// The print tables of `rows`, each once, in the order of the rows that first
// name it. Throws std::logic_error when two rows give one table different
// fields.
PrintCatalogue printCatalogueOf(std::span<const CalculatorRow> rows);
// The program's: that of every calculator row.
const PrintCatalogue& printCatalogue();
// The catalogue table called `name` (case-insensitive), or nullptr.
const PrintTable* findPrintTable(const QString& name);

}  // namespace nettar
