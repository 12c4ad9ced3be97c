// Number texts: the fixed and general formatters and the strict parsers, all independent of the
// C locale (the window toolkit sets LC_ALL from the environment, so printf and strtod may use
// another decimal mark).
#include "NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace zarvik {

namespace {

// Significant digits of the decimal expansion that FormatFixed starts from.
constexpr int kExpansionDigits = 18;

// Significant digits that hold the exact decimal expansion of any double: a binary fraction has
// at most 767 of them, so a longer expansion only appends zeros.
constexpr int kExactDigits = 770;

// Significant digits of the general format.
constexpr int kGeneralDigits = 15;

// Decimal places FormatFixed is defined for.
constexpr int kMaxDecimals = 18;

// Significant digits a parsed mantissa keeps; every further digit only counts as "nonzero or not".
// A double needs at most 767 significant digits to decide its rounding exactly.
constexpr std::size_t kMaxParsedDigits = 800;

// Exponent magnitude (as written) from which a text no longer converts.
constexpr std::int64_t kExponentLimit = 5000;
// A mantissa of at most 15 digits is below 2^53 and 10^0 .. 10^22 are exact doubles.
constexpr std::size_t kFastPathDigits = 15;
constexpr std::int64_t kFastPathPower = 22;
constexpr std::array<double, 23> kExactPowersOfTen{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The magnitude |v| = 0.d1d2d3... * 10^exponent of a finite, nonzero value, with room for
// `Capacity` digits on the stack: the windows format numbers on every keystroke, and a heap
// string per number cost more than the formatting itself.
template <std::size_t Capacity>
struct DecimalDigits {
  std::array<char, Capacity> digits;  // significant digits, the first one nonzero
  std::size_t size = 0;
  int exponent = 0;  // position of the decimal point relative to the first digit

  [[nodiscard]] std::string_view View() const { return {digits.data(), size}; }
};

// Room for the digits of an expansion and the carry of its rounding.
constexpr std::size_t kFixedCapacity = kExpansionDigits + 1;
constexpr std::size_t kExactCapacity = kExactDigits + 1;

// The form d.ddd...de[+-]xx that std::to_chars writes in scientific notation, into `number`:
// the digits (at most Capacity - 1 of them) and the decimal point's position.
template <std::size_t Capacity>
void ReadScientific(const char* p, const char* end, DecimalDigits<Capacity>& number) {
  number.size = 0;
  for (; p != end && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9' && number.size + 1 < Capacity) number.digits[number.size++] = *p;
  }
  int power = 0;
  if (p != end) {
    ++p;
    if (p != end && *p == '+') ++p;
    std::from_chars(p, end, power);
  }
  number.exponent = power + 1;
}

// The decimal expansion of |value| (finite, nonzero) to `digits` significant digits (at most
// Capacity - 1), rounded to nearest; with kExactDigits it is the exact expansion.
template <std::size_t Capacity>
void Expand(double value, int digits, DecimalDigits<Capacity>& number) {
  // The digits, the point, "e", the sign and up to three digits of the power.
  std::array<char, Capacity + 8> buffer;  // NOLINT(cppcoreguidelines-pro-type-member-init)
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                    std::chars_format::scientific, digits - 1);
  ReadScientific(buffer.data(), result.ptr, number);
}

// Keeps the first `keep` digits (0 <= keep <= size) and rounds them up when the first dropped
// digit is 5 or more: ties go away from zero. A carry out of the first digit leaves a 1 followed
// by zeros and raises the exponent. No digits left means the value rounded to zero.
template <std::size_t Capacity>
void RoundHalfUp(DecimalDigits<Capacity>& number, std::size_t keep) {
  const bool round_up = keep < number.size && number.digits[keep] >= '5';
  number.size = std::min(keep, number.size);
  if (!round_up) return;
  std::size_t i = number.size;
  while (i > 0 && number.digits[i - 1] == '9') {
    number.digits[i - 1] = '0';
    --i;
  }
  if (i == 0) {
    // keep < size <= Capacity - 1, so the shifted digits still fit.
    std::copy_backward(number.digits.begin(),
                       number.digits.begin() + static_cast<std::ptrdiff_t>(number.size),
                       number.digits.begin() + static_cast<std::ptrdiff_t>(number.size + 1));
    number.digits[0] = '1';
    ++number.size;
    ++number.exponent;
  } else {
    ++number.digits[i - 1];
  }
}

template <std::size_t Capacity>
void DropTrailingZeros(DecimalDigits<Capacity>& number) {
  while (number.size > 0 && number.digits[number.size - 1] == '0') --number.size;
}

// "INF", "-INF" or "NAN" for a value that is not finite.
std::string SpecialText(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// The scientific form shared by both formatters: first digit, separator and the other digits
// when any are nonzero, then "E" and the power of ten.
std::string ScientificText(bool negative, std::string_view digits, int exponent, char separator) {
  while (!digits.empty() && digits.back() == '0') digits.remove_suffix(1);
  std::string text;
  if (negative) text.push_back('-');
  text.push_back(digits.empty() ? '0' : digits.front());
  if (digits.size() > 1) {
    text.push_back(separator);
    text.append(digits.substr(1));
  }
  text.push_back('E');
  text += std::to_string(exponent - 1);
  return text;
}

std::string ZeroText(int decimals, char separator) {
  std::string text = "0";
  if (decimals > 0) {
    text.push_back(separator);
    text.append(static_cast<std::size_t>(decimals), '0');
  }
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string FormatFixed(double value, int precision, int decimals, NumberStyle style) {
  const char separator = style.separator;
  if (!std::isfinite(value)) return SpecialText(value);
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  // The expansion has 18 digits, so more significant digits than that cannot be shown anyway.
  precision = std::clamp(precision, 1, kExpansionDigits);
  if (value == 0) return ZeroText(decimals, separator);

  DecimalDigits<kFixedCapacity> number;
  Expand(value, kExpansionDigits, number);
  const int keep = std::min(number.exponent + decimals, precision);
  if (keep < 0) return ZeroText(decimals, separator);
  RoundHalfUp(number, static_cast<std::size_t>(keep));
  if (number.size == 0) return ZeroText(decimals, separator);

  const bool negative = value < 0;
  if (number.exponent > precision)
    return ScientificText(negative, number.View(), number.exponent, separator);

  // Digit at position i counted from the first significant one; zeros outside the kept digits.
  const auto digit_at = [&number](int i) {
    return i >= 0 && i < static_cast<int>(number.size) ? number.digits[static_cast<std::size_t>(i)]
                                                       : '0';
  };
  std::string text;
  const int length = std::max(number.exponent, 1) + decimals + 2;  // sign and separator
  text.reserve(static_cast<std::size_t>(length));
  if (negative) text.push_back('-');
  if (number.exponent <= 0) {
    text.push_back('0');
  } else {
    for (int i = 0; i < number.exponent; ++i) text.push_back(digit_at(i));
  }
  if (decimals > 0) {
    text.push_back(separator);
    for (int i = 0; i < decimals; ++i) text.push_back(digit_at(number.exponent + i));
  }
  return text;
}

namespace {

// The general layout of rounded digits: plain while the point lies within the digits' reach,
// scientific for very large or very small magnitudes.
std::string GeneralText(bool negative, std::string_view digits, int exponent, char separator) {
  if (exponent < -3 || exponent > kGeneralDigits) {
    return ScientificText(negative, digits, exponent, separator);
  }
  std::string text;
  if (negative) text.push_back('-');
  const auto count = static_cast<int>(digits.size());
  if (exponent <= 0) {
    text.push_back('0');
    text.push_back(separator);
    text.append(static_cast<std::size_t>(-exponent), '0');
    text += digits;
  } else if (count <= exponent) {
    text += digits;
    text.append(static_cast<std::size_t>(exponent - count), '0');
  } else {
    text.append(digits.substr(0, static_cast<std::size_t>(exponent)));
    text.push_back(separator);
    text.append(digits.substr(static_cast<std::size_t>(exponent)));
  }
  return text;
}

}  // namespace

std::string FormatGeneral(double value, NumberStyle style) {
  return FormatGeneral(value, kGeneralDigits, style);
}

std::string FormatGeneral(double value, int significantDigits, NumberStyle style) {
  if (!std::isfinite(value)) return SpecialText(value);
  if (value == 0) return "0";

  // One rounding, from the exact digits: a value just below a tie must not be pushed onto it by
  // an intermediate rounding first.
  DecimalDigits<kExactCapacity> number;
  Expand(value, kExactDigits, number);
  RoundHalfUp(number, static_cast<std::size_t>(std::clamp(significantDigits, 1, kGeneralDigits)));
  DropTrailingZeros(number);
  return GeneralText(value < 0, number.View(), number.exponent, style.separator);
}

std::string FormatShortest(double value, NumberStyle style) {
  if (!std::isfinite(value)) return SpecialText(value);
  if (value == 0) return "0";
  // The shortest digits that read back to the same double (std::to_chars without a precision).
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                    std::chars_format::scientific);
  DecimalDigits<kFixedCapacity> number;
  ReadScientific(buffer.data(), result.ptr, number);
  DropTrailingZeros(number);
  return GeneralText(value < 0, number.View(), number.exponent, style.separator);
}

namespace {

// The text read with `mark` or `other_mark` as the decimal separator (the same character when
// only one is accepted). Plain digits with one mark take a one-pass shortcut; every other text
// the general reading.
std::optional<double> ParseWithMarks(std::string_view text, char mark, char other_mark) {
  // Digits with at most one mark and nothing else, whose digits as an integer stay below 2^53:
  // that integer and the power of ten are exact, so one division rounds the value once.
  {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    std::uint64_t digits = 0;
    int count = 0;
    int places = -1;  // digits after the mark, -1 before it
    constexpr int kSafeDigits = 19;
    for (; i < text.size() && count <= kSafeDigits; ++i) {
      const char c = text[i];
      if (IsDigit(c)) {
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        ++count;
        if (places >= 0) ++places;
      } else if ((c == mark || c == other_mark) && places < 0) {
        places = 0;
      } else {
        break;
      }
    }
    constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;
    if (i == text.size() && count > 0 && count <= kSafeDigits && digits < kExactLimit &&
        places <= kFastPathPower) {
      double value = static_cast<double>(digits);
      if (places > 0) value /= kExactPowersOfTen[static_cast<std::size_t>(places)];
      return negative ? -value : value;
    }
  }

  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  // The mantissa's value is significant * 10^scale; digits past the cap only leave a sticky mark.
  std::string significant;
  std::int64_t scale = 0;
  bool sticky = false;
  bool mantissa_present = false;
  std::uint64_t mantissa = 0;  // the significant digits as an integer, while there are few
  const auto take_digit = [&](char c, bool fraction) {
    if (significant.empty() && c == '0') {
      if (fraction) --scale;
    } else if (significant.size() < kMaxParsedDigits) {
      if (significant.size() < kFastPathDigits)
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      significant.push_back(c);
      if (fraction) --scale;
    } else {
      if (c != '0') sticky = true;
      if (!fraction) ++scale;
    }
  };
  for (; i < n && IsDigit(text[i]); ++i) {
    take_digit(text[i], false);
    mantissa_present = true;
  }
  if (i < n && (text[i] == mark || text[i] == other_mark)) {
    ++i;
    for (; i < n && IsDigit(text[i]); ++i) {
      take_digit(text[i], true);
      mantissa_present = true;
    }
  }
  // A mark alone (",", "-,") is no number: the mantissa needs a digit on either side of it.
  if (!mantissa_present) return std::nullopt;

  std::int64_t exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      exponent_negative = text[i] == '-';
      ++i;
    }
    const std::size_t exponent_start = i;
    for (; i < n && IsDigit(text[i]); ++i) {
      // Saturates: any exponent past the limit is rejected anyway.
      if (exponent < kExponentLimit) exponent = exponent * 10 + (text[i] - '0');
    }
    if (i == exponent_start) return std::nullopt;  // "1e", "1e-": an exponent needs its digits
    if (exponent >= kExponentLimit) return std::nullopt;
    if (exponent_negative) exponent = -exponent;
  }

  while (i < n && text[i] == ' ') ++i;
  if (i != n) return std::nullopt;

  const double zero = negative ? -0.0 : 0.0;
  if (significant.empty()) return zero;
  if (sticky) {
    // A nonzero digit far behind the kept ones: enough to break a tie the right way.
    significant.push_back('1');
    --scale;
  }
  const std::int64_t power = scale + exponent;
  // Few digits and a small power: both are exact doubles, so one multiplication or division
  // rounds the exact value once, to nearest, as the general path does (typed exponents).
  if (!sticky && significant.size() <= kFastPathDigits && power >= -kFastPathPower &&
      power <= kFastPathPower) {
    const auto digits = static_cast<double>(mantissa);
    const double result = power >= 0 ? digits * kExactPowersOfTen[static_cast<std::size_t>(power)]
                                     : digits / kExactPowersOfTen[static_cast<std::size_t>(-power)];
    return negative ? -result : result;
  }
  // The value lies in [10^(magnitude-1), 10^magnitude).
  const std::int64_t magnitude = static_cast<std::int64_t>(significant.size()) + power;
  if (magnitude > 310) return std::nullopt;
  if (magnitude < -330) return zero;

  std::string canonical = significant;
  canonical.push_back('e');
  canonical += std::to_string(power);
  double result = 0;
  const auto [end, error] =
      std::from_chars(canonical.data(), canonical.data() + canonical.size(), result);
  if (error == std::errc::result_out_of_range) {
    if (magnitude > 0) return std::nullopt;
    return zero;
  }
  if (error != std::errc() || end != canonical.data() + canonical.size() ||
      !std::isfinite(result)) {
    return std::nullopt;
  }
  return negative ? -result : result;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text, NumberStyle style) {
  return ParseWithMarks(text, style.separator, style.separator);
}

std::optional<double> ParseNumberEitherMark(std::string_view text) {
  return ParseWithMarks(text, '.', ',');
}

std::optional<std::int32_t> ParseInteger(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i == n) return std::nullopt;

  // Hexadecimal after "$", "x", "X", "0x" or "0X": one to eight digits, a 32-bit pattern.
  std::size_t hex_start = 0;
  bool hexadecimal = false;
  if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') {
    hexadecimal = true;
    hex_start = i + 1;
  } else if (text[i] == '0' && i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hexadecimal = true;
    hex_start = i + 2;
  }
  if (hexadecimal) {
    const std::size_t count = n - hex_start;
    if (count < 1 || count > 8) return std::nullopt;
    std::uint32_t pattern = 0;
    for (std::size_t j = hex_start; j < n; ++j) {
      const int digit = HexDigitValue(text[j]);
      if (digit < 0) return std::nullopt;
      pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(pattern);
  }

  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  if (i == n) return std::nullopt;
  // Saturates just past the range, so any number of digits is safe.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (; i < n; ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (text[i] - '0');
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < -kLimit || value > kLimit - 1) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace zarvik
