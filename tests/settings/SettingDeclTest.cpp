// Declared settings: range texts and checks, reading and writing an entry, and the [Zarvik]
// section's declarations against the file that saving writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "IniFile.h"
#include "SettingDecl.h"
#include "SettingsFileLocation.h"
#include "SettingsStore.h"

namespace zarvik {
namespace {

namespace fs = std::filesystem;

// Both limits belong to the range: 1 and 100 pass, 0 and 101 are refused. The section and key must
// match the entries that the DeclaredEntries tests write, and those tests also copy this
// declaration and change single fields of it.
constexpr SettingDecl kWhole{.section = "S",
                             .key = "Whole",
                             .type = SettingType::Integer,
                             .defaultValue = 15,
                             .min = 1,
                             .max = 100};
constexpr SettingDecl kPercent{.section = "S",
                               .key = "Percent",
                               .type = SettingType::Number,
                               .defaultValue = 6,
                               .min = -99,
                               .max = 1000,
                               .unit = "%"};
constexpr SettingDecl kNotNegative{
    .section = "S", .key = "NotNegative", .type = SettingType::Number, .min = 0};
// Shares its lowest value with kNotNegative and differs in excluding it: 0 is refused here and
// accepted there, while 1e-9 passes here.
constexpr SettingDecl kPositive{.section = "S",
                                .key = "Positive",
                                .type = SettingType::Number,
                                .defaultValue = 3,
                                .min = 0,
                                .minExcluded = true};
// No type is given, so the type is whatever SettingDecl starts with. The expected texts say
// "liczbą" without "całkowitą", so a changed starting type would show here and in kAny.
constexpr SettingDecl kAtMost{.section = "S", .key = "AtMost", .max = 2.5};
constexpr SettingDecl kAny{.section = "S", .key = "Any"};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The declaration is held by pointer, which stays valid because the cases point at namespace-scope
// constants. The name becomes the end of the test's name, so it has to be unique in the table and
// made of letters, digits or underscores.
struct RangeCase {
  const char* name;
  const SettingDecl* decl;
  double value;
  std::string_view problem;  // empty: in range
};

class SettingRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SettingRange, NamesWhatTheValueBreaksOfTheDeclaredTypeAndRange) {
  EXPECT_EQ(SettingRangeProblem(*GetParam().decl, GetParam().value), GetParam().problem);
}

// One message serves values outside the limits, fractions and NaN alike, so it has to state the
// type and both limits together.
constexpr std::string_view kWholeProblem = "musi być liczbą całkowitą od 1 do 100";
constexpr std::string_view kPercentProblem = "musi być liczbą od -99 do 1000 (%)";

// Refusals come from different rules: 2.5 lies between 1 and 100 and fails by its type alone,
// while infinity fails for kNotNegative although no upper limit is declared.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingRange,
    ::testing::Values(
        RangeCase{"IntegerAtItsLowestValue", &kWhole, 1, ""},
        RangeCase{"IntegerAtItsHighestValue", &kWhole, 100, ""},
        RangeCase{"IntegerBelowItsRange", &kWhole, 0, kWholeProblem},
        RangeCase{"IntegerAboveItsRange", &kWhole, 101, kWholeProblem},
        RangeCase{"IntegerWithAFraction", &kWhole, 2.5, kWholeProblem},
        RangeCase{"IntegerNotANumber", &kWhole, kNaN, kWholeProblem},
        RangeCase{"NumberAtBothEnds", &kPercent, -99, ""},
        RangeCase{"NumberWithAFraction", &kPercent, 999.5, ""},
        RangeCase{"NumberBelowItsRangeNamesTheUnit", &kPercent, -99.5, kPercentProblem},
        RangeCase{"NumberInfinite", &kPercent, kInfinity, kPercentProblem},
        RangeCase{"LowestValueIncluded", &kNotNegative, 0, ""},
        RangeCase{"BelowTheLowestValue", &kNotNegative, -0.001,
                  "musi być liczbą nie mniejszą od 0"},
        RangeCase{"NoUpperLimitStillNeedsAFiniteNumber", &kNotNegative, kInfinity,
                  "musi być liczbą nie mniejszą od 0"},
        RangeCase{"LowestValueExcluded", &kPositive, 0, "musi być liczbą większą od 0"},
        RangeCase{"JustAboveAnExcludedLowestValue", &kPositive, 1e-9, ""},
        RangeCase{"UpperLimitOnly", &kAtMost, 2.6, "musi być liczbą nie większą od 2,5"},
        RangeCase{"NoLimitsTakeAnyFiniteNumber", &kAny, -1e300, ""},
        RangeCase{"NoLimitsRefuseNotANumber", &kAny, kNaN, "musi być liczbą"}),
    [](const ::testing::TestParamInfo<RangeCase>& param) { return std::string(param.param.name); });

// A changed declaration changes every text made from it.
TEST(SettingTexts, FollowTheDeclaration) {
  EXPECT_EQ(SettingRangeText(kWhole), "od 1 do 100");
  EXPECT_EQ(SettingDefaultHint(kWhole), "domyślnie z pliku ustawień, inaczej 15");
  // A copy is changed because kWhole is constant and the other tests rely on its values.
  SettingDecl changed = kWhole;
  changed.defaultValue = 20;
  changed.max = 50;
  EXPECT_EQ(SettingRangeText(changed), "od 1 do 50");
  EXPECT_EQ(SettingDefaultHint(changed), "domyślnie z pliku ustawień, inaczej 20");
  // 51 lies inside kWhole's 1 to 100, so a refusal here shows that the check itself follows the
  // lowered limit, not just the wording.
  EXPECT_EQ(SettingRangeProblem(changed, 51), "musi być liczbą całkowitą od 1 do 50");
  EXPECT_EQ(SettingDefaultHint(kPositive), "domyślnie z pliku ustawień, inaczej 3");
  // Without limits there is no range to describe and the text is empty, although
  // SettingRangeProblem still refuses NaN for the same declaration.
  EXPECT_EQ(SettingRangeText(kAny), "");
}

TEST(SettingTexts, AreWrittenAsTheFileHoldsThem) {
  EXPECT_EQ(SettingText(kWhole, 15), "15");
  // -7 is outside kWhole's range and is written all the same: making the text checks no limits.
  // The file form uses a point, as in 1.2, where the messages for the user use a comma, as in 2,5.
  EXPECT_EQ(SettingText(kWhole, -7), "-7");
  EXPECT_EQ(SettingText(kPercent, 1.2), "1.2");
  EXPECT_EQ(SettingText(kPercent, 16500), "16500");
}

// A file of the given text in a fresh folder of its own.
class DeclaredEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zarvik-decl-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs the string's own writable buffer.
    // The assertion ends SetUp before an unusable folder could be set.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // From here on SaveSettings writes into this folder, not into the settings of whoever runs the
    // tests.
    SetSettingsFolderForTesting(folder_);
  }
  void TearDown() override {
    // The override outlives the fixture, so it is taken back before the folder goes; otherwise
    // later tests in the process would look for settings in a deleted folder.
    SetSettingsFolderForTesting(std::nullopt);
    std::error_code error;
    fs::remove_all(folder_, error);
  }
  [[nodiscard]] fs::path File() const { return folder_ / "Zarvik.ini"; }
  // The temporary stream closes at the end of the statement, so the text is on disk before an
  // IniFile opens it.
  void Write(std::string_view text) const { std::ofstream(File(), std::ios::binary) << text; }
  [[nodiscard]] std::string Contents() const {
    std::ifstream in(File(), std::ios::binary);
    // A file that cannot be opened gives an empty string. Stream buffer iterators keep spaces and
    // line ends, which the exact comparison needs.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path folder_;
};

TEST_F(DeclaredEntries, ReadByTheirTypeAndRangeAndNothingForTheRest) {
  // Each entry tries one rule: "$A" is hexadecimal for 10, -1 is below 0, 0 is the excluded limit,
  // and 1e400 does not fit a double. The second section and its key differ from kAny's in letter
  // case and have spaces around the sign, yet are found.
  Write(
      "[S]\nWhole=$A\nPercent=-99\nNotNegative=-1\nPositive=0\nAtMost=1e400\n"
      "[s]\nany = 1.5e3\n");
  const IniFile file(File());
  EXPECT_EQ(ReadSetting(file, kWhole), 10.0);
  EXPECT_EQ(ReadSetting(file, kPercent), -99.0);
  EXPECT_EQ(ReadSetting(file, kNotNegative), std::nullopt);
  EXPECT_EQ(ReadSetting(file, kPositive), std::nullopt);
  EXPECT_EQ(ReadSetting(file, kAtMost), std::nullopt);
  EXPECT_EQ(ReadSetting(file, kAny), 1500.0);
  // A missing key gives nothing, not the declared default; replacing it is left to the caller.
  EXPECT_EQ(ReadSetting(file, SettingDecl{.section = "S", .key = "Missing"}), std::nullopt);
  SettingDecl outOfRange = kWhole;
  outOfRange.key = "Percent";  // "-99" converts, but lies below 1
  EXPECT_EQ(ReadSetting(file, outOfRange), std::nullopt);
}

TEST_F(DeclaredEntries, WrittenEntriesReadBack) {
  {
    // The block ends this object's life before the file is read again, so the values below come
    // from the disk and not from what was kept in memory.
    IniFile file(File());
    ASSERT_TRUE(WriteSetting(file, kWhole, 42));
    ASSERT_TRUE(WriteSetting(file, kPercent, 0.033));
    ASSERT_EQ(file.Flush(), IniFile::FlushResult::Saved);
  }
  EXPECT_EQ(Contents(), "[S]\nWhole=42\nPercent=0.033\n");
  const IniFile file(File());
  EXPECT_EQ(ReadSetting(file, kWhole), 42.0);
  EXPECT_EQ(ReadSetting(file, kPercent), 0.033);
}

// The key lines of one section of a file the program wrote, in their order.
std::vector<std::pair<std::string, std::string>> SectionEntries(const std::string& text,
                                                                std::string_view section) {
  std::vector<std::pair<std::string, std::string>> entries;
  bool inside = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // A last line without a line break leaves start one past the size, which ends the loop.
    start = end + 1;
    if (line.starts_with('[')) {
      // The whole line is compared, so a section whose name merely begins the same does not match,
      // and the next header ends the section.
      inside = line == "[" + std::string(section) + "]";
    } else if (inside && line.find('=') != std::string::npos) {
      // The first equals sign splits the line; further ones stay in the value.
      const std::size_t equals = line.find('=');
      entries.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
  }
  return entries;
}

TEST_F(DeclaredEntries, TheSlotDeclarationsAreEveryKeyOfTheirSectionWithItsDefault) {
  SaveSettings(Settings{});
  const auto entries = SectionEntries(Contents(), kSettingsSection);
  const auto& declared = SlotSettings();
  // Equal counts make the indexing below valid, and they also catch a key that is written but not
  // declared.
  ASSERT_EQ(entries.size(), declared.size());
  for (std::size_t k = 0; k < declared.size(); ++k) {
    const SlotSetting& setting = declared.at(k);
    const std::string stem(Slot(setting.slot).key);
    SCOPED_TRACE(entries.at(k).first);
    EXPECT_EQ(setting.decl.section, kSettingsSection);
    EXPECT_EQ(entries.at(k).first, setting.decl.key);
    EXPECT_EQ(entries.at(k).second, SettingText(setting.decl, setting.decl.defaultValue));
    // The precision block has its own suffix and default table. Any other block number indexes the
    // start-value suffixes and defaults, so kPrecisionBlock must not reach that branch.
    if (setting.block == kPrecisionBlock) {
      EXPECT_EQ(setting.decl.key, stem + std::string(kPrecisionSuffix));
      EXPECT_EQ(setting.decl.type, SettingType::Integer);
      // The written text is held against the declaration above and against the default table here,
      // so the two sources cannot drift apart unnoticed.
      EXPECT_EQ(entries.at(k).second, DefaultPrecisions.at(static_cast<std::size_t>(setting.slot)));
      EXPECT_EQ(PrecisionKey(setting.slot), setting.decl.key);
    } else {
      const auto block = static_cast<std::size_t>(setting.block);
      EXPECT_EQ(setting.decl.key, stem + std::string(kStartValueSuffixes.at(block)));
      EXPECT_EQ(setting.decl.type, SettingType::Number);
      EXPECT_EQ(entries.at(k).second,
                DefaultStartValues.at(block).at(static_cast<std::size_t>(setting.slot)));
      EXPECT_EQ(StartValueKey(setting.block, setting.slot), setting.decl.key);
    }
  }
}

}  // namespace
}  // namespace zarvik
