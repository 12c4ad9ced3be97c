// Weather files read into a year of 8760 hours: EPW and the hourly CSV.
#include "WeatherYear.h"

#include <sha2.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "NumberText.h"
#include "Platform.h"
#include "Psychrometrics.h"
#include "SafeFile.h"

namespace zarvik {
namespace {

// "1 wiersz", "3 wiersze", "5 wierszy", "22 wiersze", "112 wierszy".
std::string RowsText(std::size_t rows) {
  const std::size_t ones = rows % 10;
  // The last two digits, needed because 12, 13 and 14 take the plural of the higher numbers
  // although they end in 2, 3 and 4.
  const std::size_t tens = rows % 100;
  const char* noun = rows == 1                                            ? "wiersz"
                     : ones >= 2 && ones <= 4 && (tens < 12 || tens > 14) ? "wiersze"
                                                                          : "wierszy";
  return std::to_string(rows) + " " + noun;
}

constexpr int kLeapHours = kHoursPerYear + kHoursPerDay;  // 8784
// January and 28 days of February fill indexes 0 to 58, so the leap day is index 59 and its hours
// start at 59 · 24 = 1416.
constexpr int kLeapDayIndex = 31 + 28;                    // 29 February, counted from 0
constexpr int kEpwHeaderLines = 8;

// The month and day of each day of the year, with or without 29 February.
struct CalendarDay {
  int month;  // 1..12
  int day;    // 1..31
};

// Both parsers index this list with row / 24 to learn which date a row must carry. In a leap year
// row 1416 gives index 59, 29 February; in a common year the same row is 1 March.
std::vector<CalendarDay> Calendar(bool leap) {
  std::vector<CalendarDay> days;
  for (int m = 0; m < 12; ++m) {
    const int count = kDaysInMonth[static_cast<std::size_t>(m)] + (leap && m == 1 ? 1 : 0);
    for (int d = 1; d <= count; ++d) days.push_back({m + 1, d});
  }
  return days;
}

// A year read row by row; Finish drops 29 February and sets the weekdays.
class YearBuilder {
 public:
  YearBuilder(std::string displayName) : name_(std::move(displayName)) {
    hours_.reserve(kLeapHours);  // what a year keeps is what it holds, never twice that
  }

  // A `line` of 0 stands for a fault of the whole file and leaves the row out of the message; real
  // rows count from 1.
  std::string Problem(int line, std::string_view reason) const {
    std::string text = "Plik pogodowy „" + name_ + "”";
    if (line > 0) text += ", wiersz " + std::to_string(line);
    text += ": ";
    text += reason;
    return text;
  }

  // Checks the hour's state and keeps it; a Polish reason when it is refused.
  std::string Add(double t, std::optional<double> rh, std::optional<double> dewPoint,
                  std::optional<double> pressure) {
    // The finiteness test matters on its own: a NaN compares false with both limits and would
    // otherwise pass as in range.
    if (!std::isfinite(t) || t < kMinWeatherDryBulb || t > kMaxWeatherDryBulb)
      return "temperatura spoza zakresu od -70 do 70 °C.";
    if (pressure &&
        (!std::isfinite(*pressure) || *pressure < kMinPressure || *pressure > kMaxPressure))
      return "ciśnienie spoza zakresu od 20 000 do 120 000 Pa.";
    WeatherHour hour;
    hour.dryBulb = t;
    hour.pressure = pressure.value_or(kStandardPressure);
    // Relative humidity wins when both values are given; the dew point is then not even checked.
    // Readings up to 110 % are accepted and cut to 100, so 104 is stored as 100 and 111 is
    // refused.
    if (rh) {
      if (!std::isfinite(*rh) || *rh < 0.0 || *rh > 110.0)
        return "wilgotność względna spoza zakresu od 0 do 100 %.";
      hour.relativeHumidity = std::min(*rh, 100.0);
    } else if (dewPoint) {
      // A dew point up to half a degree above the dry bulb is tolerated. The ratio below then
      // exceeds 100 % and is cut back to 100.
      if (!std::isfinite(*dewPoint) || *dewPoint > t + 0.5 || *dewPoint < kMinSaturationTemperature)
        return "punkt rosy wyższy od temperatury albo spoza zakresu.";
      // The vapour pressure of the air equals the saturation pressure at its dew point, so
      // dividing by saturation at the dry bulb gives the relative humidity.
      hour.relativeHumidity =
          std::min(100.0, 100.0 * SaturationPressure(*dewPoint) / SaturationPressure(t));
    } else {
      return "brak wilgotności względnej i punktu rosy (wartość brakująca).";
    }
    hours_.push_back(hour);
    return {};
  }

  [[nodiscard]] int Count() const { return static_cast<int>(hours_.size()); }

  // Ends the builder's work: the hours are moved out, so it is to be called once, after the last
  // Add. Only a count of exactly 8784 is treated as a leap year; the row count must have been
  // checked before.
  WeatherYear Finish(Weekday firstDay, std::string label) {
    const bool leap = Count() == kLeapHours;
    WeatherYear year;
    year.sourceLabel = std::move(label);
    if (leap) {
      const auto first = hours_.begin() + std::ptrdiff_t{kLeapDayIndex} * kHoursPerDay;
      // Removes hours 1416 to 1439, so that 1 March starts at hour 1416 as in a common year and
      // MonthOfHour fits.
      hours_.erase(first, first + kHoursPerDay);
    }
    year.hours = std::move(hours_);
    year.weekdays.reserve(kDaysPerYear);
    for (int d = 0; d < kDaysPerYear; ++d) {
      // From 1 March on, a leap file is one day ahead of the kept days. If 1 January is a Monday
      // (0), kept day 59 is file day 60, and 60 % 7 = 4 makes 1 March a Friday.
      const int fileDay = leap && d >= kLeapDayIndex ? d + 1 : d;
      year.weekdays.push_back(static_cast<Weekday>((static_cast<int>(firstDay) + fileDay) % 7));
    }
    return year;
  }

 private:
  std::string name_;
  std::vector<WeatherHour> hours_;
};

// The fields are views into `line`, so the text behind it has to outlive them. Neighbouring
// separators give empty fields ("a,,b" has three), and an empty line gives one empty field, so
// element 0 can be read without a check.
std::vector<std::string_view> Split(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(separator, start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fields;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

std::optional<double> PointNumber(std::string_view text) {
  text = Trim(text);
  // std::from_chars takes a minus sign but no plus, so a leading plus is removed by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole field has to be consumed: "12.5x" and "12,5" are refused, not read as 12.5 or 12.
  // The finiteness test is there because from_chars also accepts "inf" and "nan".
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<int> WholeNumber(std::string_view text) {
  text = Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "01" reads as 1, while "1.0" is refused because characters are left over.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The lines of a text without line ends; a UTF-8 signature and a last empty line dropped.
std::vector<std::string_view> Lines(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // Trailing empty lines go before the split: however many there are, they cost nothing.
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  text = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
  if (text.empty()) return {};
  std::vector<std::string_view> lines = Split(text, '\n');
  for (std::string_view& line : lines) {
    // Splitting at the line feed leaves the carriage return of a Windows line end on the line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  }
  while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
  return lines;
}

std::optional<Weekday> WeekdayFromEnglish(std::string_view name) {
  constexpr std::array<std::string_view, 7> kNames{"monday", "tuesday",  "wednesday", "thursday",
                                                   "friday", "saturday", "sunday"};
  std::string lower(Trim(name));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    // The position in kNames is cast straight to Weekday, so the two must keep the same order,
    // Monday first.
    if (kNames[i] == lower) return static_cast<Weekday>(i);
  }
  return std::nullopt;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, which puts the leap day at the very end; January and February
  // therefore belong to the year before.
  year -= month <= 2 ? 1 : 0;
  // Integer division cuts towards zero; the shift by 399 makes it round down for negative years,
  // so that -1 falls in era -1 and yoe stays within 0..399.
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int yoe = year - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01 the era is 4 and doe is 135080: 584388 +
  // 135080 − 719468 = 0.
  return static_cast<long>(era) * 146097L + doe - 719468L;
}

Weekday WeekdayOfJanuaryFirst(int year) {
  // 1970-01-01 was a Thursday.
  const long days = DaysFromCivil(year, 1, 1);
  // Thursday is index 3 with Monday at 0, hence the + 3; the + 7 keeps the remainder from being
  // negative before 1970. For 2024-01-01, 19723 days leave 4, and (4 + 7 + 3) % 7 = 0, a Monday.
  const long index = ((days % 7) + 7 + 3) % 7;
  return static_cast<Weekday>(index);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The source label takes just the last part of the path; error messages carry the display name in
// full.
std::string FileName(const std::string& displayName) {
  return std::filesystem::path(displayName).filename().string();
}

}  // namespace

// Subtracts month lengths until the day falls inside one. Hour 1416 is day 59: 59 − 31 = 28, 28 −
// 28 = 0, 0 − 31 < 0, so the month is 2, March. Hours past the year's end count as December.
int MonthOfHour(int hour) {
  int day = hour / kHoursPerDay;
  for (int m = 0; m < 12; ++m) {
    day -= kDaysInMonth[static_cast<std::size_t>(m)];
    if (day < 0) return m;
  }
  return 11;
}

// The header and the row count are settled first, because the count decides which calendar the
// rows are held against. The first faulty row ends the reading, and the year is set only after the
// last row has passed, so a result carries either a year or an error.
WeatherRead ParseEpw(std::string_view text, const std::string& displayName) {
  YearBuilder builder(displayName);
  const std::vector<std::string_view> lines = Lines(text);
  WeatherRead read;
  if (lines.size() < kEpwHeaderLines) {
    read.error = builder.Problem(0, "za mało wierszy nagłówka (plik EPW ma ich osiem).");
    return read;
  }
  if (!lines[0].starts_with("LOCATION")) {
    read.error = builder.Problem(1, "brak wiersza LOCATION: to nie jest plik EPW.");
    return read;
  }
  const std::vector<std::string_view> period = Split(lines[kEpwHeaderLines - 1], ',');
  if (Trim(period[0]) != "DATA PERIODS" || period.size() < 5) {
    read.error = builder.Problem(kEpwHeaderLines, "brak wiersza DATA PERIODS w nagłówku.");
    return read;
  }
  // The fifth field of the DATA PERIODS line names the weekday of the first data row.
  const std::optional<Weekday> firstDay = WeekdayFromEnglish(period[4]);
  if (!firstDay) {
    read.error = builder.Problem(kEpwHeaderLines, "nieznany dzień tygodnia początku danych „" +
                                                      std::string(Trim(period[4])) + "”.");
    return read;
  }
  const std::size_t rows = lines.size() - kEpwHeaderLines;
  if (rows != kHoursPerYear && rows != kLeapHours) {
    read.error = builder.Problem(
        0, "ma " + RowsText(rows) + " danych; rok godzinowy ma ich 8760 albo 8784.");
    return read;
  }
  const std::vector<CalendarDay> calendar = Calendar(rows == kLeapHours);
  for (std::size_t r = 0; r < rows; ++r) {
    const int lineNumber = static_cast<int>(r) + kEpwHeaderLines + 1;
    // Stores the message with its row and returns a copy of `read`, whose year is still empty at
    // this point; callers return it at once.
    const auto refuse = [&](std::string_view reason) {
      read.error = builder.Problem(lineNumber, reason);
      return read;
    };
    // The row's views point into `text`, and no copy of the fields is made.
    const std::vector<std::string_view> f = Split(lines[r + kEpwHeaderLines], ',');
    if (f.size() < 10) return refuse("za mało pól (potrzebne co najmniej 10).");
    const CalendarDay& expected = calendar[r / kHoursPerDay];
    const std::optional<int> month = WholeNumber(f[1]);
    const std::optional<int> day = WholeNumber(f[2]);
    const std::optional<int> hour = WholeNumber(f[3]);
    if (!month || !day || !hour) return refuse("miesiąc, dzień lub godzina nie jest liczbą.");
    // Gaps, repeated hours and swapped rows all show up as a mismatch with the calendar. EPW hours
    // run from 1 to 24, so row 0 must say hour 1 and row 23 hour 24. The year in the first field
    // is not compared.
    if (*month != expected.month || *day != expected.day ||
        *hour != static_cast<int>(r % kHoursPerDay) + 1) {
      return refuse("oczekiwano " + std::to_string(expected.day) + "." +
                    std::to_string(expected.month) + ", godziny " +
                    std::to_string(r % kHoursPerDay + 1) +
                    ": wiersze nie idą godzina po godzinie.");
    }
    const std::optional<double> t = PointNumber(f[6]);
    const std::optional<double> dew = PointNumber(f[7]);
    const std::optional<double> rh = PointNumber(f[8]);
    const std::optional<double> p = PointNumber(f[9]);
    if (!t) return refuse("temperatura nie jest liczbą.");
    // The missing code lies above the 70 °C limit and Add would refuse it anyway; testing it here
    // gives a message that says the value is missing.
    if (*t >= 99.9) return refuse("brakująca temperatura (kod 99.9).");
    // Turns a missing code, or a field that is no number, into an absent value. Add then falls
    // back from humidity to dew point, and from pressure to the standard one.
    const auto present = [](std::optional<double> value, double missing) {
      return value && *value < missing ? value : std::nullopt;
    };
    if (const std::string reason =
            builder.Add(*t, present(rh, 999.0), present(dew, 99.9), present(p, 999999.0));
        !reason.empty())
      return refuse(reason);
  }
  read.year = builder.Finish(*firstDay, "plik EPW „" + FileName(displayName) + "”");
  return read;
}

WeatherRead ParseHourlyCsv(std::string_view text, const std::string& displayName) {
  YearBuilder builder(displayName);
  std::vector<std::string_view> lines = Lines(text);
  WeatherRead read;
  std::size_t first = 0;
  // A first line that does not start with a digit is taken as the header, since a data row opens
  // with its year. An empty first line counts as a row and fails the checks below.
  if (!lines.empty() && !lines[0].empty() && !(lines[0].front() >= '0' && lines[0].front() <= '9'))
    first = 1;  // a header line
  const std::size_t rows = lines.size() - std::min(first, lines.size());
  if (rows != kHoursPerYear && rows != kLeapHours) {
    read.error = builder.Problem(
        0, "ma " + RowsText(rows) + " danych; rok godzinowy ma ich 8760 albo 8784.");
    return read;
  }
  const std::vector<CalendarDay> calendar = Calendar(rows == kLeapHours);
  std::optional<int> firstYear;
  for (std::size_t r = 0; r < rows; ++r) {
    // Counts the header as a line too, so that the number matches what an editor shows.
    const int lineNumber = static_cast<int>(r + first) + 1;
    const auto refuse = [&](std::string_view reason) {
      read.error = builder.Problem(lineNumber, reason);
      return read;
    };
    const std::string_view line = lines[r + first];
    // Chosen anew for each line. A semicolon wins over commas, because in "2023-01-01
    // 00:00;-3,5;80" the comma is a decimal mark.
    const char separator = line.find(';') != std::string_view::npos ? ';' : ',';
    const std::vector<std::string_view> f = Split(line, separator);
    if (f.size() < 3) return refuse("oczekiwano trzech pól: znacznik czasu; t; RH.");
    const std::string_view stamp = Trim(f[0]);
    // YYYY-MM-DD HH:MM (or a T between date and time), seconds allowed.
    if (stamp.size() < 16 || stamp[4] != '-' || stamp[7] != '-' ||
        (stamp[10] != ' ' && stamp[10] != 'T') || stamp[13] != ':')
      return refuse("znacznik czasu nie ma postaci RRRR-MM-DD GG:MM.");
    // The length and the punctuation were checked above, so these fixed positions exist. What
    // follows the hour's colon is not parsed, which is why seconds do no harm.
    const std::optional<int> year = WholeNumber(stamp.substr(0, 4));
    const std::optional<int> month = WholeNumber(stamp.substr(5, 2));
    const std::optional<int> day = WholeNumber(stamp.substr(8, 2));
    const std::optional<int> hour = WholeNumber(stamp.substr(11, 2));
    if (!year || !month || !day || !hour)
      return refuse("znacznik czasu nie ma postaci RRRR-MM-DD GG:MM.");
    if (!firstYear) {
      firstYear = *year;
      // Tested on the first row alone: 8784 rows need a leap year and 8760 a common one. Later
      // rows only have to repeat that year.
      if ((rows == kLeapHours) != IsLeapYear(*year))
        return refuse("liczba wierszy nie pasuje do roku " + std::to_string(*year) +
                      " (rok przestępny ma 8784 godziny, zwykły 8760).");
    }
    const CalendarDay& expected = calendar[r / kHoursPerDay];
    // Hours run from 0 to 23 here, unlike the 1 to 24 of an EPW file.
    if (*year != *firstYear || *month != expected.month || *day != expected.day ||
        *hour != static_cast<int>(r % kHoursPerDay)) {
      return refuse("oczekiwano godziny " + std::to_string(r % kHoursPerDay) + ":00 dnia " +
                    std::to_string(expected.day) + "." + std::to_string(expected.month) +
                    ": wiersze nie idą godzina po godzinie od 1 stycznia.");
    }
    // With semicolons between fields either decimal mark can be read; with commas between them
    // only a point can be the decimal mark.
    const std::optional<double> t =
        separator == ';' ? ParseNumberEitherMark(Trim(f[1])) : PointNumber(f[1]);
    const std::optional<double> rh =
        separator == ';' ? ParseNumberEitherMark(Trim(f[2])) : PointNumber(f[2]);
    if (!t) return refuse("temperatura nie jest liczbą.");
    if (!rh) return refuse("wilgotność względna nie jest liczbą.");
    // With no pressure passed, Add stores the standard one; ReadWeatherFile replaces it when it
    // knows the altitude.
    if (const std::string reason = builder.Add(*t, rh, std::nullopt, std::nullopt); !reason.empty())
      return refuse(reason);
  }
  read.year = builder.Finish(WeekdayOfJanuaryFirst(firstYear.value_or(2001)),
                             "plik godzinowy CSV „" + FileName(displayName) + "”");
  return read;
}

namespace {

// An open file descriptor, closed when it goes.
class OpenFile {
 public:
  explicit OpenFile(const std::filesystem::path& path) : fd_(platform::OpenForReading(path)) {}
  ~OpenFile() {
    // A negative descriptor means that opening failed and there is nothing to close.
    if (fd_ >= 0) platform::CloseDescriptor(fd_);
  }
  // Neither copied nor moved, so one object owns the descriptor and it is closed once.
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  OpenFile(OpenFile&&) = delete;
  OpenFile& operator=(OpenFile&&) = delete;
  [[nodiscard]] int Get() const { return fd_; }

 private:
  int fd_;
};

// Opens a weather file for reading: only a regular file of at most kMaxWeatherFileSize bytes,
// without blocking on a FIFO or touching a device. Empty `problem` when it opened.
std::string OpenWeatherFile(const OpenFile& file, const std::filesystem::path& path) {
  using platform::FileKind;
  if (file.Get() < 0) {
    // Taken before any other call can overwrite errno. It still belongs to the failed open, so
    // this function has to be called right after the OpenFile is made.
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return "plik nie istnieje";
    // Something under the name that does not open is told by what it is.
    const platform::FileStatus named = platform::StatusOfPath(path);
    if (named.kind != FileKind::Missing && named.kind != FileKind::Regular)
      return named.kind == FileKind::Folder ? "to folder, a nie plik" : "to nie jest zwykły plik";
    return "plik nie daje się odczytać: " + SystemErrorText(error);
  }
  // Asks about the open descriptor, not the path, which could name another file by now.
  const platform::FileStatus info = platform::StatusOfDescriptor(file.Get());
  if (info.kind == FileKind::Missing)
    return "plik nie daje się odczytać: " + SystemErrorText(info.error);
  if (info.kind == FileKind::Folder) return "to folder, a nie plik";
  if (info.kind == FileKind::Pipe) return "to potok (FIFO), a nie zwykły plik";
  if (info.kind == FileKind::CharacterDevice || info.kind == FileKind::BlockDevice)
    return "to urządzenie, a nie zwykły plik";
  if (info.kind != FileKind::Regular) return "to gniazdo albo inny obiekt, a nie zwykły plik";
  if (info.size > kMaxWeatherFileSize)
    return "plik jest większy niż 64\u00A0MiB, a rok godzinowy zajmuje 1–3 MB: to nie jest plik "
           "pogodowy";
  // Reached only for a regular file of allowed size; the callers' read loops then run on a
  // blocking descriptor.
  platform::MakeBlocking(file.Get());
  return {};
}

// Lines a weather file may have besides trailing empty ones: a leap year's rows, a header and
// room for the reader of each format to count and name what it finds.
constexpr std::size_t kMaxWeatherLines = kLeapHours + 64;
// The text a weather file may take in memory (a year of the widest rows is about 3 MB).
constexpr std::size_t kMaxWeatherText = std::size_t{16} << 20;
constexpr std::size_t kReadChunk = std::size_t{64} << 10;

std::string HexDigits(const std::array<std::uint8_t, SHA256_DIGEST_LENGTH>& digest) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t octet : digest) {
    // High half first, two digits for each octet: 0x0A becomes "0a", so the text keeps its full 64
    // digits.
    text += kHex[octet >> 4U];
    text += kHex[octet & 0x0FU];
  }
  return text;
}

// The carriage return counts as blank, so an empty line with a Windows line end is recognised too.
bool Blank(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// UTF-16 text, with or without its byte order mark: the zero bytes of its ASCII characters fall
// all on even or all on odd places.
bool LooksLikeUtf16(std::string_view start) {
  if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) return true;
  std::size_t even = 0;
  std::size_t odd = 0;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (start[i] == '\0') ++(i % 2 == 0 ? even : odd);
  }
  const std::size_t zeros = even + odd;
  // Pure ASCII in UTF-16 is half zeros; a quarter is enough, which leaves room for other letters.
  // The text "12;5" in little-endian form has 8 bytes with 4 zeros, all on odd places. The last
  // test keeps an empty start from passing as 0 >= 0.
  return zeros * 4 >= start.size() && (even == 0 || odd == 0) && zeros > 0;
}

// The text of a weather file, read piece by piece so that memory follows the text kept, never
// the file's size: trailing empty lines are counted, not kept, and a file with more lines or text
// than a year has is refused as soon as that is known. Empty `problem` when the text was read.
std::string ReadWeatherText(const std::filesystem::path& path, std::string& text) {
  const OpenFile file(path);
  if (std::string problem = OpenWeatherFile(file, path); !problem.empty()) return problem;
  const platform::FileStatus info = platform::StatusOfDescriptor(file.Get());
  if (info.kind == platform::FileKind::Regular)
    text.reserve(std::min(static_cast<std::size_t>(info.size), kMaxWeatherText) + 1);
  std::string chunk(kReadChunk, '\0');
  std::string partial;      // the start of a line that goes on in the next piece
  std::size_t lines = 0;    // lines kept in `text`
  std::size_t blanks = 0;   // empty lines read after them and not kept yet
  std::uint64_t total = 0;  // bytes read
  bool first = true;
  // Takes one complete line without its line feed. Blank lines are merely counted until a line
  // with content follows, then written out before it, so "a", two blanks, "b" count as 4 lines and
  // row numbers in later messages still match the file. Blanks at the end are dropped.
  const auto line = [&](std::string_view content) -> std::string {
    if (Blank(content)) {
      ++blanks;
      return {};
    }
    // Both limits are tested before anything is appended, with the waiting blank lines included;
    // the line limit is 8784 + 64 = 8848.
    if (lines + blanks + 1 > kMaxWeatherLines)
      return "plik ma ponad " + std::to_string(kMaxWeatherLines) +
             " wierszy, a rok godzinowy ma 8760 albo 8784 wiersze danych: to nie jest plik "
             "pogodowy";
    if (text.size() + blanks + content.size() + 1 > kMaxWeatherText)
      return "plik ma ponad 16\u00A0MiB tekstu w wierszach, a rok godzinowy zajmuje 1–3 MB: to nie "
             "jest plik pogodowy";
    text.append(blanks, '\n');
    text.append(content);
    text.push_back('\n');
    lines += blanks + 1;
    blanks = 0;
    return {};
  };
  for (;;) {
    const std::ptrdiff_t n = platform::ReadSome(file.Get(), chunk.data(), chunk.size());
    // A read may deliver less than a full chunk; just the first n bytes are valid.
    if (n < 0) {
      return "plik nie daje się odczytać: " + SystemErrorText(errno);
    }
    if (n == 0) break;
    // The size seen at opening may be outdated if the file grows while it is read, so the limit is
    // held against the bytes that really arrive.
    total += static_cast<std::uint64_t>(n);
    if (total > kMaxWeatherFileSize)
      return "plik jest większy niż 64\u00A0MiB, a rok godzinowy zajmuje 1–3 MB: to nie jest plik "
             "pogodowy";
    std::string_view piece(chunk.data(), static_cast<std::size_t>(n));
    if (first) {
      first = false;
      // Has to precede the test for zero bytes, which UTF-16 text would fail with a message that
      // does not tell the user to save it as UTF-8.
      if (LooksLikeUtf16(piece.substr(0, 4096)))
        return "plik jest zapisany w kodowaniu UTF-16; zapisz go ponownie jako tekst w UTF-8 (w "
               "arkuszu kalkulacyjnym: „CSV UTF-8 (rozdzielany przecinkami)”)";
    }
    if (piece.find('\0') != std::string_view::npos)
      return "plik zawiera bajty zerowe: to nie jest plik tekstowy";
    for (;;) {
      const std::size_t end = piece.find('\n');
      if (end == std::string_view::npos) {
        // A line without an end is carried over to the next piece; the test before appending keeps
        // `partial` within the text limit.
        if (partial.size() + piece.size() > kMaxWeatherText)
          return "plik ma wiersz dłuższy niż 16\u00A0MiB: to nie jest plik pogodowy";
        partial.append(piece);
        break;
      }
      std::string problem;
      // A line that lies whole inside the piece is passed on without a copy. Otherwise its end is
      // joined to the carried start, and `partial` is cleared only after the line has been stored.
      if (partial.empty()) {
        problem = line(piece.substr(0, end));
      } else {
        partial.append(piece.substr(0, end));
        problem = line(partial);
        partial.clear();
      }
      if (!problem.empty()) return problem;
      piece.remove_prefix(end + 1);
    }
  }
  // The last line may lack a line feed and is still waiting here.
  if (!partial.empty()) return line(partial);
  return {};
}

}  // namespace

// Opens and closes the file without reading its content, so an empty result does not promise that
// it will parse.
std::string WeatherFileProblem(const std::filesystem::path& path) {
  const OpenFile file(path);
  return OpenWeatherFile(file, path);
}

WeatherRead ReadWeatherFile(const std::filesystem::path& path, std::optional<double> altitude) {
  std::string text;
  if (const std::string problem = ReadWeatherText(path, text); !problem.empty()) {
    WeatherRead read;
    read.error = "Nie można odczytać pliku pogodowego „" + path.string() + "”: " + problem + ".";
    return read;
  }
  // Content goes before the extension, so a ministry year is recognised even under a .csv name.
  if (LooksLikeMinistryYear(text)) return ParseMinistryYear(text, path.string(), altitude);
  std::string extension = path.extension().string();
  // The unsigned char parameter matters: tolower has undefined behaviour for negative values other
  // than EOF, which bytes above 127 can be in a plain char.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension != ".csv") return ParseEpw(text, path.string());
  WeatherRead read = ParseHourlyCsv(text, path.string());
  // An hourly CSV has no pressure either: the standard atmosphere at the station's altitude.
  if (read.year && altitude) {
    // Overwrites the sea-level value from Add with one figure for the whole year. An EPW year does
    // not come this way, even where its pressure was missing.
    for (WeatherHour& hour : read.year->hours)
      hour.pressure = StandardAtmospherePressure(*altitude);
  }
  return read;
}

// Gives the same digits as WeatherFileChecksum for the same bytes, since SHA-256 does not depend
// on how the input is cut into pieces.
std::string ChecksumOfBytes(std::string_view bytes) {
  std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
  SHA2_CTX context;
  SHA256Init(&context);
  SHA256Update(&context, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  SHA256Final(digest.data(), &context);
  return HexDigits(digest);
}

std::optional<std::string> WeatherFileChecksum(const std::filesystem::path& path) {
  // Piece by piece: the sum costs no memory in proportion to the file.
  const OpenFile file(path);
  // The reason is dropped here; WeatherFileProblem returns it as text.
  if (!OpenWeatherFile(file, path).empty()) return std::nullopt;
  SHA2_CTX context;
  SHA256Init(&context);
  std::string chunk(kReadChunk, '\0');
  std::uint64_t total = 0;
  for (;;) {
    const std::ptrdiff_t n = platform::ReadSome(file.Get(), chunk.data(), chunk.size());
    if (n < 0) {
      // A sum over part of the file would look like a valid one, so a failed read gives no result.
      return std::nullopt;
    }
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    if (total > kMaxWeatherFileSize) return std::nullopt;
    // Hashes the raw bytes, before any line is dropped: trailing empty lines change the sum
    // although ReadWeatherText ignores them.
    SHA256Update(&context, reinterpret_cast<const std::uint8_t*>(chunk.data()),
                 static_cast<std::size_t>(n));
  }
  std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
  SHA256Final(digest.data(), &context);
  return HexDigits(digest);
}

}  // namespace zarvik
