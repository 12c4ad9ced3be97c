// The ministry's typical meteorological years: plain text, one hour a line, 46 columns.
#include <cmath>
#include <string>
#include <vector>

#include "NumberText.h"
#include "Psychrometrics.h"
#include "WeatherYear.h"

namespace zarvik {
namespace {

// The parser demands exactly this many fields, while ten are enough to recognise the format. A
// damaged line is thus still taken for this format and reported with its field count.
constexpr std::size_t kColumns = 46;
constexpr std::size_t kMonthColumn = 1;
constexpr std::size_t kDayColumn = 2;
constexpr std::size_t kHourColumn = 3;
constexpr std::size_t kDryBulbColumn = 4;
constexpr std::size_t kRhColumn = 5;
constexpr std::size_t kHumidityRatioColumn = 6;
// A line of this many fields or more, separated by blanks, is a ministry line and no other format.
constexpr std::size_t kRecognisedColumns = 10;

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && Blank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !Blank(line[i])) ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// The views point into `text`, which must outlive them. Blank lines at the end are dropped; one in
// the middle stays and later fails the field count with its line number.
std::vector<std::string_view> Lines(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    // Needed before the next step: npos + 1 wraps to 0 and the loop would start again at the first
    // line.
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  while (!lines.empty() && Fields(lines.back()).empty()) lines.pop_back();
  return lines;
}

// A fraction, NaN or infinity gives nullopt, and the limit of 1e6 keeps the cast to int in range:
// 12 passes, 12.5 doesn't.
std::optional<int> Whole(std::string_view text) {
  const std::optional<double> value = ParseNumberEitherMark(text);
  if (!value || *value != std::floor(*value) || std::fabs(*value) > 1e6) return std::nullopt;
  return static_cast<int>(*value);
}

std::string FileName(const std::string& displayName) {
  return std::filesystem::path(displayName).filename().string();
}

}  // namespace

// Looks at the first line only. A semicolon rules the format out, and the size test comes first so
// that an empty line never reaches `fields[0]`.
bool LooksLikeMinistryYear(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::string_view first = text.substr(0, text.find('\n'));
  if (first.find(';') != std::string_view::npos) return false;
  const std::vector<std::string_view> fields = Fields(first);
  return fields.size() >= kRecognisedColumns && Whole(fields[0]).has_value();
}

WeatherRead ParseMinistryYear(std::string_view text, const std::string& displayName,
                              std::optional<double> altitude) {
  WeatherRead read;
  const auto problem = [&](int line, const std::string& reason) {
    std::string message = "Plik pogodowy „" + displayName + "”";
    if (line > 0) message += ", wiersz " + std::to_string(line);
    read.error = message + ": " + reason;
    return read;
  };
  const std::vector<std::string_view> lines = Lines(text);
  if (lines.size() != static_cast<std::size_t>(kHoursPerYear)) {
    return problem(0, "ma " + std::to_string(lines.size()) +
                          " wierszy; typowy rok meteorologiczny ma ich 8760 (po jednym na "
                          "godzinę).");
  }
  // One pressure serves all hours, as it comes from the altitude alone; without an altitude, sea
  // level is taken.
  const double pressure = StandardAtmospherePressure(altitude.value_or(0.0));
  WeatherYear year;
  year.hours.reserve(kHoursPerYear);
  int firstHour = 0;  // the hour column counts 0-23 or 1-24, as the first line shows
  // Month from 0 and day from 1: the date the next line must carry, advanced by the loop rather
  // than read from the file.
  int month = 0;
  int dayOfMonth = 1;
  for (std::size_t r = 0; r < lines.size(); ++r) {
    const int line = static_cast<int>(r) + 1;
    const std::vector<std::string_view> f = Fields(lines[r]);
    if (f.size() != kColumns) {
      return problem(line, "ma " + std::to_string(f.size()) + " pól; wiersz typowego roku ma ich " +
                               std::to_string(kColumns) + ".");
    }
    const std::optional<int> index = Whole(f[0]);
    const std::optional<int> m = Whole(f[kMonthColumn]);
    const std::optional<int> d = Whole(f[kDayColumn]);
    const std::optional<int> h = Whole(f[kHourColumn]);
    if (!index || !m || !d || !h)
      return problem(line, "numer godziny, miesiąc, dzień lub godzina nie jest liczbą całkowitą.");
    // A first line with neither 0 nor 1 sets 0 here and is refused by the check below.
    if (r == 0) firstHour = *h == 1 ? 1 : 0;
    const int hourOfDay = static_cast<int>(r) % kHoursPerDay;
    if (*index != line || *m != month + 1 || *d != dayOfMonth || *h != hourOfDay + firstHour) {
      return problem(line, "oczekiwano godziny " + std::to_string(line) + " roku (" +
                               std::to_string(dayOfMonth) + "." + std::to_string(month + 1) +
                               ", godzina " + std::to_string(hourOfDay + firstHour) +
                               "): wiersze nie idą godzina po godzinie od 1 stycznia.");
    }
    const std::optional<double> t = ParseNumberEitherMark(f[kDryBulbColumn]);
    const std::optional<double> rh = ParseNumberEitherMark(f[kRhColumn]);
    const std::optional<double> x = ParseNumberEitherMark(f[kHumidityRatioColumn]);
    if (!t) return problem(line, "temperatura nie jest liczbą.");
    if (*t < kMinWeatherDryBulb || *t > kMaxWeatherDryBulb)
      return problem(line, "temperatura spoza zakresu od -70 do 70 °C.");
    if (!rh) return problem(line, "wilgotność względna nie jest liczbą.");
    if (*rh < 0.0 || *rh > 110.0)
      return problem(line, "wilgotność względna spoza zakresu od 0 do 100 %.");
    if (!x || *x < 0.0 || *x > 1000.0)
      return problem(line, "zawartość wilgoci nie jest liczbą od 0 do 1000 g/kg.");
    // A reading between 100 and 110 % is accepted and stored as 100, so 104 becomes 100. The
    // humidity ratio has only been checked; the hour keeps the relative humidity.
    year.hours.push_back({*t, std::fmin(*rh, 100.0), pressure});
    if (hourOfDay == kHoursPerDay - 1) {
      // The day is increased before it is compared: after 31 January it becomes 32, which passes
      // 31 and gives 1 February. The test for month 11 keeps the index inside the table after 31
      // December.
      if (++dayOfMonth > kDaysInMonth[static_cast<std::size_t>(month)] && month < 11) {
        dayOfMonth = 1;
        ++month;
      }
    }
  }
  // The file has no calendar: the year is taken to start on a Monday.
  for (int d = 0; d < kDaysPerYear; ++d) year.weekdays.push_back(static_cast<Weekday>(d % 7));
  year.sourceLabel = "typowy rok meteorologiczny „" + FileName(displayName) +
                     "” (bez kalendarza: 1 stycznia przyjęty jako poniedziałek; ciśnienie " +
                     (altitude ? "atmosfery wzorcowej na wysokości " +
                                     FormatGeneral(*altitude, kScreenNumbers) + " m"
                               : std::string("atmosfery wzorcowej na poziomie morza")) +
                     ")";
  read.year = std::move(year);
  return read;
}

}  // namespace zarvik
