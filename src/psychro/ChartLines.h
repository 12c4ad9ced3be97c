// The lines of the i-x chart, computed from the moist-air functions.
#pragma once

#include <vector>

namespace zarvik {

// A point of the chart: humidity ratio in kg/kg across, dry-bulb temperature in °C up.
struct ChartPoint {
  double x = 0.0;
  double t = 0.0;
};

// The part of the chart a drawing shows.
struct ChartWindow {
  double tMin = -20.0;
  double tMax = 40.0;
  double xMax = 0.020;
  double pressure = 101325.0;

  bool operator==(const ChartWindow&) const = default;
};

// The window that shows the given states: -20..40 °C and up to 20 g/kg at least, widened to keep
// 5 °C and 15 % of x around every state, in steps of 10 °C and 5 g/kg.
ChartWindow WindowAround(const std::vector<ChartPoint>& states, double pressure);

// The line of constant relative humidity (percent) from the bottom of the window upwards, ending
// where it leaves the window through its right edge or its top. Empty when the window is
// unusable.
std::vector<ChartPoint> RelativeHumidityLine(double relativeHumidity, const ChartWindow& window);

// The line of constant enthalpy h (kJ/kg) from where it enters the window (the t axis or the top)
// down to the saturation line, or to the window's right edge or bottom. Empty when it crosses no
// unsaturated part of the window.
std::vector<ChartPoint> EnthalpyLine(double h, const ChartWindow& window);

// Axis ticks of the charts: a step of 1, 2 or 5 times a power of ten that cuts `range` into about
// `parts` parts (1 for a range that is not positive and finite), and the decimals its labels need.
double NiceStep(double range, int parts);
int DecimalsOfStep(double step);
// The whole multiples of `step` from `low` to `high` (at most 200), -0 written as 0.
std::vector<double> TickValues(double low, double high, double step);

}  // namespace zarvik
