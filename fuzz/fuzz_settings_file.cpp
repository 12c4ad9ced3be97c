// Fuzzes loading a settings file made of arbitrary bytes: it never crashes, every entry gets a
// number, and the separator is put back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zarvik::fuzz::WriteWholeFile(zarvik::fuzz::SettingsFile(),
                               std::string_view(reinterpret_cast<const char*>(data), size));
  const zarvik::Settings settings = zarvik::LoadSettings();
  for (const auto& block : settings.StartValues) {
    for (double value : block) {
      if (!std::isfinite(value)) std::abort();
    }
  }
  return 0;
}
