// Fuzzes FormatFixed: every finite double with any decimals formats to a text that ParseNumber
// reads back to within half a unit of the last shown digit (or of the scientific form).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double) + 2) return 0;
  double value = 0;
  std::memcpy(&value, data, sizeof value);
  const int decimals = data[sizeof(double)] % 20 - 1;  // -1..18: out-of-range values too
  const int precision =
      data[sizeof(double) + 1] % 2 == 0 ? zarvik::kInputPrecision : zarvik::kResultPrecision;
  const zarvik::NumberStyle style =
      data[sizeof(double) + 1] & 2 ? zarvik::kScreenNumbers : zarvik::kFileNumbers;
  const std::string text = zarvik::FormatFixed(value, precision, decimals, style);
  // Near the top of the double range the rounded-up text names a number beyond it, which does
  // not convert by design.
  if (!std::isfinite(value) || std::fabs(value) > 1.797693134e308) return 0;
  const auto back = zarvik::ParseNumber(text, style);
  if (!back) std::abort();
  const int shown = decimals < 0 ? 0 : decimals;
  // Fixed form: off by at most half a unit in the last place; scientific form: relative error
  // bounded by the digits kept. The two bounds together cover both.
  const double fixedSlack = 0.5 * std::pow(10.0, -shown) * (1 + 1e-9);
  const double relativeSlack = std::fabs(value) * 0.5 * std::pow(10.0, 1 - precision) * (1 + 1e-9);
  // Reading the text back rounds once more to the nearest double.
  const double readSlack = 4 * std::numeric_limits<double>::epsilon() * std::fabs(value);
  if (std::fabs(*back - value) > std::fmax(fixedSlack, relativeSlack) + readSlack) std::abort();
  if (zarvik::FormatFixed(*back, precision, decimals, style) != text) std::abort();  // stable text
  return 0;
}
