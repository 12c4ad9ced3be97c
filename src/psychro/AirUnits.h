// Units of the moist-air figures under the ISO and IP standards, and conversions to and from them.
#pragma once

#include <string_view>

#include "Psychrometrics.h"

namespace zarvik {

enum class AirQuantity {
  Temperature,    // °C | °F
  Humidity,       // relative humidity, % under both
  HumidityRatio,  // g/kg | gr/lb
  Enthalpy,       // kJ/kg | BTU/lb (the program's BTU/lb: zero at 0 °C like kJ/kg)
  Density,        // kg/m^3 | lb/ft^3
  Pressure,       // Pa | inHg
  Altitude,       // m | ft
};

// The quantity a humidity figure of the kind is: a temperature, a relative humidity or a ratio.
AirQuantity QuantityOfHumidity(HumidityKind kind);

// The value given in the base unit (°C, %, g/kg, kJ/kg, kg/m^3, Pa, m) in the standard's unit.
double ToDisplayUnit(AirQuantity quantity, double base, bool ip);
// The value given in the standard's unit in the base unit.
double FromDisplayUnit(AirQuantity quantity, double shown, bool ip);
std::string_view DisplayUnitName(AirQuantity quantity, bool ip);
// Decimal places a figure of the quantity is shown with.
int DisplayDecimals(AirQuantity quantity, bool ip);

// What is shown in place of a temperature that does not exist: the dew point of bone-dry air and
// a wet bulb below the range of the correlations.
inline constexpr std::string_view kNoDewPointText = "brak (powietrze suche)";
inline constexpr std::string_view kNoWetBulbText = "poniżej zakresu";

}  // namespace zarvik
