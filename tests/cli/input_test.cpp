// Inputs at the edges of what nettar-calc reads: very wide CSV headers, CSV
// files of one column with blank rows, and keys given twice.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include "cli/csv.h"
#include "tests/cli/clirun.h"

using nettar::cli::CsvReader;
using nettar::cli::CsvRow;

namespace {

class Input : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    CliRun calc(const std::string& calculator, const std::string& input, const std::string& format) {
        return runCalc({calculator, "--format", format, "--data-dir", folder.path().toStdString()}, input);
    }
    QTemporaryDir folder;
};

}  // namespace

// A header of a million columns is checked for repeated keys in one pass (it
// took many minutes when each key was compared with every other).
TEST_F(Input, AVeryWideCsvHeaderIsCheckedInOnePass) {
    constexpr int kColumns = 1'000'000;
    std::string header;
    header.reserve(kColumns * 8);
    for (int i = 0; i < kColumns; ++i) header += "c" + std::to_string(i) + ",";
    const CliRun repeated = calc("scale", header + "c0\n1\n", "csv");
    EXPECT_EQ(repeated.status, 2);
    EXPECT_EQ(repeated.err, "nettar-calc: the header names the key \"c0\" twice\n");
}

// A number beyond the range of a double is refused naming the key it was given
// for, as a number out of its field's range is.
TEST_F(Input, ANumberBeyondADoubleIsRefusedNamingItsKey) {
    struct Case {
        std::string calculator, input, said;
    };
    const Case cases[] = {
        {"annual", R"({"age":40,"remuneration":1e999})",
         R"({"error":"\"remuneration\" must be between 0 and 99999999","key":"remuneration"})"},
        {"scale", R"({"taxable_income":-1e999})",
         R"({"error":"\"taxable_income\" must be a finite number","key":"taxable_income"})"},
        {"annual", R"({"start_date":1e999})",
         R"({"error":"\"start_date\" must be a date, \"dd/mm/yyyy\" or \"yyyy-mm-dd\"","key":"start_date"})"},
        {"grossup-monthly", R"({"other_expenses":[{"description":"gym","amount":1e999}]})",
         R"({"error":"\"other_expenses\" holds a number too large to be an amount","key":"other_expenses"})"},
    };
    for (const Case& c : cases) {
        const CliRun r = calc(c.calculator, c.input, "jsonl");
        EXPECT_EQ(r.status, 1) << c.input;
        EXPECT_EQ(r.out, c.said + "\n") << c.input;
    }
}

// Output row n answers input row n, also where a one-column file leaves a
// value out as a blank line.
TEST_F(Input, OneColumnCsvKeepsItsBlankRows) {
    const CliRun r = calc("scale", "taxable_income\r\n100000\r\n\r\n46000\n\n", "csv");
    EXPECT_EQ(r.status, 0) << r.err;
    const auto rows = rowsOf(r.out);
    const std::vector<CsvRow> expected = {
        {"taxable_income", "scale_tax", "net_tax", "error"},
        {"100000", "18000", "9720", ""},
        {"", "0", "0", ""},
        {"46000", "8280", "0", ""},
        {"", "0", "0", ""},
    };
    EXPECT_EQ(rows, expected) << r.out;

    // Blank lines before the header, and in a file of several columns, carry no row.
    const CliRun two = calc("annual", "\n\nage,remuneration\n40,100000\n\n41,100000\n", "csv");
    EXPECT_EQ(rowsOf(two.out).size(), 3u) << two.out;
}

TEST(CsvReaderBlankLines, AreRecordsOnceKept) {
    CsvReader reader("a\n\n1\r\n\r\n\n");
    ASSERT_EQ(reader.next(), (CsvRow{"a"}));
    reader.keepBlankLines();
    std::vector<CsvRow> rows;
    while (auto row = reader.next()) rows.push_back(*row);
    EXPECT_EQ(reader.error(), "");
    EXPECT_EQ(rows, (std::vector<CsvRow>{{""}, {"1"}, {""}, {""}}));
}

// A key given twice is refused in JSON as it is in a CSV header, naming the
// key, whichever of the two values would have won.
TEST_F(Input, AKeyGivenTwiceIsRefusedInEveryFormat) {
    struct Case {
        std::string format, input;
        int status;
        std::string said;
    };
    const Case cases[] = {
        {"json", R"({"taxable_income":1,"taxable_income":1})", 1,
         R"({"error":"The key \"taxable_income\" is given twice","key":"taxable_income"})" "\n"},
        {"jsonl", "{\"taxable_income\":1}\n{\"taxable_income\":2,\"taxable_income\":3}\n", 1,
         "{\"scale_tax\":0.18,\"net_tax\":0}\n"
         R"({"error":"The key \"taxable_income\" is given twice","key":"taxable_income"})" "\n"},
        {"csv", "taxable_income,taxable_income\n1,2\n", 2, "nettar-calc: the header names the key \"taxable_income\" twice\n"},
        // within a row of the salary packages' other expenses
        {"json", R"({"other_expenses":[{"amount":1,"amount":2}]})", 1,
         R"({"error":"The key \"amount\" is given twice in \"other_expenses\"","key":"other_expenses"})" "\n"},
        // not a record at all, whatever its inner objects hold
        {"json", R"([{"taxable_income":1,"taxable_income":2}])", 1,
         R"({"error":"The input must be a JSON object of inputs"})" "\n"},
    };
    for (const Case& c : cases) {
        const bool package = c.input.find("other_expenses") != std::string::npos;
        const CliRun r = calc(package ? "grossup-monthly" : "scale", c.input, c.format);
        EXPECT_EQ(r.status, c.status) << c.format;
        EXPECT_EQ(c.status == 2 ? r.err : r.out, c.said) << c.format;
    }
}
