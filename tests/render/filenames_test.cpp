// The report-name cleaner over many texts made of the pieces that trick file
// names (separators, dot names, controls, bidirectional controls, invisible
// characters, broken UTF-8, device names, long runs): every name it gives
// stays in its folder and shows, the property the fuzz target holds it to.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fuzz/reportname_check.h"
#include "storage/reportfile.h"

namespace {

std::string fault(const std::string& text) {
    return nettar::check::reportNameFault(nettar::safeFileName(text), nettar::safeFileName);
}

}  // namespace

// Texts that a cleaner working on bytes, or checking before it cuts, would
// turn into what it removes: bytes that join into a control character once a
// control between them is dropped (a sequence that is not UTF-8 is replaced,
// never glued to its neighbours), a device name left by the cut.
TEST(ReportNames, NeitherDroppedBytesNorTheCutMakeWhatIsRemoved) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"a C1 control split by a tab", "a\xc2\t\x85z"},
        {"a right-to-left override split by a newline", "x\xe2\n\x80\xae" "gnp.exe"},
        {"a right-to-left override split twice", "x\xe2\x01\x80\x02\xae" "gnp.exe"},
        {"an isolate split by a C1 control", "\xe2\xc2\x85\x81\xa6y"},
        {"a device name left by the cut", "CON" + std::string(80, ' ') + "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(fault(c.text), "") << c.what << " gave '" << nettar::safeFileName(c.text) << "'";
}

TEST(ReportNames, EveryNameFromTrickyPiecesIsSafe) {
    const std::vector<std::string> pieces = {
        "a", "Jan", "Zo\xc3\xab", "\xe4\xb8\xad", "7", " ", ".", "..", "/", "\\", ":", "*", "CON", "nul", "com1",
        "\t", "\n", "\x7f", "\x01", "\xc2\x85", "\xc2", "\x80", "\xe2", "\xe2\x80", "\xae", "\xff", "\xf0\x9f",
        "\xe2\x80\xae", "\xe2\x81\xa6", "\xd8\x9c", "\xe2\x80\x8e", "\xe2\x80\x8b", "\xef\xbb\xbf", "\xe3\x80\x80",
        "\xc2\xa0", "\xe3\x85\xa4", "\xcc\x81", "\xe2\x80\xa8", "\xf0\x9f\x98\x80", std::string(30, 'x'),
        std::string(1, '\0')};
    std::mt19937 random(2009);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1), length(0, 40);
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        for (std::size_t k = length(random); k > 0; --k) text += pieces[piece(random)];
        const std::string wrong = fault(text);
        ASSERT_EQ(wrong, "") << "text of " << text.size() << " bytes gave '" << nettar::safeFileName(text) << "'";
    }
}
