// The direction finders' formulas: channel frequency forms, the simulator's frequency words, the
// digit wheels, the loop's null and the needle's step by mode.
#include "navigation/ark.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace navcomplex {
namespace {

TEST(ArkFrequency, DecimalAndBcd32Forms) {
  struct Case {
    int hundreds, tens, units;
    int32_t decimal;
    uint32_t bcd;
  };
  const Case cases[] = {
      {4, 1, 40, 4140, 0x04140000u},    // 414.0 kHz, panel 1 left at start
      {3, 6, 80, 3680, 0x03680000u},    // 368.0 kHz
      {16, 9, 95, 16995, 0x16995000u},  // 1699.5 kHz, the top of the range
      {1, 0, 0, 1000, 0x01000000u},     // 100.0 kHz, the bottom
      {10, 0, 5, 10005, 0x10005000u},   // 1000.5 kHz: T 1, H 0, a lone tenths digit
      {2, 0, 0, 2000, 0x02000000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decimal);
    EXPECT_EQ(ArkDecimalFrequency(c.hundreds, c.tens, c.units), c.decimal);
    EXPECT_EQ(ArkBcd32Frequency(c.hundreds, c.tens, c.units), c.bcd);
  }
}

// The simulator's words as its tuning key leaves them decode back to the channel.
TEST(ArkFrequency, HostWordsDecodeToTenthsOfAKilohertz) {
  EXPECT_EQ(AdfHostDecimalFrequency(0x414, 0x000), 4140);
  EXPECT_EQ(AdfHostDecimalFrequency(0x699, 0x105), 16995);
  EXPECT_EQ(AdfHostDecimalFrequency(0x000, 0x005), 5);
  EXPECT_EQ(AdfHostDecimalFrequency(0, 0), 0);
}

TEST(ArkWheels, StepsWrapAtTheirEnds) {
  struct Case {
    int (*step)(int, int);
    int from, by, to;
  };
  const Case cases[] = {
      {ArkHundredsStep, 16, 1, 1}, {ArkHundredsStep, 1, -1, 16}, {ArkHundredsStep, 15, 1, 16},
      {ArkHundredsStep, 2, -1, 1}, {ArkTensStep, 9, 1, 0},       {ArkTensStep, 0, -1, 9},
      {ArkTensStep, 8, 1, 9},      {ArkUnitsStep, 95, 1, 0},     {ArkUnitsStep, 0, -1, 95},
      {ArkUnitsStep, 90, 1, 95},   {ArkUnitsStep, 5, -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.step(c.from, c.by), c.to) << c.from << " by " << c.by;
  }
}

TEST(ArkLoop, NullWithinTenDegreesOfTheBearingOrItsReciprocal) {
  struct Case {
    double needle, bearing;
    bool onStation;
  };
  const Case cases[] = {
      {90.0, 90.0, true},  {80.1, 90.0, true},   {80.0, 90.0, false},
      {99.9, 90.0, true},  {100.0, 90.0, false}, {270.0, 90.0, true},
      {260.5, 90.0, true}, {259.5, 90.0, false}, {355.0, 2.0, true},  // across north
      {185.0, 2.0, true},  {171.0, 2.0, false},  {-5.0, 0.0, true},   // a negative remainder
      {45.0, 0.0, false},  {170.0, 350.0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArkLoopOnStation(c.needle, c.bearing), c.onStation)
        << c.needle << " on " << c.bearing;
  }
}

TEST(AdfNeedle, CompassModeWandersWithoutAStationAndShowsOne) {
  const AdfStep start{100.0, 1};
  // A signal of 1.0 counts as none: the needle drifts by the wander and is not reduced.
  AdfStep s = AdfNeedleStep(1, {359.5, 0}, 40.0, 1.0, false, 0.75, 2.0);
  EXPECT_DOUBLE_EQ(s.needle, 360.25);
  s = AdfNeedleStep(1, start, 40.0, 1.01, false, 0.75, 2.0);
  EXPECT_DOUBLE_EQ(s.needle, 41.0);
  EXPECT_EQ(s.loopNull, 0);
  // The loop button turns it a degree a tick, reduced by 360.
  s = AdfNeedleStep(1, {359.5, 1}, 40.0, 5.0, true, 0.75, 2.0);
  EXPECT_DOUBLE_EQ(s.needle, 0.5);
  EXPECT_EQ(s.loopNull, 0);
}

TEST(AdfNeedle, AntennaModeHoldsTheNeedleAndClearsTheFlag) {
  const AdfStep s = AdfNeedleStep(2, {123.0, 1}, 40.0, 5.0, true, 0.75, 2.0);
  EXPECT_DOUBLE_EQ(s.needle, 123.0);
  EXPECT_EQ(s.loopNull, 0);
}

TEST(AdfNeedle, LoopModeTurnsOnlyWhileHeldAndFlagsTheNull) {
  AdfStep s = AdfNeedleStep(3, {79.0, 0}, 90.0, 5.0, true, 0.75, 2.0);
  EXPECT_DOUBLE_EQ(s.needle, 80.0);
  EXPECT_EQ(s.loopNull, 0);
  s = AdfNeedleStep(3, s, 90.0, 5.0, true, 0.75, 2.0);
  EXPECT_DOUBLE_EQ(s.needle, 81.0);
  EXPECT_EQ(s.loopNull, 1);
  s = AdfNeedleStep(3, s, 90.0, 5.0, false, 0.75, 2.0);
  EXPECT_DOUBLE_EQ(s.needle, 81.0);
  EXPECT_EQ(s.loopNull, 1);
  // A needle that wandered past 360 in compass mode comes back into range in loop mode.
  s = AdfNeedleStep(3, {725.0, 0}, 5.0, 5.0, false, 0.75, 2.0);
  EXPECT_DOUBLE_EQ(s.needle, 5.0);
  EXPECT_EQ(s.loopNull, 1);
}

TEST(AdfNeedle, OscillationOnAStationStaysWithinADegree) {
  for (int i = 0; i < 2000; ++i) {
    const double t = i * 0.37;
    EXPECT_LE(std::fabs(0.5 * ArkOscillation(1, t)), 1.0);
    EXPECT_LE(std::fabs(0.5 * ArkOscillation(2, t)), 1.0);
  }
  EXPECT_DOUBLE_EQ(ArkOscillation(1, 0.0), 0.0);
  EXPECT_DOUBLE_EQ(ArkWander(1, 0), 0.5 * (0.05 * 0.5 - 0.05 * 0.8));
  EXPECT_NE(ArkWander(1, 40), ArkWander(2, 40));
}

}  // namespace
}  // namespace navcomplex
