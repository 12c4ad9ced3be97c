// Reading files for an update and replacing them in one step, on Windows: a temporary file beside
// the target, held open without sharing while it is written, flushed, then put in place by
// ReplaceFileW (which keeps the old file's attributes and security) or, for a new file,
// MoveFileExW with write-through. File names reach the system as UTF-16.
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <random>
#include <utility>

#include "Platform.h"
#include "SafeFile.h"
#include "WindowsText.h"

namespace zarvik {

namespace {

using platform::ErrnoOf;
using platform::Wide;

// A temporary file whose writer died is removed by a later save once it is this old and nobody
// holds it open.
constexpr std::int64_t kStaleAfterSeconds = 60;
constexpr std::size_t kTemporarySuffixLength = 6;

std::wstring TemporaryPrefix(const std::wstring& fileName) { return L"." + fileName + L".tmp-"; }

std::wstring RandomSuffix() {
  static constexpr std::wstring_view kLetters =
      L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::wstring suffix(kTemporarySuffixLength, L' ');
  for (wchar_t& letter : suffix) letter = kLetters[pick(generator)];
  return suffix;
}

// Seconds since the file was last written.
std::int64_t AgeInSeconds(const FILETIME& written) {
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& time) {
    return static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32U) |
                                     time.dwLowDateTime);
  };
  constexpr std::int64_t kTicksPerSecond = 10'000'000;
  return (ticks(now) - ticks(written)) / kTicksPerSecond;
}

// Removes temporary files of earlier saves of `fileName` that were killed before they could
// clean up: a save holds its file open without sharing, so a file that can be deleted is
// nobody's any more.
void RemoveAbandonedTemporaries(const std::wstring& folder, const std::wstring& fileName) {
  const std::wstring prefix = TemporaryPrefix(fileName);
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW((folder + L"\\" + prefix + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring_view name(found.cFileName);
    if (name.size() != prefix.size() + kTemporarySuffixLength ||
        (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        AgeInSeconds(found.ftLastWriteTime) <= kStaleAfterSeconds) {
      continue;
    }
    ::DeleteFileW((folder + L"\\" + found.cFileName).c_str());
  } while (::FindNextFileW(search, &found) != 0);
  ::FindClose(search);
}

// The temporary files that Ctrl+C, closing the console or logging off must not leave behind:
// their handles, marked for deletion by the console's control handler (which runs on a thread
// of its own while the process is being ended).
std::array<std::atomic<HANDLE>, 8> pendingTemporaries{};

void MarkForDeletion(HANDLE handle) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
}

BOOL WINAPI RemovePendingTemporaries(DWORD /*event*/) {
  for (std::atomic<HANDLE>& pending : pendingTemporaries) {
    const HANDLE handle = pending.exchange(nullptr);
    if (handle != nullptr) MarkForDeletion(handle);
  }
  return FALSE;  // the next handler, in the end the system's, ends the process
}

int RememberTemporary(HANDLE handle) {
  static const bool installed = ::SetConsoleCtrlHandler(RemovePendingTemporaries, TRUE) != 0;
  static_cast<void>(installed);
  for (std::size_t slot = 0; slot < pendingTemporaries.size(); ++slot) {
    HANDLE expected = nullptr;
    if (pendingTemporaries[slot].compare_exchange_strong(expected, handle))
      return static_cast<int>(slot);
  }
  return -1;
}

void ForgetTemporary(int& slot) {
  if (slot < 0) return;
  pendingTemporaries[static_cast<std::size_t>(slot)].store(nullptr);
  slot = -1;
}

bool IsFolder(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

FileRead ReadFileForUpdate(const std::filesystem::path& path, std::size_t maxSize) {
  FileRead result;
  const std::wstring name = Wide(path);
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    result.condition = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                           ? FileCondition::Missing
                           : FileCondition::Unreadable;
    return result;
  }
  if (IsFolder(attributes)) {
    result.condition = FileCondition::NotRegular;
    return result;
  }
  const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    result.condition = ::GetLastError() == ERROR_FILE_NOT_FOUND ? FileCondition::Missing
                                                                : FileCondition::Unreadable;
    return result;
  }
  const auto close = [file] { ::CloseHandle(file); };
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    close();
    result.condition = FileCondition::NotRegular;
    return result;
  }
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(file, &size) == 0) {
    close();
    result.condition = FileCondition::Unreadable;
    return result;
  }
  if (static_cast<std::uint64_t>(size.QuadPart) > maxSize) {
    close();
    result.condition = FileCondition::TooLarge;
    return result;
  }
  // One byte more than the size, to notice a file that grew since then.
  std::string data(static_cast<std::size_t>(size.QuadPart) + 1, '\0');
  std::size_t total = 0;
  for (;;) {
    if (total == data.size()) {
      if (data.size() > maxSize) break;
      data.resize(std::min(maxSize + 1, data.size() * 2));
    }
    DWORD n = 0;
    const auto want = static_cast<DWORD>(std::min<std::size_t>(data.size() - total, 1U << 30U));
    if (::ReadFile(file, data.data() + total, want, &n, nullptr) == 0) {
      close();
      result.condition = FileCondition::Unreadable;
      return result;
    }
    if (n == 0) break;
    total += n;
  }
  close();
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
  const std::wstring name = Wide(path);
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND;
  }
  // A read-only file stays as it is, as one whose owner may not write it does on Linux.
  if (IsFolder(attributes) || (attributes & FILE_ATTRIBUTE_READONLY) != 0) return false;
  const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool disk = ::GetFileType(file) == FILE_TYPE_DISK;
  ::CloseHandle(file);
  return disk;
}

struct FileReplacement::State {
  std::wstring target;
  std::wstring temporary;  // empty while there is none
  HANDLE file = INVALID_HANDLE_VALUE;
  int error = 0;
  int signalSlot = -1;
  bool existed = false;
  bool committed = false;

  bool Fail(int number) {
    error = number;
    return false;
  }
  bool FailWithSystemError() { return Fail(ErrnoOf(::GetLastError())); }

  void CloseFile() {
    ForgetTemporary(signalSlot);
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
  }

  void RemoveTemporary() {
    if (file != INVALID_HANDLE_VALUE) MarkForDeletion(file);
    CloseFile();
    if (!temporary.empty()) ::DeleteFileW(temporary.c_str());
    temporary.clear();
  }
};

FileReplacement::FileReplacement() : state_(std::make_unique<State>()) {}

FileReplacement::~FileReplacement() {
  if (!state_->committed) state_->RemoveTemporary();
}

int FileReplacement::Error() const { return state_->error; }

bool FileReplacement::Open(const std::filesystem::path& path) {
  State& state = *state_;
  const std::wstring target = Wide(path);
  const std::size_t slash = target.find_last_of(L"\\/");
  const std::wstring fileName = slash == std::wstring::npos ? target : target.substr(slash + 1);
  if (fileName.empty() || fileName == L"." || fileName == L"..") return state.Fail(EINVAL);
  const std::wstring folder = slash == std::wstring::npos ? L"." : target.substr(0, slash);
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (!MayReplaceFile(path)) return state.Fail(IsFolder(attributes) ? EISDIR : EACCES);
    state.existed = true;
  } else if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
    return state.FailWithSystemError();
  }
  state.target = target;
  RemoveAbandonedTemporaries(folder, fileName);
  // Beside the target, so that putting it in place is one step on one volume.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::wstring name = folder + L"\\" + TemporaryPrefix(fileName) + RandomSuffix();
    state.file = ::CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (state.file != INVALID_HANDLE_VALUE) {
      state.temporary = std::move(name);
      state.signalSlot = RememberTemporary(state.file);
      return true;
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) return state.FailWithSystemError();
  }
  return state.Fail(EEXIST);
}

bool FileReplacement::Write(std::string_view bytes) {
  State& state = *state_;
  if (state.file == INVALID_HANDLE_VALUE) return state.Fail(EBADF);
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 30U));
    if (::WriteFile(state.file, bytes.data(), piece, &written, nullptr) == 0) {
      return state.FailWithSystemError();
    }
    bytes.remove_prefix(written);
  }
  return true;
}

bool FileReplacement::Commit() {
  State& state = *state_;
  if (state.file == INVALID_HANDLE_VALUE) return state.Fail(EBADF);
  const auto fail = [&state](int number) {
    state.RemoveTemporary();
    return state.Fail(number);
  };
  if (::FlushFileBuffers(state.file) == 0) return fail(ErrnoOf(::GetLastError()));
  // ReplaceFileW opens the new file itself.
  state.CloseFile();
  bool replaced = false;
  if (state.existed) {
    replaced = ::ReplaceFileW(state.target.c_str(), state.temporary.c_str(), nullptr,
                              REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
  }
  // A new file, or a file system without ReplaceFileW (some network shares): a move in one step.
  // A failed ReplaceFileW without a backup name leaves the old file under its name.
  if (!replaced) {
    replaced = ::MoveFileExW(state.temporary.c_str(), state.target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  }
  if (!replaced) return fail(ErrnoOf(::GetLastError()));
  state.temporary.clear();
  state.committed = true;
  return true;
}

void AllowUnnamedTemporaryFilesForTesting(bool /*allow*/) {}

}  // namespace zarvik
