// The company car and company house models as the windows and nettar-calc
// drive them: through their field tables, by key.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "benefits/companycar.h"
#include "benefits/companyhouse.h"
#include "benefits/periodofuse.h"
#include "engine/fieldtable.h"

using namespace nettar;

namespace {

struct Value {
    const char* key;
    double value;
};

void set(Calculation& c, std::initializer_list<Value> values) {
    for (const Value& v : values) c.setNumber(c.inputIndex(v.key), v.value);
}
double result(const Calculation& c, const char* key) { return c.result(c.resultIndex(key)); }

// A fresh model holds what its fields start with, and a choice word's index
// is the code the calculation tests, so the window, nettar-calc and the
// shared state agree on every start value and code.
TEST(BenefitFields, StartValuesAndChoiceCodes) {
    struct Case {
        const char* model;
        std::unique_ptr<Calculation> calc;
    };
    Case cases[] = {{"company car", makeCalculation<CompanyCarModel>()},
                    {"company house", makeCalculation<CompanyHouseModel>()}};
    for (const Case& c : cases) {
        const auto fields = c.calc->inputs();
        for (std::size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(c.calc->number(i), fields[i].start) << c.model << " " << fields[i].key;
    }
    struct Word {
        std::unique_ptr<Calculation>& calc;
        const char* key;
        const char* choices;
    };
    const Word words[] = {
        {cases[0].calc, "fuel_paid_by", "|employer|employee"},
        {cases[0].calc, "maintenance_paid_by", "|employer|employee"},
        {cases[1].calc, "furnishing", "none|unfurnished|furnished"},
        {cases[1].calc, "power_paid_by", "none|self|employer"},
    };
    for (const Word& w : words)
        EXPECT_STREQ(w.calc->inputs()[w.calc->inputIndex(w.key)].choices, w.choices) << w.key;
    static_assert(PaidByEmployer == 1 && PaidByEmployee == 2);
    static_assert(NeitherMarked == 0 && Unfurnished == 1 && Furnished == 2);
    static_assert(PowerBySelf == 1 && PowerByEmployer == 2);
}

// The period fields refuse what lies outside 0..12 with the windows' message;
// a refusal shows no figure (none of earlier inputs).
TEST(BenefitChecks, PeriodOfUse) {
    struct Case {
        const char* name;
        std::unique_ptr<Calculation> calc;
        const char* amount;
        double months;
        bool refused;
    };
    Case cases[] = {
        {"car, 13 months", makeCalculation<CompanyCarModel>(), "taxable_amount", 13, true},
        {"car, -1 month", makeCalculation<CompanyCarModel>(), "taxable_amount", -1, true},
        {"car, 12 months", makeCalculation<CompanyCarModel>(), "taxable_amount", 12, false},
        {"car, 0 months", makeCalculation<CompanyCarModel>(), "taxable_amount", 0, false},
        {"house, 13 months", makeCalculation<CompanyHouseModel>(), "taxable_amount", 13, true},
        {"house, -1 month", makeCalculation<CompanyHouseModel>(), "taxable_amount", -1, true},
        {"house, 12 months", makeCalculation<CompanyHouseModel>(), "taxable_amount", 12, false},
        {"house, 0 months", makeCalculation<CompanyHouseModel>(), "taxable_amount", 0, false},
    };
    for (Case& c : cases) {
        Calculation& calc = *c.calc;
        const bool house = calc.findInput("salary").has_value();
        set(calc, {{house ? "salary" : "car_value", 300000}, {"months", 6}});
        ASSERT_FALSE(calc.calculate()) << c.name;
        const double before = result(calc, c.amount);
        set(calc, {{"months", c.months}});
        const auto failure = calc.calculate();
        if (c.refused) {
            ASSERT_TRUE(failure) << c.name;
            EXPECT_EQ(*failure, (CheckFailure{"Incorrect period of use!",
                                              "The period of use may only be between 1 and 12 months", "months"}))
                << c.name;
            EXPECT_NE(before, 0) << c.name;
            EXPECT_EQ(result(calc, c.amount), 0) << c.name;
        } else {
            EXPECT_FALSE(failure) << c.name << ": " << failure->text;
        }
    }
}

// The examples through the keys: each key reaches the member the calculation
// reads, and each result key the figure the window shows.
TEST(BenefitModels, ExamplesByKey) {
    struct Case {
        const char* name;
        std::unique_ptr<Calculation> calc;
        std::initializer_list<Value> inputs;
        std::initializer_list<Value> results;
    };
    const Case cases[] = {
        {"car, fuel by the employee", makeCalculation<CompanyCarModel>(),
         {{"car_value", 200000}, {"fuel_paid_by", PaidByEmployee}, {"months", 12}},
         {{"taxable_amount", 54720}, {"taxable_amount_second_car", 90720}}},
        {"car, maintenance by the employee", makeCalculation<CompanyCarModel>(),
         {{"car_value", 200000}, {"maintenance_paid_by", PaidByEmployee}, {"months", 12}},
         {{"taxable_amount", 55680}, {"taxable_amount_second_car", 91680}}},
        {"house, furnished, own power", makeCalculation<CompanyHouseModel>(),
         {{"salary", 300000}, {"furnishing", Furnished}, {"power_paid_by", PowerBySelf}, {"rooms", 4},
          {"rent", 12000}, {"months", 12}},
         {{"rate", 0.17}, {"taxable_amount", 35600}, {"taxable_benefit", 35600}}},
        {"house, employer's power, 6 months", makeCalculation<CompanyHouseModel>(),
         {{"salary", 300000}, {"power_paid_by", PowerByEmployer}, {"rooms", 5}, {"rent", 12000}, {"months", 6}},
         {{"rate", 0.17}, {"taxable_amount", 11800}, {"taxable_benefit", 11800}}},
        // The window shows 0 for a negative amount; the value less rent keeps
        // its sign for the command line.
        {"house, rent above the value", makeCalculation<CompanyHouseModel>(),
         {{"salary", 30000}, {"furnishing", Unfurnished}, {"power_paid_by", PowerBySelf}, {"rent", 12000},
          {"months", 12}},
         {{"rate", 0.15}, {"taxable_amount", -10500}, {"taxable_benefit", 0}}},
        {"house, fresh from Initialise All", makeCalculation<CompanyHouseModel>(), {},
         {{"rate", 0.15}, {"taxable_amount", 0}, {"taxable_benefit", 0}}},
    };
    for (const Case& c : cases) {
        set(*c.calc, c.inputs);
        ASSERT_FALSE(c.calc->calculate()) << c.name;
        for (const Value& r : c.results) EXPECT_EQ(result(*c.calc, r.key), r.value) << c.name << " " << r.key;
    }
}

}  // namespace
