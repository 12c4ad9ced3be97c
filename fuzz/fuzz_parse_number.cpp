// Fuzzes ParseNumber with both separators: any bytes give a number or "does not convert", a text
// converts only when it holds a digit, and a text without a comma reads the same with either mark
// as with the point.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const zarvik::NumberStyle style : {zarvik::kScreenNumbers, zarvik::kFileNumbers}) {
    const auto value = zarvik::ParseNumber(text, style);
    if (value && !std::isfinite(*value)) std::abort();  // only finite numbers convert
    if (value && text.find_first_of("0123456789") == std::string_view::npos) std::abort();
  }
  const auto either = zarvik::ParseNumberEitherMark(text);
  if (either && !std::isfinite(*either)) std::abort();
  if (text.find(',') == std::string_view::npos) {
    const auto point = zarvik::ParseNumber(text, zarvik::kFileNumbers);
    if (point.has_value() != either.has_value()) std::abort();
    if (point && std::memcmp(&*point, &*either, sizeof(double)) != 0) std::abort();
  }
  return 0;
}
