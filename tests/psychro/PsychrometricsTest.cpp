// Moist-air properties against published values, the inverse relations and the refused inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "AirInputs.h"
#include "Psychrometrics.h"

namespace zarvik {
namespace {

// One row of the table: a temperature in °C and the pressure in Pa that SaturationPressure must
// return for it. The rows lie on both sides of the triple point, so the ice curve and the water
// curve are both exercised.
struct SaturationCase {
  double t;
  double pascal;
};

class SaturationPressureTest : public ::testing::TestWithParam<SaturationCase> {};

// Runs once per table row. The rows have no names, so the temperature is streamed into the failure
// message to tell which one missed.
TEST_P(SaturationPressureTest, MatchesTheHandbookTableWithinFiveHundredthsOfAPercent) {
  const SaturationCase c = GetParam();
  // The margin is relative because the values span almost five orders of magnitude: 0.0005 of
  // 1.0813 Pa at -60 °C is about 0.0005 Pa, while 0.0005 of 70182 Pa at 90 °C is about 35 Pa. A
  // fixed margin would be meaningless at one end or too strict at the other.
  EXPECT_NEAR(SaturationPressure(c.t), c.pascal, c.pascal * 0.0005) << "t = " << c.t;
}

// Over ice below the triple point, over water above it.
INSTANTIATE_TEST_SUITE_P(
    HandbookTable, SaturationPressureTest,
    ::testing::Values(SaturationCase{-60.0, 1.0813}, SaturationCase{-20.0, 103.24},
                      SaturationCase{-40.0, 12.85}, SaturationCase{-1.0, 562.67},
                      SaturationCase{0.01, 611.66}, SaturationCase{5.0, 872.6},
                      SaturationCase{25.0, 3169.7}, SaturationCase{60.0, 19946.0},
                      SaturationCase{90.0, 70182.0}));

TEST(SaturationPressure, ChangesFromIceToWaterWithoutAJumpAtTheTriplePoint) {
  // Over 1e-9 K either curve moves by far less than a millionth of a pascal, so the 0.01 Pa
  // allowed here measures the gap between the two curves where they meet, not their slope. A gap
  // would make the inverse, from pressure to dew point, ambiguous or undefined near 0 °C.
  EXPECT_NEAR(SaturationPressure(kTriplePoint - 1e-9), SaturationPressure(kTriplePoint), 0.01);
  // Just below 0 °C the ice curve lies below the water curve that supercooled water would follow.
  EXPECT_LT(SaturationPressure(-10.0), 286.0);
}

TEST(StandardAtmosphere, GivesTheSeaLevelPressureAndTheHandbookValueAt500Metres) {
  // At zero altitude the result must be the sea-level constant itself, hence the tiny margin; the
  // two heights below are compared with rounded table figures and get 1 Pa and 5 Pa.
  EXPECT_NEAR(StandardAtmospherePressure(0.0), 101325.0, 1e-6);
  EXPECT_NEAR(StandardAtmospherePressure(500.0), 95461.0, 1.0);
  EXPECT_NEAR(StandardAtmospherePressure(1500.0), 84556.0, 5.0);
}

// A state typed in each of the four ways, with the properties it must have.
struct StateCase {
  const char* name;
  // Dry bulb in °C, the kind of humidity figure, then that figure in the unit of its kind. A
  // humidity ratio is typed in g/kg, so the input 6.401 belongs to the expected x of 0.006401
  // kg/kg.
  AirStateInput stateInput;
  double pressure;
  double x;    // kg/kg
  double h;    // kJ/kg
  double rh;   // %
  // Below 0 °C this is the frost point over ice: air at -10 °C and 80 % has it at -12.49 °C.
  double dew;  // °C
  // Lies between the dew point and the dry bulb, and all three coincide at saturation, as in the
  // row at 500 m where each is 20 °C.
  double wet;  // °C
  // Mass of the moist air, vapour included, per cubic metre.
  double rho;  // kg/m^3
};

class AirStateTest : public ::testing::TestWithParam<StateCase> {};

// Each row goes through ComputeAir whichever way its humidity is given, and every property is
// compared, including the one that was typed in. A wet-bulb row therefore also proves that the
// solved wet bulb returns to its own input.
TEST_P(AirStateTest, HasTheExpectedProperties) {
  const StateCase c = GetParam();
  const AirOutcome outcome = ComputeAir(c.stateInput, c.pressure);
  // Stops the test here on a refusal, since the next line dereferences the optional.
  ASSERT_TRUE(outcome.properties) << outcome.error;
  const AirProperties& air = *outcome.properties;
  // The margins follow the rounding of the expected figures: 5e-5 kg/kg is 0.05 g/kg, under one
  // percent of the 6.401 g/kg in the worked example.
  EXPECT_NEAR(air.humidityRatio, c.x, 5e-5);
  EXPECT_NEAR(air.enthalpy, c.h, 0.06);
  EXPECT_NEAR(air.relativeHumidity, c.rh, 0.1);
  ASSERT_TRUE(air.dewPoint);
  EXPECT_NEAR(*air.dewPoint, c.dew, 0.02);
  ASSERT_TRUE(air.wetBulb);
  EXPECT_NEAR(*air.wetBulb, c.wet, 0.02);
  EXPECT_NEAR(air.density, c.rho, 2e-5);
  // The pressure is handed through unchanged, so later steps can work from the properties alone.
  EXPECT_DOUBLE_EQ(air.pressure, c.pressure);
}

// The Handbook's worked example (40 °C dry bulb, 20 °C wet bulb) and the frost example's exhaust
// air; the other rows describe the same states in the other ways, so each inverse relation must
// come back to the figures of the first.
INSTANTIATE_TEST_SUITE_P(PublishedAndRoundTrip, AirStateTest,
                         ::testing::Values(StateCase{"WetBulbWorkedExample",
                                                     {40.0, HumidityKind::WetBulb, 20.0},
                                                     101325.0,
                                                     0.006401,
                                                     56.73,
                                                     13.98,
                                                     7.43,
                                                     20.0,
                                                     1.12290},
                                           StateCase{"SameByHumidityRatio",
                                                     {40.0, HumidityKind::HumidityRatio, 6.401},
                                                     101325.0,
                                                     0.006401,
                                                     56.73,
                                                     13.98,
                                                     7.43,
                                                     20.0,
                                                     1.12290},
                                           StateCase{"ExhaustAt40Percent",
                                                     {22.0, HumidityKind::RelativeHumidity, 40.0},
                                                     101325.0,
                                                     0.006562,
                                                     38.81,
                                                     40.0,
                                                     7.79,
                                                     13.90,
                                                     1.19127},
                                           StateCase{"SameByDewPoint",
                                                     {22.0, HumidityKind::DewPoint, 7.7942},
                                                     101325.0,
                                                     0.006562,
                                                     38.81,
                                                     40.0,
                                                     7.79,
                                                     13.90,
                                                     1.19127},
                                           StateCase{"FrostPointOverIce",
                                                     {-10.0, HumidityKind::RelativeHumidity, 80.0},
                                                     101325.0,
                                                     0.001279,
                                                     -6.885,
                                                     80.0,
                                                     -12.49,
                                                     -10.648,
                                                     1.34039},
                                           StateCase{"WetBulbBelowFreezing",
                                                     {-10.0, HumidityKind::WetBulb, -10.648},
                                                     101325.0,
                                                     0.001279,
                                                     -6.885,
                                                     80.0,
                                                     -12.49,
                                                     -10.648,
                                                     1.34039},
                                           StateCase{"SaturatedAt500Metres",
                                                     {20.0, HumidityKind::RelativeHumidity, 100.0},
                                                     95461.0,
                                                     0.015620,
                                                     59.77,
                                                     100.0,
                                                     20.0,
                                                     20.0,
                                                     1.12396}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Checks the solved dew point and wet bulb by putting them back into the forward relations, which
// needs no published figures. The pressure of 98000 Pa differs from the standard one, so a
// relation that ignored its pressure argument would show up in the wet-bulb checks.
TEST(AirState, HoldsTheInverseRelationsToAThousandthOfAKelvin) {
  const AirOutcome air = ComputeAir({31.0, HumidityKind::RelativeHumidity, 37.0}, 98000.0);
  ASSERT_TRUE(air.properties);
  const double pw = air.properties->vapourPressure;
  EXPECT_NEAR(SaturationPressure(*air.properties->dewPoint), pw, pw * 1e-6);
  // One kelvin of wet bulb changes the humidity ratio here by a little over 0.001 kg/kg, so 1e-6
  // kg/kg corresponds to just under a thousandth of a kelvin.
  EXPECT_NEAR(HumidityRatioFromWetBulb(31.0, *air.properties->wetBulb, 98000.0),
              air.properties->humidityRatio, 1e-6);
  // The full circle: relative humidity to wet bulb, then that wet bulb as the input, which must
  // give 37 % again.
  const AirOutcome back =
      ComputeAir({31.0, HumidityKind::WetBulb, *air.properties->wetBulb}, 98000.0);
  ASSERT_TRUE(back.properties);
  EXPECT_NEAR(back.properties->relativeHumidity, 37.0, 1e-3);
}

// With no vapour there is no temperature at which the air would become saturated by cooling, so
// the dew point is absent. The wet bulb still exists, because water evaporating into dry air cools
// to a definite temperature, about 5.8 °C for air at 20 °C.
TEST(AirState, OfBoneDryAirHasAWetBulbButNoDewPoint) {
  const AirOutcome air = ComputeAir({20.0, HumidityKind::RelativeHumidity, 0.0}, 101325.0);
  ASSERT_TRUE(air.properties);
  EXPECT_EQ(air.properties->humidityRatio, 0.0);
  EXPECT_FALSE(air.properties->dewPoint);
  ASSERT_TRUE(air.properties->wetBulb);
  EXPECT_NEAR(*air.properties->wetBulb, 5.836, 0.01);
  // With a humidity ratio of zero the vapour term drops out, leaving 1.006 * 20 = 20.12 kJ/kg.
  EXPECT_DOUBLE_EQ(air.properties->enthalpy, 1.006 * 20.0);
}

// The two saturated states sit exactly on the temperature limits that the TooCold and TooHot rows
// below exceed by half a degree. The third puts the wet bulb a hair above -100 °C, at the lower
// end of the correlations.
TEST(AirState, AtTheEdgesOfTheRangeIsComputedWithFiniteFigures) {
  for (const AirStateInput stateInput :
       {AirStateInput{-60.0, HumidityKind::RelativeHumidity, 100.0},
        AirStateInput{90.0, HumidityKind::RelativeHumidity, 100.0},
        AirStateInput{90.0, HumidityKind::WetBulb, -100.0 + 1e-9}}) {
    const AirOutcome air = ComputeAir(stateInput, 101325.0);
    if (!air.properties) continue;  // a refusal is fine; a figure must be finite
    EXPECT_TRUE(std::isfinite(air.properties->humidityRatio));
    EXPECT_TRUE(std::isfinite(air.properties->enthalpy));
    EXPECT_TRUE(std::isfinite(air.properties->density));
    // The wet bulb is optional even in an accepted state, so it is examined only when present.
    if (air.properties->wetBulb) {
      EXPECT_TRUE(std::isfinite(*air.properties->wetBulb));
    }
  }
}

// An input that ComputeAir must refuse, with a fragment of the expected message. Matching only a
// fragment leaves the wording around it free to change, but the fragment must remain in the
// message.
struct RefusedCase {
  const char* name;
  AirStateInput stateInput;
  double pressure;
  const char* messagePart;
};

class RefusedStateTest : public ::testing::TestWithParam<RefusedCase> {};

// A refusal has two halves: no properties, and an error that names the right cause. The second
// half matters where an input could break several rules, since it fixes which check answers.
TEST_P(RefusedStateTest, GivesAPolishMessageAndNoProperties) {
  const RefusedCase c = GetParam();
  const AirOutcome outcome = ComputeAir(c.stateInput, c.pressure);
  EXPECT_FALSE(outcome.properties);
  EXPECT_NE(outcome.error.find(c.messagePart), std::string::npos) << outcome.error;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Some rows depend on more than one figure. At 30000 Pa water boils near 69 °C, so 80 °C is
// refused although it is within the temperature range. At 40 °C even bone-dry air has a wet bulb
// of about 14.5 °C, so 10 °C would need a negative humidity ratio. At 20 °C, 15 g/kg is above
// saturation at sea level (about 14.7) but would fit at 500 m, where saturation is 15.62. An
// infinite dew point must be reported as not a number, ahead of the -100 °C limit.
INSTANTIATE_TEST_SUITE_P(
    ImpossibleOrOutOfRange, RefusedStateTest,
    ::testing::Values(
        RefusedCase{"TooCold",
                    {-60.5, HumidityKind::RelativeHumidity, 50.0},
                    101325.0,
                    "między -60 °C a 90 °C"},
        RefusedCase{"TooHot",
                    {90.5, HumidityKind::RelativeHumidity, 50.0},
                    101325.0,
                    "między -60 °C a 90 °C"},
        RefusedCase{"AboveBoilingAtLowPressure",
                    {80.0, HumidityKind::RelativeHumidity, 10.0},
                    30000.0,
                    "wrze"},
        RefusedCase{"HumidityOver100",
                    {20.0, HumidityKind::RelativeHumidity, 100.5},
                    101325.0,
                    "Wilgotność względna"},
        RefusedCase{"HumidityNegative",
                    {20.0, HumidityKind::RelativeHumidity, -1.0},
                    101325.0,
                    "Wilgotność względna"},
        RefusedCase{"WetBulbAboveDryBulb",
                    {20.0, HumidityKind::WetBulb, 20.5},
                    101325.0,
                    "termometru mokrego nie może być wyższa"},
        RefusedCase{"WetBulbDrierThanDryAir",
                    {40.0, HumidityKind::WetBulb, 10.0},
                    101325.0,
                    "całkiem suchego"},
        RefusedCase{"DewPointAboveDryBulb",
                    {20.0, HumidityKind::DewPoint, 21.0},
                    101325.0,
                    "punktu rosy nie może być wyższa"},
        RefusedCase{"DewPointBelowTheCorrelations",
                    {20.0, HumidityKind::DewPoint, -120.0},
                    101325.0,
                    "-100 °C"},
        RefusedCase{"RatioAboveSaturation",
                    {20.0, HumidityKind::HumidityRatio, 15.0},
                    101325.0,
                    "nasyconym"},
        RefusedCase{"RatioNegative", {20.0, HumidityKind::HumidityRatio, -0.1}, 101325.0, "ujemna"},
        RefusedCase{
            "PressureTooLow", {20.0, HumidityKind::RelativeHumidity, 50.0}, 10000.0, "Ciśnienie"},
        RefusedCase{"NotANumber", {kNaN, HumidityKind::RelativeHumidity, 50.0}, 101325.0, "liczbą"},
        RefusedCase{"InfiniteHumidity", {20.0, HumidityKind::DewPoint, -kInf}, 101325.0, "liczbą"},
        RefusedCase{
            "UnknownKind", {20.0, static_cast<HumidityKind>(7), 50.0}, 101325.0, "Nieznany"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The flag byAltitude selects the figure that counts, and the other is ignored: with 500 m and
// 80000 Pa both filled in, the result is 95461 Pa while the flag is set and 80000 Pa once it is
// cleared.
TEST(SitePressure, ComesFromTheFigureInUseAndRefusesOneOutOfRange) {
  SiteInput site{true, 500.0, 80000.0};
  ASSERT_TRUE(SitePressure(site).pressure);
  EXPECT_NEAR(*SitePressure(site).pressure, 95461.0, 1.0);
  site.byAltitude = false;
  EXPECT_DOUBLE_EQ(*SitePressure(site).pressure, 80000.0);
  site.pressure = 150000.0;
  EXPECT_FALSE(SitePressure(site).pressure);
  EXPECT_NE(SitePressure(site).error.find("Ciśnienie"), std::string::npos);
  // Sets the flag again. The valid 101325 Pa does not stand in for the refused altitude, and the
  // message names the altitude, not the pressure.
  site = {true, 12000.0, 101325.0};
  EXPECT_FALSE(SitePressure(site).pressure);
  EXPECT_NE(SitePressure(site).error.find("Wysokość"), std::string::npos);
  site.altitude = kNaN;
  EXPECT_FALSE(SitePressure(site).pressure);
}

// Calls the solvers directly, without the input checks of ComputeAir in front of them. A vapour
// pressure that is zero, negative or NaN has no dew point, and a dry bulb of -120 °C lies below
// the range of the correlations; both give an empty optional instead of an extrapolated figure.
TEST(DewPointAndWetBulb, AreAbsentRatherThanOutsideTheCorrelations) {
  EXPECT_FALSE(DewPoint(0.0));
  EXPECT_FALSE(DewPoint(-5.0));
  EXPECT_FALSE(DewPoint(kNaN));
  EXPECT_FALSE(WetBulb(kNaN, 0.01, 101325.0));
  EXPECT_FALSE(WetBulb(-120.0, 0.0, 101325.0));
}

}  // namespace
}  // namespace zarvik
