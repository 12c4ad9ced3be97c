// Where the settings file lives: beside the executable when a Zarvik.ini stands there or the
// folder is writable, in the user's configuration folder otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "SettingsFileLocation.h"
#include "SettingsStore.h"

namespace zarvik {
namespace {

namespace fs = std::filesystem;

class SettingsLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');  // parameterised tests: "Name/3"
    root_ =
        fs::temp_directory_path() / ("zarvik-location-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(root_);
    fs::create_directories(root_ / "bin");
  }
  void TearDown() override {
    fs::permissions(root_ / "bin", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }
  fs::path root_;
};

struct LocationCase {
  const char* what;
  bool iniBeside;
  bool folderWritable;
  const char* configHome;  // nullptr: unset; relative to the test's folder when it starts with '/'
  const char* home;        // as configHome
  const char* expected;    // relative to the test's folder; "bin" is the executable's
  const char* appData = nullptr;  // %APPDATA% (Windows), as configHome
};

std::ostream& operator<<(std::ostream& out, const LocationCase& c) { return out << c.what; }

class SettingsFolderChoiceTest : public SettingsLocationTest,
                                 public ::testing::WithParamInterface<LocationCase> {};

TEST_P(SettingsFolderChoiceTest, PicksTheExecutablesFolderOrTheUsersConfiguration) {
  const LocationCase& c = GetParam();
  if (c.iniBeside) std::ofstream(root_ / "bin" / "Zarvik.ini") << "[Zarvik]\n";
  const auto variable = [this](const char* value) -> std::optional<std::string> {
    if (value == nullptr) return std::nullopt;
    const std::string text(value);
    return text.starts_with('/') ? (root_ / text.substr(1)).string() : text;
  };
  const SettingsSurroundings surroundings{root_ / "bin", variable(c.configHome), variable(c.home),
                                          variable(c.appData)};
  // Whether the executable's folder may be written is asked of the system elsewhere (root may
  // write everywhere); here it is given, so that every row runs for every user.
  const fs::path bin = root_ / "bin";
  const auto canWriteIn = [&](const fs::path& folder) {
    EXPECT_EQ(folder, bin);
    return c.folderWritable;
  };
  EXPECT_EQ(ChooseSettingsFolder(surroundings, canWriteIn), root_ / c.expected);
  EXPECT_FALSE(fs::exists(root_ / "config")) << "choosing creates nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SettingsFolderChoiceTest,
    ::testing::Values(
        LocationCase{"portable and writable", false, true, "/config", "/home", "bin"},
        LocationCase{"ini beside, writable", true, true, "/config", "/home", "bin"},
        LocationCase{"ini beside, read-only", true, false, "/config", "/home", "bin"},
        LocationCase{"ini beside, read-only, no XDG", true, false, nullptr, "/home", "bin"},
        LocationCase{"installed, XDG set", false, false, "/config", "/home", "config/zarvik"},
        LocationCase{"installed, XDG unset", false, false, nullptr, "/home", "home/.config/zarvik"},
        LocationCase{"installed, XDG empty", false, false, "", "/home", "home/.config/zarvik"},
        LocationCase{"installed, XDG relative", false, false, "config", "/home",
                     "home/.config/zarvik"},
        LocationCase{"installed, nothing known", false, false, nullptr, nullptr, "bin"},
        LocationCase{"installed, HOME relative", false, false, nullptr, "home", "bin"},
        LocationCase{"writable, no HOME", false, true, nullptr, nullptr, "bin"},
        LocationCase{"installed on Windows", false, false, nullptr, nullptr, "appdata/Zarvik",
                     "/appdata"},
        LocationCase{"installed, APPDATA before XDG", false, false, "/config", "/home",
                     "appdata/Zarvik", "/appdata"},
        LocationCase{"installed, APPDATA relative", false, false, nullptr, "/home",
                     "home/.config/zarvik", "appdata"},
        LocationCase{"portable on Windows", true, false, nullptr, nullptr, "bin", "/appdata"}));

TEST_F(SettingsLocationTest, AnUnknownExecutableFolderFallsToTheUsersConfiguration) {
  const SettingsSurroundings surroundings{
      {}, std::nullopt, (root_ / "home").string(), std::nullopt};
  EXPECT_EQ(ChooseSettingsFolder(surroundings, [](const fs::path&) { return true; }),
            root_ / "home" / ".config" / "zarvik");
}

TEST_F(SettingsLocationTest, WritabilityIsAskedOfTheSystem) {
  EXPECT_TRUE(CanWriteIn(root_ / "bin"));
  EXPECT_FALSE(CanWriteIn(root_ / "missing"));
  EXPECT_FALSE(CanWriteIn({}));
  std::ofstream(root_ / "plain") << "x";
  EXPECT_FALSE(CanWriteIn(root_ / "plain"));
  EXPECT_FALSE(CanWriteIn("/proc/self/exe"));  // an executable file, no folder
  fs::permissions(root_ / "bin", fs::perms::owner_read | fs::perms::owner_exec);
  if (::geteuid() != 0) {
    EXPECT_FALSE(CanWriteIn(root_ / "bin"));  // root writes regardless
  }
}

TEST_F(SettingsLocationTest, MissingConfigurationFoldersAreCreatedForTheirOwnerOnly) {
  const fs::path folder = root_ / "config" / "deeper" / "zarvik";
  ASSERT_TRUE(CreatePrivateFolders(folder));
  for (const fs::path& created : {root_ / "config", root_ / "config" / "deeper", folder}) {
    struct stat info {};
    ASSERT_EQ(::stat(created.c_str(), &info), 0) << created;
    EXPECT_EQ(info.st_mode & 0777U, 0700U) << created;
  }
  EXPECT_TRUE(CreatePrivateFolders(folder)) << "an existing folder is fine";
  std::ofstream(root_ / "plain") << "x";
  EXPECT_FALSE(CreatePrivateFolders(root_ / "plain" / "zarvik"));
}

TEST_F(SettingsLocationTest, TheTestSeamWinsAndItsFolderIsNeverCreated) {
  const fs::path missing = root_ / "missing";
  SetSettingsFolderForTesting(missing);
  EXPECT_EQ(SettingsFilePath(), missing / "Zarvik.ini");
  EXPECT_FALSE(CreateSettingsFolder());
  EXPECT_FALSE(fs::exists(missing));
  SetSettingsFolderForTesting(std::nullopt);
}

// A user who may not write beside the program (the build tree belongs to root) gets the settings
// file in the configuration folder under their home, created on the first save.
TEST_F(SettingsLocationTest, AUserWhoCannotWriteBesideTheProgramSavesIntoTheirConfiguration) {
  const fs::path beside = CurrentSettingsSurroundings().executableFolder;
  if (::geteuid() != 0 || fs::exists(beside / "Zarvik.ini"))
    GTEST_SKIP() << "needs root, to act as another user, and no Zarvik.ini beside the tests";
  const fs::path home = root_ / "home";
  fs::create_directories(home);
  fs::permissions(home, fs::perms::all);
  fs::permissions(root_, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
  constexpr uid_t kNobody = 65534;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only async-signal-safe steps and plain code from here on: the child ends with _exit.
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(10);
    ::prctl(PR_SET_DUMPABLE, 1);  // so that /proc/self/exe stays readable after setuid
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    SetSettingsFolderForTesting(std::nullopt);
    if (CurrentSettingsSurroundings().executableFolder != beside) ::_exit(11);
    if (SettingsFilePath() != home / ".config" / "zarvik" / "Zarvik.ini") ::_exit(12);
    const Settings settings = LoadSettings();
    try {
      SaveSettings(settings);
    } catch (...) {
      ::_exit(13);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no other user, 11: no executable, 12: another "
                                       "path, 13: the save failed";
  EXPECT_TRUE(fs::is_regular_file(home / ".config" / "zarvik" / "Zarvik.ini"));
  struct stat info {};
  ASSERT_EQ(::stat((home / ".config").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777U, 0700U);
  EXPECT_EQ(info.st_uid, kNobody);
  EXPECT_FALSE(fs::exists(beside / "Zarvik.ini"));
}

TEST_F(SettingsLocationTest, ThisProcessFindsItsOwnExecutable) {
  const SettingsSurroundings current = CurrentSettingsSurroundings();
  EXPECT_EQ(current.executableFolder, fs::canonical("/proc/self/exe").parent_path());
  // The test binary lies in the writable build tree: today's place beside it.
  EXPECT_EQ(SettingsFilePath(), current.executableFolder / "Zarvik.ini");
}

}  // namespace
}  // namespace zarvik
