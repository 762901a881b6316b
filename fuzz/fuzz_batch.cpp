// A property of records rather than of the output's shape: in a JSONL batch
// every record's answer is the answer it gets alone (nothing carries over
// from one record to the next), and no number is written as "-0". The first
// byte picks the calculator and whether the working is shown.
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/calculators.h"
#include "cli/cli.h"
#include "fuzz/check.h"

using namespace nettar::cli;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string run(const std::vector<std::string>& args, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    runCli(args, in, out, err);
    return out.str();
}

// A number token "-0" outside the strings of an output line: after ':',
// ',' or '[', and ending there.
bool hasNegativeZero(std::string_view line) {
    bool inString = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inString) {
            if (c == '\\') ++i;  // the escaped character
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c == '-' && i > 0 && (line[i - 1] == ':' || line[i - 1] == ',' || line[i - 1] == '[') &&
            line.substr(i + 1, 1) == "0") {
            const char after = i + 2 < line.size() ? line[i + 2] : '}';
            if (after == ',' || after == '}' || after == ']') return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto all = calculators();
    const Calculator& c = all[(data[0] >> 1) % all.size()];
    std::vector<std::string> args = {c.name, "--format", "jsonl", "--data-dir", "/nonexistent/nettar-fuzz"};
    if (data[0] & 1) args.push_back("--explain");
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // A line the reader cuts short or that holds a CR alone makes no
    // record to compare by itself.
    if (text.find('\r') != std::string::npos) return 0;

    const std::vector<std::string> inputs = linesOf(text);
    const std::vector<std::string> answers = linesOf(run(args, text));
    check(answers.size() == inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        check(!hasNegativeZero(answers[i]));
        check(run(args, inputs[i] + "\n") == answers[i] + "\n");
    }
    return 0;
}
