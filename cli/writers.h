// The writers of nettar-calc's output: a record's results as a JSON object
// or a CSV row, one calculation as the window shows it, and the list of
// calculators.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

#include "cli/batch.h"
#include "cli/calculators.h"
#include "cli/csv.h"

namespace nettar::cli {

// The kept members first, then the results or the error (and its key), then
// with `explain` the working.
void appendResultsJson(std::string& s, const Calculator& c, const Outcome& o, const Kept& kept = {},
                       bool explain = false);
// The working as one CSV cell: "result: step = value; step = value | result: ...".
std::string workingCell(const Calculator& c, const Working& w);
// The output's header row: the input columns, the results, "working" with
// `explain`, and "error"; and a record's row under it, CRLF ended.
void appendCsvHeader(std::string& line, const Calculator& c, const CsvRow& header, bool explain);
void appendCsvRecord(std::string& line, const Calculator& c, std::size_t columns, const CsvRow& row, const Outcome& o,
                     bool explain);

void writeText(std::ostream& out, const Calculator& c, const Outcome& o);
// The steps under each result's label.
void writeTextWorking(std::ostream& out, const Calculator& c, const Working& w);
void writeList(std::ostream& out, bool asJson);

}  // namespace nettar::cli
