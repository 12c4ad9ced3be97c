// The platform interface on Linux: POSIX calls, /proc, iconv and the dynamic loader.
#include <dlfcn.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "Platform.h"

namespace zarvik::platform {

namespace {

constexpr std::string_view kReplacementCharacter = "\uFFFD";

FileStatus StatusFrom(const struct stat& info) {
  FileStatus status;
  if (S_ISREG(info.st_mode)) {
    status.kind = FileKind::Regular;
    status.size = static_cast<std::uint64_t>(info.st_size);
  } else if (S_ISDIR(info.st_mode)) {
    status.kind = FileKind::Folder;
  } else if (S_ISCHR(info.st_mode)) {
    status.kind = FileKind::CharacterDevice;
  } else if (S_ISBLK(info.st_mode)) {
    status.kind = FileKind::BlockDevice;
  } else if (S_ISFIFO(info.st_mode)) {
    status.kind = FileKind::Pipe;
  } else {
    status.kind = FileKind::Other;
  }
  status.identity = {static_cast<std::uint64_t>(info.st_dev),
                     static_cast<std::uint64_t>(info.st_ino)};
  return status;
}

FileStatus Missing(int error) {
  FileStatus status;
  status.error = error;
  return status;
}

// Whether a library is preloaded that may stand in for a system library's functions. Valgrind's
// own (vgpreload_*) do not count: valgrind redirects the functions it replaces whatever the order.
bool LibrariesPreloaded() {
  if (const char* preload = std::getenv("LD_PRELOAD")) {  // NOLINT(concurrency-mt-unsafe)
    const std::string list(preload);
    std::size_t start = 0;
    while (start < list.size()) {
      std::size_t end = list.find_first_of(": ", start);
      if (end == std::string::npos) end = list.size();
      const std::string entry = list.substr(start, end - start);
      if (!entry.empty() &&
          std::filesystem::path(entry).filename().string().rfind("vgpreload_", 0) != 0)
        return true;
      start = end + 1;
    }
  }
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size("/etc/ld.so.preload", error);
  return !error && size > 0;
}

}  // namespace

void PrepareStandardStreams() {}

void CloseOwnConsole() {}

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

std::filesystem::path ExecutablePath() {
  std::error_code error;
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return executable;
}

std::optional<std::string> EnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read, never set
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> ApplicationDataFolder() { return std::nullopt; }

bool MayCreateFilesIn(const std::filesystem::path& folder) {
  // Creating a file needs the right to write and to enter; a read-only file system refuses too.
  std::error_code error;
  return std::filesystem::is_directory(folder, error) &&
         ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool CreateFolder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0700) == 0) return true;
  std::error_code error;
  return errno == EEXIST && std::filesystem::is_directory(folder, error);
}

FileStatus StatusOfPath(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return Missing(errno);
  return StatusFrom(info);
}

FileStatus StatusOfDescriptor(int descriptor) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return Missing(errno);
  return StatusFrom(info);
}

int OpenForReading(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

int OpenForWriting(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

void MakeBlocking(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
}

std::ptrdiff_t ReadSome(int descriptor, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(descriptor, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

std::ptrdiff_t WriteSome(int descriptor, const char* bytes, std::size_t size) {
  for (;;) {
    const ssize_t n = ::write(descriptor, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

std::ptrdiff_t ReadAt(int descriptor, char* buffer, std::size_t size, std::uint64_t offset) {
  for (;;) {
    const ssize_t n = ::pread(descriptor, buffer, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    return n;
  }
}

bool CloseDescriptor(int descriptor) { return ::close(descriptor) == 0; }

bool IsTerminal(int descriptor) { return ::isatty(descriptor) == 1; }

// Through the C library's converters.
std::string FromWindows1250(std::string_view bytes) {
  std::string text;
  iconv_t converter = ::iconv_open("UTF-8", "WINDOWS-1250");
  // iconv_open's failure value is (iconv_t)-1.
  if (converter == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    // Without the converters, at least the ASCII part reads.
    for (const char c : bytes) {
      if (static_cast<unsigned char>(c) < 0x80) {
        text.push_back(c);
      } else {
        text += kReplacementCharacter;
      }
    }
    return text;
  }
  text.resize(bytes.size() * 3);
  // iconv reads through a non-const pointer but does not write.
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* out = text.data();
  std::size_t outLeft = text.size();
  while (inLeft > 0) {
    if (::iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno != EILSEQ && errno != EINVAL) break;
    ++in;
    --inLeft;
    std::copy(kReplacementCharacter.begin(), kReplacementCharacter.end(), out);
    out += kReplacementCharacter.size();
    outLeft -= kReplacementCharacter.size();
  }
  ::iconv_close(converter);
  text.resize(text.size() - outLeft);
  return text;
}

std::string LibraryFileName(std::string_view name) { return "lib" + std::string(name) + ".so"; }

// Searching the library's own dependencies first (RTLD_DEEPBIND) finds each of the thousands of
// symbols of the window libraries at once, instead of first in vain in every library the command
// line loaded. A preloaded library (LD_PRELOAD, /etc/ld.so.preload) may stand in for a system
// library's functions, an allocator for one; only the common order keeps it in front, so it is
// kept then.
void* OpenLibrary(const std::filesystem::path& path, bool ownScopeFirst, std::string& error) {
  int flags = RTLD_LAZY | RTLD_LOCAL;
  if (ownScopeFirst && !LibrariesPreloaded()) flags |= RTLD_DEEPBIND;
  void* library = ::dlopen(path.c_str(), flags);
  if (library == nullptr) {
    const char* reason = ::dlerror();
    error = reason != nullptr ? reason : "";
  }
  return library;
}

void* LibraryEntry(void* library, const char* name) { return ::dlsym(library, name); }

}  // namespace zarvik::platform
