// Weather files read and refused, the schedule's texts, and the built-in stations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "ClimateTestSupport.h"
#include "ClimateYear.h"
#include "Schedule.h"
#include "Stations.h"
#include "WeatherYear.h"

namespace zarvik {
namespace {

using test::EpwText;

// Changes only the first occurrence, which the cases below rely on to break a single row. If from
// does not occur, find returns npos and replace throws std::out_of_range, so a mistyped case
// cannot pass unnoticed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(EpwReader, ReadsAYearAndItsCalendar) {
  const WeatherRead read = ParseEpw(EpwText(false, "Sunday"), "rok.epw");
  ASSERT_TRUE(read.year) << read.error;
  ASSERT_EQ(read.year->hours.size(), static_cast<std::size_t>(kHoursPerYear));
  EXPECT_DOUBLE_EQ(read.year->hours[0].dryBulb, 0.0);
  EXPECT_DOUBLE_EQ(read.year->hours[0].relativeHumidity, 70.0);
  EXPECT_DOUBLE_EQ(read.year->hours[0].pressure, 100000.0);
  // The weekday named in the header belongs to the first day, and the following days count on from
  // it.
  EXPECT_EQ(read.year->weekdays.front(), Weekday::Sunday);
  EXPECT_EQ(read.year->weekdays[1], Weekday::Monday);
  EXPECT_FALSE(read.year->synthetic);
  EXPECT_NE(read.year->sourceLabel.find("rok.epw"), std::string::npos);
}

TEST(EpwReader, DropsTwentyNinthFebruaryAndKeepsTheWeekdaysAfterIt) {
  const WeatherRead read = ParseEpw(EpwText(true, "Monday"), "przestepny.epw");
  ASSERT_TRUE(read.year) << read.error;
  ASSERT_EQ(read.year->hours.size(), static_cast<std::size_t>(kHoursPerYear));
  for (const WeatherHour& hour : read.year->hours) ASSERT_DOUBLE_EQ(hour.dryBulb, 0.0);
  // 28 February (day 58) is a Monday + 58 = Wednesday; 1 March follows 29 February: Friday.
  EXPECT_EQ(read.year->weekdays[58], Weekday::Wednesday);
  // Index 59 is 1 March once 29 February is gone. Counting on from Monday without the dropped day
  // would give 59 mod 7 = 3, a Thursday; the file's own calendar gives Friday.
  EXPECT_EQ(read.year->weekdays[59], Weekday::Friday);
}

TEST(EpwReader, TakesTheHumidityFromTheDewPointWhenRhIsMissing) {
  // The index counts data rows from 0, so only the first hour loses its humidity. 999 marks it as
  // missing, and the reader must then work it out from the dew point of -5.0 left in the same row.
  const std::string text = EpwText(false, "Monday", [](int index, const std::string& row) {
    return index == 0 ? Replace(row, ",70,", ",999,") : row;
  });
  const WeatherRead read = ParseEpw(text, "rosa.epw");
  ASSERT_TRUE(read.year) << read.error;
  // Frost point -5 °C (over ice: 401,7 Pa) at 0 °C (611,2 Pa): 65,7 %.
  EXPECT_NEAR(read.year->hours[0].relativeHumidity, 65.7, 0.1);
}

TEST(EpwReader, RefusesBrokenFilesNamingTheLineAndTheReason) {
  struct Case {
    std::string text;
    std::string line;  // empty: the message names no line
    std::string reason;
  };
  const auto row = [](int wanted, const std::string& from, const std::string& to) {
    return EpwText(false, "Monday", [=](int index, const std::string& text) {
      return index == wanted ? Replace(text, from, to) : text;
    });
  };
  std::string missingRow = EpwText(false, "Monday");
  // The text ends with a line feed, so the search starts one character before it and finds the end
  // of the last row but one. Erasing from the next character removes exactly the last row, leaving
  // 8759.
  missingRow.erase(missingRow.rfind('\n', missingRow.size() - 2) + 1);
  const Case cases[] = {
      {row(0, ",0.0,-5.0", ",99.9,-5.0"), "wiersz 9", "brakująca temperatura"},
      {row(100, ",70,", ",999,").insert(0, ""), "", ""},  // replaced below
      {row(5, ",0.0,-5.0", ",abc,-5.0"), "wiersz 14", "nie jest liczbą"},
      {row(7, "1999,1,1,8,", "1999,1,1,9,"), "wiersz 16", "godzina po godzinie"},
      {row(3, ",100000,", ",5000,"), "wiersz 12", "ciśnienie"},
      {row(2, ",0.0,-5.0,70,100000,0,0,0", ",0.0"), "wiersz 11", "za mało pól"},
      {missingRow, "", "8759 wierszy danych"},
      {Replace(EpwText(false, "Monday"), "Data,Monday", "Data,Montag"), "wiersz 8", "Montag"},
      {Replace(EpwText(false, "Monday"), "LOCATION", "PLACE"), "wiersz 1", "to nie jest plik EPW"},
      {"LOCATION,x\n", "", "nagłówka"},
      {"", "", "nagłówka"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // A copy, because the table is const and entry 1 gets its real text and expectations here.
    Case c = cases[i];
    if (i == 1) {
      // Both humidity fields missing.
      c.text = row(100, ",-5.0,70,", ",99.9,999,");
      c.line = "wiersz 109";
      c.reason = "brak wilgotności";
    }
    SCOPED_TRACE(i);
    const WeatherRead read = ParseEpw(c.text, "zly.epw");
    EXPECT_FALSE(read.year);
    EXPECT_NE(read.error.find("„zly.epw”"), std::string::npos) << read.error;
    // A case with an empty line fragment passes here with any message, since an empty string is
    // found at position 0; such cases check the file name and the reason only.
    EXPECT_NE(read.error.find(c.line), std::string::npos) << read.error;
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
  }
}

// Makes one row for each hour: 8760 for 2023, 8784 for 2024. Fields are parted by semicolons
// because the temperature has a decimal comma. A row is 25 characters with its line feed and the
// default header 10, which the cut in the refusal test depends on.
std::string CsvText(int year, const std::string& header = "czas;t;RH\n") {
  const bool leap = year % 4 == 0;
  std::string text = header;
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  char stamp[32];
  for (int m = 1; m <= 12; ++m) {
    for (int d = 1; d <= kDays[m - 1] + (leap && m == 2 ? 1 : 0); ++d) {
      for (int h = 0; h < 24; ++h) {
        std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:00", year, m, d, h);
        text += std::string(stamp) + ";-2,5;80\n";
      }
    }
  }
  return text;
}

TEST(HourlyCsvReader, ReadsCommaDecimalsAndTheCalendarOfTheTimestamps) {
  const WeatherRead read = ParseHourlyCsv(CsvText(2023), "godziny.csv");
  ASSERT_TRUE(read.year) << read.error;
  EXPECT_DOUBLE_EQ(read.year->hours[100].dryBulb, -2.5);
  EXPECT_DOUBLE_EQ(read.year->hours[100].relativeHumidity, 80.0);
  EXPECT_EQ(read.year->weekdays.front(), Weekday::Sunday);  // 1 January 2023
  // The header is left out here, so the first line is already data and must not be skipped.
  const WeatherRead leap = ParseHourlyCsv(CsvText(2024, ""), "przestepny.csv");
  ASSERT_TRUE(leap.year) << leap.error;
  EXPECT_EQ(leap.year->hours.size(), static_cast<std::size_t>(kHoursPerYear));
  EXPECT_EQ(leap.year->weekdays.front(), Weekday::Monday);  // 1 January 2024
  // 1 March 2024 comes 60 days after Monday 1 January, and 60 mod 7 = 4 gives Friday. It sits at
  // index 59 because 29 February is dropped.
  EXPECT_EQ(leap.year->weekdays[59], Weekday::Friday);      // 1 March 2024
}

TEST(HourlyCsvReader, RefusesBrokenRows) {
  struct Case {
    std::string text;
    std::string fragment;
  };
  const std::string good = CsvText(2023);
  const Case cases[] = {
      {Replace(good, "2023-01-01 05:00;-2,5", "2023-01-01 05:00;x"), "wiersz 7"},
      {Replace(good, "2023-01-01 05:00;-2,5;80", "2023-01-01 05:00;-2,5;180"), "wilgotność"},
      {Replace(good, "2023-01-01 05:00", "2023-01-01 06:00"), "godzina po godzinie"},
      {Replace(good, "2023-01-01 05:00", "01.01.2023 05:00"), "RRRR-MM-DD"},
      {Replace(good, "2023-01-01 05:00;-2,5;80", "2023-01-01 05:00;-2,5"), "trzech pól"},
      {CsvText(2023).substr(0, 5000), "8760 albo 8784"},
      {Replace(CsvText(2024), "2024-", "2023-"), "roku 2023"},
  };
  for (const Case& c : cases) {
    const WeatherRead read = ParseHourlyCsv(c.text, "zly.csv");
    EXPECT_FALSE(read.year);
    EXPECT_NE(read.error.find("zly.csv"), std::string::npos) << read.error;
    EXPECT_NE(read.error.find(c.fragment), std::string::npos) << read.error;
  }
}

TEST(WeatherFiles, ReadByTheirNameAndNoticedWhenTheyChange) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zarvik-climate-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "Rok.CSV";
  std::ofstream(file) << CsvText(2023);
  ClimateInputs inputs;
  inputs.weatherPath = file.string();
  // Taken before the file is changed below, as a saved case would keep it. SHA-256 gives 32 bytes,
  // hence 64 hexadecimal digits.
  inputs.weatherChecksum = *WeatherFileChecksum(file);
  EXPECT_EQ(inputs.weatherChecksum.size(), 64U);
  WeatherSource source = LoadWeatherSource(inputs);
  ASSERT_TRUE(source.year) << source.error;
  EXPECT_TRUE(source.notice.empty());

  // An empty line changes the bytes but not one hour. The year must still load, and the different
  // checksum must show up as a notice, not as an error.
  std::ofstream(file, std::ios::app) << "\n";
  source = LoadWeatherSource(inputs);
  ASSERT_TRUE(source.year) << source.error;
  EXPECT_NE(source.notice.find("zmienił się"), std::string::npos);

  std::filesystem::remove(file);
  source = LoadWeatherSource(inputs);
  EXPECT_FALSE(source.year);
  EXPECT_NE(source.error.find("Nie można odczytać"), std::string::npos);
  std::filesystem::remove_all(folder);
}

// What is no weather file is refused before parsing with its own reason, whatever its size or
// kind, and reading one whose year is good stays unchanged by trailing empty lines.
TEST(WeatherFiles, RefuseWhatIsNoWeatherFileEarlyWithItsReason) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zarvik-shapes-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // Binary mode keeps the bytes exactly as given, which the zero bytes and the checksum comparison
  // need. The stream closes at the end of its statement, so the returned path names a finished
  // file.
  const auto write = [&folder](const std::string& name, const std::string& bytes) {
    std::filesystem::path file = folder / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  };
  // Opening a pipe for reading normally waits for a writer, and none ever comes here. The reader
  // has to recognise the kind of file first, or the test would hang.
  const std::filesystem::path fifo = folder / "potok.epw";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path large = folder / "duzy.epw";
  std::ofstream(large).close();
  // One byte over the limit, the smallest size that must be refused. The empty file is created
  // first because resize_file needs an existing one.
  std::filesystem::resize_file(large, kMaxWeatherFileSize + 1);  // sparse: no disk used
  // FF FE is the byte order mark of little-endian UTF-16. The text is plain ASCII, so each
  // character becomes its own byte followed by a zero byte.
  std::string utf16 = "\xFF\xFE";
  for (const char c : CsvText(2023)) {
    utf16.push_back(c);
    utf16.push_back('\0');
  }
  // The same text without its two mark bytes: the encoding must be recognised from the zero bytes
  // alone.
  std::string utf16Bare = utf16.substr(2);
  const std::string good = CsvText(2023);
  struct Case {
    std::filesystem::path path;
    std::string_view reason;
  };
  // Four million line feeds hold no data row, so empty lines must not count as rows. The doubled
  // year has 17520 rows, well over 8848. Ten zero bytes after ordinary text must be reported as
  // zero bytes and not as UTF-16.
  const Case cases[] = {
      {folder / "brak.epw", "nie istnieje"},
      {folder, "to folder"},
      {fifo, "potok"},
      {"/dev/zero", "to urządzenie"},
      {large, "większy niż 64"},
      {write("puste.csv", std::string(std::size_t{4} << 20, '\n')), "ma 0 wierszy danych"},
      {write("wiersze.csv", good + good), "ma ponad 8848 wierszy"},
      {write("jeden.epw", std::string(std::size_t{17} << 20, 'x')), "16"},
      {write("utf16.csv", utf16), "UTF-16"},
      {write("utf16bez.csv", utf16Bare), "UTF-16"},
      {write("zera.csv", good.substr(0, 100000) + std::string(10, '\0')), "bajty zerowe"},
  };
  for (const Case& c : cases) {
    const WeatherRead read = ReadWeatherFile(c.path);
    EXPECT_FALSE(read.year) << c.path;
    // Here the message carries the whole path, while the parsers called directly above name the
    // file by the label they are given.
    EXPECT_NE(read.error.find(c.path.string()), std::string::npos) << read.error;
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
  }
  // The checksum needs the same check of the file's kind: reading the pipe would wait and
  // /dev/zero has no end.
  EXPECT_FALSE(WeatherFileChecksum(fifo));
  EXPECT_FALSE(WeatherFileChecksum("/dev/zero"));

  // A good year keeps its figures with any number of empty lines after it, and its checksum is
  // that of its bytes, read piece by piece.
  const std::string padded = good + std::string(std::size_t{1} << 20, '\n') + "\r\n  \n";
  const std::filesystem::path file = write("dobry.csv", padded);
  const WeatherRead read = ReadWeatherFile(file);
  ASSERT_TRUE(read.year) << read.error;
  EXPECT_DOUBLE_EQ(read.year->hours[100].dryBulb, -2.5);
  EXPECT_EQ(WeatherFileChecksum(file), ChecksumOfBytes(padded));
  std::filesystem::remove_all(folder);
}

// The checksum a case keeps must stay the standard SHA-256, or every saved case would report its
// weather file as changed after an update.
TEST(WeatherFiles, ChecksumIsTheStandardSha256) {
  struct Case {
    std::string bytes;
    std::string_view digest;
  };
  // The lengths matter. 56 bytes leave no room in a 64-byte block for the padding byte and the
  // 8-byte length, so a second block is needed. A million bytes fill exactly 15625 blocks, and the
  // padding gets one of its own. The last string is given its length because a plain literal would
  // end at its zero byte.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {std::string("\0\xff\n", 3),
       "712450d3c4a79eea9509e75dc1dacdeff58034df538536cfae2da882bd8a0c50"},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(ChecksumOfBytes(each.bytes), each.digest) << each.bytes.size() << " bytes";
  }
}

TEST(WeatherSources, RefuseAnUnknownStationAndTwoSourcesAtOnce) {
  // One object is carried through all the steps, so their order matters: no source, an unknown
  // station, a known one in lower case, and then a path added while the station is still set.
  ClimateInputs inputs;
  EXPECT_NE(LoadWeatherSource(inputs).error.find("Wybierz"), std::string::npos);
  inputs.station = "Atlantyda";
  EXPECT_NE(LoadWeatherSource(inputs).error.find("Nieznana stacja „Atlantyda”"), std::string::npos);
  inputs.station = "warszawa";
  EXPECT_TRUE(LoadWeatherSource(inputs).year);
  inputs.weatherPath = "/tmp/x.epw";
  EXPECT_NE(LoadWeatherSource(inputs).error.find("nie oba"), std::string::npos);
}

TEST(ScheduleTexts, ParseTheHoursAndDaysAndRefuseBadOnes) {
  EXPECT_EQ(ParseScheduleHours("8-18"), (Schedule{8, 18, ScheduleDays::EveryDay}));
  EXPECT_EQ(ParseScheduleHours(" 0-24 "), (Schedule{0, 24, ScheduleDays::EveryDay}));
  EXPECT_EQ(ParseScheduleHours("06-22"), (Schedule{6, 22, ScheduleDays::EveryDay}));
  // The start must lie before the end and the end must not pass 24, so 8-8 is refused as an empty
  // span. Only whole hours are taken, and nothing may follow the second number.
  for (const char* bad : {"18-8", "8-8", "0-25", "-1-5", "8", "8-", "a-b", "8-18-20", "", "8.5-18"})
    EXPECT_FALSE(ParseScheduleHours(bad)) << bad;
  EXPECT_EQ(ParseScheduleDays("pn-pt"), ScheduleDays::MondayToFriday);
  EXPECT_EQ(ParseScheduleDays("pn-sb"), ScheduleDays::MondayToSaturday);
  EXPECT_EQ(ParseScheduleDays("pn-nd"), ScheduleDays::EveryDay);
  EXPECT_FALSE(ParseScheduleDays("pn-so"));
  EXPECT_EQ(ScheduleDescription({8, 18, ScheduleDays::MondayToFriday}),
            "8:00–18:00, poniedziałek–piątek");
}

TEST(BuiltInStations, CoverEveryZoneWithSaneNormals) {
  // Six places let zones 1 to 5 serve as indices directly; place 0 stays unused. The ASSERTs on
  // the zone come before the indexing and keep it in bounds.
  std::array<int, 6> perZone{};
  for (const Station& station : BuiltInStations()) {
    SCOPED_TRACE(station.name);
    ASSERT_GE(station.zone, 1);
    ASSERT_LE(station.zone, 5);
    ++perZone[static_cast<std::size_t>(station.zone)];
    EXPECT_GT(station.latitude, 49.0);
    EXPECT_LT(station.latitude, 55.0);
    EXPECT_GT(station.longitude, 14.0);
    EXPECT_LT(station.longitude, 24.2);
    EXPECT_NE(station.source.find("IMGW-PIB"), std::string::npos);
    for (const StationMonth& month : station.months) {
      EXPECT_GT(month.meanTemperature, -10.0);
      EXPECT_LT(month.meanTemperature, 25.0);
      EXPECT_GT(month.dailyRange, 2.0);
      EXPECT_GT(month.relativeHumidity, 50.0);
      EXPECT_LE(month.relativeHumidity, 100.0);
    }
    // Compares addresses, not contents: the search must return the entry of the built-in list
    // itself. Two stations with the same name would fail here.
    EXPECT_EQ(FindStation(station.name), &station);
  }
  for (int zone = 1; zone <= 5; ++zone)
    EXPECT_GE(perZone[static_cast<std::size_t>(zone)], 1) << zone;
  // Neither the case nor the Polish letters matter in a search, so L finds ł.
  EXPECT_EQ(FindStation("BIALYSTOK"), FindStation("Białystok"));
  EXPECT_EQ(FindStation("Nigdzie"), nullptr);
}

TEST(SyntheticYears, KeepTheMonthlyMeansAndTheDailyRange) {
  for (const Station& station : BuiltInStations()) {
    SCOPED_TRACE(station.name);
    const WeatherYear& year = StationYear(station);
    EXPECT_TRUE(year.synthetic);
    EXPECT_NE(year.sourceLabel.find("syntetyczny"), std::string::npos);
    EXPECT_NE(year.sourceLabel.find(station.name), std::string::npos);
    ASSERT_EQ(year.hours.size(), static_cast<std::size_t>(kHoursPerYear));
    std::array<double, 12> sums{};
    std::array<double, 12> ranges{};
    for (int h = 0; h < kHoursPerYear; ++h)
      sums[static_cast<std::size_t>(MonthOfHour(h))] +=
          year.hours[static_cast<std::size_t>(h)].dryBulb;
    for (int d = 0; d < kDaysPerYear; ++d) {
      const auto first = year.hours.begin() + std::ptrdiff_t{d} * 24;
      const auto [low, high] = std::minmax_element(
          first, first + 24,
          [](const WeatherHour& a, const WeatherHour& b) { return a.dryBulb < b.dryBulb; });
      // A day's swing is added to the month of its first hour, d * 24; dividing by the month's
      // days below gives the mean daily range.
      ranges[static_cast<std::size_t>(MonthOfHour(d * 24))] += high->dryBulb - low->dryBulb;
    }
    for (std::size_t m = 0; m < 12; ++m) {
      // The tolerance only allows for rounding: the day-to-day weather laid over the year must
      // cancel out within each month. January, for example, is averaged over 31 * 24 = 744 hours.
      EXPECT_NEAR(sums[m] / (kDaysInMonth[m] * 24), station.months[m].meanTemperature, 1e-9) << m;
      // The days swing by a part of the month's mean (maximum - minimum): the rest is the
      // weather's change from day to day.
      const double range = ranges[m] / kDaysInMonth[m];
      EXPECT_GT(range, 0.6 * station.months[m].dailyRange) << m;
      EXPECT_LT(range, 1.0 * station.months[m].dailyRange) << m;
    }
    // 15 January: warmest in the afternoon, coldest before dawn.
    const auto at = [&](std::size_t hour) { return year.hours[14U * 24U + hour].dryBulb; };
    EXPECT_GT(at(14), at(2));
    EXPECT_LT(year.hours[0].pressure, 101325.0 + 1.0);
    // The year is made the same way every time.
    const WeatherYear again = MakeSyntheticYear(station);
    // Exact equality between a freshly made year and the one from StationYear, so nothing in the
    // making may depend on the run.
    EXPECT_EQ(again.hours[4000].dryBulb, year.hours[4000].dryBulb);
  }
}

}  // namespace
}  // namespace zarvik
