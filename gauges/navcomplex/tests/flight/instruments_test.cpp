// The flight instruments' formulas: the radio altimeters' height, knobs and pressure altitude;
// the attitude indicators' validity, sphere, bars and adjustment; the air-data instruments'
// airspeed, Mach sweep, critical sector and needles; the altimeters' counters, alert lamp, drums
// and knob acceleration.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "flight/air_instruments.h"
#include "flight/altimeters.h"
#include "flight/attitude.h"
#include "flight/radio_alt.h"
#include "frame/convert.h"

namespace navcomplex {
namespace {

// ---- radio altimeters ---------------------------------------------------------------------------

TEST(RadioAltimeter, HeightCases) {
  struct Case {
    RadioHeightInputs in;
    double height;
  } cases[] = {
      {{.powered = false, .raw = 300.0}, 0.0},
      {{.powered = true, .test = true, .raw = 300.0}, 15.0},
      {{.powered = true, .bank = 89.0, .raw = 0.0, .zeroOffset = 0.0}, 0.0},  // at 89: slant only
      {{.powered = true, .bank = 89.01, .raw = 0.0}, 850.0},
      {{.powered = true, .bank = 100.0, .raw = 0.0}, 850.0},
      {{.powered = true, .bank = 270.99, .raw = 0.0}, 850.0},
      {{.powered = true, .bank = 271.0, .raw = 0.0}, 0.0},
      {{.powered = true, .raw = 100.0, .zeroOffset = 1.5}, 98.5},
      {{.powered = true, .raw = 2.0, .zeroOffset = 2.0}, 0.0},  // calibrated on the ground
      {{.powered = true, .raw = 2.0, .zeroOffset = 2.5}, 0.0},  // never below 0
      {{.powered = true, .raw = 100.0, .zeroOffset = 0.0, .warmUp = 4000}, 850.0},
      {{.powered = true, .raw = 100.0, .zeroOffset = 0.0, .warmUp = 700}, 800.0},
  };
  // Unpowered reads 0, test 15; a bank strictly between 89 and 271 degrees reads 850; otherwise
  // raw less the zero offset, never below 0; a warm-up count of 4000 reads 850, one of 700 reads
  // 800.
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(RadioHeight(c.in), c.height)
        << "bank " << c.in.bank << " raw " << c.in.raw << " warm " << c.in.warmUp;
  }
  // Pitch and bank lengthen the slant path: 60 degrees of bank doubles it.
  RadioHeightInputs banked{.powered = true, .bank = 60.0, .raw = 100.0, .zeroOffset = 0.0};
  // 57.3 degrees per radian: cos(60 / 57.3) ≈ 0.4997, so 100 m reads about 200.1.
  EXPECT_NEAR(RadioHeight(banked), 100.0 / std::cos(60.0 / 57.3), 1e-9);
  // At 89.9 degrees the cosine, about 0.0017, is raised to 0.01, so 5 / 0.01 = 500.
  RadioHeightInputs pitched{.powered = true, .pitch = 89.9, .raw = 5.0, .zeroOffset = 0.0};
  EXPECT_DOUBLE_EQ(RadioHeight(pitched), 500.0);  // the cosine is held at 0.01
}

TEST(RadioAltimeter, DecisionHeightKnobWalksBothScales) {
  // Walks down until a step returns its input; that repeated final value is pushed too.
  std::vector<double> down;
  for (double v = 200.0, last = -1.0; v != last;) {
    last = v;
    v = DecisionHeightDown(v);
    down.push_back(v);
  }
  // From 200 the coarse scale goes by 10 to 100, then the fine one by 2.5.
  EXPECT_EQ(down[0], 190.0);
  EXPECT_EQ(down[9], 100.0);
  EXPECT_EQ(down[10], 97.5);
  EXPECT_EQ(down[down.size() - 2], 0.0);  // 2.5 -> 0, then it stays
  // 10 coarse steps, 40 fine steps from 100 to 0, and the one repeat: 51.
  EXPECT_EQ(down.size(), 10u + 40u + 1u);
  std::vector<double> up;
  for (double v = 0.0, last = -1.0; v != last;) {
    last = v;
    v = DecisionHeightUp(v);
    up.push_back(v);
  }
  // Up, 39 steps of 2.5 from 0 put 97.5 at index 38, then 100 and 110 on the coarse scale, ending
  // at the 750 stop.
  EXPECT_EQ(up[0], 2.5);
  EXPECT_EQ(up[38], 97.5);
  EXPECT_EQ(up[39], 100.0);
  EXPECT_EQ(up[40], 110.0);
  EXPECT_EQ(up.back(), 750.0);
  // Both ends are fixed points.
  EXPECT_EQ(DecisionHeightUp(750.0), 750.0);
  EXPECT_EQ(DecisionHeightDown(0.0), 0.0);
}

TEST(RadioAltimeter, PressureAltitudeAtSeaLevelAndAtThreeThousandMetres) {
  // The argument is the pressure times 16: 1013.2 × 16 reads 0 m, 701 × 16 about 3010 m.
  EXPECT_NEAR(PressureAltitude(1013.2 * 16.0), 0.0, 1e-9);
  EXPECT_NEAR(PressureAltitude(701.0 * 16.0), 3010.0, 20.0);
  EXPECT_GT(PressureAltitude(0.0), 3000.0);  // no pressure at all reads as high altitude
}

// ---- attitude indicators ------------------------------------------------------------------------

TEST(AttitudeIndicator, ValidOnlyWithAllFourConditions) {
  // Valid only for power 1, no pulse, test switch exactly 1 and no failure; each other row breaks
  // one.
  struct Case {
    int32_t power, pulse, test, failed;
    bool valid;
  } cases[] = {
      {1, 0, 1, 0, true},  {0, 0, 1, 0, false}, {1, 1, 1, 0, false},
      {1, 0, 0, 0, false}, {1, 0, 2, 0, false}, {1, 0, 1, 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AdiValid(c.power, c.pulse, c.test, c.failed), c.valid)
        << c.power << c.pulse << c.test << c.failed;
  }
}

// Offset = clamp(adjustment / 10 + pitch, ±40) × 1.5: -135 with -40 gives -53.5, held at -40 for
// -60; without adjustment 39.9 stays inside for 59.85.
TEST(AttitudeIndicator, SphereShiftsByATenthOfTheAdjustmentWithinFortyDegrees) {
  struct Case {
    double adjustment, pitch, offset;
  } cases[] = {
      {0.0, 0.0, 0.0},        {135.0, 0.0, 13.5 * 1.5}, {135.0, 10.0, 23.5 * 1.5},
      {135.0, 26.5, 60.0},    {135.0, 30.0, 60.0},      {-135.0, -26.5, -60.0},
      {-135.0, -40.0, -60.0}, {0.0, 39.9, 39.9 * 1.5},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(SphereOffset(c.adjustment, c.pitch), c.offset)
        << c.adjustment << " " << c.pitch;
  }
}

TEST(AttitudeIndicator, DirectorBarsParkWithoutSignalOrUnderTest) {
  // Pitch bar 7 per unit within ±70, -11 giving -77 held at -70; roll -2.8 per unit, -30 giving 84
  // held at 70; either flag parks pitch at -60 and roll at 60.
  EXPECT_EQ(PitchBarOffset(5.0, false, false), 35.0);
  EXPECT_EQ(PitchBarOffset(10.0, false, false), 70.0);
  EXPECT_EQ(PitchBarOffset(-11.0, false, false), -70.0);
  EXPECT_EQ(PitchBarOffset(5.0, true, false), -60.0);
  EXPECT_EQ(PitchBarOffset(5.0, false, true), -60.0);
  EXPECT_EQ(RollBarOffset(10.0, false, false), -28.0);
  EXPECT_EQ(RollBarOffset(-30.0, false, false), 70.0);
  EXPECT_EQ(RollBarOffset(10.0, true, false), 60.0);
  EXPECT_EQ(RollBarOffset(10.0, false, true), 60.0);
}

TEST(AttitudeIndicator, AdjustmentStepsByFiveWithinItsStops) {
  // Steps of 5 in the given direction, stopping at ±135 and moving off a stop the other way.
  EXPECT_EQ(AdjustmentStep(130.0, 1), 135.0);
  EXPECT_EQ(AdjustmentStep(135.0, 1), 135.0);
  EXPECT_EQ(AdjustmentStep(-130.0, -1), -135.0);
  EXPECT_EQ(AdjustmentStep(-135.0, -1), -135.0);
  EXPECT_EQ(AdjustmentStep(135.0, -1), 130.0);
}

// ---- air-data instruments -----------------------------------------------------------------------

TEST(AirspeedIndicator, DialLimitsAndNeedle) {
  // Knots times 1.852, held within 125..1000: 200 gives 370.4, 60 gives 111.12 read as 125, 600
  // gives 1111.2 read as 1000.
  EXPECT_EQ(AirspeedKmh(60.0), 125.0);
  EXPECT_DOUBLE_EQ(AirspeedKmh(200.0), 370.4);
  EXPECT_EQ(AirspeedKmh(600.0), 1000.0);
  EXPECT_EQ(AirspeedNeedle(125.0), -90.0);
}

TEST(MachMeter, TestSweepClimbsToPointEightAndComesBack) {
  // Test on: each step adds 0.02 until the offset reaches 0.3, after 15 steps (0.5 + 0.3 = 0.8 at
  // index 14), then holds.
  double offset = 0.0;
  std::vector<double> shown;
  for (int i = 0; i < 40; ++i) {
    offset = MachTestStep(0.5, offset, true);
    shown.push_back(0.5 + offset);
  }
  EXPECT_NEAR(shown[0], 0.52, 1e-12);
  EXPECT_NEAR(shown[14], 0.8, 1e-12);
  EXPECT_NEAR(shown.back(), 0.8, 1e-12);
  int ticks = 0;
  // Test off, the offset returns to 0 in 15 or 16 steps; the 100 cap keeps the loop finite if it
  // never does.
  while (offset != 0.0 && ticks < 100) {
    offset = MachTestStep(0.5, offset, false);
    ++ticks;
  }
  EXPECT_EQ(offset, 0.0);
  EXPECT_GE(ticks, 15);
  EXPECT_LE(ticks, 16);
  // Needle 36 + 360 × Mach within 360: 0.5 gives 216, 0.8 gives 324 with the switch on or off, 1.2
  // would give 468 and stops at 360; the 0.01 offset with the switch off is not added.
  EXPECT_DOUBLE_EQ(MachNeedle(0.5, 0.0, false), 216.0);
  EXPECT_DOUBLE_EQ(MachNeedle(0.5, 0.3, true), 324.0);
  EXPECT_DOUBLE_EQ(MachNeedle(0.5, 0.3, false), 324.0);  // still sweeping back
  EXPECT_DOUBLE_EQ(MachNeedle(0.5, 0.01, false), 216.0);
  EXPECT_EQ(MachNeedle(1.2, 0.0, false), 360.0);
}

// Target 13 for flaps strictly between 2 and 20; otherwise 12 below Mach 0.6, falling to 10.4 at
// 0.65 and 8.25 at 0.75.
TEST(AngleOfAttackIndicator, SectorTargetByFlapsAndMach) {
  struct Case {
    double flaps, mach, target;
  } cases[] = {
      {2.0, 0.3, 12.0},  {2.01, 0.3, 13.0}, {19.99, 0.3, 13.0}, {20.0, 0.3, 12.0},
      {28.0, 0.8, 12.0}, {35.0, 0.3, 12.0}, {0.0, 0.59, 12.0},  {0.0, 0.65, 10.4},
      {0.0, 0.75, 8.25}, {0.0, 0.6, 99.0},  {0.0, 0.7, 99.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(SectorTarget(c.flaps, c.mach, 99.0), c.target, 1e-9) << c.flaps << " " << c.mach;
  }
  // 0.03 a step toward the target; within 0.04 it lands on the target, at 0.05 it still moves
  // 0.03.
  EXPECT_NEAR(SectorStep(14.0, 12.0), 13.97, 1e-12);
  EXPECT_NEAR(SectorStep(12.0, 14.0), 12.03, 1e-12);
  EXPECT_EQ(SectorStep(12.04, 12.0), 12.0);
  EXPECT_NEAR(SectorStep(12.05, 12.0), 12.02, 1e-12);
}

TEST(AngleOfAttackIndicator, LoadFactorNeedle) {
  // (1 - g) × 45 within ±90: 2.4 gives -63, 5 would give -180 held at -90, -3 gives 180 held at
  // 90.
  EXPECT_EQ(GNeedle(1.0), 0.0);
  EXPECT_EQ(GNeedle(2.4), -63.0);
  EXPECT_EQ(GNeedle(5.0), -90.0);
  EXPECT_EQ(GNeedle(-3.0), 90.0);
}

TEST(TurnIndicator, NeedleWithinThirtyDegreesAndRestingUnpowered) {
  // 0.0735 degrees per unit within ±30: 100 gives 7.35; unpowered it rests at 0.
  EXPECT_DOUBLE_EQ(TurnNeedle(100.0, true), 7.35);
  EXPECT_EQ(TurnNeedle(1000.0, true), 30.0);
  EXPECT_EQ(TurnNeedle(-1000.0, true), -30.0);
  EXPECT_EQ(TurnNeedle(100.0, false), 0.0);
}

// ---- barometric altimeters ----------------------------------------------------------------------

TEST(ElectronicAltimeter, CounterReadingRoundsToFiveMetresOrFifteenFeet) {
  struct Case {
    double displayed;
    bool feet;
    int32_t reading;
  } cases[] = {
      {-7.0, false, 5},      {7.4, false, 5},      {7.6, false, 10},     {2.5, false, 0},
      {2.6, false, 5},       {1234.0, true, 1230}, {1237.6, true, 1245}, {1237.4, true, 1230},
      {-1234.0, true, 1230}, {0.0, false, 0},
  };
  // The magnitude rounds to 5 m or 15 ft, the sign left to the faces: 7.4 gives 5, 7.6 gives 10,
  // 2.5 goes down to 0; 1237.5 ft lies midway between 1230 and 1245, so 1237.4 goes down and
  // 1237.6 up.
  for (const auto& c : cases) {
    EXPECT_EQ(CounterReading(static_cast<int32_t>(std::trunc(c.displayed)), c.displayed, c.feet),
              c.reading)
        << c.displayed;
  }
  // At the ends of the 32-bit range the reading stays a multiple of the step that fits.
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // INT32_MIN's magnitude 2147483648 does not fit, so the reading is the largest multiple that
  // does: 2147483645 for 5, 2147483640 for 15.
  EXPECT_EQ(CounterReading(kMin, static_cast<double>(kMin), false), 2147483645);
  EXPECT_EQ(CounterReading(kMin, static_cast<double>(kMin), true), 2147483640);
  EXPECT_EQ(CounterReading(kMax, static_cast<double>(kMax) + 0.9, false), 2147483645);
  EXPECT_EQ(CounterReading(kMax, static_cast<double>(kMax), true), 2147483640);
  // 2147483640 is already a multiple of 5 and stays.
  EXPECT_EQ(CounterReading(kMax - 7, static_cast<double>(kMax - 7), false), 2147483640);
}

TEST(ElectronicAltimeter, AltitudeFacesBlankLeadingWindowsAndShowTheSign) {
  using F = std::array<uint8_t, 5>;  // units first
  // B, M and S name the blank, minus and bars faces for the table.
  constexpr uint8_t B = kFaceBlank, M = kFaceMinus, S = kFaceBars;
  struct Case {
    int32_t reading;
    bool positive;
    F faces;
  } cases[] = {
      {5, true, F{5, B, B, B, S}},     {5, false, F{5, M, B, B, S}},
      {95, true, F{5, 9, B, B, S}},    {95, false, F{5, 9, M, B, S}},
      {995, true, F{5, 9, 9, B, S}},   {995, false, F{5, 9, 9, M, S}},
      {9995, true, F{5, 9, 9, 9, B}},  {9995, false, F{5, 9, 9, 9, M}},
      {10000, true, F{0, 0, 0, 0, 1}}, {12345, false, F{5, 4, 3, 2, 1}},
  };
  // Below 10000 the top window shows bars unless the minus falls there; a negative reading puts
  // the minus just above its leading digit: 95 reads 5, 9, minus, blank, bars; from 10000 all five
  // windows hold digits.
  for (const auto& c : cases) EXPECT_EQ(AltitudeFaces(c.reading, c.positive), c.faces) << c.reading;
}

TEST(ElectronicAltimeter, PressureAndPreselectFaces) {
  using P = std::array<uint8_t, 4>;
  // Units first, 1013 gives 3, 1, 0, 1; only a zero thousands digit blanks, so 998 gives 8, 9, 9,
  // blank.
  EXPECT_EQ(PressureFaces(1013), (P{3, 1, 0, 1}));
  EXPECT_EQ(PressureFaces(998), (P{8, 9, 9, kFaceBlank}));
  using F = std::array<uint8_t, 5>;
  constexpr uint8_t B = kFaceBlank;
  // Rounds to 100 m or 1000 ft, an exact half going down: 1050 gives 1000, 1051 gives 1100;
  // windows above the leading digit blank, windows 2 to 4 below 100.
  EXPECT_EQ(PreselectFaces(0.0, false), (F{0, 0, B, B, B}));
  EXPECT_EQ(PreselectFaces(1050.0, false), (F{0, 0, 0, 1, B}));
  EXPECT_EQ(PreselectFaces(1051.0, false), (F{0, 0, 1, 1, B}));
  EXPECT_EQ(PreselectFaces(12000.0, false), (F{0, 0, 0, 2, 1}));
  // 304.8 m / 0.3048 = 1000 ft; 12496.8 m = 41000 ft.
  EXPECT_EQ(PreselectFaces(304.8, true), (F{0, 0, 0, 1, B}));  // 1000 ft
  EXPECT_EQ(PreselectFaces(12496.8, true), (F{0, 0, 0, 1, 4}));
}

// The faces as the altimeters took them before their digits came by constant division: each
// digit as value / place % 10 with the place a variable (the oracle, kept as it was).
namespace by_place {
// C++ division and % truncate toward zero, so a negative value gives negative digits that the cast
// wraps: -7 at place 1 becomes 249.
uint8_t Digit(int64_t value, int64_t place) { return static_cast<uint8_t>(value / place % 10); }

std::array<uint8_t, 5> AltitudeFaces(int32_t reading, bool positive) {
  std::array<uint8_t, 5> f{};
  // Digits for all five windows first; the sign and blank rules then overwrite the leading windows
  // by size.
  for (int i = 0, place = 1; i < 5; ++i, place *= 10) f[i] = Digit(reading, place);
  if (positive) {
    // Positive: bars stay in window 4 below 10000, with blanks between them and the leading digit.
    if (reading < 10) {
      f[4] = kFaceBars, f[3] = f[2] = f[1] = kFaceBlank;
    } else if (reading < 100) {
      f[4] = kFaceBars, f[3] = f[2] = kFaceBlank;
    } else if (reading < 1000) {
      f[4] = kFaceBars, f[3] = kFaceBlank;
    } else if (reading < 10000) {
      f[4] = kFaceBlank;
    }
  } else {
    // Negative: the minus takes the window just above the leading digit.
    if (reading < 10) {
      f[4] = kFaceBars, f[3] = f[2] = kFaceBlank, f[1] = kFaceMinus;
    } else if (reading < 100) {
      f[4] = kFaceBars, f[3] = kFaceBlank, f[2] = kFaceMinus;
    } else if (reading < 1000) {
      f[4] = kFaceBars, f[3] = kFaceMinus;
    } else if (reading < 10000) {
      f[4] = kFaceMinus;
    }
  }
  return f;
}

std::array<uint8_t, 4> PressureFaces(int32_t pressure) {
  std::array<uint8_t, 4> f{};
  for (int i = 0, place = 1; i < 4; ++i, place *= 10) f[i] = Digit(pressure, place);
  // Only the thousands window blanks on 0; lower zeros stay.
  if (f[3] == 0) f[3] = kFaceBlank;
  return f;
}

std::array<uint8_t, 5> PreselectFaces(double select, bool feet) {
  int64_t v = 0;
  const int64_t step = feet ? 1000 : 100;
  // A select that CheckedTrunc rejects counts as 0.
  if (!frame::CheckedTrunc(feet ? select / 0.3048 : select, v)) v = 0;
  // The remainder carries v's sign, so a negative never rounds away from zero: -1051 loses -51 to
  // -1000, while 1051 loses 51, over half, and goes up to 1100.
  const int64_t remainder = v % step;
  v -= remainder;
  if (remainder > step / 2) v += step;
  std::array<uint8_t, 5> f{};
  for (int i = 0, place = 1; i < 5; ++i, place *= 10) f[i] = Digit(v, place);
  // A negative v is below 100 and blanks windows 2 to 4.
  if (v < 100) {
    f[4] = f[3] = f[2] = kFaceBlank;
  } else if (v < 1000) {
    f[4] = f[3] = kFaceBlank;
  } else if (v < 10000) {
    f[4] = kFaceBlank;
  }
  return f;
}
}  // namespace by_place

// Every face equals the rule by place value: at each digit boundary from 0 to beyond five
// windows, either side of it, negative values (their remainders' bytes) and the integer limits.
TEST(ElectronicAltimeter, FacesEqualTheRuleByPlaceValue) {
  // The int32 limits, then for each power of ten up to 10^10 offsets around p, -p, 5p and -9p,
  // then a sweep by 7.
  std::vector<int64_t> values = {INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1};
  for (int64_t p = 1; p <= 10'000'000'000LL; p *= 10) {
    for (int64_t d : {-11, -10, -9, -1, 0, 1, 9, 10, 11}) {
      values.push_back(p + d);
      values.push_back(-(p + d));
      values.push_back(5 * p + d);
      values.push_back(-(9 * p + d));
    }
  }
  for (int64_t i = -1200; i <= 12345; i += 7) values.push_back(i);
  for (int64_t v : values) {
    // Values outside int32 test only PreselectFaces, which takes a double.
    if (v >= INT32_MIN && v <= INT32_MAX) {
      const auto r = static_cast<int32_t>(v);
      for (bool positive : {true, false}) {
        EXPECT_EQ(AltitudeFaces(r, positive), by_place::AltitudeFaces(r, positive)) << v;
      }
      EXPECT_EQ(PressureFaces(r), by_place::PressureFaces(r)) << v;
    }
    // Each value also with a fraction above and below and scaled by 0.3048.
    for (double select : {static_cast<double>(v), v + 0.4, v - 0.6, v * 0.3048}) {
      for (bool feet : {false, true}) {
        EXPECT_EQ(PreselectFaces(select, feet), by_place::PreselectFaces(select, feet))
            << select << (feet ? " ft" : " m");
      }
    }
  }
  // Huge, NaN and near-int64 selects must also agree, truncation failing or not.
  for (double select : {1e300, -1e300, std::nan(""), 9.2e18, -9.2e18}) {
    for (bool feet : {false, true}) {
      EXPECT_EQ(PreselectFaces(select, feet), by_place::PreselectFaces(select, feet)) << select;
    }
  }
}

TEST(ElectronicAltimeter, AlertLampByDistanceToThePreselect) {
  struct Case {
    double select, d;
    int32_t knobTicks, blink;
    int8_t lamp;
    bool shown;
  } cases[] = {
      {295.0, 1000.0, 0, 1, -1, true}, {300.0, 59.9, 0, 1, -1, false},
      {300.0, 59.9, 5, 1, -1, true},   {300.0, -59.9, 0, 0, -1, false},
      {300.0, 60.0, 0, 1, 0, true},    {300.0, 60.0, 0, 0, -1, true},
      {300.0, 149.9, 0, 1, 0, true},   {300.0, 150.0, 0, 0, 0, true},
      {300.0, -150.0, 0, 0, 0, true},
  };
  // Lamp -1 is off, 0 lit: within 60 m and no knob ticks the preselect hides, knob ticks show it;
  // from 60 to under 150 the lamp follows blink; at 150 either way it is lit with blink 0.
  for (const auto& c : cases) {
    const AlertLampState s = AlertLamp(c.select, c.d, c.knobTicks, c.blink);
    EXPECT_EQ(s.lamp, c.lamp) << c.select << " " << c.d;
    EXPECT_EQ(s.preselectShown, c.shown) << c.select << " " << c.d;
  }
}

TEST(MechanicalAltimeter, DrumsRollTogetherAcrossNine) {
  using D = std::array<int32_t, 4>;
  // Drum 0 holds value % 1000; each further drum its digit × 100, plus the roll when the drum
  // below sits past 900.
  EXPECT_EQ(DrumValues<4>(101325), (D{325, 100, 0, 100}));  // 1013.25 hPa
  // 1950: drum 0 is 950, 50 past 900, so the thousands 1 shows 100 + 50.
  EXPECT_EQ(DrumValues<4>(1950), (D{950, 150, 0, 0}));      // the tens roll with the units
  EXPECT_EQ(DrumValues<4>(9950), (D{950, 950, 50, 0}));     // and the hundreds past a 9
  EXPECT_EQ(DrumValues<4>(99950), (D{950, 950, 950, 50}));
  // 90950: the thousands drum shows 50, not 950, so the roll stops before the 9 above it.
  EXPECT_EQ(DrumValues<4>(90950), (D{950, 50, 900, 0}));  // a 0 between stops the roll
  EXPECT_EQ(DrumValues<4>(999901), (D{901, 901, 901, 901}));
  EXPECT_EQ(DrumValues<4>(9900), (D{900, 900, 0, 0}));  // at 900 nothing rolls
  using D3 = std::array<int32_t, 3>;
  // Three drums: 76050 gives 50, 6 × 100 and 7 × 100.
  EXPECT_EQ(DrumValues<3>(76050), (D3{50, 600, 700}));
}

// The drums as the place-value rule defines them, for any value, either sign: digit i of the
// rule is (value % 10p - value % p) / (p / 100) with p = 10^(i+2), then the roll.
template <std::size_t N>
std::array<int32_t, N> DrumsByThePlaceRule(int64_t value) {
  std::array<int32_t, N> d{};
  int64_t place = 1000;
  // Drum 0 keeps the value's sign, as % does.
  d[0] = static_cast<int32_t>(value % 1000);
  for (std::size_t i = 1; i < N; ++i) {
    // For 76050 and place 1000: (6050 - 50) / 10 = 600.
    d[i] = static_cast<int32_t>((value % (place * 10) - value % place) / (place / 100));
    place *= 10;
  }
  if (d[0] > 900) {
    const int32_t roll = d[0] - 900;
    for (std::size_t i = 1; i < N; ++i) {
      // The roll passes up only while the drum below ended at 900 + roll, a 9 that rolled; the
      // first digit drum always takes it.
      if (i != 1 && d[i - 1] != 900 + roll) break;
      d[i] += roll;
    }
  }
  return d;
}

// Every value gives the drums of the rule: around each roll and place boundary, far past the
// drums, at the 64-bit limits and below 0 (altitudes below -100000 m in tenths, settings below
// 0), and over a sweep.
TEST(MechanicalAltimeter, DrumsFollowThePlaceRuleForEveryValue) {
  std::vector<int64_t> values = {0,
                                 1,
                                 899,
                                 900,
                                 901,
                                 999,
                                 1000,
                                 1901,
                                 9901,
                                 99901,
                                 999901,
                                 9999999,
                                 10000000,
                                 123456789012,
                                 INT64_MAX,
                                 INT64_MAX - 98,
                                 -1,
                                 -901,
                                 -950,
                                 -1950,
                                 -999901,
                                 -123456789,
                                 INT64_MIN,
                                 INT64_MIN + 1};
  // Step 13 is coprime to 1000 and the sweep runs over a million, so every remainder of 1000 of
  // both signs occurs.
  for (int64_t v = -30011; v <= 1100000; v += 13) values.push_back(v);
  for (int64_t v : values) {
    EXPECT_EQ(DrumValues<3>(v), DrumsByThePlaceRule<3>(v)) << v;
    EXPECT_EQ(DrumValues<4>(v), DrumsByThePlaceRule<4>(v)) << v;
  }
}

TEST(AltimeterKnob, StepBecomesFiveAfterNinetyHeldTicksAndOneAfterTenIdle) {
  // ticks1 and ticks2 stand for a click's counters, set anew each held tick; repeat counts held
  // ticks and step is the current step.
  int32_t ticks1 = 0, ticks2 = 0, repeat = 0;
  int8_t step = 1;
  int fastAt = 0;
  for (int tick = 1; tick <= 95; ++tick) {
    ticks1 = 10;  // a click each tick
    ticks2 = 60;
    KnobAcceleration(ticks1, ticks2, repeat, step);
    // Step 5 first appears on the 91st held tick, when repeat reaches 91.
    if (step == 5 && fastAt == 0) fastAt = tick;
  }
  EXPECT_EQ(fastAt, 91);
  EXPECT_EQ(repeat, 91);
  // With no new click the counters are not reset; 8 calls keep step 5, the 9th returns it to 1 and
  // clears repeat.
  for (int tick = 1; tick <= 8; ++tick) KnobAcceleration(ticks1, ticks2, repeat, step);
  EXPECT_EQ(step, 5);
  KnobAcceleration(ticks1, ticks2, repeat, step);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(repeat, 0);
}

}  // namespace
}  // namespace navcomplex
