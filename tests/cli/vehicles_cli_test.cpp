// nettar-calc's travel-allowance and car-comparison calculators: the windows'
// figures, a fresh state for every record, and the windows' refusals.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/cli.h"

using namespace nettar;
using nlohmann::json;

namespace {

struct CliRun {
    int status;
    std::string out;
};

CliRun calc(const std::string& calculator, const std::string& input, const std::string& format = "json") {
    QTemporaryDir folder;
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status =
        cli::runCli({calculator, "--format", format, "--data-dir", folder.path().toStdString()}, in, out, err);
    return {status, out.str()};
}

}  // namespace

TEST(VehicleCalculators, Figures) {
    struct Case {
        const char* name;
        const char* calculator;
        std::string input;
        json expected;  // the results named; others unchecked
    };
    const std::string car = R"("vehicle_value":150000,"close_km":45000,"open_km":20000)";
    const std::string comparison = R"({"income":200000,"car_value":150000,"allowance":60000,)" + car;
    const Case cases[] = {
        {"deemed, full year by default", "travel-allowance", "{" + car + "}",
         {{"period_days", 365}, {"business_distance", 7000}, {"total_cents_per_km", 299.5},
          {"deduction_claim", 20965}}},
        {"deemed, part year and no fuel", "travel-allowance",
         "{" + car + R"(,"include_fuel":false,"start_date":"2008-03-01","end_date":"31/08/2008"})",
         {{"period_days", 184}, {"fuel_cents_per_km", 0}, {"business_distance", 7057.53}}},
        {"deemed without a value: nothing worked out", "travel-allowance", R"({"close_km":45000,"open_km":20000})",
         {{"period_days", 365}, {"total_distance", 0}, {"deduction_claim", 0}}},
        {"records kept", "travel-allowance",
         "{" + car + R"(,"records_kept":true,"business_km":15000,"fuel_oil":38000,"allowance":20000})",
         {{"total_costs", 38000}, {"private_use", 15200}, {"deduction_claim", 20000}}},
        {"comparison without records", "car-comparison", comparison + "}",
         {{"calculated", true}, {"present_tax", 33430}, {"second_car_value", 72000}, {"tax_second_car", 55130},
          {"deduction_claim", 20965}, {"tax_with_allowance", 45140.5}}},
        {"comparison with records", "car-comparison",
         comparison + R"(,"records_kept":true,"business_km":15000,"lease_payments":38000})",
         {{"deduction_claim", 22800}, {"tax_with_allowance", 44590}}},
        {"comparison without an income", "car-comparison", R"({"car_value":150000})",
         {{"calculated", false}, {"first_car_value", 0}, {"tax_with_allowance", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = calc(c.calculator, c.input);
        ASSERT_EQ(r.status, 0) << r.out;
        const json out = json::parse(r.out);
        for (const auto& [key, value] : c.expected.items()) {
            if (value.is_boolean())
                EXPECT_EQ(out.at(key), value) << key;
            else
                EXPECT_DOUBLE_EQ(out.at(key).get<double>(), value.get<double>()) << key;
        }
    }
}

TEST(VehicleCalculators, Refusals) {
    struct Case {
        const char* calculator;
        std::string input;
        std::string error;
        std::string key;
    };
    const std::string single = "Only one amount for either Wear & Tear or Lease payments will be accepted";
    const Case cases[] = {
        {"travel-allowance", R"({"wear_and_tear":5000,"lease_payments":3000})", single, "wear_and_tear"},
        {"car-comparison", R"({"income":1,"wear_and_tear":5000,"lease_payments":3000})", single, "wear_and_tear"},
        {"travel-allowance", R"({"start_date":"01/06/2008","end_date":"31/05/2008"})",
         "The date entered is not correct please enter a date between 01/06/2008 and 28/02/2009", "end_date"},
        {"travel-allowance", R"({"description":"a description longer than 25"})",
         "\"description\" takes at most 25 characters", "description"},
        {"travel-allowance", R"({"close_km":10000000})", "", "close_km"},
        {"car-comparison", R"({"records_kept":1})", "\"records_kept\" must be true or false", "records_kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const CliRun r = calc(c.calculator, c.input);
        EXPECT_EQ(r.status, 1);
        const json out = json::parse(r.out);
        if (!c.error.empty()) {
            EXPECT_EQ(out.value("error", ""), c.error);
        }
        EXPECT_EQ(out.value("key", ""), c.key);
    }
}

// A batch starts every record afresh: nothing of one car reaches the next.
TEST(VehicleCalculators, EveryRecordStartsAfresh) {
    const CliRun r = calc("car-comparison",
                          "{\"income\":200000,\"car_value\":150000}\n{\"car_value\":150000}\n", "jsonl");
    ASSERT_EQ(r.status, 0);
    std::istringstream lines(r.out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(json::parse(first).at("tax_first_car"), 46930);
    EXPECT_EQ(json::parse(second).at("calculated"), false);
    EXPECT_EQ(json::parse(second).at("tax_first_car"), 0);
}
