// The whole year of a case by its method: the design method always, the climate year when chosen.
#include "YearEvaluation.h"

#include <cstddef>

#include "SettingsStore.h"

namespace zarvik {

// Runs the design calculation for every basis and adds the climate calculation when the basis
// selects that method. A refusal on the climate path fills `noClimate_`, so Chosen() returns an
// outcome carrying the problem and does not fall back to the design figures. YearSensitivity later
// reuses the weather stored in the evaluation, so it loads nothing again.
const AnnualOutcome& YearEvaluation::Chosen() const {
  if (Method() != YearMethod::Climate) return design;
  if (climate && climate->year) return climate->annual;
  return noClimate_;
}

YearEvaluation EvaluateYear(const YearBasis& basis, const WeatherSource* weather,
                            NumberStyle style) {
  YearEvaluation evaluation;
  evaluation.basis = basis;
  evaluation.design = ComputeAnnual(basis.cold, basis.heat, basis.annual, style);
  if (basis.climate.method != YearMethod::Climate) return evaluation;
  // Returns a copy of the evaluation, so the design outcome and any weather already stored survive
  // a refusal.
  const auto refuse = [&evaluation](const std::string& problem) {
    evaluation.climateProblem = problem;
    evaluation.noClimate_.problem = problem;
    return evaluation;
  };
  if (const std::string problem = CheckClimateInputs(basis.climate); !problem.empty())
    return refuse(problem);
  // Declared outside the branch because `weather` may point to it until the function returns.
  WeatherSource loaded;
  if (weather == nullptr) {
    loaded = LoadWeatherSource(basis.climate);
    weather = &loaded;
  }
  if (!weather->year) return refuse(weather->error);
  // Shared ownership keeps the weather year alive after `loaded` is destroyed.
  evaluation.weather = weather->year;
  evaluation.weatherNotice = weather->notice;
  evaluation.climate = ComputeClimateYear(*weather->year, basis.cold, basis.heat, basis.annual,
                                          basis.climate, style);
  // `climate` stays set here without a year, which is why Chosen() tests both.
  if (!evaluation.climate->year) return refuse(evaluation.climate->problem);
  return evaluation;
}

YearBasis CaseYearBasis(const Case& value, const StartValueTable& startValues,
                        const AnnualInputs& defaultAnnual) {
  YearBasis basis;
  // The flag selects the season and must match the block index beside it: true with kColdBlock,
  // false with kHeatBlock.
  basis.cold = SeasonValuesOr(value, true, startValues.at(static_cast<std::size_t>(kColdBlock)));
  basis.heat = SeasonValuesOr(value, false, startValues.at(static_cast<std::size_t>(kHeatBlock)));
  basis.annual = value.annual.value_or(defaultAnnual);
  basis.climate = value.climate.value_or(ClimateInputs{});
  return basis;
}

std::optional<SensitivityTable> YearSensitivity(const YearEvaluation& evaluation) {
  // Also stops a refused climate year from reaching the design table below.
  if (evaluation.Figures() == nullptr) return std::nullopt;
  const YearBasis& basis = evaluation.basis;
  if (evaluation.Method() == YearMethod::Climate && evaluation.weather) {
    return ComputeClimateSensitivity(*evaluation.weather, basis.cold, basis.heat, basis.annual,
                                     basis.climate);
  }
  return ComputeSensitivity(basis.cold, basis.heat, basis.annual);
}

std::string YearMethodName(YearMethod method) {
  return method == YearMethod::Climate ? "rok klimatyczny, godzina po godzinie"
                                       : "warunki obliczeniowe × godziny";
}

}  // namespace zarvik
