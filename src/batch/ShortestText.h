// The shortest text of a double that reads back to the same double, as the batch output writes it.
#pragma once

#include <cstddef>
#include <string_view>

namespace zarvik::batch {

// Room WriteShortest needs: sign, 17 digits, point, "e-308".
inline constexpr std::size_t kShortestTextSize = 32;

// Writes what std::to_chars(first, last, value) writes (the shorter of the fixed and the
// exponent form, fixed on a tie, a decimal point) into at least kShortestTextSize characters at
// `first`; returns the end.
char* WriteShortest(char* first, double value);

// True when `text` (with a decimal point or comma) is exactly what std::to_chars writes as the
// shortest text of the number it reads as: no exponent, sign "+", leading or trailing zeros, at
// most 15 significant digits (so no shorter text reads back to the same double) and not longer
// than the exponent form of the same digits.
bool IsShortestText(std::string_view text);

}  // namespace zarvik::batch
