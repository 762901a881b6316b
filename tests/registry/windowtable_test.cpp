// The desktop program's window table is its calculator rows with the window
// factories keyed by their form names: every row with a window has a factory,
// every factory a row, and each window kind is its row's identity.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "app/windowtable.h"

namespace nettar {
namespace {

TEST(WindowTable, EveryWindowRowHasAFactoryAndEveryFactoryARow) {
    const WindowTable table = nettarWindowTable();
    int rowsWithWindow = 0;
    for (const CalculatorRow& row : calculatorRows()) {
        if (!row.window.exists()) continue;
        ++rowsWithWindow;
        const WindowKind* kind = table.find(QString::fromUtf8(row.window.formName));
        ASSERT_NE(kind, nullptr) << row.name << ": no window factory for " << row.window.formName;
        EXPECT_EQ(kind->caption.toStdString(), row.window.caption);
        EXPECT_EQ(kind->menuName.toStdString(), row.window.menu.menu);
        EXPECT_EQ(kind->itemName.toStdString(), row.window.menu.item);
        EXPECT_EQ(kind->itemCaption.toStdString(), row.window.menu.itemCaption);
        EXPECT_EQ(kind->cascades, row.window.menu.cascades);
        EXPECT_EQ(kind->helpTopic.toStdString(), row.window.helpTopic);
        EXPECT_TRUE(bool(kind->create));
        // The window's menu is one of the menu bar's.
        EXPECT_TRUE(std::any_of(table.menus.begin(), table.menus.end(),
                                [&](const TopMenu& m) { return m.objectName == kind->menuName; }))
            << row.name;
    }
    EXPECT_EQ(table.kinds.size(), rowsWithWindow);
    for (const WindowFactoryEntry& f : windowFactories())
        EXPECT_NE(findWindowRow(f.formName), nullptr) << f.formName << ": a factory without a row";
}

// A row whose window has no factory, or a factory no row names, is a
// programming error found when the table is built, not a missing menu item.
TEST(WindowTable, RefusesAWindowWithoutItsOtherHalf) {
    const auto factories = windowFactories();
    const std::vector<WindowFactoryEntry> allButFirst(factories.begin() + 1, factories.end());
    EXPECT_THROW(buildWindowTable(calculatorRows(), allButFirst), std::logic_error);

    std::vector<WindowFactoryEntry> extra(factories.begin(), factories.end());
    extra.push_back({"frmNobody", factories.front().create});
    EXPECT_THROW(buildWindowTable(calculatorRows(), extra), std::logic_error);

    EXPECT_NO_THROW(buildWindowTable(calculatorRows(), factories));
}

}  // namespace
}  // namespace nettar
