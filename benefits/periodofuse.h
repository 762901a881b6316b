// The period field shared by the company car and company house windows: whole
// months, 0 to 12, with one range message for both windows.
#pragma once

#include <optional>

#include "engine/fieldspec.h"
#include "engine/fieldtable.h"

namespace nettar {

inline constexpr const char* PeriodOfUseTitle = "Incorrect period of use!";
// The message says 1, but the field accepts 0: a period of 0 gives no benefit
// and is not an error.
inline constexpr const char* PeriodOfUseMessage = "The period of use may only be between 1 and 12 months";
inline constexpr double MaximumMonths = 12;

// The period field (key "months"): whole months, 0 to 12, two digits, with
// the period's range message.
constexpr FieldSpec monthsField(const char* control, const char* label) {
    FieldSpec f = wholeField("months", control, label, FieldSpec::Unit::Count, 2, MaximumMonths);
    f.rangeTitle = PeriodOfUseTitle;
    f.rangeMessage = PeriodOfUseMessage;
    return f;
}

// The range message of the period field `key`, when `months` lies outside
// 0..12 (the field refuses such a value; input from outside the window gets
// the same message).
inline std::optional<CheckFailure> checkPeriodOfUse(double months, const char* key) {
    if (months >= 0 && months <= MaximumMonths) return std::nullopt;
    return CheckFailure{PeriodOfUseTitle, PeriodOfUseMessage, key};
}

// What the company car and company house models share: Calculate is the
// period check of the period field (key "months") and then the window's
// rule; a refused check changes no input. The inputs the last calculation was
// worked from are kept for the print record, so a report never pairs new
// inputs with old figures.
template <class InputRecord, class Result, double InputRecord::*Months, Result (*Rule)(const InputRecord&, Steps)>
class PeriodOfUseModel : public CalculatorModel<InputRecord> {
public:
    Result result;

    std::optional<CheckFailure> calculate() {
        if (auto refused = checkPeriodOfUse(this->input.*Months, "months")) return refused;
        result = Rule(this->input, Steps(&this->working));
        calculated_ = this->input;
        return std::nullopt;
    }

    // The inputs `result` was worked from.
    const InputRecord& calculatedInput() const { return calculated_; }

private:
    InputRecord calculated_;
};

}  // namespace nettar
