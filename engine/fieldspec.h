// Descriptions of a window's input and result fields, shared by the windows
// (which build their fields from them: object name, caption, decimals, digits,
// range, start value) and by nettar-calc (key, kind, range checks, default).
// Keeping one table per window means the two programs cannot drift apart on a
// range or a start value.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/dates.h"
#include "engine/taxyear.h"

namespace nettar {

struct FieldSpec {
    enum class Kind {
        Whole,    // whole number (silgEdit): ages, counts, whole rands
        Decimal,  // number with `decimals` places (sidbEdit)
        Date,     // day serial, shown dd/mm/yyyy (sidtEdit)
        Text,     // free text; `digits` is its maximum length
        Bool,     // check box: 0 or 1
        Choice,   // one of the words in `choices`; the value is the word's index
    };

    // Unbounded limits, as the design-time settings of a decimal field write
    // them; a whole-number field without a lower bound uses NoWholeMinimum.
    static constexpr double NoMaximum = 1.67e308;
    static constexpr double NoMinimum = -1.67e308;
    static constexpr double NoWholeMinimum = -2147483648.0;
    // `decimals` of a field that takes any number of places (no window field).
    static constexpr int AnyPlaces = -1;

    const char* key;      // nettar-calc input key
    const char* control;  // the window's control name, used as objectName
    const char* label;    // the caption beside the field
    Kind kind;
    int decimals;
    int digits;           // integer digits (Text: maximum length)
    double minimum;
    double maximum;
    double start;         // the value the window opens with
    const char* choices = nullptr;  // Choice: words separated by '|'

    bool isNumber() const { return kind == Kind::Whole || kind == Kind::Decimal; }
    bool hasLowerBound() const {
        return !(kind == Kind::Whole ? minimum <= NoWholeMinimum : minimum <= NoMinimum);
    }
    bool hasUpperBound() const { return maximum < NoMaximum; }
};

// A result field of a window. An empty `control` marks a working value that
// the window does not show but nettar-calc reports.
struct ResultSpec {
    const char* key;
    const char* control;
    const char* label;
    int decimals;  // places shown; 0 marks a whole number
    bool flag = false;  // a yes/no result, held as 1 or 0
};

// A Calculate command that refused its inputs: the message box the window
// shows (stop icon, OK) and where the focus goes afterwards. `field` names the
// input control at fault when the focus goes elsewhere (e.g. to a button), so
// that nettar-calc can name the key; empty means `focusControl`.
struct CheckFailure {
    std::string title;
    std::string text;
    std::string focusControl;
    std::string field;

    const std::string& faultyControl() const { return field.empty() ? focusControl : field; }
    bool operator==(const CheckFailure&) const = default;
};

inline const FieldSpec* findFieldByKey(std::span<const FieldSpec> fields, std::string_view key) {
    for (const FieldSpec& f : fields)
        if (key == f.key) return &f;
    return nullptr;
}

inline const FieldSpec* findFieldByControl(std::span<const FieldSpec> fields, std::string_view control) {
    for (const FieldSpec& f : fields)
        if (control == f.control) return &f;
    return nullptr;
}

// The range messages of a pair of tax-year date fields (title "Incorrect
// Date"). The start date's quotes the fixed tax-year bounds; the end date's
// quotes the start date as its field shows it.
inline constexpr const char* IncorrectDateTitle = "Incorrect Date";
inline std::string startDateRangeMessage() {
    return std::string("The date entered is not correct please enter a date between ") + TaxYearStartText +
           " and " + TaxYearEndText;
}
inline std::string endDateRangeMessage(const std::string& startDateText) {
    return "The date entered is not correct please enter a date between " + startDateText + " and " +
           TaxYearEndText;
}
inline std::string endDateRangeMessage(int startDate) { return endDateRangeMessage(formatDate(startDate)); }

// The eight fields of the Setup panel, in the order of the Setup record.
// Their start values come from the settings store, not from here.
inline constexpr FieldSpec SetupFieldSpecs[] = {
    {"employee_pension_pct", "numPenContPerc", "Employee pension contribution", FieldSpec::Kind::Decimal, 3,
     3, 0, 100, 0},
    {"employer_pension_pct", "numPenPercentage", "Employer's pension contribution", FieldSpec::Kind::Decimal,
     3, 3, 0, 100, 0},
    {"employee_uif_pct", "numEmpEUIF", "Employee UIF portion", FieldSpec::Kind::Decimal, 3, 3, 0, 100, 0},
    {"employer_uif_pct", "numEmpRUIF", "Employer UIF portion", FieldSpec::Kind::Decimal, 3, 3, 0, 100, 0},
    {"skills_levy_pct", "numSkillPercent", "Skills levy", FieldSpec::Kind::Decimal, 3, 3, 0, 100, 0},
    {"employee_provident_pct", "numProvContPerc", "Employee provident contribution", FieldSpec::Kind::Decimal,
     3, 3, 0, 100, 0},
    {"employer_provident_pct", "numCCProvContPerc", "Employer's provident contribution",
     FieldSpec::Kind::Decimal, 3, 3, 0, 100, 0},
    {"uif_monthly_limit", "numUIFLimit", "UIF monthly limit", FieldSpec::Kind::Whole, 0, 6, 0, 999999, 0},
};

// The four Setup fields of the monthly, weekly and daily windows, in the order
// they are read: employee UIF, employer UIF, skills levy, UIF monthly limit.
inline constexpr FieldSpec TaxWindowSetupFieldSpecs[] = {
    SetupFieldSpecs[2], SetupFieldSpecs[3], SetupFieldSpecs[4], SetupFieldSpecs[7]};

inline std::span<const FieldSpec> setupFields() { return SetupFieldSpecs; }
inline std::span<const FieldSpec> taxWindowSetupFields() { return TaxWindowSetupFieldSpecs; }

}  // namespace nettar
