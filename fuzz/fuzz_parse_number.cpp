// Fuzzes ParseNumber with both separators: any bytes give a number or "does not convert".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (char separator : {',', '.'}) {
    zarvik::ScopedDecimalSeparator scope(separator);
    const auto value = zarvik::ParseNumber(text);
    if (value && !std::isfinite(*value)) std::abort();  // only finite numbers convert
  }
  return 0;
}
