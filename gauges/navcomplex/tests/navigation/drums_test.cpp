#include "navigation/drums.h"

#include <gtest/gtest.h>

#include <limits>

namespace navcomplex {
namespace {

TEST(Drums, DrumValuesRollWithTheLastTenthOfTheLowest) {
  struct Case {
    int64_t counter;
    std::array<int32_t, 5> drums;
  };
  const Case cases[] = {
      {12345, {345, 200, 100, 0, 0}},  // 012.3 km
      {1234, {234, 100, 0, 0, 0}},     // 001.2 km at scale 0.1
      {0, {0, 0, 0, 0, 0}},
      {1900, {900, 100, 0, 0, 0}},  // the lowest at 900: nothing rolls yet
      {1901, {901, 101, 0, 0, 0}},  // just above: the second drum starts to roll
      {1950, {950, 150, 0, 0, 0}},
      {1999, {999, 199, 0, 0, 0}},
      {2000, {0, 200, 0, 0, 0}},
      {9950, {950, 950, 50, 0, 0}},     // the third drum rolls behind a second at 900
      {99950, {950, 950, 950, 50, 0}},  // every drum between stands at 900
      {98950, {950, 850, 900, 0, 0}},   // the second drum at 800 stops the roll above it
      {1234567, {567, 400, 300, 200, 100}},
      {4294967295, {295, 700, 600, 900, 400}},      // the largest 32-bit counter
      {4294967296, {296, 700, 600, 900, 400}},      // and the smallest beyond it
      {12345678901, {901, 801, 700, 600, 500}},     // drums past the fifth are not shown
      {99999999950, {950, 950, 950, 950, 950}},
      {-5, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DrumValues(c.counter), c.drums) << c.counter;
  }
}

TEST(Drums, SplitSignedTruncatesTowardZeroOnOneSide) {
  struct Case {
    double value, scale;
    int32_t positive, negative;
  };
  const Case cases[] = {
      {-12345.0, 1.0, 0, 12345}, {-12345.0, 0.1, 0, 1234}, {-5.0, 1.0, 0, 5},
      {5.9, 1.0, 5, 0},          {0.0, 1.0, 0, 0},         {-0.5, 1.0, 0, 0},
  };
  for (const Case& c : cases) {
    int32_t positive = 77, negative = 77;
    SplitSigned(c.value, c.scale, positive, negative);
    EXPECT_EQ(positive, c.positive) << c.value;
    EXPECT_EQ(negative, c.negative) << c.value;
  }
}

TEST(Drums, ValueBeyondTheIntegerRangeLeavesTheCounter) {
  int32_t positive = 12, negative = 34;
  SplitSigned(1e12, 1.0, positive, negative);
  SplitSigned(std::numeric_limits<double>::quiet_NaN(), 1.0, positive, negative);
  EXPECT_EQ(positive, 12);
  EXPECT_EQ(negative, 34);
  int32_t counter = 2000;
  std::array<int32_t, 5> drums = DrumValues(2000);
  SetDrumCounter(-1e300, counter, drums);
  EXPECT_EQ(counter, 2000);
  EXPECT_EQ(drums, DrumValues(2000));
  SetDrumCounter(1950.7, counter, drums);
  EXPECT_EQ(counter, 1950);
  EXPECT_EQ(drums[1], 150);
}

TEST(Drums, RowKeyAsksForWorkOnlyWhenTheValueMoved) {
  // One key through a sequence of values: the first value is always worked (0 included, the
  // key's own starting value), a repeat never, a return to an earlier value always.
  struct Step {
    int64_t value;
    bool moved;
  };
  const Step steps[] = {
      {0, true},
      {0, false},
      {1950, true},
      {1950, false},
      {0, true},
      {1950, true},
      {-1, true},
      {std::numeric_limits<int64_t>::min(), true},
      {std::numeric_limits<int64_t>::max(), true},
      {std::numeric_limits<int64_t>::max(), false},
      {1950, true},
  };
  RowKey key;
  int i = 0;
  for (const Step& s : steps) {
    EXPECT_EQ(key.Moved(s.value), s.moved) << "step " << i << " value " << s.value;
    ++i;
  }
}

}  // namespace
}  // namespace navcomplex
