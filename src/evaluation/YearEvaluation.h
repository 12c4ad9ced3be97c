// The whole year of a case by the method the case has chosen, with the other method beside it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Annual.h"
#include "CaseFile.h"
#include "ClimateInputs.h"
#include "ClimateOutcome.h"
#include "ClimateYear.h"
#include "NumberText.h"
#include "SettingsStore.h"

namespace zarvik {

// What the year is computed from: both seasons in base units, the investment and the climate
// year's inputs (their `method` chooses).
struct YearBasis {
  SeasonInputs cold{};
  SeasonInputs heat{};
  AnnualInputs annual;
  ClimateInputs climate;

  bool operator==(const YearBasis&) const = default;
};

// The year of one basis. `design` is always computed; with the climate method `climate` holds the
// climate year when its weather could be used, else `problem` says why. Every figure shown as the
// year's answer comes from Chosen(); the other method is a comparison only.
struct YearEvaluation {
  YearBasis basis;
  AnnualOutcome design;
  std::optional<ClimateOutcome> climate;
  std::shared_ptr<const WeatherYear> weather;  // the climate method's weather year, when read
  std::string weatherNotice;   // the weather file changed since it was chosen (the year is given)
  std::string climateProblem;  // the climate method was chosen and gave no year: why

  [[nodiscard]] YearMethod Method() const { return basis.climate.method; }
  // The outcome of the method in use: the climate year's money figures, or the design method's.
  // With the climate method and no climate year, an outcome without figures whose problem says
  // why.
  [[nodiscard]] const AnnualOutcome& Chosen() const;
  // The figures of the method in use, or nullptr (then Problem() says why).
  [[nodiscard]] const AnnualFigures* Figures() const {
    return Chosen().figures ? &*Chosen().figures : nullptr;
  }
  [[nodiscard]] const std::string& Problem() const { return Chosen().problem; }
  // The plausibility warning of the method in use.
  [[nodiscard]] const std::string& Warning() const { return Chosen().warning; }

 private:
  friend YearEvaluation EvaluateYear(const YearBasis&, const WeatherSource*, NumberStyle);
  AnnualOutcome noClimate_;
};

// Evaluates `basis`. With the climate method the weather is `weather` when given (a source the
// caller keeps), else read with LoadWeatherSource.
YearEvaluation EvaluateYear(const YearBasis& basis, const WeatherSource* weather,
                            NumberStyle style);

// The basis of a saved case: its seasons, else `startValues` of each mode; its investment, else
// `defaultAnnual`; its climate inputs, else the design method.
YearBasis CaseYearBasis(const Case& value, const StartValueTable& startValues,
                        const AnnualInputs& defaultAnnual);

// The sensitivity table of the method in use; nullopt without figures.
std::optional<SensitivityTable> YearSensitivity(const YearEvaluation& evaluation);

// Polish name of a method, as tables and the command line name it.
std::string YearMethodName(YearMethod method);

}  // namespace zarvik
