// One call of nettar-calc run in-process, with its exit status and what it
// wrote to standard output and standard error; the lines and the CSV rows of
// what it wrote.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/csv.h"

struct CliRun {
    int status;
    std::string out, err;
};

inline CliRun runCalc(const std::vector<std::string>& args, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = nettar::cli::runCli(args, in, out, err);
    return {status, out.str(), err.str()};
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::istringstream lines(text);
    std::vector<std::string> out;
    for (std::string l; std::getline(lines, l);) out.push_back(l);
    return out;
}

inline std::vector<nettar::cli::CsvRow> rowsOf(const std::string& text) {
    nettar::cli::CsvReader reader(text);
    std::vector<nettar::cli::CsvRow> rows;
    while (auto row = reader.next()) rows.push_back(*row);
    return rows;
}
