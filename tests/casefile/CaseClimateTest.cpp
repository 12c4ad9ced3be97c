// The climate inputs of a case file: written, read back, refused, and the weather file's notices.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "CaseFile.h"
#include "WeatherYear.h"

namespace zarvik {
namespace {

// Saves climate inputs in a small case, loads them back and compares them, with a real weather
// file in a scratch folder so that its path and checksum can be tested. The helpers supply a
// complete heat season and a climate section; each fixture test then alters the section, the
// weather file or the JSON text. A weather file that is missing, changed or no regular file must
// yield a notice beside a usable case, while a bad climate field must yield an error and no case.
Case SmallCase() {
  Case value;
  value.coldRecovery = false;
  CaseSeason season;
  for (int n = kFirstInputSlot; n <= kLastInputSlot; ++n) {
    season.inputs[static_cast<std::size_t>(n)].value = n;
    season.inputs[static_cast<std::size_t>(n)].unit = DefaultUnitName(n, UnitStandard::ISO);
  }
  value.heat = season;
  return value;
}

// The numbers differ from the default inputs, so a field that is not saved cannot pass by falling
// back to its default. The exhaust humidity of 1/3 has no exact decimal form and tests that its
// text reads back to the same double.
ClimateInputs FileClimate(const std::string& path, const std::string& checksum) {
  ClimateInputs climate;
  climate.method = YearMethod::Climate;
  climate.weatherPath = path;
  climate.weatherChecksum = checksum;
  climate.schedule = {7, 19, ScheduleDays::MondayToSaturday};
  climate.supplySetpoint = 18.5;
  climate.frostProtection = false;
  climate.exhaustRh = 1.0 / 3.0;
  climate.moistureEfficiency = 62.5;
  return climate;
}

// The process id in the folder name keeps test processes running at the same time apart. The two
// file paths are built from folder, so folder has to stay declared before them.
class CaseClimate : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder);
    // Plain words are enough: these tests depend on the file's presence and checksum, not on
    // weather data in it.
    std::ofstream(weather) << "rok pogodowy";
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("zarvik-case-climate-" + std::to_string(::getpid()));
  std::filesystem::path weather = folder / "rok.epw";
  std::filesystem::path file = folder / "a.zarvik.json";
};

TEST_F(CaseClimate, ReadsBackExactlyAndOlderFilesHaveNone) {
  for (const ClimateInputs& climate :
       {FileClimate(weather.string(), *WeatherFileChecksum(weather)),
        ClimateInputs{YearMethod::Design, "Suwałki", "", "", {}, 20, true, 40, 0}}) {
    Case value = SmallCase();
    value.climate = climate;
    ASSERT_TRUE(SaveCase(file, value, nullptr));
    const CaseReadResult read = LoadCase(file);
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(read.value->climate, climate);
    // The message part runs only when the expectation fails, and then there is a first notice to
    // print.
    EXPECT_TRUE(read.notices.empty()) << read.notices.front();
  }
  ASSERT_TRUE(SaveCase(file, SmallCase(), nullptr));
  const CaseReadResult old = LoadCase(file);
  ASSERT_TRUE(old.value) << old.error;
  EXPECT_FALSE(old.value->climate);
  // A case without climate inputs writes no such section at all, not an empty one.
  EXPECT_EQ(CaseToJson(SmallCase()).find("climate"), std::string::npos);
}

TEST_F(CaseClimate, AMovedOrChangedWeatherFileIsANoticeAndTheCaseStillOpens) {
  Case value = SmallCase();
  value.climate = FileClimate(weather.string(), *WeatherFileChecksum(weather));
  ASSERT_TRUE(SaveCase(file, value, nullptr));
  // The temporary stream closes at the end of the statement, so the added bytes are in the file
  // before the case is loaded and its checksum no longer matches.
  std::ofstream(weather, std::ios::app) << " zmieniony";
  CaseReadResult read = LoadCase(file);
  ASSERT_TRUE(read.value) << read.error;
  ASSERT_EQ(read.notices.size(), 1U);
  EXPECT_NE(read.notices[0].find("zmienił się"), std::string::npos) << read.notices[0];
  std::filesystem::remove(weather);
  read = LoadCase(file);
  ASSERT_TRUE(read.value) << read.error;
  ASSERT_EQ(read.notices.size(), 1U);
  EXPECT_NE(read.notices[0].find("Nie ma pliku pogodowego"), std::string::npos) << read.notices[0];
  // The saved path and checksum survive the missing file, so putting the file back is enough to
  // mend the case.
  EXPECT_EQ(read.value->climate, value.climate);
}

TEST_F(CaseClimate, KeepsTheSeasonsInputsAndAnOlderFileItsFigures) {
  ClimateInputs full = FileClimate(weather.string(), *WeatherFileChecksum(weather));
  full.heatingLimit = 13.5;
  full.winterIndoorRh = 40.0;
  full.humidifierPrice = 0.95;
  full.summerExhaustRh = 55.0;
  full.summerExhaustX = 10.5;
  full.heatPrice = 92.5;
  full.heatPriceUnit = HeatPriceUnit::Gigajoule;
  full.weatherAltitude = 148.0;
  // The same section with its optional figures cleared. An empty optional must read back as empty
  // and not turn into the default, for instance a heating limit of 15.
  ClimateInputs empty = full;
  empty.heatingLimit.reset();
  empty.winterIndoorRh.reset();
  empty.humidifierPrice.reset();
  empty.summerExhaustRh.reset();
  empty.summerExhaustX.reset();
  empty.heatPrice.reset();
  empty.weatherAltitude.reset();
  for (const ClimateInputs& climate : {full, empty}) {
    Case value = SmallCase();
    value.climate = climate;
    ASSERT_TRUE(SaveCase(file, value, nullptr));
    const CaseReadResult read = LoadCase(file);
    ASSERT_TRUE(read.value) << read.error;
    EXPECT_EQ(read.value->climate, climate);
  }
  // A climate section saved before these inputs: heating all year, the summer exhaust of i naw,
  // heat at e1, no humidification, so that it computes what it computed when saved.
  Case saved = SmallCase();
  saved.climate = ClimateInputs{};
  saved.climate->method = YearMethod::Climate;
  saved.climate->station = "Warszawa";
  saved.climate->moistureEfficiency = 60.0;
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(CaseToJson(saved));
  for (const char* key : {"heatingLimit", "winterIndoorRh", "humidifierPrice", "summerExhaustRh",
                          "heatPrice", "heatPriceUnit", "weatherAltitude"}) {
    // Without this check a renamed key would make the erase do nothing, and the test would pass on
    // a file that still has the newer inputs.
    ASSERT_TRUE(json["climate"].contains(key)) << key;
    json["climate"].erase(key);
  }
  const CaseReadResult old = ParseCase(json.dump(), "stary.zarvik.json");
  ASSERT_TRUE(old.value) << old.error;
  ASSERT_TRUE(old.value->climate);
  // The expected values come from EarlierClimateInputs and not from a default ClimateInputs, whose
  // heating limit of 15 and summer humidity of 50 would change the results of an old case.
  ClimateInputs expected = EarlierClimateInputs();
  expected.method = YearMethod::Climate;
  expected.station = "Warszawa";
  expected.moistureEfficiency = 60.0;
  EXPECT_EQ(*old.value->climate, expected);
  EXPECT_FALSE(expected.heatingLimit || expected.summerExhaustRh || expected.heatPrice ||
               expected.winterIndoorRh);
}

// A weather file beside the case is saved by its bare name and found beside the case again,
// whatever the current folder holds under that name; one elsewhere keeps its whole path.
TEST_F(CaseClimate, AWeatherFileBesideTheCaseIsSavedRelativeAndFoundBesideIt) {
  Case value = SmallCase();
  value.climate = FileClimate(weather.string(), *WeatherFileChecksum(weather));
  ASSERT_TRUE(SaveCase(file, value, nullptr));
  std::string text;
  // Reading up to a null character takes in the whole text, line breaks included.
  std::getline(std::ifstream(file), text, '\0');
  EXPECT_NE(text.find("\"weatherPath\": \"rok.epw\""), std::string::npos) << text;

  // Read from another folder holding a different file of the same name.
  const std::filesystem::path elsewhere = folder / "inny";
  std::filesystem::create_directories(elsewhere);
  std::ofstream(elsewhere / "rok.epw") << "inny rok";
  const std::filesystem::path before = std::filesystem::current_path();
  // The current folder now holds a decoy named rok.epw. Looked up here and not beside the case,
  // the name would lead to other contents, and the checksum would raise a notice.
  std::filesystem::current_path(elsewhere);
  const CaseReadResult read = LoadCase(std::filesystem::path("..") / file.filename());
  // Put back before the assertions: an ASSERT that fails leaves the test at once, and the process
  // would stay in a folder that TearDown removes.
  std::filesystem::current_path(before);
  ASSERT_TRUE(read.value) << read.error;
  EXPECT_TRUE(read.notices.empty()) << read.notices.front();
  ASSERT_TRUE(read.value->climate);
  // Joining works for both forms of path: a relative one is taken from the folder the case was
  // loaded in, and an absolute one replaces the left side.
  EXPECT_EQ(std::filesystem::weakly_canonical(elsewhere / read.value->climate->weatherPath),
            std::filesystem::weakly_canonical(weather));

  // A file in another folder is saved as chosen.
  value.climate->weatherPath = (elsewhere / "rok.epw").string();
  ASSERT_TRUE(SaveCase(file, value, nullptr));
  std::getline(std::ifstream(file), text, '\0');
  EXPECT_NE(text.find((elsewhere / "rok.epw").string()), std::string::npos) << text;
}

// Something that is there under the weather file's name but is no file to read is told as what
// it is, not as a file that has gone.
TEST_F(CaseClimate, AWeatherPathThatIsNoRegularFileIsToldAsSuch) {
  const std::filesystem::path fifo = folder / "potok.epw";
  // Opening a pipe for reading waits until something opens it for writing, so the kind of file has
  // to be found before it is opened, or this test would hang. /dev/zero is the related case: it
  // can be read without end.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path subfolder = folder / "katalog.epw";
  std::filesystem::create_directories(subfolder);
  for (const auto& [path, reason] :
       {std::pair{fifo.string(), "potok"}, std::pair{subfolder.string(), "to folder"},
        std::pair{std::string("/dev/zero"), "to urządzenie"}}) {
    Case value = SmallCase();
    value.climate = FileClimate(path, "");
    ASSERT_TRUE(SaveCase(file, value, nullptr));
    const CaseReadResult read = LoadCase(file);
    ASSERT_TRUE(read.value) << read.error;
    ASSERT_EQ(read.notices.size(), 1U) << path;
    EXPECT_NE(read.notices[0].find(reason), std::string::npos) << read.notices[0];
    // The wording for a file that has gone must not appear, since something does exist under the
    // name.
    EXPECT_EQ(read.notices[0].find("usunięty"), std::string::npos) << read.notices[0];
  }
}

TEST_F(CaseClimate, RefusesBadClimateInputsNamingTheField) {
  // Hides zarvik::Case inside this test, which is why the lambda below has to write the full name.
  struct Case {
    const char* from;
    const char* to;
    const char* fragment;
  };
  const std::string good = [] {
    zarvik::Case value = SmallCase();
    value.climate = ClimateInputs{};
    value.climate->station = "Warszawa";
    return CaseToJson(value);
  }();
  // The searched texts are the defaults as the file writes them, such as "toHour": 24, so a
  // changed default or number format must be followed here. Hour 25 is refused by its range, and
  // hour 0 by the message on working hours.
  for (const Case c :
       {Case{"\"method\": \"design\"", "\"method\": \"hourly\"", "climate.method"},
        Case{"\"toHour\": 24", "\"toHour\": 25", "climate.toHour"},
        Case{"\"toHour\": 24", "\"toHour\": 0", "Godziny pracy"},
        Case{"\"days\": \"pn-nd\"", "\"days\": \"sb-nd\"", "climate.days"},
        Case{"\"exhaustRh\": 40.0", "\"exhaustRh\": 140.0", "wywiewanego"},
        Case{"\"station\": \"Warszawa\"", "\"station\": \"Warszawa\", \"weatherPath\": \"x.epw\"",
             "wykluczają"},
        Case{"\"heatingLimit\": 15.0", "\"heatingLimit\": \"15\"", "climate.heatingLimit"},
        Case{"\"heatingLimit\": 15.0", "\"heatingLimit\": 99.0", "Granica ogrzewania"},
        Case{"\"heatPriceUnit\": \"kWh\"", "\"heatPriceUnit\": \"MJ\"", "climate.heatPriceUnit"},
        Case{"\"summerExhaustRh\": 50.0", "\"summerExhaustRh\": 0.0", "latem"},
        Case{"\"winterIndoorRh\": null", "\"winterIndoorRh\": 120", "zimą"}}) {
    std::string text = good;
    // Stops before the replacement, which would throw std::out_of_range if the text were not
    // found.
    ASSERT_NE(text.find(c.from), std::string::npos) << c.from << "\n" << text;
    text.replace(text.find(c.from), std::string(c.from).size(), c.to);
    const CaseReadResult read = ParseCase(text, "zly.zarvik.json");
    EXPECT_FALSE(read.value) << c.to;
    EXPECT_NE(read.error.find(c.fragment), std::string::npos) << read.error;
  }
}

}  // namespace
}  // namespace zarvik
