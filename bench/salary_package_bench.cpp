// The gross-up's cash salary search against the one-rand search it replaces,
// in the same run. At the end the run prints how many times faster the search
// is at R 1 000 000 a year, and how many runs of the tax scale it made.
//
//   build/bench/salary_package_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "salary_package/grossupsearch.h"

using namespace nettar;

namespace {

// The statutory rates of a new Setup record, nothing else entered, age 40.
PackageTerms plainTerms(PackagePeriod period, const SetupRecord& settings = {}) {
    return packageTerms(PackageInput{}, settings, period, PackageDirection::GrossUp);
}

constexpr double Annual = 1000000;

void oneRand(benchmark::State& state) {
    const PackageTerms terms = plainTerms(PackagePeriod::Year);
    double cash = 0;
    for (auto _ : state) {
        auto found = oneRandSearch(terms, Annual);
        // (DoNotOptimize on a lone double loses its value with GCC 12.)
        benchmark::DoNotOptimize(found);
        cash = found->cashSalary;
    }
    state.counters["cash_salary"] = cash;
    state.counters["scale_runs"] = cash;
}

void search(benchmark::State& state) {
    const PackageTerms terms = plainTerms(PackagePeriod::Year);
    ScaleRunCounter runs;
    double cash = 0;
    for (auto _ : state) {
        auto found = cashSalarySearch(terms, Annual);
        benchmark::DoNotOptimize(found);
        cash = found->cashSalary;
    }
    cashSalarySearch(terms, Annual, MaximumCashSalary, &runs);
    state.counters["cash_salary"] = cash;
    state.counters["scale_runs"] = static_cast<double>(runs.runs);
}

// Requirements from 1 cent to the field maximum of R 99 999 999.99, monthly
// and annual, under rates from the statutory ones to rates at which net pay
// hardly grows: the most scale runs any of them took.
void searchSweep(benchmark::State& state) {
    const SetupRecord rates[] = {
        {0, 0, 1, 1, 1, 0, 0, 12478},          {7.5, 10, 1, 1, 1, 5, 5, 12478},
        {0, 0, 1, 1, 1, 59.999, 0, 12478},     {99.998, 0, 1, 1, 1, 0, 0, 12478},
        {0, 0, 100, 0, 0, 0, 0, 999999},      {20, 0, 50, 0, 0, 30, 0, 20000},
    };
    long most = 0, searches = 0;
    for (auto _ : state) {
        most = searches = 0;
        for (const SetupRecord& s : rates)
            for (PackagePeriod period : {PackagePeriod::Month, PackagePeriod::Year}) {
                const PackageTerms terms = plainTerms(period, s);
                // about 60 requirements, each 37 % above the one before
                for (double required = 0.01; required <= 99999999.99;
                     required = std::round(required * 137 + 1) / 100) {
                    ScaleRunCounter runs;
                    auto found = cashSalarySearch(terms, required, MaximumCashSalary, &runs);
                    benchmark::DoNotOptimize(found);
                    most = std::max(most, runs.runs);
                    ++searches;
                }
                ScaleRunCounter runs;
                cashSalarySearch(terms, 99999999.99, MaximumCashSalary, &runs);
                most = std::max(most, runs.runs);
                ++searches;
            }
    }
    state.counters["searches"] = static_cast<double>(searches);
    state.counters["most_scale_runs"] = static_cast<double>(most);
}

BENCHMARK(oneRand)->Unit(benchmark::kMillisecond);
BENCHMARK(search)->Unit(benchmark::kMicrosecond);
BENCHMARK(searchSweep)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's processor time per iteration for the closing summary
// (on a shared machine the wall clock wanders more).
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                seconds_[r.benchmark_name()] = r.cpu_accumulated_time / static_cast<double>(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    void summary() const {
        const auto slow = seconds_.find("oneRand"), fast = seconds_.find("search");
        if (slow == seconds_.end() || fast == seconds_.end() || fast->second <= 0) return;
        std::printf("\nAt R 1 000 000 a year the search is %.0f times faster than the one-rand search.\n",
                    slow->second / fast->second);
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.summary();
    benchmark::Shutdown();
    return 0;
}
