// The built-in stations from the compiled-in table, and their synthetic years.
#include "Stations.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>

#include "Psychrometrics.h"

namespace zarvik {

// Parses a compiled-in text table of monthly climate normals into stations and builds an hourly
// year from them on demand. The table is parsed at the first call of BuiltInStations and then
// kept, so FindStation can hand out pointers into it and StationYear can recognise a built-in
// station by its address. A synthetic year is a curve of daily means, corrected month by month,
// with a daily cosine added on top. StationYear keeps the finished years behind a mutex and
// returns references to them.
extern const std::string_view kStationTable;

namespace {

constexpr int kWarmestHour = 15;  // the daily cycle's maximum, local time
// Sizes the array of daily means, which is indexed up to kDaysPerYear, so the two must agree.
constexpr int kMondayYearDays = 365;

// Empty fields are kept, so two tabs in a row do not shift the later columns.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find('\t', start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fields;
}

double Number(std::string_view text) {
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The table is part of the program: a malformed row is a build fault, caught by the tests.
std::vector<Station> ParseTable() {
  std::vector<Station> stations;
  std::string source;
  std::string_view rest = kStationTable;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> f = Fields(line);
    // A source row applies to the stations that follow it, until the next source row.
    if (f.size() == 2 && f[0] == "source") {
      source = f[1];
      continue;
    }
    // A data row has six leading fields (name, zone, latitude, longitude, altitude, kind of value)
    // and twelve monthly values.
    if (f.size() != 18) continue;
    // A row is compared with the last station alone, so the rows of one station must stand
    // together; split up, they would make two stations. Zone and position come from the first of
    // them.
    if (stations.empty() || stations.back().name != f[0]) {
      Station station;
      station.name = f[0];
      station.zone = static_cast<int>(Number(f[1]));
      station.latitude = Number(f[2]);
      station.longitude = Number(f[3]);
      station.altitude = Number(f[4]);
      station.source = source;
      stations.push_back(std::move(station));
    }
    Station& station = stations.back();
    for (std::size_t m = 0; m < 12; ++m) {
      const double value = Number(f[6 + m]);
      if (f[5] == "t") station.months[m].meanTemperature = value;
      if (f[5] == "range") station.months[m].dailyRange = value;
      if (f[5] == "rh") station.months[m].relativeHumidity = value;
    }
  }
  return stations;
}

// Folds Polish letters to their Latin base and upper case to lower case, for matching names.
std::string Folded(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, char>, 18> kLetters{{
      {"ą", 'a'},
      {"ć", 'c'},
      {"ę", 'e'},
      {"ł", 'l'},
      {"ń", 'n'},
      {"ó", 'o'},
      {"ś", 's'},
      {"ź", 'z'},
      {"ż", 'z'},
      {"Ą", 'a'},
      {"Ć", 'c'},
      {"Ę", 'e'},
      {"Ł", 'l'},
      {"Ń", 'n'},
      {"Ó", 'o'},
      {"Ś", 's'},
      {"Ź", 'z'},
      {"Ż", 'z'},
  }};
  std::string folded;
  std::size_t i = 0;
  while (i < name.size()) {
    bool matched = false;
    for (const auto& [letter, base] : kLetters) {
      // The Polish letters take more than one byte in UTF-8, so they are matched as strings and
      // skipped by their full length: "Łódź" becomes "lodz".
      if (name.substr(i).starts_with(letter)) {
        folded += base;
        i += letter.size();
        matched = true;
        break;
      }
    }
    if (matched) continue;
    // A byte that starts no letter of the table is copied, with A to Z lowered.
    const char c = name[i++];
    folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return folded;
}

// Day of the year (0-based, fractional) at the middle of each month.
std::array<double, 12> MonthMiddles() {
  std::array<double, 12> middles{};
  int start = 0;
  for (std::size_t m = 0; m < 12; ++m) {
    // January gives 15.5 and February 31 + 14 = 45.
    middles[m] = start + kDaysInMonth[m] / 2.0;
    start += kDaysInMonth[m];
  }
  return middles;
}

// Linear interpolation through the values at the months' middles, wrapping over the year's end.
double Interpolated(const std::array<double, 12>& values, double day) {
  static const std::array<double, 12> middles = MonthMiddles();
  const double centre = day + 0.5;
  for (std::size_t m = 0; m < 12; ++m) {
    const std::size_t next = (m + 1) % 12;
    const double from = middles[m];
    // December's right neighbour is the January of the next year, at 15.5 + 365 = 380.5. The first
    // of January (centre 0.5) is moved to 365.5 and so lies 16/31 of the way from December's
    // middle at 349.5.
    const double to = next == 0 ? middles[0] + kDaysPerYear : middles[next];
    double x = centre;
    if (x < middles[0]) x += kDaysPerYear;
    if (x >= from && x < to)
      return values[m] + (values[next] - values[m]) * (x - from) / (to - from);
  }
  return values[0];
}

}  // namespace

const std::vector<Station>& BuiltInStations() {
  static const std::vector<Station> stations = ParseTable();
  return stations;
}

const Station* FindStation(std::string_view name) {
  const std::string wanted = Folded(name);
  for (const Station& station : BuiltInStations()) {
    // Exact names are tried over the whole table first, so a station that matches only after
    // folding cannot win over an exact match.
    if (station.name == name) return &station;
  }
  for (const Station& station : BuiltInStations()) {
    if (Folded(station.name) == wanted) return &station;
  }
  return nullptr;
}

WeatherYear MakeSyntheticYear(const Station& station) {
  std::array<double, 12> means{};
  for (std::size_t m = 0; m < 12; ++m) means[m] = station.months[m].meanTemperature;
  // The daily means: interpolated, then shifted month by month so each month keeps its mean.
  std::array<double, kMondayYearDays> daily{};
  for (int d = 0; d < kDaysPerYear; ++d)
    daily[static_cast<std::size_t>(d)] = Interpolated(means, d);
  int start = 0;
  for (std::size_t m = 0; m < 12; ++m) {
    double sum = 0.0;
    for (int d = start; d < start + kDaysInMonth[m]; ++d) sum += daily[static_cast<std::size_t>(d)];
    // Interpolation between the middles flattens peaks and troughs. If a month's mean is −2.0 and
    // its interpolated days average −1.6, each day is shifted by −0.4. The shift differs between
    // months, so a small step can appear at a month's border.
    const double shift = means[m] - sum / kDaysInMonth[m];
    for (int d = start; d < start + kDaysInMonth[m]; ++d)
      daily[static_cast<std::size_t>(d)] += shift;
    start += kDaysInMonth[m];
  }
  WeatherYear year;
  year.synthetic = true;
  year.sourceLabel = "rok syntetyczny stacji " + station.name + " (" + station.source + ")";
  year.hours.reserve(kHoursPerYear);
  // One pressure serves the whole year, as it depends on altitude alone.
  const double pressure = StandardAtmospherePressure(station.altitude);
  for (int d = 0; d < kDaysPerYear; ++d) {
    const auto month = static_cast<std::size_t>(MonthOfHour(d * kHoursPerDay));
    const StationMonth& normals = station.months[month];
    for (int h = 0; h < kHoursPerDay; ++h) {
      // The middle of the hour; a cosine over the day averages to zero, so the day keeps its mean.
      const double phase = 2.0 * std::numbers::pi * (h + 0.5 - kWarmestHour) / kHoursPerDay;
      WeatherHour hour;
      hour.dryBulb =
          daily[static_cast<std::size_t>(d)] + normals.dailyRange / 2.0 * std::cos(phase);
      hour.relativeHumidity = normals.relativeHumidity;
      hour.pressure = pressure;
      year.hours.push_back(hour);
    }
    year.weekdays.push_back(static_cast<Weekday>(d % 7));  // the year starts on a Monday
  }
  return year;
}

const WeatherYear& StationYear(const Station& station) {
  static std::mutex guard;
  // One slot per built-in station, in the same order, filled at the first request.
  static std::vector<std::unique_ptr<WeatherYear>> years(BuiltInStations().size());
  static std::vector<std::pair<std::string, std::unique_ptr<WeatherYear>>> others;
  // Held while a year is being made, so two threads asking for the same station do not both build
  // it.
  const std::lock_guard lock(guard);
  const std::vector<Station>& stations = BuiltInStations();
  for (std::size_t i = 0; i < stations.size(); ++i) {
    // Stations are compared by address, so a copy of a built-in station is looked up by name
    // below.
    if (&stations[i] != &station) continue;
    if (!years[i]) years[i] = std::make_unique<WeatherYear>(MakeSyntheticYear(station));
    return *years[i];
  }
  // A station from elsewhere: made once per name and kept.
  for (const auto& [name, year] : others) {
    if (name == station.name) return *year;
  }
  // Each year has its own heap allocation, so references returned earlier stay valid when the
  // vector grows.
  others.emplace_back(station.name, std::make_unique<WeatherYear>(MakeSyntheticYear(station)));
  return *others.back().second;
}

std::string_view ZoneName(int zone) {
  static constexpr std::array<std::string_view, 5> kNames{"I", "II", "III", "IV", "V"};
  if (zone < 1 || zone > 5) return "?";
  return kNames[static_cast<std::size_t>(zone - 1)];
}

}  // namespace zarvik
