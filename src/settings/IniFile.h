// A small INI file service: read a key with a default, write a key, flush the file to disk.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace zarvik {

// Loads the file once when constructed; a missing, unreadable or oversized file reads as empty.
// Section and key names compare without regard to ASCII letter case. Other sections, keys and
// the comments before them are kept when the file is written back; new keys go to the end of
// their section in the order written. Nothing touches the disk until Flush.
class IniFile {
 public:
  // Files larger than this are not parsed; they read as empty.
  static constexpr std::size_t kMaxReadSize = std::size_t{1024} * 1024;

  explicit IniFile(std::filesystem::path path);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;
  IniFile(IniFile&&) = delete;
  IniFile& operator=(IniFile&&) = delete;

  // The stored value text, or `defaultText` when the section or the key does not exist.
  [[nodiscard]] std::string Read(std::string_view section, std::string_view key,
                                 std::string_view defaultText) const;

  // Sets the value in memory, creating the section or key when needed.
  [[nodiscard]] bool Write(std::string_view section, std::string_view key, std::string_view value);

  // Replaces the file on disk atomically with the whole contents, if anything was written since
  // loading. On failure the previous file stays as it was and no temporary file is left behind.
  [[nodiscard]] bool Flush();

 private:
  struct Impl;
  std::filesystem::path path_;
  std::unique_ptr<Impl> impl_;
  bool dirty_ = false;
};

}  // namespace zarvik
