// A table of results written as an XLSX file: a header row, numbers as
// numbers, rand amounts at full value shown with two decimals, dates as
// date cells, an optional totals row.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "sheets/sheet.h"

namespace nettar::sheets {

struct OutputColumn {
    enum class Kind {
        General,  // as each cell's type says (kept columns, inputs, text, counts)
        Rand,     // an amount in rands: shown "#,##0.00", summed in the totals row
    };
    std::string title;
    Kind kind = Kind::General;
};

struct OutputTable {
    std::string sheetName = "Results";
    // In the order they are written: the caller puts the kept columns and
    // the inputs first, the error column last.
    std::vector<OutputColumn> columns;
    std::vector<SheetRow> rows;  // each at most as wide as `columns`
    // A last row titled `totalsLabel` in the first column, holding the sum
    // of each Rand column's number cells.
    bool totals = false;
    std::string totalsLabel = "Total";
};

// The XLSX file's bytes. Throws SheetError when the table cannot be written.
std::string xlsxBytes(const OutputTable& table);

// Writes the table as the XLSX file `target`: into a new temporary file
// beside it, then renamed over it, so a failed save leaves the old file
// whole and a reader never sees half a file. Throws SheetError.
void writeXlsx(const std::filesystem::path& target, const OutputTable& table);

}  // namespace nettar::sheets
