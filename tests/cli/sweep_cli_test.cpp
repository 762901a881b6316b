// nettar-calc --sweep: the calls it refuses and their exit statuses, and the
// records it writes, each the same as a single calculation of its value.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/cli/clirun.h"

namespace {

using json = nlohmann::json;

// A data folder with no settings store: the default rates.
std::string noStore() {
    static QTemporaryDir dir;
    return (dir.path() + "/none").toStdString();
}

CliRun sweep(std::vector<std::string> args, const std::string& input) {
    args.insert(args.end(), {"--data-dir", noStore()});
    return runCalc(args, input);
}

}  // namespace

TEST(SweepCli, RefusedCallsExitTwoAndWriteNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* input;
        int status;
        const char* says;  // part of standard error
    };
    const Case cases[] = {
        {"more than 100 000 points", {"monthly", "--sweep", "remuneration=0:100000:1"}, "{}", 2, "more than 100000"},
        {"FROM below the key's range", {"monthly", "--sweep", "age=-1:5:1"}, "{}", 2, "between 0 and 999"},
        {"TO above the key's range", {"annual", "--sweep", "age=0:1000:1"}, "{}", 2, "between 0 and 999"},
        {"with --report", {"monthly", "--sweep", "remuneration=0:10:1", "--report", "out"}, "{}", 2, "--report"},
        {"with --format text", {"monthly", "--sweep", "remuneration=0:10:1", "--format", "text"}, "{}", 2, "text"},
        {"with --explain", {"monthly", "--sweep", "remuneration=0:10:1", "--explain"}, "{}", 2, "--explain"},
        {"with --keep", {"monthly", "--sweep", "remuneration=0:10:1", "--keep", "id"}, "{}", 2, "--keep"},
        {"no step", {"monthly", "--sweep", "remuneration=0:10"}, "{}", 2, "KEY=FROM:TO:STEP"},
        {"no key", {"monthly", "--sweep", "=0:10:1"}, "{}", 2, "KEY=FROM:TO:STEP"},
        {"a word for a number", {"monthly", "--sweep", "remuneration=a:10:1"}, "{}", 2, "KEY=FROM:TO:STEP"},
        {"a step of 0", {"monthly", "--sweep", "remuneration=0:10:0"}, "{}", 2, "STEP"},
        {"FROM above TO", {"monthly", "--sweep", "remuneration=10:0:1"}, "{}", 2, "FROM"},
        {"an unknown key", {"monthly", "--sweep", "salary=0:10:1"}, "{}", 2, "unknown key"},
        {"a calculator without a what-if", {"company-car", "--sweep", "car_value=0:10:1"}, "{}", 2, "no what-if"},
        {"input that is not JSON", {"monthly", "--sweep", "remuneration=0:10:1"}, "age: 40", 2, "JSON"},
        {"a refused base input", {"monthly", "--sweep", "remuneration=0:10:1"}, R"({"age":-3})", 1, ""},
    };
    for (const Case& c : cases) {
        const CliRun r = sweep(c.args, c.input);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
        if (c.status == 2) {
            EXPECT_EQ(r.out, "") << c.name;
        } else {
            EXPECT_EQ(json::parse(r.out).value("key", ""), "age") << c.name;
        }
    }
}

// Each point is the single calculation of its value with the other inputs,
// followed by the rates of tax against the pay.
TEST(SweepCli, EachRecordIsTheCalculationOfItsValueWithItsRates) {
    const std::string base = R"({"age":70,"bonus":3000,"uif_monthly_limit":9000})";
    const CliRun r = sweep({"monthly", "--sweep", "remuneration=0:30000:7500"}, base);
    ASSERT_EQ(r.status, 0) << r.err;
    const json points = json::parse(r.out);
    ASSERT_EQ(points.size(), 5u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const json& p = points[i];
        const double pay = p["remuneration"].get<double>();
        EXPECT_EQ(pay, 7500.0 * i);
        json one = json::parse(base);
        one["remuneration"] = pay;
        const json single = json::parse(sweep({"monthly"}, one.dump()).out);
        json results = p;
        for (const char* k : {"remuneration", "marginal_rate", "average_rate"}) results.erase(k);
        EXPECT_EQ(results, single) << pay;

        const double tax = p["tax_deduction"].get<double>(), gross = pay + 3000;
        EXPECT_DOUBLE_EQ(p["average_rate"].get<double>(), tax / gross * 100) << pay;
        const json& next = points[i + 1 < points.size() ? i + 1 : i];
        const json& from = i + 1 < points.size() ? p : points[i - 1];
        EXPECT_DOUBLE_EQ(p["marginal_rate"].get<double>(),
                         (next["tax_deduction"].get<double>() - from["tax_deduction"].get<double>()) /
                             (next["remuneration"].get<double>() - from["remuneration"].get<double>()) * 100)
            << pay;
    }
    EXPECT_EQ(points[4]["uif_employee"], 90) << "the input's UIF limit";
}

TEST(SweepCli, ARefusedPointIsAnErrorRecordInEveryFormat) {
    // This work week cannot be longer than the normal week of five days.
    const std::string base = R"({"age":40,"remuneration":5000,"normal_days":5})";
    const std::vector<std::string> args{"weekly", "--sweep", "week_days=4:6:1"};

    const CliRun lines = sweep({args[0], args[1], args[2], "--format", "jsonl"}, base);
    EXPECT_EQ(lines.status, 1);
    const std::vector<std::string> records = linesOf(lines.out);
    ASSERT_EQ(records.size(), 3u);
    const json refused = json::parse(records[2]);
    EXPECT_EQ(refused["week_days"], 6);
    EXPECT_EQ(refused["key"], "week_days");
    EXPECT_FALSE(refused.value("error", "").empty());
    EXPECT_FALSE(refused.contains("marginal_rate"));
    EXPECT_TRUE(json::parse(records[1])["marginal_rate"].is_null()) << "its neighbour is refused";

    const CliRun csv = sweep({args[0], args[1], args[2], "--format", "csv"}, base);
    EXPECT_EQ(csv.status, 1);
    const auto rows = rowsOf(csv.out);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (nettar::cli::CsvRow{"week_days", "tax_deduction", "uif_employee", "uif_employer", "sdl",
                                            "marginal_rate", "average_rate", "error"}));
    EXPECT_EQ(rows[1][0], "4");
    EXPECT_EQ(rows[1].back(), "");
    EXPECT_EQ(rows[3][0], "6");
    EXPECT_EQ(rows[3][1], "");
    EXPECT_EQ(rows[3].back(), refused["error"].get<std::string>());
}

TEST(SweepCli, TheMostPointsAreAllWritten) {
    const CliRun r = sweep({"monthly", "--sweep", "remuneration=0:99999:1", "--format", "jsonl"}, R"({"age":40})");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> records = linesOf(r.out);
    ASSERT_EQ(records.size(), 100000u);
    EXPECT_EQ(json::parse(records.back())["remuneration"], 99999);
}

TEST(SweepCli, HelpDescribesTheSweep) {
    const CliRun r = runCalc({"--help"}, "");
    for (const char* words : {"--sweep KEY=FROM:TO:STEP", "marginal_rate", "average_rate", "100000"})
        EXPECT_NE(r.out.find(words), std::string::npos) << words;
}
