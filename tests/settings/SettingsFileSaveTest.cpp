// Saving over settings files of every shape: what stays, what changes, and what is refused.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "SettingsFileLocation.h"
#include "SettingsStore.h"
#include "TestUser.h"

namespace zarvik {
namespace {

namespace fs = std::filesystem;
using testing::GiveToOrdinaryUser;
using testing::HasAnotherOwner;
using testing::OrdinaryUser;
using testing::ReadFile;
using testing::RunInChild;
using testing::WriteFile;

// Every save of these cases writes the built-in defaults with two changes: TWewPrec=4 and
// TWewStdValChlodu=18.5, unless the file holds other values for the keys.
constexpr std::string_view kSavedKeys =
    "TWewPrec=4\nTZewPrec=1\nVPrec=2\nGPrec=3\nIZewPrec=3\nINawPrec=3\nNtPrec=0\nX1Prec=0\n"
    "X2Prec=0\nN1Prec=3\nN2Prec=3\nE1Prec=2\nE2Prec=2\nE3Prec=2\nQPrec=3\nTOdzPrec=3\nQwPrec=3\n"
    "QrPrec=3\nEPrec=3\nC1Prec=2\nC2Prec=2\nCrPrec=2\nC3Prec=2\n"
    "TWewStdValChlodu=18.5\nTZewStdValChlodu=46\nVStdValChlodu=16500\nGStdValChlodu=1.2\n"
    "IZewStdValChlodu=93\nINawStdValChlodu=38\nNtStdValChlodu=76\nX1StdValChlodu=7000\n"
    "X2StdValChlodu=8760\nN1StdValChlodu=15\nN2StdValChlodu=22\nE1StdValChlodu=0.033\n"
    "E2StdValChlodu=0.1\nE3StdValChlodu=250\n"
    "TWewStdValCiepla=26\nTZewStdValCiepla=-10\nVStdValCiepla=16500\nGStdValCiepla=1.2\n"
    "IZewStdValCiepla=93\nINawStdValCiepla=38\nNtStdValCiepla=76\nX1StdValCiepla=7000\n"
    "X2StdValCiepla=8760\nN1StdValCiepla=15\nN2StdValCiepla=22\nE1StdValCiepla=0.033\n"
    "E2StdValCiepla=0.1\nE3StdValCiepla=250\n";

// The saved key lines without those of `present`, in the order the program writes them.
std::string KeysExcept(std::initializer_list<std::string_view> present) {
  std::string lines;
  std::string_view rest = kSavedKeys;
  while (!rest.empty()) {
    // Every line of kSavedKeys ends in a line feed, and the loop depends on it: without one at the
    // end, find() gives npos, npos + 1 wraps to 0, the line is empty and the loop never finishes.
    const std::string_view line = rest.substr(0, rest.find('\n') + 1);
    rest.remove_prefix(line.size());
    bool skip = false;
    for (const std::string_view key : present) {
      // The equals sign makes the whole key match, so passing "TWew" would drop neither TWewPrec
      // nor TWewStdValChlodu.
      skip = skip || line.starts_with(std::string(key) + "=");
    }
    if (!skip) lines += line;
  }
  return lines;
}

// Fills the text up to exactly `size` bytes with one comment line. For the 20 bytes of
// "[Zarvik]\nTWewPrec=1\n" and a size of 1048577, the semicolon makes 21, then come 1048555 dashes
// and the line feed. The size must be at least two more than the text's, otherwise the unsigned
// subtraction wraps. The text should end in a line feed, or the padding joins its last line.
std::string PaddedTo(std::string text, std::size_t size) {
  text += ";";
  text += std::string(size - text.size() - 1, '-');
  text += "\n";
  return text;
}

// The 1 MiB read limit: a file one byte longer is expected to be refused as TooLarge.
constexpr std::size_t kLimit = std::size_t{1024} * 1024;

// AnotherUser is meant for the file's owner only: Prepare then leaves the file with the test
// process's user, which differs from the saver when the saver is the ordinary user.
enum class Who { TestProcess, OrdinaryUser, AnotherUser };
enum class Layout { Plain, LinkToAnotherFolder, NamedPipe };
// Saved expects a silent success; each other outcome expects the same exit code, kFailed, and is
// told apart by its message.
enum class Outcome { Saved, WriteError, Kept, WouldGrowTooLarge };

// The defaults describe a 0644 file that the test process both owns and saves, so a case states
// only what differs from that.
struct SaveCase {
  const char* name;
  std::string before;  // the file's bytes
  unsigned mode = 0644;
  Who fileOwner = Who::TestProcess;
  Who saver = Who::TestProcess;
  Layout layout = Layout::Plain;
  bool fileSizeLimit = false;  // a limit of 64 bytes, with SIGXFSZ at its default action
  Outcome outcome = Outcome::Saved;
  FileCondition kept = FileCondition::Text;  // for Outcome::Kept
  std::optional<std::string> after;          // nullopt: byte for byte as before
};

// GoogleTest prints the parameter through this function. The name alone keeps file contents, which
// reach a megabyte, out of the test's output.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

// Gives each case its own temporary folder and points the settings code at it. TearDown undoes the
// redirection and the mask, which are process-wide and would otherwise reach the next case.
class SavingOver : public ::testing::TestWithParam<SaveCase> {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so afterwards the string itself is the
    // folder's path.
    std::string pattern = (fs::temp_directory_path() / "zarvik-save-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // A fixed mask makes modes predictable whatever the caller's shell uses: mkfifo with 0644
    // under 022 stays 0644, which the test later compares.
    previousMask_ = ::umask(022);
    SetSettingsFolderForTesting(folder_);
  }
  void TearDown() override {
    SetSettingsFolderForTesting(std::nullopt);
    ::umask(previousMask_);
    std::error_code error;
    // remove_all needs the owner's rights on the folder to empty it. The error code overloads keep
    // a failed cleanup from throwing.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(folder_, error);
  }

  // Puts the case's file in place and returns the path of the regular file that holds it.
  fs::path Prepare(const SaveCase& c) {
    // The checks here are EXPECT and not ASSERT because GoogleTest's ASSERT macros need a function
    // returning void.
    const fs::path settings = folder_ / "Zarvik.ini";
    fs::path file = settings;
    if (c.layout == Layout::NamedPipe) {
      EXPECT_EQ(::mkfifo(settings.c_str(), c.mode), 0);
      // Returns before WriteFile, since opening a pipe for writing waits for a reader.
      return settings;
    }
    if (c.layout == Layout::LinkToAnotherFolder) {
      fs::create_directory(folder_ / "elsewhere");
      file = folder_ / "elsewhere" / "settings.ini";
      // The target is relative, so it resolves from the link's own folder; the test compares this
      // exact text after the save.
      fs::create_symlink("elsewhere/settings.ini", settings);
    }
    // The bytes go in before the mode is set, because 0444 or 0 would stop an ordinary user from
    // opening the file for writing. chmod ignores the mask, so the file gets exactly the case's
    // mode.
    WriteFile(file, c.before);
    ::chmod(file.c_str(), c.mode);
    if (c.fileOwner == Who::OrdinaryUser) {
      EXPECT_TRUE(GiveToOrdinaryUser(file));
    }
    // mkdtemp creates the folder with mode 0700, so an ordinary saver could not even enter it
    // unless it owned it. Owning it also means that a refusal comes from the file and not from the
    // folder.
    if (c.saver == Who::OrdinaryUser) {
      EXPECT_TRUE(GiveToOrdinaryUser(folder_));
      if (c.layout == Layout::LinkToAnotherFolder) {
        EXPECT_TRUE(GiveToOrdinaryUser(folder_ / "elsewhere"));
      }
    }
    return file;
  }

  fs::path folder_;
  mode_t previousMask_ = 0;
};

// The child's exit codes.
constexpr int kSaved = 0;
constexpr int kFailed = 1;
// Reported without a message when saving the same settings again changes the bytes.
constexpr int kSecondSaveDiffers = 2;

// Prepares the file, notes its owner, saves twice in a child process, then compares the message,
// bytes, mode, owner, link and folder entries with the case.
TEST_P(SavingOver, GivesTheExpectedBytesOwnerModeLinkAndMessage) {
  const SaveCase& c = GetParam();
  if (c.fileOwner == Who::AnotherUser && !HasAnotherOwner()) {
    GTEST_SKIP() << "only root can prepare a file of another owner";
  }
  ASSERT_TRUE(OrdinaryUser().has_value()) << "no user to act as";
  const fs::path file = Prepare(c);
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  const fs::path settings = SettingsFilePath();

  // The file size limit and the signal action apply to a whole process, so they are set in a
  // child, where a fatal signal can also be reported as a test failure.
  const auto child = RunInChild(c.saver == Who::OrdinaryUser, [&](std::string& message) {
    if (c.fileSizeLimit) {
      // At its default action SIGXFSZ ends the process, so this case passes only if the save
      // itself deals with the signal and reports a write error.
      std::signal(SIGXFSZ, SIG_DFL);
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      // Only the soft limit is lowered. The 27 bytes of kShortFile fit within 64, but the file
      // with all its keys does not.
      limit.rlim_cur = 64;
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Starting from the loaded settings keeps the values the file already holds; only index 1 of
    // the two tables changes, giving TWewPrec=4 and TWewStdValChlodu=18.5.
    Settings saved = LoadSettings();
    saved.Precisions[1] = 4;
    saved.StartValues[kColdBlock][1] = 18.5;
    try {
      SaveSettings(saved);
      const std::string first = ReadFile(file);
      // Saving over its own output must change nothing; this catches a blank line, key or section
      // added again on every save.
      SaveSettings(saved);
      return ReadFile(file) == first ? kSaved : kSecondSaveDiffers;
    } catch (const SettingsWriteError& error) {
      message = error.what();
      return kFailed;
    }
  });

  ASSERT_EQ(child.signal, 0) << "the save was killed by signal " << child.signal;
  switch (c.outcome) {
    case Outcome::Saved:
      EXPECT_EQ(child.exitCode, kSaved) << child.output;
      EXPECT_EQ(child.output, "");
      break;
    case Outcome::WriteError:
      EXPECT_EQ(child.exitCode, kFailed);
      EXPECT_EQ(child.output, "Unable to write to " + settings.string());
      break;
    case Outcome::Kept:
      EXPECT_EQ(child.exitCode, kFailed);
      EXPECT_EQ(child.output, KeptFileMessage(settings, c.kept));
      break;
    case Outcome::WouldGrowTooLarge:
      EXPECT_EQ(child.exitCode, kFailed);
      EXPECT_EQ(child.output, GrowthMessage(settings));
      break;
  }
  // Reading a pipe would wait for a writer, so its bytes are not compared.
  if (c.layout != Layout::NamedPipe) {
    EXPECT_EQ(ReadFile(file), c.after.value_or(c.before));
  }
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  // A save may add the owner's read and write bits, while a refusal must leave even 0444, 0200 or
  // 0 as it was. For the saved cases' modes, 0644, 0640 and 0600, the OR changes nothing.
  EXPECT_EQ(after.st_mode & 07777, c.outcome == Outcome::Saved ? (c.mode | 0600) : c.mode);
  // A save that put a new file in place of the old one would give it the saver's owner and group
  // unless it set them back.
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  if (c.layout == Layout::LinkToAnotherFolder) {
    // Renaming a new file onto the link's path would replace the link with a regular file.
    EXPECT_TRUE(fs::is_symlink(settings));
    EXPECT_EQ(fs::read_symlink(settings), "elsewhere/settings.ini");
  }
  std::set<std::string> entries;
  for (const auto& entry : fs::directory_iterator(folder_)) entries.insert(entry.path().filename());
  // The link layout has two entries, the link and the folder "elsewhere"; otherwise the settings
  // file stands alone, so a leftover temporary file raises the count.
  EXPECT_EQ(entries.size(), c.layout == Layout::LinkToAnotherFolder ? 2U : 1U)
      << "something was left beside the settings file";
}

SaveCase Saved(const char* name, std::string before, std::string after) {
  SaveCase c{.name = name, .before = std::move(before), .after = std::move(after)};
  return c;
}

// With no `after`, the test expects the bytes of `before`. `kept` is read only for Outcome::Kept.
SaveCase Refused(const char* name, std::string before, Outcome outcome,
                 FileCondition kept = FileCondition::Text) {
  SaveCase c{.name = name,
             .before = std::move(before),
             .outcome = outcome,
             .kept = kept,
             .after = std::nullopt};
  return c;
}

// Takes the case by value and returns the changed copy, so a case can be adjusted inside the list
// of values.
template <typename Change>
SaveCase With(SaveCase c, Change change) {
  change(c);
  return c;
}

const std::string kShortFile = "; mine\n[Zarvik]\nTWewPrec=1\n";

// The headers take 888890 bytes (10 of 5, 90 of 6, 900 of 7, 9000 of 8 and 90000 of 9), so the
// file stays under the limit even with the keys added.
std::string ManySections() {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "[S" + std::to_string(i) + "]\n";
  return text;
}

// Names become test names, so they must be unique and hold only letters, digits and underscores.
// Texts with NUL bytes are given an explicit length, as a plain literal would end at the first
// one. The UTF-16 file holds NUL bytes too, yet must be reported as NotUtf8. A file padded to
// 1048476 bytes is 100 below the limit, less than the missing keys need.
INSTANTIATE_TEST_SUITE_P(
    Files, SavingOver,
    ::testing::Values(
        Saved("AnEmptyFile", "", "[Zarvik]\n" + KeysExcept({})),
        Saved("ACommentAtTheEndAndLinesWithoutEqualsSignsStay",
              "; top\nline without an equals sign\n[Zarvik]\nTWewPrec=1\n; the end",
              "; top\nline without an equals sign\n[Zarvik]\nTWewPrec=4\n" +
                  KeysExcept({"TWewPrec"}) + "; the end"),
        Saved("AnUnterminatedHeaderAfterTheSectionStaysAndDoesNotGrow",
              "[Zarvik]\nTWewPrec=1\n[Notes\nauthor=me\n",
              "[Zarvik]\nTWewPrec=4\n" + KeysExcept({"TWewPrec"}) + "[Notes\nauthor=me\n"),
        Saved("AnUnterminatedHeaderAloneGetsTheSectionAddedAfterIt", "[Notes\nauthor=me\n",
              "[Notes\nauthor=me\n\n[Zarvik]\n" + KeysExcept({})),
        Saved("OtherSectionsAndTheirCommentsStayWhereTheyAre",
              "[Other]\n; about a\na = 1\n\n[Zarvik]\n; decimals\nVPrec=2\n\n; about b\n[B]\nb=2",
              "[Other]\n; about a\na = 1\n\n[Zarvik]\n; decimals\nVPrec=2\n" +
                  KeysExcept({"VPrec"}) + "\n; about b\n[B]\nb=2"),
        Saved("AFileWithoutTheSectionGetsItAtTheEnd", "[Other]\na=1",
              "[Other]\na=1\n\n[Zarvik]\n" + KeysExcept({})),
        Saved("AKeyIsUpdatedWhereItStandsWithItsCrLfLineEnd", "[Zarvik]\r\nTWewPrec=1\r\n; c\r\n",
              "[Zarvik]\r\nTWewPrec=4\r\n" + KeysExcept({"TWewPrec"}) + "; c\r\n"),
        Saved("TheUtf8SignatureAndPolishLettersStay",
              "\xEF\xBB\xBF; ustawienia działu – zażółć\n[Zarvik]\nVPrec=2\n",
              "\xEF\xBB\xBF; ustawienia działu – zażółć\n[Zarvik]\nVPrec=2\n" +
                  KeysExcept({"VPrec"})),
        Saved("OnlyTheFirstOfDuplicateKeysIsRewrittenInTheProgramsSpelling",
              "[zarvik]\n  twewprec = 7 \nTWewPrec=8\n[Other]\nTWewPrec=9\n",
              "[zarvik]\nTWewPrec=4\nTWewPrec=8\n" + KeysExcept({"TWewPrec"}) +
                  "[Other]\nTWewPrec=9\n"),
        Saved("AHeaderAtTheEndWithoutALineEndGetsOne", "[Zarvik]", "[Zarvik]\n" + KeysExcept({})),
        Saved("AFileWithAHundredThousandSections", ManySections() + kShortFile,
              ManySections() + "; mine\n[Zarvik]\nTWewPrec=4\n" + KeysExcept({"TWewPrec"})),
        Refused("AFileOverTheReadLimit", PaddedTo("[Zarvik]\nTWewPrec=1\n", kLimit + 1),
                Outcome::Kept, FileCondition::TooLarge),
        Refused("AFileThatTheSaveWouldPushOverTheReadLimit",
                PaddedTo("[Zarvik]\nTWewPrec=1\n", 1048476), Outcome::WouldGrowTooLarge),
        Refused("AFileWithANulByte", std::string("[Zarvik]\nTWewPrec=1\n\0after\n", 25),
                Outcome::Kept, FileCondition::NulBytes),
        Refused("AUtf16File", std::string("\xFF\xFE[\0Z\0]\0\r\0\n\0", 12), Outcome::Kept,
                FileCondition::NotUtf8),
        Refused("AWindows1250File",
                "; biuro \xB3\xF3"
                "d\xBC\n[Zarvik]\nTWewPrec=1\n",
                Outcome::Kept, FileCondition::NotUtf8),
        With(Refused("AReadOnlyFile", kShortFile, Outcome::WriteError),
             [](SaveCase& c) { c.mode = 0444; }),
        With(Refused("AFileWithoutPermissions", kShortFile, Outcome::WriteError),
             [](SaveCase& c) { c.mode = 0; }),
        With(Refused("AFileTheUserMayWriteButNotRead", kShortFile, Outcome::Kept,
                     FileCondition::Unreadable),
             [](SaveCase& c) {
               // The owner may write but not read, so a save could not carry the old contents
               // over; the file must be kept as Unreadable. The saver is the ordinary user because
               // root reads a file whatever its mode.
               c.mode = 0200;
               c.fileOwner = Who::OrdinaryUser;
               c.saver = Who::OrdinaryUser;
             }),
        With(Refused("AnotherUsersFileInTheUsersFolder", kShortFile, Outcome::WriteError),
             [](SaveCase& c) {
               // The saver owns the folder and could therefore replace the file by renaming, but
               // the save must still be refused because the file is not the saver's to write.
               c.fileOwner = Who::AnotherUser;
               c.saver = Who::OrdinaryUser;
             }),
        With(Saved("AnotherUsersFileKeepsItsOwnerWhenRootSaves", kShortFile,
                   "; mine\n[Zarvik]\nTWewPrec=4\n" + KeysExcept({"TWewPrec"})),
             [](SaveCase& c) {
               // A mode other than 0644, the usual result for a new file under mask 022, shows
               // that the old mode is carried over along with the owner.
               c.mode = 0640;
               c.fileOwner = Who::OrdinaryUser;
             }),
        With(Saved("ALinkIsFollowedAndStaysALink", kShortFile,
                   "; mine\n[Zarvik]\nTWewPrec=4\n" + KeysExcept({"TWewPrec"})),
             [](SaveCase& c) {
               c.layout = Layout::LinkToAnotherFolder;
               c.mode = 0600;
             }),
        With(Refused("ANamedPipe", "", Outcome::WriteError),
             [](SaveCase& c) { c.layout = Layout::NamedPipe; }),
        With(Refused("AFileSizeLimit", kShortFile, Outcome::WriteError),
             [](SaveCase& c) { c.fileSizeLimit = true; })),
    [](const auto& test) { return std::string(test.param.name); });

// SavingOver builds its expected messages by calling these same functions, so the wording itself
// is checked only here, including the no-break space between the number and MiB.
TEST(SavingMessages, TellWhyTheFileWasKeptAndWhatToDo) {
  EXPECT_EQ(
      KeptFileMessage("/opt/z/Zarvik.ini", FileCondition::TooLarge),
      "Nie zapisano ustawień: istniejący plik /opt/z/Zarvik.ini jest większy niż 1\u00A0MiB, a "
      "program nie zastępuje takiego pliku, aby nie utracić jego zawartości. Popraw, "
      "przenieś lub usuń ten plik i zapisz ponownie");
  EXPECT_EQ(
      GrowthMessage("/opt/z/Zarvik.ini"),
      "Nie zapisano ustawień: plik /opt/z/Zarvik.ini po zapisie byłby większy niż 1\u00A0MiB i "
      "program nie odczytałby go przy następnym uruchomieniu. Skróć ten plik i zapisz "
      "ponownie");
}

}  // namespace
}  // namespace zarvik
