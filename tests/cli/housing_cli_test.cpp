// nettar-calc's company-car and company-house calculators: the choice words,
// the figures of the windows, the refused period and a CSV batch.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/cli.h"

using nlohmann::json;

namespace {

struct CliRun {
    int status;
    std::string out, err;
};

class HousingCliTest : public ::testing::Test {
protected:
    CliRun calc(const std::string& calculator, const std::string& input, const std::string& format = "json") {
        std::istringstream in(input);
        std::ostringstream out, err;
        const int status = nettar::cli::runCli(
            {calculator, "--format", format, "--data-dir", folder.path().toStdString()}, in, out, err);
        return {status, out.str(), err.str()};
    }
    QTemporaryDir folder;
};

// Each record gives the figures the window shows for the same entries; keys
// left out take the window's start values.
TEST_F(HousingCliTest, ChoiceWordsAndFigures) {
    struct Case {
        const char* calculator;
        const char* input;
        json results;
    };
    const Case cases[] = {
        {"company-car", R"({"car_value":200000,"months":12})",
         {{"taxable_amount", 60000}, {"taxable_amount_second_car", 96000}}},
        {"company-car", R"({"car_value":200000,"fuel_paid_by":"employee","months":12})",
         {{"taxable_amount", 54720}, {"taxable_amount_second_car", 90720}}},
        {"company-car",
         R"({"car_value":200000,"fuel_paid_by":"employer","maintenance_paid_by":"employee","months":12})",
         {{"taxable_amount", 55680}, {"taxable_amount_second_car", 91680}}},
        {"company-car", R"({"car_value":100021,"fuel_paid_by":"employee","maintenance_paid_by":"employee","months":7})",
         {{"taxable_amount", 14703.087}, {"taxable_amount_second_car", 25205.291999999998}}},
        {"company-house",
         R"({"salary":300000,"furnishing":"furnished","power_paid_by":"self","rooms":4,"rent":12000,"months":12})",
         {{"rate", 0.17}, {"taxable_amount", 35600}, {"taxable_benefit", 35600}}},
        {"company-house",
         R"({"salary":300000,"furnishing":"furnished","power_paid_by":"employer","rooms":1,"rent":12000,"months":12})",
         {{"rate", 0.18}, {"taxable_amount", 38400}, {"taxable_benefit", 38400}}},
        // "none" is the start value: neither box ticked.
        {"company-house", R"({"salary":300000,"furnishing":"none","rooms":9,"months":12})",
         {{"rate", 0.15}, {"taxable_amount", 42000}, {"taxable_benefit", 42000}}},
        {"company-house", R"({"salary":300000,"power_paid_by":"employer","rooms":9,"months":12})",
         {{"rate", 0.17}, {"taxable_amount", 47600}, {"taxable_benefit", 47600}}},
        // The value less rent keeps its sign; the benefit is what the window
        // shows and the report prints.
        {"company-house", R"({"salary":30000,"rent":12000,"months":12})",
         {{"rate", 0.15}, {"taxable_amount", -10500}, {"taxable_benefit", 0}}},
    };
    for (const Case& c : cases) {
        const CliRun r = calc(c.calculator, c.input);
        EXPECT_EQ(r.status, 0) << c.input << "\n" << r.out << r.err;
        EXPECT_EQ(r.out, c.results.dump() + "\n") << c.input;
    }
}

TEST_F(HousingCliTest, RefusedInputs) {
    struct Case {
        const char* calculator;
        const char* input;
        const char* message;
        const char* key;
    };
    const Case cases[] = {
        // The period field answers with the window's own message.
        {"company-car", R"({"months":13})", R"("months": The period of use may only be between 1 and 12 months)",
         "months"},
        {"company-car", R"({"months":6.5})", R"("months" must be a whole number)", "months"},
        {"company-car", R"({"fuel_paid_by":""})", R"("fuel_paid_by" must be one of "employer", "employee")",
         "fuel_paid_by"},
        {"company-car", R"({"maintenance_paid_by":"Employee"})",
         R"("maintenance_paid_by" must be one of "employer", "employee")", "maintenance_paid_by"},
        {"company-car", R"({"fuel_paid_by":2})", R"("fuel_paid_by" must be one of "employer", "employee")",
         "fuel_paid_by"},
        {"company-house", R"({"furnishing":"semi"})",
         R"("furnishing" must be one of "none", "unfurnished", "furnished")", "furnishing"},
        {"company-house", R"({"power_paid_by":"employee"})",
         R"("power_paid_by" must be one of "none", "self", "employer")", "power_paid_by"},
        {"company-house", R"({"rooms":100})", R"("rooms" must be between 0 and 99)", "rooms"},
        {"company-house", R"({"months":-1})", R"("months": The period of use may only be between 1 and 12 months)",
         "months"},
    };
    for (const Case& c : cases) {
        const CliRun r = calc(c.calculator, c.input);
        EXPECT_EQ(r.status, 1) << c.input;
        EXPECT_EQ(r.out, json({{"error", c.message}, {"key", c.key}}).dump() + "\n") << c.input;
    }
}

// A batch: the words in cells, an empty cell taking the start value, a bad
// row answered on its own line while the batch goes on.
TEST_F(HousingCliTest, CsvBatch) {
    const CliRun r = calc("company-house",
                          "salary,furnishing,power_paid_by,rooms,rent,months\n"
                          "300000,furnished,self,4,12000,12\n"
                          "300000,,,4,12000,6\n"
                          "300000,furnished,maybe,4,12000,12\n",
                          "csv");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "salary,furnishing,power_paid_by,rooms,rent,months,rate,taxable_amount,taxable_benefit,error\r\n"
              "300000,furnished,self,4,12000,12,0.17,35600,35600,\r\n"
              "300000,,,4,12000,6,0.15,9000,9000,\r\n"
              "300000,furnished,maybe,4,12000,12,,,,\"\"\"power_paid_by\"\" must be one of \"\"none\"\", "
              "\"\"self\"\", \"\"employer\"\"\"\r\n");
}

// Shown as the window shows it: whole rands, a negative value as 0.
TEST_F(HousingCliTest, TextAsTheWindowShowsIt) {
    const CliRun car = calc("company-car", R"({"car_value":200000,"fuel_paid_by":"employee","months":12})", "text");
    EXPECT_EQ(car.status, 0);
    EXPECT_EQ(car.out,
              "The taxable amount is    R    54 720\n"
              "and for the second car   R    90 720\n");
    const CliRun house = calc("company-house", R"({"salary":30000,"rent":12000,"months":12})", "text");
    EXPECT_EQ(house.status, 0);
    EXPECT_EQ(house.out, "The taxable amount is    R           0\n");
}

}  // namespace
