// The built-in stations from the compiled-in table, and their synthetic years.
#include "Stations.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <numbers>
#include <optional>

#include "NumberText.h"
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
constexpr int kMondayYearDays = 365;
// Day-to-day weather: lag-1 correlation of the daily-mean anomalies, days run before 1 January so
// that the series starts in its steady state.
constexpr double kPersistence = 0.8;
// Winter's cold spells are deeper than its thaws are warm: in the middle of winter an anomaly x
// becomes x - c (x² - 1) (mean kept, negative skew), c falling as a cosine to 0 in April and
// October.
constexpr double kWinterSkew = 0.3;
constexpr int kMidWinterDay = 15;  // 16 January, counted from 0
constexpr int kWarmUpDays = 60;
// The cosine's amplitude is this part of half the month's mean daily range; the rest of a real
// day's (maximum - minimum) is the change of the weather through the day.
constexpr double kDiurnalShare = 0.8;
// Each day's range is the month's times a factor uniform between these.
constexpr double kLeastRangeFactor = 0.5;
constexpr double kRangeFactorSpan = 1.0;
// The cold spell that places the coldest hour: a Gaussian bump of this width (days), cut off
// beyond kSpellReach days.
constexpr double kSpellWidth = 3.0;
constexpr int kSpellReach = 8;
constexpr int kSpellIterations = 30;
// What makes a candidate year typical (see Typical), and how many candidates are tried.
constexpr double kMaxSpellDepth = 4.0;
constexpr double kLeastSpread = 2.0;
constexpr double kMostSpread = 5.0;
constexpr double kLeastCorrelation = 0.65;
constexpr double kMostCorrelation = 0.85;
constexpr std::uint64_t kCandidates = 1000;

// PCG32 (XSH RR, 64-bit state, M. E. O'Neill 2014): integer arithmetic only, so the same
// sequence on every platform and compiler.
class Pcg32 {
 public:
  explicit Pcg32(std::uint64_t seed) {
    Next();
    state_ += seed;
    Next();
  }
  std::uint32_t Next() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto shifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<std::uint32_t>(old >> 59U);
    return (shifted >> rotation) | (shifted << ((32U - rotation) & 31U));
  }
  // Uniform in [0, 1) on 24 bits: exact in a double.
  double Uniform() { return static_cast<double>(Next() >> 8U) / 16777216.0; }
  // Standard normal to a close approximation: twelve uniforms summed, minus 6 (Irwin-Hall), with
  // additions only, so exact on every platform.
  double Normal() {
    double sum = 0.0;
    for (int i = 0; i < 12; ++i) sum += Uniform();
    return sum - 6.0;
  }

 private:
  static constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
  static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
  std::uint64_t state_ = 0;
};

// FNV-1a of the station's name: each station its own, fixed sequence.
std::uint64_t Seed(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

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
    if (f.size() == 2 && f[0] == "source") {
      source = f[1];
      continue;
    }
    if (f.size() != 18) continue;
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
      if (f[5] == "sd") station.months[m].dailyMeanSpread = value;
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

namespace {

// Shifts each month of the daily values so that its mean is `means`' exactly.
void KeepMonthMeans(std::array<double, kMondayYearDays>& daily,
                    const std::array<double, 12>& means) {
  int start = 0;
  for (std::size_t m = 0; m < 12; ++m) {
    double sum = 0.0;
    for (int d = start; d < start + kDaysInMonth[m]; ++d) sum += daily[static_cast<std::size_t>(d)];
    const double shift = means[m] - sum / kDaysInMonth[m];
    for (int d = start; d < start + kDaysInMonth[m]; ++d)
      daily[static_cast<std::size_t>(d)] += shift;
    start += kDaysInMonth[m];
  }
}

std::array<double, 12> MonthMeans(const std::array<double, kMondayYearDays>& daily) {
  std::array<double, 12> means{};
  int start = 0;
  for (std::size_t m = 0; m < 12; ++m) {
    for (int d = start; d < start + kDaysInMonth[m]; ++d)
      means[m] += daily[static_cast<std::size_t>(d)] / kDaysInMonth[m];
    start += kDaysInMonth[m];
  }
  return means;
}

// The cosine of the daily cycle at the middle of each hour: averages to zero over the day.
std::array<double, kHoursPerDay> DailyCycle() {
  std::array<double, kHoursPerDay> cycle{};
  for (int h = 0; h < kHoursPerDay; ++h) {
    cycle[static_cast<std::size_t>(h)] =
        std::cos(2.0 * std::numbers::pi * (h + 0.5 - kWarmestHour) / kHoursPerDay);
  }
  return cycle;
}

std::size_t MonthOfDay(int day) {
  return static_cast<std::size_t>(MonthOfHour(day * kHoursPerDay));
}

const std::array<double, kHoursPerDay>& Cycle() {
  static const std::array<double, kHoursPerDay> cycle = DailyCycle();
  return cycle;
}

// One candidate year of daily means and half swings, from the seed's sequence.
struct DailyWeather {
  std::array<double, kMondayYearDays> means{};
  std::array<double, kMondayYearDays> swings{};
  double spellDepth = 0.0;  // K the coldest day was deepened by (negative: raised)
};

DailyWeather MakeDailyWeather(const Station& station, std::uint64_t seed) {
  std::array<double, 12> means{};
  std::array<double, 12> spreads{};
  for (std::size_t m = 0; m < 12; ++m) {
    means[m] = station.months[m].meanTemperature;
    spreads[m] = station.months[m].dailyMeanSpread;
  }
  // The daily means: a curve through the monthly means, each month shifted to keep its mean.
  DailyWeather weather;
  std::array<double, kMondayYearDays>& daily = weather.means;
  for (int d = 0; d < kDaysPerYear; ++d)
    daily[static_cast<std::size_t>(d)] = Interpolated(means, d);
  KeepMonthMeans(daily, means);
  // Day-to-day anomalies: x(d) = φ x(d-1) + sqrt(1 - φ²) z(d) of unit variance, skewed in
  // winter, scaled to the months' spreads; their own monthly means are taken off as a curve
  // through them, so the months meet without a step.
  Pcg32 random(seed);
  const double innovation = std::sqrt(1.0 - kPersistence * kPersistence);
  double x = 0.0;
  for (int d = 0; d < kWarmUpDays; ++d) x = kPersistence * x + innovation * random.Normal();
  std::array<double, kMondayYearDays> anomaly{};
  for (int d = 0; d < kDaysPerYear; ++d) {
    x = kPersistence * x + innovation * random.Normal();
    const double skew =
        kWinterSkew *
        std::max(0.0, std::cos(2.0 * std::numbers::pi * (d - kMidWinterDay) / kDaysPerYear));
    anomaly[static_cast<std::size_t>(d)] = x - skew * (x * x - 1.0);
  }
  // Each month's spread brought to the table's: the anomalies scaled by a curve through the
  // months' factors (target spread over the month's own), twice, as the curve mixes neighbours.
  for (int pass = 0; pass < 2; ++pass) {
    const std::array<double, 12> own = MonthMeans(anomaly);
    std::array<double, 12> factors{};
    int start = 0;
    for (std::size_t m = 0; m < 12; ++m) {
      double sum = 0.0;
      for (int d = start; d < start + kDaysInMonth[m]; ++d) {
        const double e = anomaly[static_cast<std::size_t>(d)] - own[m];
        sum += e * e;
      }
      const double spread = std::sqrt(sum / (kDaysInMonth[m] - 1));
      factors[m] = spread > 0.0 ? spreads[m] / spread : 1.0;
      start += kDaysInMonth[m];
    }
    for (int d = 0; d < kDaysPerYear; ++d)
      anomaly[static_cast<std::size_t>(d)] *= Interpolated(factors, d);
  }
  const std::array<double, 12> anomalyMeans = MonthMeans(anomaly);
  for (int d = 0; d < kDaysPerYear; ++d) {
    daily[static_cast<std::size_t>(d)] +=
        anomaly[static_cast<std::size_t>(d)] - Interpolated(anomalyMeans, d);
  }
  KeepMonthMeans(daily, means);
  // Each day's half swing.
  std::array<double, kMondayYearDays>& swing = weather.swings;
  for (int d = 0; d < kDaysPerYear; ++d) {
    swing[static_cast<std::size_t>(d)] = kDiurnalShare * station.months[MonthOfDay(d)].dailyRange /
                                         2.0 *
                                         (kLeastRangeFactor + kRangeFactorSpan * random.Uniform());
  }
  // The coldest hour placed kSyntheticColdestAboveDesign above the zone's design temperature: a
  // cold spell (or a thaw) centred on the coldest day, the months' means kept after each step.
  const std::array<double, kHoursPerDay>& cycle = Cycle();
  const double coldestCosine = *std::min_element(cycle.begin(), cycle.end());
  if (const std::optional<double> design = ZoneDesignTemperature(station.zone)) {
    const double target = *design + kSyntheticColdestAboveDesign;
    for (int i = 0; i < kSpellIterations; ++i) {
      std::size_t coldestDay = 0;
      double coldest = 0.0;
      for (std::size_t d = 0; d < daily.size(); ++d) {
        const double t = daily[d] + swing[d] * coldestCosine;
        if (d == 0 || t < coldest) {
          coldest = t;
          coldestDay = d;
        }
      }
      const double excess = coldest - target;
      if (i == 0) weather.spellDepth = excess;
      if (std::fabs(excess) < 1e-9) break;
      for (int offset = -kSpellReach; offset <= kSpellReach; ++offset) {
        const auto d = static_cast<std::size_t>(
            (static_cast<int>(coldestDay) + offset + kDaysPerYear) % kDaysPerYear);
        daily[d] -= excess * std::exp(-(offset * offset) / (kSpellWidth * kSpellWidth));
      }
      KeepMonthMeans(daily, means);
    }
  }
  return weather;
}

// A candidate is typical when each month's daily means spread by 2-5 K about the month's mean,
// the day-to-day correlation of their anomalies is 0.65-0.85 and the cold spell that places the
// coldest hour deepens the coldest day by no more than kMaxSpellDepth (it never has to raise it).
bool Typical(const DailyWeather& weather) {
  if (weather.spellDepth < 0.0 || weather.spellDepth > kMaxSpellDepth) return false;
  std::array<double, kMondayYearDays> anomaly{};
  int start = 0;
  for (std::size_t m = 0; m < 12; ++m) {
    double mean = 0.0;
    for (int d = start; d < start + kDaysInMonth[m]; ++d)
      mean += weather.means[static_cast<std::size_t>(d)] / kDaysInMonth[m];
    double sum = 0.0;
    for (int d = start; d < start + kDaysInMonth[m]; ++d) {
      anomaly[static_cast<std::size_t>(d)] = weather.means[static_cast<std::size_t>(d)] - mean;
      sum += anomaly[static_cast<std::size_t>(d)] * anomaly[static_cast<std::size_t>(d)];
    }
    const double spread = std::sqrt(sum / (kDaysInMonth[m] - 1));
    if (spread < kLeastSpread || spread > kMostSpread) return false;
    start += kDaysInMonth[m];
  }
  double lagged = 0.0;
  double square = anomaly[0] * anomaly[0];
  for (std::size_t d = 1; d < anomaly.size(); ++d) {
    lagged += anomaly[d] * anomaly[d - 1];
    square += anomaly[d] * anomaly[d];
  }
  const double correlation = lagged / square;
  return correlation >= kLeastCorrelation && correlation <= kMostCorrelation;
}

}  // namespace

WeatherYear MakeSyntheticYear(const Station& station) {
  // The first typical candidate of the station's seeds, as a typical year is picked among years.
  const std::uint64_t first = Seed(station.name);
  DailyWeather weather = MakeDailyWeather(station, first);
  for (std::uint64_t i = 1; i < kCandidates && !Typical(weather); ++i)
    weather = MakeDailyWeather(station, first + i);
  const std::array<double, kMondayYearDays>& daily = weather.means;
  const std::array<double, kMondayYearDays>& swing = weather.swings;
  const std::array<double, kHoursPerDay>& cycle = Cycle();
  WeatherYear year;
  year.synthetic = true;
  year.zone = station.zone;
  year.sourceLabel = "rok syntetyczny stacji " + station.name + " (" + station.source + ")";
  year.hours.reserve(kHoursPerYear);
  const double pressure = StandardAtmospherePressure(station.altitude);
  for (int d = 0; d < kDaysPerYear; ++d) {
    const StationMonth& normals = station.months[MonthOfDay(d)];
    const double mean = daily[static_cast<std::size_t>(d)];
    // The day's vapour pressure: the month's RH at the day's mean temperature, all day long.
    const double vapour = normals.relativeHumidity / 100.0 * SaturationPressure(mean);
    for (int h = 0; h < kHoursPerDay; ++h) {
      WeatherHour hour;
      hour.dryBulb = mean + swing[static_cast<std::size_t>(d)] * cycle[static_cast<std::size_t>(h)];
      hour.relativeHumidity = std::min(100.0, 100.0 * vapour / SaturationPressure(hour.dryBulb));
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

std::string StationHourlyCsv(const Station& station) {
  const WeatherYear& year = StationYear(station);
  std::string text = "czas;t [°C];RH [%] (" + year.sourceLabel + "; wysokość " +
                     FormatShortest(station.altitude, kFileNumbers) + " m n.p.m.)\n";
  text.reserve(text.size() + year.hours.size() * 40);
  const auto two = [](int value) {
    return std::string(value < 10 ? "0" : "") + std::to_string(value);
  };
  int hour = 0;
  for (std::size_t m = 0; m < 12; ++m) {
    for (int d = 1; d <= kDaysInMonth[m]; ++d) {
      for (int h = 0; h < kHoursPerDay; ++h, ++hour) {
        const WeatherHour& air = year.hours[static_cast<std::size_t>(hour)];
        text += "2001-" + two(static_cast<int>(m) + 1) + "-" + two(d) + " " + two(h) + ":00;" +
                FormatShortest(air.dryBulb, kFileNumbers) + ";" +
                FormatShortest(air.relativeHumidity, kFileNumbers) + "\n";
      }
    }
  }
  return text;
}

std::optional<double> ZoneDesignTemperature(int zone) {
  if (zone < 1 || zone > 5) return std::nullopt;
  return -16.0 - 2.0 * (zone - 1);
}

std::string_view ZoneName(int zone) {
  static constexpr std::array<std::string_view, 5> kNames{"I", "II", "III", "IV", "V"};
  if (zone < 1 || zone > 5) return "?";
  return kNames[static_cast<std::size_t>(zone - 1)];
}

}  // namespace zarvik
