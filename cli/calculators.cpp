#include "calculators.h"

#include <stdexcept>

#include "employee_tax/annual.h"
#include "employee_tax/daily.h"
#include "employee_tax/monthly.h"
#include "employee_tax/weekly.h"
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

void readCommon(EmployeeTaxInput& in, const InputValues& v) {
    in.age = static_cast<std::int16_t>(v.number("age"));
    in.remuneration = v.number("remuneration");
    in.commissions = v.number("commissions");
    in.bonus = v.number("bonus");
    in.travelAllowance = v.number("travel_allowance");
    in.medicalAid = v.number("medical_aid");
    in.pension = v.number("pension");
    in.retirementAnnuity = v.number("retirement_annuity");
}

WorkingSettings readSettings(const InputValues& v) {
    return {v.number("employee_uif_pct"), v.number("employer_uif_pct"), v.number("skills_levy_pct"),
            v.number("uif_monthly_limit")};
}

Outcome runAnnual(const InputValues& v) {
    AnnualModel m;
    readCommon(m.input, v);
    m.input.startDate = static_cast<int>(v.number("start_date"));
    m.input.endDate = static_cast<int>(v.number("end_date"));
    if (auto failure = m.calculate()) return {refusalFor(*failure, annualFields()), {}};
    return {std::nullopt, {m.result.site, m.result.paye, m.result.total}};
}

Outcome runMonthly(const InputValues& v) {
    MonthlyModel m;
    readCommon(m.input, v);
    m.input.startDate = static_cast<int>(v.number("start_date"));
    m.input.endDate = static_cast<int>(v.number("end_date"));
    m.settings = readSettings(v);
    if (auto failure = m.calculate()) return {refusalFor(*failure, monthlyFields()), {}};
    return {std::nullopt,
            {m.result.taxDeduction, m.contributions.uifEmployee, m.contributions.uifEmployer,
             m.contributions.skillsLevy, m.taxableTravelShown, static_cast<double>(m.result.monthDays),
             static_cast<double>(m.result.periodDays)}};
}

Outcome runWeekly(const InputValues& v) {
    WeeklyModel m;
    readCommon(m.input, v);
    m.input.normalDays = static_cast<std::int16_t>(v.number("normal_days"));
    m.input.weekDays = static_cast<std::int16_t>(v.number("week_days"));
    m.settings = readSettings(v);
    if (auto failure = m.calculate()) return {refusalFor(*failure, weeklyFields()), {}};
    return {std::nullopt,
            {m.result.taxDeduction, m.contributions.uifEmployee, m.contributions.uifEmployer,
             m.contributions.skillsLevy}};
}

Outcome runDaily(const InputValues& v) {
    DailyModel m;
    readCommon(m.input, v);
    m.settings = readSettings(v);
    if (auto failure = m.calculate()) return {refusalFor(*failure, dailyFields()), {}};
    return {std::nullopt,
            {m.result.taxDeduction, m.contributions.uifEmployee, m.contributions.uifEmployer,
             m.contributions.skillsLevy}};
}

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
