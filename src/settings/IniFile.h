// A small INI file service: read a key with a default, write a key, flush the file to disk.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "SafeFile.h"

namespace zarvik {

// Loads the file once when constructed; a missing, unreadable, oversized or non-regular file
// reads as empty. Section and key names compare without regard to ASCII letter case; the first
// occurrence of a key in any block of its section counts. Nothing touches the disk until Flush.
//
// Writing changes nothing but the lines of the keys written: an existing key's line becomes
// "key=value" where it stands (keeping its line end), a missing key is added after the last key
// of the first block of its section, and a missing section is added at the end of the file.
// Every other byte (comments anywhere, blank lines, lines without "=", broken section headers,
// other sections, a UTF-8 signature, CR LF line ends) stays exactly as it was.
class IniFile {
 public:
  // Files larger than this are not parsed, and Flush never writes a larger one.
  static constexpr std::size_t kMaxReadSize = std::size_t{1024} * 1024;

  enum class FlushResult {
    Saved,           // the file on disk now holds the written values (or nothing was written)
    WriteFailed,     // the file may not be replaced, or writing it failed; it is as it was
    KeptAsItWas,     // the file as loaded was not taken in completely (see Condition)
    WouldBeTooLarge  // the new contents would exceed kMaxReadSize
  };

  explicit IniFile(std::filesystem::path path);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;
  IniFile(IniFile&&) = delete;
  IniFile& operator=(IniFile&&) = delete;

  // The stored value text, or `defaultText` when the section or the key does not exist.
  [[nodiscard]] std::string Read(std::string_view section, std::string_view key,
                                 std::string_view defaultText) const;

  // Sets the value in memory. Fails for an empty name, a text that does not fit on one line, a
  // key that would not read back as that key, or a section name with "]".
  [[nodiscard]] bool Write(std::string_view section, std::string_view key, std::string_view value);

  // The bytes Flush would put on disk.
  [[nodiscard]] std::string Contents() const;

  // What loading found on disk.
  [[nodiscard]] FileCondition Condition() const;

  // Replaces the file on disk atomically with Contents, if anything was written since loading,
  // unless the file as loaded was not taken in completely or the result would be too large to
  // load. Whatever the result, a failed flush leaves the file as it was with nothing beside it.
  [[nodiscard]] FlushResult Flush();

 private:
  struct Impl;
  std::filesystem::path path_;
  std::unique_ptr<Impl> impl_;
  bool dirty_ = false;
};

}  // namespace zarvik
