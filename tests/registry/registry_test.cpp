// The registration rows hold together: every key a row names is its model's,
// names are unique, and the print catalogue built from the rows is the one
// each model's print record fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "registry/calculatorrow.h"
#include "registry/printcatalogue.h"

namespace nettar {
namespace {

bool hasInput(const Calculation& m, std::string_view key) { return m.findInput(key).has_value(); }

bool hasResult(const Calculation& m, std::string_view key) {
    const auto results = m.results();
    return std::any_of(results.begin(), results.end(), [&](const ResultSpec& r) { return key == r.key; });
}

TEST(CalculatorRows, NameOnlyTheirModelsKeys) {
    for (const CalculatorRow& row : calculatorRows()) {
        const auto m = row.make();
        EXPECT_TRUE(hasInput(*m, row.mainAmountKey)) << row.name << " main amount " << row.mainAmountKey;
        EXPECT_EQ(m->inputs()[m->inputIndex(row.mainAmountKey)].unit, FieldSpec::Unit::Rand) << row.name;
        EXPECT_FALSE(row.randResults.empty()) << row.name;
        for (std::string_view key : row.randResults) {
            ASSERT_TRUE(hasResult(*m, key)) << row.name << " rand result " << key;
            const ResultSpec& r = m->results()[m->resultIndex(key)];
            EXPECT_FALSE(r.flag) << row.name << " " << key;
        }
        if (*row.takeHomeKey) {
            EXPECT_TRUE(hasResult(*m, row.takeHomeKey)) << row.name;
            EXPECT_NE(std::find(row.randResults.begin(), row.randResults.end(), row.takeHomeKey),
                      row.randResults.end())
                << row.name << ": the take-home pay is an amount";
        }
        // A row lists print fields exactly when its model prints.
        EXPECT_EQ(row.printColumns().empty(), *m->report().table == '\0') << row.name;
    }
}

TEST(CalculatorRows, NamesAndWindowsAreUnique) {
    std::set<std::string> names, forms, menuItems;
    int windows = 0;
    for (const CalculatorRow& row : calculatorRows()) {
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        EXPECT_EQ(findCalculatorRow(row.name), &row);
        if (!row.window.exists()) continue;
        ++windows;
        EXPECT_TRUE(forms.insert(row.window.formName).second) << row.window.formName;
        EXPECT_EQ(findWindowRow(row.window.formName), &row);
        EXPECT_NE(*row.window.caption, '\0') << row.name;
        EXPECT_NE(*row.window.helpTopic, '\0') << row.name;
        const std::string item = std::string(row.window.menu.menu) + "/" + row.window.menu.item;
        EXPECT_TRUE(menuItems.insert(item).second) << row.name << " shares the menu command " << item;
    }
    // The scale is the one calculator without a window.
    EXPECT_EQ(windows + 1, int(calculatorRows().size()));
    EXPECT_FALSE(findCalculatorRow("scale")->window.exists());
    EXPECT_EQ(findCalculatorRow("nonsense"), nullptr);
    EXPECT_EQ(findWindowRow("frmNonsense"), nullptr);
}

// The catalogue has each printing row's table once, with that row's fields.
TEST(PrintCatalogue, IsTheRowsFields) {
    std::set<std::string> tables;
    for (const CalculatorRow& row : calculatorRows()) {
        const std::span<const PrintColumnSpec> columns = row.printColumns();
        if (columns.empty()) continue;
        const std::string name = row.make()->report().table;
        tables.insert(name);
        const PrintTable* table = findPrintTable(QString::fromStdString(name));
        ASSERT_NE(table, nullptr) << row.name;
        ASSERT_EQ(std::size_t(table->columns.size()), columns.size()) << row.name;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(table->columns[qsizetype(i)].name.toStdString(), columns[i].name) << row.name;
            EXPECT_EQ(table->columns[qsizetype(i)].type, columns[i].type) << row.name;
        }
    }
    EXPECT_EQ(std::size_t(printCatalogue().size()), tables.size());
    EXPECT_NE(findPrintTable("irp5mon"), nullptr) << "names are found whatever their case";
}

// The monthly table's fields with the last one left out (0), retyped (1) or
// renamed (2).
enum class Change { Fewer, Retyped, Renamed };
template <Change C>
std::span<const PrintColumnSpec> changedMonthlyColumns() {
    static const std::vector<PrintColumnSpec> columns = [] {
        const std::span<const PrintColumnSpec> monthly = findCalculatorRow("monthly")->printColumns();
        std::vector<PrintColumnSpec> out(monthly.begin(), monthly.end());
        if (C == Change::Fewer) out.pop_back();
        else if (C == Change::Retyped) out.back().type = PrintColumnType::Double;  // EOE, a text
        else out.back() = {"EOF", PrintColumnType::Text};
        return out;
    }();
    return columns;
}

// Two rows of one table must agree on its fields, or the stored record would
// depend on which window printed last.
TEST(PrintCatalogue, RefusesRowsThatDisagreeOnATable) {
    const CalculatorRow* monthly = findCalculatorRow("monthly");
    ASSERT_NE(monthly, nullptr);
    for (auto other : {changedMonthlyColumns<Change::Fewer>, changedMonthlyColumns<Change::Retyped>,
                       changedMonthlyColumns<Change::Renamed>}) {
        CalculatorRow again = *monthly;
        again.name = "monthly-again";
        again.printColumns = other;
        const CalculatorRow rows[] = {*monthly, again};
        EXPECT_THROW(printCatalogueOf(rows), std::logic_error);
    }
    const CalculatorRow same[] = {*monthly, *monthly};
    EXPECT_EQ(printCatalogueOf(same).size(), 1);
}

}  // namespace
}  // namespace nettar
