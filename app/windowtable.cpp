#include "windowtable.h"

#include "app/placeholderform.h"
#include "benefits/housingwindows.h"
#include "benefits/vehiclewindows.h"
#include "employee_tax/taxwindows.h"
#include "salary_package/packagewindows.h"
#include "shell/calculatorwindow.h"

namespace nettar {

WindowTable nettarWindowTable() {
    constexpr bool Cascade = true;
    constexpr bool Stay = false;
    WindowTable table;
    table.menus = {
        {QStringLiteral("mnuNettar"), QStringLiteral("&Nettar")},
        {QStringLiteral("mnuZOza"), QStringLiteral("F&orwardTax")},
        {QStringLiteral("mnuTaxCalc"), QStringLiteral("&TaxCalcs")},
        {QStringLiteral("mnuCarCalcs"), QStringLiteral("&Car Calculations")},
        {QStringLiteral("mnuCompHouse"), QStringLiteral("Co&mpany House")},
    };
    // The order in which "&Initialise All" closes the windows.
    // clang-format off
    table.kinds = {
        {"frmAnnual", "Annual", "mnuTaxCalc", "mnuAnnual", "&Annual", Stay, "annual",
         [](AppContext& c) -> CalculatorForm* { return createAnnualWindow(c); }},
        {"frmMonthly", "Monthly", "mnuTaxCalc", "mnuMonthly", "&Monthly", Stay, "monthly",
         [](AppContext& c) -> CalculatorForm* { return createMonthlyWindow(c); }},
        {"frmWeekly", "Weekly", "mnuTaxCalc", "mnuWeekly", "&Weekly", Stay, "weekly",
         [](AppContext& c) -> CalculatorForm* { return createWeeklyWindow(c); }},
        {"frmDaily", "Daily", "mnuTaxCalc", "mnuDaily", "&Daily", Stay, "daily",
         [](AppContext& c) -> CalculatorForm* { return createDailyWindow(c); }},
        {"frmCompCar", "Company Motor Vehicle", "mnuCarCalcs", "mnuCompCar", "&Company car", Cascade, "company-car",
         [](AppContext& c) -> CalculatorForm* { return createCompanyCarWindow(c); }},
        {"frmCarAll1", "Travel Allowance", "mnuCarCalcs", "mnuCarAll1", "Car Allowance", Cascade, "travel-allowance",
         [](AppContext& c) -> CalculatorForm* { return createTravelAllowanceWindow(c); }},
        {"frmCarComparison", "Car Comparison", "mnuCarCalcs", "mnuCarComparison", "Car Comparison", Cascade,
         "car-comparison", [](AppContext& c) -> CalculatorForm* { return createCarComparisonWindow(c); }},
        {"frmCompHouse", "Company House", "mnuCompHouse", "", "", Cascade, "company-house",
         [](AppContext& c) -> CalculatorForm* { return createCompanyHouseWindow(c); }},
        {"frmNettarMon", "Nettar : Monthly Calculation", "mnuNettar", "mnuNettarMon", "&Monthly", Cascade,
         "nettar-monthly",
         [](AppContext& c) -> CalculatorForm* { return createNettarMonthlyWindow(c); }},
        {"frmNettarAnn", "Nettar : Annual Calculation", "mnuNettar", "mnuNettarAnn", "&Annual", Cascade,
         "nettar-annual",
         [](AppContext& c) -> CalculatorForm* { return createNettarAnnualWindow(c); }},
        {"frmZOzaMon", "ZarizerOdu : Monthly Calculation", "mnuZOza", "mnuZOzaMon", "&Monthly", Cascade,
         "forward-monthly",
         [](AppContext& c) -> CalculatorForm* { return createZarizerOduMonthlyWindow(c); }},
        {"frmZOzaAnn", "ZarizerOdu : Annual Calculation", "mnuZOza", "mnuZOzaAnn", "&Annual", Cascade,
         "forward-annual",
         [](AppContext& c) -> CalculatorForm* { return createZarizerOduAnnualWindow(c); }},
    };
    // clang-format on
    return table;
}

}  // namespace nettar
