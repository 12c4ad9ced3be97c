// The one way the program reads and writes its files: bounded reads, atomic replacement.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zarvik {

// The whole contents of a regular file of at most `maxSize` bytes, or nullopt when the file is
// missing, cannot be read, is not a regular file or is larger than that. Never blocks on a FIFO
// or a device under the file's name.
[[nodiscard]] std::optional<std::string> ReadSmallFile(const std::filesystem::path& path,
                                                       std::size_t maxSize);

// What reading a file that is about to be updated found. Only Text and Missing allow a new
// version built from what was read to replace the file: in every other case part of what the
// file holds was not taken in, and replacing the file would lose it.
enum class FileCondition {
  Text,        // read in full: UTF-8 (with or without a signature), no NUL byte
  Missing,     // nothing under the name (a link to nothing counts as missing)
  TooLarge,    // larger than the size limit
  NotRegular,  // a folder, a FIFO, a device or a socket
  Unreadable,  // the process may not read it, or reading failed
  NulBytes,    // read in full, but holds a NUL byte
  NotUtf8,     // read in full, but is not UTF-8 (UTF-16, a legacy 8-bit code page ...)
};

struct FileRead {
  FileCondition condition = FileCondition::Missing;
  // The whole file for Text, NulBytes and NotUtf8; empty otherwise.
  std::string content;
};

// What bytes read in full hold: Text, NulBytes or NotUtf8.
[[nodiscard]] FileCondition ClassifyText(std::string_view text);

// Reads a file like ReadSmallFile and says what it found.
[[nodiscard]] FileRead ReadFileForUpdate(const std::filesystem::path& path, std::size_t maxSize);

// True for Text and Missing: a file built from what was read may replace the one on disk.
[[nodiscard]] constexpr bool MayRebuild(FileCondition condition) {
  return condition == FileCondition::Text || condition == FileCondition::Missing;
}

// Why a file in `condition` is kept as it is, as a Polish clause that completes "istniejący plik
// ..." (for example "jest większy niż 1 MiB"); empty for Text and Missing.
[[nodiscard]] std::string DescribeKeptFile(FileCondition condition, std::size_t maxSize);

// False when the file at `path` (after symbolic links) exists and this process must not replace
// it: it is not a regular file, its owner has no write permission (this stops root too), or the
// process itself has no write permission. True when nothing is there yet.
[[nodiscard]] bool MayReplaceFile(const std::filesystem::path& path);

// Replaces the file at `path` with `content` in one step: the new contents are written and
// synced beside it, then put in place, so that a reader sees either the old or the new file and a
// failed write leaves the old file as it was, with nothing left behind. A symbolic link is
// followed and its target replaced in the target's folder; the link stays. The new file keeps
// the old one's owner, group and permissions as far as the process may set them, with read and
// write permission for the owner; a file that did not exist gets 0666 less the umask. A file
// that MayReplaceFile refuses is left alone. A file size limit makes the write fail instead of
// ending the process. Returns false on any failure.
[[nodiscard]] bool WriteFileSafely(const std::filesystem::path& path, std::string_view content);

// A file replaced in one step by contents written piece by piece, so that memory does not grow
// with them: the same guarantees as WriteFileSafely, which is written with it. The pieces go to a
// temporary file in the target's folder that has no name until Commit (or, on file systems
// without unnamed files, a locked one that is removed on failure, when the process ends on
// SIGINT, SIGTERM or SIGHUP, and by a later save once it is abandoned).
class FileReplacement {
 public:
  FileReplacement();
  // Removes the temporary file unless Commit put it in place.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  FileReplacement(FileReplacement&&) = delete;
  FileReplacement& operator=(FileReplacement&&) = delete;

  // Creates the temporary file; false when the target may not be replaced or nothing can be
  // created beside it.
  [[nodiscard]] bool Open(const std::filesystem::path& path);
  [[nodiscard]] bool Write(std::string_view bytes);
  // Makes the contents durable and puts them in place of the target.
  [[nodiscard]] bool Commit();
  // The system error number of the last failure (EACCES when MayReplaceFile refused the target,
  // EISDIR for a folder, EINVAL for a name that names no file).
  [[nodiscard]] int Error() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Length of the UTF-8 sequence at the start of `text` (1 for an ASCII byte), 0 when the text is
// empty or does not start with a valid sequence (overlong forms, surrogates and values above
// U+10FFFF are not valid).
[[nodiscard]] std::size_t Utf8SequenceLength(std::string_view text);

// The common causes of a failed system call in Polish, for messages ("brak miejsca na dysku");
// a number the program has no words for is given as a number, never in English.
[[nodiscard]] std::string SystemErrorText(int error);

// Why writing the file at `path` failed with the system error number `error`, as a Polish clause
// for "Nie można zapisać ... „path”: ...": what is wrong with the folder or the file there
// first, then what the system said.
[[nodiscard]] std::string WriteFailureReason(const std::filesystem::path& path, int error);

// Tests only: when false, WriteFileSafely does not use unnamed temporary files (O_TMPFILE) and
// takes the named-temporary-file path that file systems without them need.
void AllowUnnamedTemporaryFilesForTesting(bool allow);

}  // namespace zarvik
