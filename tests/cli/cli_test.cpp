#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/csv.h"
#include "employee_tax/annual.h"
#include "employee_tax/daily.h"
#include "employee_tax/monthly.h"
#include "employee_tax/weekly.h"
#include "engine/dates.h"
#include "storage/appcontext.h"
#include "storage/settingsstore.h"
#include "tests/cli/clirun.h"

using namespace nettar;
using nlohmann::json;

namespace {

CliRun run(const std::vector<std::string>& args, const std::string& input) { return runCalc(args, input); }

// Rates that differ from a new store's, so a test can tell where a figure came from.
const SetupRecord kStored = [] {
    SetupRecord r;
    r.EmployeeUIF = 1.5;
    r.EmployerUIF = 0.75;
    r.SkillLevy = 1.25;
    r.UIFLimit = 10000;
    return r;
}();

// Every test gets its own data folder holding a settings store with kStored.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        dataDir = folder.path().toStdString();
        const AppContext ctx(folder.path());
        ASSERT_EQ(SettingsStore(ctx.settingsDbPath()).save(kStored, SetupFields::SalaryPackage), QString());
    }
    CliRun calc(const std::string& calculator, const std::string& input, const std::string& format = "json") {
        return run({calculator, "--format", format, "--data-dir", dataDir}, input);
    }

    QTemporaryDir folder;
    std::string dataDir;
};

// The model's figures, driven directly and read through its field table: the
// expected values of nettar-calc, which must give the same to the last bit.
template <class Model>
std::vector<double> figures(const SetupRecord& rates, std::function<void(typename Model::Input&)> set) {
    BoundCalculation<Model> c;
    set(c.model.input);
    c.setSettings(rates);
    EXPECT_FALSE(c.calculate());
    std::vector<double> out;
    for (std::size_t i = 0; i < c.results().size(); ++i) out.push_back(c.result(i));
    return out;
}

}  // namespace

TEST_F(CliTest, ScaleGoodAndBadInput) {
    struct Case {
        std::string input;
        int status;
        std::string out;
    };
    const Case cases[] = {
        {R"({"taxable_income": 100000})", 0, R"({"scale_tax":18000,"net_tax":9720})"},
        {R"({"taxable_income": 122000.01})", 0, R"({"scale_tax":21960.0025,"net_tax":13680.002499999999})"},
        {R"({"taxable_income": -1000})", 0, R"({"scale_tax":-180,"net_tax":0})"},
        {R"({})", 0, R"({"scale_tax":0,"net_tax":0})"},
        {R"({"taxable_income": "100000"})", 1,
         R"({"error":"\"taxable_income\" must be a number","key":"taxable_income"})"},
        {R"({"taxable_income": null})", 1,
         R"({"error":"\"taxable_income\" must be a number","key":"taxable_income"})"},
        {R"({"income": 1})", 1, R"({"error":"Unknown key \"income\"; scale takes: taxable_income","key":"income"})"},
        {R"([100000])", 1, R"({"error":"The input must be a JSON object of inputs"})"},
        {R"({"taxable_income": 1e308})", 1, R"({"error":"The inputs give a result too large to compute"})"},
    };
    for (const Case& c : cases) {
        const CliRun r = calc("scale", c.input);
        EXPECT_EQ(r.status, c.status) << c.input;
        EXPECT_EQ(r.out, c.out + "\n") << c.input;
    }
    const CliRun notJson = calc("scale", "taxable_income=5");
    EXPECT_EQ(notJson.status, 2);
    EXPECT_EQ(notJson.out, "");
    EXPECT_NE(notJson.err.find("the input cannot be read as JSON"), std::string::npos) << notJson.err;
}

// The figures of nettar-calc are those of the window's model, to the last bit,
// with the settings keys given or taken from the store.
TEST_F(CliTest, CalculatorsAgreeWithTheModels) {
    const SetupRecord given{.EmployeeUIF = 1, .EmployerUIF = 1, .SkillLevy = 1, .UIFLimit = 12000};
    SetupRecord storedButLevy = kStored;
    storedButLevy.SkillLevy = 2;
    const std::string givenKeys =
        R"("employee_uif_pct":1,"employer_uif_pct":1,"skills_levy_pct":1,"uif_monthly_limit":12000)";
    struct Case {
        std::string calculator;
        std::string input;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"annual", R"({"age":40,"remuneration":50000,"start_date":"01/03/2008","end_date":"2008-08-31"})",
         figures<AnnualModel>({}, [](AnnualInput& i) {
             i.age = 40;
             i.remuneration = 50000;
             i.endDate = *parseDate("31/08/2008");
         })},
        {"annual", R"({"age":40,"remuneration":100000,"travel_allowance":20000,"bonus":10000})",
         figures<AnnualModel>({}, [](AnnualInput& i) {
             i.age = 40;
             i.remuneration = 100000;
             i.travelAllowance = 20000;
             i.bonus = 10000;
         })},
        {"annual", R"({"age":70,"remuneration":100000,"medical_aid":5000,"commissions":3000})",
         figures<AnnualModel>({}, [](AnnualInput& i) {
             i.age = 70;
             i.remuneration = 100000;
             i.medicalAid = 5000;
             i.commissions = 3000;
         })},
        {"monthly",
         R"({"age":40,"remuneration":10000,"start_date":"01/03/2008","end_date":"15/03/2008",)" + givenKeys + "}",
         figures<MonthlyModel>(given, [](MonthlyInput& i) {
             i.age = 40;
             i.remuneration = 10000;
             i.endDate = *parseDate("15/03/2008");
         })},
        {"monthly", R"({"age":66,"remuneration":15000,"bonus":5000,"travel_allowance":2501,"medical_aid":800,)"
                    R"("pension":1000,"start_date":"01/02/2009","end_date":"28/02/2009"})",
         figures<MonthlyModel>(kStored, [](MonthlyInput& i) {
             i.age = 66;
             i.remuneration = 15000;
             i.bonus = 5000;
             i.travelAllowance = 2501;
             i.medicalAid = 800;
             i.pension = 1000;
             i.startDate = *parseDate("01/02/2009");
             i.endDate = *parseDate("28/02/2009");
         })},
        {"monthly", R"({"remuneration":-10000,"skills_levy_pct":2})",
         figures<MonthlyModel>(storedButLevy, [](MonthlyInput& i) { i.remuneration = -10000; })},
        {"weekly", R"({"age":40,"remuneration":2000,"normal_days":5,"week_days":3,)" + givenKeys + "}",
         figures<WeeklyModel>(given, [](WeeklyInput& i) {
             i.age = 40;
             i.remuneration = 2000;
             i.normalDays = 5;
             i.weekDays = 3;
         })},
        {"weekly", R"({"age":40,"remuneration":1234.56,"travel_allowance":99.99,"bonus":2000.5,"pension":100})",
         figures<WeeklyModel>(kStored, [](WeeklyInput& i) {
             i.age = 40;
             i.remuneration = 1234.56;
             i.travelAllowance = 99.99;
             i.bonus = 2000.5;
             i.pension = 100;
         })},
        {"daily", R"({"age":40,"remuneration":100,"bonus":500,)" + givenKeys + "}",
         figures<DailyModel>(given, [](DailyInput& i) {
             i.age = 40;
             i.remuneration = 100;
             i.bonus = 500;
         })},
        {"daily", R"({"age":65,"remuneration":987.65,"commissions":12.34,"medical_aid":20})",
         figures<DailyModel>(kStored, [](DailyInput& i) {
             i.age = 65;
             i.remuneration = 987.65;
             i.commissions = 12.34;
             i.medicalAid = 20;
         })},
    };
    for (const Case& c : cases) {
        const CliRun r = calc(c.calculator, c.input);
        ASSERT_EQ(r.status, 0) << c.input << "\n" << r.out << r.err;
        const auto out = nlohmann::ordered_json::parse(r.out);  // keys in the order of the results
        ASSERT_EQ(out.size(), c.expected.size()) << r.out;
        std::size_t i = 0;
        for (const auto& [key, value] : out.items()) {
            // exact: the text must read back to the model's double
            EXPECT_EQ(value.get<double>(), c.expected[i]) << c.calculator << " " << key << " for " << c.input;
            ++i;
        }
    }
}

TEST_F(CliTest, RefusesBadInputsNamingTheKey) {
    struct Case {
        std::string calculator, input, message, key;
    };
    const std::string between = "The date entered is not correct please enter a date between ";
    const Case cases[] = {
        {"annual", R"({"age":40.5})", R"("age" must be a whole number)", "age"},
        {"annual", R"({"age":1000})", R"("age" must be between 0 and 999)", "age"},
        {"annual", R"({"remuneration":-1})", R"("remuneration" must be between 0 and 99999999)", "remuneration"},
        {"monthly", R"({"remuneration":100000000})", R"("remuneration" must be at most 99999999)", "remuneration"},
        {"monthly", R"({"pension":"500"})", R"("pension" must be a number)", "pension"},
        {"weekly", R"({"remuneration":10.005})", R"("remuneration" takes at most 2 decimal places)", "remuneration"},
        {"weekly", R"({"medical_aid":1000000})", R"("medical_aid" must be between 0 and 999999)", "medical_aid"},
        {"weekly", R"({"normal_days":5,"week_days":6})",
         "The number of 'Normal work-week' days must be = to or larger than 'This work-week'.", "week_days"},
        {"weekly", R"({"week_days":0})", "The number of days in 'This work-week' must be at least 1.", "week_days"},
        {"monthly", R"({"start_date":"30/04/2008","end_date":"01/05/2008"})",
         "The Start and End dates entered must be for the same Month", "end_date"},
        {"monthly", R"({"start_date":"10/04/2008","end_date":"05/04/2008"})",
         "The Start date entered must be before the End date", "start_date"},
        {"monthly", R"({"start_date":"2008-02-29"})", between + "01/03/2008 and 28/02/2009", "start_date"},
        {"monthly", R"({"start_date":"31/04/2008"})", R"("start_date" names a day that does not exist: 31/04/2008)",
         "start_date"},
        {"monthly", R"({"end_date":"2008-02-30"})", R"("end_date" names a day that does not exist: 2008-02-30)",
         "end_date"},
        {"monthly", R"({"end_date":"30-02-2008"})", R"("end_date" must be a date, "dd/mm/yyyy" or "yyyy-mm-dd")",
         "end_date"},
        {"weekly", R"({"remuneration":1e307})", R"("remuneration" must be between 0 and 9999999.99)", "remuneration"},
        {"annual", R"({"age":1e309})", R"("age" must be between 0 and 999)", "age"},
        {"monthly", R"({"remuneration":-1e309})", R"("remuneration" must be a finite number)", "remuneration"},
        {"scale", R"({"taxable_income": 1e400})", R"("taxable_income" must be a finite number)", "taxable_income"},
        {"annual", R"({"age":40,"remuneration":1000,"age":41})", R"(The key "age" is given twice)", "age"},
        {"scale", R"({"":1})", R"(Unknown key ""; scale takes: taxable_income)", ""},
        {"monthly", R"({"end_date":39538})", R"("end_date" must be a date, "dd/mm/yyyy" or "yyyy-mm-dd")",
         "end_date"},
        {"annual", R"({"start_date":"01/06/2008","end_date":"31/05/2008"})", between + "01/06/2008 and 28/02/2009",
         "end_date"},
        {"daily", R"({"employee_uif_pct":101})", R"("employee_uif_pct" must be between 0 and 100)",
         "employee_uif_pct"},
        {"daily", R"({"skills_levy_pct":1.0005})", R"("skills_levy_pct" takes at most 3 decimal places)",
         "skills_levy_pct"},
        {"daily", R"({"uif_monthly_limit":12000.5})", R"("uif_monthly_limit" must be a whole number)",
         "uif_monthly_limit"},
        {"daily", R"({"bonus":true})", R"("bonus" must be a number)", "bonus"},
        {"daily", R"({"employee_name":"J. Smith"})",
         "Unknown key \"employee_name\"; daily takes: age, remuneration, commissions, bonus, travel_allowance, "
         "medical_aid, pension, retirement_annuity, employee_uif_pct, employer_uif_pct, skills_levy_pct, "
         "uif_monthly_limit",
         "employee_name"},
    };
    for (const Case& c : cases) {
        const CliRun r = calc(c.calculator, c.input);
        EXPECT_EQ(r.status, 1) << c.input;
        const json expected = {{"error", c.message}, {"key", c.key}};
        EXPECT_EQ(r.out, expected.dump() + "\n") << c.calculator << " " << c.input;
    }
}

TEST_F(CliTest, JsonLinesAnswerLineForLineAndGoOnAfterABadLine) {
    const std::string input =
        "{\"remuneration\":10000,\"uif_monthly_limit\":12000}\r\n"
        "{\"remuneration\":\n"
        "\n"
        "{\"start_date\":\"30/04/2008\",\"end_date\":\"01/05/2008\"}\n"
        "{\"remuneration\":1e400}\n"
        "{\"name\":\"\xff\"}\n"
        "{\"remuneration\":20000}";
    const CliRun r = calc("monthly", input, "jsonl");
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> out = linesOf(r.out);
    ASSERT_EQ(out.size(), 7u) << r.out;
    auto error = [&](std::size_t n) { return json::parse(out[n])["error"].get<std::string>(); };
    EXPECT_EQ(json::parse(out[0])["uif_employee"], 150);  // 1.5 % of 10 000 from the store
    EXPECT_EQ(error(1).rfind("The line cannot be read as JSON: ", 0), 0u) << out[1];
    EXPECT_EQ(out[2], "");
    EXPECT_EQ(error(3), "The Start and End dates entered must be for the same Month");
    EXPECT_EQ(out[4], R"({"error":"\"remuneration\" must be at most 99999999","key":"remuneration"})");
    EXPECT_EQ(error(5).rfind("The line cannot be read as JSON: ", 0), 0u) << out[5];  // not UTF-8
    EXPECT_EQ(json::parse(out[6])["uif_employee"], 150);  // capped at the stored limit of 10 000
}

TEST_F(CliTest, CsvRepeatsTheInputColumnsAndAddsResultsAndError) {
    const std::string input =
        "remuneration,\"age\",end_date,uif_monthly_limit\r\n"
        "10000,40,15/03/2008,12000\r\n"
        "\"10 000\",40 , 31/03/2008 ,\r\n"
        "5000,40.5,,\r\n"
        "5000,40\r\n";
    const CliRun r = calc("monthly", input, "csv");
    EXPECT_EQ(r.status, 1);
    const std::vector<cli::CsvRow> rows = rowsOf(r.out);
    ASSERT_EQ(rows.size(), 5u) << r.out;
    EXPECT_EQ(rows[0], (cli::CsvRow{"remuneration", "age", "end_date", "uif_monthly_limit", "tax_deduction",
                                    "uif_employee", "uif_employer", "sdl", "taxable_travel_allowance", "month_days",
                                    "period_days", "error"}));
    const auto model = [](double limit, const char* end) {
        SetupRecord rates = kStored;
        rates.UIFLimit = limit;
        return figures<MonthlyModel>(rates, [&](MonthlyInput& i) {
            i.age = 40;
            i.remuneration = 10000;
            i.endDate = *parseDate(end);
        });
    };
    const std::vector<std::vector<double>> expected = {model(12000, "15/03/2008"), model(10000, "31/03/2008")};
    for (std::size_t n = 0; n < 2; ++n) {
        const cli::CsvRow& row = rows[n + 1];
        ASSERT_EQ(row.size(), 12u);
        for (std::size_t k = 0; k < 7; ++k)
            EXPECT_EQ(std::stod(row[4 + k]), expected[n][k]) << "row " << n + 1 << " " << rows[0][4 + k];
        EXPECT_EQ(row[11], "");
    }
    EXPECT_EQ(rows[2][0], "10 000");  // repeated as typed
    EXPECT_EQ(rows[3][4], "");
    EXPECT_EQ(rows[3][11], "\"age\" must be a whole number");
    EXPECT_EQ(rows[4][11], "The row has 2 values; the header has 4 keys");

    const CliRun unknown = calc("monthly", "age,salary\n40,1\n41,2\n", "csv");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.out.find("Unknown key \"\"salary\"\"; monthly takes: age,"), std::string::npos) << unknown.out;
}

TEST_F(CliTest, TextShowsTheWindowsResultFields) {
    const CliRun r = calc("monthly",
                       R"({"age":40,"remuneration":10000,"end_date":"15/03/2008","travel_allowance":1001})", "text");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Tax deduction              2 108.81\n"
              "UIF contribution Employee    150.00\n"
              "UIF contribution Employer     75.00\n"
              "S.D.L.                       132.51\n"
              "Taxable travel allowance        601\n");

    const CliRun refused = calc("weekly", R"({"week_days":0})", "text");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "nettar-calc: The number of days in 'This work-week' must be at least 1.\n");
}

TEST_F(CliTest, SettingsStoreIsReadOnceAndOnlyWhenNeeded) {
    QTemporaryDir damaged;
    const AppContext ctx(damaged.path());
    QFile file(ctx.settingsDbPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not a database, but it is long enough to look like a file header........");
    file.close();
    const std::string dir = damaged.path().toStdString();

    // Rates that cannot be read fail the call, said once, rather than give
    // figures from the default rates.
    const CliRun r = run({"daily", "--format", "jsonl", "--data-dir", dir},
                      "{\"remuneration\":400}\n{\"remuneration\":500}\n{\"remuneration\":600}\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.rfind("nettar-calc: The contribution rates could not be read from the settings database ", 0), 0u)
        << r.err;

    const CliRun allGiven = run({"daily", "--data-dir", dir},
                             R"({"employee_uif_pct":1,"employer_uif_pct":1,"skills_levy_pct":1,"uif_monthly_limit":1})");
    EXPECT_EQ(allGiven.status, 0);
    EXPECT_EQ(allGiven.err, "") << "the store is not touched when every settings key is given";
}

TEST_F(CliTest, CallsThatCannotRun) {
    const std::string missing = folder.filePath("missing.json").toStdString();
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string err;
    };
    const Case cases[] = {
        {{"bogus"}, "{}", "unknown calculator 'bogus'; the calculators are: scale, annual, monthly, weekly, daily"},
        {{}, "{}", "name a calculator"},
        {{"scale", "annual"}, "{}", "more than one calculator"},
        {{"scale", "--format", "xml"}, "{}", "unknown format 'xml'"},
        {{"scale", "--frobnicate"}, "{}", "unknown option '--frobnicate'"},
        {{"scale", "--input"}, "{}", "option --input needs a value"},
        {{"scale", "--input", missing}, "{}", "cannot read the input file"},
        {{"scale", "--input", dataDir}, "{}", "cannot read the input file"},
        {{"scale"}, "{\"taxable_income\": 1", "the input cannot be read as JSON"},
        {{"scale"}, "[1e400]", "the input cannot be read as JSON: number overflow"},
        {{"monthly", "--format", "csv"}, "age,\"open\n40,1\n", "the input is not CSV: unterminated quoted field"},
        {{"monthly", "--format", "csv"}, "", "there is no header row"},
        {{"monthly", "--format", "csv"}, "age,age\n1,2\n", "the header names the key \"age\" twice"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--data-dir", dataDir};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun r = run(args, c.input);
        EXPECT_EQ(r.status, 2) << c.err;
        EXPECT_EQ(r.out, "") << c.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

TEST_F(CliTest, InputFileAndListOfCalculators) {
    QFile file(folder.filePath("in.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"taxable_income": 46000})");
    file.close();
    const CliRun r = run({"scale", "--input=" + file.fileName().toStdString()}, "ignored");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "{\"scale_tax\":8280,\"net_tax\":0}\n");

    const CliRun list = run({"--list", "--format", "json"}, "");
    EXPECT_EQ(list.status, 0);
    std::vector<std::string> names;
    for (const json& c : json::parse(list.out)) names.push_back(c["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"scale", "annual", "monthly", "weekly", "daily", "grossup-monthly",
                                               "grossup-annual", "forward-monthly", "forward-annual",
                                               "travel-allowance", "company-car", "car-comparison",
                                               "company-house"}));
}
