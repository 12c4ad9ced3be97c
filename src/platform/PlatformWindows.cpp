// The platform interface on Windows: the wide (UTF-16) Win32 calls, the C runtime's descriptors
// and LoadLibrary. File names are UTF-8 inside the program and UTF-16 at every system call.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

#include "Platform.h"
#include "WindowsText.h"

namespace zarvik::platform {

namespace {

constexpr std::string_view kReplacementCharacter = "\uFFFD";

FileStatus Missing(int error) {
  FileStatus status;
  status.error = error;
  return status;
}

FileStatus StatusOfHandle(HANDLE handle) {
  FileStatus status;
  switch (::GetFileType(handle)) {
    case FILE_TYPE_CHAR: status.kind = FileKind::CharacterDevice; break;
    case FILE_TYPE_PIPE: status.kind = FileKind::Pipe; break;
    case FILE_TYPE_DISK: break;
    default: status.kind = FileKind::Other; break;
  }
  if (status.kind != FileKind::Missing) return status;
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(handle, &info) == 0) return Missing(ErrnoOf(::GetLastError()));
  const bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  status.kind = folder ? FileKind::Folder : FileKind::Regular;
  if (!folder) {
    status.size = (std::uint64_t{info.nFileSizeHigh} << 32U) | info.nFileSizeLow;
  }
  status.identity = {info.dwVolumeSerialNumber,
                     (std::uint64_t{info.nFileIndexHigh} << 32U) | info.nFileIndexLow};
  return status;
}

// Program Files belongs to the administrator and the installer: an elevated process could write
// there, and an old program's writes would be diverted into the user's VirtualStore, but settings
// kept there would be lost or shared, so an installed program never counts it as its folder.
bool IsUnderProgramFiles(const std::filesystem::path& folder) {
  std::wstring name = Wide(folder);
  ::CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
  for (const char* variable : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
    const std::optional<std::string> value = EnvironmentVariable(variable);
    if (!value || value->empty()) continue;
    std::wstring root = WideFromUtf8(*value);
    ::CharLowerBuffW(root.data(), static_cast<DWORD>(root.size()));
    while (!root.empty() && root.back() == L'\\') root.pop_back();
    if (name == root || (name.starts_with(root) && name[root.size()] == L'\\')) return true;
  }
  return false;
}

}  // namespace

void PrepareStandardStreams() {
  // The bytes the program writes, unchanged: "\n" stays one byte, as on Linux.
  for (const int descriptor : {kStandardInput, kStandardOutput, kStandardError})
    ::_setmode(descriptor, _O_BINARY);
  // A console shows them as UTF-8 whatever code page it had.
  ::SetConsoleOutputCP(CP_UTF8);
  ::SetConsoleCP(CP_UTF8);
}

void CloseOwnConsole() {
  std::array<DWORD, 2> processes{};
  if (::GetConsoleProcessList(processes.data(), static_cast<DWORD>(processes.size())) == 1)
    ::FreeConsole();
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  // The C runtime's argv went through the ANSI code page, which has no room for every letter.
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr || count != argc) {
    if (wide != nullptr) ::LocalFree(static_cast<HLOCAL>(wide));
    return {argv, argv + argc};
  }
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8(wide[i]));
  ::LocalFree(static_cast<HLOCAL>(wide));
  return arguments;
}

std::filesystem::path ExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return PathFromUtf8(Utf8(buffer));
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::optional<std::string> EnvironmentVariable(const char* name) {
  const std::wstring wideName = WideFromUtf8(name);
  const DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
  value.resize(length);
  return Utf8(value);
}

std::optional<std::string> ApplicationDataFolder() { return EnvironmentVariable("APPDATA"); }

bool MayCreateFilesIn(const std::filesystem::path& folder) {
  if (StatusOfPath(folder).kind != FileKind::Folder || IsUnderProgramFiles(folder)) return false;
  // Access rights on Windows are lists that only an attempt reads right: a file that removes
  // itself when closed.
  const std::wstring probe =
      Wide(folder) + L"\\.zarvik-write-test-" + std::to_wstring(::GetCurrentProcessId());
  const HANDLE handle =
      ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(handle);
  return true;
}

bool CreateFolder(const std::filesystem::path& folder) {
  // The user's profile, where such folders are made, is private to its user already.
  if (::CreateDirectoryW(Wide(folder).c_str(), nullptr) != 0) return true;
  return ::GetLastError() == ERROR_ALREADY_EXISTS && StatusOfPath(folder).kind == FileKind::Folder;
}

FileStatus StatusOfPath(const std::filesystem::path& path) {
  const std::wstring name = Wide(path);
  if (name.empty()) return Missing(ENOENT);
  // Backup semantics lets a folder be opened; no access right is asked, so a file another
  // program holds open answers too.
  const HANDLE handle =
      ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Missing(ErrnoOf(::GetLastError()));
  FileStatus status = StatusOfHandle(handle);
  ::CloseHandle(handle);
  return status;
}

FileStatus StatusOfDescriptor(int descriptor) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
  if (handle == INVALID_HANDLE_VALUE) return Missing(EBADF);
  return StatusOfHandle(handle);
}

int OpenForReading(const std::filesystem::path& path) {
  // Windows has no FIFOs under file names, and opening a folder fails on its own.
  const int descriptor = ::_wopen(Wide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (descriptor < 0 && StatusOfPath(path).kind == FileKind::Folder) errno = EISDIR;
  return descriptor;
}

int OpenForWriting(const std::filesystem::path& path) {
  return ::_wopen(Wide(path).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
}

void MakeBlocking(int /*descriptor*/) {}

std::ptrdiff_t ReadSome(int descriptor, char* buffer, std::size_t size) {
  constexpr std::size_t kMaxPiece = 1U << 30U;
  return ::_read(descriptor, buffer, static_cast<unsigned>(std::min(size, kMaxPiece)));
}

std::ptrdiff_t WriteSome(int descriptor, const char* bytes, std::size_t size) {
  constexpr std::size_t kMaxPiece = 1U << 30U;
  return ::_write(descriptor, bytes, static_cast<unsigned>(std::min(size, kMaxPiece)));
}

std::ptrdiff_t ReadAt(int descriptor, char* buffer, std::size_t size, std::uint64_t offset) {
  // A read at an offset moves a synchronous handle's position: it is put back afterwards.
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
  LARGE_INTEGER position{};
  if (handle == INVALID_HANDLE_VALUE ||
      ::SetFilePointerEx(handle, LARGE_INTEGER{}, &position, FILE_CURRENT) == 0) {
    errno = EBADF;
    return -1;
  }
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFU);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32U);
  DWORD n = 0;
  constexpr std::size_t kMaxPiece = 1U << 30U;
  const BOOL read =
      ::ReadFile(handle, buffer, static_cast<DWORD>(std::min(size, kMaxPiece)), &n, &at);
  const DWORD failure = ::GetLastError();
  ::SetFilePointerEx(handle, position, nullptr, FILE_BEGIN);
  if (read == 0) {
    if (failure == ERROR_HANDLE_EOF) return 0;
    errno = ErrnoOf(failure);
    return -1;
  }
  return static_cast<std::ptrdiff_t>(n);
}

bool CloseDescriptor(int descriptor) { return ::_close(descriptor) == 0; }

bool IsTerminal(int descriptor) { return ::_isatty(descriptor) != 0; }

std::string FromWindows1250(std::string_view bytes) {
  // The system's own table, except for the five bytes the code page leaves undefined, which it
  // would pass through as control characters.
  static constexpr std::array<unsigned char, 5> kUndefined{0x81, 0x83, 0x88, 0x90, 0x98};
  std::string text;
  text.reserve(bytes.size());
  std::size_t start = 0;
  const auto flush = [&](std::size_t end) {
    if (end == start) return;
    const std::string_view piece = bytes.substr(start, end - start);
    const int wideLength =
        ::MultiByteToWideChar(1250, 0, piece.data(), static_cast<int>(piece.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    ::MultiByteToWideChar(1250, 0, piece.data(), static_cast<int>(piece.size()), wide.data(),
                          wideLength);
    text += Utf8(wide);
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (std::find(kUndefined.begin(), kUndefined.end(), byte) == kUndefined.end()) continue;
    flush(i);
    text += kReplacementCharacter;
    start = i + 1;
  }
  flush(bytes.size());
  return text;
}

std::string LibraryFileName(std::string_view name) { return "lib" + std::string(name) + ".dll"; }

// Windows searches a library's dependencies in the program's folder first; there is no other
// order to choose.
void* OpenLibrary(const std::filesystem::path& path, bool /*ownScopeFirst*/, std::string& error) {
  // LOAD_WITH_ALTERED_SEARCH_PATH: the library's own folder is searched for its dependencies.
  HMODULE library = ::LoadLibraryExW(Wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (library == nullptr) error = SystemMessage(::GetLastError());
  return reinterpret_cast<void*>(library);
}

void* LibraryEntry(void* library, const char* name) {
  // A function's address through an integer: the two pointer kinds do not convert directly.
  return reinterpret_cast<void*>(
      reinterpret_cast<std::uintptr_t>(::GetProcAddress(static_cast<HMODULE>(library), name)));
}

}  // namespace zarvik::platform
