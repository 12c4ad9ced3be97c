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
// by whoever knows which one applies (the windows' comma, the settings file's point), so that
// nothing has to switch the process-wide separator below.
struct NumberStyle {
  char separator = ',';
};
inline constexpr NumberStyle kScreenNumbers{','};  // what the windows show and read
inline constexpr NumberStyle kFileNumbers{'.'};    // the settings file

// The process-wide decimal separator of the overloads below that take no NumberStyle.
char DecimalSeparator() noexcept;
void SetDecimalSeparator(char separator) noexcept;

// Switches the decimal separator for the lifetime of the object and puts the previous one back
// on every exit, exceptions included.
class ScopedDecimalSeparator {
 public:
  explicit ScopedDecimalSeparator(char separator) noexcept;
  ~ScopedDecimalSeparator();
  ScopedDecimalSeparator(const ScopedDecimalSeparator&) = delete;
  ScopedDecimalSeparator& operator=(const ScopedDecimalSeparator&) = delete;
  ScopedDecimalSeparator(ScopedDecimalSeparator&&) = delete;
  ScopedDecimalSeparator& operator=(ScopedDecimalSeparator&&) = delete;

 private:
  char previous_;
};

// Fixed notation with `decimals` places (clamped to 0..18); scientific notation once the integer
// part needs more than `precision` digits. "INF", "-INF", "NAN" for the special values.
std::string FormatFixed(double value, int precision, int decimals);
std::string FormatFixed(double value, int precision, int decimals, NumberStyle style);

// Shortest text with at most 15 significant digits, as the settings file stores start values.
std::string FormatGeneral(double value);
std::string FormatGeneral(double value, NumberStyle style);
// The same layout with at most `significantDigits` (1..15) significant digits.
std::string FormatGeneral(double value, int significantDigits);
std::string FormatGeneral(double value, int significantDigits, NumberStyle style);
// The shortest text that reads back as the same double (up to 17 significant digits), in the
// layout of FormatGeneral: plain unless the magnitude is very large or very small.
std::string FormatShortest(double value);
std::string FormatShortest(double value, NumberStyle style);

// Whole-text conversion with the current separator; nullopt when the text does not convert.
// Optional blanks and sign, digits with the separator among or after them, an optional exponent
// ("e" or "E", optional sign, digits). The mantissa and a written exponent each need a digit:
// ",", "-," and "1e" do not convert.
std::optional<double> ParseNumber(std::string_view text);
std::optional<double> ParseNumber(std::string_view text, NumberStyle style);

// The same syntax with either a decimal point or a decimal comma (one of them, once), whatever the
// current separator: how cells of a table are read.
std::optional<double> ParseNumberEitherMark(std::string_view text);

// Whole-text 32-bit integer: decimal with an optional sign, or hexadecimal after "$", "x" or "0x".
std::optional<std::int32_t> ParseInteger(std::string_view text);

}  // namespace zarvik
