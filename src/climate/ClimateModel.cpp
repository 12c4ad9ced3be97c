// The unit seen by the climate year, hour by hour, and the money figures on the energy it counts.
#include "ClimateModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Annual.h"
#include "FrostCheck.h"
#include "Psychrometrics.h"

namespace zarvik::climate_detail {

// Reduces the season inputs to a small model of the unit, answers from it what an hour does and
// how much power it recovers, and turns a counted year into money figures. MakeUnitModel must run
// first, since the model's methods read only the fields it fills. FinishOutcome then adds the
// model's limits to the year and passes the counted energy to ComputeAnnual. The cooling limit is
// never below the set point, so heating and cooling cannot claim the same hour: a set point of 20
// with exhaust air at 18 gives 20, with exhaust air at 26 it gives 26.
double UnitModel::CoolingLimit() const { return std::max(setpoint, coldExhaust); }

// Without a limit each day may be heated; a mean exactly at the limit is not.
bool UnitModel::HeatingDay(double dayMean) const {
  return !heatingLimit || dayMean < *heatingLimit;
}

// An hour whose season is off falls to bypass. The day's mean counts for heating only: with a set
// point of 20 and a limit of 15, an hour at 10 °C on a day averaging 16 °C is bypass.
HourKind UnitModel::Kind(double t, double dayMean) const {
  if (t < setpoint) return heatOn && HeatingDay(dayMean) ? HourKind::Heating : HourKind::Bypass;
  if (t > CoolingLimit()) return coldOn ? HourKind::Cooling : HourKind::Bypass;
  return HourKind::Bypass;
}

// The temperature rise is the smaller of what the exchanger gives and what the set point needs. At
// efficiency 0.8, exhaust 22 and set point 20, outdoor air at -8 gains 24 K, while air at 16 gains
// 4 K instead of 4.8. A negative rise counts as no power.
double UnitModel::UnheldHeatPower(double t) const {
  const double recovered = std::min(heatEfficiency * (heatExhaust - t), setpoint - t);
  return recovered > 0.0 ? heatMc * recovered : 0.0;
}

// Below the onset of frost the power stays at its value for the onset: with an onset of -5, an
// hour at -12 yields as much as one at -5.
double UnitModel::HeatPower(double t) const { return UnheldHeatPower(Frost(t) ? *frostOnset : t); }

bool UnitModel::Frost(double t) const { return frostOnset && t < *frostOnset; }

// Has no lower bound of its own: below coldExhaust the result is negative. Kind returns Cooling
// only above that temperature.
double UnitModel::ColdPower(double t) const { return coldMc * coldEfficiency * (t - coldExhaust); }

// A given vapour pressure is converted at the hour's own air pressure, because the same vapour
// pressure means a different humidity ratio at another pressure. Outdoor air no moister than the
// exhaust yields nothing.
double UnitModel::MoisturePower(double x, double p) const {
  const double exhaust = exhaustVapourPressure
                             ? HumidityRatioFromVapourPressure(*exhaustVapourPressure, p)
                             : exhaustHumidityRatio;
  return x > exhaust ? moistureFlow * (x - exhaust) * kLatentHeat : 0.0;
}

double UnitModel::WinterMoisturePower(double x, double p) const {
  const double added = HumidityRatioFromVapourPressure(indoorVapourPressure, p) - x;
  // The negated test also turns a NaN into zero.
  if (!(added > 0.0)) return 0.0;
  // What the exchanger returns never exceeds what the humidifier would add.
  return std::min(winterMoistureFlow, winterAirFlow) * added * kLatentHeat;
}

// An incomplete last day is averaged over the hours it has, days without hours keep a mean of 0,
// and hours past the end of the year are ignored. The loop condition ensures at least one hour for
// each day it enters, so count is never zero.
std::vector<double> DailyMeans(const WeatherYear& weather) {
  std::vector<double> means(kDaysPerYear, 0.0);
  const int hours = std::min(static_cast<int>(weather.hours.size()), kHoursPerYear);
  for (int d = 0; d * kHoursPerDay < hours; ++d) {
    double sum = 0.0;
    int count = 0;
    for (int h = d * kHoursPerDay; h < std::min((d + 1) * kHoursPerDay, hours); ++h, ++count)
      sum += weather.hours[static_cast<std::size_t>(h)].dryBulb;
    means[static_cast<std::size_t>(d)] = sum / count;
  }
  return means;
}

double OutdoorHumidityRatio(double t, double relativeHumidity, double pressure) {
  return HumidityRatioFromVapourPressure(relativeHumidity / 100.0 * SaturationPressure(t),
                                         pressure);
}

UnitModel MakeUnitModel(const SeasonInputs& cold, const SeasonInputs& heat,
                        const AnnualInputs& annual, const ClimateInputs& climate) {
  UnitModel m;
  m.heatOn = annual.heatSeason;
  m.coldOn = annual.coldSeason;
  m.setpoint = climate.supplySetpoint;
  m.heatMc = heat[kVSlot] * heat[kGSlot] / kSecondsPerHour * kAirSpecificHeat;
  m.heatEfficiency = heat[kNtSlot] / 100.0;
  m.heatExhaust = heat[kTWewSlot];
  // With protection or the heat season off, or without a verdict, frostOnset is not set here, and
  // Frost is false for as long as it is empty.
  if (climate.frostProtection && m.heatOn) {
    const double vapour = climate.exhaustRh / 100.0 * SaturationPressure(m.heatExhaust);
    // The onset reads the dew point only below 0 °C (the limit is the lower of the two): above
    // the vapour pressure of saturation at 0 °C the dew point's search is skipped.
    static const double kVapourAboveFreezing = SaturationPressure(0.0) * (1.0 + 1e-6);
    const std::optional<double> dewPoint =
        vapour > kVapourAboveFreezing ? std::optional<double>(0.0) : DewPoint(vapour);
    const FrostOutcome frost =
        CheckFrost(m.heatExhaust, dewPoint, heat[kNtSlot], m.heatExhaust - 1.0);
    if (frost.verdict) m.frostOnset = frost.verdict->frostOnsetOutdoor;
  }
  m.coldMc = cold[kVSlot] * cold[kGSlot] / kSecondsPerHour * kAirSpecificHeat;
  m.coldEfficiency = cold[kNtSlot] / 100.0;
  m.coldExhaust = cold[kTWewSlot];
  if (climate.moistureEfficiency > 0.0) {
    m.moistureFlow =
        cold[kVSlot] * cold[kGSlot] / kSecondsPerHour * climate.moistureEfficiency / 100.0;
    // The first humidity given wins: the ratio, then the relative humidity, then the enthalpy. The
    // relative humidity is kept as a vapour pressure for MoisturePower to convert; the other two
    // are fixed ratios.
    if (climate.summerExhaustX) {
      m.exhaustHumidityRatio = *climate.summerExhaustX / 1000.0;
    } else if (climate.summerExhaustRh) {
      m.exhaustVapourPressure =
          *climate.summerExhaustRh / 100.0 * SaturationPressure(m.coldExhaust);
    } else {
      // The exhaust air: at T wew with the enthalpy i naw (the enthalpy is linear in x).
      const double dry = Enthalpy(m.coldExhaust, 0.0);
      // Solves the straight line through x = 0 and x = 1: if these gave 26 and 2626, an enthalpy
      // of 52 would mean x = 0.01. An enthalpy below that of dry air is held at zero.
      m.exhaustHumidityRatio =
          std::max(0.0, (cold[kINawSlot] - dry) / (Enthalpy(m.coldExhaust, 1.0) - dry));
    }
  }
  m.heatingLimit = climate.heatingLimit;
  if (climate.winterIndoorRh && climate.moistureEfficiency > 0.0 && m.heatOn) {
    m.winterAirFlow = heat[kVSlot] * heat[kGSlot] / kSecondsPerHour;
    m.winterMoistureFlow = m.winterAirFlow * climate.moistureEfficiency / 100.0;
    m.indoorVapourPressure = *climate.winterIndoorRh / 100.0 * SaturationPressure(m.heatExhaust);
  }
  return m;
}

namespace {

// Only ever clears the flag, so the caller must set it to true first.
void Finite(const ClimateYear& year, bool* ok) {
  for (const double value : {year.heatKwh, year.coldKwh, year.humidificationKwh}) {
    if (!std::isfinite(value)) *ok = false;
  }
}

}  // namespace

// An absent heat price is passed on empty, whereas an absent humidifier price is replaced here by
// the heat season's value.
CountedYear CountedYearOf(const ClimateYear& year, const SeasonInputs& heat,
                          const ClimateInputs& climate) {
  CountedYear counted;
  counted.coldEnergyKwh = year.coldKwh;
  counted.heatEnergyKwh = year.heatKwh;
  counted.fanHours = static_cast<double>(year.operatingHours);
  counted.heatPrice = HeatPricePerKwh(climate);
  counted.humidificationKwh = year.humidificationKwh;
  counted.humidificationPrice = climate.humidifierPrice.value_or(heat[kE2Slot]);
  return counted;
}

ClimateOutcome FinishOutcome(ClimateYear year, const SeasonInputs& cold, const SeasonInputs& heat,
                             const AnnualInputs& annual, const ClimateInputs& climate,
                             NumberStyle style) {
  return FinishOutcome(std::move(year), MakeUnitModel(cold, heat, annual, climate), cold, heat,
                       annual, climate, style);
}

// The year is moved into the outcome only after both checks pass; on failure the outcome carries
// the problem text instead. Without compareDesign the design figures are left as they came.
ClimateOutcome FinishOutcome(ClimateYear year, const UnitModel& model, const SeasonInputs& cold,
                             const SeasonInputs& heat, const AnnualInputs& annual,
                             const ClimateInputs& climate, NumberStyle style, bool compareDesign) {
  ClimateOutcome outcome;
  if (compareDesign) {
    outcome.design = ComputeAnnual(cold, heat, annual, style);
    year.designColdKwh = outcome.design.cold.energy;
    year.designHeatKwh = outcome.design.heat.energy;
    year.designEnergyKwh = year.designColdKwh + year.designHeatKwh;
  }
  if (annual.heatSeason) year.heatingBelow = model.setpoint;
  if (annual.coldSeason) year.coolingAbove = model.CoolingLimit();
  year.frostBelow = model.frostOnset;
  year.heatingLimit = model.heatingLimit;
  bool ok = true;
  // Checked before the money figures, so that no NaN or infinity enters them.
  Finite(year, &ok);
  if (!ok) {
    outcome.problem = "Wynik poza zakresem liczb";
    return outcome;
  }
  outcome.annual = ComputeAnnual(cold, heat, annual, CountedYearOf(year, heat, climate), style);
  if (!outcome.annual.figures) {
    outcome.problem = outcome.annual.problem;
    return outcome;
  }
  outcome.year = std::move(year);
  return outcome;
}

}  // namespace zarvik::climate_detail
