// The period field shared by the company car and company house windows: whole
// months, 0 to 12, with one range message for both windows.
#pragma once

#include <optional>

#include "engine/fieldspec.h"

namespace nettar {

inline constexpr const char* PeriodOfUseTitle = "Incorrect period of use!";
// The message says 1, but the field accepts 0: a period of 0 gives no benefit
// and is not an error.
inline constexpr const char* PeriodOfUseMessage = "The period of use may only be between 1 and 12 months";
inline constexpr double MaximumMonths = 12;

// The range message of the period field `key`, when `months` lies outside
// 0..12 (the field refuses such a value; input from outside the window gets
// the same message).
inline std::optional<CheckFailure> checkPeriodOfUse(double months, const char* key) {
    if (months >= 0 && months <= MaximumMonths) return std::nullopt;
    return CheckFailure{PeriodOfUseTitle, PeriodOfUseMessage, key};
}

}  // namespace nettar
