#include "calculators.h"

#include <stdexcept>

#include "employee_tax/bindings.h"
#include "engine/scale.h"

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

Refusal refusalFor(const CheckFailure& failure, std::span<const FieldSpec> inputs) {
    const FieldSpec* field = findFieldByControl(inputs, failure.faultyControl());
    return {failure.text, field ? field->key : ""};
}

namespace {

// ------------------------------------------------------------------ scale

constexpr FieldSpec kScaleFields[] = {
    {"taxable_income", "TaxableIncome", "Taxable income", FieldSpec::Kind::Decimal, FieldSpec::AnyPlaces, 15,
     FieldSpec::NoMinimum, FieldSpec::NoMaximum, 0},
};
constexpr ResultSpec kScaleResults[] = {
    {"scale_tax", "ScaleTax", "Tax by the scale", 2},
    {"net_tax", "NetTax", "Tax less the primary rebate", 2},
};

Outcome runScale(const InputValues& v) {
    const double income = v.number("taxable_income");
    return {std::nullopt, {scaleTax(income), netTax(income)}};
}

// --------------------------------------------------- employee-tax windows

// A window's model run on the inputs: each input key and settings key goes to
// the model as the window's fields send it, then the Calculate command.
template <class Model>
Outcome runModel(const InputValues& v, std::span<const FieldSpec> fields, std::span<const ResultSpec> results) {
    Model m;
    for (const FieldSpec& f : fields) setInput(m, f.key, v.number(f.key));
    for (const FieldSpec& f : taxWindowSetupFields())
        if (v.indexOf(f.key) >= 0) setSettingsValue(m, f.key, v.number(f.key));
    if (auto failure = m.calculate()) return {refusalFor(*failure, fields), {}};
    std::vector<double> values;
    values.reserve(results.size());
    for (const ResultSpec& r : results) values.push_back(resultValue(m, r.key));
    return {std::nullopt, std::move(values)};
}

Outcome runAnnual(const InputValues& v) { return runModel<AnnualModel>(v, annualFields(), annualResults()); }
Outcome runMonthly(const InputValues& v) { return runModel<MonthlyModel>(v, monthlyFields(), monthlyResults()); }
Outcome runWeekly(const InputValues& v) { return runModel<WeeklyModel>(v, weeklyFields(), weeklyResults()); }
Outcome runDaily(const InputValues& v) { return runModel<DailyModel>(v, dailyFields(), dailyResults()); }

const Calculator kCalculators[] = {
    {"scale", "The income tax scale: tax on an annual taxable income, and that tax less the primary rebate",
     kScaleFields, {}, kScaleResults, runScale},
    {"annual", "Annual: the tax of the tax year or part of it, split into SITE and PAYE", annualFields(), {},
     annualResults(), runAnnual},
    {"monthly", "Monthly: the tax to deduct for a month or part of one, with UIF and SDL", monthlyFields(),
     taxWindowSetupFields(), monthlyResults(), runMonthly},
    {"weekly", "Weekly: the tax to deduct from a week's pay, with UIF and SDL", weeklyFields(),
     taxWindowSetupFields(), weeklyResults(), runWeekly},
    {"daily", "Daily: the tax to deduct from a day's pay, with UIF and SDL", dailyFields(), taxWindowSetupFields(),
     dailyResults(), runDaily},
};

}  // namespace

std::span<const Calculator> calculators() { return kCalculators; }

const Calculator* findCalculator(std::string_view name) {
    for (const Calculator& c : kCalculators)
        if (name == c.name) return &c;
    return nullptr;
}

}  // namespace nettar::cli
