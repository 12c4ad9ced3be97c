// Bounded reads and atomic replacement of files.
#include "SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace zarvik {

namespace {

// Permissions of a settings file that did not exist before.
constexpr mode_t kNewFileMode = 0644;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&&) = delete;
  FileDescriptor& operator=(FileDescriptor&&) = delete;

  [[nodiscard]] int get() const noexcept { return fd_; }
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

// Makes the rename durable; a failure here does not undo a completed replacement.
void SyncFolder(const std::filesystem::path& folder) {
  const FileDescriptor dir(
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

// The whole contents of a regular file of at most maxSize bytes, or nullopt when
// the file is missing, cannot be read, is not a regular file or is larger than that. The size
// limit keeps loading quick and its memory small whatever lies in the folder; such a file reads as
// empty, so every setting falls back to its default. A FIFO or device under the file's name
// must not block the caller, hence the non-blocking open.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t maxSize) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::size_t>(info.st_size) > maxSize) {
    return std::nullopt;
  }
  // Read up to one byte past the limit, in case the file grew since fstat.
  std::string data(maxSize + 1, '\0');
  std::size_t total = 0;
  while (total < data.size()) {
    const ssize_t n = ::read(file.get(), data.data() + total, data.size() - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
  }
  if (total > maxSize) return std::nullopt;
  data.resize(total);
  return data;
}

bool WriteFileSafely(const std::filesystem::path& path, std::string_view content) {
  mode_t mode = kNewFileMode;
  struct stat previous {};
  if (::stat(path.c_str(), &previous) == 0 && S_ISREG(previous.st_mode)) {
    mode = previous.st_mode & 07777;
  }

  // The temporary file sits in the same folder so that the rename replaces the file in one step.
  std::string temporary = path.string() + ".XXXXXX";
  FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) return false;

  bool written =
      WriteAll(file.get(), content) && ::fchmod(file.get(), mode) == 0 && ::fsync(file.get()) == 0;
  written = file.Close() && written;
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(path.parent_path());
  return true;
}

}  // namespace zarvik
