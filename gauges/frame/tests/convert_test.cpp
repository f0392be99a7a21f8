// The checked truncation against its definition: refuse what is not finite, truncate toward zero,
// accept exactly what then lies in the integer's range.
#include "frame/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace frame {
namespace {

// Reference rule for CheckedTrunc, which must agree on both the result and whether it succeeds. It
// writes out only on success, so a refused value leaves the caller's value as it was.
template <typename Int>
bool ByDefinition(double value, Int& out) {
  if (!std::isfinite(value)) return false;
  const double t = std::trunc(value);
  // Where long double is wider than double, the 64-bit bounds stay exact here; 2^63-1 would round
  // up to 2^63 as a double.
  const long double lo = static_cast<long double>(std::numeric_limits<Int>::min());
  const long double hi = static_cast<long double>(std::numeric_limits<Int>::max());
  // The check runs after truncation: -0.999999 truncates to -0.0, which lies in uint8's range, so
  // it is accepted as 0.
  if (t < lo || t > hi) return false;
  out = static_cast<Int>(t);
  return true;
}

// Values around each bound of each integer type, around zero and the other awkward ones.
std::vector<double> Probes() {
  std::vector<double> v = {0.0,
                           -0.0,
                           0.5,
                           -0.5,
                           0.999999,
                           -0.999999,
                           1.0,
                           -1.0,
                           -1.5,
                           2.75,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::lowest()};
  // 7, 8, 15, 16, 31, 32, 63 and 64 bits are the bounds of the tested widths. At 53 bits doubles
  // stop holding every integer, so 2^53 + 1 rounds back to 2^53.
  for (int bits : {7, 8, 15, 16, 31, 32, 53, 63, 64}) {
    const double p = std::ldexp(1.0, bits);
    for (double b : {p, -p, p - 1.0, -p - 1.0, -p + 1.0, p + 1.0}) {
      for (double d : {0.0, 0.5, -0.5, 0.25, -0.25, 1.0, -1.0}) v.push_back(b + d);
      // One representable step either side of each point, toward zero and away from it.
      v.push_back(std::nextafter(b, 0.0));
      v.push_back(std::nextafter(b, b > 0 ? 2.0 * b : -2.0 * std::fabs(b)));
    }
  }
  return v;
}

template <typename Int>
void ExpectAsDefined() {
  for (double value : Probes()) {
    SCOPED_TRACE(testing::Message() << value);
    // Both start at 7, so a refusal must leave got untouched exactly as the reference leaves
    // expected.
    Int expected = 7;
    Int got = 7;
    const bool expectedOk = ByDefinition(value, expected);
    EXPECT_EQ(CheckedTrunc(value, got), expectedOk);
    EXPECT_EQ(got, expected);
  }
}

TEST(CheckedTrunc, AcceptsAndTruncatesExactlyAsDefinedForEveryWidth) {
  ExpectAsDefined<int8_t>();
  ExpectAsDefined<uint8_t>();
  ExpectAsDefined<int16_t>();
  ExpectAsDefined<uint16_t>();
  ExpectAsDefined<int32_t>();
  ExpectAsDefined<uint32_t>();
  ExpectAsDefined<int64_t>();
  ExpectAsDefined<uint64_t>();
}

TEST(TruncToWord, WrapsNegativeValuesAndRefusesWhatDoesNotFit) {
  EXPECT_EQ(TruncToWord(-1.0), 0xFFFFFFFFu);
  EXPECT_EQ(TruncToWord(-1.9), 0xFFFFFFFFu);
  EXPECT_EQ(TruncToWord(-0.9), 0u);
  // 2^32 + 5.5 truncates to 2^32 + 5, which wraps to 5 modulo 2^32.
  EXPECT_EQ(TruncToWord(4294967296.0 + 5.5), 5u);
  // 2^63 and beyond count as not fitting, and give 0.
  EXPECT_EQ(TruncToWord(std::ldexp(1.0, 63)), 0u);
  EXPECT_EQ(TruncToWord(-std::ldexp(1.0, 63)), 0u);
  EXPECT_EQ(TruncToWord(std::numeric_limits<double>::quiet_NaN()), 0u);
}

}  // namespace
}  // namespace frame
