// The whole year hour by hour from a weather year: recovered heat and cold, the hours of each
// kind, the months, and the money figures of the existing annual code on that energy.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Annual.h"
#include "Schedule.h"
#include "WeatherYear.h"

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

// A Polish message when an input is out of range, empty when all are valid (the weather source
// is not looked at).
std::string CheckClimateInputs(const ClimateInputs& inputs);

struct MonthEnergy {
  double heatKwh = 0.0;
  double coldKwh = 0.0;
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
};

struct ClimateOutcome {
  std::optional<ClimateYear> year;  // nullopt together with a Polish `problem`
  AnnualOutcome annual;             // money on the climate year's energy and operating hours
  AnnualOutcome design;             // the design method, for comparison
  std::string problem;
};

// The year hour by hour over `weather` (the reference method). The seasons' inputs in base units,
// the annual inputs as for ComputeAnnual; `climate.method` is not looked at.
ClimateOutcome ComputeClimateYear(const WeatherYear& weather, const SeasonInputs& cold,
                                  const SeasonInputs& heat, const AnnualInputs& annual,
                                  const ClimateInputs& climate);

// The operating hours of a weather year under one schedule, sorted once per month with prefix
// sums, so that a unit's year is a few binary searches instead of a loop over the hours. Gives
// the same figures as ComputeClimateYear within rounding (operatingTemperatures is left empty).
class SortedClimateHours {
 public:
  SortedClimateHours(const WeatherYear& weather, const Schedule& schedule);
  ~SortedClimateHours();
  SortedClimateHours(const SortedClimateHours&) = delete;
  SortedClimateHours& operator=(const SortedClimateHours&) = delete;
  SortedClimateHours(SortedClimateHours&&) noexcept;
  SortedClimateHours& operator=(SortedClimateHours&&) noexcept;

  [[nodiscard]] ClimateOutcome Compute(const SeasonInputs& cold, const SeasonInputs& heat,
                                       const AnnualInputs& annual,
                                       const ClimateInputs& climate) const;
  [[nodiscard]] int OperatingHours() const;

 private:
  struct Data;
  std::unique_ptr<Data> data_;
};

// The sensitivity table of the climate method: prices, efficiency (the year recomputed), hours
// (the year's energy and operating hours scaled) and investment, as ComputeSensitivity varies them.
SensitivityTable ComputeClimateSensitivity(const WeatherYear& weather, const SeasonInputs& cold,
                                           const SeasonInputs& heat, const AnnualInputs& annual,
                                           const ClimateInputs& climate);

// The weather year of the inputs' source: the built-in station's synthetic year, or the file read
// and checked against its checksum. `notice` is a Polish sentence when the file has changed since
// it was chosen (the year is still given); `error` when there is no year.
struct WeatherSource {
  std::shared_ptr<const WeatherYear> year;
  std::string error;
  std::string notice;
};
WeatherSource LoadWeatherSource(const ClimateInputs& inputs);

// Polish name of the source for reports: the station with its synthetic label, or the file.
std::string WeatherSourceLabel(const ClimateInputs& inputs);

}  // namespace zarvik
