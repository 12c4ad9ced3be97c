// Moist-air units: temperature, enthalpy and density through the program's quantity classes; the
// humidity ratio, the pressure and the altitude, which no input of the calculator has, here.
#include "AirUnits.h"

#include "uMetricUnits.h"

namespace zarvik {
namespace {

// Converts moist-air figures between their base units and the units shown, and gives the matching
// unit names and decimals. Each conversion switches on the quantity: three quantities go through a
// temporary quantity object, the others through a factor or unchanged. The two directions must use
// the same unit index or factor, or a typed figure would not come back as it was shown. No state
// is kept; the ip flag alone picks the standard.
constexpr double kGrainsPerGram = 7.0;  // 7000 gr per lb, 1000 g per kg
constexpr double kPascalPerInchOfMercury = 3386.389;
constexpr double kMetresPerFoot = 0.3048;

// Unit indices of the quantity classes under IP.
constexpr int kFahrenheit = 2;
constexpr int kBtuPerPound = 1;
constexpr int kPoundPerCubicFoot = 1;

// Index 0 stands for the base unit, used whenever ip is false. The value enters through BaseValue
// and leaves through GetValue, which reads it in the unit selected before.
template <class Class>
double ClassToDisplay(double base, int ipIndex, bool ip) {
  Class quantity;
  quantity.UnitIndex = ip ? ipIndex : 0;
  quantity.BaseValue = base;
  return quantity.GetValue();
}

// The reverse path of ClassToDisplay: the unit index has to be set before SetValue, because the
// shown number is read in that unit.
template <class Class>
double ClassFromDisplay(double shown, int ipIndex, bool ip) {
  Class quantity;
  quantity.UnitIndex = ip ? ipIndex : 0;
  quantity.SetValue(shown);
  return quantity.BaseValue;
}

template <class Class>
std::string_view ClassUnitName(int ipIndex, bool ip) {
  Class quantity;
  quantity.UnitIndex = ip ? ipIndex : 0;
  return quantity.UnitName();
}

}  // namespace

double ToDisplayUnit(AirQuantity quantity, double base, bool ip) {
  switch (quantity) {
    case AirQuantity::Temperature: return ClassToDisplay<TTemperatureClass>(base, kFahrenheit, ip);
    case AirQuantity::Enthalpy: return ClassToDisplay<TEnthalpyClass>(base, kBtuPerPound, ip);
    case AirQuantity::Density: return ClassToDisplay<TDensityClass>(base, kPoundPerCubicFoot, ip);
    // The base here is g/kg, while AirProperties holds kg/kg, so a computed ratio needs a factor
    // of 1000 first. For example, 7.5 g/kg gives 52.5 gr/lb.
    case AirQuantity::HumidityRatio: return ip ? base * kGrainsPerGram : base;
    // Standard pressure, 101325 Pa, gives about 29.921 inHg.
    case AirQuantity::Pressure: return ip ? base / kPascalPerInchOfMercury : base;
    case AirQuantity::Altitude: return ip ? base / kMetresPerFoot : base;
    case AirQuantity::Humidity:
    default: return base;
  }
}

double FromDisplayUnit(AirQuantity quantity, double shown, bool ip) {
  switch (quantity) {
    case AirQuantity::Temperature:
      return ClassFromDisplay<TTemperatureClass>(shown, kFahrenheit, ip);
    case AirQuantity::Enthalpy: return ClassFromDisplay<TEnthalpyClass>(shown, kBtuPerPound, ip);
    case AirQuantity::Density:
      return ClassFromDisplay<TDensityClass>(shown, kPoundPerCubicFoot, ip);
    case AirQuantity::HumidityRatio: return ip ? shown / kGrainsPerGram : shown;
    case AirQuantity::Pressure: return ip ? shown * kPascalPerInchOfMercury : shown;
    case AirQuantity::Altitude: return ip ? shown * kMetresPerFoot : shown;
    case AirQuantity::Humidity:
    default: return shown;
  }
}

std::string_view DisplayUnitName(AirQuantity quantity, bool ip) {
  switch (quantity) {
    case AirQuantity::Temperature: return ClassUnitName<TTemperatureClass>(kFahrenheit, ip);
    case AirQuantity::Enthalpy: return ClassUnitName<TEnthalpyClass>(kBtuPerPound, ip);
    case AirQuantity::Density: return ClassUnitName<TDensityClass>(kPoundPerCubicFoot, ip);
    case AirQuantity::HumidityRatio: return ip ? "gr/lb" : "g/kg";
    case AirQuantity::Pressure: return ip ? "inHg" : "Pa";
    case AirQuantity::Altitude: return ip ? "ft" : "m";
    case AirQuantity::Humidity:
    default: return "%";
  }
}

int DisplayDecimals(AirQuantity quantity, bool ip) {
  switch (quantity) {
    case AirQuantity::Temperature: return 2;
    case AirQuantity::Humidity: return 1;
    case AirQuantity::HumidityRatio: return ip ? 1 : 2;
    case AirQuantity::Enthalpy: return 2;
    // The IP figure is about sixteen times smaller, so it gets one more decimal: 1.2 kg/m^3 is
    // about 0.0749 lb/ft^3.
    case AirQuantity::Density: return ip ? 4 : 3;
    case AirQuantity::Pressure: return ip ? 3 : 0;
    case AirQuantity::Altitude:
    default: return 0;
  }
}

// Lets a typed humidity figure be converted by its kind: wet bulb and dew point follow the
// temperature units, while relative humidity passes through unchanged.
AirQuantity QuantityOfHumidity(HumidityKind kind) {
  switch (kind) {
    case HumidityKind::WetBulb:
    case HumidityKind::DewPoint: return AirQuantity::Temperature;
    case HumidityKind::HumidityRatio: return AirQuantity::HumidityRatio;
    case HumidityKind::RelativeHumidity:
    default: return AirQuantity::Humidity;
  }
}

}  // namespace zarvik
