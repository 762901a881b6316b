// The four salary-package calculators of nettar-calc: the windows' figures in
// every format, the other expenses as a JSON array and as CSV columns, and
// the refusals, each naming its key.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/csv.h"
#include "engine/numbers.h"
#include "salary_package/salarypackage.h"
#include "tests/common/examplepackage.h"

using namespace nettar;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

struct CliRun {
    int status;
    std::string out, err;
};

// Pension 7.5 %, employer pension 10 %, UIF 1 % each, levy 1 %, employer
// provident 2 %, UIF limit 12 478: every settings key given, so no store is read.
constexpr SetupRecord kRates{7.5, 10, 1, 1, 1, 0, 2, 12478};
const std::string kRateKeys =
    R"("employee_pension_pct":7.5,"employer_pension_pct":10,"employee_uif_pct":1,"employer_uif_pct":1,)"
    R"("skills_levy_pct":1,"employee_provident_pct":0,"employer_provident_pct":2,"uif_monthly_limit":12478)";

// A package with a bit of everything, the other expenses as an array.
const std::string kPackage =
    R"({"age":40,"amount":15000,"car_value":200000,"travel_allowance":2000,"medical_aid":500,)"
    R"("principal_members":1,"additional_beneficiaries":1,"employer_medical_aid":1500,)"
    R"("other_fringe_benefits":300,"medical_deductions":400,"ra_deduction":1000,"ra_directive":"n",)"
    R"("other_expenses":[{"description":"Cellphone","amount":250,"company_amount":300},)"
    R"({"description":"Parking, \"bay 4\"","amount":99.5}],)" +
    kRateKeys + "}";

PackageInput packageInput() {
    PackageInput in = test::exampleMonth();
    in.otherExpenseText2 = "Parking, \"bay 4\"";
    in.otherExpense2 = 99.5;
    return in;
}

// The window's model on the same inputs: the figures nettar-calc must give,
// to the last bit, in the order of its result keys.
template <class Model>
std::vector<double> modelFigures(const PackageInput& in) {
    BoundCalculation<Model> c;
    c.model.input = in;
    c.setSettings(kRates);
    EXPECT_FALSE(c.calculate());
    std::vector<double> out;
    for (std::size_t i = 0; i < c.results().size(); ++i) out.push_back(c.result(i));
    return out;
}

struct Calculator {
    const char* name;
    std::vector<double> (*figures)(const PackageInput&);
    const char* grossKey;
    const char* grossLabel;
};
const Calculator kCalculators[] = {
    {"grossup-monthly", modelFigures<NettarMonthlyModel>, "gross_salary", "Gross salary"},
    {"grossup-annual", modelFigures<NettarAnnualModel>, "gross_salary", "Gross salary"},
    {"forward-monthly", modelFigures<ZarizerOduMonthlyModel>, "take_home", "Net salary(take-home)"},
    {"forward-annual", modelFigures<ZarizerOduAnnualModel>, "take_home", "Net salary(take-home)"},
};

class PackageCli : public ::testing::Test {
protected:
    CliRun calc(const std::string& calculator, const std::string& input, const std::string& format = "json") {
        std::istringstream in(input);
        std::ostringstream out, err;
        const int status =
            cli::runCli({calculator, "--format", format, "--data-dir", folder.path().toStdString()}, in, out, err);
        return {status, out.str(), err.str()};
    }
    QTemporaryDir folder;
};

// The values of one result object, in key order, with flags as 0 or 1.
std::vector<double> values(const ordered_json& object) {
    std::vector<double> out;
    for (const auto& [key, value] : object.items())
        out.push_back(value.is_boolean() ? value.get<bool>() : value.get<double>());
    return out;
}

}  // namespace

TEST_F(PackageCli, FiguresOfTheWindowsInEveryFormat) {
    for (const Calculator& c : kCalculators) {
        const std::vector<double> expected = c.figures(packageInput());
        // json: one object, the model's figures to the last bit
        const CliRun one = calc(c.name, kPackage);
        ASSERT_EQ(one.status, 0) << c.name << ": " << one.out << one.err;
        const ordered_json result = ordered_json::parse(one.out);
        EXPECT_EQ(values(result), expected) << c.name << ": " << one.out;
        EXPECT_EQ(result.contains("cash_salary"), std::string(c.grossKey) == "gross_salary") << c.name;
        EXPECT_EQ(result["failed"], false) << c.name;

        // jsonl: the same line, and a package of 0 that stops with every figure 0
        const CliRun lines = calc(c.name, kPackage + "\n{\"amount\":0," + kRateKeys + "}\n", "jsonl");
        EXPECT_EQ(lines.status, 0) << c.name;
        std::istringstream read(lines.out);
        std::string first, second;
        std::getline(read, first);
        std::getline(read, second);
        EXPECT_EQ(first + "\n", one.out) << c.name;
        const ordered_json stopped = ordered_json::parse(second);
        EXPECT_EQ(stopped["failed"], true) << c.name;
        EXPECT_EQ(stopped[c.grossKey], 0) << c.name;
        EXPECT_EQ(stopped["total_cost"], 0) << c.name;

        // csv: the other expenses as columns
        const std::string csv =
            "age,amount,car_value,travel_allowance,medical_aid,principal_members,additional_beneficiaries,"
            "employer_medical_aid,other_fringe_benefits,medical_deductions,ra_deduction,ra_directive,"
            "other_expense_1_description,other_expense_1,other_expense_1_company,"
            "other_expense_2_description,other_expense_2,employee_pension_pct,employer_pension_pct,"
            "employee_uif_pct,employer_uif_pct,skills_levy_pct,employee_provident_pct,employer_provident_pct,"
            "uif_monthly_limit\n"
            "40,15000,200000,2000,500,1,1,1500,300,400,1000,n,Cellphone,250,300,\"Parking, \"\"bay 4\"\"\",99.5,"
            "7.5,10,1,1,1,0,2,12478\n";
        const CliRun table = calc(c.name, csv, "csv");
        ASSERT_EQ(table.status, 0) << c.name << ": " << table.out;
        cli::CsvReader reader(table.out);
        const cli::CsvRow header = *reader.next();
        const cli::CsvRow row = *reader.next();
        ASSERT_EQ(row.size(), header.size()) << c.name;
        EXPECT_EQ(row[15], "Parking, \"bay 4\"") << c.name << ": the input columns are repeated";
        std::vector<double> cells;
        for (std::size_t k = 25; k + 1 < row.size(); ++k)
            cells.push_back(row[k] == "true" ? 1 : row[k] == "false" ? 0 : leadingNumber(row[k]));
        EXPECT_EQ(cells, expected) << c.name << ": " << table.out;
        EXPECT_EQ(header.back(), "error");
        EXPECT_EQ(row.back(), "") << c.name;

        // text: as the window shows it
        const CliRun text = calc(c.name, kPackage, "text");
        ASSERT_EQ(text.status, 0) << c.name;
        const double gross = result[c.grossKey].get<double>();
        const std::string line = std::string(c.grossLabel);
        const auto at = text.out.find(line);
        ASSERT_NE(at, std::string::npos) << c.name << ":\n" << text.out;
        const std::string shown = text.out.substr(at, text.out.find('\n', at) - at);
        EXPECT_EQ(shown.substr(shown.size() - formatNumber(gross, 2).size()), formatNumber(gross, 2))
            << c.name << ": " << shown;
    }
}

// The array and the keys it stands for are one input: they give the same
// figures, and neither may give a value the other gives.
TEST_F(PackageCli, OtherExpensesArrayIsTheirKeys) {
    const std::string flat =
        R"({"amount":15000,"other_expense_1_description":"Gym","other_expense_1":250,)"
        R"("other_expense_3":100,"other_expense_3_company":120,)" +
        kRateKeys + "}";
    const std::string array =
        R"({"amount":15000,"other_expenses":[{"description":"Gym","amount":250},{},)"
        R"({"amount":100,"company_amount":120}],)" +
        kRateKeys + "}";
    for (const char* calculator : {"grossup-monthly", "forward-annual"}) {
        const CliRun a = calc(calculator, flat), b = calc(calculator, array);
        EXPECT_EQ(a.status, 0) << a.out;
        EXPECT_EQ(a.out, b.out) << calculator;
    }
    // The gross-up charges the expenses to the package: 350 more than without them.
    const auto with = json::parse(calc("grossup-monthly", array).out);
    const auto without = json::parse(calc("grossup-monthly", R"({"amount":15000,)" + kRateKeys + "}").out);
    EXPECT_GT(with["gross_salary"].get<double>(), without["gross_salary"].get<double>() + 350);
}

TEST_F(PackageCli, RefusalsNameTheirKey) {
    struct Case {
        const char* calculator;
        std::string input;
        const char* key;
        std::string message;  // contained in the error
    };
    const Case cases[] = {
        {"grossup-monthly", R"({"other_expenses":{"amount":5}})", "other_expenses", "must be an array of at most 4"},
        {"grossup-monthly", R"({"other_expenses":[{},{},{},{},{}]})", "other_expenses",
         "must be an array of at most 4"},
        {"forward-monthly", R"({"other_expenses":[5]})", "other_expenses", "must be an array of at most 4"},
        {"grossup-annual", R"({"other_expenses":[{"price":5}]})", "other_expenses",
         "Unknown key \"price\" in row 1 of \"other_expenses\""},
        {"grossup-monthly", R"({"other_expenses":[{},{"amount":-1}]})", "other_expense_2",
         "\"other_expense_2\" must be between 0 and 99999999.99"},
        {"grossup-monthly", R"({"other_expenses":[{"description":5}]})", "other_expense_1_description",
         "must be text"},
        {"forward-annual", R"({"other_expense_2":1,"other_expenses":[{},{"amount":2}]})", "other_expense_2",
         "\"other_expense_2\" is given twice"},
        {"grossup-monthly", R"({"principal_members":3})", "principal_members",
         "\"principal_members\": Only a maximum of 2 are allowed i.e. Principal member & first beneficiary"},
        {"grossup-monthly", R"({"ra_directive":"yes"})", "ra_directive", "must be one of \"n\", \"y\""},
        {"forward-monthly", R"({"amount":10.001})", "amount", "at most 2 decimal places"},
        {"grossup-monthly", R"({"amount":5000,"travel_allowance":3000,"other_fringe_benefits":1000,)"
                            R"("other_expenses":[{"amount":1000.01}]})",
         "amount", "Fringe benefits more than salary required!"},
        {"grossup-annual", R"({"amount":1000,"employee_pension_pct":60,"employee_provident_pct":40})", "amount",
         unreachableMessage()},
        {"monthly", R"({"other_expenses":[]})", "other_expenses", "Unknown key \"other_expenses\""},
    };
    for (const Case& c : cases) {
        const CliRun r = calc(c.calculator, c.input);
        EXPECT_EQ(r.status, 1) << c.input << "\n" << r.out << r.err;
        const json error = json::parse(r.out);
        EXPECT_EQ(error.value("key", ""), c.key) << c.input;
        EXPECT_NE(error.value("error", "").find(c.message), std::string::npos) << c.input << "\n" << r.out;
    }
}
