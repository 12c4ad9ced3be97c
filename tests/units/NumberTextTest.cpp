// Tests of the number texts: separator, fixed and general formatting, number and integer parsing.
#include "NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zarvik {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Negating this constant flips its sign bit, and the rows with -kNaN expect the same unsigned NAN.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();
// denorm_min is the smallest positive double, about 4.94e-324. The min function of the same class
// would give the smallest normal one, about 2.2e-308, and leave the subnormal range untested.
constexpr double kMinSubnormal = std::numeric_limits<double>::denorm_min();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Tests without a separator of their own write and read with the comma the windows use.
class NumberTextTest : public ::testing::Test {};

// A table whose rows each give their separator.
template <typename Case>
class NumberTextTableTest : public NumberTextTest, public ::testing::WithParamInterface<Case> {
 protected:
  // The base class depends on Case, so GetParam is found only through this->. Any row type used
  // with this fixture needs a member named separator.
  NumberStyle Style() const { return NumberStyle{this->GetParam().separator}; }
};

// The text without the C-locale surprises: a number in a locale-independent form.
std::string Shortest(double value) {
  // Without a format or precision, to_chars writes the shortest text that reads back as the same
  // double, at most 24 characters such as -1.7976931348623157e+308, so 64 bytes suffice. The
  // result goes into failure messages, where it identifies the exact value.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Parses the exact decimal text `text` (point, C syntax) as the nearest double.
double Nearest(std::string_view text) {
  // from_chars leaves the variable untouched when the number is out of range, so the initial 0 is
  // what comes back for such a text.
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// --- Decimal separator --------------------------------------------------------------------------

// The style given to a formatter or the parser is the separator it writes and the only one it
// reads.
struct StyleCase {
  const char* name;
  NumberStyle style;
};

class GivenNumberStyle : public NumberTextTest, public ::testing::WithParamInterface<StyleCase> {};

// The same values go through each formatter and the parser with one style, so a function that
// ignored its style argument would fail for one of the two rows.
TEST_P(GivenNumberStyle, IsTheSeparatorWrittenAndRead) {
  const NumberStyle style = GetParam().style;
  const std::string mark(1, style.separator);
  // The opposite mark is needed for the last check: a text with the wrong mark is refused as a
  // whole, not read up to the mark as 1.
  const std::string other = style.separator == ',' ? "." : ",";

  EXPECT_EQ(FormatFixed(-0.125, kInputPrecision, 2, style), "-0" + mark + "13");
  EXPECT_EQ(FormatFixed(12345678901.0, kInputPrecision, 2, style), "1" + mark + "23456789E10");
  EXPECT_EQ(FormatFixed(0.0, kInputPrecision, 1, style), "0" + mark + "0");
  EXPECT_EQ(FormatGeneral(0.033, style), "0" + mark + "033");
  EXPECT_EQ(FormatGeneral(1.0 / 3.0, 4, style), "0" + mark + "3333");
  EXPECT_EQ(FormatGeneral(1234567890123456.0, style), "1" + mark + "23456789012346E15");
  EXPECT_EQ(FormatShortest(0.1, style), "0" + mark + "1");
  EXPECT_EQ(ParseNumber(" -1" + mark + "5E1 ", style), -15.0);
  EXPECT_EQ(ParseNumber(mark + "5", style), 0.5);
  EXPECT_EQ(ParseNumber("1" + other + "5", style), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Styles, GivenNumberStyle,
                         ::testing::Values(StyleCase{"screen", kScreenNumbers},
                                           StyleCase{"file", kFileNumbers}),
                         [](const ::testing::TestParamInfo<StyleCase>& row) {
                           return std::string(row.param.name);
                         });

// --- FormatFixed --------------------------------------------------------------------------------

struct FixedCase {
  double value;
  int precision;
  int decimals;
  char separator;
  const char* expected;
};

std::ostream& operator<<(std::ostream& out, const FixedCase& c) {
  return out << Shortest(c.value) << " precision " << c.precision << " decimals " << c.decimals
             << " separator '" << c.separator << "' -> " << c.expected;
}

using FormatFixedTest = NumberTextTableTest<FixedCase>;

TEST_P(FormatFixedTest, WritesTheTextOfTheRoundingRule) {
  const FixedCase& c = GetParam();
  EXPECT_EQ(FormatFixed(c.value, c.precision, c.decimals, Style()), c.expected);
}

// Rounding comes before the choice of notation. 9999999999.996 rounded to ten digits is
// 10000000000, which has eleven integer digits, so it becomes 1E10. In scientific notation
// trailing zeros are dropped: 12345678901 keeps the digits 1234567890 and shows 1,23456789E10.
INSTANTIATE_TEST_SUITE_P(
    DocumentedExamples, FormatFixedTest,
    ::testing::Values(FixedCase{16500, 10, 2, ',', "16500,00"}, FixedCase{-10, 10, 1, ',', "-10,0"},
                      FixedCase{2.5, 10, 0, ',', "3"}, FixedCase{0.125, 10, 2, ',', "0,13"},
                      FixedCase{-0.004, 10, 2, ',', "0,00"},
                      FixedCase{12345678901.0, 10, 2, ',', "1,23456789E10"},
                      FixedCase{9999999999.996, 10, 2, ',', "1E10"},
                      FixedCase{kInf, 10, 2, ',', "INF"}, FixedCase{-kInf, 10, 2, ',', "-INF"},
                      FixedCase{kNaN, 10, 2, ',', "NAN"}, FixedCase{-kNaN, 15, 3, ',', "NAN"}));

// The sign is decided after rounding, so a negative value that rounds to zero loses its minus, as
// does negative zero itself. With 0 decimals no separator is written. -0.4 gives 0 here, while
// -0.5 in the next group gives -1.
INSTANTIATE_TEST_SUITE_P(
    ZeroAndValuesRoundedToZero, FormatFixedTest,
    ::testing::Values(FixedCase{0.0, 10, 2, ',', "0,00"}, FixedCase{-0.0, 10, 2, ',', "0,00"},
                      FixedCase{0.0, 10, 0, ',', "0"}, FixedCase{-0.0, 15, 0, ',', "0"},
                      FixedCase{0.004, 10, 2, ',', "0,00"}, FixedCase{-0.4, 10, 0, ',', "0"},
                      FixedCase{-1e-7, 10, 3, ',', "0,000"},
                      FixedCase{1e-300, 15, 9, ',', "0,000000000"},
                      FixedCase{-kMinSubnormal, 15, 9, ',', "0,000000000"},
                      FixedCase{0.0049999, 10, 2, '.', "0.00"}));

INSTANTIATE_TEST_SUITE_P(
    TiesGoAwayFromZero, FormatFixedTest,
    ::testing::Values(FixedCase{-0.006, 10, 2, ',', "-0,01"}, FixedCase{0.006, 10, 2, ',', "0,01"},
                      FixedCase{0.5, 10, 0, ',', "1"}, FixedCase{-0.5, 10, 0, ',', "-1"},
                      FixedCase{-2.5, 10, 0, ',', "-3"}, FixedCase{1.5, 10, 0, ',', "2"},
                      FixedCase{0.375, 10, 2, ',', "0,38"}, FixedCase{-0.125, 15, 2, ',', "-0,13"},
                      FixedCase{0.0625, 10, 3, ',', "0,063"}, FixedCase{0.05, 10, 1, ',', "0,1"},
                      FixedCase{0.0005, 15, 3, ',', "0,001"},
                      FixedCase{1.005, 10, 2, ',', "1,00"}));

// A carry can lengthen the integer part. 999999.5 grows to seven digits and stays within the
// precision of 10, while 9999999999.5 grows to eleven and has to switch to scientific notation.
INSTANTIATE_TEST_SUITE_P(CarriesAddADigit, FormatFixedTest,
                         ::testing::Values(FixedCase{99.995, 10, 2, ',', "100,00"},
                                           FixedCase{-9.96, 10, 1, ',', "-10,0"},
                                           FixedCase{999999.5, 10, 0, ',', "1000000"},
                                           FixedCase{9999999999.5, 10, 0, ',', "1E10"},
                                           FixedCase{-9999999999.5, 10, 0, ',', "-1E10"},
                                           FixedCase{0.0996, 10, 2, ',', "0,10"},
                                           FixedCase{0.96, 10, 0, ',', "1"}));

// An integer part of exactly as many digits as the precision still uses fixed notation.
// 123456.78916 with precision 10 is rounded to 123456.7892 and then padded with zeros to nine
// decimals, so the padding says nothing about the value.
INSTANTIATE_TEST_SUITE_P(FixedNotationUpToThePrecision, FormatFixedTest,
                         ::testing::Values(FixedCase{1234567890.0, 10, 2, ',', "1234567890,00"},
                                           FixedCase{1234567890.456, 10, 2, ',', "1234567890,00"},
                                           FixedCase{123456.789, 10, 9, ',', "123456,789000000"},
                                           FixedCase{123456.78916, 10, 9, ',', "123456,789200000"},
                                           FixedCase{12345678901.5, 15, 2, ',', "12345678901,50"},
                                           FixedCase{123456789012345.0, 15, 3, ',',
                                                     "123456789012345,000"},
                                           FixedCase{0.000123456, 10, 9, ',', "0,000123456"},
                                           FixedCase{1e-9, 10, 9, ',', "0,000000001"},
                                           FixedCase{1234.5, 10, 1, '.', "1234.5"},
                                           FixedCase{-0.25, 10, 3, '.', "-0.250"},
                                           FixedCase{3.14159265358979, 15, 9, ',', "3,141592654"}));

// Once the integer part needs more digits than the precision, the decimals argument no longer
// matters: 1e15 has sixteen digits and is shown as 1E15 despite two decimals asked. 12345678905 at
// ten digits is a tie on its last digit and goes up to 1,234567891E10. The exponent has neither a
// plus sign nor leading zeros.
INSTANTIATE_TEST_SUITE_P(
    ScientificNotationPastThePrecision, FormatFixedTest,
    ::testing::Values(FixedCase{1.5e20, 15, 2, ',', "1,5E20"},
                      FixedCase{-1.5e20, 15, 2, ',', "-1,5E20"},
                      FixedCase{1e300, 10, 0, ',', "1E300"},
                      FixedCase{kMax, 15, 2, ',', "1,79769313486232E308"},
                      FixedCase{-kMax, 10, 2, '.', "-1.797693135E308"},
                      FixedCase{123456789012345678.0, 15, 0, ',', "1,23456789012346E17"},
                      FixedCase{1e15, 15, 2, ',', "1E15"}, FixedCase{1e16, 15, 0, ',', "1E16"},
                      FixedCase{10000000000.0, 10, 0, ',', "1E10"},
                      FixedCase{12345678905.0, 10, 9, ',', "1,234567891E10"}));

// A hand-edited settings file can hold any number of decimals.
INSTANTIATE_TEST_SUITE_P(DecimalsOutsideTheDefinedRangeAreClamped, FormatFixedTest,
                         ::testing::Values(FixedCase{2.5, 10, -1, ',', "3"},
                                           FixedCase{2.5, 10, std::numeric_limits<int>::min(), ',',
                                                     "3"},
                                           FixedCase{0.1, 15, 18, ',', "0,100000000000000000"},
                                           FixedCase{0.1, 15, 19, ',', "0,100000000000000000"},
                                           FixedCase{0.0, 10, std::numeric_limits<int>::max(), ',',
                                                     "0,000000000000000000"},
                                           FixedCase{kMax, 15, std::numeric_limits<int>::max(), ',',
                                                     "1,79769313486232E308"}));

// The text shown with `decimals` places reads back as the value rounded to what the text shows.
void ExpectFixedRoundTrip(double value, int precision, int decimals) {
  // The checks below do not name their input, so these traces tie a failure to the value, the
  // settings and the text produced.
  SCOPED_TRACE(Shortest(value) + " precision " + std::to_string(precision) + " decimals " +
               std::to_string(decimals));
  const std::string text = FormatFixed(value, precision, decimals, kScreenNumbers);
  SCOPED_TRACE("text " + text);
  const std::optional<double> parsed = ParseNumber(text, kScreenNumbers);
  // An ASSERT in a helper leaves only the helper, not the calling test, so a caller that wants to
  // stop must ask for the failure itself. It also guards the later dereference of the parsed
  // value.
  ASSERT_TRUE(parsed.has_value());

  // The unit of the last digit shown: a decimal place, or a significant digit of the precision.
  const std::size_t exponent_mark = text.find('E');
  int last_digit_power = 0;
  if (exponent_mark != std::string::npos) {
    const int shown_exponent = std::stoi(text.substr(exponent_mark + 1));
    // The text holds precision digits, the first worth ten to the shown exponent. For 12345678901
    // at precision 10 the exponent is 10, so the last digit is worth 10^(10 + 1 - 10) = 10 and the
    // text may be off by 5.
    last_digit_power = shown_exponent + 1 - precision;
  } else {
    const std::size_t separator = text.find(',');
    // The separator must be absent exactly when no decimals are asked for. With decimals of 0 the
    // position is npos, so the subtraction below is made only for a positive count.
    ASSERT_EQ(decimals == 0, separator == std::string::npos);
    if (decimals > 0) {
      ASSERT_EQ(text.size() - separator - 1, static_cast<std::size_t>(decimals));
    }
    const std::string integer_part = text.substr(0, separator);
    // The minus is not a digit and must not use up precision. Without a separator the substring
    // above is the whole text, which is then the integer part.
    const auto integer_digits =
        static_cast<int>(integer_part.size() - (integer_part.front() == '-' ? 1U : 0U));
    // A lone 0 before the mark is not a significant digit, so it leaves the asked decimals in
    // full. Otherwise the integer digits consume precision: 1234567.891 at precision 10 has seven
    // of them, leaving three real places even when nine are shown.
    const int significant_places =
        integer_part == "0" || integer_part == "-0" ? decimals : precision - integer_digits;
    // The coarser of the two limits decides. With three significant places and nine decimals the
    // result is -3, which allows an error of 0.0005. With three places and two decimals it is -2.
    last_digit_power = -std::min(decimals, significant_places);
  }
  const double half_unit = 0.5 * std::pow(10.0, last_digit_power);
  // The factor 1 + 1e-9 lets an exact tie, which is off by a full half unit, pass despite rounding
  // in the computed bound. The term in value covers the error of storing the parsed decimal as a
  // double.
  EXPECT_LE(std::fabs(*parsed - value), half_unit * (1 + 1e-9) + std::fabs(value) * 1e-15);
  // Showing the value read back gives the same text again.
  EXPECT_EQ(FormatFixed(*parsed, precision, decimals, kScreenNumbers), text);
  // The sign is shown only for a value that is not zero once rounded.
  EXPECT_EQ(text.front() == '-', *parsed < 0);
}

using FormatFixedRoundTripTest = NumberTextTest;

// The table mixes exact ties, values that round to zero, values that carry into a new digit, and
// both zeros. Each is tried at both precisions with 0 to 9 decimals, because the limit that
// decides the last digit changes between them.
TEST_F(FormatFixedRoundTripTest, TableOfValuesReadsBackRoundedToTheShownDecimals) {
  const double values[] = {0.125,     2.5,         -2.5,       16500,      1.23456,
                           -0.006,    0.004,       99.995,     1e-7,       123456.789,
                           -987654.3, 0.1,         0.7,        1.005,      3.14159265358979,
                           -17.7778,  0.066,       9999999.99, 0.00049999, -1234.5678,
                           5e-10,     1234567.891, 0.0,        -0.0,       999999999.9};
  for (const int precision : {kInputPrecision, kResultPrecision}) {
    for (const double value : values) {
      for (int decimals = 0; decimals <= 9; ++decimals) {
        ExpectFixedRoundTrip(value, precision, decimals);
      }
    }
  }
}

TEST_F(FormatFixedRoundTripTest, PseudoRandomValuesReadBackRoundedToTheShownDecimals) {
  // A fixed seed makes a failure repeat with the same standard library. The engine's output is
  // defined by the standard, but the distributions may draw differently in another library.
  std::mt19937_64 generator(20240615);
  // Drawing the exponent evenly, not the value, gives small numbers as much weight as large ones.
  // The range reaches values that round to zero, ordinary fixed texts and numbers long enough for
  // scientific notation.
  std::uniform_real_distribution<double> power(-10.0, 20.0);
  std::uniform_int_distribution<int> decimals(0, 9);
  std::bernoulli_distribution negative(0.5);
  std::bernoulli_distribution input_precision(0.5);
  for (int i = 0; i < 20000; ++i) {
    const double value = (negative(generator) ? -1.0 : 1.0) * std::pow(10.0, power(generator));
    const int precision = input_precision(generator) ? kInputPrecision : kResultPrecision;
    ExpectFixedRoundTrip(value, precision, decimals(generator));
    // Stopping at the first bad value keeps the log readable. Both kinds of failure are asked for,
    // since the helper uses ASSERT as well as EXPECT.
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
}

// --- FormatGeneral ------------------------------------------------------------------------------

struct GeneralCase {
  double value;
  char separator;
  const char* expected;
};

std::ostream& operator<<(std::ostream& out, const GeneralCase& c) {
  return out << Shortest(c.value) << " separator '" << c.separator << "' -> " << c.expected;
}

using FormatGeneralTest = NumberTextTableTest<GeneralCase>;

// Unlike FormatFixed, this formatter pads nothing: trailing zeros are dropped, and the separator
// goes with them when no fraction remains, so 16500 has no mark.
TEST_P(FormatGeneralTest, WritesTheShortestTextWithFifteenDigits) {
  EXPECT_EQ(FormatGeneral(GetParam().value, Style()), GetParam().expected);
}

// Fixed notation starts at 0.0001 and ends below 1e15; outside that the exponent form is used.
// 1234567890123456 has sixteen digits, so it is both rounded to fifteen and written with an
// exponent.
INSTANTIATE_TEST_SUITE_P(
    DocumentedExamples, FormatGeneralTest,
    ::testing::Values(GeneralCase{0.033, '.', "0.033"}, GeneralCase{16500, '.', "16500"},
                      GeneralCase{1.2, '.', "1.2"}, GeneralCase{-10, '.', "-10"},
                      GeneralCase{0.0001, '.', "0.0001"}, GeneralCase{0.00001, '.', "1E-5"},
                      GeneralCase{1e15, '.', "1E15"},
                      GeneralCase{123456789012345.0, '.', "123456789012345"},
                      GeneralCase{1234567890123456.0, '.', "1.23456789012346E15"},
                      GeneralCase{1.0 / 3.0, '.', "0.333333333333333"}, GeneralCase{24, '.', "24"},
                      GeneralCase{46, '.', "46"}, GeneralCase{8760, '.', "8760"},
                      GeneralCase{0.1, '.', "0.1"}, GeneralCase{250, '.', "250"},
                      GeneralCase{-10, '.', "-10"}));

// The limits are applied to the rounded number. 999999999999999.9 becomes 1E15 because rounding
// lifts it to the limit, while 0.000099999 keeps five digits, stays under 0.0001 and is written
// 9.9999E-5. The smallest subnormal also gets its fifteen digits, although 5E-324 would identify
// it.
INSTANTIATE_TEST_SUITE_P(
    EdgesOfTheFixedNotation, FormatGeneralTest,
    ::testing::Values(GeneralCase{0.0, '.', "0"}, GeneralCase{-0.0, '.', "0"},
                      GeneralCase{0.00012, '.', "0.00012"}, GeneralCase{-0.0001, '.', "-0.0001"},
                      GeneralCase{0.000099999, '.', "9.9999E-5"},
                      GeneralCase{999999999999999.0, '.', "999999999999999"},
                      GeneralCase{999999999999999.9, '.', "1E15"},
                      GeneralCase{0.99999999999999994, '.', "1"}, GeneralCase{100, '.', "100"},
                      GeneralCase{1e14, '.', "100000000000000"}, GeneralCase{1.5e-7, '.', "1.5E-7"},
                      GeneralCase{-2.5e20, '.', "-2.5E20"}, GeneralCase{1e100, '.', "1E100"},
                      GeneralCase{kMax, '.', "1.79769313486232E308"},
                      GeneralCase{kMinSubnormal, '.', "4.94065645841247E-324"},
                      GeneralCase{-12.5, ',', "-12,5"}, GeneralCase{1.5e-7, ',', "1,5E-7"},
                      GeneralCase{kInf, '.', "INF"}, GeneralCase{-kInf, '.', "-INF"},
                      GeneralCase{kNaN, '.', "NAN"}));

// These integers are exact doubles whose sixteenth digit is a 5 and nothing follows it.
INSTANTIATE_TEST_SUITE_P(
    TiesGoAwayFromZero, FormatGeneralTest,
    ::testing::Values(GeneralCase{1000000000000005.0, '.', "1.00000000000001E15"},
                      GeneralCase{-1000000000000005.0, '.', "-1.00000000000001E15"},
                      GeneralCase{1000000000000025.0, '.', "1.00000000000003E15"},
                      GeneralCase{0.5, '.', "0.5"},
                      GeneralCase{1234567890123445.0, '.', "1.23456789012345E15"},
                      GeneralCase{12345678901234.25, '.', "12345678901234.3"},
                      GeneralCase{-12345678901234.25, '.', "-12345678901234.3"}));

// Exact values just below a tie at the sixteenth digit, whose expansion to 18 digits rounds up
// onto the tie: one rounding from the exact digits keeps the fifteenth digit.
INSTANTIATE_TEST_SUITE_P(
    JustBelowATieRoundsDown, FormatGeneralTest,
    ::testing::Values(GeneralCase{814.4574897850855, '.', "814.457489785085"},
                      GeneralCase{-814.4574897850855, '.', "-814.457489785085"},
                      GeneralCase{814.4574897850855, ',', "814,457489785085"}));

// The value rounded to 15 significant digits in the plain nearest way.
double RoundedToFifteenDigits(double value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  return Nearest(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// True when the exact decimal expansion of the value ends with a 5 in the sixteenth significant
// digit: the value lies exactly halfway between two fifteen-digit decimals.
bool ExactTieAtFifteenDigits(double value) {
  char buffer[1024];
  // The exact decimal expansion of a double has at most 767 significant digits, so 800 places
  // write it in full and no rounding can fake or hide a tie. fabs removes the minus, which would
  // shift the offsets used below by one.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific, 800);
  const std::string text(buffer, result.ptr);
  // d.ddd...de...: the sixteenth digit sits at offset 16, the exact tail behind it.
  const std::size_t exponent = text.find('e');
  // A 5 alone is not enough; everything between it and the exponent must be zero. 1000000000000005
  // is written 1.000000000000005 followed by zeros and is a tie, whereas one nonzero digit further
  // on puts the value above it.
  return text[16] == '5' && text.find_first_not_of('0', 17) == exponent;
}

using FormatGeneralRoundTripTest = NumberTextTest;

TEST_F(FormatGeneralRoundTripTest, FifteenDigitDecimalsReadBackExactly) {
  std::mt19937_64 generator(7);
  // Fifteen-digit integers times powers from -320 to 290 give values from about 1e-306 to 1e305,
  // within the normal doubles. There a decimal of up to fifteen digits survives the trip through a
  // double, which subnormals cannot promise.
  std::uniform_int_distribution<std::int64_t> mantissa(100000000000000, 999999999999999);
  std::uniform_int_distribution<int> power(-320, 290);
  for (int i = 0; i < 20000; ++i) {
    const std::string decimal =
        std::to_string(mantissa(generator)) + "e" + std::to_string(power(generator));
    const double value = Nearest(decimal);
    if (value == 0 || !std::isnormal(value)) continue;
    SCOPED_TRACE(decimal);
    // The comparison is exact: the text must restore the very decimal the double came from, and
    // parsing that decimal gives the same double again.
    EXPECT_EQ(ParseNumber(FormatGeneral(value, kFileNumbers), kFileNumbers), value);
    if (HasNonfatalFailure()) return;
  }
}

TEST_F(FormatGeneralRoundTripTest, AnyFiniteDoubleReadsBackRoundedToFifteenDigits) {
  std::mt19937_64 generator(11);
  for (int i = 0; i < 50000; ++i) {
    // Random bit patterns reach the whole exponent range, subnormals included, which a uniform
    // distribution of values would hardly touch. Patterns for infinity and NaN are skipped because
    // their texts do not parse as numbers.
    const double value = std::bit_cast<double>(generator());
    if (!std::isfinite(value)) continue;
    const std::string text = FormatGeneral(value, kScreenNumbers);
    SCOPED_TRACE(Shortest(value) + " as " + text);
    const std::optional<double> parsed = ParseNumber(text, kScreenNumbers);
    ASSERT_TRUE(parsed.has_value());
    // On an exact tie the formatter goes away from zero, while to_chars may choose the even digit:
    // 1000000000000025 is expected to end in 3 here, not in 2. The reference is therefore no use
    // for ties, and the test asks just for a larger magnitude.
    if (ExactTieAtFifteenDigits(value)) {
      EXPECT_GT(std::fabs(*parsed), std::fabs(value));
    } else {
      EXPECT_EQ(*parsed, RoundedToFifteenDigits(value));
    }
    // Formatting has to be stable: a value that was shown, read back and shown again must not
    // drift to a different text.
    EXPECT_EQ(FormatGeneral(*parsed, kScreenNumbers), text);
    if (HasNonfatalFailure()) return;
  }
}

// --- FormatGeneral with fewer digits, FormatShortest --------------------------------------------

struct DigitsCase {
  double value;
  int digits;  // 0: FormatShortest
  const char* expected;
};

std::ostream& operator<<(std::ostream& out, const DigitsCase& c) {
  return out << Shortest(c.value) << " digits " << c.digits << " -> " << c.expected;
}

class FormatDigitsTest : public NumberTextTest, public ::testing::WithParamInterface<DigitsCase> {};

// The digits field picks the function, with 0 standing for the formatter that takes no digit
// count.
TEST_P(FormatDigitsTest, WritesAtMostTheDigitsAskedOrJustEnoughToReadBack) {
  const DigitsCase& c = GetParam();
  EXPECT_EQ(c.digits == 0 ? FormatShortest(c.value, kScreenNumbers)
                          : FormatGeneral(c.value, c.digits, kScreenNumbers),
            c.expected);
}

// Fewer digits do not move the limit of fixed notation. 99999999.5 at eight digits rounds to
// 100000000 and stays fixed with nine digits, and 123.456 at one digit is filled up to 100.
// FormatShortest keeps the same layout, so 100000 is written out where plain to_chars would prefer
// 1e+05.
INSTANTIATE_TEST_SUITE_P(
    Examples, FormatDigitsTest,
    ::testing::Values(DigitsCase{(70.0 - 32.0) / 1.8, 8, "21,111111"},
                      DigitsCase{1058626.8, 8, "1058626,8"}, DigitsCase{0.1 * 0.33, 8, "0,033"},
                      DigitsCase{-0.5, 8, "-0,5"}, DigitsCase{99999999.5, 8, "100000000"},
                      DigitsCase{123.456, 1, "100"}, DigitsCase{123.456, 0, "123,456"},
                      DigitsCase{0.1 + 0.2, 0, "0,30000000000000004"},
                      DigitsCase{(70.0 - 32.0) / 1.8, 0, "21,11111111111111"},
                      DigitsCase{100000, 0, "100000"}, DigitsCase{1e-5, 0, "1E-5"},
                      DigitsCase{-1.5e300, 0, "-1,5E300"}, DigitsCase{0.0, 0, "0"},
                      DigitsCase{kMax, 0, "1,7976931348623157E308"}, DigitsCase{kInf, 0, "INF"},
                      DigitsCase{kNaN, 8, "NAN"}));

// The result must equal the value exactly, which fifteen digits cannot guarantee: 0.1 + 0.2 needs
// seventeen to stay distinct from 0.3. The sign alternates with the index, so both signs meet all
// magnitudes from 1e-6 to 1e20.
TEST_F(NumberTextTest, ShortestTextsReadBackAsTheSameDouble) {
  std::mt19937_64 generator(7);
  std::uniform_real_distribution<double> power(-6.0, 20.0);
  for (int i = 0; i < 20000; ++i) {
    const double value = std::pow(10.0, power(generator)) * (i % 2 == 0 ? 1.0 : -1.0);
    const std::string text = FormatShortest(value, kScreenNumbers);
    ASSERT_EQ(ParseNumber(text, kScreenNumbers), value) << text;
  }
}

// --- ParseNumber --------------------------------------------------------------------------------

struct ParseNumberCase {
  // The row only views its text. String literals live for the whole run, but a view of a temporary
  // string would dangle by the time the test reads it.
  std::string_view text;
  char separator;
  std::optional<double> expected;
};

std::ostream& operator<<(std::ostream& out, const ParseNumberCase& c) {
  out << '"' << c.text << "\" separator '" << c.separator << "' -> ";
  if (c.expected) return out << Shortest(*c.expected);
  return out << "does not convert";
}

using ParseNumberTest = NumberTextTableTest<ParseNumberCase>;

// An empty expectation means the text is refused. Zeros compare equal whatever their sign, so the
// row for -1e-400 does not settle which zero is returned.
TEST_P(ParseNumberTest, ConvertsExactlyTheTextsOfTheGrammar) {
  EXPECT_EQ(ParseNumber(GetParam().text, Style()), GetParam().expected);
}

constexpr std::optional<double> kFails = std::nullopt;

// Blanks are accepted around the number but not inside, so 1 000 fails, and a second separator
// fails too. The mark may lead or trail as long as there is a digit, and an exponent letter must
// be followed by digits.
INSTANTIATE_TEST_SUITE_P(
    EditTextsWithTheComma, ParseNumberTest,
    ::testing::Values(ParseNumberCase{"12,5", ',', 12.5}, ParseNumberCase{"1e3", ',', 1000},
                      ParseNumberCase{"2,5E-1", ',', 0.25}, ParseNumberCase{"1e", ',', kFails},
                      ParseNumberCase{" 7 ", ',', 7}, ParseNumberCase{",", ',', kFails},
                      ParseNumberCase{"5,", ',', 5}, ParseNumberCase{",5", ',', 0.5},
                      ParseNumberCase{"-5", ',', -5}, ParseNumberCase{"-", ',', kFails},
                      ParseNumberCase{"1 000", ',', kFails}, ParseNumberCase{"1,2,3", ',', kFails},
                      ParseNumberCase{"+", ',', kFails}, ParseNumberCase{"", ',', kFails},
                      ParseNumberCase{"   ", ',', kFails}, ParseNumberCase{"1e400", ',', kFails},
                      ParseNumberCase{"1e5000", ',', kFails}, ParseNumberCase{"1.5", ',', kFails}));

// The two ends of the range are treated differently: 1E400 is too large and refused, while 1E-400
// is too small and becomes 0.
INSTANTIATE_TEST_SUITE_P(
    SettingsTextsWithThePoint, ParseNumberTest,
    ::testing::Values(ParseNumberCase{"1,5", '.', kFails}, ParseNumberCase{"1.5", '.', 1.5},
                      ParseNumberCase{" 1.5", '.', 1.5}, ParseNumberCase{"+1.5", '.', 1.5},
                      ParseNumberCase{"1.5E0", '.', 1.5}, ParseNumberCase{"15e-1", '.', 1.5},
                      ParseNumberCase{".5", '.', 0.5}, ParseNumberCase{"1E400", '.', kFails},
                      ParseNumberCase{"1E-400", '.', 0.0}, ParseNumberCase{"0.033", '.', 0.033},
                      ParseNumberCase{"-10", '.', -10}, ParseNumberCase{"1E-5", '.', 0.00001},
                      ParseNumberCase{"1.23456789012346E15", '.', 1.23456789012346e15}));

// Only the space counts as a blank; tab and newline are refused. So are inf, nan and 0x10, which
// strtod would accept, so handing the text straight to that function would break these rows.
INSTANTIATE_TEST_SUITE_P(
    SignsBlanksAndExponents, ParseNumberTest,
    ::testing::Values(ParseNumberCase{"  -2,5e1  ", ',', -25}, ParseNumberCase{"+,5", ',', 0.5},
                      ParseNumberCase{"-,", ',', kFails}, ParseNumberCase{"1E+2", ',', 100},
                      ParseNumberCase{"1e-", ',', kFails}, ParseNumberCase{"1E+", ',', kFails},
                      ParseNumberCase{",e5", ',', kFails}, ParseNumberCase{"00012", ',', 12},
                      ParseNumberCase{"e5", ',', kFails}, ParseNumberCase{"+-1", ',', kFails},
                      ParseNumberCase{"--1", ',', kFails}, ParseNumberCase{"1 e3", ',', kFails},
                      ParseNumberCase{"1e 3", ',', kFails}, ParseNumberCase{"1e3,5", ',', kFails},
                      ParseNumberCase{"1ee3", ',', kFails}, ParseNumberCase{"1e+-3", ',', kFails},
                      ParseNumberCase{"\t1", ',', kFails}, ParseNumberCase{"1\n", ',', kFails},
                      ParseNumberCase{"0x10", ',', kFails}, ParseNumberCase{"inf", ',', kFails},
                      ParseNumberCase{"nan", ',', kFails}, ParseNumberCase{"1d3", ',', kFails},
                      ParseNumberCase{"- 1", ',', kFails}, ParseNumberCase{"1,,", ',', kFails}));

// Two limits meet here. The value must fit a double, and the written exponent must lie within
// -4999 to 4999 whatever the digits are, so 0e4999 is 0 but 0e5000 is refused. Within that limit
// the number is judged as a whole: thirty decimal places and e30 cancel to 1. At the bottom,
// 2e-324 is less than half the smallest double and becomes 0.
INSTANTIATE_TEST_SUITE_P(
    RangeOfADouble, ParseNumberTest,
    ::testing::Values(ParseNumberCase{"1e308", ',', 1e308}, ParseNumberCase{"2e308", ',', kFails},
                      ParseNumberCase{"-1e400", ',', kFails},
                      ParseNumberCase{"1,7976931348623157e308", ',', kMax},
                      ParseNumberCase{"1,7976931348623159e308", ',', kFails},
                      ParseNumberCase{"4,9e-324", ',', kMinSubnormal},
                      ParseNumberCase{"1e-320", ',', 1e-320}, ParseNumberCase{"2e-324", ',', 0.0},
                      ParseNumberCase{"-1e-400", ',', 0.0},
                      ParseNumberCase{"0,0000000001e-315", ',', 0.0},
                      ParseNumberCase{"0,000000000000000000000000000001e30", ',', 1},
                      ParseNumberCase{"1000000000000000000000000e-24", ',', 1},
                      ParseNumberCase{"1e4999", ',', kFails}, ParseNumberCase{"1e-4999", ',', 0.0},
                      ParseNumberCase{"0e4999", ',', 0.0}, ParseNumberCase{"1e-5000", ',', kFails},
                      ParseNumberCase{"0e5000", ',', kFails},
                      ParseNumberCase{"1e99999999999999999999999999", ',', kFails},
                      ParseNumberCase{"1e-99999999999999999999999999", ',', kFails}));

// Above 2^53 neighbouring doubles are 2 apart, so odd integers are ties and go to the even
// mantissa: 9007199254740993 goes down to ...992, while 9007199254740995 goes up to ...996.
INSTANTIATE_TEST_SUITE_P(
    NearestDouble, ParseNumberTest,
    ::testing::Values(ParseNumberCase{"0,1", ',', 0.1}, ParseNumberCase{"0,3", ',', 0.3},
                      ParseNumberCase{"9007199254740993", ',', 9007199254740992.0},
                      ParseNumberCase{"9007199254740995", ',', 9007199254740996.0},
                      ParseNumberCase{"123456789012345678901234567890", ',', 1.2345678901234568e29},
                      ParseNumberCase{"2,2250738585072011e-308", ',', 2.2250738585072011e-308}));

using ParseNumberTextTest = NumberTextTest;

TEST_F(ParseNumberTextTest, ADigitFarBehindTheKeptOnesStillDecidesATie) {
  // 2^53 + 1 lies halfway between two doubles; any digit after it tips the rounding upward.
  const std::string tie = "9007199254740993," + std::string(2000, '0');
  // With zeros behind it the tie stands and goes to the even neighbour. A parser that keeps a
  // limited number of digits must still remember whether a dropped one was nonzero, or the next
  // check would give the same result.
  EXPECT_EQ(ParseNumber(tie, kScreenNumbers), 9007199254740992.0);
  EXPECT_EQ(ParseNumber(tie + "1", kScreenNumbers), 9007199254740994.0);
  const std::string long_integer = "9007199254740993" + std::string(1000, '0');
  // The same pair is repeated with the tail in the integer part and an exponent that moves the
  // mark back: 1000 zeros with e-1000, then one more digit with e-1001.
  EXPECT_EQ(ParseNumber(long_integer + "e-1000", kScreenNumbers), 9007199254740992.0);
  EXPECT_EQ(ParseNumber(long_integer + "1e-1001", kScreenNumbers), 9007199254740994.0);
}

TEST_F(ParseNumberTextTest, ShortTextsReadAsTheCorrectlyRoundedDouble) {
  // Plain digits below 2^53 and up to 15 digits with a small power of ten take shortcuts; near
  // and past their edges (16 to 20 digits, powers beyond 22) the general path takes over. All
  // must give the nearest double, with and without an exponent.
  std::uint64_t state = 88172645463325252ULL;
  // This is an xorshift generator, whose sequence depends on nothing but the starting state. That
  // state must not be zero, because shifting and xoring zero yields zero for ever.
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 200'000; ++i) {
    const int digits = 1 + static_cast<int>(next() % 20);
    std::string text;
    for (int d = 0; d < digits; ++d) text.push_back(static_cast<char>('0' + next() % 10));
    // The position runs from 0 to digits inclusive. 0 puts the mark in front, as in ,123, and
    // digits means no mark at all, which the condition below leaves out.
    const int point = static_cast<int>(next() % static_cast<std::uint64_t>(digits + 1));
    std::string typed = text;
    std::string reference = text;
    if (point < digits) {
      typed.insert(static_cast<std::size_t>(point), ",");
      reference.insert(static_cast<std::size_t>(point), ".");
    }
    double plain = 0;
    std::from_chars(reference.data(), reference.data() + reference.size(), plain);
    // from_chars gives the correctly rounded double for the same digits with a point, so equality
    // must be exact. The plain form is checked before the exponent is appended, because both
    // strings are then reused.
    ASSERT_EQ(ParseNumber(typed, kScreenNumbers), plain) << typed;
    ASSERT_EQ(ParseNumber("-" + typed, kScreenNumbers), -plain) << typed;
    // The exponent lies between -30 and 30, which falls on both sides of the limit of 22, the
    // largest power of ten a double holds exactly.
    const int exponent = static_cast<int>(next() % 61) - 30;
    typed += "e" + std::to_string(exponent);
    reference += "e" + std::to_string(exponent);
    double expected = 0;
    std::from_chars(reference.data(), reference.data() + reference.size(), expected);
    ASSERT_EQ(ParseNumber(typed, kScreenNumbers), expected) << typed;
    ASSERT_EQ(ParseNumber("-" + typed, kScreenNumbers), -expected) << typed;
  }
}

TEST_F(ParseNumberTextTest, EitherMarkReadsAPointOrAComma) {
  EXPECT_EQ(ParseNumberEitherMark("16500"), 16500.0);
  EXPECT_EQ(ParseNumberEitherMark("1.5"), 1.5);
  EXPECT_EQ(ParseNumberEitherMark("-1,5"), -1.5);
  EXPECT_EQ(ParseNumberEitherMark(",5e2"), 50.0);
  EXPECT_EQ(ParseNumberEitherMark("0.30000000000000004"), 0.30000000000000004);
  for (const char* text : {"1.2,3", "1,2.3", "1,,2", "1..2", "", "1.5x", "1;5"}) {
    EXPECT_EQ(ParseNumberEitherMark(text), std::nullopt) << text;
  }
}

// Length alone is no reason to refuse a text. Leading zeros, blanks and long fractions are read
// for their value, and the million nines fail because the number exceeds a double.
TEST_F(ParseNumberTextTest, LongTextsConvertByTheirValue) {
  EXPECT_EQ(ParseNumber(std::string(1'000'000, '9'), kScreenNumbers), std::nullopt);
  EXPECT_EQ(ParseNumber("0," + std::string(1'000'000, '0') + "1", kScreenNumbers), 0.0);
  EXPECT_EQ(ParseNumber("0," + std::string(1'000'000, '1'), kScreenNumbers), 1.0 / 9.0);
  EXPECT_EQ(ParseNumber(std::string(1'000'000, '0') + "42", kScreenNumbers), 42.0);
  EXPECT_EQ(
      ParseNumber(std::string(1'000'000, ' ') + "42" + std::string(1'000'000, ' '), kScreenNumbers),
      42.0);
  EXPECT_EQ(ParseNumber("1" + std::string(300, '0') + "e-300", kScreenNumbers), 1.0);
  // The limit on the exponent concerns its value, not its length, so a million leading zeros still
  // leave e3. In the next line the digits are nines, and the exponent must be refused without
  // overflowing the counter that collects it.
  EXPECT_EQ(ParseNumber("1e" + std::string(1'000'000, '0') + "3", kScreenNumbers), 1000.0);
  EXPECT_EQ(ParseNumber("1e" + std::string(1'000'000, '9'), kScreenNumbers), std::nullopt);
  // The first nonzero digit stands at place 1000001, so an exponent of 4999 cannot lift the number
  // out of underflow and the result is 0.
  EXPECT_EQ(ParseNumber("0," + std::string(1'000'000, '0') + "1e4999", kScreenNumbers), 0.0);
}

TEST_F(ParseNumberTextTest, OnlyDigitsConvertAlone) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    SCOPED_TRACE(byte);
    // The range comparison is used because it has no dependence on the locale and is defined for
    // bytes from 128 up, which may be negative as char.
    const bool digit = c >= '0' && c <= '9';
    EXPECT_EQ(ParseNumber(std::string(1, c), kScreenNumbers).has_value(), digit);
    // After a digit, a comma is a trailing mark and a space a trailing blank, so both still
    // convert. The point does not, as the screen style accepts the comma alone.
    EXPECT_EQ(ParseNumber("1" + std::string(1, c), kScreenNumbers).has_value(),
              digit || c == ',' || c == ' ');
  }
}

// A mark or an exponent letter without digits is no number, whichever reader takes the text and
// whichever mark it accepts: the window's edits, option values and table cells all refuse it.
TEST_F(ParseNumberTextTest, AMarkOrAnExponentWithoutDigitsDoesNotConvert) {
  // Both marks are tried as the accepted one, and the same texts go through ParseNumberEitherMark,
  // so the two readers cannot come to differ on what counts as a number.
  for (const char separator : {',', '.'}) {
    const NumberStyle style{separator};
    const std::string mark(1, separator);
    for (const std::string& text : std::initializer_list<std::string>{
             mark, "-" + mark, "+" + mark, " " + mark + " ", mark + "e5", "1e", "1E", "1e-", "1e+",
             "1" + mark + "e", mark + "5e", "-e1", "1e" + mark + "5"}) {
      SCOPED_TRACE(text);
      EXPECT_EQ(ParseNumber(text, style), std::nullopt);
      EXPECT_EQ(ParseNumberEitherMark(text), std::nullopt);
    }
    // A digit on either side of the mark is enough.
    EXPECT_EQ(ParseNumber("5" + mark, style), 5.0);
    EXPECT_EQ(ParseNumber("-" + mark + "5", style), -0.5);
    // The exponent may follow a number without integer digits: 0.5 times 10 is 5.
    EXPECT_EQ(ParseNumber(mark + "5e1", style), 5.0);
  }
}

TEST_F(ParseNumberTextTest, NulAndHighBytesDoNotConvert) {
  using namespace std::string_literals;
  // The s suffix keeps the NUL as part of the string. Built from a plain pointer, the text would
  // end at the NUL and read as a valid 1.
  EXPECT_EQ(ParseNumber("1\0"s, kScreenNumbers), std::nullopt);
  // The literal is split because a backslash zero directly followed by 1 would be read as a single
  // octal escape, one byte of value 1.
  EXPECT_EQ(ParseNumber("\0"
                        "1"s,
                        kScreenNumbers),
            std::nullopt);
  EXPECT_EQ(ParseNumber("1\0"
                        "5"s,
                        kScreenNumbers),
            std::nullopt);
  EXPECT_EQ(ParseNumber("1,5\xC2\xA0", kScreenNumbers), std::nullopt);   // no-break space
  EXPECT_EQ(ParseNumber("\xEF\xBC\x91", kScreenNumbers), std::nullopt);  // full-width digit one
  EXPECT_EQ(ParseNumber(std::string(100'000, '\xFF'), kScreenNumbers), std::nullopt);
  EXPECT_EQ(ParseNumber(std::string(100'000, '\0'), kScreenNumbers), std::nullopt);
  // The text ends where the view ends, not at a NUL behind it.
  const char buffer[] = "12345";
  // The array continues with 345, so a parser that looked for a terminating NUL would return
  // 12345.
  EXPECT_EQ(ParseNumber(std::string_view(buffer, 2), kScreenNumbers), 12.0);
}

TEST_F(ParseNumberTextTest, RandomBytesNeverBreakTheParsers) {
  using namespace std::string_literals;
  std::mt19937 generator(3);
  // Characters of the grammar dominate, so many random texts come close to a valid number and
  // reach deep into the parsers. The s suffix matters again: without it the alphabet would stop at
  // its NUL and lose the two high bytes.
  const std::string alphabet = "0123456789,.eE+- $xX\0\xFF\x80"s;
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 40);
  for (int i = 0; i < 100000; ++i) {
    std::string text;
    for (int n = length(generator); n > 0; --n) text.push_back(alphabet[pick(generator)]);
    const std::optional<double> number = ParseNumber(text, kScreenNumbers);
    // Most texts may convert or not. What is required is that a result is finite, as an overflow
    // must be reported by an empty optional and not by infinity.
    if (number) {
      EXPECT_TRUE(std::isfinite(*number)) << text;
    }
    (void)ParseInteger(text);
  }
}

// --- ParseInteger -------------------------------------------------------------------------------

struct ParseIntegerCase {
  std::string_view text;
  std::optional<std::int32_t> expected;
};

std::ostream& operator<<(std::ostream& out, const ParseIntegerCase& c) {
  out << '"' << c.text << "\" -> ";
  if (c.expected) return out << *c.expected;
  return out << "does not convert";
}

// Integer texts have no separator, so this fixture takes its rows directly and not through the
// table fixture, which needs one.
class ParseIntegerTest : public NumberTextTest,
                         public ::testing::WithParamInterface<ParseIntegerCase> {};

TEST_P(ParseIntegerTest, ConvertsOnlyAWholeThirtyTwoBitInteger) {
  EXPECT_EQ(ParseInteger(GetParam().text), GetParam().expected);
}

constexpr std::optional<std::int32_t> kNoInteger = std::nullopt;

INSTANTIATE_TEST_SUITE_P(DocumentedExamples, ParseIntegerTest,
                         ::testing::Values(ParseIntegerCase{"+3", 3}, ParseIntegerCase{"$A", 10},
                                           ParseIntegerCase{"0x0A", 10}, ParseIntegerCase{"-1", -1},
                                           ParseIntegerCase{"3x", kNoInteger},
                                           ParseIntegerCase{"2.5", kNoInteger},
                                           ParseIntegerCase{"", kNoInteger},
                                           ParseIntegerCase{"1", 1}, ParseIntegerCase{"0", 0},
                                           ParseIntegerCase{"12", 12}));

// Blanks are accepted in front but not behind, unlike in ParseNumber. Leading zeros do not count
// towards the size. The limits differ by sign: 2147483648 is refused, yet -2147483648 converts, so
// the sign has to be considered before the range is checked.
INSTANTIATE_TEST_SUITE_P(
    Decimal, ParseIntegerTest,
    ::testing::Values(ParseIntegerCase{"  12", 12}, ParseIntegerCase{"12 ", kNoInteger},
                      ParseIntegerCase{"1 2", kNoInteger}, ParseIntegerCase{" ", kNoInteger},
                      ParseIntegerCase{"+", kNoInteger}, ParseIntegerCase{"-", kNoInteger},
                      ParseIntegerCase{"- 1", kNoInteger}, ParseIntegerCase{"+-1", kNoInteger},
                      ParseIntegerCase{"-0", 0}, ParseIntegerCase{"2147483647", kInt32Max},
                      ParseIntegerCase{"2147483648", kNoInteger},
                      ParseIntegerCase{"-2147483648", kInt32Min},
                      ParseIntegerCase{"-2147483649", kNoInteger},
                      ParseIntegerCase{"99999999999999999999999", kNoInteger},
                      ParseIntegerCase{"0000000000000000000000000042", 42},
                      ParseIntegerCase{"-00000000000000000000000000002147483648", kInt32Min},
                      ParseIntegerCase{"\t1", kNoInteger}, ParseIntegerCase{"1e2", kNoInteger},
                      ParseIntegerCase{"00x1", kNoInteger}));

// Hexadecimal digits give the 32-bit pattern, not a magnitude, so $FFFFFFFF is -1 and $80000000
// the smallest integer. A sign in front of the prefix is therefore refused. The prefix may be $, x
// or 0x in either case, must appear once and needs at least one digit.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, ParseIntegerTest,
    ::testing::Values(ParseIntegerCase{"$FFFFFFFF", -1}, ParseIntegerCase{"$ffffffff", -1},
                      ParseIntegerCase{"$80000000", kInt32Min},
                      ParseIntegerCase{"$7FFFFFFF", kInt32Max}, ParseIntegerCase{"0X1f", 31},
                      ParseIntegerCase{"xff", 255}, ParseIntegerCase{"Xff", 255},
                      ParseIntegerCase{" $a", 10}, ParseIntegerCase{"$00000001", 1},
                      ParseIntegerCase{"$123456789", kNoInteger}, ParseIntegerCase{"$", kNoInteger},
                      ParseIntegerCase{"x", kNoInteger}, ParseIntegerCase{"0x", kNoInteger},
                      ParseIntegerCase{"$G", kNoInteger}, ParseIntegerCase{"$ A", kNoInteger},
                      ParseIntegerCase{"$A ", kNoInteger}, ParseIntegerCase{"-$A", kNoInteger},
                      ParseIntegerCase{"+0x1", kNoInteger}, ParseIntegerCase{"$$1", kNoInteger},
                      ParseIntegerCase{"0x0x1", kNoInteger}));

using ParseIntegerTextTest = NumberTextTest;

TEST_F(ParseIntegerTextTest, HostileTextsReturnWithoutConverting) {
  using namespace std::string_literals;
  EXPECT_EQ(ParseInteger(std::string(1'000'000, '0') + "7"), 7);
  EXPECT_EQ(ParseInteger("-" + std::string(1'000'000, '0') + "1"), -1);
  EXPECT_EQ(ParseInteger(std::string(1'000'000, '9')), std::nullopt);
  // Hexadecimal digits are limited by count, leading zeros included, so a million zeros are
  // refused although their value is 0. The decimal form above reads past as many zeros to the 7.
  EXPECT_EQ(ParseInteger("$" + std::string(1'000'000, '0')), std::nullopt);
  EXPECT_EQ(ParseInteger("1\0"s), std::nullopt);
  EXPECT_EQ(ParseInteger("\0"
                         "1"s),
            std::nullopt);
  EXPECT_EQ(ParseInteger("$A\0"s), std::nullopt);
  EXPECT_EQ(ParseInteger("\xEF\xBC\x91"), std::nullopt);
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    SCOPED_TRACE(byte);
    // A single $, x or sign is a prefix without digits, and a hexadecimal letter alone has no
    // prefix, so just the ten decimal digits convert.
    EXPECT_EQ(ParseInteger(std::string(1, c)).has_value(), c >= '0' && c <= '9');
  }
}

}  // namespace
}  // namespace zarvik
