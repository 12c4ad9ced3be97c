// The built-in stations' synthetic years against what measured typical years show: the months'
// spread and persistence of the daily means, the coldest hour against the zone's design
// temperature, the hours of frost, and the humidity through the day.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "Psychrometrics.h"
#include "Stations.h"
#include "WeatherFigures.h"

namespace zarvik {
namespace {

std::vector<double> DailyMeansOf(const WeatherYear& year) {
  std::vector<double> means;
  for (int d = 0; d < kDaysPerYear; ++d) {
    double sum = 0.0;
    for (int h = 0; h < 24; ++h) sum += year.hours[static_cast<std::size_t>(d * 24 + h)].dryBulb;
    means.push_back(sum / 24.0);
  }
  return means;
}

TEST(StationYears, HaveTheSpreadAndPersistenceOfMeasuredYears) {
  for (const Station& station : BuiltInStations()) {
    SCOPED_TRACE(station.name);
    const std::vector<double> daily = DailyMeansOf(StationYear(station));
    std::vector<double> anomaly(daily.size());
    int start = 0;
    for (std::size_t m = 0; m < 12; ++m) {
      const int days = kDaysInMonth[m];
      double mean = 0.0;
      for (int d = start; d < start + days; ++d) mean += daily[static_cast<std::size_t>(d)] / days;
      double sum = 0.0;
      for (int d = start; d < start + days; ++d) {
        anomaly[static_cast<std::size_t>(d)] = daily[static_cast<std::size_t>(d)] - mean;
        sum += anomaly[static_cast<std::size_t>(d)] * anomaly[static_cast<std::size_t>(d)];
      }
      // Measured typical years: 2-5 K in every month.
      const double spread = std::sqrt(sum / (days - 1));
      EXPECT_GE(spread, 2.0) << m;
      EXPECT_LE(spread, 5.0) << m;
      start += days;
    }
    double lagged = 0.0;
    double square = anomaly[0] * anomaly[0];
    for (std::size_t d = 1; d < anomaly.size(); ++d) {
      lagged += anomaly[d] * anomaly[d - 1];
      square += anomaly[d] * anomaly[d];
    }
    // Measured: 0.5-0.9, typically 0.7-0.8.
    EXPECT_GE(lagged / square, 0.6);
    EXPECT_LE(lagged / square, 0.9);
  }
}

TEST(StationYears, HaveTheirZonesWinter) {
  // Hours below -10 °C: a measured Warsaw year has 74, Białystok 192 (42 below -15 °C).
  const std::map<std::string, std::pair<int, int>> frost{
      {"Warszawa", {40, 200}}, {"Białystok", {100, 320}}, {"Suwałki", {100, 400}}};
  for (const Station& station : BuiltInStations()) {
    SCOPED_TRACE(station.name);
    const WeatherYear& year = StationYear(station);
    const WeatherFigures figures = ComputeWeatherFigures(year);
    const double design = ZoneDesignTemperature(station.zone).value();
    EXPECT_GE(figures.minimum, design + 2.0);
    EXPECT_LE(figures.minimum, design + 8.0);
    EXPECT_TRUE(ColdestHourWarning(year, figures, kScreenNumbers).empty());
    EXPECT_LT(figures.p1, figures.minimum + 10.0);
    EXPECT_LT(figures.p1, -5.0);
    if (const auto found = frost.find(station.name); found != frost.end()) {
      EXPECT_GE(figures.hoursBelowMinus10, found->second.first);
      EXPECT_LE(figures.hoursBelowMinus10, found->second.second);
    }
    // The colder zone has the more degree-days.
    EXPECT_GT(figures.heatingDegreeDays, 2500.0);
    EXPECT_LT(figures.heatingDegreeDays, 5000.0);
  }
  const auto hdd = [](const char* name) {
    return ComputeWeatherFigures(StationYear(*FindStation(name))).heatingDegreeDays;
  };
  EXPECT_LT(hdd("Szczecin"), hdd("Warszawa"));
  EXPECT_LT(hdd("Warszawa"), hdd("Suwałki"));
}

TEST(StationYears, KeepEachDaysDewPointSoTheHumidityFallsAsTheDayWarms) {
  for (const Station& station : BuiltInStations()) {
    SCOPED_TRACE(station.name);
    const WeatherYear& year = StationYear(station);
    for (const int day : {15, 120, 200, 300}) {
      const WeatherHour& night = year.hours[static_cast<std::size_t>(day * 24 + 3)];
      const WeatherHour& afternoon = year.hours[static_cast<std::size_t>(day * 24 + 15)];
      ASSERT_GT(afternoon.dryBulb, night.dryBulb) << day;
      EXPECT_LT(afternoon.relativeHumidity, night.relativeHumidity + 1e-9) << day;
      if (night.relativeHumidity < 100.0) {
        const double vapour = [](const WeatherHour& h) {
          return h.relativeHumidity / 100.0 * SaturationPressure(h.dryBulb);
        }(night);
        EXPECT_NEAR(afternoon.relativeHumidity / 100.0 * SaturationPressure(afternoon.dryBulb),
                    vapour, 1e-6 * vapour)
            << day;
      }
    }
  }
}

TEST(WeatherFigures, CountAHandMadeYear) {
  // Every day the same: hours 0..23 at -12 + h °C in January's first 10 days, 20 °C afterwards.
  WeatherYear year;
  for (int h = 0; h < kHoursPerYear; ++h)
    year.hours.push_back({h < 240 ? -12.0 + h % 24 : 20.0, 50.0, 101325.0});
  year.zone = 3;
  const WeatherFigures f = ComputeWeatherFigures(year);
  EXPECT_DOUBLE_EQ(f.minimum, -12.0);
  EXPECT_DOUBLE_EQ(f.maximum, 20.0);
  EXPECT_EQ(f.hoursBelowMinus10, 20);  // -12 and -11 on each of 10 days
  // Days of mean -0.5 °C: 18 - (-0.5) each; the 20 °C days are above the threshold.
  EXPECT_DOUBLE_EQ(f.heatingDegreeDays, 10 * 18.5);
  // 1 % of 8760: position 87.59 in the sorted hours; the 240 cold hours hold -12..11, ten each.
  EXPECT_NEAR(f.p1, -12.0 + std::floor(87.59 / 10.0), 1e-9);
  EXPECT_DOUBLE_EQ(f.p99, 20.0);
  EXPECT_NEAR(f.monthlyMeans[0], (240 * -0.5 + (744 - 240) * 20.0) / 744.0, 1e-12);
  // -12 °C is 8 K above zone III's -20 °C: not "far" warmer; -11 °C would be.
  EXPECT_TRUE(ColdestHourWarning(year, f, kScreenNumbers).empty());
  for (WeatherHour& hour : year.hours) hour.dryBulb = std::max(hour.dryBulb, -11.0);
  const std::string warning = ColdestHourWarning(year, ComputeWeatherFigures(year), kScreenNumbers);
  EXPECT_NE(warning.find("-11 °C"), std::string::npos) << warning;
  EXPECT_NE(warning.find("strefy III (-20 °C)"), std::string::npos) << warning;
}

}  // namespace
}  // namespace zarvik
