// A weather year hour by hour, and the readers of the weather files a user may load.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarvik {

inline constexpr int kDaysPerYear = 365;
inline constexpr int kHoursPerDay = 24;
inline constexpr int kHoursPerYear = kDaysPerYear * kHoursPerDay;  // 8760
inline constexpr std::array<int, 12> kDaysInMonth{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// The outdoor temperatures a weather file may hold, °C.
inline constexpr double kMinWeatherDryBulb = -70.0;
inline constexpr double kMaxWeatherDryBulb = 70.0;

// Days of the week, Monday first (the Polish calendar's order).
enum class Weekday : std::uint8_t {
  Monday,
  Tuesday,
  Wednesday,
  Thursday,
  Friday,
  Saturday,
  Sunday
};

// One hour's outdoor air.
struct WeatherHour {
  double dryBulb = 0.0;           // °C
  double relativeHumidity = 0.0;  // %, 0..100
  double pressure = 0.0;          // Pa
};

// A year of 365 days from 1 January, hour 0 being 00:00-01:00 of 1 January. A leap-year file
// loses its 29 February when read (the 24 hours of that day are dropped; the weekdays of the
// days after it stay those of the file's calendar), so every year has 8760 hours and the same
// months.
struct WeatherYear {
  std::vector<WeatherHour> hours;  // kHoursPerYear entries
  std::vector<Weekday> weekdays;   // kDaysPerYear entries: the weekday of each day
  std::string sourceLabel;         // Polish: what the year is and where it comes from
  bool synthetic = false;          // made from monthly normals, not measured
  int zone = 0;                    // climate zone of heating design 1..5 (I..V), 0 when unknown
};

// The month (0..11) of an hour of a WeatherYear.
int MonthOfHour(int hour);

// The outcome of reading a weather file: the year, or a Polish message that names the file, the
// line (when there is one) and the reason.
struct WeatherRead {
  std::optional<WeatherYear> year;
  std::string error;
};

// Larger weather files are refused before parsing (an hourly year is 1-2 MB).
inline constexpr std::size_t kMaxWeatherFileSize = 64U * 1024U * 1024U;

// An EPW file: eight header lines (the DATA PERIODS line gives the weekday of 1 January), then
// 8760 or 8784 data rows of which the dry bulb (field 7), dew point (8), relative humidity (9)
// and station pressure (10) are read. A missing value (99.9 for the temperatures, 999 for the
// humidity, 999999 for the pressure) is refused, except a missing dew point or pressure when the
// other fields give the state. `displayName` names the file in messages.
WeatherRead ParseEpw(std::string_view text, const std::string& displayName);

// An hourly CSV file: an optional header line, then rows "timestamp;t;RH" (a comma also
// separates fields when the decimal mark is a point): the timestamp "YYYY-MM-DD HH:MM" or
// "YYYY-MM-DDTHH:MM" in hour order from 1 January 00:00, t in °C, RH in %; 8760 or 8784 rows.
// Pressure is the standard atmosphere at sea level.
WeatherRead ParseHourlyCsv(std::string_view text, const std::string& displayName);

// The ministry's typical meteorological year (the text files named after the WMO station, e.g.
// wmo122950iso.txt): 8760 lines without a header, 46 columns separated by blanks: the hour of the
// year (1..8760), month, day, hour (0-23; 1-24 also read), dry bulb °C, RH %, humidity ratio
// g/kg, wind, solar radiation and sky temperature columns, which are not read. The file has no
// pressure, taken as the standard atmosphere at `altitude` (m; sea level without it), and no
// calendar: 1 January is taken as a Monday, which the schedule then uses.
WeatherRead ParseMinistryYear(std::string_view text, const std::string& displayName,
                              std::optional<double> altitude);
// True when the text's first line is a ministry line: ten or more blank-separated fields, the
// first a whole number, no semicolon.
bool LooksLikeMinistryYear(std::string_view text);

// Reads a weather file: a ministry typical year by its content, else ".csv" (any letter case) as
// an hourly CSV, anything else as EPW. `altitude` is the station's, for a file without pressure.
// What is no weather file is refused before it is parsed, with memory that does not grow with its
// size: anything but a regular file (a folder, a FIFO, a device), a file larger than
// kMaxWeatherFileSize, a UTF-16 text, zero bytes, more lines or text than a year has.
WeatherRead ReadWeatherFile(const std::filesystem::path& path,
                            std::optional<double> altitude = std::nullopt);

// Why the weather file at `path` cannot be opened, as a Polish clause that follows its name and a
// colon ("plik nie istnieje", "to folder, a nie plik", ...); empty when it opens.
std::string WeatherFileProblem(const std::filesystem::path& path);

// The SHA-256 of a file's bytes as 64 lower-case hexadecimal digits; nullopt when the file
// cannot be read.
std::optional<std::string> WeatherFileChecksum(const std::filesystem::path& path);
std::string ChecksumOfBytes(std::string_view bytes);

}  // namespace zarvik
