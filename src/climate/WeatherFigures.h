// What a weather year is like: its extremes, percentiles, degree-days and months, and the check of
// its coldest hour against its zone's design temperature.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "NumberText.h"
#include "WeatherYear.h"

namespace zarvik {

// Heating degree-days as Eurostat counts them: each day whose mean outdoor temperature is below
// the heating threshold adds (base − mean).
inline constexpr double kDegreeDayBase = 18.0;       // °C
inline constexpr double kDegreeDayThreshold = 15.0;  // °C
// The coldest hour is "far warmer" than the zone's design temperature beyond this, K.
inline constexpr double kColdestHourMargin = 8.0;

struct WeatherFigures {
  double minimum = 0.0;            // °C, the coldest hour
  double maximum = 0.0;            // °C, the warmest hour
  double p1 = 0.0;                 // °C, 1 % of the hours are colder
  double p99 = 0.0;                // °C, 1 % of the hours are warmer
  double heatingDegreeDays = 0.0;  // K·d, base 18 °C, days below 15 °C
  int hoursBelowMinus10 = 0;
  std::array<double, 12> monthlyMeans{};  // °C
};

// The figures of all 8760 hours. A percentile interpolates linearly between the sorted hours
// (position p · (n − 1), counted from 0).
WeatherFigures ComputeWeatherFigures(const WeatherYear& year);

// A Polish warning when the year's coldest hour is more than kColdestHourMargin above its zone's
// design temperature; empty when it is not or the zone is unknown. Numbers in `style`.
std::string ColdestHourWarning(const WeatherYear& year, const WeatherFigures& figures,
                               NumberStyle style);

}  // namespace zarvik
