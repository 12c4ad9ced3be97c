// What the program asks of the operating system, checked the same way on Linux and on Windows
// (where CI runs these tests under Wine): file names with Polish letters, the one-step replace,
// text read byte for byte, the status of files, the Polish code page and the settings folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform.h"
#include "SafeFile.h"
#include "SettingsFileLocation.h"

namespace zarvik {
namespace {

namespace fs = std::filesystem;

// A UTF-8 name as the program holds it.
fs::path Utf8Path(const fs::path& folder, std::string_view name) {
  return folder / std::string(name);
}

// The names the system lists in `folder`, as UTF-8.
std::vector<std::string> ListedNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::u8string name = entry.path().filename().u8string();
    // u8string() yields char8_t units; copying them one by one keeps the UTF-8 bytes, so names
    // compare directly with the literals in the tests.
    names.emplace_back(name.begin(), name.end());
  }
  // A directory iterator gives entries in no specified order, so sorting makes the comparisons
  // repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// Gives each test a folder of its own under the system's temporary folder, named after a clock
// reading, so that a listing shows only what that test created.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    folder_ = fs::temp_directory_path() / ("zarvik-platform-" + std::to_string(stamp));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code error;
    // Owner rights are given back first, because a file left read-only by a test can refuse
    // deletion on Windows. The error_code overloads keep a failed permission change or removal
    // from throwing during teardown.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(folder_, error);
  }
  fs::path folder_;
};

TEST_F(PlatformTest, PolishLettersInANameReachTheSystemIntact) {
  // In the user's locale, as the window's toolkit sets it.
  const std::string previousLocale = std::setlocale(LC_ALL, nullptr);
  // The previous name was copied into a string beforehand, since a later setlocale call may
  // overwrite the storage its returned pointer refers to.
  std::setlocale(LC_ALL, "");
  const fs::path file = Utf8Path(folder_, "Zażółć gęślą jaźń.zarvik.json");
  ASSERT_TRUE(WriteFileSafely(file, "{}\n"));
  // An exact list checks two things at once: the name is unchanged, and no helper file remains
  // beside it.
  EXPECT_EQ(ListedNames(folder_), std::vector<std::string>{"Zażółć gęślą jaźń.zarvik.json"});
  const FileRead read = ReadFileForUpdate(file, 1024);
  EXPECT_EQ(read.condition, FileCondition::Text);
  EXPECT_EQ(read.content, "{}\n");
  EXPECT_EQ(platform::StatusOfPath(file).kind, platform::FileKind::Regular);

  // The standard library reads and gives back the same UTF-8, so its own calls find the file.
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(file.filename().string(), "Zażółć gęślą jaźń.zarvik.json");
  const std::u8string wide = fs::path(std::string("Łódź")).u8string();
  EXPECT_EQ(std::string(wide.begin(), wide.end()), "Łódź");

  const fs::path nested = Utf8Path(folder_, "Łódź") / "Kraków";
  // Neither "Łódź" nor "Kraków" exists yet, so one call has to create both levels.
  ASSERT_TRUE(CreatePrivateFolders(nested));
  EXPECT_EQ(platform::StatusOfPath(nested).kind, platform::FileKind::Folder);
  std::setlocale(LC_ALL, previousLocale.c_str());
}

TEST_F(PlatformTest, ReplacingPutsTheNewFileInPlaceAndLeavesNothingBehind) {
  const fs::path file = folder_ / "Zarvik.ini";
  ASSERT_TRUE(WriteFileSafely(file, "stary\n"));
  // The second write meets an existing file, so this is the replacing path; its "\r\n" also shows
  // that line ends are not converted.
  ASSERT_TRUE(WriteFileSafely(file, "nowy\r\n"));
  EXPECT_EQ(ReadSmallFile(file, 1024), "nowy\r\n");
  EXPECT_EQ(ListedNames(folder_), std::vector<std::string>{"Zarvik.ini"});
}

TEST_F(PlatformTest, AReplacementNotCommittedKeepsTheOldFile) {
  const fs::path file = folder_ / "raport.csv";
  ASSERT_TRUE(WriteFileSafely(file, "stary"));
  {
    // The inner scope ends the replacement's life without a commit, so its destructor has run
    // before the old content and the folder listing are checked.
    FileReplacement replacement;
    ASSERT_TRUE(replacement.Open(file));
    ASSERT_TRUE(replacement.Write("nowy, ale niedokończony"));
  }
  EXPECT_EQ(ReadSmallFile(file, 1024), "stary");
  EXPECT_EQ(ListedNames(folder_), std::vector<std::string>{"raport.csv"});
}

TEST_F(PlatformTest, AFileThatMayNotBeWrittenStaysAsItWas) {
  const fs::path file = folder_ / "tylko-do-odczytu.ini";
  ASSERT_TRUE(WriteFileSafely(file, "zostaje"));
  // On POSIX systems renaming over a file depends on the folder's permissions, not the file's.
  // Clearing the write bits therefore protects the file only if the code checks them itself, which
  // both calls below must do.
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_FALSE(MayReplaceFile(file));
  EXPECT_FALSE(WriteFileSafely(file, "nowy"));
  EXPECT_EQ(ReadSmallFile(file, 1024), "zostaje");

  FileReplacement intoFolder;
  EXPECT_FALSE(intoFolder.Open(folder_));
  // A folder as the target is refused already at Open, and the reason stays readable from the
  // object afterwards.
  EXPECT_EQ(intoFolder.Error(), EISDIR);
}

TEST_F(PlatformTest, TextIsReadByteForByteWhateverItsLineEnds) {
  const std::string text = "t_z=-20\r\nt_w=20\r\n\r\nkoniec\n";
  ASSERT_TRUE(WriteFileSafely(folder_ / "crlf.txt", text));
  EXPECT_EQ(ReadSmallFile(folder_ / "crlf.txt", 1024), text);
  // The text is longer than 4 bytes, and the answer is nullopt rather than the first 4 bytes, so a
  // caller cannot mistake a cut text for the whole.
  EXPECT_EQ(ReadSmallFile(folder_ / "crlf.txt", 4), std::nullopt) << "over the limit";

  const int fd = platform::OpenForReading(folder_ / "crlf.txt");
  ASSERT_GE(fd, 0);
  // The text has 26 bytes, so a buffer of 64 takes it in one read with room to show any extra
  // bytes.
  std::string read(64, '\0');
  const std::ptrdiff_t n = platform::ReadSome(fd, read.data(), read.size());
  EXPECT_TRUE(platform::CloseDescriptor(fd));
  // This must stop the test before the resize: a negative count cast to size_t would become an
  // enormous length.
  ASSERT_EQ(n, static_cast<std::ptrdiff_t>(text.size()));
  read.resize(static_cast<std::size_t>(n));
  EXPECT_EQ(read, text);
}

TEST_F(PlatformTest, StatusTellsKindsSizesAndIdentities) {
  ASSERT_TRUE(WriteFileSafely(folder_ / "a", "12345"));
  ASSERT_TRUE(WriteFileSafely(folder_ / "b", "1"));
  const platform::FileStatus a = platform::StatusOfPath(folder_ / "a");
  EXPECT_EQ(a.kind, platform::FileKind::Regular);
  EXPECT_EQ(a.size, 5U);
  EXPECT_EQ(platform::StatusOfPath(folder_ / "a").identity, a.identity);
  // The identity has to be stable for one file and different for two files in the same folder.
  EXPECT_NE(platform::StatusOfPath(folder_ / "b").identity, a.identity);
  EXPECT_EQ(platform::StatusOfPath(folder_).kind, platform::FileKind::Folder);
  const platform::FileStatus missing = platform::StatusOfPath(folder_ / "brak");
  EXPECT_EQ(missing.kind, platform::FileKind::Missing);
  EXPECT_EQ(missing.error, ENOENT);

  const int fd = platform::OpenForReading(folder_ / "a");
  ASSERT_GE(fd, 0);
  // Status by descriptor and status by path must agree on the identity, so an open file can be
  // matched with the name it was opened under.
  EXPECT_EQ(platform::StatusOfDescriptor(fd).identity, a.identity);
  EXPECT_TRUE(platform::CloseDescriptor(fd));
  EXPECT_LT(platform::OpenForReading(folder_ / "brak"), 0);
}

TEST_F(PlatformTest, TheSettingsFolderIsBesideAWritableProgramOrTheUsers) {
  EXPECT_TRUE(platform::MayCreateFilesIn(folder_));
  EXPECT_FALSE(platform::MayCreateFilesIn(folder_ / "brak"));
  EXPECT_TRUE(ListedNames(folder_).empty()) << "asking leaves nothing behind";

  const fs::path program = platform::ExecutablePath();
  // Only the beginning is compared, because the program's file name carries an extension on
  // Windows.
  EXPECT_TRUE(program.filename().string().starts_with("platform_tests")) << program;
  const SettingsSurroundings current = CurrentSettingsSurroundings();
  EXPECT_EQ(current.executableFolder, program.parent_path());
  // %APPDATA% where the system has it (Windows), and then it decides the user's folder.
  if (current.appData && fs::path(*current.appData).is_absolute()) {
    EXPECT_EQ(UserSettingsFolder(current), fs::path(*current.appData) / "Zarvik");
  }
}

struct CodePageCase {
  const char* what;
  std::string bytes;
  std::string text;
};

TEST(PlatformText, Windows1250IsDecodedToUtf8) {
  // Bytes are written as hex escapes, and an escape takes in every hex digit after it. So the "d"
  // of "Łódź" is \x64 (A3 F3 64 9F), and "a\x81" is split from "b\x98". The two undefined bytes
  // each become one U+FFFD, while their neighbours stay.
  const std::vector<CodePageCase> cases = {
      {"ASCII as it is", "t_z;-20,5\r\n", "t_z;-20,5\r\n"},
      {"Polish letters",
       "\xA3\xF3\x64\x9F \xA5\xB9\xC6\xE6\xCA\xEA\x8C\x9C\x8F\x9F\xAF\xBF\xD1\xF1",
       "Łódź ĄąĆćĘęŚśŹźŻżŃń"},
      {"undefined bytes",
       "a\x81"
       "b\x98",
       "a\uFFFDb\uFFFD"},
      {"nothing", "", ""},
  };
  for (const CodePageCase& c : cases)
    EXPECT_EQ(platform::FromWindows1250(c.bytes), c.text) << c.what;
}

}  // namespace
}  // namespace zarvik
