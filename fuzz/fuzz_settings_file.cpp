// Fuzzes loading a settings file made of arbitrary bytes: it never crashes, every entry gets a
// number, and the separator is put back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "NumberText.h"
#include "SettingsFileLocation.h"
#include "SettingsStore.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / "zarvik-fuzz-settings";
    std::filesystem::create_directories(path);
    zarvik::SetSettingsFolderForTesting(path);
    return path;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream file(Folder() / "Zarvik.ini", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  zarvik::SetDecimalSeparator(',');
  zarvik::LoadSettings();
  if (zarvik::DecimalSeparator() != ',') std::abort();
  for (const auto& block : zarvik::StartValues) {
    for (double value : block) {
      if (!std::isfinite(value)) std::abort();
    }
  }
  return 0;
}
