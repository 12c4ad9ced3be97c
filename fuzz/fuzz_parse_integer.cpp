// Fuzzes ParseInteger: any bytes give a 32-bit integer or "does not convert", and a decimal
// result formats back to a text that parses to the same integer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto value = zarvik::ParseInteger(text);
  if (value) {
    const auto again = zarvik::ParseInteger(std::to_string(*value));
    if (!again || *again != *value) std::abort();
  }
  return 0;
}
