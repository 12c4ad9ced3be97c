// The ministry's typical-year text files: read to the same hours as the same data in EPW,
// recognised by their content, and refused with the line and the reason when broken.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ClimateTestSupport.h"
#include "ClimateYear.h"
#include "Psychrometrics.h"
#include "WeatherYear.h"

namespace zarvik {
namespace {

using test::MinistryText;

// Changes only the first occurrence. If from does not occur, find returns npos and replace throws
// std::out_of_range, so a case whose text no longer matches fails instead of running on unchanged
// data.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(MinistryYear, ReadsTheSameHoursAsTheSameDataInEpw) {
  const WeatherRead epw = ParseEpw(test::MadeEpwText(), "rok.epw");
  ASSERT_TRUE(epw.year) << epw.error;
  // The text may number a day's hours from 0 or from 1; both must land on the same hours of the
  // year, with no shift.
  for (const int firstHour : {0, 1}) {
    SCOPED_TRACE(firstHour);
    const WeatherRead ministry =
        ParseMinistryYear(MinistryText(firstHour), "wmo123450iso.txt", std::nullopt);
    ASSERT_TRUE(ministry.year) << ministry.error;
    ASSERT_EQ(ministry.year->hours.size(), epw.year->hours.size());
    for (std::size_t h = 0; h < epw.year->hours.size(); ++h) {
      // Exact equality, without a tolerance: both readers must arrive at the very same doubles.
      // ASSERT stops at the first differing hour instead of reporting thousands.
      ASSERT_EQ(ministry.year->hours[h].dryBulb, epw.year->hours[h].dryBulb) << h;
      ASSERT_EQ(ministry.year->hours[h].relativeHumidity, epw.year->hours[h].relativeHumidity) << h;
      ASSERT_EQ(ministry.year->hours[h].pressure, epw.year->hours[h].pressure) << h;
    }
    EXPECT_EQ(ministry.year->weekdays, epw.year->weekdays);
    // What the file lacks is said where the year is shown.
    EXPECT_NE(ministry.year->sourceLabel.find("wmo123450iso.txt"), std::string::npos);
    EXPECT_NE(ministry.year->sourceLabel.find("poniedziałek"), std::string::npos);
    // No altitude was passed, so the label must speak of sea level; with one it names the metres,
    // as the next test checks.
    EXPECT_NE(ministry.year->sourceLabel.find("poziomie morza"), std::string::npos);
  }
}

TEST(MinistryYear, TakesThePressureFromTheStationsAltitude) {
  const WeatherRead read = ParseMinistryYear(MinistryText(), "wmo.txt", 857.0);
  ASSERT_TRUE(read.year) << read.error;
  EXPECT_DOUBLE_EQ(read.year->hours[100].pressure, StandardAtmospherePressure(857.0));
  EXPECT_NE(read.year->sourceLabel.find("857 m"), std::string::npos);
}

TEST(MinistryYear, IsRecognisedByItsContentWhereverAWeatherFileIsRead) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zarvik-ministry-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // Whatever the name: a ministry text in a ".csv" file is still read as what it is.
  for (const char* name : {"wmo122950iso.txt", "ROK.CSV", "bez-rozszerzenia"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = folder / name;
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(file) << MinistryText();
    ClimateInputs inputs;
    inputs.weatherPath = file.string();
    inputs.weatherAltitude = 106.0;
    const WeatherSource source = LoadWeatherSource(inputs);
    ASSERT_TRUE(source.year) << source.error;
    EXPECT_DOUBLE_EQ(source.year->hours[0].pressure, StandardAtmospherePressure(106.0));
    EXPECT_NE(source.year->sourceLabel.find("typowy rok meteorologiczny"), std::string::npos);
  }
  // Windows line ends and a last line end are read too.
  const std::filesystem::path file = folder / "crlf.txt";
  std::string text = MinistryText();
  // Each replacement leaves the line feed at at + 1, so the search resumes at at + 2. From at + 1
  // it would find the same line feed again and never end.
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
    text.replace(at, 1, "\r\n");
  std::ofstream(file) << text << "\r\n";
  const WeatherRead read = ReadWeatherFile(file);
  EXPECT_TRUE(read.year) << read.error;
  std::filesystem::remove_all(folder);
}

TEST(MinistryYear, RefusesABrokenFileNamingTheLineAndTheReason) {
  struct Case {
    std::string text;
    std::string fragment;
  };
  const auto line = [](int broken, const std::function<std::string(const std::string&)>& change) {
    return MinistryText(0, [=](int index, const std::string& text) {
      return index + 1 == broken ? change(text) : text;
    });
  };
  const Case cases[] = {
      {line(100, [](const std::string& t) { return t + " 5"; }), "wiersz 100: ma 47 pól"},
      {line(2, [](const std::string& t) { return Replace(t, "2  1 1", "3  1 1"); }),
       "wiersz 2: oczekiwano godziny 2"},
      {line(5000, [](const std::string& t) { return Replace(t, " 3.1 ", " 3,1x "); }),
       "wiersz 5000: zawartość wilgoci nie jest liczbą"},
      {line(25, [](const std::string& t) { return Replace(t, "\t0 ", "\t1 "); }),
       "wiersz 25: oczekiwano godziny 25 roku (2.1, godzina 0)"},
      {line(7,
            [](const std::string& t) {
              // The temperature is the second field after the tab, found by its place and not its
              // value. With "6 3.1 " after the tab, the space is at tab + 2, so the number starts
              // at tab + 3 and is 3 characters long.
              std::string out = t;
              const std::size_t at = out.find('\t');
              const std::size_t temperature = out.find(' ', at) + 1;
              out.replace(temperature, out.find(' ', temperature) - temperature, "abc");
              return out;
            }),
       "wiersz 7: temperatura nie jest liczbą"},
      {line(8760,
            [](const std::string& t) {
              std::string out = t;
              const std::size_t at = out.find('\t');
              const std::size_t temperature = out.find(' ', at) + 1;
              out.replace(temperature, out.find(' ', temperature) - temperature, "99.9");
              return out;
            }),
       "wiersz 8760: temperatura spoza zakresu"},
      {MinistryText().substr(0, MinistryText().rfind('\n')), "ma 8759 wierszy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fragment);
    const WeatherRead read = ParseMinistryYear(c.text, "wmo.txt", std::nullopt);
    EXPECT_FALSE(read.year);
    EXPECT_NE(read.error.find("„wmo.txt”"), std::string::npos) << read.error;
    EXPECT_NE(read.error.find(c.fragment), std::string::npos) << read.error;
  }
}

TEST(MinistryYear, LeavesOtherFormatsToTheirReaders) {
  EXPECT_TRUE(LooksLikeMinistryYear(MinistryText().substr(0, 300)));
  EXPECT_FALSE(LooksLikeMinistryYear(test::EpwText(false, "Monday")));
  EXPECT_FALSE(LooksLikeMinistryYear("czas;t;RH\n2023-01-01 00:00;-1,5;80\n"));
  EXPECT_FALSE(LooksLikeMinistryYear("2023-01-01 00:00,-1.5,80\n"));
  // Eleven plain numbers in a row are not enough to be taken for a ministry year when semicolons
  // part them.
  EXPECT_FALSE(LooksLikeMinistryYear("1;2;3;4;5;6;7;8;9;10;11\n"));
  EXPECT_FALSE(LooksLikeMinistryYear(""));
}

}  // namespace
}  // namespace zarvik
