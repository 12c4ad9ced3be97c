// Tests of reading files for an update and of replacing them safely.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "SafeFile.h"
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

// The names of a folder's entries, as a set so that the order of the listing doesn't matter. Names
// with a leading dot are included, which is how a forgotten temporary file shows up in the tests.
std::set<std::string> FolderEntries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Uses lstat, so for a link it describes the link and not what it points to; callers that want the
// target resolve the path first. If the call fails the result stays all zeros. The word struct is
// needed in the return type because the function stat hides the type of the same name.
struct stat Status(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info;
}

// A fresh folder per test, umask 022, unnamed temporary files allowed.
class FileTest : public ::testing::Test {
 protected:
  // The folder name is made unique in place, so mkdtemp needs a writable string. The umask belongs
  // to the whole process and decides the permissions of new files, 0666 less 022 giving 0644, so
  // it is fixed here and put back afterwards.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zarvik-fileio-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    previousMask_ = ::umask(022);
    AllowUnnamedTemporaryFilesForTesting(true);
  }
  void TearDown() override {
    // The switch for unnamed temporary files is global. Parameterised tests turn it off, and the
    // next test must not inherit that.
    AllowUnnamedTemporaryFilesForTesting(true);
    ::umask(previousMask_);
    std::error_code error;
    // Some tests take permissions away. They are given back to the owner first, since a folder
    // can't be emptied without them. The calls with an error code don't throw, so cleaning up
    // doesn't hide the test's own result.
    for (const auto& entry : fs::recursive_directory_iterator(folder_, error)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    fs::remove_all(folder_, error);
  }

  fs::path folder_;
  mode_t previousMask_ = 0;
};

// ---- Reading ----

struct ReadCase {
  const char* name;
  std::function<void(const fs::path& file)> prepare;
  FileCondition condition;
  // Files that are read but refused for their encoding still have content here. It is absent only
  // where the bytes were never taken in whole.
  std::optional<std::string> content;  // nullopt: no content expected
};

// GoogleTest finds this function by the argument's type and prints the case by its name. Without
// it the report would show the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadForUpdate : public FileTest, public ::testing::WithParamInterface<ReadCase> {};

// The size limit of these cases.
constexpr std::size_t kLimit = 16;

// Reads the same file through both functions. FileRead gives an empty text when nothing could be
// read, so only its condition tells an empty file from a missing one, while ReadSmallFile makes
// that difference with nullopt.
TEST_P(ReadForUpdate, SaysWhatItFoundAndGivesTheWholeTextWhenItReadItAll) {
  const fs::path file = folder_ / "file.ini";
  GetParam().prepare(file);

  const FileRead read = ReadFileForUpdate(file, kLimit);

  EXPECT_EQ(read.condition, GetParam().condition);
  EXPECT_EQ(read.content, GetParam().content.value_or(""));
  EXPECT_EQ(ReadSmallFile(file, kLimit), GetParam().content);
}

// The text is captured by value: the returned function runs when the test starts, long after this
// call and its argument are gone.
auto Text(std::string text) {
  return [text](const fs::path& file) { WriteFile(file, text); };
}

// Texts with a NUL carry their length, or they would end at it. The UTF-16 texts hold NULs as
// well, yet must be reported as NotUtf8, so that finding comes before NulBytes. One literal is
// split after \xF3 because the following d would be taken as another hexadecimal digit. A plain
// open of a named pipe for reading waits for a writer, so the reader has to recognise it without
// getting stuck.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadForUpdate,
    ::testing::Values(
        ReadCase{"Missing", [](const fs::path&) {}, FileCondition::Missing, std::nullopt},
        ReadCase{"Empty", Text(""), FileCondition::Text, ""},
        ReadCase{"PolishLetters", Text("a=zażółć\n"), FileCondition::Text, "a=zażółć\n"},
        ReadCase{"Utf8Signature", Text("\xEF\xBB\xBF[a]\n"), FileCondition::Text,
                 "\xEF\xBB\xBF[a]\n"},
        ReadCase{"ExactlyAtTheLimit", Text(std::string(kLimit, 'x')), FileCondition::Text,
                 std::string(kLimit, 'x')},
        ReadCase{"OneByteOverTheLimit", Text(std::string(kLimit + 1, 'x')), FileCondition::TooLarge,
                 std::nullopt},
        ReadCase{"NulByte", Text(std::string("a=1\0b", 5)), FileCondition::NulBytes,
                 std::string("a=1\0b", 5)},
        ReadCase{"Utf16LittleEndian", Text(std::string("\xFF\xFE[\0a\0]\0", 8)),
                 FileCondition::NotUtf8, std::string("\xFF\xFE[\0a\0]\0", 8)},
        ReadCase{"Utf16BigEndian", Text(std::string("\xFE\xFF\0[\0a\0]", 8)),
                 FileCondition::NotUtf8, std::string("\xFE\xFF\0[\0a\0]", 8)},
        ReadCase{"Windows1250Letter",
                 Text("a=\xB3\xF3"
                      "d\xBF\n"),
                 FileCondition::NotUtf8,
                 "a=\xB3\xF3"
                 "d\xBF\n"},
        ReadCase{"OverlongSlash", Text("\xC0\xAF"), FileCondition::NotUtf8, "\xC0\xAF"},
        ReadCase{"Surrogate", Text("\xED\xA0\x80"), FileCondition::NotUtf8, "\xED\xA0\x80"},
        ReadCase{"BeyondUnicode", Text("\xF4\x90\x80\x80"), FileCondition::NotUtf8,
                 "\xF4\x90\x80\x80"},
        ReadCase{"CutSequenceAtTheEnd", Text("ab\xC5"), FileCondition::NotUtf8, "ab\xC5"},
        ReadCase{"Folder", [](const fs::path& file) { fs::create_directory(file); },
                 FileCondition::NotRegular, std::nullopt},
        ReadCase{"NamedPipe", [](const fs::path& file) { ::mkfifo(file.c_str(), 0644); },
                 FileCondition::NotRegular, std::nullopt},
        ReadCase{"LinkToText",
                 [](const fs::path& file) {
                   WriteFile(file.parent_path() / "target", "x=1\n");
                   // The link text is relative and so is resolved from the link's own folder,
                   // where the target was just written.
                   fs::create_symlink("target", file);
                 },
                 FileCondition::Text, "x=1\n"},
        ReadCase{"LinkToNothing", [](const fs::path& file) { fs::create_symlink("nowhere", file); },
                 FileCondition::Missing, std::nullopt},
        ReadCase{"LinkLoop",
                 [](const fs::path& file) { fs::create_symlink(file.filename(), file); },
                 FileCondition::Unreadable, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(FileTest, AFileTheUserMayNotReadIsUnreadable) {
  const fs::path file = folder_ / "file.ini";
  WriteFile(file, "a=1\n");
  ::chmod(file.c_str(), 0200);
  // Root may read a file whatever its permission bits say, so the check has to run as an ordinary
  // user. The folder is handed over too, because mkdtemp lets only its owner in.
  ASSERT_TRUE(GiveToOrdinaryUser(folder_) && GiveToOrdinaryUser(file)) << "no ordinary user";

  // A failed expectation inside the child wouldn't reach this process. The child therefore reports
  // through its exit code, with 0 for the expected result.
  const auto child = RunInChild(true, [&](std::string&) {
    return ReadFileForUpdate(file, kLimit).condition == FileCondition::Unreadable ? 0 : 1;
  });

  EXPECT_EQ(child.exitCode, 0);
}

TEST_F(FileTest, ASmallFileIsReadWithoutSettingAsideTheWholeLimit) {
  const fs::path file = folder_ / "file.ini";
  WriteFile(file, "a=1\n");

  // A reader that set aside the limit up front could not even start with this one.
  const FileRead read = ReadFileForUpdate(file, std::numeric_limits<std::size_t>::max() / 2);

  EXPECT_EQ(read.condition, FileCondition::Text);
  EXPECT_EQ(read.content, "a=1\n");
}

TEST(KeptFileDescription, NamesTheLimitAndSaysNothingForFilesThatMayBeRebuilt) {
  // A limit of whole mebibytes is named in MiB, with a no-break space before the unit. The next
  // one, 1000, isn't a whole number of them and is named in bytes.
  EXPECT_EQ(DescribeKeptFile(FileCondition::TooLarge, 1024 * 1024), "jest większy niż 1\u00A0MiB");
  EXPECT_EQ(DescribeKeptFile(FileCondition::TooLarge, 1000), "ma więcej niż 1000 bajtów");
  EXPECT_EQ(DescribeKeptFile(FileCondition::Text, 1), "");
  EXPECT_EQ(DescribeKeptFile(FileCondition::Missing, 1), "");
  // These conditions mean that there is something in the file that a rebuild would destroy. It
  // must then be forbidden, and the user must get a reason.
  for (const FileCondition kept : {FileCondition::NotRegular, FileCondition::Unreadable,
                                   FileCondition::NulBytes, FileCondition::NotUtf8}) {
    EXPECT_FALSE(MayRebuild(kept));
    EXPECT_FALSE(DescribeKeptFile(kept, 1).empty());
  }
}

// ---- Replacing ----

// What a folder looks like after a save, seen from the name that was saved to.
struct WriteCase {
  const char* name;
  // Prepares the folder; `file` is the name the save goes to.
  std::function<void(const fs::path& folder, const fs::path& file)> prepare;
  // When this is false, the bytes and the mode below describe what must have survived untouched.
  bool succeeds;
  std::string bytes;  // what `file` reads afterwards (through links)
  unsigned mode;      // its permission bits
  // Entries of the folder afterwards (no temporary file among them).
  std::set<std::string> entries;
  std::optional<std::string> linkTarget;  // `file` is still this link afterwards
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

constexpr std::string_view kNew = "new=1\n";

// The text is kept as a view, so it must outlive the test; the cases pass string literals. The
// mode is set with chmod because the umask would cut bits from the mode of a file being created.
auto Existing(std::string_view text, unsigned mode) {
  return [text, mode](const fs::path&, const fs::path& file) {
    WriteFile(file, text);
    ::chmod(file.c_str(), mode);
  };
}

// The bool tells whether unnamed temporary files are allowed. The cases run both ways, since the
// save takes a different path when its temporary file has a name.
class Replace : public FileTest, public ::testing::WithParamInterface<std::tuple<WriteCase, bool>> {
 protected:
  [[nodiscard]] static const WriteCase& Case() { return std::get<0>(GetParam()); }
};

TEST_P(Replace, GivesTheExpectedFileAndLeavesNothingElseBehind) {
  AllowUnnamedTemporaryFilesForTesting(std::get<1>(GetParam()));
  const fs::path file = folder_ / "file.ini";
  Case().prepare(folder_, file);

  EXPECT_EQ(WriteFileSafely(file, kNew), Case().succeeds);

  EXPECT_EQ(ReadFile(file), Case().bytes);
  // canonical follows the links first, because Status would otherwise report the permissions of
  // the link. The mask drops the file type and keeps the permission bits together with setuid,
  // setgid and sticky.
  EXPECT_EQ(Status(fs::canonical(file)).st_mode & 07777, Case().mode);
  // Comparing the complete listing also catches a temporary file left behind after a refused save.
  EXPECT_EQ(FolderEntries(folder_), Case().entries);
  if (Case().linkTarget) {
    ASSERT_TRUE(fs::is_symlink(file));
    // The link's text must be the same as before: a relative link stays relative and isn't turned
    // into the resolved path.
    EXPECT_EQ(fs::read_symlink(file), *Case().linkTarget);
  }
}

// Replacing by rename needs rights on the folder only, so the system itself would let a 0444 file
// be replaced; the save has to refuse. Root could even write to it directly, and the result must
// be the same there. A file with 0200 comes out as 0600: its mode is kept except that the owner
// gains the right to read.
INSTANTIATE_TEST_SUITE_P(
    Folders, Replace,
    ::testing::Combine(
        ::testing::Values(WriteCase{"NewFileGetsTheUsualPermissions",
                                    [](const fs::path&, const fs::path&) {},
                                    true,
                                    std::string(kNew),
                                    0644,
                                    {"file.ini"},
                                    std::nullopt},
                          WriteCase{"PermissionsAreKept",
                                    Existing("old\n", 0640),
                                    true,
                                    std::string(kNew),
                                    0640,
                                    {"file.ini"},
                                    std::nullopt},
                          WriteCase{"TheOwnerAlwaysGetsReadPermission",
                                    Existing("old\n", 0200),
                                    true,
                                    std::string(kNew),
                                    0600,
                                    {"file.ini"},
                                    std::nullopt},
                          WriteCase{"AReadOnlyFileIsNotReplaced",
                                    Existing("old\n", 0444),
                                    false,
                                    "old\n",
                                    0444,
                                    {"file.ini"},
                                    std::nullopt},
                          WriteCase{"AFileWithoutPermissionsIsNotReplaced",
                                    Existing("old\n", 0),
                                    false,
                                    "old\n",
                                    0,
                                    {"file.ini"},
                                    std::nullopt},
                          WriteCase{"ALinkIsFollowedIntoAnotherFolderAndStaysALink",
                                    [](const fs::path& folder, const fs::path& file) {
                                      // The target lies in a subfolder and is reached by a
                                      // relative link. The new file must take the target's 0600,
                                      // not the mode of the link or the default of 0644.
                                      fs::create_directory(folder / "real");
                                      WriteFile(folder / "real" / "target.ini", "old\n");
                                      ::chmod((folder / "real" / "target.ini").c_str(), 0600);
                                      fs::create_symlink("real/target.ini", file);
                                    },
                                    true,
                                    std::string(kNew),
                                    0600,
                                    {"file.ini", "real"},
                                    "real/target.ini"},
                          WriteCase{"AChainOfLinksIsFollowedToItsEnd",
                                    [](const fs::path& folder, const fs::path& file) {
                                      WriteFile(folder / "target.ini", "old\n");
                                      // The chain mixes an absolute link with a relative one, so
                                      // both kinds must be resolved on the way.
                                      fs::create_symlink(folder / "target.ini", folder / "middle");
                                      fs::create_symlink("middle", file);
                                    },
                                    true,
                                    std::string(kNew),
                                    0644,
                                    {"file.ini", "middle", "target.ini"},
                                    "middle"},
                          WriteCase{"ALinkToNothingCreatesItsTarget",
                                    [](const fs::path&, const fs::path& file) {
                                      // The target doesn't exist yet. The save must create it
                                      // under its own name and leave the link, where a plain
                                      // rename onto file.ini would put a file in the link's place.
                                      fs::create_symlink("created.ini", file);
                                    },
                                    true,
                                    std::string(kNew),
                                    0644,
                                    {"file.ini", "created.ini"},
                                    "created.ini"},
                          WriteCase{"ALinkToAReadOnlyFileLeavesBothAlone",
                                    [](const fs::path& folder, const fs::path& file) {
                                      // The refusal has to come from the target's permissions,
                                      // since the link itself shows none that matter.
                                      WriteFile(folder / "target.ini", "old\n");
                                      ::chmod((folder / "target.ini").c_str(), 0444);
                                      fs::create_symlink("target.ini", file);
                                    },
                                    false,
                                    "old\n",
                                    0444,
                                    {"file.ini", "target.ini"},
                                    "target.ini"},
                          WriteCase{"AFolderInTheWayIsNotReplaced",
                                    [](const fs::path&, const fs::path& file) {
                                      fs::create_directory(file);
                                      ::chmod(file.c_str(), 0755);
                                    },
                                    false,
                                    "",
                                    0755,
                                    {"file.ini"},
                                    std::nullopt},
                          WriteCase{"ANamedPipeInTheWayIsNotReplaced",
                                    [](const fs::path&, const fs::path& file) {
                                      ::mkfifo(file.c_str(), 0644);
                                    },
                                    false,
                                    "",
                                    0644,
                                    {"file.ini"},
                                    std::nullopt}),
        ::testing::Bool()),
    [](const auto& test) {
      // GoogleTest needs a different name for each combination, so the runs with a named temporary
      // file get a suffix.
      return std::string(std::get<0>(test.param).name) +
             (std::get<1>(test.param) ? "" : "_NamedTemporary");
    });

// The save puts a new file under the name and doesn't write into the old one. The second name
// still leads to the old contents; writing in place would have changed both.
TEST_F(FileTest, AHardLinkIsBrokenTheOtherNameKeepsTheOldContents) {
  const fs::path file = folder_ / "file.ini";
  WriteFile(file, "old\n");
  fs::create_hard_link(file, folder_ / "other.ini");

  ASSERT_TRUE(WriteFileSafely(file, kNew));

  EXPECT_EQ(ReadFile(file), kNew);
  EXPECT_EQ(ReadFile(folder_ / "other.ini"), "old\n");
}

TEST_F(FileTest, AFileTheUserMayNotWriteIsNotReplacedEvenInTheUsersOwnFolder) {
  if (!HasAnotherOwner()) GTEST_SKIP() << "only root can prepare a file of another owner";
  const fs::path file = folder_ / "file.ini";
  WriteFile(file, "root's\n");
  ::chmod(file.c_str(), 0644);
  // The user owns the folder and could rename over the file, although root's 0644 gives no right
  // to write into it. The save must look at the file's own permission and not rely on the rename
  // to fail.
  ASSERT_TRUE(GiveToOrdinaryUser(folder_));

  const auto child =
      RunInChild(true, [&](std::string&) { return WriteFileSafely(file, kNew) ? 1 : 0; });

  EXPECT_EQ(child.exitCode, 0);
  EXPECT_EQ(ReadFile(file), "root's\n");
  EXPECT_EQ(Status(file).st_uid, 0u);
  EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"file.ini"});
}

// The replacement is a new file and would belong to root, who makes it. With the mode 0640 the
// former owner could then no longer read his own file, so owner and group have to be carried over.
TEST_F(FileTest, ReplacingAnotherUsersFileKeepsItsOwnerAndGroup) {
  if (!HasAnotherOwner()) GTEST_SKIP() << "only root may give a file to another owner";
  const fs::path file = folder_ / "file.ini";
  WriteFile(file, "old\n");
  ::chmod(file.c_str(), 0640);
  ASSERT_TRUE(GiveToOrdinaryUser(file));

  ASSERT_TRUE(WriteFileSafely(file, kNew));

  const struct stat info = Status(file);
  EXPECT_EQ(info.st_uid, OrdinaryUser()->uid);
  EXPECT_EQ(info.st_gid, OrdinaryUser()->gid);
  // Checked beside the owner because both must survive the same save.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadFile(file), kNew);
}

TEST_F(FileTest, AWriteIntoAReadOnlyFolderFailsAndLeavesTheFileAlone) {
  const fs::path file = folder_ / "file.ini";
  WriteFile(file, "old\n");
  // The file itself is writable for the user. Only the folder, which takes no new entries at 0555,
  // stands in the way, and the save must fail there and not fall back to writing into the file
  // directly.
  ASSERT_TRUE(GiveToOrdinaryUser(file));
  ::chmod(folder_.c_str(), 0555);
  ASSERT_TRUE(GiveToOrdinaryUser(folder_));

  const auto child =
      RunInChild(true, [&](std::string&) { return WriteFileSafely(file, kNew) ? 1 : 0; });

  EXPECT_EQ(child.exitCode, 0);
  EXPECT_EQ(ReadFile(file), "old\n");
  EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"file.ini"});
}

// A file size limit with the signal's default action, which would end the process.
class SizeLimitedWrite : public FileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SizeLimitedWrite, FailsWithoutEndingTheProcessAndLeavesNoTemporaryFile) {
  AllowUnnamedTemporaryFilesForTesting(GetParam());
  const fs::path file = folder_ / "file.ini";
  WriteFile(file, "old\n");

  // The size limit and the signal action hold for the whole process, so they are set in a child
  // and the test program keeps its own.
  const auto child = RunInChild(false, [&](std::string&) {
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered; the hard one stays as getrlimit gave it. Of the 64 bytes the
    // first 8 fit, so the failure comes after a part has been written.
    limit.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return WriteFileSafely(file, std::string(64, 'x')) ? 1 : 0;
  });

  // Going over the limit raises SIGXFSZ, whose default action ends the process. The save has to
  // keep that from happening and see the failed write as an ordinary error.
  EXPECT_EQ(child.signal, 0) << "killed by signal " << child.signal;
  EXPECT_EQ(child.exitCode, 0);
  EXPECT_EQ(ReadFile(file), "old\n");
  EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"file.ini"});
}

INSTANTIATE_TEST_SUITE_P(Temporaries, SizeLimitedWrite, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Unnamed" : "Named"; });

// ---- Temporary files of saves that were killed ----

void MakeOld(const fs::path& path) {
  // UTIME_OMIT leaves the access time alone and only the modification time goes back, by one hour.
  // The next save judges by age whether a temporary file is abandoned, so an hour must be beyond
  // its limit.
  const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

TEST_F(FileTest, AnAbandonedTemporaryFileIsRemovedByTheNextSaveButOneInUseIsNot) {
  const fs::path file = folder_ / "file.ini";
  WriteFile(file, "old\n");
  const fs::path abandoned = folder_ / ".file.ini.tmp-AAAAAA";
  const fs::path inUse = folder_ / ".file.ini.tmp-BBBBBB";
  const fs::path fresh = folder_ / ".file.ini.tmp-CCCCCC";
  const fs::path someoneElses = folder_ / ".other.ini.tmp-DDDDDD";
  // The four differ in one point each. The first is old and unlocked and must go. The second is
  // old but locked, the third is unlocked but recent, and the fourth belongs to another file's
  // saves; these three must stay.
  for (const fs::path& path : {abandoned, inUse, fresh, someoneElses}) {
    WriteFile(path, "half");
    if (path != fresh) MakeOld(path);
  }
  // Held by another open file description, as a save running in another process holds it.
  const int lock = ::open(inUse.c_str(), O_RDONLY | O_CLOEXEC);
  // The lock must be held over the whole save below and is let go only after it. Otherwise the
  // second file would look just like the first.
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);

  ASSERT_TRUE(WriteFileSafely(file, kNew));
  ::close(lock);

  EXPECT_EQ(FolderEntries(folder_),
            (std::set<std::string>{"file.ini", inUse.filename(), fresh.filename(),
                                   someoneElses.filename()}));
}

// Saves a large file over and over in a child and kills it at varying moments.
class KilledSaves : public FileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KilledSaves, NeverLeaveAHalfFileAndLeaveNoDebrisThatOutlivesTheNextSave) {
  AllowUnnamedTemporaryFilesForTesting(GetParam());
  const fs::path file = folder_ / "file.ini";
  // A mebibyte takes long enough to write that a kill has a fair chance of landing in the middle
  // of it.
  const std::string oldText(1 << 20, 'o');
  const std::string newText(1 << 20, 'n');
  WriteFile(file, oldText);

  for (int round = 0; round < 12; ++round) {
    const pid_t child = ::fork();
    if (child == 0) {
      // The child never leaves this loop, so it can't run on into the rest of the test. Even
      // rounds write one text and odd rounds the other, so a save that gets through changes the
      // contents.
      for (;;) static_cast<void>(WriteFileSafely(file, round % 2 == 0 ? newText : oldText));
    }
    // The waits grow from 5 to 82 ms, so that the kill meets different stages of a save. SIGKILL
    // can't be caught and leaves the child no chance to tidy up.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * round));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Read only after waitpid, when the child is gone and nothing can write any more. Either text
    // is right as long as it is complete.
    const std::string now = ReadFile(file);
    EXPECT_TRUE(now == oldText || now == newText) << "a half-written file after round " << round;
  }
  // A leftover from a moment ago would pass for a save in progress and be kept. Ageing the entries
  // lets the next save remove them.
  for (const auto& entry : fs::directory_iterator(folder_)) MakeOld(entry.path());

  ASSERT_TRUE(WriteFileSafely(file, kNew));

  EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"file.ini"});
}

// Ends the process on the spot, in the middle of a write.
void KillSelf(int) { ::kill(::getpid(), SIGKILL); }

TEST_P(KilledSaves, AKillInTheMiddleOfAWriteLeavesAtMostOneTemporaryFileThatTheNextSaveRemoves) {
  AllowUnnamedTemporaryFilesForTesting(GetParam());
  const fs::path file = folder_ / "file.ini";
  WriteFile(file, "old\n");

  const auto child = RunInChild(false, [&](std::string&) {
    // The handler runs when the ninth byte is refused, which puts the kill at a known place in the
    // write. The save must leave a handler set by the program in force, though it has to guard
    // against the default action, as the size limit test shows.
    std::signal(SIGXFSZ, KillSelf);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return WriteFileSafely(file, std::string(64, 'x')) ? 1 : 0;
  });

  // Confirms that the handler really ran. A normal exit would mean that the write was never
  // interrupted and the checks below would prove nothing.
  ASSERT_EQ(child.signal, SIGKILL);
  EXPECT_EQ(ReadFile(file), "old\n");
  // A temporary file without a name disappears with its process, so only file.ini remains. A named
  // one stays beside it until the next save.
  EXPECT_EQ(FolderEntries(folder_).size(), GetParam() ? 1U : 2U);
  for (const auto& entry : fs::directory_iterator(folder_)) MakeOld(entry.path());
  ASSERT_TRUE(WriteFileSafely(file, kNew));
  EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"file.ini"});
}

INSTANTIATE_TEST_SUITE_P(Temporaries, KilledSaves, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Unnamed" : "Named"; });

// ---- Replacing a file piece by piece ----

class PieceByPiece : public FileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PieceByPiece, ThePiecesReplaceTheFileOnlyAtCommit) {
  AllowUnnamedTemporaryFilesForTesting(GetParam());
  const fs::path file = folder_ / "out.csv";
  WriteFile(file, "old\n");
  {
    // The block ends the replacement's life before the folder is listed, so anything its
    // destructor leaves behind is seen.
    FileReplacement replacement;
    ASSERT_TRUE(replacement.Open(file));
    for (int i = 0; i < 1000; ++i)
      ASSERT_TRUE(replacement.Write("line " + std::to_string(i) + "\n"));
    // After a thousand pieces the file must still show the old text. A reader gets either the old
    // file or the finished one, never a part.
    EXPECT_EQ(ReadFile(file), "old\n");
    ASSERT_TRUE(replacement.Commit());
  }
  const std::string written = ReadFile(file);
  EXPECT_TRUE(written.starts_with("line 0\nline 1\n"));
  EXPECT_TRUE(written.ends_with("line 999\n"));
  EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"out.csv"});
}

TEST_P(PieceByPiece, AReplacementGivenUpBeforeCommitLeavesTheFileAndNothingElse) {
  AllowUnnamedTemporaryFilesForTesting(GetParam());
  const fs::path file = folder_ / "out.csv";
  WriteFile(file, "old\n");
  {
    // Leaving the block without Commit gives the replacement up. The destructor then has to remove
    // the temporary file, named or not.
    FileReplacement replacement;
    ASSERT_TRUE(replacement.Open(file));
    ASSERT_TRUE(replacement.Write("new"));
  }
  EXPECT_EQ(ReadFile(file), "old\n");
  EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"out.csv"});
}

TEST_P(PieceByPiece, TerminationBySignalLeavesNoTemporaryFile) {
  AllowUnnamedTemporaryFilesForTesting(GetParam());
  const fs::path file = folder_ / "out.csv";
  WriteFile(file, "old\n");
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    // A signal's default action ends the process without running destructors, so the cleanup of
    // the previous test doesn't help here. Exit code 1 would mean that the replacement couldn't
    // start, and 2 that the process survived the signal.
    const auto child = RunInChild(false, [&](std::string&) {
      FileReplacement replacement;
      if (!replacement.Open(file) || !replacement.Write("new")) return 1;
      ::raise(signal);
      return 2;
    });
    // The process must still end by the signal itself and not with an exit code, so that whoever
    // started it sees the true cause.
    EXPECT_EQ(child.signal, signal);
    EXPECT_EQ(ReadFile(file), "old\n");
    EXPECT_EQ(FolderEntries(folder_), std::set<std::string>{"out.csv"}) << "signal " << signal;
  }
}

INSTANTIATE_TEST_SUITE_P(Temporaries, PieceByPiece, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Unnamed" : "Named"; });

TEST_F(FileTest, AReplacementThatCannotStartSaysWhy) {
  WriteFile(folder_ / "file", "x");
  fs::create_directory(folder_ / "folder");
  // The missing folder, the file used as a folder and the folder in the file's place each have
  // their own system error. A path ending in ".." names no file that could be created and gives
  // EINVAL. All four must already be found by Open, before anything is written.
  const struct {
    fs::path path;
    int error;
  } cases[] = {
      {folder_ / "missing" / "out.csv", ENOENT},
      {folder_ / "file" / "out.csv", ENOTDIR},
      {folder_ / "folder", EISDIR},
      {folder_ / "..", EINVAL},
  };
  for (const auto& c : cases) {
    // A new object for each path, so the error can't be left over from the case before.
    FileReplacement replacement;
    EXPECT_FALSE(replacement.Open(c.path)) << c.path;
    EXPECT_EQ(replacement.Error(), c.error) << c.path;
  }
}

TEST(SystemErrorText, SaysTheCommonCausesInPolishAndNeverInEnglish) {
  EXPECT_EQ(SystemErrorText(ENOSPC), "brak miejsca na dysku");
  EXPECT_EQ(SystemErrorText(ELOOP), "za dużo dowiązań symbolicznych (dowiązania tworzą pętlę?)");
  // Compares with the system's own text to catch a cause that is passed through untranslated.
  // 12345 is not a known error number and must fall back to a Polish text with the number in it.
  for (const int error : {EBADF, ENOENT, EACCES, EIO, EROFS, EDQUOT, 12345}) {
    EXPECT_NE(SystemErrorText(error), std::strerror(error)) << error;
  }
  EXPECT_EQ(SystemErrorText(12345), "błąd systemowy nr 12345");
}

}  // namespace
}  // namespace zarvik
