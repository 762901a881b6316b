// The weekly calculator: the tax to deduct from one week's pay,
// with UIF and SDL. A short week is grossed up to a normal week.
#pragma once

#include <cstdint>
#include <optional>

#include "employee_tax/contributions.h"

namespace nettar {

// The window's stored inputs: remuneration, commissions, bonus and travel
// allowance in rands and cents, the rest in whole rands; day counts 0-7.
struct WeeklyInput : EmployeeTaxInput {
    std::int16_t normalDays = 7;  // days in a normal work week
    std::int16_t weekDays = 7;    // days worked in this week
};

using WeeklyResult = PeriodTaxResult;

// weeklyCalc. Requires 1 <= weekDays <= normalDays. The rebate comes off the
// tax without the bonus only, unfloored, before the week's share is taken;
// the bonus part is the whole difference of the two scale results.
WeeklyResult weeklyCalc(const WeeklyInput& input, const Steps& steps = {});

inline constexpr const char* IncorrectDaysTitle = "Incorrect Number of Days";
inline constexpr const char* WeekLongerThanNormalMessage =
    "The number of 'Normal work-week' days must be = to or larger than 'This work-week'.";
// A week of 0 days would divide by zero; refused like the other days check.
inline constexpr const char* NoDaysThisWeekMessage = "The number of days in 'This work-week' must be at least 1.";

// The weekly window's model. Its inputs are the age, the seven amounts and
// the normal and this week's days; its results the tax deduction, UIF of
// employee and employer and the levy. Calculate makes the days checks, then
// runs weeklyCalc and contributionsCalc with the weekly UIF limit; a failed
// check changes no input, and only the stored medical aid is cleared under
// 65, not the field. Print gives the IRP5Week record in the language of
// printOptions, from the last calculation.
using WeeklyModel = PeriodTaxWindow<WeeklyInput, WeeklyResult>;
template <> const ModelTable<WeeklyModel> WeeklyModel::table;
template <> std::optional<CheckFailure> WeeklyModel::calculate();

}  // namespace nettar
