#include "calculators.h"

#include <stdexcept>

#include "benefits/carcomparison.h"
#include "benefits/companycar.h"
#include "benefits/companyhouse.h"
#include "benefits/travelallowance.h"
#include "employee_tax/annual.h"
#include "employee_tax/daily.h"
#include "employee_tax/monthly.h"
#include "employee_tax/weekly.h"
#include "engine/scale.h"
#include "salary_package/salarypackage.h"

namespace nettar::cli {

InputValues::InputValues(std::span<const FieldSpec> inputs, std::span<const FieldSpec> settings) {
    for (const FieldSpec& f : inputs) specs_.push_back(&f);
    for (const FieldSpec& f : settings) specs_.push_back(&f);
    numbers_.resize(specs_.size());
    texts_.resize(specs_.size());
    for (std::size_t i = 0; i < specs_.size(); ++i) numbers_[i] = specs_[i]->start;
}

int InputValues::indexOf(std::string_view key) const {
    for (std::size_t i = 0; i < specs_.size(); ++i)
        if (key == specs_[i]->key) return static_cast<int>(i);
    return -1;
}

std::size_t InputValues::at(std::string_view key) const {
    const int i = indexOf(key);
    // A run function asking for a key its row does not list is a programming error.
    if (i < 0) throw std::logic_error("no input key " + std::string(key));
    return static_cast<std::size_t>(i);
}

Outcome Calculator::run(const InputValues& v, const PrintOptions* print, bool keepWorking) const {
    const std::unique_ptr<Calculation> model = make();
    model->keepWorking(keepWorking);
    if (print) model->setPrintOptions(*print);
    // The values hold the inputs, then the settings, each in table order.
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i].kind == FieldSpec::Kind::Text)
            model->setText(i, v.textAt(i));
        else
            model->setNumber(i, v.numberAt(i));
    }
    if (setupFields != SetupFields::None) {
        static const std::vector<const SetupField*> taxWindow = nettar::setupFields(SetupFields::TaxWindow),
                                                    salaryPackage = nettar::setupFields(SetupFields::SalaryPackage);
        const auto& fields = setupFields == SetupFields::TaxWindow ? taxWindow : salaryPackage;
        SetupRecord rates = model->settings();
        for (std::size_t j = 0; j < fields.size(); ++j) rates.*fields[j]->member = v.numberAt(inputs.size() + j);
        model->setSettings(rates);
    }
    if (auto failure = model->calculate()) {
        Refusal refusal{failure->text, std::nullopt};
        if (!failure->key.empty()) refusal.key = failure->key;
        return refused(std::move(refusal));
    }
    std::vector<double> values;
    values.reserve(results.size());
    for (std::size_t i = 0; i < results.size(); ++i) values.push_back(model->result(i));
    Outcome outcome{std::nullopt, std::move(values), model->working(), std::nullopt};
    if (print) {
        outcome.print = model->print();
        outcome.report = model->report();
    }
    return outcome;
}

namespace {

// The income tax scale on its own, as a model of one input.
struct ScaleInput {
    double taxableIncome = 0;
};

class ScaleModel : public CalculatorModel<ScaleInput> {
public:
    static const ModelTable<ScaleModel> table;

    double scaleTax = 0;
    double netTax = 0;
    std::optional<CheckFailure> calculate() {
        const Steps steps(&working);
        steps.result("scale_tax");
        scaleTax = nettar::scaleTax(input.taxableIncome, steps);
        steps.result("net_tax");
        netTax = nettar::netTax(input.taxableIncome, steps);
        return std::nullopt;
    }
    PrintRecord print() const { return {}; }
    void clearResults() { scaleTax = netTax = 0; }
};

constexpr InputField<ScaleInput> kScaleFields[] = {
    {{"taxable_income", "TaxableIncome", "Taxable income", FieldSpec::Kind::Decimal, FieldSpec::AnyPlaces, 15,
      FieldSpec::NoMinimum, FieldSpec::NoMaximum, 0, nullptr, FieldSpec::Unit::Rand},
     &ScaleInput::taxableIncome},
};
constexpr ResultField<ScaleModel> kScaleResults[] = {
    {{"scale_tax", "ScaleTax", "Tax by the scale", 2}, [](const ScaleModel& m) { return m.scaleTax; }},
    {{"net_tax", "NetTax", "Tax less the primary rebate", 2}, [](const ScaleModel& m) { return m.netTax; }},
};
// Not printed: no report.
constinit const ModelTable<ScaleModel> ScaleModel::table{kScaleFields, kScaleResults, {"", "", ""}};

struct Row {
    const char* name;
    const char* description;
    std::unique_ptr<Calculation> (*make)();
};

const Row kRows[] = {
    {"scale", "The income tax scale: tax on an annual taxable income, and that tax less the primary rebate",
     makeCalculation<ScaleModel>},
    {"annual", "Annual: the tax of the tax year or part of it, split into SITE and PAYE",
     makeCalculation<AnnualModel>},
    {"monthly", "Monthly: the tax to deduct for a month or part of one, with UIF and SDL",
     makeCalculation<MonthlyModel>},
    {"weekly", "Weekly: the tax to deduct from a week's pay, with UIF and SDL", makeCalculation<WeeklyModel>},
    {"daily", "Daily: the tax to deduct from a day's pay, with UIF and SDL", makeCalculation<DailyModel>},
    {"grossup-monthly",
     "Nettar monthly: the gross salary and total cost to company that leave a required net monthly salary",
     makeCalculation<NettarMonthlyModel>},
    {"grossup-annual",
     "Nettar annual: the gross salary and total cost to company that leave a required net annual salary",
     makeCalculation<NettarAnnualModel>},
    {"forward-monthly",
     "ZarizerOdu monthly: a total monthly package worked forward to the take-home pay and the total cost",
     makeCalculation<ZarizerOduMonthlyModel>},
    {"forward-annual",
     "ZarizerOdu annual: a total annual package worked forward to the take-home pay and the total cost",
     makeCalculation<ZarizerOduAnnualModel>},
    {"travel-allowance",
     "Travel Allowance: the deduction claimed against a travel allowance, by the deemed-cost table or from the "
     "actual costs when accurate records are kept",
     makeCalculation<TravelAllowanceModel>},
    {"company-car",
     "Company Motor Vehicle: the taxable value of the use of a company car for a number of months, for a first and "
     "a second car",
     makeCalculation<CompanyCarModel>},
    {"car-comparison",
     "Car Comparison: the tax with a company car (first and second car) beside the tax with a travel allowance "
     "less its deduction claim",
     makeCalculation<CarComparisonModel>},
    {"company-house",
     "Company House: the taxable value of housing from the employer, by the salary above R20 000, furnishing, "
     "power and rooms, less the rent paid",
     makeCalculation<CompanyHouseModel>},
};

// The settings keys of each use of the Setup record, in record order.
std::span<const FieldSpec> settingsSpecs(SetupFields which) {
    static const auto specs = [] {
        std::vector<std::vector<FieldSpec>> out(3);
        for (SetupFields w : {SetupFields::None, SetupFields::TaxWindow, SetupFields::SalaryPackage})
            for (const SetupField* f : setupFields(w)) out[static_cast<int>(w)].push_back(f->info);
        return out;
    }();
    return specs[static_cast<int>(which)];
}

const std::vector<Calculator>& table() {
    static const std::vector<Calculator> t = [] {
        std::vector<Calculator> out;
        for (const Row& row : kRows) {
            // A prototype model gives the descriptions, which are static per model.
            const std::unique_ptr<Calculation> m = row.make();
            const SetupFields setup = m->setupFields();
            out.push_back({row.name, row.description, row.make, m->inputs(), settingsSpecs(setup), setup,
                           m->results(), *m->report().reportFile != '\0'});
        }
        return out;
    }();
    return t;
}

}  // namespace

std::span<const Calculator> calculators() { return table(); }

const Calculator* findCalculator(std::string_view name) {
    for (const Calculator& c : table())
        if (name == c.name) return &c;
    return nullptr;
}

}  // namespace nettar::cli
