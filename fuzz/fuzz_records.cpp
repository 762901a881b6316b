// nettar-calc's reading of JSON records: one object (json, text) or one per
// line (jsonl), for the calculator the first byte names. Whatever comes in,
// the exit status is one of the three, every output line is a JSON object
// and a batch answers line for line.
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/calculators.h"
#include "cli/cli.h"
#include "fuzz/check.h"

using namespace nettar::cli;

namespace {

std::size_t lines(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char* const kFormats[] = {"json", "jsonl", "text", "json"};
    const char* format = kFormats[data[0] & 3];
    const auto all = calculators();
    const Calculator& c = all[(data[0] >> 2) % all.size()];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::istringstream in{std::string(text)};
    std::ostringstream out, err;
    // A data folder that does not exist: the default rates, and nothing on disk.
    const int status = runCli({c.name, "--format", format, "--data-dir", "/nonexistent/nettar-fuzz"}, in, out, err);
    check(status == ExitOk || status == ExitRefused || status == ExitCannotRun);

    const std::string result = out.str();
    if (std::string_view(format) == "text") return 0;
    std::istringstream answers(result);
    for (std::string line; std::getline(answers, line);) {
        if (line.empty()) continue;  // a blank input line
        const auto object = nlohmann::json::parse(line, nullptr, false);
        check(object.is_object());
        check(!object.contains("error") || status != ExitOk);
    }
    if (std::string_view(format) == "jsonl") check(lines(result) == lines(text));
    return 0;
}
