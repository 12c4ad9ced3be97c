// The unit seen by the climate year, hour by hour, and the money figures on the energy it counts.
#include "ClimateModel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Annual.h"
#include "FrostCheck.h"
#include "Psychrometrics.h"

namespace zarvik::climate_detail {

double UnitModel::CoolingLimit() const { return std::max(setpoint, coldExhaust); }

HourKind UnitModel::Kind(double t) const {
  if (t < setpoint) return heatOn ? HourKind::Heating : HourKind::Bypass;
  if (t > CoolingLimit()) return coldOn ? HourKind::Cooling : HourKind::Bypass;
  return HourKind::Bypass;
}

double UnitModel::UnheldHeatPower(double t) const {
  const double recovered = std::min(heatEfficiency * (heatExhaust - t), setpoint - t);
  return recovered > 0.0 ? heatMc * recovered : 0.0;
}

double UnitModel::HeatPower(double t) const { return UnheldHeatPower(Frost(t) ? *frostOnset : t); }

bool UnitModel::Frost(double t) const { return frostOnset && t < *frostOnset; }

double UnitModel::ColdPower(double t) const { return coldMc * coldEfficiency * (t - coldExhaust); }

double UnitModel::MoisturePower(double x) const {
  return x > exhaustHumidityRatio ? moistureFlow * (x - exhaustHumidityRatio) * kLatentHeat : 0.0;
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
    // The exhaust air: at T wew with the enthalpy i naw (the enthalpy is linear in x).
    const double dry = Enthalpy(m.coldExhaust, 0.0);
    m.exhaustHumidityRatio =
        std::max(0.0, (cold[kINawSlot] - dry) / (Enthalpy(m.coldExhaust, 1.0) - dry));
  }
  return m;
}

namespace {

void Finite(const ClimateYear& year, bool* ok) {
  for (const double value : {year.heatKwh, year.coldKwh}) {
    if (!std::isfinite(value)) *ok = false;
  }
}

}  // namespace

ClimateOutcome FinishOutcome(ClimateYear year, const SeasonInputs& cold, const SeasonInputs& heat,
                             const AnnualInputs& annual, const ClimateInputs& climate,
                             NumberStyle style) {
  return FinishOutcome(std::move(year), MakeUnitModel(cold, heat, annual, climate), cold, heat,
                       annual, style);
}

ClimateOutcome FinishOutcome(ClimateYear year, const UnitModel& model, const SeasonInputs& cold,
                             const SeasonInputs& heat, const AnnualInputs& annual,
                             NumberStyle style, bool compareDesign) {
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
  bool ok = true;
  Finite(year, &ok);
  if (!ok) {
    outcome.problem = "Wynik poza zakresem liczb";
    return outcome;
  }
  outcome.annual =
      ComputeAnnual(cold, heat, annual,
                    {year.coldKwh, year.heatKwh, static_cast<double>(year.operatingHours)}, style);
  if (!outcome.annual.figures) {
    outcome.problem = outcome.annual.problem;
    return outcome;
  }
  outcome.year = std::move(year);
  return outcome;
}

}  // namespace zarvik::climate_detail
