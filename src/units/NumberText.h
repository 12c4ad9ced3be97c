// Number texts: the one formatter and the parsers that every window and the settings file share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zarvik {

// Significant digits of the fixed formatting: input edits and the settings dialog, result labels.
inline constexpr int kInputPrecision = 10;
inline constexpr int kResultPrecision = 15;

// How a number is written and read: the decimal separator, given to the formatters and the parser
// by whoever knows which one applies (the windows' comma, the files' point). There is no
// process-wide separator: every call says which one it means.
struct NumberStyle {
  char separator = ',';
};
// What the windows, the report and the command line's texts show and read.
inline constexpr NumberStyle kScreenNumbers{','};
// The settings file, and the texts the portfolio writes beside its numbers.
inline constexpr NumberStyle kFileNumbers{'.'};

// Fixed notation with `decimals` places (clamped to 0..18); scientific notation once the integer
// part needs more than `precision` digits. "INF", "-INF", "NAN" for the special values.
std::string FormatFixed(double value, int precision, int decimals, NumberStyle style);

// Shortest text with at most 15 significant digits, as the settings file stores start values.
std::string FormatGeneral(double value, NumberStyle style);
// The same layout with at most `significantDigits` (1..15) significant digits.
std::string FormatGeneral(double value, int significantDigits, NumberStyle style);
// The shortest text that reads back as the same double (up to 17 significant digits), in the
// layout of FormatGeneral: plain unless the magnitude is very large or very small.
std::string FormatShortest(double value, NumberStyle style);

// Whole-text conversion with the style's separator; nullopt when the text does not convert.
// Optional blanks and sign, digits with the separator among or after them, an optional exponent
// ("e" or "E", optional sign, digits). The mantissa and a written exponent each need a digit:
// ",", "-," and "1e" do not convert.
std::optional<double> ParseNumber(std::string_view text, NumberStyle style);

// The same syntax with either a decimal point or a decimal comma (one of them, once): how cells of
// a table are read.
std::optional<double> ParseNumberEitherMark(std::string_view text);

// Whole-text 32-bit integer: decimal with an optional sign, or hexadecimal after "$", "x" or "0x".
std::optional<std::int32_t> ParseInteger(std::string_view text);

}  // namespace zarvik
