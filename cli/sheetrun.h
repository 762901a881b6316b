// nettar-calc's rows from a spreadsheet (an --input ending in .xlsx or .ods)
// and its XLSX output (--format xlsx --output FILE): rows read whole, run
// through the one batch engine, and written as CSV, JSONL or an XLSX file.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "cli/batch.h"
#include "cli/options.h"
#include "cli/reportbatch.h"

namespace nettar::cli {

// Whether the call's input is a sheet file (known by its extension).
bool sheetInput(const Options& o);

// Why the sheet and XLSX options of the call do not fit together (exit 2),
// or nothing.
std::optional<std::string> sheetOptionsProblem(const Options& o);

// Runs a sheet input (read from o.input) or a CSV input read from `in` into
// --format xlsx. `startBatch` (when reports are asked for) opens the batch
// of reports given the number of rows; null when it cannot be used.
int runRows(const Calculator& c, const Options& o, SettingsSource& stored, std::istream& in, std::ostream& out,
            std::ostream& err, const std::function<ReportBatch*(std::size_t records)>& startBatch);

}  // namespace nettar::cli
