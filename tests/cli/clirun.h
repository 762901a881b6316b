// One call of nettar-calc run in-process, with its exit status and what it
// wrote to standard output and standard error.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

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
