// The IP units of the moist-air figures: the program's own conversions and exact grain factors.
#include <gtest/gtest.h>

#include "AirUnits.h"

namespace zarvik {
namespace {

struct UnitCase {
  AirQuantity quantity;
  double base;
  double ip;
  const char* ipName;
};

class AirUnitTest : public ::testing::TestWithParam<UnitCase> {};

TEST_P(AirUnitTest, ConvertsBothWaysUnderIPAndLeavesISOAlone) {
  const UnitCase c = GetParam();
  EXPECT_NEAR(ToDisplayUnit(c.quantity, c.base, true), c.ip, std::abs(c.ip) * 1e-6);
  EXPECT_NEAR(FromDisplayUnit(c.quantity, c.ip, true), c.base, std::abs(c.base) * 1e-6);
  EXPECT_EQ(DisplayUnitName(c.quantity, true), c.ipName);
  EXPECT_DOUBLE_EQ(ToDisplayUnit(c.quantity, c.base, false), c.base);
}

INSTANTIATE_TEST_SUITE_P(
    Quantities, AirUnitTest,
    ::testing::Values(UnitCase{AirQuantity::Temperature, 20.0, 68.0, "°F"},
                      UnitCase{AirQuantity::HumidityRatio, 10.0, 70.0, "gr/lb"},
                      // Same zero as kJ/kg: 0 °C dry air is 0 BTU/lb here, not 7.7 BTU/lb.
                      UnitCase{AirQuantity::Enthalpy, 50.0, 21.49524, "BTU/lb"},
                      UnitCase{AirQuantity::Density, 1.2, 0.0749136, "lb/ft^3"},
                      UnitCase{AirQuantity::Pressure, 101325.0, 29.92125, "inHg"},
                      UnitCase{AirQuantity::Altitude, 1000.0, 3280.8399, "ft"},
                      UnitCase{AirQuantity::Humidity, 40.0, 40.0, "%"}));

}  // namespace
}  // namespace zarvik
