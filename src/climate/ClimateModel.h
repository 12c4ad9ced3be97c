// The unit seen by the climate year: what one hour of outdoor air gives, shared by the hourly
// loop and the sorted hours. Internal to the climate library.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "AnnualInputs.h"
#include "ClimateInputs.h"
#include "ClimateOutcome.h"
#include "NumberText.h"
#include "WeatherYear.h"

namespace zarvik::climate_detail {

inline constexpr double kAirSpecificHeat = 1.005;  // kJ/(kg K), as the window computes
inline constexpr double kLatentHeat = 2501.0;      // kJ/kg, water vapour at 0 °C
inline constexpr double kSecondsPerHour = 3600.0;

enum class HourKind { Heating, Cooling, Bypass };

struct UnitModel {
  bool heatOn = false;
  bool coldOn = false;
  double setpoint = kDefaultSupplySetpoint;
  // Heat season: m c (kW/K), n t as a fraction, T wew.
  double heatMc = 0.0;
  double heatEfficiency = 0.0;
  double heatExhaust = 0.0;
  std::optional<double> frostOnset;  // set only with frost protection on and the heat season on
  // Cold season.
  double coldMc = 0.0;
  double coldEfficiency = 0.0;
  double coldExhaust = 0.0;
  // Sorption in cooling hours: m ε_x (kg/s) and the exhaust air's humidity ratio: of its vapour
  // pressure at the hour's pressure when the summer exhaust RH is given, else a fixed one.
  double moistureFlow = 0.0;
  double exhaustHumidityRatio = 0.0;
  std::optional<double> exhaustVapourPressure;  // Pa
  // Heating only on days whose mean is below this; nullopt: every day.
  std::optional<double> heatingLimit;
  // Winter moisture recovery in heating hours: m ε_x of the heat season (kg/s), 0 without it, and
  // the vapour pressure of the indoor air the humidifier keeps (Pa).
  double winterMoistureFlow = 0.0;
  double winterAirFlow = 0.0;  // m of the heat season, kg/s
  double indoorVapourPressure = 0.0;

  // Cooling hours lie above this temperature (never below the set point).
  [[nodiscard]] double CoolingLimit() const;
  // The kind of an hour at t on a day of mean `dayMean`.
  [[nodiscard]] HourKind Kind(double t, double dayMean) const;
  // True when a day of that mean is heated.
  [[nodiscard]] bool HeatingDay(double dayMean) const;
  // Recovered heat of a heating hour at t, kW (frost hold included), never below 0.
  [[nodiscard]] double HeatPower(double t) const;
  // The same without the frost hold.
  [[nodiscard]] double UnheldHeatPower(double t) const;
  // Sensible recovered cold of a cooling hour at t, kW.
  [[nodiscard]] double ColdPower(double t) const;
  // Latent recovered cold of a cooling hour with the outdoor humidity ratio x at pressure p, kW.
  [[nodiscard]] double MoisturePower(double x, double p) const;
  // Humidification saved in a heating hour with the outdoor humidity ratio x at pressure p, kW:
  // ε_x of what the humidifier adds to bring the outdoor air to the indoor humidity.
  [[nodiscard]] double WinterMoisturePower(double x, double p) const;
  [[nodiscard]] bool Frost(double t) const;
};

// The model of the seasons' inputs (base units) and the climate inputs.
UnitModel MakeUnitModel(const SeasonInputs& cold, const SeasonInputs& heat,
                        const AnnualInputs& annual, const ClimateInputs& climate);

// Humidity ratio of outdoor air at t, RH (%) and p (Pa).
double OutdoorHumidityRatio(double t, double relativeHumidity, double pressure);

// The mean outdoor temperature of each day of the year (of all its 24 hours).
std::vector<double> DailyMeans(const WeatherYear& weather);

// What the money is counted on: the year's energies, its heat price and its humidification.
CountedYear CountedYearOf(const ClimateYear& year, const SeasonInputs& heat,
                          const ClimateInputs& climate);

// The design method, the money on the counted year and the problem text; `year` is filled in.
// The warnings' numbers are written in `style`.
ClimateOutcome FinishOutcome(ClimateYear year, const SeasonInputs& cold, const SeasonInputs& heat,
                             const AnnualInputs& annual, const ClimateInputs& climate,
                             NumberStyle style);
// The same with the model of those inputs already made (MakeUnitModel); without `compareDesign`
// the design method's outcome and energy are left empty.
ClimateOutcome FinishOutcome(ClimateYear year, const UnitModel& model, const SeasonInputs& cold,
                             const SeasonInputs& heat, const AnnualInputs& annual,
                             const ClimateInputs& climate, NumberStyle style,
                             bool compareDesign = true);

}  // namespace zarvik::climate_detail
