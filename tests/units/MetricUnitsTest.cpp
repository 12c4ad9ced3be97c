// Quantity classes: unit names, conversions both ways, and the out-of-range unit index rule.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "uMetricUnits.h"

namespace zarvik {
namespace {

using Factory = std::function<std::unique_ptr<TMetricClass>()>;

// Parameter rows are copied by the test framework, and a unique_ptr cannot be, so a row carries
// this callable instead of an object. Each call builds a fresh T, which keeps a unit or base value
// set in one test out of the next.
template <class T>
Factory Of() {
  return [] { return std::make_unique<T>(); };
}

struct Reading {
  std::string className;
  Factory make;
  double base;
  int unit;
  std::string name;
  double expected;
  double tolerance;  // relative
};

// The framework finds this by argument-dependent lookup, so it must stay in the namespace of
// Reading. Without it a failing row would be printed as raw bytes.
void PrintTo(const Reading& r, std::ostream* os) {
  *os << r.className << " " << r.base << " in " << r.name;
}

class UnitReading : public ::testing::TestWithParam<Reading> {};

// The base value is written directly, so the conversion under test is GetValue alone and an error
// in SetValue cannot hide one here.
TEST_P(UnitReading, ShowsTheBaseValueInTheSelectedUnit) {
  const Reading& r = GetParam();
  auto q = r.make();
  q->BaseValue = r.base;
  q->UnitIndex = r.unit;
  EXPECT_EQ(q->UnitName(), r.name);
  // The relative part vanishes for rows that expect 0, such as 0 °C in °Re, and the fixed 1e-12
  // then absorbs any rounding left by the conversion.
  EXPECT_NEAR(q->GetValue(), r.expected, std::fabs(r.expected) * r.tolerance + 1e-12);
}

// The tolerance follows how exactly the expected number is written. Thus 24 °C gives 24 * 1.8 + 32
// = 75.2 °F and 16500 m^3/h gives 16500 / 60 = 275 m^3/min, both held to 1e-15, while results
// typed with fewer digits, such as 39.98114 BTU/lb, get 1e-6.
INSTANTIATE_TEST_SUITE_P(
    KnownValues, UnitReading,
    ::testing::Values(
        Reading{"temperature", Of<TTemperatureClass>(), 0, 0, "°C", 0, 0},
        Reading{"temperature", Of<TTemperatureClass>(), 0, 1, "°K", 273.15, 1e-15},
        Reading{"temperature", Of<TTemperatureClass>(), 0, 2, "°F", 32, 1e-15},
        Reading{"temperature", Of<TTemperatureClass>(), 0, 3, "°Ran", 491.67, 1e-15},
        Reading{"temperature", Of<TTemperatureClass>(), 0, 4, "°Re", 0, 0},
        Reading{"temperature", Of<TTemperatureClass>(), 24, 2, "°F", 75.2, 1e-15},
        Reading{"temperature", Of<TTemperatureClass>(), 24, 1, "°K", 297.15, 1e-15},
        Reading{"temperature", Of<TTemperatureClass>(), 24, 3, "°Ran", 534.87, 1e-15},
        Reading{"temperature", Of<TTemperatureClass>(), 24, 4, "°Re", 19.2, 1e-15},
        Reading{"temperature", Of<TTemperatureClass>(), -40, 2, "°F", -40, 1e-15},
        Reading{"air flow", Of<TAirFlowClass>(), 16500, 1, "m^3/s", 4.5833333333333333, 1e-15},
        Reading{"air flow", Of<TAirFlowClass>(), 16500, 2, "cm^3/s", 4583333.3333333333, 1e-15},
        Reading{"air flow", Of<TAirFlowClass>(), 16500, 3, "m^3/min", 275, 1e-15},
        Reading{"air flow", Of<TAirFlowClass>(), 16500, 4, "ft^3/h", 582692.0009, 1e-10},
        Reading{"air flow", Of<TAirFlowClass>(), 16500, 5, "ft^3/min", 9711.5333, 1e-8},
        Reading{"air flow", Of<TAirFlowClass>(), 16500, 6, "ft^3/s", 161.858889, 1e-8},
        Reading{"density", Of<TDensityClass>(), 1.2, 1, "lb/ft^3", 0.0749136, 1e-6},
        Reading{"density", Of<TDensityClass>(), 1.2, 2, "g/cm^3", 0.0012, 1e-15},
        Reading{"density", Of<TDensityClass>(), 1.2, 3, "lb/in^3", 0.0000433528, 2e-6},
        Reading{"enthalpy", Of<TEnthalpyClass>(), 93, 1, "BTU/lb", 39.98114, 1e-6},
        Reading{"enthalpy", Of<TEnthalpyClass>(), 93, 2, "kcal/kg", 22.21267, 1e-6},
        Reading{"power", Of<TPowerClass>(), 15, 1, "BTU/h", 51180, 1e-15},
        Reading{"power", Of<TPowerClass>(), 15, 2, "kcal/h", 12897.68, 1e-6},
        Reading{"power", Of<TPowerClass>(), 15, 3, "W", 15000, 1e-15},
        Reading{"power", Of<TPowerClass>(), 15, 4, "HP", 20.11533, 1e-6},
        Reading{"power", Of<TPowerClass>(), 15, 5, "KM", 20.39432, 1e-6},
        Reading{"power", Of<TPowerClass>(), 15, 6, "cal/s", 3582.688, 1e-6},
        Reading{"power", Of<TPowerClass>(), 15, 7, "Mcal/h", 12.89768, 1e-6},
        Reading{"power", Of<TPowerClass>(), 15, 8, "Ton (Refrig.)", 4.265, 1e-15},
        Reading{"energy", Of<TEnergyClass>(), 1, 1, "KJ", 3600, 1e-15},
        Reading{"energy", Of<TEnergyClass>(), 1, 2, "Kcal", 859.8452, 1e-7},
        Reading{"energy", Of<TEnergyClass>(), 1, 3, "Kg*m", 367097.84, 1e-7},
        Reading{"energy", Of<TEnergyClass>(), 1, 4, "Btu", 3412, 1e-15},
        Reading{"energy", Of<TEnergyClass>(), 1, 5, "ft*lb", 2655223.7, 1e-7},
        Reading{"energy", Of<TEnergyClass>(), 1, 6, "J", 3600000, 1e-15},
        Reading{"energy", Of<TEnergyClass>(), 1, 7, "MJ", 3.6, 1e-15},
        Reading{"time", Of<TTimeClass>(), 8760, 1, "min", 525600, 1e-15},
        Reading{"time", Of<TTimeClass>(), 8760, 2, "s", 31536000, 1e-15},
        Reading{"money", Of<TMoneyClass>(), 12.5, 1, "EUR", 12.5, 0},
        Reading{"money", Of<TMoneyClass>(), 12.5, 2, "$", 12.5, 0},
        Reading{"percentage", Of<TPercentageClass>(), 76, 3, "%", 76, 0}));

struct Storing {
  std::string className;
  Factory make;
  int unit;
  double typed;
  double expectedBase;
};

class UnitStoring : public ::testing::TestWithParam<Storing> {};

// The unit has to be selected before SetValue, because the typed number is converted with the unit
// current at that moment. For example 78.8 °F becomes (78.8 - 32) / 1.8 = 26 °C.
TEST_P(UnitStoring, StoresAValueTypedInTheSelectedUnitInTheBaseUnit) {
  const Storing& s = GetParam();
  auto q = s.make();
  q->UnitIndex = s.unit;
  q->SetValue(s.typed);
  // This bound is purely relative, so a row expecting a base value of 0 would demand an exact
  // match.
  EXPECT_NEAR(q->BaseValue, s.expectedBase, std::fabs(s.expectedBase) * 1e-8);
}

INSTANTIATE_TEST_SUITE_P(KnownValues, UnitStoring,
                         ::testing::Values(Storing{"°F", Of<TTemperatureClass>(), 2, 78.8, 26},
                                           Storing{"°Re", Of<TTemperatureClass>(), 4, 16, 20},
                                           Storing{"lb/ft^3", Of<TDensityClass>(), 1, 1,
                                                   16.0184634},
                                           Storing{"HP", Of<TPowerClass>(), 4, 1, 0.7457}));

// The units field is the number of valid indexes, which run from 0 to units - 1, and baseName is
// the name at index 0.
struct ClassCase {
  std::string name;
  Factory make;
  int units;
  std::string baseName;
};

class EveryClass : public ::testing::TestWithParam<ClassCase> {};

TEST_P(EveryClass, SetValueIsTheInverseOfGetValueForEveryUnit) {
  const ClassCase& c = GetParam();
  auto q = c.make();
  // A wrong count must stop the test: an index past the table falls back to the base unit, where
  // the round trip would succeed without testing a conversion.
  ASSERT_EQ(q->UnitCount(), c.units);
  for (int unit = 0; unit < c.units; ++unit) {
    // The values cover zero, both signs and magnitudes from 1e-9 to 6.02e23, so a lost offset or a
    // swapped factor shows up. One object serves the whole loop, since SetValue replaces the
    // previous base value.
    for (double v : {0.0, 1.0, -17.25, 1234.5678, 1e-9, 6.02e23, -3.3e-7}) {
      q->UnitIndex = unit;
      q->SetValue(v);
      // Offsets (°F, °K) cost absolute precision near zero, so allow a small absolute slack too.
      EXPECT_NEAR(q->GetValue(), v, std::fabs(v) * 1e-15 + 1e-12)
          << "unit " << unit << " value " << v;
    }
  }
}

TEST_P(EveryClass, AnIndexOutsideTheTableSelectsTheBaseUnit) {
  const ClassCase& c = GetParam();
  // These are the nearest index on each side of the table, one far beyond it and the smallest int.
  // The last is written as a subtraction because 2147483648 does not fit an int before the minus
  // applies.
  for (int unit : {-1, c.units, 99, -2147483647 - 1}) {
    auto q = c.make();
    q->BaseValue = 42.5;
    q->UnitIndex = unit;
    EXPECT_EQ(q->UnitName(), c.baseName) << unit;
    // Exact equality is intended here: in the base unit the number passes through unconverted, so
    // no rounding is allowed for.
    EXPECT_EQ(q->GetValue(), 42.5) << unit;
    q->SetValue(7.25);
    EXPECT_EQ(q->BaseValue, 7.25) << unit;
    // The fallback happens when the index is used, not when it is written. Clamping on assignment
    // would satisfy the checks above but fail this one.
    EXPECT_EQ(q->UnitIndex, unit) << "the index reads back as written";
  }
}

// The base value is the stored quantity and the unit only a way of viewing it. If selecting a unit
// converted the stored number, switching back and forth would pile up rounding errors, so the
// comparisons are exact.
TEST_P(EveryClass, ANewObjectHoldsZeroInItsBaseUnitAndChangingTheUnitKeepsTheBaseValue) {
  const ClassCase& c = GetParam();
  auto q = c.make();
  EXPECT_EQ(q->UnitIndex, 0);
  EXPECT_EQ(q->BaseValue, 0.0);
  EXPECT_EQ(q->UnitName(), c.baseName);
  q->BaseValue = 3.5;
  for (int unit = 0; unit < c.units; ++unit) {
    q->UnitIndex = unit;
    EXPECT_EQ(q->BaseValue, 3.5);
  }
  // The index goes back to 0 before GetValue is compared, since the last unit of the loop would
  // show 3.5 converted, for instance as 2.8 for °Re.
  q->UnitIndex = 0;
  EXPECT_EQ(q->GetValue(), 3.5);
}

// The names become parts of test names, so they must be unique and hold only letters, digits or
// underscores. That is why AirFlow has no space here. A new quantity class needs a row with its
// unit count and base name to get these three tests.
INSTANTIATE_TEST_SUITE_P(AllNine, EveryClass,
                         ::testing::Values(ClassCase{"Temperature", Of<TTemperatureClass>(), 5,
                                                     "°C"},
                                           ClassCase{"AirFlow", Of<TAirFlowClass>(), 7, "m^3/h"},
                                           ClassCase{"Density", Of<TDensityClass>(), 4, "kg/m^3"},
                                           ClassCase{"Enthalpy", Of<TEnthalpyClass>(), 3, "kJ/kg"},
                                           ClassCase{"Percentage", Of<TPercentageClass>(), 1, "%"},
                                           ClassCase{"Time", Of<TTimeClass>(), 3, "h"},
                                           ClassCase{"Power", Of<TPowerClass>(), 9, "kW"},
                                           ClassCase{"Money", Of<TMoneyClass>(), 3, "PLN"},
                                           ClassCase{"Energy", Of<TEnergyClass>(), 8, "kWh"}),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace zarvik
