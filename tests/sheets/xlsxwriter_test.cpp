// The XLSX writer: typed cells come back typed (read by our reader here; by
// openpyxl in tests/cli/sheets_cli_test.cpp), a totals row sums the rand
// columns, and a save that fails leaves the file there before whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/dates.h"
#include "sheets/sheet.h"
#include "sheets/xlsxwriter.h"

namespace {

using nettar::sheets::Cell;
using nettar::sheets::OutputColumn;
using nettar::sheets::OutputTable;
using nettar::sheets::SheetError;

namespace fs = std::filesystem;

fs::path folder(const char* name) {
    const fs::path dir = fs::path(NETTAR_SHEET_FILES) / "written" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

OutputTable payroll() {
    OutputTable t;
    t.columns = {{"employee"}, {"start_date"}, {"paye", OutputColumn::Kind::Rand}, {"days"}, {"failed"}, {"error"}};
    const int day = nettar::daySerial({2008, 3, 1});
    t.rows = {
        {Cell::ofText("E1"), Cell::ofDate(day), Cell::ofNumber(5410.833333333333), Cell::ofNumber(31),
         Cell::ofBoolean(false), Cell()},
        {Cell::ofText("E2"), Cell(), Cell(), Cell(), Cell(), Cell::ofText("row 3: refused")},
        {Cell::ofText("Zoë & <Ann>"), Cell::ofDate(day + 14), Cell::ofNumber(0.1), Cell::ofNumber(17),
         Cell::ofBoolean(true), Cell()},
    };
    t.totals = true;
    return t;
}

TEST(XlsxWriter, TypedCellsComeBackTypedWithTheirTotal) {
    const fs::path target = folder("roundtrip") / "out.xlsx";
    const OutputTable table = payroll();
    nettar::sheets::writeXlsx(target, table);
    const auto sheet = nettar::sheets::readSheet(target);
    EXPECT_EQ(sheet.name, "Results");
    ASSERT_EQ(sheet.rows.size(), 5u);  // header, three rows, totals
    for (std::size_t c = 0; c < table.columns.size(); ++c) EXPECT_EQ(sheet.rows[0][c], Cell::ofText(table.columns[c].title));
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
            EXPECT_EQ(sheet.rows[r + 1][c], table.rows[r][c]);  // full value, not the two decimals shown
        }
    const auto& totals = sheet.rows[4];
    EXPECT_EQ(totals[0], Cell::ofText("Total"));
    EXPECT_EQ(totals[2], Cell::ofNumber(5410.833333333333 + 0.1));
    EXPECT_EQ(totals[3], Cell());  // a count is not summed
    // nothing beside the file
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);
}

TEST(XlsxWriter, AFailedSaveLeavesTheOldFileWhole) {
    const fs::path dir = folder("failed");
    // The target's name is taken by a folder: the rename fails.
    fs::create_directory(dir / "taken.xlsx");
    std::ofstream(dir / "taken.xlsx" / "inside", std::ios::binary) << "kept";
    EXPECT_THROW(nettar::sheets::writeXlsx(dir / "taken.xlsx", payroll()), SheetError);
    EXPECT_EQ(contents(dir / "taken.xlsx" / "inside"), "kept");
    // A folder that is not there: nothing is made.
    EXPECT_THROW(nettar::sheets::writeXlsx(dir / "missing" / "out.xlsx", payroll()), SheetError);
    EXPECT_FALSE(fs::exists(dir / "missing"));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    // A save that succeeds replaces the old file whole.
    std::ofstream(dir / "old.xlsx", std::ios::binary) << std::string(100000, 'x');
    nettar::sheets::writeXlsx(dir / "old.xlsx", payroll());
    EXPECT_TRUE(contents(dir / "old.xlsx").starts_with("PK\x03\x04"));
    EXPECT_EQ(nettar::sheets::readSheet(dir / "old.xlsx").rows.size(), 5u);
}

// A CSV saved in Windows-1252 holds bytes that are not UTF-8; copied as they
// are they would make a workbook no spreadsheet program opens.
TEST(XlsxWriter, TextThatXmlCannotHoldIsReplacedNotWrittenRaw) {
    OutputTable t;
    t.columns = {{"employee"}};
    t.rows = {{Cell::ofText("Zo\xeb")}, {Cell::ofText("a\x01" "b")}, {Cell::ofText("\xc3\xa9\xe2\x82")}};
    const fs::path target = folder("badtext") / "out.xlsx";
    nettar::sheets::writeXlsx(target, t);
    const auto sheet = nettar::sheets::readSheet(target);
    ASSERT_EQ(sheet.rows.size(), 4u);
    EXPECT_EQ(sheet.rows[1][0], Cell::ofText("Zo\uFFFD"));
    EXPECT_EQ(sheet.rows[2][0], Cell::ofText("a\uFFFDb"));
    EXPECT_EQ(sheet.rows[3][0], Cell::ofText("\u00e9\uFFFD\uFFFD"));
}

}  // namespace
