// Constants of the one tax year the program serves: 1 March 2008 to 28 February 2009.
#pragma once

#include <cstdint>

namespace nettar {

inline constexpr int TaxYearStart = 39508;  // 01/03/2008
inline constexpr int TaxYearEnd = 39872;    // 28/02/2009
inline constexpr int MonthlyDefaultEnd = 39538;  // 31/03/2008

// The fixed texts the date-range messages quote.
inline constexpr const char* TaxYearStartText = "01/03/2008";
inline constexpr const char* TaxYearEndText = "28/02/2009";

inline constexpr double PrimaryRebate = 8280.0;
inline constexpr double SecondaryRebate = 5040.0;  // in addition, from age 65

// The share of a travel allowance that is taxed in the employees' tax and
// salary-package calculations.
inline constexpr double TaxableTravelShare = 0.6;

// A month of a company car's use, as a share of its value: a first car
// (fuel and maintenance paid by the employer) and a second car; and the
// shares of a month that its fuel and its maintenance are valued at. The
// company car, the salary packages, the travel claim without readings and
// the car comparison all value a car at these rates.
inline constexpr double FirstCarRate = 0.025;
inline constexpr double SecondCarRate = 0.04;
inline constexpr double CarFuelRate = 0.0022;
inline constexpr double CarMaintenanceRate = 0.0018;

}  // namespace nettar
