// INI file service over SimpleIni, with loading bounded in size and saving by atomic replacement.
#include "IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <utility>

// Only the narrow-character classes are used, and they need no character set conversion. The
// templates are instantiated here (header-only use), so no SimpleIni library is linked.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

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

// The whole contents of a regular file of at most IniFile::kMaxReadSize bytes, or nullopt when
// the file is missing, cannot be read, is not a regular file or is larger than that. The size
// limit keeps loading quick and its memory small whatever lies in the folder; such a file reads as
// empty, so every setting falls back to its default. A FIFO or device under the file's name
// must not block the caller, hence the non-blocking open.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::size_t>(info.st_size) > IniFile::kMaxReadSize) {
    return std::nullopt;
  }
  // Read up to one byte past the limit, in case the file grew since fstat.
  std::string data(IniFile::kMaxReadSize + 1, '\0');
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
  if (total > IniFile::kMaxReadSize) return std::nullopt;
  data.resize(total);
  return data;
}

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

// A name, a section or a value must stay on its one line of the file.
bool FitsOnOneLine(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace

struct IniFile::Impl {
  CSimpleIniA ini{/*a_bIsUtf8=*/false, /*a_bMultiKey=*/false, /*a_bMultiLine=*/false};
};

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)), impl_(new Impl) {
  impl_->ini.SetSpaces(false);
  if (const std::optional<std::string> data = ReadSmallFile(path_)) {
    if (impl_->ini.LoadData(data->data(), data->size()) < 0) impl_->ini.Reset();
  }
}

IniFile::~IniFile() = default;

std::string IniFile::Read(std::string_view section, std::string_view key,
                          std::string_view defaultText) const {
  const std::string sectionName(section);
  const std::string keyName(key);
  const char* value = impl_->ini.GetValue(sectionName.c_str(), keyName.c_str(), nullptr);
  return value != nullptr ? std::string(value) : std::string(defaultText);
}

bool IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  if (section.empty() || key.empty() || !FitsOnOneLine(section) || !FitsOnOneLine(key) ||
      !FitsOnOneLine(value)) {
    return false;
  }
  const std::string sectionName(section);
  const std::string keyName(key);
  const std::string valueText(value);
  if (impl_->ini.SetValue(sectionName.c_str(), keyName.c_str(), valueText.c_str()) < 0) {
    return false;
  }
  dirty_ = true;
  return true;
}

bool IniFile::Flush() {
  if (!dirty_) return true;

  std::string text;
  // A file that was loaded with a UTF-8 signature keeps it; a new file gets none.
  if (impl_->ini.Save(text, impl_->ini.IsUnicode()) < 0) return false;

  mode_t mode = kNewFileMode;
  struct stat previous {};
  if (::stat(path_.c_str(), &previous) == 0 && S_ISREG(previous.st_mode)) {
    mode = previous.st_mode & 07777;
  }

  // The temporary file sits in the same folder so that the rename replaces the file in one step.
  std::string temporary = path_.string() + ".XXXXXX";
  FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) return false;

  bool written =
      WriteAll(file.get(), text) && ::fchmod(file.get(), mode) == 0 && ::fsync(file.get()) == 0;
  written = file.Close() && written;
  if (!written || ::rename(temporary.c_str(), path_.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(path_.parent_path());
  dirty_ = false;
  return true;
}

}  // namespace zarvik
