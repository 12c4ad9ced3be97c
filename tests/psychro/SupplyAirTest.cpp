// The supply air after a sensible exchanger and its summer condensation check.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Psychrometrics.h"
#include "SupplyAir.h"

namespace zarvik {
namespace {

struct SupplyCase {
  const char* name;
  double outdoor;
  double outdoorHumidity;  // %
  double exhaust;
  double efficiency;
  double supply;  // expected t_s
  bool saturated;
};

AirProperties Outdoor(double t, double rh, double p = kStandardPressure) {
  const AirOutcome outcome = ComputeAir({t, HumidityKind::RelativeHumidity, rh}, p);
  if (!outcome.properties) throw std::runtime_error(outcome.error);
  return *outcome.properties;
}

class SupplyAirTest : public ::testing::TestWithParam<SupplyCase> {};

TEST_P(SupplyAirTest, KeepsTheOutdoorWaterUntilTheSupplyReachesSaturation) {
  const SupplyCase c = GetParam();
  const AirProperties outdoor = Outdoor(c.outdoor, c.outdoorHumidity);
  const SupplyAirOutcome outcome = SupplyAfterRecovery(outdoor, c.exhaust, c.efficiency);
  ASSERT_TRUE(outcome.supply) << outcome.error;
  const SupplyAir& supply = *outcome.supply;
  EXPECT_NEAR(supply.dryBulb, c.supply, 1e-9);
  EXPECT_EQ(supply.saturated, c.saturated);
  if (c.saturated) {
    // Saturated at t_s: what the air cannot hold there has condensed.
    const double held = SaturationHumidityRatio(c.supply, kStandardPressure);
    EXPECT_DOUBLE_EQ(supply.humidityRatio, held);
    EXPECT_NEAR(supply.condensate, outdoor.humidityRatio - held, 1e-12);
    EXPECT_GT(supply.condensate, 0.0);
    EXPECT_EQ(supply.relativeHumidity, 100.0);
  } else {
    EXPECT_EQ(supply.humidityRatio, outdoor.humidityRatio);
    EXPECT_EQ(supply.condensate, 0.0);
    // The same air described by its dry bulb and humidity ratio has that relative humidity.
    const AirOutcome same = ComputeAir(
        {c.supply, HumidityKind::HumidityRatio, outdoor.humidityRatio * 1000.0}, kStandardPressure);
    ASSERT_TRUE(same.properties);
    EXPECT_NEAR(supply.relativeHumidity, same.properties->relativeHumidity, 1e-6);
    EXPECT_LT(supply.relativeHumidity, 100.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SupplyAirTest,
    ::testing::Values(
        // A dry summer: cooled from 32 °C towards 24 °C, far above its dew point of 16,7 °C.
        SupplyCase{"DrySummer", 32.0, 40.0, 24.0, 76.0, 25.92, false},
        // A humid summer: the dew point of 32 °C and 95 % is 31,0 °C, the supply leaves at 25,9.
        SupplyCase{"HumidSummerCondenses", 32.0, 95.0, 24.0, 76.0, 25.92, true},
        // Just above and just below the dew point of 30 °C / 80 % (26,2 °C).
        SupplyCase{"JustAboveTheDewPoint", 30.0, 80.0, 20.0, 37.0, 26.3, false},
        SupplyCase{"JustBelowTheDewPoint", 30.0, 80.0, 20.0, 39.0, 26.1, true},
        // Winter heat recovery only warms: never saturated, whatever the humidity.
        SupplyCase{"WinterHeatRecovery", -10.0, 100.0, 26.0, 76.0, 17.36, false},
        // No recovery leaves the outdoor air as it is; a perfect one brings it to the exhaust.
        SupplyCase{"NoRecovery", 25.0, 60.0, 20.0, 0.0, 25.0, false},
        SupplyCase{"PerfectRecovery", 28.0, 90.0, 20.0, 100.0, 20.0, true}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(SupplyAir, FollowsTheSitePressure) {
  // Thinner air holds more water per kg: the humid summer state at 2000 m stays wetter.
  const AirOutcome high =
      ComputeAir({32.0, HumidityKind::RelativeHumidity, 95.0}, StandardAtmospherePressure(2000.0));
  ASSERT_TRUE(high.properties);
  const SupplyAirOutcome outcome = SupplyAfterRecovery(*high.properties, 24.0, 76.0);
  ASSERT_TRUE(outcome.supply);
  EXPECT_TRUE(outcome.supply->saturated);
  EXPECT_DOUBLE_EQ(outcome.supply->humidityRatio,
                   SaturationHumidityRatio(25.92, StandardAtmospherePressure(2000.0)));
}

TEST(SupplyAir, RefusesAnEfficiencyOutsideItsRangeAndNonNumbers) {
  const AirProperties outdoor = Outdoor(30.0, 50.0);
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  for (const double efficiency : {-1.0, 100.5, kNaN}) {
    const SupplyAirOutcome outcome = SupplyAfterRecovery(outdoor, 24.0, efficiency);
    EXPECT_FALSE(outcome.supply) << efficiency;
    EXPECT_FALSE(outcome.error.empty()) << efficiency;
  }
  EXPECT_FALSE(SupplyAfterRecovery(outdoor, kNaN, 50.0).supply);
}

}  // namespace
}  // namespace zarvik
