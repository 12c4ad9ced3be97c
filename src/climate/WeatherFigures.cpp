// The figures of a weather year.
#include "WeatherFigures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Stations.h"

namespace zarvik {
namespace {

// `sorted` must be in ascending order; nothing here checks it. With 8760 hours and a fraction of
// 0.01 the position is 87.59, so the result lies 59 % of the way from sorted[87] to sorted[88].
double Percentile(const std::vector<double>& sorted, double fraction) {
  if (sorted.empty()) return 0.0;
  const double position = fraction * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(position));
  // At fraction 1, or with a single value, below + 1 would run past the end; the clamp makes both
  // neighbours the last element.
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  const double weight = position - static_cast<double>(below);
  return sorted[below] + (sorted[above] - sorted[below]) * weight;
}

}  // namespace

WeatherFigures ComputeWeatherFigures(const WeatherYear& year) {
  WeatherFigures figures;
  std::vector<double> sorted;
  sorted.reserve(year.hours.size());
  std::array<double, 12> sums{};
  std::array<int, 12> counts{};
  for (std::size_t h = 0; h < year.hours.size() && h < static_cast<std::size_t>(kHoursPerYear);
       ++h) {
    const double t = year.hours[h].dryBulb;
    sorted.push_back(t);
    if (t < -10.0) ++figures.hoursBelowMinus10;
    const auto month = static_cast<std::size_t>(MonthOfHour(static_cast<int>(h)));
    sums[month] += t;
    ++counts[month];
  }
  for (std::size_t m = 0; m < 12; ++m)
    figures.monthlyMeans[m] = counts[m] > 0 ? sums[m] / counts[m] : 0.0;
  // Degree-days need the temperatures in hour order, so this pass has to come before the sort
  // below. A trailing day with fewer than 24 hours is left out.
  for (std::size_t d = 0; (d + 1) * kHoursPerDay <= sorted.size(); ++d) {
    double sum = 0.0;
    for (std::size_t h = d * kHoursPerDay; h < (d + 1) * kHoursPerDay; ++h) sum += sorted[h];
    const double mean = sum / kHoursPerDay;
    // A day averaging 14 °C adds 18 − 14 = 4, while one averaging 16 °C adds nothing although it
    // is below the base.
    if (mean < kDegreeDayThreshold) figures.heatingDegreeDays += kDegreeDayBase - mean;
  }
  std::sort(sorted.begin(), sorted.end());
  if (!sorted.empty()) {
    figures.minimum = sorted.front();
    figures.maximum = sorted.back();
  }
  figures.p1 = Percentile(sorted, 0.01);
  figures.p99 = Percentile(sorted, 0.99);
  return figures;
}

std::string ColdestHourWarning(const WeatherYear& year, const WeatherFigures& figures,
                               NumberStyle style) {
  const std::optional<double> design = ZoneDesignTemperature(year.zone);
  // With a design temperature of -20 °C, a minimum of -12 °C gives no warning and -11.9 °C does.
  if (!design || !(figures.minimum > *design + kColdestHourMargin)) return {};
  return "Najzimniejsza godzina roku (" + FormatGeneral(figures.minimum, 3, style) +
         " °C) jest o " + FormatGeneral(figures.minimum - *design, 3, style) +
         " K cieplejsza od temperatury obliczeniowej strefy " + std::string(ZoneName(year.zone)) +
         " (" + FormatGeneral(*design, style) +
         " °C): rok nie ma zimy tej strefy, odzysk ciepła zimą i szronienie mogą być zaniżone.";
}

}  // namespace zarvik
