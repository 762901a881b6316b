// The call of nettar-calc as its arguments give it: the calculator, the
// formats, the files and the options of a batch.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nettar::cli {

enum class Format { Json, Jsonl, Csv, Text };

struct Options {
    std::string calculator;
    std::optional<std::string> input;
    Format format = Format::Json;
    bool formatGiven = false;
    std::string dataDir;
    bool list = false;
    bool help = false;
    bool version = false;
    bool explain = false;
    std::vector<std::string> keep;      // in the order given
    std::optional<std::string> report;  // the folder of the PDFs
    bool overwrite = false;             // a report may replace a regular file of its name
    unsigned jobs = 1;
    std::optional<std::string> sweep;  // --sweep KEY=FROM:TO:STEP, as given
};

struct CallError {
    std::string message;
};

std::optional<CallError> parseArgs(const std::vector<std::string>& args, Options& o);
// The text of --help.
const char* usage();
// The calculators' names, for the message that asks for one.
std::string calculatorNames();

}  // namespace nettar::cli
