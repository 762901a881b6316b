#include "windowtable.h"

#include <stdexcept>
#include <string>

#include "benefits/housingwindows.h"
#include "benefits/vehiclewindows.h"
#include "employee_tax/taxwindows.h"
#include "salary_package/packagewindows.h"
#include "shell/calculatorwindow.h"
#include "shell/qtext.h"
#include "whatif_chart/whatifsource.h"
#include "whatif_chart/whatifwindow.h"

namespace nettar {

namespace {

// clang-format off
const WindowFactoryEntry kFactories[] = {
    {"frmAnnual", createAnnualWindow},
    {"frmMonthly", createMonthlyWindow},
    {"frmWeekly", createWeeklyWindow},
    {"frmDaily", createDailyWindow},
    {"frmCompCar", createCompanyCarWindow},
    {"frmCarAll1", createTravelAllowanceWindow},
    {"frmCarComparison", createCarComparisonWindow},
    {"frmCompHouse", createCompanyHouseWindow},
    {"frmNettarMon", createNettarMonthlyWindow},
    {"frmNettarAnn", createNettarAnnualWindow},
    {"frmZOzaMon", createZarizerOduMonthlyWindow},
    {"frmZOzaAnn", createZarizerOduAnnualWindow},
};
// clang-format on

}  // namespace

std::span<const WindowFactoryEntry> windowFactories() { return kFactories; }

WindowTable buildWindowTable(std::span<const CalculatorRow> rows, std::span<const WindowFactoryEntry> factories) {
    const auto rowOf = [&](std::string_view formName) -> const CalculatorRow* {
        for (const CalculatorRow& row : rows)
            if (row.window.exists() && formName == row.window.formName) return &row;
        return nullptr;
    };
    const auto factoryOf = [&](std::string_view formName) -> const WindowFactoryEntry* {
        for (const WindowFactoryEntry& f : factories)
            if (formName == f.formName) return &f;
        return nullptr;
    };
    for (const CalculatorRow& row : rows)
        if (row.window.exists() && !factoryOf(row.window.formName))
            throw std::logic_error(std::string("no window factory for ") + row.window.formName);

    WindowTable table;
    table.menus = {
        {QStringLiteral("mnuNettar"), QStringLiteral("&Nettar")},
        {QStringLiteral("mnuZOza"), QStringLiteral("F&orwardTax")},
        {QStringLiteral("mnuTaxCalc"), QStringLiteral("&TaxCalcs")},
        {QStringLiteral("mnuCarCalcs"), QStringLiteral("&Car Calculations")},
        {QStringLiteral("mnuCompHouse"), QStringLiteral("Co&mpany House")},
    };
    for (const WindowFactoryEntry& factory : factories) {
        const CalculatorRow* row = rowOf(factory.formName);
        if (!row) throw std::logic_error(std::string("no calculator row for the window ") + factory.formName);
        const WindowIdentity& w = row->window;
        WindowFactory* create = factory.create;
        // The window, without a parent until the main window takes it in;
        // a calculator with a what-if gets its command.
        table.kinds.push_back({q(w.formName), q(w.caption), q(w.menu.menu), q(w.menu.item), q(w.menu.itemCaption),
                               w.menu.cascades, q(w.helpTopic),
                               [create, row](AppContext& context) -> CalculatorForm* {
                                   CalculatorWindow* window = create(context, nullptr);
                                   if (window && hasWhatIf(*row)) addWhatIf(*window, *row);
                                   return window;
                               }});
    }
    return table;
}

WindowTable nettarWindowTable() { return buildWindowTable(calculatorRows(), windowFactories()); }

}  // namespace nettar
