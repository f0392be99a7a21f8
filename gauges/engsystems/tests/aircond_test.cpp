// The air conditioning's formulas and tables on their own.
#include <gtest/gtest.h>

#include "aircond/bleed_lines.h"
#include "aircond/cabin.h"
#include "aircond/temp_regulator.h"

namespace engsystems {
namespace {

TEST(AircondBleed, RawPressureFollowsTheN2Bands) {
  const struct {
    double n2, pressure;
  } cases[] = {{0.0, 0.0},
               {59.99, 0.0},
               {60.0, 30.0},
               {70.0, 56.666666666666664},
               {77.99, 77.97333333333333},
               {78.0, 78.0},
               {100.0, 100.0}};
  // From 60 to 78 the raw pressure is 30 + (n2 - 60) * 48 / 18 (77.99 gives 77.973). From 78 up it
  // equals N2, and below 60 it is 0.
  for (const auto& c : cases) EXPECT_NEAR(BleedRawPressure(c.n2), c.pressure, 1e-9) << c.n2;
}

TEST(AircondDuctLine, PressureFactorIsZeroUpTo20AndEighteenFrom125) {
  const struct {
    double pressure, factor;
  } cases[] = {{-5.0, 0.0},   {20.0, 0.0},   {20.7, 0.12}, {72.5, 9.0},
               {125.0, 18.0}, {125.1, 18.0}, {300.0, 18.0}};
  // The factor runs linearly from 0 at 20 to 18 at 125, that is 18 / 105 per unit: 20.7 gives 0.7
  // * 18 / 105 = 0.12 and 72.5 gives 9. It is clamped to 0 below that range and to 18 above it.
  for (const auto& c : cases) {
    EXPECT_NEAR(PressureFactorFor(c.pressure), c.factor, 1e-9) << c.pressure;
  }
}

TEST(AircondRegulator, SetBandRoundsUpOnlyAboveHalfAStep) {
  const struct {
    double tReg, band;
  } cases[] = {{0.0, 0.0},   {2.5, 0.0},   {2.6, 5.0},   {12.5, 10.0},
               {12.6, 15.0}, {25.0, 25.0}, {27.6, 25.0}, {80.0, 25.0}};
  // Bands are steps of 5 capped at 25: exactly half a step stays down (12.5 gives 10, 2.5 gives
  // 0), just over goes up (12.6 gives 15), and 27.6 or 80 give 25.
  for (const auto& c : cases) EXPECT_EQ(SetBandFor(c.tReg), c.band) << c.tReg;
}

// Each flow range and ground state at its outside-temperature bounds: at a bound, just above it.
TEST(AircondRegulator, DuctTargetMinimumByFlowBandAndOutsideTemperature) {
  // DuctTargetMinimum returns kPrev where no rule applies, as band 12.5 does, since it is not a
  // multiple of 5.
  constexpr double kPrev = -99.0;
  const struct {
    double band, flow, tout;
    bool airborne;
    double target;
  } cases[] = {
      // More than 3.0: the band, 5 more on a hot ground, 5 for band 0 on a hot flight.
      {10.0, 3.01, 25.0, true, 10.0},
      {0.0, 3.01, 25.01, true, 5.0},
      {10.0, 3.01, 25.01, true, 10.0},
      {10.0, 3.01, 25.0, false, 10.0},
      {10.0, 3.01, 25.01, false, 15.0},
      // 1.5 to 3.0 airborne.
      {0.0, 3.0, 15.0, true, 0.0},
      {5.0, 3.0, 15.01, true, 10.0},
      {15.0, 3.0, 25.0, true, 15.0},
      {20.0, 3.0, 25.0, true, 25.0},
      {25.0, 3.0, 25.0, true, 30.0},
      {15.0, 1.51, 25.01, true, 20.0},
      {5.0, 1.51, 30.0, true, 10.0},
      // 1.5 to 3.0 on the ground, by band.
      {5.0, 2.0, -5.0, false, 10.0},
      {5.0, 2.0, -4.99, false, 15.0},
      {5.0, 2.0, 25.0, false, 20.0},
      {5.0, 2.0, 25.01, false, 45.0},
      {10.0, 2.0, 5.0, false, 15.0},
      {10.0, 2.0, 5.01, false, 20.0},
      {10.0, 2.0, 25.01, false, 50.0},
      {15.0, 2.0, -5.0, false, 15.0},
      {15.0, 2.0, 15.0, false, 20.0},
      {20.0, 2.0, 15.01, false, 30.0},
      {25.0, 2.0, -5.0, false, 25.0},
      {25.0, 2.0, 25.0, false, 35.0},
      {12.5, 2.0, 0.0, false, kPrev},  // no rule: the previous value stays
      // 1.5 or less.
      {10.0, 1.5, 5.0, true, 10.0},
      {10.0, 1.5, 5.01, true, 15.0},
      {10.0, 1.5, 25.0, true, 20.0},
      {15.0, 1.5, 25.0, true, 20.0},
      {15.0, 1.5, 25.01, true, 25.0},
      {0.0, 1.5, -5.0, false, 20.0},
      {0.0, 1.5, 5.0, false, 25.0},
      {0.0, 1.5, 15.0, false, 30.0},
      {0.0, 1.5, 25.0, false, 35.0},
      {0.0, 0.0, 25.01, false, 45.0},
  };
  for (const auto& c : cases) {
    // Each bound is tested at the bound and 0.01 above it, so these rows also fix which side of
    // each bound is inclusive.
    EXPECT_EQ(DuctTargetMinimum(kPrev, c.band, c.flow, c.tout, c.airborne), c.target)
        << "band " << c.band << " flow " << c.flow << " tout " << c.tout << " airborne "
        << c.airborne;
  }
}

TEST(AircondRegulator, ZoneCorrectionIsALineThroughItsTable) {
  const struct {
    double tout, correction;
  } cases[] = {{-70.0, 30.0}, {-60.0, 25.0}, {-45.0, 20.0}, {-25.0, 15.0},
               {0.0, 5.0},    {2.0, 3.0},    {5.0, 0.0}};
  // The value at 2 (3.0) is interpolated between the points at 0 (5) and 5 (0).
  for (const auto& c : cases) {
    EXPECT_NEAR(ZoneTemperatureCorrection(c.tout), c.correction, 1e-12) << c.tout;
  }
}

TEST(AircondCabin, PressureTableBothWaysAndBeyondItsEnds) {
  const struct {
    double altitude, pressure;
  } cases[] = {{-100.0, 1.0118}, {0.0, 1.0},         {1000.0, 0.8868},  {1250.0, 0.86055},
               {3000.0, 0.6917}, {12500.0, 0.17665}, {20000.0, 0.0538}, {25000.0, -0.0111}};
  for (const auto& c : cases) {
    EXPECT_NEAR(CabinPressureAt(c.altitude), c.pressure, 1e-12) << c.altitude;
    // The inverse uses the same table read the other way, so every altitude must come back from
    // its pressure within 1e-6.
    EXPECT_NEAR(CabinAltitudeAt(c.pressure), c.altitude, 1e-6) << c.pressure;
  }
}

TEST(AircondCabin, RegulatorRateIsCappedByTheAltitudeErrorBand) {
  constexpr double kHigh = 6000.0;  // above 4000 m: no descent shortcut
  const struct {
    // When climbing, the rate is v capped by the error band: 1/6 above 150, 5/36 above 100 up to
    // 150, 1/9 above 30 up to 100, and 1/12 at 30 or less. A smaller v passes through, as 0.05
    // does, and an error of 0 or below gives 0.
    double v, e, altitude, outside, cabin, rate;
  } cases[] = {
      {0.2, 120.0, kHigh, 0.4, 0.8, 0.1388888888888889},
      {0.2, 0.0, kHigh, 0.4, 0.8, 0.0},
      {0.2, -5.0, kHigh, 0.4, 0.8, 0.0},
      {0.2, 151.0, kHigh, 0.4, 0.8, 0.16666666666666666},
      {0.2, 150.0, kHigh, 0.4, 0.8, 0.1388888888888889},
      {0.2, 100.0, kHigh, 0.4, 0.8, 0.1111111111111111},
      {0.2, 30.0, kHigh, 0.4, 0.8, 0.08333333333333333},
      {0.05, 30.0, kHigh, 0.4, 0.8, 0.05},
      // Descending: a fixed magnitude, or one in proportion to a fast descent.
      {-0.2, -120.0, kHigh, 0.4, 0.8, -0.1388888888888889},
      {-0.2, -30.0, kHigh, 0.4, 0.8, -0.08333333333333333},
      {-0.2, 10.0, kHigh, 0.4, 0.8, 0.0},
      {-1.0, -200.0, kHigh, 0.4, 0.8, -0.15},
      // Low and with more pressure outside: the aircraft's rate, not below -1/6.
      {-0.1, 500.0, 3999.0, 0.9, 0.8, -0.1},
      {-0.5, 500.0, 3999.0, 0.9, 0.8, -0.16666666666666666},
      {0.0, 500.0, kHigh, 0.4, 0.8, 0.0},
  };
  for (const auto& c : cases) {
    // The 1e-15 tolerance requires the exact fractions (5/36, 1/12, 1/6), not merely nearby
    // values.
    EXPECT_NEAR(RegulatorRateFor(c.v, c.e, c.altitude, c.outside, c.cabin), c.rate, 1e-15)
        << "v " << c.v << " e " << c.e;
  }
}

}  // namespace
}  // namespace engsystems
