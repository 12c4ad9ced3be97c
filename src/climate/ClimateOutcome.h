// What the climate year gives: the energy hour by hour, its months and hours of each kind, and
// the money figures on it beside the design method's.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Annual.h"

namespace zarvik {

struct MonthEnergy {
  double heatKwh = 0.0;
  double coldKwh = 0.0;
  double humidificationKwh = 0.0;
};

// The energy side of a climate year.
struct ClimateYear {
  double heatKwh = 0.0;  // recovered heat, heat season's inputs
  double coldKwh = 0.0;  // recovered cold (sensible and, with ε_x > 0, latent)
  int operatingHours = 0;
  int heatingHours = 0;
  int coolingHours = 0;
  int bypassHours = 0;  // operating hours that are neither heating nor cooling hours
  int frostHours = 0;   // heating hours held at the frost onset (a subset of heatingHours)
  // Operating hours below the set point on days at or above the heating limit: bypass hours (a
  // subset of bypassHours).
  int heatingLimitHours = 0;
  // Humidification saved in heating hours by the winter moisture recovery, kWh.
  double humidificationKwh = 0.0;
  std::array<MonthEnergy, 12> months{};
  // The design method's energy for comparison: E of the seasons counted (x1 · Qw each).
  double designHeatKwh = 0.0;
  double designColdKwh = 0.0;
  double designEnergyKwh = 0.0;
  // What a duration curve needs: the outdoor temperatures of the operating hours sorted from the
  // warmest down, and the limits of its ranges: heating below `heatingBelow` (the set point),
  // cooling above `coolingAbove` (the cold season's T wew, never below the set point), bypass
  // between. A season switched off has no range (nullopt). Frost below `frostBelow`.
  std::vector<double> operatingTemperatures;
  std::optional<double> heatingBelow;
  std::optional<double> coolingAbove;
  std::optional<double> frostBelow;
  std::optional<double> heatingLimit;  // the heating limit counted with, °C; nullopt: all year
};

struct ClimateOutcome {
  std::optional<ClimateYear> year;  // nullopt together with a Polish `problem`
  AnnualOutcome annual;             // money on the climate year's energy and operating hours
  AnnualOutcome design;             // the design method, for comparison
  std::string problem;
};

}  // namespace zarvik
