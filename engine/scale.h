// The income tax scale of the 2008/09 tax year and the age rebates.
// All amounts are annual rands; nothing here rounds. Each function records
// its step where `steps` keeps them.
#pragma once

#include "engine/taxyear.h"
#include "engine/working.h"

namespace nettar {

// Tax on an annual taxable income by the scale, before any rebate.
// A bracket's upper bound belongs to that bracket; the base amount plus
// (income - lower bound) x rate / 100, the product formed first.
// Negative incomes give 18 % of the (negative) income.
double scaleTax(double taxableIncome, const Steps& steps = {});

// scaleTax less the primary rebate, never below 0 (whatever the age).
double netTax(double taxableIncome, const Steps& steps = {});

// 8 280 under 65; 13 320 (primary + secondary) from 65.
double rebateForAge(int age, const Steps& steps = {});

// Ceiling of the SITE part of the annual tax: 2 520 under 65, 0 from 65.
double siteLimitForAge(int age, const Steps& steps = {});

inline bool isSenior(int age) { return age >= SeniorAge; }

}  // namespace nettar
