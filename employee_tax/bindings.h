// Input and result values of the employee-tax models by the keys of their
// field descriptions, so that the windows and nettar-calc address a model the
// same way.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "employee_tax/annual.h"
#include "employee_tax/daily.h"
#include "employee_tax/monthly.h"
#include "employee_tax/weekly.h"

namespace nettar {

namespace detail {
// Ages and day counts are 16-bit whole numbers: the entry rounded.
inline std::int16_t toInt16(double v) { return static_cast<std::int16_t>(std::nearbyint(v)); }
}  // namespace detail

// Stores `value` as the model's input `key`; false for a key the model lacks.
template <class Model>
bool setInput(Model& m, std::string_view key, double value) {
    auto& in = m.input;
    if (key == "age") in.age = detail::toInt16(value);
    else if (key == "remuneration") in.remuneration = value;
    else if (key == "commissions") in.commissions = value;
    else if (key == "bonus") in.bonus = value;
    else if (key == "travel_allowance") in.travelAllowance = value;
    else if (key == "medical_aid") in.medicalAid = value;
    else if (key == "pension") in.pension = value;
    else if (key == "retirement_annuity") in.retirementAnnuity = value;
    else if constexpr (requires { in.startDate; in.endDate; }) {
        if (key == "start_date") in.startDate = static_cast<int>(value);
        else if (key == "end_date") in.endDate = static_cast<int>(value);
        else return false;
    } else if constexpr (requires { in.normalDays; in.weekDays; }) {
        if (key == "normal_days") in.normalDays = detail::toInt16(value);
        else if (key == "week_days") in.weekDays = detail::toInt16(value);
        else return false;
    } else {
        return false;
    }
    return true;
}

// The current value of input `key` (the field shows it when the window opens).
template <class Model>
double inputValue(const Model& m, std::string_view key) {
    const auto& in = m.input;
    if (key == "age") return in.age;
    if (key == "remuneration") return in.remuneration;
    if (key == "commissions") return in.commissions;
    if (key == "bonus") return in.bonus;
    if (key == "travel_allowance") return in.travelAllowance;
    if (key == "medical_aid") return in.medicalAid;
    if (key == "pension") return in.pension;
    if (key == "retirement_annuity") return in.retirementAnnuity;
    if constexpr (requires { in.startDate; in.endDate; }) {
        if (key == "start_date") return in.startDate;
        if (key == "end_date") return in.endDate;
    }
    if constexpr (requires { in.normalDays; in.weekDays; }) {
        if (key == "normal_days") return in.normalDays;
        if (key == "week_days") return in.weekDays;
    }
    return 0;
}

// The model's working settings from the four Setup values.
template <class Model>
void setSettingsValue(Model& m, std::string_view key, double value) {
    if constexpr (requires { m.settings; }) {
        if (key == "employee_uif_pct") m.settings.employeeUifPct = value;
        else if (key == "employer_uif_pct") m.settings.employerUifPct = value;
        else if (key == "skills_levy_pct") m.settings.skillsLevyPct = value;
        else if (key == "uif_monthly_limit") m.settings.uifMonthlyLimit = value;
    }
}

// The value of result `key` after the last calculation.
template <class Model>
double resultValue(const Model& m, std::string_view key) {
    if constexpr (std::is_same_v<Model, AnnualModel>) {
        if (key == "site") return m.result.site;
        if (key == "paye") return m.result.paye;
        if (key == "total") return m.result.total;
        return 0;
    } else {
        if (key == "tax_deduction") return m.result.taxDeduction;
        if (key == "uif_employee") return m.contributions.uifEmployee;
        if (key == "uif_employer") return m.contributions.uifEmployer;
        if (key == "sdl") return m.contributions.skillsLevy;
        if constexpr (std::is_same_v<Model, MonthlyModel>) {
            if (key == "taxable_travel_allowance") return m.taxableTravelShown;
            if (key == "month_days") return m.result.monthDays;
            if (key == "period_days") return m.result.periodDays;
        }
        return 0;
    }
}

}  // namespace nettar
