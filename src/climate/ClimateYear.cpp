// The climate year hour by hour, its money figures, its sensitivity table and its weather source.
#include "ClimateYear.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "ClimateModel.h"
#include "FrostCheck.h"
#include "Psychrometrics.h"
#include "Stations.h"

namespace zarvik {
namespace climate_detail {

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
  m.heatMc = heat[V] * heat[G] / kSecondsPerHour * kAirSpecificHeat;
  m.heatEfficiency = heat[Nt] / 100.0;
  m.heatExhaust = heat[TWew];
  if (climate.frostProtection && m.heatOn) {
    const double vapour = climate.exhaustRh / 100.0 * SaturationPressure(m.heatExhaust);
    const FrostOutcome frost =
        CheckFrost(m.heatExhaust, DewPoint(vapour), heat[Nt], m.heatExhaust - 1.0);
    if (frost.verdict) m.frostOnset = frost.verdict->frostOnsetOutdoor;
  }
  m.coldMc = cold[V] * cold[G] / kSecondsPerHour * kAirSpecificHeat;
  m.coldEfficiency = cold[Nt] / 100.0;
  m.coldExhaust = cold[TWew];
  if (climate.moistureEfficiency > 0.0) {
    m.moistureFlow = cold[V] * cold[G] / kSecondsPerHour * climate.moistureEfficiency / 100.0;
    // The exhaust air: at T wew with the enthalpy i naw (the enthalpy is linear in x).
    const double dry = Enthalpy(m.coldExhaust, 0.0);
    m.exhaustHumidityRatio =
        std::max(0.0, (cold[INaw] - dry) / (Enthalpy(m.coldExhaust, 1.0) - dry));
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
                             const AnnualInputs& annual, const ClimateInputs& climate) {
  ClimateOutcome outcome;
  outcome.design = ComputeAnnual(cold, heat, annual);
  year.designColdKwh = outcome.design.cold.energy;
  year.designHeatKwh = outcome.design.heat.energy;
  year.designEnergyKwh = year.designColdKwh + year.designHeatKwh;
  const UnitModel model = MakeUnitModel(cold, heat, annual, climate);
  if (annual.heatSeason) year.heatingBelow = model.setpoint;
  if (annual.coldSeason) year.coolingAbove = model.CoolingLimit();
  year.frostBelow = model.frostOnset;
  bool ok = true;
  Finite(year, &ok);
  if (!ok) {
    outcome.problem = "Wynik poza zakresem liczb";
    return outcome;
  }
  outcome.annual = ComputeAnnual(
      cold, heat, annual, {year.coldKwh, year.heatKwh, static_cast<double>(year.operatingHours)});
  if (!outcome.annual.figures) {
    outcome.problem = outcome.annual.problem;
    return outcome;
  }
  outcome.year = std::move(year);
  return outcome;
}

}  // namespace climate_detail

using namespace climate_detail;

std::string CheckClimateInputs(const ClimateInputs& in) {
  const Schedule& s = in.schedule;
  if (s.fromHour < 0 || s.toHour > kHoursPerDay || s.fromHour >= s.toHour)
    return "Godziny pracy: od 0 do 24, początek przed końcem (np. 8-18)";
  if (!std::isfinite(in.supplySetpoint) || in.supplySetpoint < -30.0 || in.supplySetpoint > 60.0)
    return "Temperatura nawiewu t zad: od -30 do 60 °C";
  if (!std::isfinite(in.exhaustRh) || in.exhaustRh <= 0.0 || in.exhaustRh > 100.0)
    return "Wilgotność powietrza wywiewanego: od 0 do 100 %";
  if (!std::isfinite(in.moistureEfficiency) || in.moistureEfficiency < 0.0 ||
      in.moistureEfficiency > 100.0)
    return "Sprawność odzysku wilgoci: od 0 do 100 %";
  return {};
}

ClimateOutcome ComputeClimateYear(const WeatherYear& weather, const SeasonInputs& cold,
                                  const SeasonInputs& heat, const AnnualInputs& annual,
                                  const ClimateInputs& climate) {
  if (std::string problem = CheckClimateInputs(climate); !problem.empty()) {
    ClimateOutcome outcome;
    outcome.problem = std::move(problem);
    return outcome;
  }
  const UnitModel model = MakeUnitModel(cold, heat, annual, climate);
  ClimateYear year;
  year.operatingTemperatures.reserve(weather.hours.size());
  const int hours = std::min(static_cast<int>(weather.hours.size()), kHoursPerYear);
  for (int h = 0; h < hours; ++h) {
    const auto day = static_cast<std::size_t>(h / kHoursPerDay);
    if (day >= weather.weekdays.size() ||
        !RunsAt(climate.schedule, weather.weekdays[day], h % kHoursPerDay))
      continue;
    const WeatherHour& air = weather.hours[static_cast<std::size_t>(h)];
    const double t = air.dryBulb;
    ++year.operatingHours;
    year.operatingTemperatures.push_back(t);
    MonthEnergy& month = year.months[static_cast<std::size_t>(MonthOfHour(h))];
    switch (model.Kind(t)) {
      case HourKind::Heating: {
        ++year.heatingHours;
        if (model.Frost(t)) ++year.frostHours;
        const double q = model.HeatPower(t);
        year.heatKwh += q;
        month.heatKwh += q;
        break;
      }
      case HourKind::Cooling: {
        ++year.coolingHours;
        double q = model.ColdPower(t);
        if (model.moistureFlow > 0.0)
          q += model.MoisturePower(OutdoorHumidityRatio(t, air.relativeHumidity, air.pressure));
        year.coldKwh += q;
        month.coldKwh += q;
        break;
      }
      case HourKind::Bypass: ++year.bypassHours; break;
    }
  }
  std::sort(year.operatingTemperatures.begin(), year.operatingTemperatures.end(), std::greater<>());
  return FinishOutcome(std::move(year), cold, heat, annual, climate);
}

SensitivityTable ComputeClimateSensitivity(const WeatherYear& weather, const SeasonInputs& cold,
                                           const SeasonInputs& heat, const AnnualInputs& annual,
                                           const ClimateInputs& climate) {
  const SortedClimateHours sorted(weather, climate.schedule);
  const ClimateOutcome base = sorted.Compute(cold, heat, annual, climate);
  SensitivityTable table;
  for (std::size_t i = 0; i < kSensitivityInputs.size(); ++i) {
    for (std::size_t j = 0; j < kSensitivitySteps.size(); ++j) {
      const double factor = 1.0 + kSensitivitySteps[j] / 100.0;
      SeasonInputs c = cold;
      SeasonInputs h = heat;
      AnnualInputs in = annual;
      std::optional<CountedYear> counted;
      if (base.year) {
        counted = CountedYear{base.year->coldKwh, base.year->heatKwh,
                              static_cast<double>(base.year->operatingHours)};
      }
      switch (kSensitivityInputs[i]) {
        case SensitivityInput::EnergyPrices:
          for (SeasonInputs* season : {&c, &h}) {
            (*season)[12] *= factor;  // e1
            (*season)[13] *= factor;  // e2
          }
          break;
        case SensitivityInput::Efficiency: {
          c[Nt] *= factor;
          h[Nt] *= factor;
          const ClimateOutcome varied = sorted.Compute(c, h, in, climate);
          counted.reset();
          if (varied.year) {
            counted = CountedYear{varied.year->coldKwh, varied.year->heatKwh,
                                  static_cast<double>(varied.year->operatingHours)};
          }
          break;
        }
        case SensitivityInput::Hours:
          if (counted) {
            counted->coldEnergyKwh *= factor;
            counted->heatEnergyKwh *= factor;
            counted->fanHours *= factor;
          }
          break;
        case SensitivityInput::Investment: in.investment *= factor; break;
      }
      SensitivityCell& cell = table[i][j];
      if (!counted) {
        cell.simplePayback.reason =
            base.problem.empty() ? "Wynik poza zakresem liczb" : base.problem;
        continue;
      }
      const AnnualOutcome outcome = ComputeAnnual(c, h, in, *counted);
      if (outcome.figures) {
        cell.simplePayback = outcome.figures->simplePayback;
        cell.npv = outcome.figures->npv;
      } else {
        cell.simplePayback.reason = outcome.problem;
      }
    }
  }
  return table;
}

WeatherSource LoadWeatherSource(const ClimateInputs& inputs) {
  WeatherSource source;
  const bool hasStation = !inputs.station.empty();
  const bool hasFile = !inputs.weatherPath.empty();
  if (hasStation && hasFile) {
    source.error = "Podaj jedno źródło pogody: stację albo plik pogodowy, nie oba naraz.";
    return source;
  }
  if (!hasStation && !hasFile) {
    source.error = "Wybierz stację albo wczytaj plik pogodowy.";
    return source;
  }
  if (hasStation) {
    const Station* station = FindStation(inputs.station);
    if (station == nullptr) {
      source.error = "Nieznana stacja „" + inputs.station +
                     "”. Listę stacji podaje polecenie „zarvik stations”.";
      return source;
    }
    // The station's year is kept for the program's lifetime; the pointer does not own it.
    source.year =
        std::shared_ptr<const WeatherYear>(&StationYear(*station), [](const WeatherYear*) {});
    return source;
  }
  WeatherRead read = ReadWeatherFile(inputs.weatherPath);
  if (!read.year) {
    source.error = std::move(read.error);
    return source;
  }
  if (!inputs.weatherChecksum.empty()) {
    const std::optional<std::string> sum = WeatherFileChecksum(inputs.weatherPath);
    if (sum && *sum != inputs.weatherChecksum) {
      source.notice = "Plik pogodowy „" + inputs.weatherPath +
                      "” zmienił się od chwili wyboru (inna suma kontrolna); liczę z jego obecną "
                      "treścią.";
    }
  }
  source.year = std::make_shared<const WeatherYear>(std::move(*read.year));
  return source;
}

std::string WeatherSourceLabel(const ClimateInputs& inputs) {
  if (!inputs.station.empty()) {
    if (const Station* station = FindStation(inputs.station))
      return StationYear(*station).sourceLabel;
    return "stacja „" + inputs.station + "”";
  }
  return "plik pogodowy „" + inputs.weatherPath + "”";
}

}  // namespace zarvik
