// The renderer's own speed: the reports of a CSV batch of monthly records
// (bench/speed_check.sh makes it) filled and drawn as PDFs in memory, as
// `nettar-calc --report` draws them but without writing a file: the yardstick
// the batch's PDFs per second are measured against. With and without the
// working page.
//
//   render_bench [benchmark options] STAFF.CSV
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QGuiApplication>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/calculators.h"
#include "engine/dates.h"
#include "render/batchrenderer.h"

namespace {

struct Record {
    nettar::cli::Outcome outcome;
    std::string name;
};

std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) out.push_back(cell);
    return out;
}

// The header's keys, then a row per employee; the first column names the
// report. Plain cells only (no quotes), as the benchmark's script writes them.
std::vector<Record> readRecords(const char* path) {
    const nettar::cli::Calculator& calc = *nettar::cli::findCalculator("monthly");
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    const std::vector<std::string> keys = cells(line);
    std::vector<Record> records;
    while (std::getline(file, line)) {
        const std::vector<std::string> row = cells(line);
        nettar::cli::InputValues values(calc.inputs, calc.settings);
        for (std::size_t i = 1; i < keys.size() && i < row.size(); ++i) {
            const int at = values.indexOf(keys[i]);
            if (at < 0 || row[i].empty()) continue;
            const bool date = values.field(static_cast<std::size_t>(at)).kind == nettar::FieldSpec::Kind::Date;
            values.setNumber(static_cast<std::size_t>(at), date ? *nettar::parseDate(row[i]) : std::stod(row[i]));
        }
        const nettar::PrintOptions options{row[0]};
        Record r{calc.run(values, &options), row[0]};
        if (!r.outcome.refusal) records.push_back(std::move(r));
    }
    return records;
}

std::vector<Record> records;

void drawReports(benchmark::State& state) {
    const bool working = state.range(0) != 0;
    const nettar::cli::Calculator& calc = *nettar::cli::findCalculator("monthly");
    const auto batch = nettar::linkedReportRenderer().batch(QString(), calc.results, working);
    std::size_t next = 0;
    QByteArray pdf;
    for (auto _ : state) {
        const Record& r = records[next++ % records.size()];
        const nettar::ReportPage page = batch->prepare(r.outcome.report.reportFile, *r.outcome.print,
                                                       r.outcome.working, r.name);
        if (!page.error.empty() || !batch->draw(page, &pdf)) {
            state.SkipWithError("a report could not be drawn");
            break;
        }
        benchmark::DoNotOptimize(pdf.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(drawReports)->ArgName("working")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::cerr << "usage: render_bench [benchmark options] STAFF.CSV\n";
        return 2;
    }
    records = readRecords(argv[1]);
    if (records.empty()) {
        std::cerr << "render_bench: no records in " << argv[1] << '\n';
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
