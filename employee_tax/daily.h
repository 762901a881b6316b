// The daily calculator (frmDaily): the tax to deduct from one day's pay, with
// UIF and SDL, on a year of 261 working days.
#pragma once

#include <optional>

#include "employee_tax/contributions.h"

namespace nettar {

// The window's stored inputs: remuneration, commissions, bonus and travel
// allowance in rands and cents, the rest in whole rands.
struct DailyInput : EmployeeTaxInput {};

using DailyResult = PeriodTaxResult;

// DailyCalc: the day's income x 261, taxed, the rebate taken off the tax
// without the bonus (unfloored) and divided back by 261; the bonus part is the
// whole difference of the two scale results.
DailyResult DailyCalc(const DailyInput& input, const Steps& steps = {});

class DailyModel : public PeriodTaxModel<DailyInput, DailyResult> {
public:
    // Inputs: age and the seven amounts of one day; results as the weekly
    // window's.
    static const ModelTable<DailyModel> table;

    // The Calculate command: DailyCalc and ContributionsCalc with the daily UIF
    // limit. Every input gives a result; the optional is for symmetry with the
    // other windows and is always empty.
    std::optional<CheckFailure> calculate();

    // The IRP5Day record in the language of printOptions, from the last calculation.
    PrintRecord print() const;
};

}  // namespace nettar
