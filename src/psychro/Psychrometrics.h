// Moist-air properties at a barometric pressure: saturation, humidity ratio, enthalpy and the rest.
//
// Units throughout: temperatures in °C, pressures in Pa, humidity ratio in kg of water per kg of
// dry air, enthalpy in kJ per kg of dry air, density in kg of moist air per m^3, relative
// humidity in percent. Ideal-gas relations; no enhancement factor.
#pragma once

#include <optional>
#include <string>

namespace zarvik {

// The range of dry-bulb temperatures a state may have.
inline constexpr double kMinDryBulb = -60.0;
inline constexpr double kMaxDryBulb = 90.0;
// The range of the saturation-pressure correlations, and so of dew points and wet bulbs.
inline constexpr double kMinSaturationTemperature = -100.0;
// The triple point of water: saturation over ice below it, over liquid water from it upwards.
inline constexpr double kTriplePoint = 0.01;
// Standard sea-level pressure.
inline constexpr double kStandardPressure = 101325.0;
// Site ranges: altitude in m, typed barometric pressure in Pa.
inline constexpr double kMinAltitude = -500.0;
inline constexpr double kMaxAltitude = 11000.0;
inline constexpr double kMinPressure = 20000.0;
inline constexpr double kMaxPressure = 120000.0;

// Saturation pressure of water vapour at t (Hyland-Wexler): over ice below the triple point,
// over liquid water from it. Meaningful from -100 °C to 200 °C.
double SaturationPressure(double t);

// Humidity ratio of air whose water vapour has the partial pressure pw, at the pressure p.
double HumidityRatioFromVapourPressure(double pw, double p);
// Partial pressure of the water vapour of air with the humidity ratio x at the pressure p.
double VapourPressureFromHumidityRatio(double x, double p);
// Humidity ratio of saturated air at t and p.
double SaturationHumidityRatio(double t, double p);
// Specific enthalpy of moist air; zero for dry air at 0 °C.
double Enthalpy(double t, double x);
// The dry-bulb temperature at which air of humidity ratio x has the enthalpy h.
double DryBulbFromEnthalpy(double h, double x);
// Density of moist air (dry air and its water vapour) at t, x and p.
double MoistAirDensity(double t, double x, double p);
// Humidity ratio that the psychrometric equation gives for a dry bulb t and a wet bulb twb
// (over ice when the wet bulb is below the triple point). Negative when twb is too low for any
// real air.
double HumidityRatioFromWetBulb(double t, double twb, double p);
// Barometric pressure of the standard atmosphere at an altitude in m.
double StandardAtmospherePressure(double altitude);

// Dew point (frost point below the triple point) of vapour at the partial pressure pw; nullopt
// when it lies below the correlations' range (nearly dry air).
std::optional<double> DewPoint(double pw);
// Wet-bulb temperature of air at t with the humidity ratio x, at p; nullopt when it would lie
// below the correlations' range.
std::optional<double> WetBulb(double t, double x, double p);

// What, besides the dry bulb, fixes the state of the air.
enum class HumidityKind {
  RelativeHumidity = 0,  // percent
  WetBulb = 1,           // °C
  DewPoint = 2,          // °C
  HumidityRatio = 3,     // g/kg
};

// A state as typed: the dry bulb and one humidity figure in the unit of its kind.
struct AirStateInput {
  double dryBulb = 20.0;
  HumidityKind kind = HumidityKind::RelativeHumidity;
  double humidity = 50.0;

  bool operator==(const AirStateInput&) const = default;
};

// Every property of one state.
struct AirProperties {
  double dryBulb = 0.0;            // °C
  double relativeHumidity = 0.0;   // %
  double humidityRatio = 0.0;      // kg/kg
  double enthalpy = 0.0;           // kJ/kg
  std::optional<double> dewPoint;  // °C; absent for nearly dry air
  std::optional<double> wetBulb;   // °C; absent below the correlations' range
  double density = 0.0;            // kg/m^3
  double pressure = 0.0;           // Pa
  double vapourPressure = 0.0;     // Pa
};

// The properties, or a Polish message saying why the input describes no real air.
struct AirOutcome {
  std::optional<AirProperties> properties;
  std::string error;
};

// The moist-air state that `stateInput` describes, at the barometric pressure p (Pa).
AirOutcome ComputeAir(const AirStateInput& stateInput, double p);

// The barometric pressure of a site, or a Polish message.
struct PressureOutcome {
  std::optional<double> pressure;
  std::string error;
};
PressureOutcome PressureAtAltitude(double altitude);
PressureOutcome CheckedPressure(double pressure);

}  // namespace zarvik
