/*
 * Tests how a calculated salary package becomes one print record and how the four registered
 * calculators present the same model through a field table. The helpers turn a record into plain
 * strings: each value keeps its kind, so a record can be checked column by column with
 * `EXPECT_EQ`. Each model must calculate before `printRecord` reads it, and the tests require
 * `calculate()` to return false there. The window tests drive the model only through indexes
 * looked up by key, as a caller without the model's types would.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/fieldtable.h"
#include "registry/calculatorrow.h"
#include "salary_package/salarypackage.h"

using namespace nettar;

namespace {

// Joins the names in record order, separated by single spaces and with no leading space, so the
// result can be compared with `kColumns` directly. An empty record gives an empty string.
std::string names(const PrintRecord& r) {
    std::string s;
    for (const auto& [name, value] : r) s += (s.empty() ? "" : " ") + name;
    return s;
}

// Prefixes each value with its kind, so a double 0 and an int16 0 compare unequal. Precision 17
// shows the full binary value: 300.456 prints as 300.45999999999998. An alternative other than
// these three would give an empty string.
std::string show(const PrintValue& v) {
    std::ostringstream o;
    o.precision(17);
    if (auto s = std::get_if<std::string>(&v)) o << "text \"" << *s << '"';
    if (auto d = std::get_if<double>(&v)) o << "double " << *d;
    if (auto i = std::get_if<std::int16_t>(&v)) o << "int16 " << *i;
    return o.str();
}

// Returns the first column of that name. "missing" keeps an absent column apart from an empty text
// value.
std::string field(const PrintRecord& r, const std::string& name) {
    for (const auto& [n, v] : r)
        if (n == name) return show(v);
    return "missing";
}

// The columns of table "SalPackage" in the print database, in order.
constexpr const char* kColumns =
    "MonAnn TPName TPAge MonAnnSal NetMonSal CompCar CompCarCC TravAll TravAllCC MedAidCont MedAidContCC PMems "
    "AddBens TaxFreeMedPrint OtherTaxFB OtherTaxFBCC PenDeduct PenDeductCC ProvDeduct ProvDeductCC RADirective "
    "RADeduct MedDeduct UIFCont UIFContCC SkillLevy TaxDeduct OEXPTXT "
    "ODedTxt0 ODedR0 ODedNum0 ODedNumCC0 ODedTxt1 ODedR1 ODedNum1 ODedNumCC1 "
    "ODedTxt2 ODedR2 ODedNum2 ODedNumCC2 ODedTxt3 ODedR3 ODedNum3 ODedNumCC3 "
    "GSal TotCostComp PlusCompCar1 PlusCompCar2";

}  // namespace

// A monthly gross-up whose record fills most columns, including other expenses and a company car
// with no monthly cost.
TEST(SalaryPackagePrint, RecordOfAGrossUp) {
    NettarMonthlyModel m;
    m.settings = {7.5, 10, 1, 1, 1, 0, 0, 12478};
    m.input.age = 40;
    m.input.amount = 15000;
    m.input.carValue = 150000;
    m.input.travelAllowance = 2000;
    m.input.medicalAid = 500;
    m.input.principalMembers = 2;
    m.input.additionalBeneficiaries = 3;
    m.input.employerMedicalAid = 2000;  // under the cap of 2 175: all tax-free
    m.input.otherFringeBenefits = 300.456;
    m.input.raDeduction = 1000;
    m.input.otherExpenseText2 = "Cellphone";
    m.input.otherExpense2 = 250;
    m.input.otherExpenseCompany2 = 300;
    // Expense 4 has a description but no amount, so its print row (`ODedTxt3`) stays empty.
    m.input.otherExpenseText4 = "not printed: no amount";
    // Markup in the name must reach `TPName` unchanged.
    m.printOptions.name = "<b>J. Smith</b>";
    ASSERT_FALSE(m.calculate());
    const PrintRecord r = printRecord(m);
    // The record must hold every column of the table, in table order, with no extras.
    EXPECT_EQ(names(r), kColumns);

    struct Case {
        const char* field;
        std::string value;
    };
    // Expense rows are zero-based, so expense 2 prints in row 1. An empty row holds empty texts
    // and int16 zeros in place of doubles.
    const Case cases[] = {
        {"MonAnn", "text \"Nettar Salary Package Calculation : Monthly\""},
        {"TPName", "text \"<b>J. Smith</b>\""},
        {"TPAge", "double 40"},
        {"MonAnnSal", "text \"Net monthly salary required\""},
        {"NetMonSal", "double 15000"},
        {"TravAllCC", "double 2000"},
        {"MedAidContCC", "double 2000"},
        {"PMems", "double 2"},
        {"AddBens", "double 3"},
        {"TaxFreeMedPrint", "double 2000"},
        {"OtherTaxFB", "double 300.45999999999998"},  // as the field shows it: 300.46
        {"OtherTaxFBCC", "double 300.45999999999998"},
        {"RADirective", "text \"No\""},
        {"MedDeduct", "double 0"},
        {"OEXPTXT", "text \"Other Expenses :\""},
        {"ODedTxt0", "text \"\""},
        {"ODedR0", "text \"\""},
        {"ODedNum0", "int16 0"},
        {"ODedNumCC0", "int16 0"},
        {"ODedTxt1", "text \"Cellphone\""},
        {"ODedR1", "text \"R\""},
        {"ODedNum1", "double 250"},
        {"ODedNumCC1", "double 300"},
        {"ODedTxt3", "text \"\""},
        {"ODedNum3", "int16 0"},
        {"PlusCompCar1", "text \"(plus a 'once-off' cost of R 150000\""},
        {"PlusCompCar2", "text \"for the company car and this does not include fuel, maintenance etc).\""},
    };
    // Streaming the field name makes a failure name its column.
    for (const Case& c : cases) EXPECT_EQ(field(r, c.field), c.value) << c.field;

    // The figures as their fields show them: a pension of 1 441.425 (7.5 % of
    // the cash salary of 19 219) shows 1 441.42, the R/A used of 945.0684 shows 945.07.
    EXPECT_EQ(m.result.figures.cashSalary, 19219);
    // Comparing with `show` of the cent-rounded figure requires the stored double to equal that
    // rounded value exactly.
    EXPECT_EQ(field(r, "PenDeduct"), show(1441.42));
    EXPECT_EQ(field(r, "RADeduct"), show(945.07));
    EXPECT_EQ(field(r, "GSal"), show(21968.57));
    EXPECT_EQ(field(r, "TotCostComp"), show(26243.58));
}

// A forward annual model. It checks when the other-expense header, the first row and the company
// car's once-off text are filled.
TEST(SalaryPackagePrint, OtherExpenseRowsAndOnceOffWhenEmpty) {
    struct Case {
        const char* name;
        double expense, carValue, carCost;
        const char* header;
        const char* onceOff;
    };
    // A description alone ("Gym") fills nothing when its amount is 0. A monthly car cost
    // suppresses the once-off text. A whole value of 200000 must print in full, and 150000.5 keeps
    // its cents.
    const Case cases[] = {
        {"no other expense: rows empty whatever the descriptions", 0, 0, 0, "text \"\"", "text \"\""},
        {"a car paid for each month: no once-off text", 10, 150000, 1500, "text \"Other Expenses :\"",
         "text \"\""},
        {"a round value prints in full, not as 2e+05", 10, 200000, 0, "text \"Other Expenses :\"",
         "text \"(plus a 'once-off' cost of R 200000\""},
        {"cents in the car's value print as needed", 10, 150000.5, 0, "text \"Other Expenses :\"",
         "text \"(plus a 'once-off' cost of R 150000.5\""},
    };
    for (const Case& c : cases) {
        // A fresh model for each case, so no input or result carries over.
        ZarizerOduAnnualModel m;
        m.input.amount = 100000;
        m.input.carValue = c.carValue;
        m.input.carCost = c.carCost;
        m.input.otherExpenseText1 = "Gym";
        m.input.otherExpense1 = c.expense;
        m.input.raDirective = RaDirectiveYes;
        ASSERT_FALSE(m.calculate());
        const PrintRecord r = printRecord(m);
        EXPECT_EQ(names(r), kColumns) << c.name;
        EXPECT_EQ(field(r, "MonAnn"), "text \"ZarizerOdu Salary Package Calculation : Annual\"");
        EXPECT_EQ(field(r, "MonAnnSal"), "text \"Total package amount\"");
        EXPECT_EQ(field(r, "RADirective"), "text \"Yes\"");
        EXPECT_EQ(field(r, "OEXPTXT"), c.header) << c.name;
        EXPECT_EQ(field(r, "ODedTxt0"), c.expense > 0 ? "text \"Gym\"" : "text \"\"") << c.name;
        // The kind of the value changes with the case: double 10 when the row is filled, int16 0
        // when it is empty.
        EXPECT_EQ(field(r, "ODedNum0"), c.expense > 0 ? "double 10" : "int16 0") << c.name;
        EXPECT_EQ(field(r, "PlusCompCar1"), c.onceOff) << c.name;
    }
}

// Each registration row must be paired with its model: caption, report file, title and labels. The
// test also drives a full calculation through the generic `Calculation` interface.
TEST(SalaryPackageWindows, FourWindowsOfOneModel) {
    struct Case {
        const char* calculator;  // its registration row
        std::unique_ptr<Calculation> calculation;
        const char *caption, *amountLabel, *reportFile, *title, *grossLabel;
        bool cashSalary;
    };
    Case cases[] = {
        {"grossup-monthly", makeCalculation<NettarMonthlyModel>(), "Nettar : Monthly Calculation",
         "Net monthly salary required", "\\Nettar.rpt",
         "Nettar2009 Monthly - To export printout click on the suitcase button or goto Calvex Help", "Gross salary",
         true},
        {"grossup-annual", makeCalculation<NettarAnnualModel>(), "Nettar : Annual Calculation",
         "Net annual salary required", "\\Nettar.rpt",
         "Nettar2009 Annual - To export printout click on the suitcase button or goto Calvex Help", "Gross salary",
         true},
        {"forward-monthly", makeCalculation<ZarizerOduMonthlyModel>(),
         "ZarizerOdu : Monthly Calculation", "Total package amount", "\\RaderEri.rpt",
         "ZarizerOdu2009 Monthly - To export printout click on the suitcase button or goto Calvex Help",
         "Net salary(take-home)", false},
        {"forward-annual", makeCalculation<ZarizerOduAnnualModel>(),
         "ZarizerOdu : Annual Calculation", "Total package amount", "\\Radereri.rpt",
         "ZarizerOdu2009 Annual - To export printout click on the suitcase button or goto Calvex Help",
         "Net salary(take-home)", false},
    };
    for (Case& c : cases) {
        // `cases` is not const because the calls below change the model each case owns.
        Calculation& calc = *c.calculation;
        // The row is looked up by its registration name. A null row stops the test for all later
        // cases.
        const CalculatorRow* row = findCalculatorRow(c.calculator);
        ASSERT_NE(row, nullptr) << c.calculator;
        const std::string name = row->window.formName;
        EXPECT_EQ(row->window.caption, std::string(c.caption)) << name;
        EXPECT_EQ(calc.report().table, std::string("SalPackage")) << name;
        EXPECT_EQ(calc.report().reportFile, std::string(c.reportFile)) << name;
        EXPECT_EQ(calc.report().title, std::string(c.title)) << name;
        EXPECT_EQ(calc.setupFields(), SetupFields::SalaryPackage) << name;
        EXPECT_EQ(calc.inputs()[calc.inputIndex("amount")].label, std::string(c.amountLabel)) << name;
        // Gross-up models label their gross salary result, while forward models label their
        // take-home result.
        EXPECT_EQ(calc.results()[calc.resultIndex(c.cashSalary ? "gross_salary" : "take_home")].label,
                  std::string(c.grossLabel))
            << name;
        EXPECT_EQ(calc.findInput("nonsense"), std::nullopt);
        // Only gross-up models put `cash_salary` first among their results.
        EXPECT_EQ(std::string(calc.results()[0].key) == "cash_salary", c.cashSalary) << name;

        // Driven through the field table as a window or nettar-calc does.
        calc.setSettings({0, 0, 1, 1, 1, 0, 0, 12478});
        // Inputs are set by index from `inputIndex`, as a window does, rather than through the
        // model's fields.
        calc.setNumber(calc.inputIndex("amount"), 10000);
        calc.setNumber(calc.inputIndex("ra_deduction"), 9000);
        // 0 selects the first choice of the `n|y` list.
        calc.setNumber(calc.inputIndex("ra_directive"), 0);  // "n"
        calc.setText(calc.inputIndex("other_expense_2_description"), "Parking");
        calc.setNumber(calc.inputIndex("other_expense_2"), 100);
        ASSERT_FALSE(calc.calculate()) << name;
        EXPECT_EQ(calc.text(calc.inputIndex("other_expense_2_description")), "Parking") << name;
        EXPECT_EQ(calc.result(calc.resultIndex("failed")), 0) << name;
        // The R/A actually used must be below the 9000 asked for. `calculate()` writes it back
        // into the `ra_deduction` input and reports that input as changed, so a window can show
        // the new value.
        const double raUsed = calc.result(calc.resultIndex("ra_used"));
        EXPECT_LT(raUsed, 9000) << name;
        EXPECT_EQ(calc.number(calc.inputIndex("ra_deduction")), raUsed) << name;
        const auto changed = calc.changedInputs();
        EXPECT_NE(std::find(changed.begin(), changed.end(), calc.inputIndex("ra_deduction")), changed.end()) << name;
        // A zero amount does not make `calculate()` return true. The failure appears as result
        // `failed` = 1 with a total cost of 0.
        calc.setNumber(calc.inputIndex("amount"), 0);
        ASSERT_FALSE(calc.calculate()) << name;
        EXPECT_EQ(calc.result(calc.resultIndex("failed")), 1) << name;
        EXPECT_EQ(calc.result(calc.resultIndex("total_cost")), 0) << name;
    }
}

// Checks the gross-up model's field table: unique keys and controls, one range for every decimal
// field, and the keys other callers depend on.
TEST(SalaryPackageWindows, FieldTable) {
    const auto fields = NettarMonthlyModel::table.fields;
    std::set<std::string> keys, controls;
    for (const auto& f : fields) {
        // `set::insert` returns false in `.second` for a duplicate, so each key and each control
        // must appear only once.
        EXPECT_TRUE(keys.insert(f.info.key).second) << f.info.key;
        EXPECT_TRUE(controls.insert(f.info.control).second) << f.info.control;
        if (f.info.kind == FieldSpec::Kind::Decimal) {
            EXPECT_EQ(f.info.decimals, 2) << f.info.key;
            EXPECT_EQ(f.info.digits, 8) << f.info.key;
            EXPECT_EQ(f.info.minimum, 0) << f.info.key;
            EXPECT_EQ(f.info.maximum, 99999999.99) << f.info.key;
        }
    }
    // The keys of nettar-calc's salary-package calculators.
    for (const char* key : {"age", "amount", "car_value", "car_cost", "travel_allowance", "medical_aid",
                            "principal_members", "additional_beneficiaries", "employer_medical_aid",
                            "other_fringe_benefits", "medical_deductions", "ra_deduction", "ra_directive",
                            "other_expense_1", "other_expense_1_description", "other_expense_1_company",
                            "other_expense_4", "other_expense_4_description", "other_expense_4_company"})
        EXPECT_EQ(keys.count(key), 1u) << key;
    // Besides the count, the test fixes positions: index 6 is `principal_members` with a maximum
    // of 2, and index 12 is the yes/no R/A directive.
    EXPECT_EQ(fields.size(), 25u);
    const FieldSpec& members = fields[6].info;
    EXPECT_EQ(std::string(members.key), "principal_members");
    EXPECT_EQ(members.maximum, 2);
    EXPECT_EQ(std::string(fields[12].info.choices), "n|y");

    // The cost-to-company copies: the forward windows also copy their main amount.
    NettarMonthlyModel grossUp;
    ZarizerOduMonthlyModel forward;
    // The forward model has exactly one copy more than the gross-up model, and it comes first: its
    // main amount goes to `numCCNetMonSalReq`.
    EXPECT_EQ(grossUp.costToCompanyCopies().size() + 1, forward.costToCompanyCopies().size());
    EXPECT_EQ(std::string(forward.costToCompanyCopies()[0].control), "numCCNetMonSalReq");
    for (const CostToCompanyCopy& copy : forward.costToCompanyCopies()) {
        EXPECT_EQ(keys.count(copy.from), 1u) << copy.from;
        // A copy may have no target key, so `to` is checked only when set.
        if (copy.to) {
            EXPECT_EQ(keys.count(copy.to), 1u) << copy.to;
        }
    }
    // Copying an expense sets its company field to the same amount and returns the keys it
    // changed. A key with no copy returns an empty list.
    forward.input.otherExpense3 = 75;
    EXPECT_EQ(forward.copyToCostToCompany("other_expense_3"),
              (std::vector<std::string_view>{"other_expense_3_company"}));
    EXPECT_EQ(forward.input.otherExpenseCompany3, 75);
    EXPECT_TRUE(forward.copyToCostToCompany("travel_allowance").empty());
}
