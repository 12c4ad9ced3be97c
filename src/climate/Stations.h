// The built-in stations: a synthetic typical year for each, made from monthly climate normals.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WeatherYear.h"

namespace zarvik {

// Monthly normals of one station.
struct StationMonth {
  double meanTemperature = 0.0;   // °C, mean of the month
  double dailyRange = 0.0;        // K, mean daily maximum minus mean daily minimum
  double relativeHumidity = 0.0;  // %, mean of the month
  double dailyMeanSpread = 0.0;   // K, standard deviation of the daily mean about the month's
};

struct Station {
  std::string name;        // as typed on the command line and stored in case files ("Warszawa")
  int zone = 0;            // climate zone of heating design, 1..5 (I..V)
  double latitude = 0.0;   // °, north
  double longitude = 0.0;  // °, east
  double altitude = 0.0;   // m above sea level
  std::array<StationMonth, 12> months{};
  std::string source;  // Polish: where the normals come from and what they are
};

// The stations of the table compiled into the program, in the table's order.
const std::vector<Station>& BuiltInStations();

// The station of that name (letter case and Polish letters as in the table; a name without the
// Polish letters also matches), or nullptr.
const Station* FindStation(std::string_view name);

// The station's synthetic year (made once, then kept): labelled synthetic with its source.
const WeatherYear& StationYear(const Station& station);

// Makes the synthetic year of the monthly normals (see ARCHITECTURE.md, "The climate year"):
// a smooth curve through the monthly means plus day-to-day anomalies of the months' spread
// (a first-order autoregression from a fixed-seed generator), its coldest hour moved to 4 K above
// the zone's design temperature, each month's mean kept; each day swings as a cosine (maximum at
// 15:00) of a part of the month's daily range; the dew point is the day's, so RH falls as the day
// warms; the pressure is the standard atmosphere at the station's altitude; the year starts on a
// Monday. The same on every platform: no library random distribution is used.
WeatherYear MakeSyntheticYear(const Station& station);

// The coldest hour a station's synthetic year is made to have above its zone's design
// temperature, K.
inline constexpr double kSyntheticColdestAboveDesign = 4.0;

// The station's synthetic year as an hourly CSV file that ParseHourlyCsv reads back to the same
// hours: a header naming the station, its altitude and the synthetic year, then
// "2001-01-01 00:00;t;RH" rows (2001 starts on a Monday, as the synthetic year does), the numbers
// in their shortest exact form with a decimal point. Read with the station's altitude (the CSV has
// no pressure), the year gives the station's figures.
std::string StationHourlyCsv(const Station& station);

// The outdoor design temperature of heating of a zone 1..5: -16, -18, -20, -22, -24 °C
// (PN-EN 12831, national annex); nullopt for another zone.
std::optional<double> ZoneDesignTemperature(int zone);

// Roman numeral of a zone, "I".."V".
std::string_view ZoneName(int zone);

}  // namespace zarvik
