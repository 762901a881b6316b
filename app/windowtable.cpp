#include "windowtable.h"

#include "benefits/housingwindows.h"
#include "benefits/vehiclewindows.h"
#include "employee_tax/taxwindows.h"
#include "salary_package/packagewindows.h"
#include "shell/calculatorwindow.h"

namespace nettar {

namespace {

// A row's command: the kind's window, without a parent until the main window
// takes it in.
template <WindowFactory* create>
CalculatorForm* open(AppContext& context) {
    return create(context, nullptr);
}

}  // namespace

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
        {"frmAnnual", "Annual", "mnuTaxCalc", "mnuAnnual", "&Annual", Stay,
         "annual", open<createAnnualWindow>},
        {"frmMonthly", "Monthly", "mnuTaxCalc", "mnuMonthly", "&Monthly", Stay,
         "monthly", open<createMonthlyWindow>},
        {"frmWeekly", "Weekly", "mnuTaxCalc", "mnuWeekly", "&Weekly", Stay,
         "weekly", open<createWeeklyWindow>},
        {"frmDaily", "Daily", "mnuTaxCalc", "mnuDaily", "&Daily", Stay,
         "daily", open<createDailyWindow>},
        {"frmCompCar", "Company Motor Vehicle", "mnuCarCalcs", "mnuCompCar", "&Company car", Cascade,
         "company-car", open<createCompanyCarWindow>},
        {"frmCarAll1", "Travel Allowance", "mnuCarCalcs", "mnuCarAll1", "Car Allowance", Cascade,
         "travel-allowance", open<createTravelAllowanceWindow>},
        {"frmCarComparison", "Car Comparison", "mnuCarCalcs", "mnuCarComparison", "Car Comparison", Cascade,
         "car-comparison", open<createCarComparisonWindow>},
        {"frmCompHouse", "Company House", "mnuCompHouse", "", "", Cascade,
         "company-house", open<createCompanyHouseWindow>},
        {"frmNettarMon", "Nettar : Monthly Calculation", "mnuNettar", "mnuNettarMon", "&Monthly", Cascade,
         "nettar-monthly", open<createNettarMonthlyWindow>},
        {"frmNettarAnn", "Nettar : Annual Calculation", "mnuNettar", "mnuNettarAnn", "&Annual", Cascade,
         "nettar-annual", open<createNettarAnnualWindow>},
        {"frmZOzaMon", "ZarizerOdu : Monthly Calculation", "mnuZOza", "mnuZOzaMon", "&Monthly", Cascade,
         "forward-monthly", open<createZarizerOduMonthlyWindow>},
        {"frmZOzaAnn", "ZarizerOdu : Annual Calculation", "mnuZOza", "mnuZOzaAnn", "&Annual", Cascade,
         "forward-annual", open<createZarizerOduAnnualWindow>},
    };
    // clang-format on
    return table;
}

}  // namespace nettar
