// What the fuzz targets share: a scratch folder for the settings file and whole-file access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <errno.h>

#include "SettingsFileLocation.h"

namespace zarvik::fuzz {

// A folder of its own for the settings file, in memory where the system offers it (/dev/shm),
// so that the syncs of a save cost nothing; set as the settings folder on first use.
inline const std::filesystem::path& SettingsFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code error;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
    // One folder per target, so that runs which end without cleaning up (libFuzzer may
    // leave through _Exit) do not pile up folders.
    std::filesystem::path path = base / ("zarvik-" + std::string(program_invocation_short_name));
    std::filesystem::create_directories(path);
    zarvik::SetSettingsFolderForTesting(path);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(SettingsFolder(), ignored);
    });
    return path;
  }();
  return folder;
}

inline std::filesystem::path SettingsFile() { return SettingsFolder() / "Zarvik.ini"; }

inline void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace zarvik::fuzz
