// Weather years and weather files made in the tests, and a small unit with round numbers.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>

#include "Annual.h"
#include "WeatherYear.h"

namespace zarvik::test {

// m = V g / 3600 = 1 kg/s, so m c = 1,005 kW/K. Heat: T wew 20 °C, n t 50 %. Cold: T wew 24 °C,
// n t 50 %, i naw 45 kJ/kg. Fans: N2 - N1 = 2 kW at e2 = 0,5 PLN/kWh; e1 = 0,2 PLN/kWh.
inline SeasonInputs HeatSeason() {
  return {0, 20, -10, 3000, 1.2, 0, 0, 50, 1000, 1000, 1, 3, 0.2, 0.5, 0};
}
inline SeasonInputs ColdSeason() {
  return {0, 24, 30, 3000, 1.2, 60, 45, 50, 1000, 1000, 1, 3, 0.2, 0.5, 10};
}
inline constexpr double kMc = 1.005;

// A year whose every hour is `hour(h)`; the first day is `first`.
inline WeatherYear MadeYear(const std::function<WeatherHour(int)>& hour,
                            Weekday first = Weekday::Monday) {
  WeatherYear year;
  for (int h = 0; h < kHoursPerYear; ++h) year.hours.push_back(hour(h));
  for (int d = 0; d < kDaysPerYear; ++d)
    year.weekdays.push_back(static_cast<Weekday>((static_cast<int>(first) + d) % 7));
  year.sourceLabel = "test";
  return year;
}

inline WeatherYear ConstantYear(double t, double rh = 50.0, Weekday first = Weekday::Monday) {
  return MadeYear([&](int) { return WeatherHour{t, rh, 101325.0}; }, first);
}

// An EPW text: eight header lines (the DATA PERIODS line starting on `firstDay`), then one row
// per hour of a year with or without 29 February; `row(index)` may replace a row's text.
inline std::string EpwText(
    bool leap, const std::string& firstDay,
    const std::function<std::string(int, const std::string&)>& row =
        [](int, const std::string& text) { return text; }) {
  std::string text =
      "LOCATION,Testowo,-,POL,test,000000,52.00,21.00,1.0,100.0\n"
      "DESIGN CONDITIONS,0\nTYPICAL/EXTREME PERIODS,0\nGROUND TEMPERATURES,0\n"
      "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\nCOMMENTS 1,test\nCOMMENTS 2,test\n"
      "DATA PERIODS,1,1,Data," +
      firstDay + ", 1/ 1,12/31\n";
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int index = 0;
  for (int m = 1; m <= 12; ++m) {
    const int days = kDays[m - 1] + (leap && m == 2 ? 1 : 0);
    for (int d = 1; d <= days; ++d) {
      for (int h = 1; h <= 24; ++h) {
        // The temperature tells the day of the file: 10 on 29 February, 0 on the other days.
        const std::string t = m == 2 && d == 29 ? "10.0" : "0.0";
        const std::string line = "1999," + std::to_string(m) + "," + std::to_string(d) + "," +
                                 std::to_string(h) + ",60,A7A7A7A7*0?9?9?9?9?9?9?9," + t +
                                 ",-5.0,70,100000,0,0,0";
        text += row(index++, line) + "\n";
      }
    }
  }
  return text;
}

// The outdoor air of the test years in text: hour h of the year (0-based) at `MadeTemperature`
// °C and `MadeHumidity` %, both with one decimal.
inline std::string MadeTemperature(int h) {
  const int tenths = -150 + (h * 37) % 450;  // -15,0 .. 29,9 °C
  return std::to_string(tenths / 10) + "." + std::to_string(std::abs(tenths % 10));
}
inline std::string MadeHumidity(int h) {
  return std::to_string(30 + (h * 13) % 70) + "." + std::to_string(h % 10);
}
// The sign is lost above for -0,x: those hours are written as -0.x.
inline std::string SignedTemperature(int h) {
  const int tenths = -150 + (h * 37) % 450;
  return (tenths < 0 && tenths > -10 ? "-" : "") + MadeTemperature(h);
}

// A ministry typical year: 8760 lines of 46 blank-separated columns; the hour column counts from
// `firstHour` (0 or 1); `row(index, text)` may replace a line; no line end after the last line.
inline std::string MinistryText(
    int firstHour = 0, const std::function<std::string(int, const std::string&)>& row =
                           [](int, const std::string& text) { return text; }) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::string text;
  int index = 0;
  for (int m = 1; m <= 12; ++m) {
    for (int d = 1; d <= kDays[m - 1]; ++d) {
      for (int h = 0; h < 24; ++h) {
        std::string line = std::to_string(index + 1) + "  " + std::to_string(m) + " " +
                           std::to_string(d) + "\t" + std::to_string(h + firstHour) + " " +
                           SignedTemperature(index) + " " + MadeHumidity(index) + " 3.1 2.5 270";
        for (int c = 10; c <= 46; ++c) line += " " + std::to_string(c * 3 % 17);
        if (index > 0) text += "\n";
        text += row(index++, line);
      }
    }
  }
  return text;
}

// The same hours as an EPW file starting on a Monday, without pressure (999999).
inline std::string MadeEpwText() {
  return EpwText(false, "Monday", [](int index, const std::string& line) {
    std::string out = line;
    // Fields 7 (t), 9 (RH) and 10 (p) of the made line ",0.0,-5.0,70,100000,".
    const std::size_t at = out.find(",0.0,-5.0,70,100000,");
    out.replace(at, 20,
                "," + SignedTemperature(index) + ",99.9," + MadeHumidity(index) + ",999999,");
    return out;
  });
}

}  // namespace zarvik::test
