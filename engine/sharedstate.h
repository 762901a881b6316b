// The shared working state of the program: scratch cells of the tax scale,
// message cells, paths, the car records of the travel
// allowance rules and the inputs of the company car, car comparison and
// company house windows, which outlive their windows.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/travel.h"

namespace nettar {

struct CompanyCarRecordT {
    double CarValue = 0;
    double FuelChoice = 1;         // 1 or 2
    double MaintenanceChoice = 1;  // 1 or 2
    double Months = 0;
    double TaxableAmount = 0;
    double TaxableAmountSecondCar = 0;
};

struct ComparisonRecordT {
    double Income = 0;
    double CarValue = 0;
};

struct CompanyHouseRecordT {
    double Salary = 0;
    double FurnishingChoice = 0;  // 0 neither, 1 or 2
    double PowerChoice = 0;       // 0 neither, 1 or 2
    double Rooms = 0;
    double Rent = 0;
    double Months = 0;
    double Rate = 0;
    double TaxableAmount = 0;
};

class SharedState {
public:
    SharedState() { InitialiseAll(); }

    // Tax engine scratch cells: set TaxableIncome, call, read the result.
    double TaxableIncome = 0;
    double ScaleTax = 0;
    double NetTax = 0;

    // Range-check messages of the car and house windows.
    std::string MessageText;
    std::string MessageTitle;

    std::string PrintDbPath;
    std::string SettingsDbPath;

    // Language of the vehicle and housing windows' prints (always English).
    std::int16_t PrintLanguage = 0;

    // Travel allowance rules (slots 1..3; index 0 unused).
    std::string CarDescription;
    CarSlots CarRecords;
    std::int16_t CurrentCar = 0;
    TravelCar WorkingCar{};
    nettar::TravelResults TravelResults{};
    std::int16_t IncludeFuel = 1;
    std::int16_t IncludeMaintenance = 1;

    CompanyCarRecordT CompanyCarRecord{};
    ComparisonRecordT ComparisonRecord{};
    CompanyHouseRecordT CompanyHouseRecord{};

    // Puts every group back to its start values. TaxableIncome, the message
    // cells, the paths and PrintDestination keep their values.
    void InitialiseAll();

    // ScaleTax := scale applied to TaxableIncome.
    void CalcScaleTax();
    // ScaleTax by the scale, NetTax := ScaleTax - primary rebate, floored at 0.
    void CalcNetTax();
};

}  // namespace nettar
