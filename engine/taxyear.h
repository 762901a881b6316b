// The one tax year the program serves, 1 March 2008 to 28 February 2009, and
// every figure of it that a calculation uses. The amounts and rates are the
// published 2008/09 figures (income tax scale and rebates, the UIF earnings
// ceiling, the fringe-benefit rates of company cars and housing, the
// retirement annuity and medical scheme limits, and the deemed-cost table of
// travel allowances): a new year changes them here, and only here.
//
// Captions and messages that show a figure keep their own words; these are
// the values the sums use.
#pragma once

#include <array>
#include <cstdint>

namespace nettar {

// ------------------------------------------------------------------ the dates

inline constexpr int TaxYearStart = 39508;  // 01/03/2008
inline constexpr int TaxYearEnd = 39872;    // 28/02/2009
inline constexpr int MonthlyDefaultEnd = 39538;  // 31/03/2008

// The fixed texts the date-range messages quote.
inline constexpr const char* TaxYearStartText = "01/03/2008";
inline constexpr const char* TaxYearEndText = "28/02/2009";

// ------------------------------------------------------ the tables' rows

// A bracket above the lowest: on income above `lower` and up to and including
// `upper`, `base` plus `rate` percent of the income above `lower`.
struct ScaleBracket {
    double lower;
    double upper;
    double base;
    double rate;  // percent
};

// One row of the deemed-cost table: the band of vehicle values above the
// previous row's upTo and not above its own.
struct DeemedCostBand {
    double upTo;
    double fixedCost;         // rands a year
    double fuelPerKm;         // rands per km
    double maintenancePerKm;  // rands per km
};

// ------------------------------------------------------- income tax scale

// The lowest bracket: `LowestBracketRate` percent of an income up to and
// including `LowestBracketTop` (and of a negative one).
inline constexpr double LowestBracketTop = 122000.0;
inline constexpr double LowestBracketRate = 18.0;  // percent
inline constexpr ScaleBracket ScaleBrackets[] = {
    {122000.0, 195000.0, 21960.0, 25.0},
    {195000.0, 270000.0, 40210.0, 30.0},
    {270000.0, 380000.0, 62710.0, 35.0},
    {380000.0, 490000.0, 101210.0, 38.0},
};
// Above the last bracket: no upper bound.
inline constexpr ScaleBracket TopBracket{490000.0, 0.0, 143010.0, 40.0};

// ----------------------------------------------------------------- rebates

inline constexpr double PrimaryRebate = 8280.0;
inline constexpr double SecondaryRebate = 5040.0;  // in addition, from SeniorAge
inline constexpr int SeniorAge = 65;

// The ceiling of the SITE part of the annual tax below SeniorAge (none from it).
inline constexpr double SiteLimit = 2520.0;

// ---------------------------------------------------------------------- UIF

// The UIF earnings ceiling, rands a month: the Setup record's start value.
inline constexpr double UifMonthlyCeiling = 12478;

// ----------------------------------------------------------- travel allowance

// The share of a travel allowance that is taxed in the employees' tax and
// salary-package calculations.
inline constexpr double TaxableTravelShare = 0.6;

// Kilometres of a year: deemed private, at most business, and the two
// together (above which private use counts again).
inline constexpr double DeemedPrivateKmAYear = 18000;
inline constexpr double MaxBusinessKmAYear = 14000;
inline constexpr double FullRateKmAYear = 32000;

// The deemed-cost table: the band of a vehicle value is the first row whose
// upTo it does not exceed.
inline constexpr std::array<DeemedCostBand, 10> DeemedCostTable{{
    {40000, 14672, 0.586, 0.217},
    {80000, 29106, 0.586, 0.217},
    {120000, 39928, 0.625, 0.242},
    {160000, 50749, 0.686, 0.280},
    {200000, 63424, 0.688, 0.411},
    {240000, 76041, 0.815, 0.464},
    {280000, 86211, 0.815, 0.464},
    {320000, 96260, 0.857, 0.494},
    {360000, 106367, 0.946, 0.562},
    {400000, 116012, 1.103, 0.752},
}};

// The cents a km at which the employer's fuel and maintenance of an allowance
// car count without readings.
inline constexpr double FuelCentsPerKmWithoutReadings = 120;
inline constexpr double MaintenanceCentsPerKmWithoutReadings = 85;

// ------------------------------------------------------------- company car

// A month of a company car's use, as a share of its value: a first car
// (fuel and maintenance paid by the employer) and a second car; and the
// shares of a month that its fuel and its maintenance are valued at. The
// company car, the salary packages, the travel claim without readings and
// the car comparison all value a car at these rates.
inline constexpr double FirstCarRate = 0.025;
inline constexpr double SecondCarRate = 0.04;
inline constexpr double CarFuelRate = 0.0022;
inline constexpr double CarMaintenanceRate = 0.0018;

// ----------------------------------------------------------- company house

// The salary above the threshold is valued at the base rate, at the
// large-house rate for a house of more than HouseRoomsBeforeLarge rooms that
// is furnished or whose power the employer pays, and at the highest rate when
// both.
inline constexpr double HouseSalaryThreshold = 20000;
inline constexpr double HouseBaseRate = 0.15;
inline constexpr double HouseLargeRate = 0.17;
inline constexpr double HouseFurnishedWithPowerRate = 0.18;
inline constexpr double HouseRoomsBeforeLarge = 3;

// ------------------------------------------------ retirement annuity limits

// The R/A deduction is the largest of A (RaLimitA less the pension
// contributions), B (RaLimitB) and C (RaLimitCRate of the non-retirement
// funding income), rands a year.
inline constexpr double RaLimitA = 3500.0;
inline constexpr double RaLimitB = 1750.0;
inline constexpr double RaLimitCRate = 0.15;

// -------------------------------------------------------------- medical cap

// The monthly cap on the employer's medical contributions that is not taxed:
// per principal member and per additional beneficiary, rands a month.
inline constexpr double MedicalCapPrincipal = 570.0;
inline constexpr double MedicalCapAdditional = 345.0;

}  // namespace nettar
