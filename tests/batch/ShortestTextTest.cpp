// The shortest number texts of the batch output: identical to std::to_chars (fixed form from 1e-7
// up to below 1e21) for every kind of double.
#include "ShortestText.h"

#include "BatchTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace zarvik::batch {
namespace {

std::string Expected(double value) { return testing::ReferenceText(value); }

// WriteShortest returns the number of characters written. That count sets the string's length, so
// the test doesn't depend on a terminating zero in the buffer.
std::string Written(double value) {
  std::array<char, kShortestTextSize> buffer{};
  return {buffer.data(), WriteShortest(buffer.data(), value)};
}

TEST(ShortestText, WritesWhatToCharsWritesAtEveryBoundaryOfItsLayout) {
  constexpr double kMax = std::numeric_limits<double>::max();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // The list brackets each change of layout. 1e-7 and 9.999999999999999e20 are still in fixed
  // form, while 9.99e-8 and 1e21 are already in exponent form. 9007199254740992 is 2^53, above
  // which doubles are more than 1 apart. 1e-99 and 1e-100 move from two exponent digits to three,
  // and 5e-324 is the smallest subnormal.
  const double values[] = {0.0,
                           -0.0,
                           1,
                           -1,
                           7,
                           10,
                           100,
                           1000,
                           10000,
                           100000,
                           1e6,
                           123456,
                           1234567,
                           120000,
                           1.5e5,
                           0.1,
                           0.5,
                           0.25,
                           1e-3,
                           1e-4,
                           1e-5,
                           1.5e-5,
                           0.00012,
                           0.000123,
                           1.0 / 3,
                           2.0 / 3,
                           -12.25,
                           716.648138888889,
                           832009.5258627174,
                           0.22077000000000002,
                           1e15,
                           1e16,
                           1e17,
                           1e-7,
                           9.99e-8,
                           1.5e-7,
                           1e20,
                           9.999999999999999e20,
                           1e21,
                           1e22,
                           1e23,
                           9007199254740991.0,
                           9007199254740992.0,
                           9007199254740994.0,
                           123456789012345680000.0,
                           4503599627370496.5,
                           1e99,
                           1e100,
                           1.5e100,
                           1e-99,
                           1e-100,
                           1e-101,
                           5e-324,
                           2.2250738585072014e-308,
                           kMax,
                           -kMax,
                           std::numeric_limits<double>::min(),
                           kInfinity,
                           -kInfinity,
                           std::numeric_limits<double>::quiet_NaN()};
  for (const double value : values) EXPECT_EQ(Written(value), Expected(value)) << Expected(value);
  // The range runs past both ends of double on purpose: 10^-330 comes out as 0 and 10^310 as
  // infinity. The powers of two run from 2^-990 to 2^930 and stay finite.
  for (int power = -330; power <= 310; ++power) {
    const double ten = std::pow(10.0, power);
    const double two = std::ldexp(1.0, power * 3);
    // The neighbours of a power of ten need up to 17 digits where the power itself needs one. A
    // wrong rounding or digit count therefore shows up right beside a value that passes.
    for (const double value : {ten, std::nextafter(ten, 0.0), std::nextafter(ten, kInfinity), two,
                               std::nextafter(two, 0.0), 3 * two}) {
      ASSERT_EQ(Written(value), Expected(value)) << Expected(value);
    }
  }
}

TEST(ShortestText, WritesWhatToCharsWritesForRandomDoubles) {
  std::mt19937_64 random(20261216);
  std::uniform_real_distribution<double> typical(-1e7, 1e7);
  std::uniform_int_distribution<int> scale(-12, 12);
  for (int i = 0; i < 300000; ++i) {
    // Any 64-bit pattern may come up, including NaN, infinities and subnormals. Most of these lie
    // far outside the fixed range, so the next two values cover ordinary magnitudes.
    const double bits = std::bit_cast<double>(random());
    const double figure = typical(random) * std::pow(10.0, scale(random));
    // Rounding to three decimals gives short texts, which raw random doubles hardly ever have:
    // 12.3456 becomes 12346 / 1000 = 12.346.
    const double rounded = std::round(figure * 1000) / 1000;
    for (const double value : {bits, figure, rounded}) {
      ASSERT_EQ(Written(value), Expected(value)) << Expected(value);
    }
  }
}

}  // namespace
}  // namespace zarvik::batch
