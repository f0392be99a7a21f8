// The tuning panels' formulas: the saturating display conversion, the header texts and the
// coefficient file's bytes as the autopilot reads them back.
#include "flight/absu_tuning.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

#include "flight/absu_gains.h"

namespace navcomplex {
namespace {

// DisplayInt truncates toward zero, clamps to the int32 range and turns NaN into 0. The cases just
// inside and just beyond 2147483647 and -2147483648, plus ±1e300 and ±infinity, pin the clamp. The
// product 3000 × 1.03 is not exact in binary, yet it must still show 3090.
TEST(AbsuTuningDisplay, TruncatesTowardZeroAndSaturatesAtTheIntegerRange) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // The lowest value is spelled -2147483647 - 1 because the literal 2147483648 does not fit in
  // int, so -2147483648 would not be an int32 expression.
  const struct {
    double value;
    int32_t shown;
  } kCases[] = {
      {0.97, 0},
      {1.0, 1},
      {-1.9, -1},
      {3000.0 * 1.03, 3090},
      {2147483646.9, 2147483646},
      {2147483647.0, 2147483647},
      {2147483648.0, 2147483647},
      {1e300, 2147483647},
      {kInf, 2147483647},
      {-2147483648.0, -2147483647 - 1},
      {-2147483649.0, -2147483647 - 1},
      {-kInf, -2147483647 - 1},
      {kNan, 0},
  };
  // Streaming the input names the failing case, since the table itself has no labels.
  for (const auto& c : kCases) EXPECT_EQ(DisplayInt(c.value), c.shown) << c.value;
}

// Channels 0 to 11 each have a 65-character header, and out-of-range channels (-1, 12) get an
// empty string rather than null, so strlen and STREQ stay valid.
TEST(AbsuTuningHeaders, TwelveTextsOfSixtyFiveCharacters) {
  for (int channel = 0; channel < 12; ++channel) {
    EXPECT_EQ(std::strlen(ApServiceHeaderText(channel)), 65u) << channel;
  }
  EXPECT_STREQ(ApServiceHeaderText(11),
               "SystUlUpr    x_ny_1    met_ny_0  ---------- ---------- ----------");
  EXPECT_STREQ(ApServiceHeaderText(0),
               "   KREN     kren_kp    kren_kd    kren_ki     el_ogr             ");
  EXPECT_STREQ(ApServiceHeaderText(-1), "");
  EXPECT_STREQ(ApServiceHeaderText(12), "");
}

// Entry 3 takes 1/3, which has no short decimal form, so the exact array comparison proves the
// file carries every bit. Entry 0 keeps its built-in 3000.0, which the first-bytes check relies
// on.
TEST(AbsuTuningFile, WritesLittleEndianDoublesTheReaderTakesBack) {
  std::array<double, kGainTableSize> table = BuiltInGainTable();
  table[79] = -0.5;
  table[3] = 1.0 / 3.0;
  const std::string bytes = GainFileBytes(table);
  ASSERT_EQ(bytes.size(), kGainFileBytes);
  // kren_kp 3000.0 = 0x40A7700000000000, least significant byte first.
  const unsigned char kFirst[8] = {0, 0, 0, 0, 0, 0x70, 0xA7, 0x40};
  EXPECT_EQ(std::memcmp(bytes.data(), kFirst, 8), 0);
  std::array<double, kGainTableSize> back{};
  // The parser takes unsigned bytes, so the string's char data is reinterpreted over the same
  // length.
  ASSERT_TRUE(ParseGainTable(
      std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), back));
  EXPECT_EQ(back, table);
}

}  // namespace
}  // namespace navcomplex
