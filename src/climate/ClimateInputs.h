// The inputs of the climate year: the method, the weather source, the schedule and the unit's
// settings that the design method does not have.
#pragma once

#include <optional>
#include <string>

#include "Schedule.h"

namespace zarvik {

// How the year is counted: the design condition times the season's hours (the default), or
// hour by hour over a weather year.
enum class YearMethod { Design, Climate };

inline constexpr double kDefaultSupplySetpoint = 20.0;     // °C
inline constexpr double kDefaultExhaustRh = 40.0;          // %
inline constexpr double kDefaultMoistureEfficiency = 0.0;  // %, a plate exchanger
// The heating limit: on a day whose mean outdoor temperature is at or above it the supply air is
// not heated. 15 °C is the heating threshold of Eurostat's heating degree-days.
inline constexpr double kDefaultHeatingLimit = 15.0;  // °C
// The exhaust air in summer: an air-conditioned room at the cold season's T wew, 50 % RH (inside
// the 25-60 % band of EN 16798-1:2019, table B.7, category II).
inline constexpr double kDefaultSummerExhaustRh = 50.0;  // %
inline constexpr double kKwhPerGigajoule = 1.0e6 / 3600.0;

// The unit a heat price is given in: PLN/kWh or PLN/GJ (a district-heating tariff).
enum class HeatPriceUnit { Kwh, Gigajoule };

// The inputs of the climate year. The weather source is a built-in station (its name) or a
// weather file (its path and the SHA-256 of its bytes when it was chosen); one of them only.
struct ClimateInputs {
  YearMethod method = YearMethod::Design;
  std::string station;
  std::string weatherPath;
  std::string weatherChecksum;
  Schedule schedule;
  double supplySetpoint = kDefaultSupplySetpoint;  // t_zad, °C
  bool frostProtection = true;
  double exhaustRh = kDefaultExhaustRh;                    // %, of the heat season's exhaust air
  double moistureEfficiency = kDefaultMoistureEfficiency;  // ε_x, %, summer and winter
  // Heating only on days whose mean outdoor temperature is below this (°C); nullopt: all year.
  std::optional<double> heatingLimit = kDefaultHeatingLimit;
  // The indoor RH kept by a humidifier in winter, at the heat season's T wew (%); nullopt: the
  // building is not humidified and no moisture is recovered in winter.
  std::optional<double> winterIndoorRh = std::nullopt;
  // The price of the humidification saved, PLN/kWh; nullopt: the heat season's e2 (a steam
  // humidifier on electricity).
  std::optional<double> humidifierPrice = std::nullopt;
  // The exhaust air's RH in summer at the cold season's T wew (%); nullopt: the humidity ratio
  // of the cold season's T wew and i naw.
  std::optional<double> summerExhaustRh = kDefaultSummerExhaustRh;
  // The exhaust air's humidity ratio in summer (g/kg); given, it replaces summerExhaustRh.
  std::optional<double> summerExhaustX = std::nullopt;
  // The price of the recovered heat in `heatPriceUnit`; nullopt: the heat season's e1.
  std::optional<double> heatPrice = std::nullopt;
  HeatPriceUnit heatPriceUnit = HeatPriceUnit::Kwh;
  // The altitude of a weather file's station (m), for a file without pressure; nullopt: sea level.
  std::optional<double> weatherAltitude = std::nullopt;

  bool operator==(const ClimateInputs&) const = default;
};

// The inputs a case file saved before the heating limit, the summer exhaust humidity and the
// heat price existed is computed with: heating all year, the exhaust humidity from i naw, heat at
// e1. They give such a file the figures it was saved with.
inline ClimateInputs EarlierClimateInputs() {
  ClimateInputs inputs;
  inputs.heatingLimit.reset();
  inputs.summerExhaustRh.reset();
  return inputs;
}

// The heat price in PLN/kWh, or nullopt when the inputs leave it to e1.
inline std::optional<double> HeatPricePerKwh(const ClimateInputs& inputs) {
  if (!inputs.heatPrice) return std::nullopt;
  return inputs.heatPriceUnit == HeatPriceUnit::Gigajoule ? *inputs.heatPrice / kKwhPerGigajoule
                                                          : *inputs.heatPrice;
}

}  // namespace zarvik
