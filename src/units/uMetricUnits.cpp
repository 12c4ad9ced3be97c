// The nine quantity classes: unit names and conversions to and from each class's base unit.
//
// Conversions are evaluated left to right in extended precision (long double) and rounded to
// double only when stored or returned.
#include "uMetricUnits.h"

#include <array>
#include <cstddef>

namespace zarvik {
namespace {

using Real = long double;

// The factors carry the L suffix so that they start as long double; without it each would first be
// rounded to double and the extra precision of the conversions would be lost.
constexpr Real kKelvinOffset = 273.15L;
// This is 0 °C on the Rankine scale, 459.67 + 32, so it is added after the 9/5 scaling with no
// separate 32.
constexpr Real kRankineOffset = 491.67L;
constexpr Real kCubicFoot = 0.028316846592L;     // m^3 per ft^3
constexpr Real kCubicInch = 0.000016387064L;     // m^3 per in^3
constexpr Real kPound = 0.45359237L;             // kg per lb
constexpr Real kKilocalorie = 4.1868L;           // kJ per kcal
constexpr Real kGravity = 9.80665L;              // J per kgf*m
// The product of 0.3048 m per ft and 0.45359237 kg per lb. It leads to kgf*m and not to joules, so
// the energy conversion also needs kGravity.
constexpr Real kFootPound = 0.138254954376L;     // kgf*m per ft*lbf
// Enthalpy, power and energy all use this factor, so a change here moves the figures of all three
// classes.
constexpr Real kBtuPerKwh = 3412.0L;             // also BTU/h per kW
constexpr Real kBtuPerTon = 12000.0L;            // BTU/h per refrigeration ton
constexpr Real kHorsepower = 0.7457L;            // kW per HP
constexpr Real kMetricHorsepower = 0.73549875L;  // kW per KM

// The selected index when it is one of the class's units, 0 otherwise.
template <std::size_t N>
std::size_t Selected(std::int32_t unitIndex) {
  // The result is always below N, which lets callers index a table with it directly. With N = 5,
  // index 4 stays 4, while 5 and -1 both give 0. The sign is tested before the cast, so a negative
  // index is never compared as a huge unsigned number.
  return unitIndex > 0 && static_cast<std::size_t>(unitIndex) < N
             ? static_cast<std::size_t>(unitIndex)
             : 0;
}

// The returned view points into a string literal, so it stays valid after the quantity object is
// gone.
template <std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, std::int32_t unitIndex) {
  return names[Selected<N>(unitIndex)];
}

// In each table the position of a name is its unit index, and case k of the class's GetValue and
// SetValue must convert entry k. A name added without its cases would fall into default and show
// the base value under the new name. Reordering a table also changes what the '1' characters of
// UnitMasks select.
constexpr std::array<std::string_view, 5> kTemperatureNames{"°C", "°K", "°F", "°Ran", "°Re"};
constexpr std::array<std::string_view, 7> kAirFlowNames{"m^3/h",  "m^3/s",    "cm^3/s", "m^3/min",
                                                        "ft^3/h", "ft^3/min", "ft^3/s"};
constexpr std::array<std::string_view, 4> kDensityNames{"kg/m^3", "lb/ft^3", "g/cm^3", "lb/in^3"};
constexpr std::array<std::string_view, 3> kEnthalpyNames{"kJ/kg", "BTU/lb", "kcal/kg"};
constexpr std::array<std::string_view, 1> kPercentageNames{"%"};
constexpr std::array<std::string_view, 3> kTimeNames{"h", "min", "s"};
// The power masks of UnitStandards.cpp have nine characters, one for each entry here. Under IP,
// "010011001" has its fourth '1' at position 8, so drop-down item 3 selects the refrigeration ton.
constexpr std::array<std::string_view, 9> kPowerNames{
    "kW", "BTU/h", "kcal/h", "W", "HP", "KM", "cal/s", "Mcal/h", "Ton (Refrig.)"};
constexpr std::array<std::string_view, 3> kMoneyNames{"PLN", "EUR", "$"};
constexpr std::array<std::string_view, 8> kEnergyNames{"kWh", "KJ",    "Kcal", "Kg*m",
                                                       "Btu", "ft*lb", "J",    "MJ"};

// The one place where a converted value is narrowed. Intermediate steps stay in Real, so a chain
// of factors is rounded to double once and not after each step.
double Stored(Real value) { return static_cast<double>(value); }

}  // namespace

// --- temperature, base °C ---------------------------------------------------------------------
std::string_view TTemperatureClass::UnitName() const {
  return NameOf(kTemperatureNames, UnitIndex);
}
// Taken from the table, so the count follows when a name is added; the other classes do the same.
int TTemperatureClass::UnitCount() const { return static_cast<int>(kTemperatureNames.size()); }
// Switching on Selected and not on UnitIndex keeps number and name in step: an index outside the
// table gives the base unit in both. Index 0 has no case of its own and returns BaseValue
// unchanged.
double TTemperatureClass::GetValue() const {
  const Real b = BaseValue;
  switch (Selected<kTemperatureNames.size()>(UnitIndex)) {
    case 1: return Stored(b + kKelvinOffset);
    // b is a Real and is multiplied by 9 first, so no integer division 9 / 5 takes place. 24 °C
    // gives 216 / 5 + 32 = 75.2 °F.
    case 2: return Stored(b * 9 / 5 + 32);
    case 3: return Stored(b * 9 / 5 + kRankineOffset);
    // The scale has 80 degrees where Celsius has 100, so 100 °C gives 80.
    case 4: return Stored(b * 4 / 5);
    default: return BaseValue;
  }
}
// Inverts GetValue under the same UnitIndex. The index must be set before the call, because it
// decides how the number is read; changing it afterwards only changes how the stored BaseValue is
// shown.
void TTemperatureClass::SetValue(double value) {
  const Real x = value;
  switch (Selected<kTemperatureNames.size()>(UnitIndex)) {
    case 1: BaseValue = Stored(x - kKelvinOffset); break;
    // The offset comes off before the scaling, the reverse of GetValue: 75.2 °F gives 43.2 * 5 / 9
    // = 24 °C.
    case 2: BaseValue = Stored((x - 32) * 5 / 9); break;
    case 3: BaseValue = Stored((x - kRankineOffset) * 5 / 9); break;
    case 4: BaseValue = Stored(x * 5 / 4); break;
    default: BaseValue = value; break;
  }
}

// --- air flow, base m^3/h ---------------------------------------------------------------------
std::string_view TAirFlowClass::UnitName() const { return NameOf(kAirFlowNames, UnitIndex); }
int TAirFlowClass::UnitCount() const { return static_cast<int>(kAirFlowNames.size()); }
double TAirFlowClass::GetValue() const {
  const Real b = BaseValue;
  switch (Selected<kAirFlowNames.size()>(UnitIndex)) {
    case 1: return Stored(b / 3600);
    // 3600 m^3/h is 1 m^3/s, which gives 1000000 cm^3/s.
    case 2: return Stored(b * 1000000 / 3600);
    case 3: return Stored(b / 60);
    case 4: return Stored(b / kCubicFoot);
    case 5: return Stored(b / kCubicFoot / 60);
    // The volume is turned into cubic feet first and the hour into seconds second; SetValue
    // multiplies by the same two factors.
    case 6: return Stored(b / kCubicFoot / 3600);
    default: return BaseValue;
  }
}
void TAirFlowClass::SetValue(double value) {
  const Real x = value;
  switch (Selected<kAirFlowNames.size()>(UnitIndex)) {
    case 1: BaseValue = Stored(x * 3600); break;
    case 2: BaseValue = Stored(x / 1000000 * 3600); break;
    case 3: BaseValue = Stored(x * 60); break;
    case 4: BaseValue = Stored(x * kCubicFoot); break;
    case 5: BaseValue = Stored(x * kCubicFoot * 60); break;
    case 6: BaseValue = Stored(x * kCubicFoot * 3600); break;
    default: BaseValue = value; break;
  }
}

// --- density, base kg/m^3 ---------------------------------------------------------------------
std::string_view TDensityClass::UnitName() const { return NameOf(kDensityNames, UnitIndex); }
int TDensityClass::UnitCount() const { return static_cast<int>(kDensityNames.size()); }
double TDensityClass::GetValue() const {
  const Real b = BaseValue;
  switch (Selected<kDensityNames.size()>(UnitIndex)) {
    // Dividing by kPound turns kg into lb, and multiplying by kCubicFoot turns "per m^3" into "per
    // ft^3". 1.2 kg/m^3 gives about 0.0749 lb/ft^3.
    case 1: return Stored(b / kPound * kCubicFoot);
    // 1 g/cm^3 is 1000 kg/m^3, so 1.2 kg/m^3 gives 0.0012.
    case 2: return Stored(b / 1000);
    case 3: return Stored(b / kPound * kCubicInch);
    default: return BaseValue;
  }
}
void TDensityClass::SetValue(double value) {
  const Real x = value;
  switch (Selected<kDensityNames.size()>(UnitIndex)) {
    case 1: BaseValue = Stored(x * kPound / kCubicFoot); break;
    case 2: BaseValue = Stored(x * 1000); break;
    case 3: BaseValue = Stored(x * kPound / kCubicInch); break;
    default: BaseValue = value; break;
  }
}

// --- specific enthalpy, base kJ/kg ------------------------------------------------------------
std::string_view TEnthalpyClass::UnitName() const { return NameOf(kEnthalpyNames, UnitIndex); }
int TEnthalpyClass::UnitCount() const { return static_cast<int>(kEnthalpyNames.size()); }
double TEnthalpyClass::GetValue() const {
  const Real b = BaseValue;
  switch (Selected<kEnthalpyNames.size()>(UnitIndex)) {
    // Dividing by 3600 turns kJ into kWh, kBtuPerKwh turns that into BTU, and kPound turns "per
    // kg" into "per lb". 100 kJ/kg gives about 42.99 BTU/lb.
    case 1: return Stored(b * kBtuPerKwh * kPound / 3600);
    case 2: return Stored(b / kKilocalorie);
    default: return BaseValue;
  }
}
void TEnthalpyClass::SetValue(double value) {
  const Real x = value;
  switch (Selected<kEnthalpyNames.size()>(UnitIndex)) {
    // Undoes the three factors of GetValue one by one. Both directions must use the same
    // constants, or a value would drift when it is entered and shown again.
    case 1: BaseValue = Stored(x / kBtuPerKwh / kPound * 3600); break;
    case 2: BaseValue = Stored(x * kKilocalorie); break;
    default: BaseValue = value; break;
  }
}

// --- percentage: one unit, whatever the index -------------------------------------------------
std::string_view TPercentageClass::UnitName() const { return kPercentageNames[0]; }
int TPercentageClass::UnitCount() const { return static_cast<int>(kPercentageNames.size()); }
// UnitIndex plays no part in this class, so a leftover index from another quantity can neither
// scale the value nor reach past the one-entry name table.
double TPercentageClass::GetValue() const { return BaseValue; }
void TPercentageClass::SetValue(double value) { BaseValue = value; }

// --- time, base h -----------------------------------------------------------------------------
std::string_view TTimeClass::UnitName() const { return NameOf(kTimeNames, UnitIndex); }
int TTimeClass::UnitCount() const { return static_cast<int>(kTimeNames.size()); }
// The base is the hour, so the smaller units multiply: 1.5 h gives 90 min or 5400 s.
double TTimeClass::GetValue() const {
  const Real b = BaseValue;
  switch (Selected<kTimeNames.size()>(UnitIndex)) {
    case 1: return Stored(b * 60);
    case 2: return Stored(b * 3600);
    default: return BaseValue;
  }
}
void TTimeClass::SetValue(double value) {
  const Real x = value;
  switch (Selected<kTimeNames.size()>(UnitIndex)) {
    case 1: BaseValue = Stored(x / 60); break;
    case 2: BaseValue = Stored(x / 3600); break;
    default: BaseValue = value; break;
  }
}

// --- power, base kW ---------------------------------------------------------------------------
std::string_view TPowerClass::UnitName() const { return NameOf(kPowerNames, UnitIndex); }
int TPowerClass::UnitCount() const { return static_cast<int>(kPowerNames.size()); }
double TPowerClass::GetValue() const {
  const Real b = BaseValue;
  switch (Selected<kPowerNames.size()>(UnitIndex)) {
    case 1: return Stored(b * kBtuPerKwh);
    // 1 kW is 3600 kJ per hour, and dividing by the kJ in a kcal gives about 859.8 kcal/h.
    case 2: return Stored(b * 3600 / kKilocalorie);
    case 3: return Stored(b * 1000);
    case 4: return Stored(b / kHorsepower);
    case 5: return Stored(b / kMetricHorsepower);
    // 1 kW is 1000 J/s. A cal has as many joules as a kcal has kilojoules, so kKilocalorie serves
    // here too and gives about 238.8 cal/s.
    case 6: return Stored(b * 1000 / kKilocalorie);
    // 1 kW is 3.6 MJ per hour, and a Mcal has as many MJ as a kcal has kJ, which gives about 0.86
    // Mcal/h. The suffix on 3.6L matters, because 3.6 has no exact binary form.
    case 7: return Stored(b * 3.6L / kKilocalorie);
    // Goes through BTU/h: 15 kW is 51180 BTU/h, and divided by 12000 that is 4.265 tons.
    case 8: return Stored(b * kBtuPerKwh / kBtuPerTon);
    default: return BaseValue;
  }
}
void TPowerClass::SetValue(double value) {
  const Real x = value;
  switch (Selected<kPowerNames.size()>(UnitIndex)) {
    case 1: BaseValue = Stored(x / kBtuPerKwh); break;
    case 2: BaseValue = Stored(x / 3600 * kKilocalorie); break;
    case 3: BaseValue = Stored(x / 1000); break;
    case 4: BaseValue = Stored(x * kHorsepower); break;
    case 5: BaseValue = Stored(x * kMetricHorsepower); break;
    case 6: BaseValue = Stored(x / 1000 * kKilocalorie); break;
    case 7: BaseValue = Stored(x / 3.6L * kKilocalorie); break;
    case 8: BaseValue = Stored(x / kBtuPerKwh * kBtuPerTon); break;
    default: BaseValue = value; break;
  }
}

// --- money: the units are labels only, no exchange rate ---------------------------------------
std::string_view TMoneyClass::UnitName() const { return NameOf(kMoneyNames, UnitIndex); }
int TMoneyClass::UnitCount() const { return static_cast<int>(kMoneyNames.size()); }
// Choosing another currency leaves the number as it is and changes only the label, so 100 PLN
// becomes 100 EUR.
double TMoneyClass::GetValue() const { return BaseValue; }
void TMoneyClass::SetValue(double value) { BaseValue = value; }

// --- energy, base kWh -------------------------------------------------------------------------
std::string_view TEnergyClass::UnitName() const { return NameOf(kEnergyNames, UnitIndex); }
int TEnergyClass::UnitCount() const { return static_cast<int>(kEnergyNames.size()); }
double TEnergyClass::GetValue() const {
  const Real b = BaseValue;
  switch (Selected<kEnergyNames.size()>(UnitIndex)) {
    case 1: return Stored(b * 3600);
    case 2: return Stored(b * 3600 / kKilocalorie);
    // kWh becomes joules through 3600 * 1000, and dividing by the joules in a kgf*m gives about
    // 367098 for 1 kWh.
    case 3: return Stored(b * 3600 * 1000 / kGravity);
    case 4: return Stored(b * kBtuPerKwh);
    // Continues from kgf*m to ft*lbf, so it needs kFootPound on top of the steps of case 3; 1 kWh
    // gives about 2655224.
    case 5: return Stored(b * 3600 * 1000 / kGravity / kFootPound);
    case 6: return Stored(b * 3600 * 1000);
    case 7: return Stored(b * 3600 / 1000);
    default: return BaseValue;
  }
}
void TEnergyClass::SetValue(double value) {
  const Real x = value;
  switch (Selected<kEnergyNames.size()>(UnitIndex)) {
    case 1: BaseValue = Stored(x / 3600); break;
    case 2: BaseValue = Stored(x / 3600 * kKilocalorie); break;
    case 3: BaseValue = Stored(x / 3600 / 1000 * kGravity); break;
    case 4: BaseValue = Stored(x / kBtuPerKwh); break;
    // Both factors that GetValue divides by are multiplied back here; leaving out kFootPound would
    // read the input as kgf*m.
    case 5: BaseValue = Stored(x / 3600 / 1000 * kGravity * kFootPound); break;
    case 6: BaseValue = Stored(x / 3600 / 1000); break;
    case 7: BaseValue = Stored(x / 3600 * 1000); break;
    default: BaseValue = value; break;
  }
}

}  // namespace zarvik
