// A whole year of recovery and the investment: annual balance, NPV, paybacks, IRR, CO2, checks.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AnnualInputs.h"
#include "Calculation.h"
#include "NumberText.h"

namespace zarvik {

// The minimum thermal efficiency of the exchanger of a bidirectional ventilation unit.
inline constexpr LabelledFactor kEcodesignMinimumAirToAir{
    73.0, "Ekoprojekt, rozporządzenie (UE) nr 1253/2014, od 1.01.2018 r."};
inline constexpr LabelledFactor kEcodesignMinimumRunAroundCoil{
    68.0, "Ekoprojekt, rozporządzenie (UE) nr 1253/2014, od 1.01.2018 r., wymiennik glikolowy"};
// The fan power a heat-recovery section may add, in W/(m^3/s).
inline constexpr LabelledFactor kAddedSfpAllowance{
    300.0, "EN 16798-3:2017, dodatek PSFP dla odzysku ciepła klasy H2–H1"};

// Texts of the figures that do not exist.
inline constexpr std::string_view kNoPayback = "nie zwraca się";
inline constexpr std::string_view kNoNetSaving = "S ≤ 0";
// Not within kPaybackHorizonYears.
inline constexpr std::string_view kFlowsNeverCover = "ponad 1000 lat";
inline constexpr std::string_view kIrrUndefinedImmediate = "nieokreślona (zwrot natychmiastowy)";
inline constexpr std::string_view kIrrBelowRange = "poniżej -99 %";
inline constexpr std::string_view kIrrAboveRange = "powyżej 1000000 %";
inline constexpr std::string_view kNoAirFlow = "brak przepływu powietrza";

// A figure that may not exist; `reason` says why when it does not.
struct OptionalFigure {
  OptionalFigure() = default;
  OptionalFigure(std::optional<double> figure, std::string why)
      : value(figure), reason(std::move(why)) {}

  std::optional<double> value;
  std::string reason;
  // A payback not reached in the lifetime: the period after which it comes, or why it never does.
  std::optional<double> beyondLifetime;
  std::string_view never;
};

struct SeasonOutcome {
  bool enabled = false;
  Verdict verdict = Verdict::Results;
  double energy = 0.0;         // E, kWh a season (0 when switched off)
  double moneySaved = 0.0;     // C1, PLN a season
  double chillerSaving = 0.0;  // C3 = e3 · Qw of the cold season, once; 0 for the heat season
  double efficiency = 0.0;     // Nt, %
};

struct AnnualFigures {
  double energyKwh = 0.0;            // E_cold + E_heat (+ the humidification saved)
  double moneySaved = 0.0;           // C1_cold + C1_heat (+ the humidification's money)
  double humidificationKwh = 0.0;    // a counted year's humidification saved, kWh
  double humidificationMoney = 0.0;  // PLN a year
  double fanCost = 0.0;              // C2, counted once
  double savingPerYear = 0.0;        // S
  double chillerSaving = 0.0;        // C3_cold, once
  double netInvestment = 0.0;        // I0
  double npv = 0.0;
  OptionalFigure simplePayback;
  OptionalFigure discountedPayback;
  OptionalFigure irrPercent;
  double co2KgPerYear = 0.0;
  double ecodesignEfficiency = 0.0;  // the lowest efficiency of the seasons counted, %
  LabelledFactor ecodesignMinimum;
  bool ecodesignPassed = false;
  OptionalFigure addedSfp;  // W/(m^3/s)
  bool sfpPassed = false;
  // Cumulative discounted cash flow at the end of years 0..N (year 0: -I0).
  std::vector<double> cumulativeDiscounted;
};

struct AnnualOutcome {
  SeasonOutcome cold;
  SeasonOutcome heat;
  std::optional<AnnualFigures> figures;  // nullopt together with a Polish `problem`
  std::string problem;
  // Inputs that compute but are implausible for a year (PlausibilityWarning); the figures are
  // still given.
  std::string warning;
};

// Computes every figure of the year from the two seasons' inputs (base units). The heat season's
// fan inputs (kYearlyFanSlots) stand for both seasons. A season that fails its check, inputs
// out of range or a result beyond the double range give no figures and a Polish problem text.
// The warning's numbers are written in `style`.
AnnualOutcome ComputeAnnual(const SeasonInputs& cold, const SeasonInputs& heat,
                            const AnnualInputs& inputs, NumberStyle style);

// The energies and fan hours of a year counted hour by hour elsewhere: they replace each season's
// E = x1 · Qw (each priced with its season's e1, the heat at `heatPrice` when there is one) and
// the fans' yearly hours x2. The humidification saved (electricity of a steam humidifier) adds its
// energy at its own price to E and C1 and its emission at the grid's factor. The seasons' checks,
// C3 and everything built on S follow as for the design method.
struct CountedYear {
  double coldEnergyKwh = 0.0;
  double heatEnergyKwh = 0.0;
  double fanHours = 0.0;
  std::optional<double> heatPrice = std::nullopt;  // PLN/kWh
  double humidificationKwh = 0.0;
  double humidificationPrice = 0.0;  // PLN/kWh
};
AnnualOutcome ComputeAnnual(const SeasonInputs& cold, const SeasonInputs& heat,
                            const AnnualInputs& inputs, const CountedYear& counted,
                            NumberStyle style);

// The inputs from a slot array as the window holds it.
SeasonInputs SeasonInputsOf(const SlotArray& slots);

// Net present value of `years` cash flows S (1+g)^(t-1) against the net investment, at `rate`
// (fractions, not percent).
double NetPresentValue(double netInvestment, double saving, double rate, double escalation,
                       int years);

// Years in which a payback is looked for after the lifetime.
inline constexpr int kPaybackHorizonYears = 1000;

// The rate (percent) at which the net present value is zero, or why there is none.
OptionalFigure InternalRateOfReturn(double netInvestment, double saving, double escalation,
                                    int years);

// What the sensitivity table varies, each at -20, -10, +10 and +20 %.
enum class SensitivityInput { EnergyPrices, Efficiency, Hours, Investment };
inline constexpr std::array<SensitivityInput, 4> kSensitivityInputs{
    SensitivityInput::EnergyPrices, SensitivityInput::Efficiency, SensitivityInput::Hours,
    SensitivityInput::Investment};
inline constexpr std::array<double, 4> kSensitivitySteps{-20.0, -10.0, 10.0, 20.0};

struct SensitivityCell {
  OptionalFigure simplePayback;
  std::optional<double> npv;  // nullopt when the varied inputs give no figures
};

// [input][step] in the order of kSensitivityInputs and kSensitivitySteps.
using SensitivityTable = std::array<std::array<SensitivityCell, 4>, 4>;

SensitivityTable ComputeSensitivity(const SeasonInputs& cold, const SeasonInputs& heat,
                                    const AnnualInputs& inputs);

// A table of every input at every step: `cell` gets the input varied and its factor
// (1 + step / 100) and gives the cell.
SensitivityTable MakeSensitivityTable(
    const std::function<SensitivityCell(SensitivityInput, double)>& cell);

// Multiplies what `input` varies by `factor`: e1 and e2 of both seasons, n t of both seasons, x1
// and x2 of both seasons, or the investment.
void VarySensitivityInput(SensitivityInput input, double factor, SeasonInputs& cold,
                          SeasonInputs& heat, AnnualInputs& inputs);

// The cell of an outcome of varied inputs: its simple payback and NPV, or its problem as the
// reason when it has no figures.
SensitivityCell SensitivityCellOf(const AnnualOutcome& outcome);

}  // namespace zarvik
