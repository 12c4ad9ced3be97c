// Shortest round-trip number texts: the digits come from {fmt}'s Dragonbox, the layout follows
// std::to_chars, which takes about twice as long for the same text.
#include "ShortestText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <fmt/format.h>

namespace zarvik::batch {
namespace {

// From 2^53 on, a double's fixed form may need more digits than its shortest ones (std::to_chars
// then writes the exact integer), so std::to_chars writes those numbers itself.
constexpr double kExactIntegerLimit = 9007199254740992.0;

// The plain form is written from 1e-7 up to below 1e21, the exponent form outside.
constexpr double kPlainLimit = 1e21;
constexpr int kSmallestPlainExponent = -7;

// "00" to "99": the digits are written two at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the decimal digits of `digits` so that they end at `end`; returns where they start.
// Pairs of digits in 32-bit arithmetic, which is cheaper than 64-bit division.
char* WriteDigitsBefore(char* end, std::uint32_t digits) {
  char* p = end;
  while (digits >= 100) {
    const std::uint32_t pair = (digits % 100) * 2;
    digits /= 100;
    p -= 2;
    p[0] = kDigitPairs[pair];
    p[1] = kDigitPairs[pair + 1];
  }
  if (digits >= 10) {
    p -= 2;
    const std::size_t pair = std::size_t{digits} * 2;
    p[0] = kDigitPairs[pair];
    p[1] = kDigitPairs[pair + 1];
  } else {
    *--p = static_cast<char>('0' + digits);
  }
  return p;
}

// Writes the `count` decimal digits of `digits` at `out`; returns the end.
char* WriteDigits(char* out, std::uint64_t digits, int count) {
  constexpr std::uint64_t kLowDigits = 100000000;
  char* end = out + count;
  if (digits < kLowDigits) {
    WriteDigitsBefore(end, static_cast<std::uint32_t>(digits));
    return end;
  }
  // The lower eight digits, zeros included, then the rest.
  auto low = static_cast<std::uint32_t>(digits % kLowDigits);
  char* p = end;
  for (int pairs = 0; pairs < 4; ++pairs) {
    const std::uint32_t pair = (low % 100) * 2;
    low /= 100;
    p -= 2;
    p[0] = kDigitPairs[pair];
    p[1] = kDigitPairs[pair + 1];
  }
  WriteDigitsBefore(p, static_cast<std::uint32_t>(digits / kLowDigits));
  return end;
}

constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

// Decimal digits of a nonzero value: from its bit length, corrected by one comparison.
int CountDigits(std::uint64_t value) {
  const int bits = 64 - std::countl_zero(value);
  const int guess = (bits * 1233) >> 12;  // floor(bits * log10(2))
  return guess + (value >= kPowersOfTen[static_cast<std::size_t>(guess)] ? 1 : 0);
}

}  // namespace

char* WriteShortest(char* first, double value) {
  if (!std::isfinite(value) || std::fabs(value) >= kPlainLimit) {
    return std::to_chars(first, first + kShortestTextSize, value).ptr;
  }
  if (std::fabs(value) >= kExactIntegerLimit) {
    return std::to_chars(first, first + kShortestTextSize, value, std::chars_format::fixed).ptr;
  }
  char* out = first;
  if (std::signbit(value)) *out++ = '-';
  if (value == 0) {
    *out++ = '0';
    return out;
  }
  const auto decimal = fmt::detail::dragonbox::to_decimal(std::fabs(value));
  std::uint64_t digits = decimal.significand;
  int exponent = decimal.exponent;  // |value| = digits * 10^exponent
  while (digits % 10 == 0) {
    digits /= 10;
    ++exponent;
  }
  const int count = CountDigits(digits);
  const int scientificExponent = exponent + count - 1;
  if (scientificExponent >= kSmallestPlainExponent) {
    if (exponent >= 0) {
      out = WriteDigits(out, digits, count);
      for (int k = 0; k < exponent; ++k) *out++ = '0';
    } else if (scientificExponent >= 0) {
      const int integerDigits = scientificExponent + 1;
      char* end = WriteDigits(out + 1, digits, count);
      std::copy(out + 1, out + 1 + integerDigits, out);  // open the gap for the point
      out[integerDigits] = '.';
      out = end;
    } else {
      *out++ = '0';
      *out++ = '.';
      for (int k = 0; k < -scientificExponent - 1; ++k) *out++ = '0';
      out = WriteDigits(out, digits, count);
    }
    return out;
  }

  // d.ddde+XX: the digits written one place on, the first one moved before the point.
  char* end = WriteDigits(out + 1, digits, count);
  out[0] = out[1];
  if (count > 1) {
    out[1] = '.';
  } else {
    end = out + 1;
  }
  out = end;
  *out++ = 'e';
  *out++ = scientificExponent < 0 ? '-' : '+';
  const int magnitude = std::abs(scientificExponent);
  if (magnitude >= 100) *out++ = static_cast<char>('0' + magnitude / 100);
  *out++ = static_cast<char>('0' + magnitude / 10 % 10);
  *out++ = static_cast<char>('0' + magnitude % 10);
  return out;
}

bool IsShortestText(std::string_view text) {
  const std::size_t n = text.size();
  const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  // One pass: where the mark is, and the first and last nonzero digits.
  std::size_t mark = n;
  std::size_t firstNonzero = n;
  std::size_t lastNonzero = n;
  for (std::size_t i = start; i < n; ++i) {
    const char c = text[i];
    if (c >= '1' && c <= '9') {
      if (firstNonzero == n) firstNonzero = i;
      lastNonzero = i;
    } else if (c == '.' || c == ',') {
      if (mark != n) return false;
      mark = i;
    } else if (c != '0') {
      return false;
    }
  }
  const std::size_t integerDigits = mark - start;
  if (integerDigits == 0 || (integerDigits > 1 && text[start] == '0')) return false;
  if (mark != n && (mark + 1 == n || text[n - 1] == '0')) return false;  // "1." or "1.50"
  if (firstNonzero == n) return integerDigits == 1 && mark == n;         // "0" or "-0"

  // The significant digits: from the first nonzero digit to the last nonzero one.
  std::size_t significant = lastNonzero - firstNonzero + 1;
  if (firstNonzero < mark && mark < lastNonzero) --significant;
  constexpr std::size_t kRoundTripDigits = 15;
  if (significant > kRoundTripDigits) return false;

  // Plain from 1e-7 on; below 1e15, where every integer is a double, so that the plain text of
  // at most fifteen digits is the one WriteShortest gives.
  const long exponent = firstNonzero < mark ? static_cast<long>(mark - firstNonzero) - 1
                                            : -static_cast<long>(firstNonzero - mark);
  constexpr long kLargestCopiedExponent = 14;
  return exponent >= kSmallestPlainExponent && exponent <= kLargestCopiedExponent;
}

}  // namespace zarvik::batch
