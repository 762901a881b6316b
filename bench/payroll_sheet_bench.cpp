// A payroll sheet of 10 000 employees opened as the sheet window opens it:
// the workbook read, its rows calculated through the batch engine by the
// monthly calculator, and every cell of the grid and its totals made ready
// to show. The clerk's yardstick is all of it within a second.
//
//   payroll_sheet_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <string>

#include "cli/calculators.h"
#include "payroll_sheet/payrollsheet.h"
#include "payroll_sheet/sheetgrid.h"
#include "sheets/xlsxwriter.h"

namespace {

constexpr int kEmployees = 10000;

// Employee numbers, ages and salaries as number cells, a few amounts as text.
nettar::sheets::OutputTable staff() {
    nettar::sheets::OutputTable t;
    t.sheetName = "Staff";
    t.columns = {{"Employee"}, {"Age"}, {"Remuneration/salary", nettar::sheets::OutputColumn::Kind::Rand},
                 {"Bonus", nettar::sheets::OutputColumn::Kind::Rand}};
    for (int i = 0; i < kEmployees; ++i) {
        using nettar::sheets::Cell;
        t.rows.push_back({Cell::ofText("E" + std::to_string(10000 + i)), Cell::ofNumber(20 + i % 50),
                          Cell::ofNumber(4000 + (i * 37) % 60000),
                          i % 10 == 0 ? Cell::ofText("R 1 500.00") : Cell::ofNumber(0)});
    }
    return t;
}

void BM_OpenTenThousandRows(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string file = dir.filePath("staff.xlsx").toStdString();
    nettar::sheets::writeXlsx(file, staff());
    const nettar::cli::Calculator* monthly = nettar::cli::findCalculator("monthly");
    const bool showGrid = state.range(0) != 0;
    for (auto _ : state) {
        nettar::PayrollSheet sheet(nettar::SheetTable::of(nettar::sheets::readSheet(file)));
        sheet.setCalculator(monthly);
        sheet.calculatePending(nettar::SetupRecord{});
        if (showGrid) {
            nettar::SheetGrid grid(sheet);
            std::size_t chars = 0;
            for (int r = 0; r < grid.rowCount(); ++r)
                for (int c = 0; c < grid.columnCount(); ++c)
                    chars += grid.data(grid.index(r, c), Qt::DisplayRole).toString().size();
            benchmark::DoNotOptimize(chars);
        }
        benchmark::DoNotOptimize(sheet.totals());
    }
    state.SetItemsProcessed(state.iterations() * kEmployees);
}
BENCHMARK(BM_OpenTenThousandRows)->Arg(0)->Arg(1)->ArgNames({"grid"})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
