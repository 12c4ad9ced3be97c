// The whole year hour by hour from a weather year: recovered heat and cold, the hours of each
// kind, the months, and the money figures of the existing annual code on that energy.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Annual.h"
#include "ClimateInputs.h"
#include "ClimateOutcome.h"
#include "NumberText.h"
#include "Schedule.h"
#include "WeatherYear.h"

namespace zarvik {

// A Polish message when an input is out of range, empty when all are valid (the weather source
// is not looked at).
std::string CheckClimateInputs(const ClimateInputs& inputs);
// The same for the heating limit, the humidities, the prices and the altitude only.
std::string CheckSeasonClimateInputs(const ClimateInputs& inputs);

// The year hour by hour over `weather` (the reference method). The seasons' inputs in base units,
// the annual inputs as for ComputeAnnual; `climate.method` is not looked at. The warnings'
// numbers are written in `style`.
ClimateOutcome ComputeClimateYear(const WeatherYear& weather, const SeasonInputs& cold,
                                  const SeasonInputs& heat, const AnnualInputs& annual,
                                  const ClimateInputs& climate, NumberStyle style);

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

  // Without `compareDesign` the design method's outcome and energy (ClimateOutcome::design, the
  // year's design* fields) are left empty, for callers that show only the climate year.
  [[nodiscard]] ClimateOutcome Compute(const SeasonInputs& cold, const SeasonInputs& heat,
                                       const AnnualInputs& annual, const ClimateInputs& climate,
                                       NumberStyle style, bool compareDesign = true) const;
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
