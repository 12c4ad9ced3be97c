// The annual defaults' own section of the settings file: reading leniently, saving safely.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "AnnualDefaults.h"
#include "SettingsFileLocation.h"
#include "SettingsStore.h"

namespace zarvik {
namespace {

namespace fs = std::filesystem;

// Gives each test a settings folder of its own and points the settings code at it, so the user's
// real settings file is neither read nor written. The process id and the test's name keep parallel
// runs apart.
class AnnualDefaultsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("zarvik-annual-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same process id may have left; a path that does not
    // exist is no error for remove_all.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Must come before a test's first load or save, since the redirection decides which file they
    // use.
    SetSettingsFolderForTesting(folder);
  }
  void TearDown() override {
    // The redirection is lifted before the folder is deleted, so it never points at a folder that
    // is gone.
    SetSettingsFolderForTesting(std::nullopt);
    fs::remove_all(folder);
  }
  [[nodiscard]] fs::path File() const { return folder / "Zarvik.ini"; }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // test goes on. Binary mode keeps the line ends exactly as written.
  void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
  // Gives an empty string when the file cannot be opened, so a test that searches for text fails
  // instead of crashing.
  [[nodiscard]] std::string Contents() const {
    std::ifstream in(File(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder;
};

TEST_F(AnnualDefaultsFile, AMissingFileGivesTheBuiltInDefaultsAndIsNotCreated) {
  const AnnualInputs inputs = LoadAnnualDefaults();
  EXPECT_EQ(inputs.years, 15);
  EXPECT_EQ(inputs.ratePercent, 6.0);
  EXPECT_EQ(inputs.escalationPercent, 3.0);
  EXPECT_EQ(inputs.exchanger, ExchangerKind::AirToAir);
  EXPECT_EQ(inputs.gridEmission, 0.553);
  EXPECT_EQ(inputs.heatEmission, 0.22);
  EXPECT_EQ(inputs.coolingEer, 3.0);
  EXPECT_FALSE(fs::exists(File()));
}

// The saved values differ from the built-in ones, so a load that ignored the file would be
// noticed. The heat emission of 0.0 shows that a stored zero counts as a value and not as a
// missing entry.
TEST_F(AnnualDefaultsFile, SavedValuesAreReadBack) {
  AnnualInputs saved;
  saved.years = 20;
  saved.ratePercent = 7.5;
  saved.escalationPercent = -1.25;
  saved.exchanger = ExchangerKind::RunAroundCoil;
  saved.gridEmission = 0.7;
  saved.heatEmission = 0.0;
  saved.coolingEer = 4.2;
  saved.investment = 12345;  // not a default: never saved
  ASSERT_TRUE(SaveAnnualDefaults(saved));
  const AnnualInputs read = LoadAnnualDefaults();
  EXPECT_EQ(read.years, 20);
  EXPECT_EQ(read.ratePercent, 7.5);
  EXPECT_EQ(read.escalationPercent, -1.25);
  EXPECT_EQ(read.exchanger, ExchangerKind::RunAroundCoil);
  EXPECT_EQ(read.gridEmission, 0.7);
  EXPECT_EQ(read.heatEmission, 0.0);
  EXPECT_EQ(read.coolingEer, 4.2);
  EXPECT_EQ(read.investment, 0.0);
  // Looks in the raw text, because a stored investment that the loader merely skips would not show
  // in the loaded inputs.
  EXPECT_EQ(Contents().find("12345"), std::string::npos);
  EXPECT_NE(Contents().find("StopaDyskontowa=7.5"), std::string::npos);
}

// Each entry is unusable in its own way: years below 1, a comma instead of a point, a rate below
// -99, an exchanger kind of 2, a negative emission, letters, and an EER of 0. Each field must fall
// back by itself, without an error.
TEST_F(AnnualDefaultsFile, BadOrOutOfRangeEntriesKeepTheirBuiltInValues) {
  Write(
      "[Oplacalnosc]\nLataEksploatacji=0\nStopaDyskontowa=6,5\nWzrostCenEnergii=-100\n"
      "RodzajWymiennika=2\nEmisjaEnergiiElektrycznej=-0.1\nEmisjaCiepla=abc\n"
      "EERChlodzenia=0\n");
  const AnnualInputs inputs = LoadAnnualDefaults();
  EXPECT_EQ(inputs.years, 15);
  EXPECT_EQ(inputs.ratePercent, 6.0);
  EXPECT_EQ(inputs.escalationPercent, 3.0);
  EXPECT_EQ(inputs.exchanger, ExchangerKind::AirToAir);
  EXPECT_EQ(inputs.gridEmission, 0.553);
  EXPECT_EQ(inputs.heatEmission, 0.22);
  EXPECT_EQ(inputs.coolingEer, 3.0);
}

// The file is shared with the calculator's settings and may hold sections of other origin, so a
// save may only touch its own section. Comments and the order of lines have to survive too.
TEST_F(AnnualDefaultsFile, SavingKeepsTheCalculatorsSectionAndComments) {
  const std::string zarvik =
      "; start values\n[Zarvik]\nTWewPrec=12\nTWewStdValChlodu=25.5\n\n[Inne]\nklucz=wartosc\n";
  Write(zarvik);
  ASSERT_TRUE(SaveAnnualDefaults(AnnualInputs{}));
  const std::string text = Contents();
  for (const char* kept : {"; start values", "[Zarvik]\nTWewPrec=12\nTWewStdValChlodu=25.5\n",
                           "[Inne]\nklucz=wartosc\n"}) {
    EXPECT_NE(text.find(kept), std::string::npos) << kept << " in:\n" << text;
  }
  EXPECT_LT(text.find("; start values"), text.find("[Zarvik]"));
  EXPECT_NE(text.find("[Oplacalnosc]"), std::string::npos) << text;
}

TEST_F(AnnualDefaultsFile, TheCalculatorsSaveKeepsTheAnnualSection) {
  AnnualInputs saved;
  saved.years = 25;
  ASSERT_TRUE(SaveAnnualDefaults(saved));
  // The reverse direction: writing [Zarvik] must leave the annual section in place. 25 years
  // differs from the built-in 15, so a lost section would show.
  SaveSettings(LoadSettings());  // what "Zapisz" of the settings dialog does
  EXPECT_NE(Contents().find("[Zarvik]"), std::string::npos);
  EXPECT_EQ(LoadAnnualDefaults().years, 25);
}

// A missing settings folder makes the save return false; it must not create the folder on the way.
TEST_F(AnnualDefaultsFile, AFailedSaveReportsItAndCreatesNothing) {
  const fs::path missing = folder / "nie-ma";
  SetSettingsFolderForTesting(missing);
  EXPECT_FALSE(SaveAnnualDefaults(AnnualInputs{}));
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(AnnualDefaultsFile, AFileThatCannotBeReplacedStaysAsItWas) {
  // A folder under the file's name: neither read nor replaced.
  fs::create_directory(File());
  // The child keeps the folder from being empty, so removing it as a plain entry would fail as
  // well, and it proves afterwards that nothing was deleted.
  fs::create_directory(File() / "x");
  EXPECT_FALSE(SaveAnnualDefaults(AnnualInputs{}));
  EXPECT_TRUE(fs::is_directory(File() / "x"));
  // The one entry is the folder itself; a second would be a temporary file left behind by the
  // failed save.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace zarvik
