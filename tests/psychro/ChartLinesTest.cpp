// The lines of the i-x chart: on their curves, inside the window, ending where they should.
#include <gtest/gtest.h>

#include <cmath>

#include "ChartLines.h"
#include "Psychrometrics.h"

namespace zarvik {
namespace {

const ChartWindow kWindow{-20.0, 40.0, 0.020, 101325.0};

bool Inside(const ChartPoint& point, const ChartWindow& window) {
  return point.x >= -1e-12 && point.x <= window.xMax + 1e-12 && point.t >= window.tMin - 1e-9 &&
         point.t <= window.tMax + 1e-9;
}

TEST(RelativeHumidityLine, RunsOnItsHumidityAndStopsAtTheRightEdge) {
  const auto line = RelativeHumidityLine(100.0, kWindow);
  ASSERT_GT(line.size(), 10U);
  for (const ChartPoint& point : line) {
    ASSERT_TRUE(Inside(point, kWindow));
    EXPECT_NEAR(point.x, SaturationHumidityRatio(point.t, kWindow.pressure), 1e-7);
  }
  EXPECT_DOUBLE_EQ(line.front().t, kWindow.tMin);
  // Saturation reaches 20 g/kg near 25 °C, well below the top of the window.
  EXPECT_DOUBLE_EQ(line.back().x, kWindow.xMax);
  EXPECT_NEAR(line.back().t, 24.9, 0.2);
}

TEST(RelativeHumidityLine, OfDryAirIsTheTemperatureAxis) {
  const auto line = RelativeHumidityLine(0.0, kWindow);
  ASSERT_FALSE(line.empty());
  EXPECT_DOUBLE_EQ(line.back().t, kWindow.tMax);
  for (const ChartPoint& point : line) EXPECT_EQ(point.x, 0.0);
}

TEST(EnthalpyLine, KeepsItsEnthalpyFromTheAxisDownToSaturation) {
  const auto line = EnthalpyLine(30.0, kWindow);
  ASSERT_GT(line.size(), 2U);
  for (const ChartPoint& point : line) {
    ASSERT_TRUE(Inside(point, kWindow));
    EXPECT_NEAR(Enthalpy(point.t, point.x), 30.0, 1e-9);
  }
  EXPECT_DOUBLE_EQ(line.front().x, 0.0);
  EXPECT_NEAR(line.back().x, SaturationHumidityRatio(line.back().t, kWindow.pressure), 1e-6);
}

TEST(EnthalpyLine, EntersThroughTheTopWhenItsAxisPointIsAboveTheWindow) {
  const auto line = EnthalpyLine(80.0, kWindow);
  ASSERT_FALSE(line.empty());
  EXPECT_NEAR(line.front().t, kWindow.tMax, 1e-9);
  EXPECT_DOUBLE_EQ(line.back().x, kWindow.xMax);  // leaves through the right edge
}

TEST(ChartLines, AreEmptyOutsideTheWindowOrForAnUnusableWindow) {
  EXPECT_TRUE(EnthalpyLine(-40.0, kWindow).empty());  // below the bottom at x = 0
  EXPECT_TRUE(EnthalpyLine(200.0, kWindow).empty());  // above the window's last corner
  EXPECT_TRUE(RelativeHumidityLine(120.0, kWindow).empty());
  EXPECT_TRUE(RelativeHumidityLine(50.0, {40.0, -20.0, 0.02, 101325.0}).empty());
  EXPECT_TRUE(EnthalpyLine(30.0, {-20.0, 40.0, 0.0, 101325.0}).empty());
  EXPECT_TRUE(EnthalpyLine(NAN, kWindow).empty());
}

TEST(TickValues, AreTheStepsMultiplesWithinTheRangeEndsIncluded) {
  struct Case {
    double low, high, step;
    std::vector<double> ticks;
  };
  const Case cases[] = {
      {-20.0, 40.0, 10.0, {-20.0, -10.0, 0.0, 10.0, 20.0, 30.0, 40.0}},
      {-4.1, 3.9, 2.0, {-4.0, -2.0, 0.0, 2.0}},
      // The ends count even when the division leaves a rounding error.
      {0.3, 0.9, 0.3, {0.3, 0.6, 0.9}},
      {5.0, 4.0, 1.0, {}},
      {0.0, 1.0, 0.0, {}},
      {0.0, NAN, 1.0, {}},
  };
  for (const Case& c : cases) {
    const std::vector<double> ticks = TickValues(c.low, c.high, c.step);
    ASSERT_EQ(ticks.size(), c.ticks.size()) << c.low << ".." << c.high;
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12);
    // Zero is written without a sign.
    for (const double tick : ticks) EXPECT_FALSE(tick == 0.0 && std::signbit(tick));
  }
  EXPECT_EQ(TickValues(0.0, 1e9, 1.0).size(), 200U);
}

}  // namespace
}  // namespace zarvik
