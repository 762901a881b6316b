// The payroll sheet's model without a window: which column feeds which key,
// the refused rows and the cell at fault, the totals against the
// calculator's own figures, and edits that calculate their row again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/calculators.h"
#include "payroll_sheet/payrollsheet.h"
#include "tests/payroll_sheet/ownfigures.h"
#include "registry/calculatorrow.h"

using namespace nettar;
using nettar::test::ownFigures;
using nettar::test::resultIndex;

namespace {

const cli::Calculator& calculator(const char* name) { return *cli::findCalculator(name); }

// A sheet as a CSV file gives it: text cells, empty where nothing is written.
SheetTable textTable(std::vector<std::string> header, const std::vector<std::vector<std::string>>& rows) {
    SheetTable table{std::move(header), {}, {}};
    for (const auto& row : rows) {
        sheets::SheetRow cells;
        for (const std::string& text : row) cells.push_back(text.empty() ? sheets::Cell{} : sheets::Cell::ofText(text));
        table.rows.push_back(std::move(cells));
    }
    return table;
}

// Columns: employee (kept), age, remuneration.
enum Column { Employee, Age, Remuneration };

SheetTable monthlySheet() {
    return textTable({"Employee", "Age", "Remuneration/salary", "Start date", "End date"},
            {
                {"E001", "40", "10000", "", ""},
                {"E002", "abc", "12000", "", ""},  // an age that is no number
                {"", "", "", "", ""},              // a blank row
                {"E003", "70", "25 000", "", ""},
                {"E004", "30", "8000", "", ""},
            });
}

PayrollSheet calculatedSheet() {
    PayrollSheet sheet(monthlySheet());
    sheet.setCalculator(&calculator("monthly"));
    sheet.calculatePending(SetupRecord{});
    return sheet;
}


}  // namespace

TEST(PayrollSheet, ColumnsFeedTheKeyOrCaptionTheyName) {
    struct Case {
        const char* why;
        const char* calculator;
        const char* caption;
        const char* key;  // null: the column is kept
    } cases[] = {
        {"the key itself", "monthly", "remuneration", "remuneration"},
        {"the window's caption", "monthly", "Remuneration/salary", "remuneration"},
        {"case, blanks and punctuation aside", "monthly", "  START-DATE ", "start_date"},
        {"a caption with its unit", "monthly", "Travel Allowance R", "travel_allowance"},
        {"a settings field by caption", "monthly", "Employee UIF portion", "employee_uif_pct"},
        {"a caption less its unit", "company-house", "Salary", "salary"},
        {"a caption of two fields", "grossup-monthly", "R/A ded. (directive?)", nullptr},
        {"a caption of eight fields", "grossup-monthly", "Other Expenses", nullptr},
        {"no field's", "monthly", "Employee", nullptr},
        {"nothing but punctuation", "monthly", " - ", nullptr},
    };
    for (const Case& c : cases) {
        const FieldSpec* f = matchField(calculator(c.calculator), c.caption);
        EXPECT_EQ(f ? std::string(f->key) : "(kept)", c.key ? c.key : "(kept)") << c.why;
    }
}

TEST(PayrollSheet, TheHeaderPreselectsTheOneCalculatorItFits) {
    struct Case {
        std::vector<std::string> header;
        const char* name;  // null: none is chosen
    } cases[] = {
        {{"employee", "age", "remuneration", "start_date", "end_date", "UIF monthly limit"}, "monthly"},
        {{"Salary", "Number of rooms", "rent"}, "company-house"},
        {{"age", "remuneration"}, nullptr},  // as much the annual, monthly, weekly and daily
        {{"name", "number"}, nullptr},
    };
    for (const Case& c : cases) {
        const cli::Calculator* found = fittingCalculator(c.header);
        EXPECT_EQ(found ? found->name : "(none)", std::string(c.name ? c.name : "(none)")) << c.header.front();
    }
}

TEST(PayrollSheet, AColumnFeedsOneKeyAndTheRestAreKept) {
    PayrollSheet sheet(textTable({"Age", "age", "Employee", "remuneration"}, {}));
    sheet.setCalculator(&calculator("monthly"));
    EXPECT_EQ(sheet.columnField(0)->key, std::string("age"));
    EXPECT_EQ(sheet.columnField(1), nullptr) << "a second column of the same key is carried through";
    EXPECT_EQ(sheet.keptColumns(), (std::vector<int>{1, 2}));

    sheet.mapColumn(2, sheet.columnField(0));  // the user moves "age" to another column
    EXPECT_EQ(sheet.columnField(0), nullptr);
    EXPECT_EQ(sheet.columnField(2)->key, std::string("age"));
    EXPECT_EQ(sheet.keptColumns(), (std::vector<int>{0, 1}));
}

TEST(PayrollSheet, ARefusedRowIsMarkedAtItsCellAndTheRestCalculate) {
    const PayrollSheet sheet = calculatedSheet();
    using State = RowOutcome::State;
    const State expected[] = {State::Calculated, State::Refused, State::Blank, State::Calculated, State::Calculated};
    for (int r = 0; r < sheet.rowCount(); ++r) EXPECT_EQ(sheet.outcome(r).state, expected[r]) << "row " << r;
    EXPECT_EQ(sheet.outcome(1).faultColumn, Age);
    EXPECT_NE(sheet.outcome(1).message.find("age"), std::string::npos) << sheet.outcome(1).message;
    EXPECT_FALSE(sheet.outcome(0).working.sections().empty()) << "a calculated row keeps its working";
    EXPECT_EQ(sheet.outcome(1).working.refusal(), sheet.outcome(1).message) << "a refused row's working is its reason";
}

TEST(PayrollSheet, TotalsSumEveryRandResultOfTheCalculatedRows) {
    const PayrollSheet sheet = calculatedSheet();
    const std::vector<int> rands = sheet.randResults();
    const CalculatorRow& row = *findCalculatorRow("monthly");
    ASSERT_EQ(rands.size(), row.randResults.size());
    EXPECT_EQ(std::find(rands.begin(), rands.end(), resultIndex("month_days")), rands.end())
        << "days are no rand amount";

    const std::vector<double> a = ownFigures(40, 10000), b = ownFigures(70, 25000), c = ownFigures(30, 8000);
    const std::vector<double> totals = sheet.totals();
    for (std::size_t k = 0; k < rands.size(); ++k)
        EXPECT_DOUBLE_EQ(totals[k], a[rands[k]] + b[rands[k]] + c[rands[k]]) << row.randResults[k];
    EXPECT_GT(totals[0], 0) << "the tax of three employees";
}

TEST(PayrollSheet, AnEditCalculatesItsRowAgain) {
    using State = RowOutcome::State;
    struct Case {
        const char* why;
        int row, column;
        const char* text;
        State state;
        int faultColumn;
        bool dirty;
    } cases[] = {
        {"a refused age put right", 1, Age, "35", State::Calculated, -1, true},
        {"an amount spoilt", 0, Remuneration, "ten", State::Refused, Remuneration, true},
        {"a kept column", 0, Employee, "E009", State::Calculated, -1, true},
        {"the same text again", 0, Age, "40", State::Calculated, -1, false},
        {"a blank row filled", 2, Remuneration, "5000", State::Calculated, -1, true},
    };
    for (const Case& c : cases) {
        PayrollSheet sheet = calculatedSheet();
        const double before = sheet.totals()[0];
        sheet.setCell(c.row, c.column, c.text);
        EXPECT_EQ(sheet.isDirty(), c.dirty) << c.why;
        EXPECT_EQ(sheet.pendingRows(), c.dirty ? std::vector<int>{c.row} : std::vector<int>{}) << c.why;
        sheet.calculatePending(SetupRecord{});
        EXPECT_EQ(sheet.outcome(c.row).state, c.state) << c.why;
        EXPECT_EQ(sheet.outcome(c.row).faultColumn, c.faultColumn) << c.why;
        EXPECT_EQ(sheet.cellText(c.row, c.column), c.text) << c.why;
        const bool totalsMove = c.state == State::Refused || (c.row != 0 && c.state == State::Calculated);
        EXPECT_EQ(sheet.totals()[0] != before, totalsMove) << c.why;
    }
}

TEST(PayrollSheet, AnOutcomeOfCellsEditedSinceIsDropped) {
    PayrollSheet sheet(monthlySheet());
    sheet.setCalculator(&calculator("monthly"));
    // The worker calculates what the rows were; the user edits meanwhile.
    const auto snapshot = sheet.snapshot(sheet.pendingRows());
    sheet.setCell(0, Remuneration, "20000");
    sheet.apply(PayrollSheet::calculate(snapshot, nullptr, "unused"));
    EXPECT_EQ(sheet.outcome(0).state, RowOutcome::State::Pending) << "the old figures of an edited row";
    EXPECT_EQ(sheet.outcome(3).state, RowOutcome::State::Refused) << "an untouched row takes its outcome";

    sheet.calculatePending(SetupRecord{});
    EXPECT_EQ(sheet.outcome(0).results, ownFigures(40, 20000));
}

TEST(PayrollSheet, RowsNeedingTheStoredRatesAreRefusedWhenTheyCannotBeRead) {
    PayrollSheet sheet(monthlySheet());
    sheet.setCalculator(&calculator("monthly"));
    sheet.apply(PayrollSheet::calculate(sheet.snapshot(sheet.pendingRows()), nullptr, "the settings store is damaged"));
    EXPECT_EQ(sheet.outcome(0).state, RowOutcome::State::Refused);
    EXPECT_EQ(sheet.outcome(0).message, "the settings store is damaged");
    EXPECT_EQ(sheet.outcome(2).state, RowOutcome::State::Blank);
}

TEST(PayrollSheet, ASettingsColumnOverridesTheStoredRateForItsRow) {
    PayrollSheet sheet(textTable({"age", "remuneration", "Employee UIF portion"}, {{"40", "10000", ""}, {"40", "10000", "2"}}));
    sheet.setCalculator(&calculator("monthly"));
    SetupRecord stored;
    stored.EmployeeUIF = 1;
    sheet.calculatePending(stored);
    const int uif = resultIndex("uif_employee");
    EXPECT_DOUBLE_EQ(sheet.outcome(1).results[uif], 2 * sheet.outcome(0).results[uif]);
}

TEST(PayrollSheet, ChangingTheMappingCalculatesEveryRowAgain) {
    PayrollSheet sheet = calculatedSheet();
    sheet.mapColumn(Age, nullptr);  // "Age" carried through: every employee at the start age
    EXPECT_EQ(sheet.pendingRows().size(), 5u);
    sheet.calculatePending(SetupRecord{});
    EXPECT_EQ(sheet.outcome(1).state, RowOutcome::State::Calculated) << "its age is no longer read";
    EXPECT_FALSE(sheet.isDirty()) << "no cell was edited";
}
