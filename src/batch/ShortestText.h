// The shortest text of a double that reads back to the same double, as the batch output writes it.
#pragma once

#include <cstddef>
#include <string_view>

namespace zarvik::batch {

// Room WriteShortest needs: sign, 17 digits, point, "e-308".
inline constexpr std::size_t kShortestTextSize = 32;

// Writes the shortest text that reads back to `value`, with a decimal point: the plain form
// (what std::to_chars with std::chars_format::fixed writes) from 1e-7 up to below 1e21, where a
// spreadsheet user reads figures so, and outside that what std::to_chars(first, last, value)
// writes (the exponent form, "1e+21"). Needs at least kShortestTextSize characters at `first`;
// returns the end.
char* WriteShortest(char* first, double value);

// True when `text` (with a decimal point or comma) is exactly what WriteShortest writes for the
// number it reads as: no exponent, sign "+", leading or trailing zeros, at most 15 significant
// digits (so no shorter text reads back to the same double), from 1e-7 up to below 1e15.
bool IsShortestText(std::string_view text);

}  // namespace zarvik::batch
