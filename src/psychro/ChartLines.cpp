// The lines of constant relative humidity and constant enthalpy of the i-x chart.
#include "ChartLines.h"

#include <algorithm>
#include <cmath>

#include "Bisection.h"
#include "Psychrometrics.h"

namespace zarvik {
namespace {

// Computes the polylines and axis figures of the chart as plain values, without drawing anything.
// Both line functions first reject an unusable window, then sample points and cut the line at the
// window's edges, using bisection where an edge or the saturation curve is met between known
// temperatures. WindowAround supplies a window for given states, and the tick functions work on
// plain ranges independently of it.
constexpr int kHumiditySegments = 120;
constexpr int kEnthalpySegments = 16;
constexpr double kTolerance = 1e-7;

// The finite checks keep out NaN and infinities, and the bounds keep every temperature sampled
// within the range of the saturation correlation.
bool Usable(const ChartWindow& w) {
  return std::isfinite(w.tMin) && std::isfinite(w.tMax) && std::isfinite(w.xMax) &&
         std::isfinite(w.pressure) && w.tMin >= kMinSaturationTemperature && w.tMin < w.tMax &&
         w.tMax <= kMaxDryBulb && w.xMax > 0.0 && w.pressure >= kMinPressure &&
         w.pressure <= kMaxPressure;
}

// Humidity ratio at t and the relative humidity rh, or nullopt at and above the boiling point.
std::optional<double> RatioAt(double t, double rh, double p) {
  const double pw = SaturationPressure(t) * rh / 100.0;
  // At pw equal to p the ratio would divide by zero, and beyond it turn negative.
  if (pw >= p) return std::nullopt;
  return HumidityRatioFromVapourPressure(pw, p);
}

}  // namespace

std::vector<ChartPoint> RelativeHumidityLine(double relativeHumidity, const ChartWindow& window) {
  std::vector<ChartPoint> line;
  if (!Usable(window) || !std::isfinite(relativeHumidity) || relativeHumidity < 0.0 ||
      relativeHumidity > 100.0) {
    return line;
  }
  const double p = window.pressure;
  const double step = (window.tMax - window.tMin) / kHumiditySegments;
  for (int i = 0; i <= kHumiditySegments; ++i) {
    const double t = window.tMin + step * i;
    const std::optional<double> x = RatioAt(t, relativeHumidity, p);
    if (!x) break;
    if (*x > window.xMax) {
      if (!line.empty()) {
        // Past the boiling point there is no ratio, so twice xMax stands in: the result stays
        // positive and the bisection moves back down to the edge.
        const auto beyond = [&](double tc) {
          return RatioAt(tc, relativeHumidity, p).value_or(window.xMax * 2) - window.xMax;
        };
        // The last stored point is at or left of the edge and t lies beyond it, which gives the
        // bracket Bisect needs.
        line.push_back({window.xMax, Bisect(beyond, line.back().t, t, kTolerance)});
      }
      break;
    }
    line.push_back({*x, t});
  }
  return line;
}

std::vector<ChartPoint> EnthalpyLine(double h, const ChartWindow& window) {
  std::vector<ChartPoint> line;
  if (!Usable(window) || !std::isfinite(h)) return line;
  const double p = window.pressure;
  // Along the line the temperature falls as the humidity ratio grows.
  double xStart = 0.0;
  if (DryBulbFromEnthalpy(h, 0.0) < window.tMin) return line;
  if (DryBulbFromEnthalpy(h, 0.0) > window.tMax) {
    // Solves the enthalpy equation for x at the top of the window. With h = 60 and tMax = 40 this
    // is 19.76 / 2575.4, about 0.00767 kg/kg.
    xStart = (h - 1.006 * window.tMax) / (2501.0 + 1.86 * window.tMax);
  }
  const auto saturatedExcess = [&](double t) {
    const std::optional<double> x = RatioAt(t, 100.0, p);
    return x ? Enthalpy(t, *x) - h : 1.0;
  };
  double xEnd = 0.0;
  // Saturated air at the bottom already holds at least h, so the line reaches the bottom edge
  // before it meets saturation.
  if (saturatedExcess(window.tMin) >= 0.0) {
    xEnd = (h - 1.006 * window.tMin) / (2501.0 + 1.86 * window.tMin);
  } else if (saturatedExcess(window.tMax) <= 0.0) {
    return line;  // the whole line within the window lies in the fog region
  } else {
    const double t = Bisect(saturatedExcess, window.tMin, window.tMax, kTolerance);
    xEnd = RatioAt(t, 100.0, p).value_or(0.0);
  }
  xEnd = std::min(xEnd, window.xMax);
  if (!(xEnd > xStart)) return line;
  for (int i = 0; i <= kEnthalpySegments; ++i) {
    const double x = xStart + (xEnd - xStart) * i / kEnthalpySegments;
    line.push_back({x, DryBulbFromEnthalpy(h, x)});
  }
  return line;
}

// A step of 1, 2 or 5 times a power of ten that cuts `range` into about `parts` parts.
double NiceStep(double range, int parts) {
  if (!(range > 0.0) || !std::isfinite(range)) return 1.0;
  const double raw = range / parts;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  // For a range of 60 in 8 parts, raw is 7.5 and power 1; 1, 2 and 5 all fall short, so the step
  // becomes 10.
  for (const double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= raw) return factor * power;
  }
  return 10.0 * power;
}

std::vector<double> TickValues(double low, double high, double step) {
  std::vector<double> ticks;
  if (!(step > 0.0) || !std::isfinite(low) || !std::isfinite(high) || !std::isfinite(step)) {
    return ticks;
  }
  // The small slack keeps an end tick that rounding has pushed just outside the range.
  for (double v = std::ceil(low / step - 1e-9) * step;
       v <= high + step * 1e-9 && ticks.size() < 200; v += step) {
    ticks.push_back(std::abs(v) < step * 1e-9 ? 0.0 : v);
  }
  return ticks;
}

int DecimalsOfStep(double step) {
  // Needs a positive step. For 0.005 the logarithm is about -2.3, its floor -3, hence 3 decimals;
  // steps of 1 or more give 0.
  return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
}

ChartWindow WindowAround(const std::vector<ChartPoint>& states, double pressure) {
  ChartWindow window;
  window.pressure = pressure;
  double low = -20.0;
  double high = 40.0;
  double xHigh = 0.020;
  for (const ChartPoint& state : states) {
    low = std::min(low, state.t - 5.0);
    high = std::max(high, state.t + 5.0);
    xHigh = std::max(xHigh, state.x * 1.15);
  }
  // Rounding goes outwards, then the limits win over the margin: a state at 88 °C asks for 93,
  // rounds to 100 and is held at 90.
  window.tMin = std::max(kMinDryBulb, std::floor(low / 10.0) * 10.0);
  window.tMax = std::min(kMaxDryBulb, std::ceil(high / 10.0) * 10.0);
  window.xMax = std::min(1.5, std::ceil(xHigh / 0.005) * 0.005);
  return window;
}

}  // namespace zarvik
