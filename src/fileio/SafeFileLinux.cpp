// Reading files for an update and replacing them in one step, on Linux: an unnamed temporary
// file (O_TMPFILE) or a locked named one beside the target, synced, then renamed over it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <random>
#include <utility>

#include "SafeFile.h"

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

// Named temporary files that a signal must not leave behind: the folder's descriptor and the
// name, read by the handler, which may only make async-signal-safe calls.
struct PendingTemporary {
  volatile std::sig_atomic_t used = 0;
  int folder = -1;
  std::array<char, 512> name{};
};
std::array<PendingTemporary, 8> pendingTemporaries;

extern "C" void RemovePendingTemporariesAndDie(int signal) {
  for (PendingTemporary& pending : pendingTemporaries) {
    if (pending.used != 0) ::unlinkat(pending.folder, pending.name.data(), 0);
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Installs the handler for the signals that end a program from the terminal or a service
// manager, where nobody else installed one.
void RemoveTemporariesOnTermination() {
  static const bool installed = [] {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      struct sigaction current {};
      if (::sigaction(signal, nullptr, &current) != 0) continue;
      if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
      struct sigaction handler {};
      handler.sa_handler = RemovePendingTemporariesAndDie;
      sigemptyset(&handler.sa_mask);
      ::sigaction(signal, &handler, nullptr);
    }
    return true;
  }();
  static_cast<void>(installed);
}

// A slot of pendingTemporaries, or -1 when all are taken (the file is then only swept later).
int RememberTemporary(int folder, const std::string& name) {
  RemoveTemporariesOnTermination();
  for (std::size_t slot = 0; slot < pendingTemporaries.size(); ++slot) {
    PendingTemporary& pending = pendingTemporaries[slot];
    if (pending.used != 0 || name.size() >= pending.name.size()) continue;
    std::copy(name.begin(), name.end(), pending.name.begin());
    pending.name[name.size()] = '\0';
    pending.folder = folder;
    pending.used = 1;
    return static_cast<int>(slot);
  }
  return -1;
}

void ForgetTemporary(int& slot) {
  if (slot < 0) return;
  pendingTemporaries[static_cast<std::size_t>(slot)].used = 0;
  slot = -1;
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

bool MayReplaceFile(const std::filesystem::path& path) {
  const std::filesystem::path target = FollowLinks(path);
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) return errno == ENOENT;
  // Root may write any file; a file whose own owner may not write it stays as it is all the same.
  return S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) != 0 &&
         ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

struct FileReplacement::State {
  FileDescriptor folder;
  FileDescriptor file;
  std::string fileName;
  std::string temporaryName;  // empty while the file has no name
  Ownership ownership;
  int error = 0;
  int signalSlot = -1;
  bool committed = false;

  bool Fail(int number) {
    error = number;
    return false;
  }

  void RemoveTemporary() {
    if (!temporaryName.empty()) ::unlinkat(folder.get(), temporaryName.c_str(), 0);
    temporaryName.clear();
    ForgetTemporary(signalSlot);
  }

  // An unnamed file (O_TMPFILE), which cannot outlive the process: it gets a name only once it
  // is complete. Needs /proc to be linked into the folder later.
  bool CreateUnnamed() {
    if (::access("/proc/self/fd", X_OK) != 0) return false;
    file.reset(::openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    return file.get() >= 0;
  }

  // A named file, locked from the start so that no other save takes it for abandoned.
  bool CreateNamed() {
    for (int attempt = 0; attempt < 16; ++attempt) {
      std::string name = TemporaryPrefix(fileName) + RandomSuffix();
      file.reset(::openat(folder.get(), name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
      if (file.get() >= 0) {
        temporaryName = std::move(name);
        signalSlot = RememberTemporary(folder.get(), temporaryName);
        return true;
      }
      if (errno != EEXIST) return Fail(errno);
    }
    return Fail(EEXIST);
  }

  // Gives the complete unnamed file a temporary name beside the target.
  bool NameUnnamed() {
    const std::string self = "/proc/self/fd/" + std::to_string(file.get());
    for (int attempt = 0; attempt < 16; ++attempt) {
      std::string name = TemporaryPrefix(fileName) + RandomSuffix();
      if (::linkat(AT_FDCWD, self.c_str(), folder.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        temporaryName = std::move(name);
        return true;
      }
      if (errno != EEXIST) return Fail(errno);
    }
    return Fail(EEXIST);
  }
};

FileReplacement::FileReplacement() : state_(std::make_unique<State>()) {}

FileReplacement::~FileReplacement() {
  if (!state_->committed) state_->RemoveTemporary();
}

int FileReplacement::Error() const { return state_->error; }

bool FileReplacement::Open(const std::filesystem::path& path) {
  State& state = *state_;
  IgnoreFileSizeSignal();
  const std::filesystem::path target = FollowLinks(path);
  state.fileName = target.filename().string();
  if (state.fileName.empty() || state.fileName == "." || state.fileName == "..") {
    return state.Fail(EINVAL);
  }
  struct stat previous {};
  if (::stat(target.c_str(), &previous) == 0) {
    if (!MayReplaceFile(target)) return state.Fail(S_ISDIR(previous.st_mode) ? EISDIR : EACCES);
    state.ownership = {true, previous.st_uid, previous.st_gid, previous.st_mode & 07777};
  } else if (errno != ENOENT) {
    return state.Fail(errno);
  }

  // The temporary file sits in the target's folder so that the rename replaces it in one step.
  const std::filesystem::path folderPath = target.parent_path();
  state.folder.reset(
      ::open(folderPath.empty() ? "." : folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (state.folder.get() < 0) return state.Fail(errno);
  RemoveAbandonedTemporaries(state.folder.get(), state.fileName);

  if (!(allowUnnamedTemporaries && state.CreateUnnamed()) && !state.CreateNamed()) return false;
  if (::flock(state.file.get(), LOCK_EX) != 0) {
    state.RemoveTemporary();
    return state.Fail(errno);
  }
  return true;
}

bool FileReplacement::Write(std::string_view bytes) {
  State& state = *state_;
  if (state.file.get() < 0) return state.Fail(EBADF);
  if (WriteAll(state.file.get(), bytes)) return true;
  return state.Fail(errno);
}

bool FileReplacement::Commit() {
  State& state = *state_;
  if (state.file.get() < 0) return state.Fail(EBADF);
  const auto fail = [&state](int number) {
    state.RemoveTemporary();
    state.file.reset(-1);
    return state.Fail(number);
  };
  if (!ApplyOwnership(state.file.get(), state.ownership) || ::fsync(state.file.get()) != 0) {
    return fail(errno);
  }
  if (state.temporaryName.empty() && !state.NameUnnamed()) return fail(state.error);
  if (::renameat(state.folder.get(), state.temporaryName.c_str(), state.folder.get(),
                 state.fileName.c_str()) != 0) {
    return fail(errno);
  }
  state.temporaryName.clear();
  ForgetTemporary(state.signalSlot);
  state.committed = true;
  // Makes the rename durable; a failure here does not undo a completed replacement.
  ::fsync(state.folder.get());
  state.file.reset(-1);
  return true;
}

void AllowUnnamedTemporaryFilesForTesting(bool allow) { allowUnnamedTemporaries = allow; }

}  // namespace zarvik
