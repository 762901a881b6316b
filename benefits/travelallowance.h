// The travel allowance calculator: the
// deduction that may be claimed against a travel allowance for one car, by
// the deemed-cost table when no accurate records are kept (No mode) or from
// the actual costs when they are (Yes mode). It works on car slot 1 of the
// shared working state.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/fieldtable.h"
#include "engine/printrecord.h"
#include "engine/sharedstate.h"
#include "engine/taxyear.h"
#include "engine/travel.h"

namespace nettar {

// Wear and tear and lease payments exclude each other: the travel allowance
// and car comparison windows refuse the second of the two amounts.
inline constexpr const char* SinglePaymentTitle = "Single Payment";
inline constexpr const char* SinglePaymentMessage =
    "Only one amount for either Wear & Tear or Lease payments will be accepted";
// The message when both amounts are above 0, blaming input `key`.
std::optional<CheckFailure> checkSinglePayment(const TravelCar& car, const char* key);

// The window's inputs: car slot 1 (its PeriodDays worked out from the dates by
// each calculation) with the description and the two include flags, all of
// which outlive the window, and the window's own dates, which do not.
struct TravelAllowanceInput : TravelCar {
    std::string description;              // "Car :", at most 25 characters
    std::int16_t includeFuel = 1;         // "Include Fuel Costs"
    std::int16_t includeMaintenance = 1;  // "Include Maintenance Costs"
    int startDate = TaxYearStart;         // day serials; every opening starts
    int endDate = TaxYearEnd;             // with the full tax year
};

// The window's inputs in `state`: slot 1, CarDescription, IncludeFuel and
// IncludeMaintenance. The dates are kept by the binding itself and start at
// the full tax year, so each binding (each opening of the window) does.
SharedInput<TravelAllowanceInput> travelAllowanceCells(SharedState& state);

class TravelAllowanceModel : public CalculatorModel<TravelAllowanceInput> {
public:
    static constexpr const char* ReportTitle =
        "Car Allowance - To export printout click on the suitcase button or goto Calvex Help";
    // Inputs: Text1, the records-kept choice, Check1 and Check2, silgEdit1 to
    // silgEdit11, the two date fields.
    // Results: the period (silgEdit12) and every field of both result panels.
    static const ModelTable<TravelAllowanceModel> table;
    static constexpr ReportInfo recordsKeptReport{"traveldeduction", "\\caeprk.rpt", ReportTitle};

    // The last calculation's figures. A No-mode calculation with a vehicle
    // value or a period of 0 works nothing out: its distances, cost rates and
    // deduction are 0.
    TravelResults result;

    // The period from the dates, then the deemed (No) or actual-cost (Yes)
    // claim on slot 1. Refuses dates outside the tax year or an end before
    // the start (the date fields' messages) and both a wear and tear and a
    // lease amount (the single-payment message).
    std::optional<CheckFailure> calculate();
    // No figures, and no period: it belongs to dates that a refusal did not
    // take (or to the other mode's calculation).
    void clearResults() {
        result = {};
        input.periodDays = 0;
    }

    // The inputs `result` was worked from: the print (the traveldeduction
    // record, English only) shows them, in table order the common fields, the
    // records-kept fields, the deemed-cost fields. The fields of the mode not
    // calculated are written empty, so the record never holds an earlier
    // print's figures; the dates and the period belong to both modes.
    const Input& calculatedInput() const { return calculated_; }
    // The layout of the mode last calculated: caeprk with records, caepnrk without.
    const ReportInfo& reportInfo() const;

private:
    Input calculated_;  // the inputs `result` was worked from
};

}  // namespace nettar
