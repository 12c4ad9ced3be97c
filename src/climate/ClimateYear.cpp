#include "ClimateYear.h"
namespace zarvik {
std::string CheckClimateInputs(const ClimateInputs&) { return {}; }
ClimateOutcome ComputeClimateYear(const WeatherYear&, const SeasonInputs&, const SeasonInputs&,
                                  const AnnualInputs&, const ClimateInputs&) {
  return {};
}
SensitivityTable ComputeClimateSensitivity(const WeatherYear&, const SeasonInputs&,
                                           const SeasonInputs&, const AnnualInputs&,
                                           const ClimateInputs&) {
  return {};
}
WeatherSource LoadWeatherSource(const ClimateInputs&) { return {}; }
std::string WeatherSourceLabel(const ClimateInputs&) { return {}; }
}  // namespace zarvik
