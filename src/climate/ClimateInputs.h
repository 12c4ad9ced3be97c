// The inputs of the climate year: the method, the weather source, the schedule and the unit's
// settings that the design method does not have.
#pragma once

#include <string>

#include "Schedule.h"

namespace zarvik {

// How the year is counted: the design condition times the season's hours (the default), or
// hour by hour over a weather year.
enum class YearMethod { Design, Climate };

inline constexpr double kDefaultSupplySetpoint = 20.0;     // °C
inline constexpr double kDefaultExhaustRh = 40.0;          // %
inline constexpr double kDefaultMoistureEfficiency = 0.0;  // %, a plate exchanger

// The inputs of the climate year. The weather source is a built-in station (its name) or a
// weather file (its path and the SHA-256 of its bytes when it was chosen); one of them only.
struct ClimateInputs {
  YearMethod method = YearMethod::Design;
  std::string station;
  std::string weatherPath;
  std::string weatherChecksum;
  Schedule schedule;
  double supplySetpoint = kDefaultSupplySetpoint;  // t_zad, °C
  bool frostProtection = true;
  double exhaustRh = kDefaultExhaustRh;                    // %, of the heat season's exhaust air
  double moistureEfficiency = kDefaultMoistureEfficiency;  // ε_x, %

  bool operator==(const ClimateInputs&) const = default;
};

}  // namespace zarvik
