// Whether a number fits a number field: inside its range, finite, whole in a
// whole-number field, and within its places. The window's field and
// nettar-calc both ask this one rule and each words its own answer, so the
// two cannot come to accept different numbers.
#pragma once

#include <cmath>

#include "engine/fieldspec.h"

namespace nettar {

enum class NumberFit { Fits, BelowRange, AboveRange, NotFinite, NotWhole, TooManyPlaces };

struct NumberRule {
    double minimum = FieldSpec::NoMinimum;
    double maximum = FieldSpec::NoMaximum;
    bool whole = false;
    int places = FieldSpec::AnyPlaces;  // checked for a number that need not be whole

    // A bound at its "none" value (as the design-time settings write an
    // unbounded field) bounds nothing.
    bool hasLowerBound() const { return !(whole ? minimum <= FieldSpec::NoWholeMinimum : minimum <= FieldSpec::NoMinimum); }
    bool hasUpperBound() const { return maximum < FieldSpec::NoMaximum; }

    // The range comes first: a number far outside it (1e307, or an infinity
    // standing for one beyond the range of a double) is refused for its size,
    // not for its decimals.
    NumberFit fit(double v) const {
        if (hasLowerBound() && v < minimum) return NumberFit::BelowRange;
        if (hasUpperBound() && v > maximum) return NumberFit::AboveRange;
        if (!std::isfinite(v)) return NumberFit::NotFinite;
        if (whole) return v == std::floor(v) ? NumberFit::Fits : NumberFit::NotWhole;
        if (places != FieldSpec::AnyPlaces) {
            const double scale = std::pow(10.0, places);
            if (std::nearbyint(v * scale) / scale != v) return NumberFit::TooManyPlaces;
        }
        return NumberFit::Fits;
    }
    bool inRange(double v) const {
        const NumberFit f = fit(v);
        return f != NumberFit::BelowRange && f != NumberFit::AboveRange;
    }
};

// The rule of a field's description.
inline NumberRule numberRule(const FieldSpec& f) {
    return {f.minimum, f.maximum, f.kind == FieldSpec::Kind::Whole, f.kind == FieldSpec::Kind::Decimal ? f.decimals : FieldSpec::AnyPlaces};
}

}  // namespace nettar
