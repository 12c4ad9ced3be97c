// Bounded reads and atomic replacement of files.
#include "SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <random>
#include <utility>

namespace zarvik {

namespace {

// A named temporary file whose writer died is removed by a later save once it is this old and
// nobody holds its lock. The age only guards the moment between creating a file and locking it.
constexpr std::time_t kStaleAfterSeconds = 60;

// Symbolic links followed before giving up, as the kernel does for path lookups.
constexpr int kMaxLinkHops = 40;

bool allowUnnamedTemporaries = true;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) noexcept : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&&) = delete;
  FileDescriptor& operator=(FileDescriptor&&) = delete;

  [[nodiscard]] int get() const noexcept { return fd_; }
  void reset(int fd) noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  [[nodiscard]] bool Close() noexcept { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Writing past a file size limit (ulimit -f) raises SIGXFSZ, which ends the process unless it
// is ignored; ignored, the write fails with EFBIG and the save reports it. A handler that
// someone else installed stays.
void IgnoreFileSizeSignal() {
  struct sigaction current {};
  if (::sigaction(SIGXFSZ, nullptr, &current) != 0) return;
  if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
  }
}

// The path that symbolic links at the end of `path` lead to; the path itself when it is no link.
// A link to nothing leads to the path where its target would be. Links inside the folder part
// need no following: the folder is the same whichever way it is reached.
std::filesystem::path FollowLinks(std::filesystem::path path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) return path;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

bool IsTooOld(const struct stat& info) {
  return info.st_mtime + kStaleAfterSeconds < std::time(nullptr);
}

std::string TemporaryPrefix(const std::string& fileName) { return "." + fileName + ".tmp-"; }
constexpr std::size_t kTemporarySuffixLength = 6;

// Removes named temporary files of earlier saves of `fileName` that were killed before they
// could clean up. A save holds a lock on its temporary file for as long as it runs, and the
// kernel drops the lock when the process dies, so a lock that can be taken means nobody is
// writing that file any more.
void RemoveAbandonedTemporaries(int folder, const std::string& fileName) {
  const int scan = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (scan < 0) return;
  DIR* dir = ::fdopendir(scan);
  if (dir == nullptr) {
    ::close(scan);
    return;
  }
  const std::string prefix = TemporaryPrefix(fileName);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name.size() != prefix.size() + kTemporarySuffixLength || !name.starts_with(prefix)) {
      continue;
    }
    const FileDescriptor candidate(
        ::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (candidate.get() < 0 || ::fstat(candidate.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        !IsTooOld(info) || ::flock(candidate.get(), LOCK_EX | LOCK_NB) != 0) {
      continue;
    }
    ::unlinkat(folder, entry->d_name, 0);
  }
  ::closedir(dir);
}

std::string RandomSuffix() {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string suffix(kTemporarySuffixLength, ' ');
  for (char& letter : suffix) letter = kLetters[pick(generator)];
  return suffix;
}

// The owner, group and permissions the new file gets.
struct Ownership {
  bool existed = false;
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
};

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Gives the new file the old file's owner, group and permissions where the process may, and
// always permissions with which the owner can read the file back and write it again.
bool ApplyOwnership(int fd, const Ownership& ownership) {
  if (!ownership.existed) return ::fchmod(fd, 0666 & ~CurrentUmask()) == 0;
  if (::fchown(fd, ownership.owner, ownership.group) != 0) {
    // Without the right to give the file away, at least the group may still be kept.
    static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), ownership.group));
  }
  // Set after fchown, which may clear the set-user-ID and set-group-ID bits.
  return ::fchmod(fd, ownership.mode | S_IRUSR | S_IWUSR) == 0;
}

// Fills an open temporary file and makes its contents durable.
bool Fill(int fd, std::string_view content, const Ownership& ownership) {
  return ::flock(fd, LOCK_EX) == 0 && WriteAll(fd, content) && ApplyOwnership(fd, ownership) &&
         ::fsync(fd) == 0;
}

// A temporary file in the target's folder that holds the complete new contents and has a name.
struct Temporary {
  FileDescriptor file;
  std::string name;
};

enum class Attempt { Done, Failed, Unsupported };

// Writes into an unnamed file (O_TMPFILE) and gives it a name only once it is complete, so a
// save that is killed while writing leaves nothing behind.
Attempt WriteUnnamed(int folder, const std::string& fileName, std::string_view content,
                     const Ownership& ownership, Temporary& temporary) {
  temporary.file.reset(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (temporary.file.get() < 0) return Attempt::Unsupported;
  if (!Fill(temporary.file.get(), content, ownership)) return Attempt::Failed;
  const std::string self = "/proc/self/fd/" + std::to_string(temporary.file.get());
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporary.name = TemporaryPrefix(fileName) + RandomSuffix();
    if (::linkat(AT_FDCWD, self.c_str(), folder, temporary.name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      return Attempt::Done;
    }
    if (errno != EEXIST) break;
  }
  // Without /proc the unnamed file cannot be linked; the named way still works.
  temporary.file.reset(-1);
  return Attempt::Unsupported;
}

// The fallback: a named temporary file, locked from the start so that no other save takes it
// for abandoned, and removed again when anything fails.
Attempt WriteNamed(int folder, const std::string& fileName, std::string_view content,
                   const Ownership& ownership, Temporary& temporary) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporary.name = TemporaryPrefix(fileName) + RandomSuffix();
    temporary.file.reset(::openat(folder, temporary.name.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (temporary.file.get() >= 0) break;
    if (errno != EEXIST) return Attempt::Failed;
  }
  if (temporary.file.get() < 0) return Attempt::Failed;
  if (!Fill(temporary.file.get(), content, ownership)) {
    ::unlinkat(folder, temporary.name.c_str(), 0);
    return Attempt::Failed;
  }
  return Attempt::Done;
}

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;   // no overlong forms
      if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;   // no overlong forms
      if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      const unsigned char from = k == 1 ? low : 0x80;
      const unsigned char to = k == 1 ? high : 0xBF;
      if (next < from || next > to) return false;
    }
    i += length;
  }
  return true;
}

FileCondition ClassifyText(std::string_view text) {
  // A UTF-16 signature first: such a file is almost all NUL bytes, but its encoding is the news.
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return FileCondition::NotUtf8;
  if (text.find('\0') != std::string_view::npos) return FileCondition::NulBytes;
  if (!IsUtf8(text)) return FileCondition::NotUtf8;
  return FileCondition::Text;
}

}  // namespace

FileRead ReadFileForUpdate(const std::filesystem::path& path, std::size_t maxSize) {
  FileRead result;
  // Only a regular file is opened: opening a device can have effects of its own.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    result.condition =
        errno == ENOENT || errno == ENOTDIR ? FileCondition::Missing : FileCondition::Unreadable;
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.condition = FileCondition::NotRegular;
    return result;
  }
  // Non-blocking, in case something else took the name since the stat.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) {
    result.condition = errno == ENOENT ? FileCondition::Missing : FileCondition::Unreadable;
    return result;
  }
  if (::fstat(file.get(), &info) != 0) {
    result.condition = FileCondition::Unreadable;
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.condition = FileCondition::NotRegular;
    return result;
  }
  if (static_cast<std::size_t>(info.st_size) > maxSize) {
    result.condition = FileCondition::TooLarge;
    return result;
  }
  // Room for the size fstat gave plus one byte, to notice a file that grew since then; the
  // buffer grows up to one byte past the limit if it has to.
  std::string data(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t total = 0;
  for (;;) {
    if (total == data.size()) {
      if (data.size() > maxSize) break;
      data.resize(std::min(maxSize + 1, data.size() * 2));
    }
    const ssize_t n = ::read(file.get(), data.data() + total, data.size() - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.condition = FileCondition::Unreadable;
      return result;
    }
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
  }
  if (total > maxSize) {
    result.condition = FileCondition::TooLarge;
    return result;
  }
  data.resize(total);
  result.condition = ClassifyText(data);
  result.content = std::move(data);
  return result;
}

// The whole contents of a regular file of at most maxSize bytes, or nullopt when the file is
// missing, cannot be read, is not a regular file or is larger than that. The size limit keeps
// loading quick and its memory small whatever lies in the folder.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t maxSize) {
  FileRead read = ReadFileForUpdate(path, maxSize);
  switch (read.condition) {
    case FileCondition::Text:
    case FileCondition::NulBytes:
    case FileCondition::NotUtf8: return std::move(read.content);
    case FileCondition::Missing:
    case FileCondition::TooLarge:
    case FileCondition::NotRegular:
    case FileCondition::Unreadable: break;
  }
  return std::nullopt;
}

std::string DescribeKeptFile(FileCondition condition, std::size_t maxSize) {
  constexpr std::size_t kMiB = std::size_t{1024} * 1024;
  // A no-break space keeps the number with its unit when a message box wraps the text.
  switch (condition) {
    case FileCondition::TooLarge:
      if (maxSize % kMiB == 0)
        return "jest większy niż " + std::to_string(maxSize / kMiB) + "\u00A0MiB";
      return "ma więcej niż " + std::to_string(maxSize) + " bajtów";
    case FileCondition::NotRegular: return "nie jest zwykłym plikiem";
    case FileCondition::Unreadable: return "nie daje się odczytać";
    case FileCondition::NulBytes: return "zawiera bajty zerowe (NUL)";
    case FileCondition::NotUtf8: return "nie jest zapisany w kodowaniu UTF-8";
    case FileCondition::Text:
    case FileCondition::Missing: break;
  }
  return {};
}

bool MayReplaceFile(const std::filesystem::path& path) {
  const std::filesystem::path target = FollowLinks(path);
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) return errno == ENOENT;
  // Root may write any file; a file whose own owner may not write it stays as it is all the same.
  return S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) != 0 &&
         ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

bool WriteFileSafely(const std::filesystem::path& path, std::string_view content) {
  IgnoreFileSizeSignal();
  const std::filesystem::path target = FollowLinks(path);
  const std::string fileName = target.filename().string();
  if (fileName.empty() || fileName == "." || fileName == "..") return false;

  Ownership ownership;
  struct stat previous {};
  if (::stat(target.c_str(), &previous) == 0) {
    if (!MayReplaceFile(target)) return false;
    ownership = {true, previous.st_uid, previous.st_gid, previous.st_mode & 07777};
  } else if (errno != ENOENT) {
    return false;
  }

  // The temporary file sits in the target's folder so that the rename replaces it in one step.
  const std::filesystem::path folderPath = target.parent_path();
  const FileDescriptor folder(
      ::open(folderPath.empty() ? "." : folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return false;
  RemoveAbandonedTemporaries(folder.get(), fileName);

  Temporary temporary;
  Attempt attempt = Attempt::Unsupported;
  if (allowUnnamedTemporaries) {
    attempt = WriteUnnamed(folder.get(), fileName, content, ownership, temporary);
  }
  if (attempt == Attempt::Unsupported) {
    attempt = WriteNamed(folder.get(), fileName, content, ownership, temporary);
  }
  if (attempt != Attempt::Done) return false;

  if (::renameat(folder.get(), temporary.name.c_str(), folder.get(), fileName.c_str()) != 0) {
    ::unlinkat(folder.get(), temporary.name.c_str(), 0);
    return false;
  }
  // Makes the rename durable; a failure here does not undo a completed replacement.
  ::fsync(folder.get());
  return true;
}

void AllowUnnamedTemporaryFilesForTesting(bool allow) { allowUnnamedTemporaries = allow; }

}  // namespace zarvik
