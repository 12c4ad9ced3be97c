// The whole year's declared settings: they are every key of their section with its default, the
// inputs start from them, and loading keeps a value exactly when the declared range holds it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AnnualChecks.h"
#include "AnnualDefaults.h"
#include "AnnualSettings.h"
#include "SettingsFileLocation.h"
#include "SettingsStore.h"

namespace zarvik {
namespace {

namespace fs = std::filesystem;

// Points the settings folder at a new temporary folder before each test and drops the override
// afterwards, so no test sees a file left by another. The helpers read and write the file as raw
// text, without going through the code under test.
class AnnualSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in place, so the pattern must be a writable string ending in
    // them; afterwards it holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "zarvik-annual-decl-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    SetSettingsFolderForTesting(folder_);
  }
  void TearDown() override {
    SetSettingsFolderForTesting(std::nullopt);
    std::error_code error;
    // With an error code passed in, a folder that cannot be removed does not throw and so does not
    // fail the test.
    fs::remove_all(folder_, error);
  }
  [[nodiscard]] fs::path File() const { return folder_ / "Zarvik.ini"; }
  // Each call replaces the whole file, and the temporary stream closes at the end of the
  // statement, so the text is written out before the next load.
  void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
  [[nodiscard]] std::string Contents() const {
    std::ifstream in(File(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Every "key=value" line of the file under its section.
  [[nodiscard]] std::map<std::pair<std::string, std::string>, std::string> Entries() const {
    std::map<std::pair<std::string, std::string>, std::string> entries;
    const std::string text = Contents();
    std::string section;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      // A last line without a newline runs to the end of the text; start then passes the size and
      // the loop ends.
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      start = end + 1;
      if (line.starts_with('[') && line.ends_with(']')) {
        section = line.substr(1, line.size() - 2);
      } else if (const std::size_t equals = line.find('='); equals != std::string::npos) {
        // The first equals sign splits the line, so "a=b=c" gives the key "a" and the value "b=c".
        // A key repeated in a section keeps its last value.
        entries[{section, line.substr(0, equals)}] = line.substr(equals + 1);
      }
    }
    return entries;
  }

  fs::path folder_;
};

// Both families of declarations together are the whole settings file the program writes.
TEST_F(AnnualSettingsFile, TheDeclarationsCoverEveryKeyOfTheSettingsFile) {
  SaveSettings(Settings{});
  // Both saves go into one file, so the comparison below holds only if this one leaves the keys of
  // the first in place.
  ASSERT_TRUE(SaveAnnualDefaults(AnnualInputs{}));

  std::map<std::pair<std::string, std::string>, std::string> declared;
  for (const SlotSetting& setting : SlotSettings()) {
    declared[{std::string(setting.decl.section), std::string(setting.decl.key)}] =
        SettingText(setting.decl, setting.decl.defaultValue);
  }
  for (const SettingDecl* decl : kAnnualSettings) {
    EXPECT_EQ(decl->section, kAnnualSection);
    declared[{std::string(decl->section), std::string(decl->key)}] =
        SettingText(*decl, decl->defaultValue);
  }
  // Two declarations with the same section and key share one map entry, which leaves the map
  // smaller than the sum.
  EXPECT_EQ(declared.size(), SlotSettings().size() + kAnnualSettings.size()) << "a key twice";
  // Equality works both ways: a key in the file without a declaration fails just as a declared key
  // that is missing or has another text.
  EXPECT_EQ(Entries(), declared);
}

TEST_F(AnnualSettingsFile, NewInputsStartFromTheDeclaredDefaults) {
  const AnnualInputs inputs;
  EXPECT_EQ(inputs.investment, kInvestmentSetting.defaultValue);
  EXPECT_EQ(inputs.years, kYearsSetting.defaultValue);
  EXPECT_EQ(inputs.ratePercent, kRateSetting.defaultValue);
  EXPECT_EQ(inputs.escalationPercent, kEscalationSetting.defaultValue);
  EXPECT_EQ(inputs.exchanger == ExchangerKind::RunAroundCoil ? 1 : 0,
            kExchangerSetting.defaultValue);
  EXPECT_EQ(inputs.gridEmission, kGridEmissionSetting.defaultValue);
  EXPECT_EQ(inputs.heatEmission, kHeatEmissionSetting.defaultValue);
  EXPECT_EQ(inputs.coolingEer, kCoolingEerSetting.defaultValue);
  EXPECT_EQ(CheckAnnualInputs(inputs), "");
}

// Each key's declared limits, written into the file, are taken when they belong to the range and
// refused (the default kept) a step beyond; what loading took is what saving writes back.
TEST_F(AnnualSettingsFile, LoadingTakesAValueExactlyWhenTheDeclaredRangeHoldsIt) {
  for (const SettingDecl* decl : kAnnualSettings) {
    SCOPED_TRACE(std::string(decl->key));
    // A step of 1 keeps the probes of an integer setting whole if its limits are whole.
    const double step = decl->type == SettingType::Integer ? 1.0 : 0.5;
    std::vector<std::pair<double, bool>> probes;  // value, taken
    if (decl->min != -kNoLimit) {
      probes.emplace_back(decl->min, !decl->minExcluded);
      probes.emplace_back(decl->min - step, false);
      // The range must reach at least one step above its minimum, or this probe would be refused.
      probes.emplace_back(decl->min + step, true);
    }
    if (decl->max != kNoLimit) {
      probes.emplace_back(decl->max, true);
      probes.emplace_back(decl->max + step, false);
    }
    ASSERT_FALSE(probes.empty());
    for (const auto& [value, taken] : probes) {
      SCOPED_TRACE(value);
      Write("[" + std::string(kAnnualSection) + "]\n" + std::string(decl->key) + "=" +
            SettingText(*decl, value) + "\n");
      // The loaded inputs are judged by what saving them writes, so one text comparison serves
      // settings of different types.
      ASSERT_TRUE(SaveAnnualDefaults(LoadAnnualDefaults()));
      // The extra parentheses keep the macro from splitting its arguments at the commas inside the
      // braces.
      EXPECT_EQ((Entries()[{std::string(kAnnualSection), std::string(decl->key)}]),
                SettingText(*decl, taken ? value : decl->defaultValue));
    }
  }
}

TEST(AnnualFieldSettings, EachFieldIsCheckedByItsOwnDeclaration) {
  const std::pair<AnnualField, const SettingDecl*> fields[] = {
      {AnnualField::Investment, &kInvestmentSetting},
      {AnnualField::Years, &kYearsSetting},
      {AnnualField::Rate, &kRateSetting},
      {AnnualField::Escalation, &kEscalationSetting},
      {AnnualField::GridEmission, &kGridEmissionSetting},
      {AnnualField::HeatEmission, &kHeatEmissionSetting},
      {AnnualField::CoolingEer, &kCoolingEerSetting}};
  std::set<const SettingDecl*> seen;
  for (const auto& [field, decl] : fields) {
    // Addresses are compared, not contents, so two declarations with equal limits are still told
    // apart.
    EXPECT_EQ(&AnnualFieldSetting(field), decl) << AnnualFieldName(field);
    seen.insert(&AnnualFieldSetting(field));
  }
  EXPECT_EQ(seen.size(), std::size(fields));
}

}  // namespace
}  // namespace zarvik
