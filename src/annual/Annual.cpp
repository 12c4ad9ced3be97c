// The annual balance of both seasons and the investment figures built on it.
#include "Annual.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "AnnualChecks.h"

namespace zarvik {
namespace {

using Real = long double;

// Turns the percent inputs into the fractions the cash flow formulas take: 5 % becomes 0.05.
constexpr Real kPercent = 0.01L;
constexpr Real kWattsPerKilowatt = 1000;
constexpr Real kSecondsPerHour = 3600;

// IRR bracket: rates (fractions) between which the solver looks for the root.
constexpr Real kIrrLow = -0.99L;
// The same limit as the 1000000 % in kIrrAboveRange, so the two have to change together. The lower
// end stays above -1, where 1 + rate would be zero and the first flow would divide by it.
constexpr Real kIrrHigh = 10000.0L;
// Halving the bracket of about 10001 down to 1e-15 takes 64 steps. Where long double is no wider
// than double, neighbouring values near a large root lie further apart than that, and this count
// ends the loop.
constexpr int kIrrIterations = 200;

OptionalFigure Missing(std::string_view reason) { return {std::nullopt, std::string(reason)}; }

std::size_t Index(int n) { return static_cast<std::size_t>(n); }

bool AllFinite(const SeasonInputs& inputs) {
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    if (!std::isfinite(inputs[Index(n)])) return false;
  }
  return true;
}

// One season computed by the window's calculation, with the yearly fan inputs of the heat season.
SeasonOutcome ComputeSeason(const SeasonInputs& own, const SeasonInputs& fan, bool cold,
                            bool enabled) {
  SeasonOutcome outcome;
  outcome.enabled = enabled;
  outcome.efficiency = own[kNtSlot];
  // A season switched off keeps zero energy and money and the default verdict Results, so it
  // passes the verdict checks in AnnualOf and adds nothing to the sums.
  if (!enabled) return outcome;
  // The pure calculation on base values: no quantity objects to make for every season counted.
  SlotValues values{};
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) values[Index(n)] = own[Index(n)];
  // Has to follow the copy of the season's own inputs, since it overwrites the fan slots with
  // those of the heat season. For the heat season itself it changes nothing.
  for (const int n : kYearlyFanSlots) values[Index(n)] = fan[Index(n)];
  const SeasonResult result = zarvik::ComputeSeason(values, cold);
  // Thrown rather than returned, so that one handler in AnnualOf covers both seasons.
  if (result.overflowed) throw FloatingPointOverflow();
  outcome.verdict = result.verdict;
  if (outcome.verdict == Verdict::Results) {
    outcome.energy = result.values[kESlot];
    outcome.moneySaved = result.values[kC1Slot];
    // Set for the cold season only, so the saving on the chiller enters the investment once.
    if (cold) outcome.chillerSaving = result.values[kC3Slot];
  }
  return outcome;
}

std::string SeasonProblem(std::string_view season, Verdict verdict) {
  std::string text(season);
  text += ": ";
  text += CorrectionMessage(verdict);
  return text;
}

// The discounted cash flows of years 1..N, each S (1+g)^(t-1) / (1+r)^t, handed to `use`.
template <class Use>
void DiscountedFlows(Real saving, Real rate, Real escalation, int years, Use use) {
  // Year 1 is discounted once and not yet escalated; each later year multiplies by the same step.
  // With S = 1000, r = 0.05 and g = 0.02 the flows are 952.38, 925.17 and so on.
  Real flow = saving / (1 + rate);
  const Real step = (1 + escalation) / (1 + rate);
  for (int t = 1; t <= years; ++t) {
    use(flow);
    flow *= step;
  }
}

// The investment counts as year 0 and is not discounted, so with no years the value is simply -I0.
Real Npv(Real netInvestment, Real saving, Real rate, Real escalation, int years) {
  Real sum = -netInvestment;
  DiscountedFlows(saving, rate, escalation, years, [&sum](Real flow) { sum += flow; });
  return sum;
}

OptionalFigure NoPayback(std::string_view never) {
  OptionalFigure figure = Missing(kNoPayback);
  figure.never = never;
  return figure;
}

// A project that loses money every year (S < 0) never pays back, whatever its investment; one
// that costs nothing (I0 <= 0) and loses nothing pays back at once.
OptionalFigure SimplePayback(double netInvestment, double saving, int years) {
  // The order of these tests matters. A yearly loss comes first, so a free project that loses
  // money is not shown as paid back; with the third test passed, the saving is positive and can be
  // divided by.
  if (saving < 0) return NoPayback(kNoNetSaving);
  if (netInvestment <= 0) return {0.0, {}};
  if (saving <= 0) return NoPayback(kNoNetSaving);
  const double payback = netInvestment / saving;
  // With I0 = 10000 and S = 800 the payback is 12.5 years: a value for a lifetime of 15 years, but
  // only beyondLifetime for one of 10. The negated comparison keeps a NaN from passing as a
  // payback.
  if (!(payback <= years)) {
    OptionalFigure figure = Missing(kNoPayback);
    figure.beyondLifetime = payback;
    return figure;
  }
  return {payback, {}};
}

// The year the cumulative flow turns non-negative, in the lifetime or, following the same flows,
// within the payback horizon after it.
OptionalFigure DiscountedPayback(const std::vector<double>& cumulative, Real saving, Real rate,
                                 Real escalation) {
  if (saving < 0) return NoPayback(kNoNetSaving);
  // The first entry is year 0, that is -I0, so the vector must not be empty.
  if (cumulative.front() >= 0) return {0.0, {}};
  for (std::size_t t = 1; t < cumulative.size(); ++t) {
    if (cumulative[t] >= 0) {
      const double step = cumulative[t] - cumulative[t - 1];
      // Interpolates linearly within the year of the crossing. With -300 after year 3 and 100
      // after year 4 the result is 3 + 300 / 400 = 3.75. The step is positive, because the
      // previous entry was still negative.
      return {static_cast<double>(t - 1) - cumulative[t - 1] / step, {}};
    }
  }
  // A zero saving must stop here, as the search below divides by the flow.
  if (saving <= 0) return NoPayback(kNoNetSaving);
  const int lifetime = static_cast<int>(cumulative.size()) - 1;
  Real sum = cumulative.back();
  Real flow = saving / (1 + rate);
  const Real step = (1 + escalation) / (1 + rate);
  // Replays the flows from year 1 only to bring `flow` to the right year: up to the lifetime they
  // are already in `sum` and must not be added again.
  for (int t = 1; t <= kPaybackHorizonYears; ++t) {
    if (t > lifetime && sum + flow >= 0) {
      OptionalFigure figure = Missing(kNoPayback);
      // With a lifetime of 10, -50 left after year 11 and a flow of 100 in year 12, this gives 11
      // + 0.5 = 11.5 years.
      figure.beyondLifetime = static_cast<double>(t - 1 - sum / flow);
      return figure;
    }
    if (t > lifetime) sum += flow;
    flow *= step;
  }
  return NoPayback(kFlowsNeverCover);
}

// A figure that does not exist counts as finite, so "no payback" does not turn the whole outcome
// into a range problem.
bool Finite(const OptionalFigure& figure) { return !figure.value || std::isfinite(*figure.value); }

bool AllFinite(const AnnualFigures& f) {
  for (const double value : {f.energyKwh, f.moneySaved, f.fanCost, f.savingPerYear, f.chillerSaving,
                             f.netInvestment, f.npv, f.co2KgPerYear, f.humidificationMoney}) {
    if (!std::isfinite(value)) return false;
  }
  for (const double value : f.cumulativeDiscounted) {
    if (!std::isfinite(value)) return false;
  }
  return Finite(f.simplePayback) && Finite(f.discountedPayback) && Finite(f.irrPercent) &&
         Finite(f.addedSfp);
}

}  // namespace

// Reads through the pointer of every input slot, so each of them must hold an object. Slots
// outside the input range stay zero.
SeasonInputs SeasonInputsOf(const SlotArray& slots) {
  SeasonInputs inputs{};
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n)
    inputs[Index(n)] = slots[Index(n)]->BaseValue;
  return inputs;
}

double NetPresentValue(double netInvestment, double saving, double rate, double escalation,
                       int years) {
  return static_cast<double>(Npv(netInvestment, saving, rate, escalation, years));
}

OptionalFigure InternalRateOfReturn(double netInvestment, double saving, double escalation,
                                    int years) {
  if (saving < 0) return Missing(kNoPayback);
  if (netInvestment <= 0) return Missing(kIrrUndefinedImmediate);
  if (saving <= 0) return Missing(kNoPayback);
  // With I0 > 0 and S > 0 the value falls strictly as the rate rises: one root at most.
  const auto npv = [&](Real rate) { return Npv(netInvestment, saving, rate, escalation, years); };
  Real low = kIrrLow;
  Real high = kIrrHigh;
  // As the value falls with the rate, a negative value at the low end means there is no root in
  // the bracket, and a positive one at the high end puts the root above it.
  if (npv(low) < 0) return Missing(kIrrBelowRange);
  if (npv(high) > 0) return Missing(kIrrAboveRange);
  for (int i = 0; i < kIrrIterations && high - low > 1e-15L; ++i) {
    const Real middle = (low + high) / 2;
    // Keeps the value at `low` non-negative and at `high` non-positive, so the root stays between
    // them. For I0 = 1000, S = 1100 and one year the bracket closes on 0.1, returned as 10 %.
    if (npv(middle) > 0) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return {static_cast<double>((low + high) / 2 * 100), {}};
}

namespace {

// Both ComputeAnnual overloads end here; a null `counted` means the design method. The first
// problem found ends the work, in the order: non-finite inputs, overflow, cold season, heat
// season, annual inputs, results.
AnnualOutcome AnnualOf(const SeasonInputs& cold, const SeasonInputs& heat,
                       const AnnualInputs& inputs, const CountedYear* counted, NumberStyle style) {
  AnnualOutcome outcome;
  if (!AllFinite(cold) || !AllFinite(heat)) {
    outcome.problem = "Popraw dane sezonów";
    return outcome;
  }
  // Set before the calculation, so the warning is also there when a later check reports a problem.
  outcome.warning = PlausibilityWarning(cold, heat, inputs, style, counted != nullptr);
  try {
    outcome.cold = ComputeSeason(cold, heat, true, inputs.coldSeason);
    outcome.heat = ComputeSeason(heat, heat, false, inputs.heatSeason);
  } catch (const FloatingPointOverflow&) {
    outcome.problem = "Wynik poza zakresem liczb";
    return outcome;
  }
  if (outcome.cold.verdict != Verdict::Results) {
    outcome.problem = SeasonProblem("Lato", outcome.cold.verdict);
    return outcome;
  }
  if (outcome.heat.verdict != Verdict::Results) {
    outcome.problem = SeasonProblem("Zima", outcome.heat.verdict);
    return outcome;
  }
  // Must come before the figures, which divide by 1 + rate and by coolingEer and size a vector by
  // the years.
  if (const std::string problem = CheckAnnualInputs(inputs); !problem.empty()) {
    outcome.problem = problem;
    return outcome;
  }
  if (counted != nullptr) {
    // Replaces energy and money only: the verdict and the chiller saving stay from the design
    // calculation, and a season switched off stays at zero whatever was counted.
    const auto count = [](SeasonOutcome& season, double energy, double price) {
      if (!season.enabled) return;
      season.energy = energy;
      season.moneySaved = static_cast<double>(static_cast<Real>(price) * energy);
    };
    count(outcome.cold, counted->coldEnergyKwh, cold[kE1Slot]);
    count(outcome.heat, counted->heatEnergyKwh, counted->heatPrice.value_or(heat[kE1Slot]));
  }

  AnnualFigures f;
  const Real fanHours = counted != nullptr ? counted->fanHours : heat[kX2Slot];
  // May be negative when kN2Slot is below kN1Slot; the fan cost is then negative too and raises
  // the yearly saving.
  const Real fanPower = static_cast<Real>(heat[kN2Slot]) - heat[kN1Slot];
  f.energyKwh = outcome.cold.energy + outcome.heat.energy;
  f.moneySaved = outcome.cold.moneySaved + outcome.heat.moneySaved;
  f.fanCost = static_cast<double>(heat[kE2Slot] * fanHours * fanPower);
  // Summed in long double and rounded once, rather than built from the rounded moneySaved.
  f.savingPerYear = static_cast<double>(static_cast<Real>(outcome.cold.moneySaved) +
                                        outcome.heat.moneySaved - f.fanCost);
  Real humidification = 0;
  if (counted != nullptr && counted->humidificationKwh != 0.0) {
    humidification = counted->humidificationKwh;
    f.humidificationKwh = counted->humidificationKwh;
    f.humidificationMoney =
        static_cast<double>(humidification * static_cast<Real>(counted->humidificationPrice));
    f.energyKwh += f.humidificationKwh;
    f.moneySaved += f.humidificationMoney;
    f.savingPerYear =
        static_cast<double>(static_cast<Real>(outcome.cold.moneySaved) + outcome.heat.moneySaved +
                            f.humidificationMoney - f.fanCost);
  }
  f.chillerSaving = outcome.cold.chillerSaving;
  // Zero or less when the chiller saving covers the investment, which the payback functions treat
  // as an immediate return unless S is negative.
  f.netInvestment = inputs.investment - f.chillerSaving;

  const Real rate = inputs.ratePercent * kPercent;
  const Real escalation = inputs.escalationPercent * kPercent;
  f.cumulativeDiscounted.reserve(Index(inputs.years) + 1);
  Real cumulative = -static_cast<Real>(f.netInvestment);
  f.cumulativeDiscounted.push_back(static_cast<double>(cumulative));
  // The running sum stays in long double and only the stored copies are rounded. Entry t belongs
  // to the end of year t.
  DiscountedFlows(f.savingPerYear, rate, escalation, inputs.years, [&](Real flow) {
    cumulative += flow;
    f.cumulativeDiscounted.push_back(static_cast<double>(cumulative));
  });
  f.npv = f.cumulativeDiscounted.back();
  f.simplePayback = SimplePayback(f.netInvestment, f.savingPerYear, inputs.years);
  f.discountedPayback =
      DiscountedPayback(f.cumulativeDiscounted, f.savingPerYear, rate, escalation);
  f.irrPercent = InternalRateOfReturn(f.netInvestment, f.savingPerYear,
                                      static_cast<double>(escalation), inputs.years);

  // Cooling energy is divided by the EER to get the electricity it would have taken. For example,
  // 3000 kWh at EER 3 and 0.6 kg/kWh saves 600 kg, 10000 kWh of heat at 0.2 saves 2000 kg, and
  // fans at 0.5 kW for 4000 h cost 1200 kg, leaving 1400 kg.
  f.co2KgPerYear = static_cast<double>(
      static_cast<Real>(outcome.cold.energy) * inputs.gridEmission / inputs.coolingEer +
      static_cast<Real>(outcome.heat.energy) * inputs.heatEmission +
      humidification * inputs.gridEmission - fanHours * fanPower * inputs.gridEmission);

  f.ecodesignMinimum = inputs.exchanger == ExchangerKind::RunAroundCoil
                           ? kEcodesignMinimumRunAroundCoil
                           : kEcodesignMinimumAirToAir;
  // With both seasons on, the worse one decides: 75 % and 70 % give 70 %, which misses the 73 %
  // minimum but meets the 68 % of a run-around coil.
  if (inputs.coldSeason && inputs.heatSeason) {
    f.ecodesignEfficiency = std::fmin(cold[kNtSlot], heat[kNtSlot]);
  } else {
    f.ecodesignEfficiency = inputs.coldSeason ? cold[kNtSlot] : heat[kNtSlot];
  }
  f.ecodesignPassed = f.ecodesignEfficiency >= f.ecodesignMinimum.value;

  // Guards the division by the flow. An added 0.25 kW at 3600 m^3/h, or 1 m^3/s, gives 250
  // W/(m^3/s), within the allowance of 300. Without flow sfpPassed stays false.
  if (heat[kVSlot] > 0) {
    f.addedSfp.value =
        static_cast<double>(fanPower * kWattsPerKilowatt / (heat[kVSlot] / kSecondsPerHour));
    f.sfpPassed = *f.addedSfp.value <= kAddedSfpAllowance.value;
  } else {
    f.addedSfp.reason = kNoAirFlow;
  }

  // A long double beyond the double range may become infinite when narrowed, so the check comes
  // after the conversions. The figures are stored only once it passes.
  if (!AllFinite(f)) {
    outcome.problem = "Wynik poza zakresem liczb";
    return outcome;
  }
  outcome.figures = std::move(f);
  return outcome;
}

}  // namespace

AnnualOutcome ComputeAnnual(const SeasonInputs& cold, const SeasonInputs& heat,
                            const AnnualInputs& inputs, NumberStyle style) {
  return AnnualOf(cold, heat, inputs, nullptr, style);
}

AnnualOutcome ComputeAnnual(const SeasonInputs& cold, const SeasonInputs& heat,
                            const AnnualInputs& inputs, const CountedYear& counted,
                            NumberStyle style) {
  return AnnualOf(cold, heat, inputs, &counted, style);
}

SensitivityTable MakeSensitivityTable(
    const std::function<SensitivityCell(SensitivityInput, double)>& cell) {
  SensitivityTable table;
  for (std::size_t i = 0; i < kSensitivityInputs.size(); ++i) {
    for (std::size_t j = 0; j < kSensitivitySteps.size(); ++j) {
      // A step of -20 gives the factor 0.8.
      table[i][j] = cell(kSensitivityInputs[i], 1.0 + kSensitivitySteps[j] / 100.0);
    }
  }
  return table;
}

void VarySensitivityInput(SensitivityInput input, double factor, SeasonInputs& cold,
                          SeasonInputs& heat, AnnualInputs& inputs) {
  const auto scale = [factor, &cold, &heat](std::initializer_list<int> slots) {
    for (SeasonInputs* season : {&cold, &heat}) {
      for (const int n : slots) (*season)[Index(n)] *= factor;
    }
  };
  switch (input) {
    case SensitivityInput::EnergyPrices: scale({kE1Slot, kE2Slot}); break;
    case SensitivityInput::Efficiency: scale({kNtSlot}); break;
    case SensitivityInput::Hours: scale({kX1Slot, kX2Slot}); break;
    case SensitivityInput::Investment: inputs.investment *= factor; break;
  }
}

SensitivityCell SensitivityCellOf(const AnnualOutcome& outcome) {
  SensitivityCell cell;
  if (outcome.figures) {
    cell.simplePayback = outcome.figures->simplePayback;
    cell.npv = outcome.figures->npv;
  } else {
    cell.simplePayback.reason = outcome.problem;
  }
  return cell;
}

SensitivityTable ComputeSensitivity(const SeasonInputs& cold, const SeasonInputs& heat,
                                    const AnnualInputs& inputs) {
  return MakeSensitivityTable([&](SensitivityInput input, double factor) {
    // Fresh copies for each cell, so that one input varies at a time and the factors do not build
    // up from cell to cell.
    SeasonInputs c = cold;
    SeasonInputs h = heat;
    AnnualInputs in = inputs;
    VarySensitivityInput(input, factor, c, h, in);
    // A cell keeps no warning: the style of its text does not matter.
    return SensitivityCellOf(ComputeAnnual(c, h, in, kScreenNumbers));
  });
}

}  // namespace zarvik
