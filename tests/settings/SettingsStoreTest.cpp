// Tests of the settings tables and the settings file: defaults, lenient reading, saving, failures.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SettingsFileLocation.h"
#include "SettingsStore.h"
#include "TestUser.h"

namespace zarvik {
namespace {

namespace fs = std::filesystem;

// Indexed by slot, in the order of the keys in kDefaultFileText: slot 1 is TWewPrec, slot 3 is
// VPrec (2), slot 23 is C3Prec. Slot 0 has no key in the file and stays 0. The numbers are written
// out here by hand, so a changed default in the program makes the tests fail until this table and
// the file text below are changed with it.
constexpr std::array<std::int32_t, 24> kDefaultPrecisions = {0, 1, 1, 2, 3, 3, 3, 0, 0, 0, 3, 3,
                                                             2, 2, 2, 3, 3, 3, 3, 3, 2, 2, 2, 2};
// Slots 1 to 14 follow the StdVal keys: slot 1 is TWewStdValChlodu (24), slot 4 is GStdValChlodu
// (1.2), slot 14 is E3StdValChlodu (250). Slot 0 has no key here either.
constexpr std::array<double, 15> kDefaultCold = {0,    24,   46, 16500, 1.2,   93,  38, 76,
                                                 7000, 8760, 15, 22,    0.033, 0.1, 250};
// Same slots as the cold block. Only slots 1 and 2 differ, with 26 and -10 in place of 24 and 46.
constexpr std::array<double, 15> kDefaultHeat = {0,    26,   -10, 16500, 1.2,   93,  38, 76,
                                                 7000, 8760, 15,  22,    0.033, 0.1, 250};

// The value initialisation zeroes whatever the copy does not reach, so comparing whole tables
// never meets an indeterminate element.
PrecisionTable DefaultPrecisionTable() {
  PrecisionTable table{};
  std::copy(kDefaultPrecisions.begin(), kDefaultPrecisions.end(), table.begin());
  return table;
}

// Fills one block from each array, so a test can change a single entry of the result and compare
// both blocks at once.
StartValueTable DefaultStartValueTable() {
  StartValueTable table{};
  std::copy(kDefaultCold.begin(), kDefaultCold.end(), table[kColdBlock].begin());
  std::copy(kDefaultHeat.begin(), kDefaultHeat.end(), table[kHeatBlock].begin());
  return table;
}

// The file that saving the built-in defaults produces, byte for byte.
constexpr std::string_view kDefaultFileText =
    "[Zarvik]\n"
    "TWewPrec=1\n"
    "TZewPrec=1\n"
    "VPrec=2\n"
    "GPrec=3\n"
    "IZewPrec=3\n"
    "INawPrec=3\n"
    "NtPrec=0\n"
    "X1Prec=0\n"
    "X2Prec=0\n"
    "N1Prec=3\n"
    "N2Prec=3\n"
    "E1Prec=2\n"
    "E2Prec=2\n"
    "E3Prec=2\n"
    "QPrec=3\n"
    "TOdzPrec=3\n"
    "QwPrec=3\n"
    "QrPrec=3\n"
    "EPrec=3\n"
    "C1Prec=2\n"
    "C2Prec=2\n"
    "CrPrec=2\n"
    "C3Prec=2\n"
    "TWewStdValChlodu=24\n"
    "TZewStdValChlodu=46\n"
    "VStdValChlodu=16500\n"
    "GStdValChlodu=1.2\n"
    "IZewStdValChlodu=93\n"
    "INawStdValChlodu=38\n"
    "NtStdValChlodu=76\n"
    "X1StdValChlodu=7000\n"
    "X2StdValChlodu=8760\n"
    "N1StdValChlodu=15\n"
    "N2StdValChlodu=22\n"
    "E1StdValChlodu=0.033\n"
    "E2StdValChlodu=0.1\n"
    "E3StdValChlodu=250\n"
    "TWewStdValCiepla=26\n"
    "TZewStdValCiepla=-10\n"
    "VStdValCiepla=16500\n"
    "GStdValCiepla=1.2\n"
    "IZewStdValCiepla=93\n"
    "INawStdValCiepla=38\n"
    "NtStdValCiepla=76\n"
    "X1StdValCiepla=7000\n"
    "X2StdValCiepla=8760\n"
    "N1StdValCiepla=15\n"
    "N2StdValCiepla=22\n"
    "E1StdValCiepla=0.033\n"
    "E2StdValCiepla=0.1\n"
    "E3StdValCiepla=250\n";

// Returns an empty string when the file cannot be opened, so a missing file shows up as a failed
// text comparison in the caller.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The function must return void because ASSERT_TRUE leaves it with a
// plain return; a failure is recorded but does not by itself stop the calling test.
void WriteFile(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  ASSERT_TRUE(out.good()) << path;
}

// Collects names into a set because directory_iterator gives them in no fixed order. Hidden
// entries are included, so comparing with the one expected name also reveals a leftover temporary
// file.
std::set<std::string> FolderEntries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Gives 0 when stat fails, which matches none of the modes the tests expect. The mask 07777 keeps
// the set-id and sticky bits too, so an unexpected one fails the comparison.
unsigned PermissionBits(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// Each test gets a fresh folder for the settings file, zeroed tables and the comma separator.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the string must be writable, and
    // afterwards it holds the real path.
    std::string pattern = (fs::temp_directory_path() / "zarvik-settings-XXXXXX").string();
    // A fatal failure here keeps the test body from running.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // A new settings file gets 0666 less the umask; the tests expect 0644.
    previousMask_ = ::umask(022);
    // The override outlives the test object, so TearDown has to clear it or later tests would be
    // pointed at a deleted folder.
    SetSettingsFolderForTesting(folder_);
    // A fresh Settings already holds the defaults. Zeroing it means that a test which expects
    // defaults can pass only if the load really delivered them.
    settings.Precisions.fill(0);
    for (auto& block : settings.StartValues) block.fill(0.0);
  }

  void TearDown() override {
    ::umask(previousMask_);
    // Clears the override, so the next user of the settings path gets the ordinary choice of
    // folder again.
    SetSettingsFolderForTesting(std::nullopt);
    std::error_code error;
    // A folder without owner write permission would keep its entries from being removed by an
    // ordinary user, so the rights come back before remove_all. The error_code overloads keep a
    // failed cleanup from throwing.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(folder_, error);
  }

  // Built from folder_ and not from SettingsFilePath, so the checks do not lean on the code under
  // test. It does not follow a later SetSettingsFolderForTesting; tests that redirect the folder
  // pass their own path to ExpectSaveFails.
  [[nodiscard]] fs::path SettingsFile() const { return folder_ / "Zarvik.ini"; }

  // Saving must fail with the full path in the message and put the comma back.
  void ExpectSaveFails(const fs::path& settingsFile) const {
    // ADD_FAILURE is reached only when the save returns normally. An exception of another type is
    // not caught here and leaves the helper, so it fails the test as well.
    try {
      SaveSettings(settings);
      ADD_FAILURE() << "SaveSettings did not throw";
    } catch (const SettingsWriteError& error) {
      EXPECT_EQ(std::string(error.what()), "Unable to write to " + settingsFile.string());
    }
  }

  // The path made by mkdtemp; SetUp assigns it and TearDown removes it with everything inside.
  fs::path folder_;
  // The umask belongs to the whole process, so the old one is kept here for TearDown to put back.
  mode_t previousMask_ = 0;
  Settings settings;  // what a test loads, changes and saves
};

TEST_F(SettingsStoreTest, LoadingWithoutAFileGivesTheBuiltInDefaultsAndCreatesNoFile) {
  settings = LoadSettings();

  EXPECT_EQ(settings.Precisions, DefaultPrecisionTable());
  EXPECT_EQ(settings.StartValues, DefaultStartValueTable());
  EXPECT_FALSE(fs::exists(SettingsFile()));
  // Stricter than the check above: loading may not leave any other file in the folder either.
  EXPECT_TRUE(FolderEntries(folder_).empty());
}

TEST_F(SettingsStoreTest, AFreshSettingsValueHoldsWhatLoadingWithoutAFileGives) {
  // Other tests use Settings{} as shorthand for the defaults, which is valid only as long as this
  // equality holds.
  EXPECT_EQ(Settings{}, LoadSettings());
  EXPECT_EQ(Settings{}.Precisions, DefaultPrecisionTable());
  EXPECT_EQ(Settings{}.StartValues, DefaultStartValueTable());
}

// Two values loaded from the same file are independent: changing one leaves the other, and
// saving one writes that one only.
TEST_F(SettingsStoreTest, TwoSettingsValuesDoNotDisturbEachOther) {
  Settings first = LoadSettings();
  const Settings second = LoadSettings();
  // One change in each table, so that sharing of either one between the two values would show in
  // second.
  first.Precisions[1] = 6;
  first.StartValues[kHeatBlock][3] = 9000.0;
  EXPECT_EQ(second, Settings{});
  SaveSettings(first);
  EXPECT_EQ(second, Settings{});
  // Equality with first proves that the changed value reached the file, since second still holds
  // the defaults.
  EXPECT_EQ(LoadSettings(), first);
}

// The file's numbers are written and read with a point.
TEST_F(SettingsStoreTest, TheFileUsesAPoint) {
  settings = Settings{};
  settings.StartValues[kColdBlock][4] = 1.25;
  SaveSettings(settings);
  // The newlines on both sides make the search match a complete line and not part of a longer key
  // or number.
  EXPECT_NE(ReadFile(SettingsFile()).find("\nGStdValChlodu=1.25\n"), std::string::npos);
  EXPECT_EQ(LoadSettings(), settings);
}

TEST_F(SettingsStoreTest, TheDefaultBlocksDifferOnlyInTheTwoTemperatures) {
  settings = LoadSettings();

  // Starts at 3 because slots 1 and 2 hold the two temperatures, compared separately below: 46
  // lies above 24 in the cold block, -10 below 26 in the heat block.
  for (int slot = 3; slot <= kLastInputSlot; ++slot) {
    EXPECT_EQ(settings.StartValues[kColdBlock][slot], settings.StartValues[kHeatBlock][slot])
        << "slot " << slot;
  }
  EXPECT_GT(settings.StartValues[kColdBlock][2], settings.StartValues[kColdBlock][1]);
  EXPECT_LT(settings.StartValues[kHeatBlock][2], settings.StartValues[kHeatBlock][1]);
}

TEST_F(SettingsStoreTest, TheSettingsFileLiesInTheFolderChosenByTheTestSeam) {
  EXPECT_EQ(SettingsFilePath(), folder_ / "Zarvik.ini");
}

TEST_F(SettingsStoreTest,
       WithoutTheSeamTheSettingsFileLiesBesideTheExecutableNotInTheCurrentFolder) {
  const fs::path previous = fs::current_path();
  // Makes the current folder differ from the executable's, otherwise a path taken from the current
  // folder could pass unnoticed.
  fs::current_path(folder_);
  SetSettingsFolderForTesting(std::nullopt);

  const fs::path path = SettingsFilePath();

  // Put back before the checks, and before TearDown deletes the folder the process would otherwise
  // still be standing in.
  fs::current_path(previous);
  // canonical resolves the /proc/self/exe link to the real binary. The expectation needs the
  // executable's folder to be writable or to hold a Zarvik.ini, as the location falls back to the
  // user's configuration otherwise.
  EXPECT_EQ(path, fs::canonical("/proc/self/exe").parent_path() / "Zarvik.ini");
  EXPECT_NE(path.parent_path(), folder_);
  EXPECT_TRUE(path.is_absolute());
}

// ---- Reading values from the file, one entry at a time ----

struct FileValueCase {
  const char* name;
  const char* text;  // the value after "key=" in the file
  // A double represents every 32-bit integer exactly, so the precision tests can share this type
  // and cast back without loss, even for 2147483647.
  double expected;
};

// GoogleTest finds PrintTo by argument-dependent lookup and uses it to show the parameter; the
// quotes make an empty or space-led text visible.
void PrintTo(const FileValueCase& c, std::ostream* os) { *os << c.name << " \"" << c.text << '"'; }

// Works for any case type with a name member. GoogleTest accepts only letters, digits and
// underscores in such names, and each must be unique within its instantiation.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// VPrec, slot 3, has the default 2.
class PrecisionFromFile : public SettingsStoreTest,
                          public ::testing::WithParamInterface<FileValueCase> {};

TEST_P(PrecisionFromFile, GivesTheValueOrTheDefaultAndLeavesTheOtherEntriesAtTheirDefaults) {
  // The text goes in unchanged, so an empty one produces the line "VPrec=" with nothing after it.
  WriteFile(SettingsFile(), std::string("[Zarvik]\nVPrec=") + GetParam().text + "\n");

  settings = LoadSettings();

  // Comparing the complete tables with one changed slot shows that a bad value spoils neither its
  // neighbours nor the start values.
  PrecisionTable expected = DefaultPrecisionTable();
  expected[3] = static_cast<std::int32_t>(GetParam().expected);
  EXPECT_EQ(settings.Precisions, expected);
  EXPECT_EQ(settings.StartValues, DefaultStartValueTable());
}

// Integers may be decimal or hexadecimal with $, 0x or x in front: "$A" gives 10 and "xff" gives
// 255. Values are not clamped, so -1 and 12 come through. The text must be a number as a whole:
// "3x" gives the default 2, not 3. The limit is the 32-bit range: 2147483647 is kept, while
// 2147483648 gives the default.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrecisionFromFile,
    ::testing::Values(FileValueCase{"Plain", "7", 7}, FileValueCase{"Zero", "0", 0},
                      FileValueCase{"PlusSign", "+3", 3}, FileValueCase{"DollarHex", "$A", 10},
                      FileValueCase{"ZeroXHex", "0x0A", 10}, FileValueCase{"XHex", "xff", 255},
                      FileValueCase{"NegativeKeptUnchanged", "-1", -1},
                      FileValueCase{"AboveNineKeptUnchanged", "12", 12},
                      FileValueCase{"LargestInteger", "2147483647", 2147483647},
                      FileValueCase{"TrailingLetter", "3x", 2}, FileValueCase{"Fraction", "2.5", 2},
                      FileValueCase{"Empty", "", 2}, FileValueCase{"SignAlone", "-", 2},
                      FileValueCase{"PrefixAlone", "$", 2},
                      FileValueCase{"BeyondInt32", "2147483648", 2},
                      FileValueCase{"Word", "five", 2}),
    CaseName<FileValueCase>);

// GStdValChlodu, cold block slot 4, has the default 1.2.
class StartValueFromFile : public SettingsStoreTest,
                           public ::testing::WithParamInterface<FileValueCase> {};

TEST_P(StartValueFromFile, GivesTheValueOrTheDefaultAndLeavesTheOtherEntriesAtTheirDefaults) {
  WriteFile(SettingsFile(), std::string("[Zarvik]\nGStdValChlodu=") + GetParam().text + "\n");

  settings = LoadSettings();

  StartValueTable expected = DefaultStartValueTable();
  expected[kColdBlock][4] = GetParam().expected;
  EXPECT_EQ(settings.StartValues, expected);
  EXPECT_EQ(settings.Precisions, DefaultPrecisionTable());
}

// Start values accept decimal and exponent forms only, so "$A" and "0x0A", valid for a precision,
// give the default 1.2 here. A comma is no decimal separator: "1,5" gives 1.2, not 1.5 or 1. The
// two range errors differ: "1E-400" is too small for a double and becomes 0, while "1E400" is too
// large and gives the default.
INSTANTIATE_TEST_SUITE_P(
    Texts, StartValueFromFile,
    ::testing::Values(
        FileValueCase{"Point", "1.5", 1.5}, FileValueCase{"LeadingSpace", " 1.5", 1.5},
        FileValueCase{"PlusSign", "+1.5", 1.5}, FileValueCase{"Exponent", "1.5E0", 1.5},
        FileValueCase{"SmallExponent", "15e-1", 1.5}, FileValueCase{"NoIntegerPart", ".5", 0.5},
        FileValueCase{"Negative", "-10", -10}, FileValueCase{"Scientific", "1E-5", 0.00001},
        FileValueCase{"TooSmallBecomesZero", "1E-400", 0.0}, FileValueCase{"Comma", "1,5", 1.2},
        FileValueCase{"TooLarge", "1E400", 1.2}, FileValueCase{"Empty", "", 1.2},
        FileValueCase{"Letters", "abc", 1.2}, FileValueCase{"Hexadecimal", "0x0A", 1.2},
        FileValueCase{"DollarHex", "$A", 1.2}, FileValueCase{"DigitGrouping", "16 500", 1.2},
        FileValueCase{"SignAlone", "-", 1.2}, FileValueCase{"TrailingLetter", "3x", 1.2}),
    CaseName<FileValueCase>);

TEST_F(SettingsStoreTest, EachEntryOfAFileWithMixedValuesFallsBackOnItsOwn) {
  // Each table gets both usable and unusable entries, and the keys not named at all must come out
  // as defaults too.
  WriteFile(SettingsFile(),
            "[Zarvik]\n"
            "TWewPrec=3x\n"
            "TZewPrec=5\n"
            "VPrec=\n"
            "C3Prec=$9\n"
            "TWewStdValChlodu=1,5\n"
            "TZewStdValChlodu=40.5\n"
            "E3StdValChlodu=1E400\n"
            "TWewStdValCiepla=20\n"
            "TZewStdValCiepla=oops\n"
            "E3StdValCiepla=300\n");

  settings = LoadSettings();

  // Only the usable entries are changed here. "3x" leaves slot 1 at 1, the empty VPrec leaves slot
  // 3 at 2, and "$9" puts 9 into slot 23. Among the start values "1,5", "1E400" and "oops" leave
  // 24, 250 and -10 standing.
  PrecisionTable precisions = DefaultPrecisionTable();
  precisions[2] = 5;
  precisions[23] = 9;
  StartValueTable values = DefaultStartValueTable();
  values[kColdBlock][2] = 40.5;
  values[kHeatBlock][1] = 20;
  values[kHeatBlock][14] = 300;
  EXPECT_EQ(settings.Precisions, precisions);
  EXPECT_EQ(settings.StartValues, values);
}

TEST_F(SettingsStoreTest, SectionAndKeyNamesMatchRegardlessOfLetterCase) {
  // The section is in capitals, one key in small letters and one in capitals, so each part of the
  // lookup has to ignore case.
  WriteFile(SettingsFile(), "[ZARVIK]\ntwewprec=7\nTZEWSTDVALCIEPLA=-20\n");

  settings = LoadSettings();

  EXPECT_EQ(settings.Precisions[1], 7);
  EXPECT_EQ(settings.StartValues[kHeatBlock][2], -20);
}

TEST_F(SettingsStoreTest, KeysOutsideTheSettingsSectionAreNotRead) {
  // One key stands before any section and one in a foreign section. Both carry values unlike their
  // default 1, so reading either would break the table comparison.
  WriteFile(SettingsFile(), "TWewPrec=7\n[Other]\nTZewPrec=8\n[Zarvik]\nVPrec=9\n");

  settings = LoadSettings();

  PrecisionTable expected = DefaultPrecisionTable();
  expected[3] = 9;
  EXPECT_EQ(settings.Precisions, expected);
}

TEST_F(SettingsStoreTest, LoadingLeavesAnExistingFileByteForByteAsItWas) {
  // Covers what a rewrite would be likely to tidy up: a comment, a section in small letters,
  // spaces around key and value, and a line without an equals sign. The spaces must not keep the 4
  // from being read.
  const std::string text = "; mine\n[zarvik]\n  TWewPrec = 4 \nodd line\n";
  WriteFile(SettingsFile(), text);

  settings = LoadSettings();

  EXPECT_EQ(settings.Precisions[1], 4);
  EXPECT_EQ(ReadFile(SettingsFile()), text);
  EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"Zarvik.ini"});
}

// ---- Files that cannot be used ----

TEST_F(SettingsStoreTest, AFileAboveTheSizeLimitReadsAsEmpty) {
  // The setting comes first, so even reading just the beginning of the oversized file would give 7
  // and fail the test. The loop below stops at the first size above 1048576 bytes.
  std::string text = "[Zarvik]\nTWewPrec=7\n";
  while (text.size() <= 1024 * 1024) text += "; padding padding padding padding padding\n";
  WriteFile(SettingsFile(), text);

  settings = LoadSettings();

  EXPECT_EQ(settings.Precisions, DefaultPrecisionTable());
  EXPECT_EQ(settings.StartValues, DefaultStartValueTable());
}

TEST_F(SettingsStoreTest, AFileJustBelowTheSizeLimitIsStillRead) {
  std::string text = "[Zarvik]\n";
  const std::string tail = "TWewPrec=7\n";
  // One long comment line fills the file to exactly 1048576 bytes: 9 for the section line, 1048555
  // semicolons, a newline and 11 for the tail. With the key at the very end, the 7 is found only
  // if the whole file is read.
  text += std::string(1024 * 1024 - text.size() - tail.size() - 1, ';') + "\n" + tail;
  ASSERT_EQ(text.size(), 1024u * 1024u);
  WriteFile(SettingsFile(), text);

  settings = LoadSettings();

  EXPECT_EQ(settings.Precisions[1], 7);
}

TEST_F(SettingsStoreTest, BinaryGarbageGivesTheDefaults) {
  std::string text;
  // 64 rounds of all 256 byte values make 16384 bytes, far below the size limit, so the content
  // itself is what has to yield nothing. It includes zero bytes, line ends, brackets and equals
  // signs.
  for (int round = 0; round < 64; ++round) {
    for (int byte = 255; byte >= 0; --byte) text += static_cast<char>(byte);
  }
  WriteFile(SettingsFile(), text);

  settings = LoadSettings();

  EXPECT_EQ(settings.Precisions, DefaultPrecisionTable());
  EXPECT_EQ(settings.StartValues, DefaultStartValueTable());
}

TEST_F(SettingsStoreTest, AFolderInPlaceOfTheFileGivesTheDefaults) {
  // The path exists but cannot be read as a file; loading must give the defaults and not throw.
  fs::create_directory(SettingsFile());

  settings = LoadSettings();

  EXPECT_EQ(settings.Precisions, DefaultPrecisionTable());
  EXPECT_EQ(settings.StartValues, DefaultStartValueTable());
}

TEST_F(SettingsStoreTest, ANamedPipeInPlaceOfTheFileGivesTheDefaultsWithoutWaiting) {
  // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody does
  // here. A load that waited would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(SettingsFile().c_str(), 0644), 0);

  settings = LoadSettings();

  EXPECT_EQ(settings.Precisions, DefaultPrecisionTable());
}

// ---- Saving ----

TEST_F(SettingsStoreTest, SavingTheDefaultsWritesExactlyTheSectionAndTheFiftyOneKeysInOrder) {
  settings = LoadSettings();

  SaveSettings(settings);

  EXPECT_EQ(ReadFile(SettingsFile()), kDefaultFileText);
  // Follows from the umask set in SetUp: 0666 without the bits of 022 is 0644.
  EXPECT_EQ(PermissionBits(SettingsFile()), 0644u);
  EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"Zarvik.ini"});
}

TEST_F(SettingsStoreTest, SavingThenLoadingGivesBackTheTables) {
  const std::array<std::int32_t, 6> precisions = {
      0, 9, -1, 12, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  // Starts at 1 because slot 0 is not stored; it stays 0 from SetUp and is 0 after loading, so
  // whole tables can still be compared. The modulo repeats the six values over the slots: slot 1
  // gets 9, slot 6 gets 0, slot 7 gets 9 again.
  for (int slot = 1; slot <= kLastSlot; ++slot) settings.Precisions[slot] = precisions[slot % 6];
  // Values of at most 15 significant digits survive the text form exactly.
  const std::array<double, 9> values = {0.00001,         -10,    1.2, 0.033, 1e300, -2.5e-300,
                                        123456789012345, 0.0001, 1e15};
  for (int slot = 1; slot <= kLastInputSlot; ++slot) {
    settings.StartValues[kColdBlock][slot] = values[slot % 9];
    // The shift by 4 and the sign make the two blocks differ in every slot, so swapped blocks
    // would be noticed. Slot 1 gets -10 in the cold block and 2.5e-300 in the heat block.
    settings.StartValues[kHeatBlock][slot] = -values[(slot + 4) % 9];
  }
  const PrecisionTable savedPrecisions = settings.Precisions;
  const StartValueTable savedValues = settings.StartValues;

  SaveSettings(settings);
  // Wipes the values in memory, so that what is compared below can only come from the file.
  settings.Precisions.fill(0);
  for (auto& block : settings.StartValues) block.fill(0.0);
  settings = LoadSettings();

  EXPECT_EQ(settings.Precisions, savedPrecisions);
  EXPECT_EQ(settings.StartValues, savedValues);
}

// text and loadedBack are separate because the file keeps at most 15 significant digits, so some
// values do not come back as they were.
struct SavedTextCase {
  const char* name;
  double value;
  const char* text;   // as it appears in the file
  double loadedBack;  // what loading the text gives
};

void PrintTo(const SavedTextCase& c, std::ostream* os) { *os << c.name; }

class StartValueText : public SettingsStoreTest,
                       public ::testing::WithParamInterface<SavedTextCase> {};

TEST_P(StartValueText, IsWrittenWithAPointAndLoadsBack) {
  settings = LoadSettings();
  // Slot 13 of the heat block is stored under E2StdValCiepla, the key searched for below.
  settings.StartValues[kHeatBlock][13] = GetParam().value;

  SaveSettings(settings);

  const std::string line = std::string("\nE2StdValCiepla=") + GetParam().text + "\n";
  EXPECT_NE(ReadFile(SettingsFile()).find(line), std::string::npos) << ReadFile(SettingsFile());
  settings.StartValues[kHeatBlock][13] = 0;
  settings = LoadSettings();
  EXPECT_EQ(settings.StartValues[kHeatBlock][13], GetParam().loadedBack);
}

// The form changes between 0.0001, written in fixed notation, and 0.00001, written as 1E-5. A
// sixteenth digit is rounded away: 1234567890123456 becomes 1.23456789012346E15 and loads as that
// rounded number. Negative zero is written without its sign.
INSTANTIATE_TEST_SUITE_P(
    Values, StartValueText,
    ::testing::Values(SavedTextCase{"TinyInScientificForm", 0.00001, "1E-5", 0.00001},
                      SavedTextCase{"SmallestFixed", 0.0001, "0.0001", 0.0001},
                      SavedTextCase{"OneThirdToFifteenDigits", 1.0 / 3.0, "0.333333333333333",
                                    0.333333333333333},
                      SavedTextCase{"SixteenDigitsRounded", 1234567890123456.0,
                                    "1.23456789012346E15", 1.23456789012346e15},
                      SavedTextCase{"NegativeFraction", -2.5, "-2.5", -2.5},
                      SavedTextCase{"NegativeZero", -0.0, "0", 0.0}),
    CaseName<SavedTextCase>);

TEST_F(SettingsStoreTest, SavingKeepsOtherSectionsCommentsAndKeysOfAnExistingFile) {
  WriteFile(SettingsFile(),
            "; written by hand\n"
            "\n"
            "[Other]\n"
            "; a note on Alpha\n"
            "Alpha=1\n"
            "\n"
            "[zarvik]\n"
            "; decimals of the exhaust temperature\n"
            "TWewPrec=5\n"
            "Extra=keep me\n");
  ::chmod(SettingsFile().c_str(), 0640);
  settings = LoadSettings();
  ASSERT_EQ(settings.Precisions[1], 5);
  // Differs from both the file's 5 and the default 1, so the saved line can come from this
  // assignment only.
  settings.Precisions[1] = 4;

  SaveSettings(settings);

  const std::string text = ReadFile(SettingsFile());
  // The texts that span two lines check that a comment still stands directly above its key. The
  // last one checks that keys the file did not have were added.
  for (const char* kept : {"; written by hand\n", "[Other]\n", "; a note on Alpha\nAlpha=1\n",
                           "; decimals of the exhaust temperature\nTWewPrec=4\n", "Extra=keep me\n",
                           "\nE3StdValCiepla=250\n"}) {
    EXPECT_NE(text.find(kept), std::string::npos) << kept << " missing from\n" << text;
  }
  // The search is case-sensitive: the file spells its section [zarvik], so finding [Zarvik] would
  // mean that a new section was added instead of the existing one being filled.
  EXPECT_EQ(text.find("[Zarvik]"), std::string::npos) << "a second settings section\n" << text;
  EXPECT_LT(text.find("[Other]"), text.find("[zarvik]"));
  std::istringstream lines(text);
  std::vector<std::string> keyLines;
  for (std::string line; std::getline(lines, line);) {
    // Every settings key contains one of these two texts, while Alpha, Extra and the comments
    // contain neither. The count must be 23 precisions plus two blocks of 14 start values, 51 in
    // all; a repeated TWewPrec would make it 52.
    if (line.find("StdVal") != std::string::npos || line.find("Prec=") != std::string::npos) {
      keyLines.push_back(line);
    }
  }
  EXPECT_EQ(keyLines.size(), 51u) << text;
  // An existing file keeps its own mode; a new one would have had 0644.
  EXPECT_EQ(PermissionBits(SettingsFile()), 0640u);
  EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"Zarvik.ini"});
}

TEST_F(SettingsStoreTest, SavingAgainReplacesTheValuesWithoutRepeatingKeys) {
  settings = LoadSettings();
  SaveSettings(settings);
  settings.Precisions[1] = 9;
  settings.StartValues[kColdBlock][1] = 18.5;

  SaveSettings(settings);

  std::string expected(kDefaultFileText);
  // The lengths 10 and 19 cover key, equals sign and old value, so the rest of the text must match
  // byte for byte. A key appended a second time would fail the comparison.
  expected.replace(expected.find("TWewPrec=1"), 10, "TWewPrec=9");
  expected.replace(expected.find("TWewStdValChlodu=24"), 19, "TWewStdValChlodu=18.5");
  EXPECT_EQ(ReadFile(SettingsFile()), expected);
}

// ---- Failed saves ----

TEST_F(SettingsStoreTest, SavingIntoAMissingFolderFailsWithTheFullPath) {
  const fs::path missing = folder_ / "missing";
  SetSettingsFolderForTesting(missing);
  // Loading from the missing folder must still work and give the defaults; only saving is allowed
  // to fail.
  settings = LoadSettings();

  ExpectSaveFails(missing / "Zarvik.ini");

  // A folder set through the test seam is not created by saving.
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(SettingsStoreTest, SavingWhereTheFolderIsAFileFailsAndLeavesThatFileAlone) {
  const fs::path notAFolder = folder_ / "plain";
  WriteFile(notAFolder, "just a file\n");
  SetSettingsFolderForTesting(notAFolder);
  settings = LoadSettings();

  ExpectSaveFails(notAFolder / "Zarvik.ini");

  // The path component that should be a folder is a file, and the failed save must not have
  // replaced or changed it.
  EXPECT_EQ(ReadFile(notAFolder), "just a file\n");
}

TEST_F(SettingsStoreTest, SavingOverAFolderNamedLikeTheFileFailsAndLeavesNoTemporaryFile) {
  fs::create_directory(SettingsFile());
  settings = LoadSettings();

  // A folder already occupies the target path, so the save cannot put a file there. The entry
  // check below shows that nothing written on the way is left behind.
  ExpectSaveFails(SettingsFile());

  EXPECT_TRUE(fs::is_directory(SettingsFile()));
  EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"Zarvik.ini"});
}

// Lowers the process's file size limit so that writing a file fails with EFBIG. Unlike
// permissions, the limit also stops root.
class FileSizeLimit {
 public:
  // Going over the limit raises SIGXFSZ, which ends the process by default. The signal is
  // therefore ignored before the limit drops, and the write then returns an error instead.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = previous_;
    // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the soft
    // one again without special rights.
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  // Undoes the steps in reverse: the limit rises first, so the old signal handling is not back in
  // force while the low limit still applies.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  // A copy would restore limit and handler a second time, possibly in the middle of another
  // object's lifetime.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(SettingsStoreTest, AnInterruptedWriteLeavesThePreviousFileWholeAndNoTemporaryFile) {
  settings = LoadSettings();
  SaveSettings(settings);
  const std::string before = ReadFile(SettingsFile());
  settings.Precisions[1] = 7;
  settings.StartValues[kColdBlock][3] = 20000;

  // The result is carried out of the block and checked afterwards, because the limit applies to
  // the whole process and could also cut off test output that goes to a file.
  std::optional<std::string> message;
  {
    // 64 bytes hold the section line and the first few keys only, so the write breaks off partway
    // through the text.
    const FileSizeLimit limit(64);
    try {
      SaveSettings(settings);
    } catch (const SettingsWriteError& error) {
      message = error.what();
    }
  }

  // Fatal, because the next line reads the optional and must not do so when it is empty.
  ASSERT_TRUE(message.has_value()) << "SaveSettings did not throw";
  EXPECT_EQ(*message, "Unable to write to " + SettingsFile().string());
  EXPECT_EQ(ReadFile(SettingsFile()), before);
  EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"Zarvik.ini"});
  // The failed save leaves the values in memory as they were, so the caller still has the unsaved
  // change.
  EXPECT_EQ(settings.Precisions[1], 7);
}

TEST_F(SettingsStoreTest, SavingIntoAReadOnlyFolderFailsAndLeavesThePreviousFileWhole) {
  settings = LoadSettings();
  SaveSettings(settings);
  const std::string before = ReadFile(SettingsFile());
  settings.Precisions[1] = 7;
  ASSERT_TRUE(testing::GiveToOrdinaryUser(SettingsFile()) && testing::GiveToOrdinaryUser(folder_));
  // With 0555 no new entry can be created in the folder, while the file itself keeps its mode. The
  // comparison of the content below would therefore also catch a save that wrote straight into the
  // old file.
  ASSERT_EQ(::chmod(folder_.c_str(), 0555), 0);

  // Folder permissions do not stop root: the save runs as an ordinary user.
  const auto child = testing::RunInChild(true, [this](std::string& message) {
    try {
      SaveSettings(settings);
    } catch (const SettingsWriteError& error) {
      // The save happens in the child process, so the text is handed back through message and
      // checked in the parent as child.output.
      message = error.what();
    }
    // Reached whether or not the save threw. A save that wrongly succeeds shows as an empty output
    // in the parent, not as another exit code.
    return 0;
  });

  ::chmod(folder_.c_str(), 0755);
  EXPECT_EQ(child.exitCode, 0);
  EXPECT_EQ(child.output, "Unable to write to " + SettingsFile().string());
  EXPECT_EQ(ReadFile(SettingsFile()), before);
  EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"Zarvik.ini"});
}

}  // namespace
}  // namespace zarvik
