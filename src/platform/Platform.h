// What the program asks of the operating system beyond the C++ standard library: one interface,
// implemented once for Linux (PlatformLinux.cpp) and once for Windows (PlatformWindows.cpp); the
// build takes the file of the system it builds for. No window toolkit in here.
//
// Text is UTF-8 inside the program, file names too: a path holds the UTF-8 bytes of its name, and
// only the Windows implementation turns them into UTF-16 at the system's calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarvik::platform {

// The file descriptors of the standard streams.
inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// Makes the standard streams carry the program's bytes unchanged (no newline translation) and
// the console show them as UTF-8 whatever its code page. Called once at the start of main.
void PrepareStandardStreams();

// Before the window opens: a console that the system opened for this program alone (Windows
// starts a command-line program from the desktop with one) is closed; a console the user typed
// the command in stays. Nothing to do on Linux.
void CloseOwnConsole();

// The program's arguments as UTF-8 (argv[0] first), whatever the system's own encoding.
[[nodiscard]] std::vector<std::string> ProgramArguments(int argc, char** argv);

// The running program's own file, from the system and never from the current directory; empty
// when it cannot be told.
[[nodiscard]] std::filesystem::path ExecutablePath();

// The value of an environment variable, as UTF-8; nullopt when it is not set.
[[nodiscard]] std::optional<std::string> EnvironmentVariable(const char* name);

// The folder of the user's roaming application data (%APPDATA% on Windows); nullopt where the
// system keeps configuration elsewhere (Linux: $XDG_CONFIG_HOME).
[[nodiscard]] std::optional<std::string> ApplicationDataFolder();

// True when the process may create and replace files in `folder`.
[[nodiscard]] bool MayCreateFilesIn(const std::filesystem::path& folder);

// Creates one folder, readable by its owner only where the system has such permissions; true
// when it was created or already was a folder.
[[nodiscard]] bool CreateFolder(const std::filesystem::path& folder);

// What kind of file a name or a descriptor leads to.
enum class FileKind { Missing, Regular, Folder, CharacterDevice, BlockDevice, Pipe, Other };

// The system's identity of a file, the same for every name and descriptor that lead to it.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileStatus {
  FileKind kind = FileKind::Missing;
  std::uint64_t size = 0;  // regular files only
  FileIdentity identity;   // valid unless kind is Missing
  int error = 0;           // the system error number when kind is Missing (ENOENT when absent)
};

// The status of what `path` names, after symbolic links.
[[nodiscard]] FileStatus StatusOfPath(const std::filesystem::path& path);
// The status of an open descriptor.
[[nodiscard]] FileStatus StatusOfDescriptor(int descriptor);

// Opens a file for reading without waiting for a writer of a FIFO or for a device; the descriptor
// is not inherited by child processes. -1 with errno set on failure.
[[nodiscard]] int OpenForReading(const std::filesystem::path& path);
// Opens an existing device or FIFO for writing, refusing a FIFO nobody reads instead of waiting;
// -1 with errno set on failure.
[[nodiscard]] int OpenForWriting(const std::filesystem::path& path);
// Makes reads and writes of a descriptor opened by the functions above wait again.
void MakeBlocking(int descriptor);
// One read or write of at most `size` bytes, retried when a signal interrupts it: the number of
// bytes moved (0 at the end of input), or -1 with errno set.
[[nodiscard]] std::ptrdiff_t ReadSome(int descriptor, char* buffer, std::size_t size);
[[nodiscard]] std::ptrdiff_t WriteSome(int descriptor, const char* bytes, std::size_t size);
// A read of at most `size` bytes at `offset` of a regular file that leaves the descriptor's own
// position where it was; retried when a signal interrupts it, -1 with errno set on failure.
[[nodiscard]] std::ptrdiff_t ReadAt(int descriptor, char* buffer, std::size_t size,
                                    std::uint64_t offset);
// Closes a descriptor; false with errno set when closing reported an error.
bool CloseDescriptor(int descriptor);
// True when the descriptor is a terminal (a console window).
[[nodiscard]] bool IsTerminal(int descriptor);

// Windows-1250 (the Polish code page of older spreadsheets) decoded to UTF-8; the five bytes the
// code page leaves undefined become U+FFFD.
[[nodiscard]] std::string FromWindows1250(std::string_view bytes);

// The file name of the shared library `name`: libNAME.so on Linux, libNAME.dll on Windows.
[[nodiscard]] std::string LibraryFileName(std::string_view name);

// A library opened for the rest of the run, or nullptr with the system's reason in `error`.
// `ownScopeFirst` asks that the library's own dependencies be searched before what the program
// loaded already, where the system offers the choice (Linux, unless a preloaded library must stay
// in front).
[[nodiscard]] void* OpenLibrary(const std::filesystem::path& path, bool ownScopeFirst,
                                std::string& error);
// An entry point of an opened library; nullptr when it has none of that name.
[[nodiscard]] void* LibraryEntry(void* library, const char* name);

}  // namespace zarvik::platform
