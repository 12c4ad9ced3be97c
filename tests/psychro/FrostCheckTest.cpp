// The frost and condensation verdict of the exhaust side of a heat-recovery exchanger.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "FrostCheck.h"
#include "Psychrometrics.h"

namespace zarvik {
namespace {

struct FrostCase {
  const char* name;
  double exhaust;
  double dewPoint;
  double efficiency;
  double outdoor;
  double leaving;
  bool condensation;
  bool frost;
  double onset;  // NaN: no onset
};

class FrostVerdictTest : public ::testing::TestWithParam<FrostCase> {};

TEST_P(FrostVerdictTest, NamesTheRiskAndTheOutdoorTemperatureWhereFrostBegins) {
  const FrostCase c = GetParam();
  const FrostOutcome outcome = CheckFrost(c.exhaust, c.dewPoint, c.efficiency, c.outdoor);
  ASSERT_TRUE(outcome.verdict) << outcome.error;
  EXPECT_NEAR(outcome.verdict->leavingTemperature, c.leaving, 0.005);
  // Equal flows: what the exhaust air gives, the outdoor air takes.
  EXPECT_NEAR(outcome.verdict->supplyTemperature - c.outdoor, c.exhaust - c.leaving, 0.005);
  EXPECT_EQ(outcome.verdict->condensation, c.condensation);
  EXPECT_EQ(outcome.verdict->frostRisk, c.frost);
  if (std::isnan(c.onset)) {
    EXPECT_FALSE(outcome.verdict->frostOnsetOutdoor);
  } else {
    ASSERT_TRUE(outcome.verdict->frostOnsetOutdoor);
    EXPECT_NEAR(*outcome.verdict->frostOnsetOutdoor, c.onset, 0.005);
  }
}

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, FrostVerdictTest,
    ::testing::Values(
        // 22 °C and 40 % exhaust, n t 76 %, -10 °C outdoors: frost below -6.95 °C outdoors.
        FrostCase{"WorkedExample", 22.0, 7.79, 76.0, -10.0, -2.32, true, true, -6.947},
        FrostCase{"CondensationAboveFreezing", 22.0, 7.79, 76.0, 2.0, 6.80, true, false, -6.947},
        FrostCase{"DryExchanger", 22.0, 7.79, 50.0, 0.0, 11.0, false, false, -22.0},
        // Dry exhaust air: frost only once the leaving air is below its frost point.
        FrostCase{"FrostPointBelowZero", 20.0, -5.0, 80.0, -5.0, 0.0, false, false, -11.25},
        FrostCase{"BelowZeroButDry", 20.0, -5.0, 80.0, -10.0, -4.0, false, false, -11.25},
        FrostCase{"NoRecoveryNoOnset", 22.0, 7.79, 0.0, -30.0, 22.0, false, false, kNone},
        // Low efficiency: frost would begin far below the lowest outdoor temperature.
        FrostCase{"OnsetOutOfRange", 22.0, 7.79, 10.0, -20.0, 17.8, false, false, kNone}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(FrostCheck, OfBoneDryExhaustAirSeesNeitherCondensationNorAnOnset) {
  const FrostOutcome outcome = CheckFrost(22.0, std::nullopt, 76.0, -30.0);
  ASSERT_TRUE(outcome.verdict);
  EXPECT_FALSE(outcome.verdict->condensation);
  EXPECT_FALSE(outcome.verdict->frostOnsetOutdoor);
}

TEST(FrostCheck, RefusesAnEfficiencyOutsideItsRangeOrOutdoorAirNotColder) {
  EXPECT_NE(CheckFrost(22.0, 7.79, 101.0, -10.0).error.find("n t"), std::string::npos);
  EXPECT_NE(CheckFrost(22.0, 7.79, -1.0, -10.0).error.find("n t"), std::string::npos);
  EXPECT_NE(CheckFrost(22.0, 7.79, 76.0, 22.0).error.find("odzysku ciepła"), std::string::npos);
  EXPECT_FALSE(CheckFrost(22.0, kNone, 76.0, -10.0).verdict);
  EXPECT_FALSE(CheckFrost(22.0, 7.79, kNone, -10.0).verdict);
}

}  // namespace
}  // namespace zarvik
