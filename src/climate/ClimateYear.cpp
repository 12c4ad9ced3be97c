// The climate year hour by hour, its money figures, its sensitivity table and its weather source.
#include "ClimateYear.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "ClimateModel.h"
#include "Stations.h"

namespace zarvik {

using namespace climate_detail;

namespace {

// The highest price of heat or humidification a year takes, PLN/kWh.
constexpr double kMaxEnergyPrice = 1000.0;
// The highest summer exhaust humidity ratio, g/kg (saturated air at 40 °C holds 49 g/kg).
constexpr double kMaxExhaustHumidityRatio = 50.0;

}  // namespace

std::string CheckSeasonClimateInputs(const ClimateInputs& in) {
  // False for an unset value. The finite test is needed because NaN compares false with both
  // bounds and would otherwise pass as in range.
  const auto outside = [](const std::optional<double>& value, double low, double high) {
    return value && (!std::isfinite(*value) || *value < low || *value > high);
  };
  if (outside(in.heatingLimit, -30.0, 60.0)) return "Granica ogrzewania: od -30 do 60 °C";
  // The lower bound of `outside` is inclusive, so 0 needs its own test: 0 % is refused, 100 % is
  // accepted. The two summer inputs below refuse 0 the same way.
  if (outside(in.winterIndoorRh, 0.0, 100.0) || (in.winterIndoorRh && *in.winterIndoorRh <= 0.0))
    return "Wilgotność powietrza wewnętrznego zimą: od 0 do 100 %";
  if (outside(in.summerExhaustRh, 0.0, 100.0) || (in.summerExhaustRh && *in.summerExhaustRh <= 0.0))
    return "Wilgotność powietrza wywiewanego latem: od 0 do 100 %";
  if (outside(in.summerExhaustX, 0.0, kMaxExhaustHumidityRatio) ||
      (in.summerExhaustX && *in.summerExhaustX <= 0.0))
    return "Zawartość wilgoci powietrza wywiewanego latem: od 0 do 50 g/kg";
  if (outside(in.humidifierPrice, 0.0, kMaxEnergyPrice))
    return "Cena energii nawilżania: od 0 do 1000 PLN/kWh";
  // The limit is one price per kWh expressed in the unit of the input: a gigajoule is about 277.78
  // kWh, so 1000 PLN/kWh becomes about 277 778 PLN/GJ. A price of 0 is allowed.
  if (outside(in.heatPrice, 0.0,
              in.heatPriceUnit == HeatPriceUnit::Gigajoule ? kMaxEnergyPrice * kKwhPerGigajoule
                                                           : kMaxEnergyPrice))
    return in.heatPriceUnit == HeatPriceUnit::Gigajoule ? "Cena ciepła: od 0 do 277 778 PLN/GJ"
                                                        : "Cena ciepła: od 0 do 1000 PLN/kWh";
  if (outside(in.weatherAltitude, -500.0, 9000.0)) return "Wysokość stacji: od -500 do 9000 m";
  return {};
}

std::string CheckClimateInputs(const ClimateInputs& in) {
  const Schedule& s = in.schedule;
  // The end hour is exclusive and must lie after the start, so a range can't cross midnight: 8-18
  // and 0-24 pass, 8-8 and 22-6 are refused.
  if (s.fromHour < 0 || s.toHour > kHoursPerDay || s.fromHour >= s.toHour)
    return "Godziny pracy: od 0 do 24, początek przed końcem (np. 8-18)";
  if (!std::isfinite(in.supplySetpoint) || in.supplySetpoint < -30.0 || in.supplySetpoint > 60.0)
    return "Temperatura nawiewu t zad: od -30 do 60 °C";
  if (!std::isfinite(in.exhaustRh) || in.exhaustRh <= 0.0 || in.exhaustRh > 100.0)
    return "Wilgotność powietrza wywiewanego: od 0 do 100 %";
  if (!std::isfinite(in.moistureEfficiency) || in.moistureEfficiency < 0.0 ||
      in.moistureEfficiency > 100.0)
    return "Sprawność odzysku wilgoci: od 0 do 100 %";
  return CheckSeasonClimateInputs(in);
}

// Each operating hour gets one kind and adds its power to the year and to its month. The loop
// gathers only energies and counts; the money comes from FinishOutcome at the end.
ClimateOutcome ComputeClimateYear(const WeatherYear& weather, const SeasonInputs& cold,
                                  const SeasonInputs& heat, const AnnualInputs& annual,
                                  const ClimateInputs& climate, NumberStyle style) {
  if (std::string problem = CheckClimateInputs(climate); !problem.empty()) {
    ClimateOutcome outcome;
    outcome.problem = std::move(problem);
    return outcome;
  }
  const UnitModel model = MakeUnitModel(cold, heat, annual, climate);
  ClimateYear year;
  year.operatingTemperatures.reserve(weather.hours.size());
  const std::vector<double> dayMeans = DailyMeans(weather);
  // Hours past the normal year are ignored, which keeps the hour index passed to MonthOfHour
  // inside the year; a shorter series ends the loop early.
  const int hours = std::min(static_cast<int>(weather.hours.size()), kHoursPerYear);
  for (int h = 0; h < hours; ++h) {
    // Hour 50, for example, is hour 2 of day 2, both counted from 0. A day with no weekday entry
    // is skipped, as the schedule can't be applied to it.
    const auto day = static_cast<std::size_t>(h / kHoursPerDay);
    if (day >= weather.weekdays.size() ||
        !RunsAt(climate.schedule, weather.weekdays[day], h % kHoursPerDay))
      continue;
    const WeatherHour& air = weather.hours[static_cast<std::size_t>(h)];
    const double t = air.dryBulb;
    ++year.operatingHours;
    year.operatingTemperatures.push_back(t);
    MonthEnergy& month = year.months[static_cast<std::size_t>(MonthOfHour(h))];
    // The mean covers the day's 24 hours, including those outside the schedule, so changing the
    // running hours doesn't change which days are heated.
    switch (model.Kind(t, dayMeans[day])) {
      case HourKind::Heating: {
        ++year.heatingHours;
        if (model.Frost(t)) ++year.frostHours;
        // Power in kW over a step of one hour is the same number in kWh, so it is added without a
        // conversion.
        const double q = model.HeatPower(t);
        year.heatKwh += q;
        month.heatKwh += q;
        if (model.winterMoistureFlow > 0.0) {
          const double w = model.WinterMoisturePower(
              OutdoorHumidityRatio(t, air.relativeHumidity, air.pressure), air.pressure);
          year.humidificationKwh += w;
          month.humidificationKwh += w;
        }
        break;
      }
      case HourKind::Cooling: {
        ++year.coolingHours;
        double q = model.ColdPower(t);
        if (model.moistureFlow > 0.0)
          q += model.MoisturePower(OutdoorHumidityRatio(t, air.relativeHumidity, air.pressure),
                                   air.pressure);
        year.coldKwh += q;
        month.coldKwh += q;
        break;
      }
      case HourKind::Bypass:
        ++year.bypassHours;
        // With the heat season on, an hour below the set point lands here because its day is not
        // heated; with it off, such an hour is a plain bypass hour.
        if (model.heatOn && t < model.setpoint) ++year.heatingLimitHours;
        break;
    }
  }
  std::sort(year.operatingTemperatures.begin(), year.operatingTemperatures.end(), std::greater<>());
  return FinishOutcome(std::move(year), cold, heat, annual, climate, style);
}

// The hours are sorted once and the base year is computed once. Only an efficiency cell computes
// the year again; the other cells reuse the base energies and change prices, hours or investment
// around them.
SensitivityTable ComputeClimateSensitivity(const WeatherYear& weather, const SeasonInputs& cold,
                                           const SeasonInputs& heat, const AnnualInputs& annual,
                                           const ClimateInputs& climate) {
  // A cell keeps no warning: the style of the outcomes' texts does not matter.
  constexpr NumberStyle kCells = kScreenNumbers;
  const SortedClimateHours sorted(weather, climate.schedule);
  const ClimateOutcome base = sorted.Compute(cold, heat, annual, climate, kCells);
  return MakeSensitivityTable([&](SensitivityInput input, double factor) {
    SeasonInputs c = cold;
    SeasonInputs h = heat;
    AnnualInputs in = annual;
    ClimateInputs prices = climate;
    // The hours scale the counted year, not the seasons' x1 and x2.
    if (input != SensitivityInput::Hours) VarySensitivityInput(input, factor, c, h, in);
    if (input == SensitivityInput::EnergyPrices) {
      // The year's own prices of heat and humidification vary with e1 and e2.
      if (prices.heatPrice) *prices.heatPrice *= factor;
      if (prices.humidifierPrice) *prices.humidifierPrice *= factor;
    }
    // Takes the varied `h` and `prices` by reference, so it must be called after they are changed:
    // a price factor reaches the counted year here even when the outcome is the base one.
    const auto countedOf = [&](const ClimateOutcome& outcome) -> std::optional<CountedYear> {
      if (!outcome.year) return std::nullopt;
      return CountedYearOf(*outcome.year, h, prices);
    };
    std::optional<CountedYear> counted = countedOf(base);
    // The recovered heat is capped by the set point and held below the frost onset, so it is not
    // proportional to efficiency and can't simply be scaled.
    if (input == SensitivityInput::Efficiency)
      counted = countedOf(sorted.Compute(c, h, in, climate, kCells));
    if (input == SensitivityInput::Hours && counted) {
      // Energies and fan hours scale together while prices stay: a factor of 1.1 turns 2000 fan
      // hours into 2200 and 10 000 kWh of heat into 11 000.
      counted->coldEnergyKwh *= factor;
      counted->heatEnergyKwh *= factor;
      counted->humidificationKwh *= factor;
      counted->fanHours *= factor;
    }
    if (!counted) {
      SensitivityCell cell;
      cell.simplePayback.reason = base.problem.empty() ? "Wynik poza zakresem liczb" : base.problem;
      return cell;
    }
    return SensitivityCellOf(ComputeAnnual(c, h, in, *counted, kCells));
  });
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
  WeatherRead read = ReadWeatherFile(inputs.weatherPath, inputs.weatherAltitude);
  if (!read.year) {
    source.error = std::move(read.error);
    return source;
  }
  // A changed file is still used, and the notice says so. No comparison is made without a stored
  // checksum, and no notice is given when the file's checksum can't be obtained.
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

// Doesn't open the weather file, so it gives a name even when loading would fail. The station goes
// first if both are set, and one that isn't found is named by its text from the inputs.
std::string WeatherSourceLabel(const ClimateInputs& inputs) {
  if (!inputs.station.empty()) {
    if (const Station* station = FindStation(inputs.station))
      return StationYear(*station).sourceLabel;
    return "stacja „" + inputs.station + "”";
  }
  return "plik pogodowy „" + inputs.weatherPath + "”";
}

}  // namespace zarvik
