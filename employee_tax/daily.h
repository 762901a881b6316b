// The daily calculator: the tax to deduct from one day's pay, with
// UIF and SDL, on a year of 261 working days.
#pragma once

#include <optional>

#include "employee_tax/contributions.h"

namespace nettar {

// The window's stored inputs: remuneration, commissions, bonus and travel
// allowance in rands and cents, the rest in whole rands.
struct DailyInput : EmployeeTaxInput {};

using DailyResult = PeriodTaxResult;

// dailyCalc: the day's income x 261, taxed, the rebate taken off the tax
// without the bonus (unfloored) and divided back by 261; the bonus part is the
// whole difference of the two scale results.
DailyResult dailyCalc(const DailyInput& input, const Steps& steps = {});

// The daily window's model. Its inputs are the age and the seven amounts of
// one day; its results the tax deduction, UIF of employee and employer and
// the levy. Calculate runs dailyCalc and contributionsCalc with the daily UIF
// limit; every input gives a result (the optional is always empty). Print
// gives the IRP5Day record in the language of printOptions, from the last
// calculation.
using DailyModel = PeriodTaxWindow<DailyInput, DailyResult>;
template <> const ModelTable<DailyModel> DailyModel::table;
template <> std::optional<CheckFailure> DailyModel::calculate();

}  // namespace nettar
