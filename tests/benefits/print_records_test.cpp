/*
 * Tests the print records the company car and house models produce for the report tables.
 * `printed` runs a model's own calculate on a given input, with a print name set, and takes
 * `printRecord` of it. The records are checked in three ways. First, against the print catalogue's
 * table for the model's report: the names must follow the column order and each value must have
 * the column's type. Second, field by field against expected values. Third, for what they hold
 * after edits: a record reflects the inputs of the last accepted calculation, not later edits or a
 * refused one.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "benefits/companycar.h"
#include "benefits/companyhouse.h"
#include "registry/printcatalogue.h"

#include "tests/common/printvalues.h"

using namespace nettar;

namespace {

using test::show;

// Anything that is neither a string nor a double counts as Integer, so a value of any other
// alternative is checked against an Integer column.
PrintColumnType typeOf(const PrintValue& v) {
    if (std::holds_alternative<std::string>(v)) return PrintColumnType::Text;
    if (std::holds_alternative<double>(v)) return PrintColumnType::Double;
    return PrintColumnType::Integer;
}

// Returns the first field of that name, or nullptr so a test can ASSERT before dereferencing; the
// pointer lives only as long as the record.
const PrintValue* find(const PrintRecord& r, const std::string& field) {
    for (const auto& [name, value] : r)
        if (name == field) return &value;
    return nullptr;
}

// The record of a calculation of `input`.
template <class Model>
PrintRecord printed(typename Model::Input input) {
    Model m;
    m.input = input;
    m.printOptions.name = "J. Smith";
    // An empty result from calculate means the inputs were accepted; on a refusal the test fails
    // here but the record is still returned.
    EXPECT_FALSE(m.calculate());
    return printRecord(m);
}
// The brace lists give the car value, who pays fuel, who pays maintenance and the months, in that
// order, as the Values test reads them back from FBCC1, FBCC2, FBCC3 and FBCC5.
PrintRecord carRecord(CompanyCarInput input) { return printed<CompanyCarModel>(input); }
// The house inputs run salary, furnishing code, power code, rooms, rent and months.
PrintRecord houseRecord(CompanyHouseInput input) { return printed<CompanyHouseModel>(input); }

// Each record names every field of its table, in the table's order, with a
// value of the field's type.
TEST(BenefitPrintRecords, FieldsInCatalogueOrder) {
    struct Case {
        ReportInfo report;
        PrintRecord record;
    };
    const Case cases[] = {
        {CompanyCarModel::table.report, carRecord({200000, PaidByEmployee, PaidByEmployer, 12})},
        {CompanyHouseModel::table.report, houseRecord({300000, Furnished, PowerByEmployer, 4, 12000, 12})},
    };
    for (const Case& c : cases) {
        // The catalogue is looked up by QString, while the report names its table as a UTF-8 C
        // string.
        const PrintTable* table = findPrintTable(QString::fromUtf8(c.report.table));
        ASSERT_NE(table, nullptr) << c.report.table;
        // Equal sizes rule out both missing and extra fields before the pairs are compared index
        // by index.
        ASSERT_EQ(c.record.size(), std::size_t(table->columns.size())) << c.report.table;
        for (std::size_t i = 0; i < c.record.size(); ++i) {
            const PrintColumn& column = table->columns[int(i)];
            EXPECT_EQ(c.record[i].first, column.name.toStdString()) << c.report.table << " field " << i;
            EXPECT_EQ(typeOf(c.record[i].second), column.type) << c.report.table << " " << c.record[i].first;
        }
    }
}

TEST(BenefitPrintRecords, Values) {
    struct Case {
        const char* name;
        PrintRecord record;
        const char* field;
        PrintValue expected;
    };
    const double Er = PaidByEmployer, Ee = PaidByEmployee;
    const PrintRecord car = carRecord({200000, Ee, Er, 12});
    const PrintRecord house = houseRecord({300000, Furnished, PowerBySelf, 4, 12000, 12});
    // The row for 100021 over 7 months expects 14703.087, so the record keeps every decimal of the
    // figure rather than rounding it.
    const Case cases[] = {
        {"car", car, "TPName", std::string("J. Smith")},
        {"car", car, "FBCC1", 200000.0},
        {"car", car, "FBCC5", 12.0},
        {"car", car, "FBCC2", std::string("Employee")},
        {"car", car, "FBCC3", std::string("Employer")},
        {"car", car, "FBANS1", 54720.0},
        {"car", car, "FBANS2", 90720.0},
        {"car, all decimals kept", carRecord({100021, Ee, Ee, 7}), "FBANS1", 14703.087},
        // A code the calculation counts as the employer prints as the employer.
        {"car, code 0", carRecord({200000, 0, 0, 12}), "FBCC2", std::string("Employer")},
        {"house", house, "TPName", std::string("J. Smith")},
        {"house", house, "Salary", 300000.0},
        {"house", house, "Rooms", 4.0},
        {"house", house, "Rent", 12000.0},
        {"house", house, "Period", 12.0},
        {"house", house, "Amount", 35600.0},
        {"house", house, "Furniture", std::string("Furnished accomodation")},
        {"house", house, "Power", std::string("Power not supplied")},
        {"house, unfurnished with power", houseRecord({300000, Unfurnished, PowerByEmployer, 4, 0, 12}), "Furniture",
         std::string("Unfurnished accomodation")},
        {"house, unfurnished with power", houseRecord({300000, Unfurnished, PowerByEmployer, 4, 0, 12}), "Power",
         std::string("Power supplied")},
        // Neither box ticked: the labels say how the amount was worked out.
        {"house, neither marked", houseRecord({300000, NeitherMarked, NeitherMarked, 4, 0, 12}), "Furniture",
         std::string("Unfurnished accomodation")},
        {"house, neither marked", houseRecord({300000, NeitherMarked, NeitherMarked, 4, 0, 12}), "Power",
         std::string("Power not supplied")},
        // The report agrees with the window, which shows 0.
        {"house, rent above the value", houseRecord({30000, Unfurnished, PowerBySelf, 4, 12000, 12}), "Amount", 0.0},
        {"house, rent above the value", houseRecord({30000, Unfurnished, PowerBySelf, 4, 12000, 12}), "Rent",
         12000.0},
    };
    for (const Case& c : cases) {
        const PrintValue* v = find(c.record, c.field);
        ASSERT_NE(v, nullptr) << c.name << " " << c.field;
        // Comparing through show gives readable output on failure; the exact check below also
        // compares the variant alternative, so 12.0 printed as an integer would fail.
        EXPECT_EQ(show(*v), show(c.expected)) << c.name << " " << c.field;
        EXPECT_TRUE(*v == c.expected) << c.name << " " << c.field;
    }
}

// An input changed after the last calculation does not reach the report
// beside the old figures: the record holds what was calculated.
TEST(BenefitPrintRecords, InputsBelongToTheirFigures) {
    CompanyCarModel car;
    car.input = {200000, PaidByEmployer, PaidByEmployer, 12};
    ASSERT_FALSE(car.calculate());
    car.input.fuelPaidBy = PaidByEmployee;
    car.input.carValue = 100000;
    // No calculate since the edits, so the record still shows 200 000, the employer and 60 000.
    const PrintRecord stale = printRecord(car);
    EXPECT_EQ(show(*find(stale, "FBCC1")), show(200000.0));
    EXPECT_EQ(show(*find(stale, "FBCC2")), show(std::string("Employer")));
    EXPECT_EQ(show(*find(stale, "FBANS1")), show(60000.0));
    // After recalculating, 100 000 with fuel by the employee gives 27 360, half of the 54 720 for
    // 200 000.
    ASSERT_FALSE(car.calculate());
    const PrintRecord fresh = printRecord(car);
    EXPECT_EQ(show(*find(fresh, "FBCC1")), show(100000.0));
    EXPECT_EQ(show(*find(fresh, "FBCC2")), show(std::string("Employee")));
    EXPECT_EQ(show(*find(fresh, "FBANS1")), show(27360.0));

    CompanyHouseModel house;
    house.input = {300000, Unfurnished, PowerBySelf, 4, 12000, 12};
    ASSERT_FALSE(house.calculate());
    // The months change without a calculate, so Period stays 12 and Amount stays 30 000.
    house.input.monthsOccupied = 6;
    EXPECT_EQ(show(*find(printRecord(house), "Period")), show(12.0));
    EXPECT_EQ(show(*find(printRecord(house), "Amount")), show(30000.0));
    // A refused calculation leaves the last calculated pair in place.
    house.input.monthsOccupied = 13;
    // Thirteen months is refused, so calculate returns a failure and the record keeps the pair
    // from the last accepted run.
    ASSERT_TRUE(house.calculate());
    EXPECT_EQ(show(*find(printRecord(house), "Period")), show(12.0));
}

}  // namespace
