// Sheets written by other programs (tests/sheets/make_fixtures.py: openpyxl
// and odfpy), read cell by cell: what a clerk's sheet holds arrives typed,
// and a file that is no sheet is refused with one clear error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/dates.h"
#include "sheets/sheet.h"

namespace {

using nettar::daySerial;
using nettar::sheets::Cell;
using nettar::sheets::readSheet;
using nettar::sheets::sheetNames;
using nettar::sheets::SheetError;

std::filesystem::path file(const char* name) { return std::filesystem::path(NETTAR_SHEET_FILES) / name; }

struct CellCase {
    const char* file;
    const char* sheet;  // null: the first
    std::size_t row, column;  // from 0
    Cell expected;
};


TEST(SheetRead, CellsArriveTyped) {
    // inside the test: daySerial is not ready during static initialisation
    const CellCase cells[] = {
        // the heading merged over A1:B1: its value in A1, B1 empty
        {"real.xlsx", nullptr, 0, 0, Cell::ofText("employee")},
        {"real.xlsx", nullptr, 0, 1, Cell()},
        {"real.xlsx", nullptr, 1, 3, Cell::ofNumber(25000)},
        // a hidden column is read like the rest
        {"real.xlsx", nullptr, 1, 2, Cell::ofNumber(40)},
        // a date cell is a date, whatever its number format
        {"real.xlsx", nullptr, 1, 5, Cell::ofDate(daySerial({2008, 3, 1}))},
        // numbers stored as text stay text (the input reader reads them)
        {"real.xlsx", nullptr, 2, 3, Cell::ofText("10 000.00")},
        // a blank row is a row of empty cells, keeping the rows' numbers
        {"real.xlsx", nullptr, 3, 0, Cell()},
        // a hidden row is read like the rest
        {"real.xlsx", nullptr, 4, 0, Cell::ofText("E3")},
        {"real.xlsx", nullptr, 5, 3, Cell::ofText("R\u00a012\u00a0345")},
        {"real.xlsx", nullptr, 8, 2, Cell::ofBoolean(true)},
        // a number in a column of dates, without a date format, is a number
        {"real.xlsx", nullptr, 8, 5, Cell::ofNumber(39508)},
        {"real.xlsx", "Package", 2, 2, Cell::ofBoolean(false)},
        // the 1904 date system: the same day, not four years and a day later
        {"epoch1904.xlsx", nullptr, 1, 0, Cell::ofDate(daySerial({2008, 3, 1}))},
        // ODS: a formula by its stored value, a date cell, text
        {"real.ods", nullptr, 1, 2, Cell::ofNumber(1000)},
        {"real.ods", nullptr, 1, 3, Cell::ofDate(daySerial({2008, 3, 1}))},
        {"real.ods", nullptr, 2, 2, Cell::ofText("R 2 000")},
        // the covered cell of the merged heading keeps its column
        {"real.ods", nullptr, 0, 1, Cell()},
        {"real.ods", nullptr, 0, 2, Cell::ofText("remuneration")},
        {"real.ods", nullptr, 1, 1, Cell::ofText("x")},
        // a TRUE cell arrives as its text, which the input reader takes
        {"real.ods", nullptr, 3, 3, Cell::ofText("TRUE")},
        {"real.ods", "Other", 0, 0, Cell::ofText("on the second sheet")},
    };
    for (const CellCase& c : cells) {
        SCOPED_TRACE(std::string(c.file) + " " + (c.sheet ? c.sheet : "(first)") + " row " + std::to_string(c.row) +
                     " column " + std::to_string(c.column));
        const auto sheet = readSheet(file(c.file), c.sheet ? std::optional<std::string>(c.sheet) : std::nullopt);
        ASSERT_LT(c.row, sheet.rows.size());
        ASSERT_LT(c.column, sheet.rows[c.row].size());
        const Cell& got = sheet.rows[c.row][c.column];
        EXPECT_EQ(static_cast<int>(got.type), static_cast<int>(c.expected.type)) << got.text;
        EXPECT_EQ(got, c.expected) << nettar::sheets::cellText(got);
    }
}

TEST(SheetRead, AFormulaSavedWithoutItsValueIsAnErrorNeverZero) {
    const auto sheet = readSheet(file("real.xlsx"));
    const Cell& formula = sheet.rows[7][3];
    EXPECT_EQ(formula.type, Cell::Type::Error);
    EXPECT_NE(formula.text.find("formula saved without its value"), std::string::npos) << formula.text;
}

TEST(SheetRead, TheSheetsOfAFileAndTheMergedHeading) {
    EXPECT_EQ(sheetNames(file("real.xlsx")), (std::vector<std::string>{"March", "Package"}));
    EXPECT_EQ(sheetNames(file("real.ods")), (std::vector<std::string>{"Payroll", "Other"}));
    const auto sheet = readSheet(file("real.xlsx"));
    EXPECT_EQ(sheet.name, "March");
    EXPECT_EQ(sheet.rows.size(), 9u);  // down to the last row that holds a value
    ASSERT_EQ(sheet.merged.size(), 1u);
    EXPECT_EQ(sheet.merged[0].firstColumn, 0u);
    EXPECT_EQ(sheet.merged[0].lastColumn, 1u);
    try {
        readSheet(file("real.xlsx"), std::string("April"));
        ADD_FAILURE() << "a sheet that is not there was read";
    } catch (const SheetError& e) {
        EXPECT_NE(std::string(e.what()).find("no sheet 'April'; its sheets are 'March', 'Package'"), std::string::npos)
            << e.what();
    }
}

TEST(SheetRead, CsvThroughTheCsvReader) {
    const auto dir = std::filesystem::path(NETTAR_SHEET_FILES) / "csv";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "pay.csv", std::ios::binary) << "employee,remuneration\r\n\"E, 1\",10000\r\n\r\nE2,\r\n";
    const auto sheet = readSheet(dir / "pay.csv");
    ASSERT_EQ(sheet.rows.size(), 3u);  // the blank line is skipped, as nettar-calc skips it
    EXPECT_EQ(sheet.rows[1][0], Cell::ofText("E, 1"));
    EXPECT_EQ(sheet.rows[1][1], Cell::ofText("10000"));  // CSV holds text only
    EXPECT_EQ(sheet.rows[2][1], Cell());
    std::ofstream(dir / "bad.csv", std::ios::binary) << "a,b\n\"unclosed,1\n";
    EXPECT_THROW(readSheet(dir / "bad.csv"), SheetError);
}

// Files that are not sheets: one error type, a message that names the file
// and says what is wrong, never an empty sheet.
TEST(SheetRead, FilesThatAreNoSheetAreRefusedClearly) {
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"encrypted.xlsx", "password-protected"},
        {"notes.xlsx", "is not an XLSX workbook"},
        {"other.xlsx", "holds no sheet"},
        {"truncated.xlsx", "may be damaged"},
        {"missing.xlsx", "cannot be opened"},
        {"notes.txt", "does not end in .csv, .xlsx or .ods"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        for (int names = 0; names < 2; ++names) {
            try {
                if (names) sheetNames(file(c.file));
                else readSheet(file(c.file));
                ADD_FAILURE() << "read as a sheet";
            } catch (const SheetError& e) {
                const std::string what = e.what();
                EXPECT_NE(what.find(c.says), std::string::npos) << what;
                EXPECT_NE(what.find(c.file), std::string::npos) << what;
            }
        }
    }
}

TEST(SheetRead, ColumnLetters) {
    const std::pair<std::size_t, const char*> cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto& [column, letters] : cases) EXPECT_EQ(nettar::sheets::columnLetters(column), letters);
}

}  // namespace
