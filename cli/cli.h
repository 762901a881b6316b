// nettar-calc: the command-line twin of the calculator windows. The whole
// program is runCli, so tests run it in-process; main only hands it the
// arguments and the standard streams.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace nettar::cli {

// Exit statuses.
inline constexpr int ExitOk = 0;        // every calculation gave results
inline constexpr int ExitRefused = 1;   // at least one input was refused
inline constexpr int ExitCannotRun = 2; // bad call, unreadable or unparseable input

// Runs one call. `args` are the arguments after the program name, UTF-8.
// Reads `in` unless --input names a file; results go to `out`, warnings and
// call errors to `err`. Needs no QCoreApplication, but the settings store's
// database driver is found more reliably with one.
int runCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

// Whether the call draws reports (--report), for which runCli needs a
// QGuiApplication rather than a QCoreApplication.
bool drawsReports(const std::vector<std::string>& args);

}  // namespace nettar::cli
