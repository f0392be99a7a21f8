// The autopilot warnings' formulas: bank limit, descent limit and warning, overspeed, fuel.
#include "flight/absu_warnings.h"

#include <gtest/gtest.h>

namespace navcomplex {
namespace {

// Exactly 250 m with the approach switch keeps the previous limit (33 stays 33, 15 stays 15).
// Below it gives 15 and above it gives 33, even at 200. Without the switch, speed decides: 300
// gives 15 and 300.1 gives 33.
TEST(AbsuWarningFormulas, BankLimitByApproachSwitchHeightAndSpeed) {
  struct Case {
    bool approach;
    double radioAltitude, ias, before, limit;
  };
  const Case cases[] = {
      {true, 249.9, 500.0, 33.0, 15.0}, {true, 250.0, 500.0, 33.0, 33.0},
      {true, 250.0, 500.0, 15.0, 15.0}, {true, 250.1, 200.0, 15.0, 33.0},
      {false, 10.0, 300.0, 33.0, 15.0}, {false, 10.0, 300.1, 15.0, 33.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BankLimitOf(c.approach, c.radioAltitude, c.ias, c.before), c.limit)
        << c.approach << " " << c.radioAltitude << " " << c.ias;
  }
}

// 200 m gives about -9.18 within 0.005, and 50 m gives exactly -7.0.
TEST(AbsuWarningFormulas, SinkLimitAt200MetresIsAbout918) {
  EXPECT_NEAR(SinkLimitOf(200.0), -9.18, 0.005);
  EXPECT_DOUBLE_EQ(SinkLimitOf(50.0), -7.0);
}

// Only a rate strictly beyond the limit warns: limit - 0.01 warns, the limit itself does not. The
// height band is open at both ends, so 50 and 600 m skip the test while 50.1 m runs it. With the
// gear handle at zero, any descent below 250 m warns, but level flight and the ground do not.
TEST(AbsuWarningFormulas, SinkWarningsBetween50And600MetresOrWithTheGearHandleAtZero) {
  const double limit = SinkLimitOf(200.0);
  struct Case {
    const char* what;
    bool gearZero;
    double radioAltitude, vs;
    bool onGround, warns;
  };
  const Case cases[] = {
      {"just beyond the limit", false, 200.0, limit - 0.01, false, true},
      {"at the limit", false, 200.0, limit, false, false},
      {"within the limit", false, 200.0, limit + 0.01, false, false},
      {"at 50 m no test", false, 50.0, -30.0, false, false},
      {"just above 50 m", false, 50.1, -30.0, false, true},
      {"at 600 m no test", false, 600.0, -30.0, false, false},
      {"on the ground", false, 200.0, -30.0, true, false},
      {"gear handle at zero, slow descent", true, 249.9, -0.1, false, true},
      {"gear handle at zero at 250 m", true, 250.0, -0.1, false, false},
      {"gear handle at zero, level", true, 100.0, 0.0, false, false},
      {"gear handle at zero on the ground", true, 100.0, -1.0, true, false},
  };
  // One limit, computed at 200 m, serves every case, so the other heights test only the band, not
  // the limit.
  for (const Case& c : cases) {
    EXPECT_EQ(SinkWarns(c.gearZero, c.radioAltitude, c.vs, limit, c.onGround), c.warns) << c.what;
  }
}

// Up to 7000 the chime needs IAS above 606, between the bands IAS above 581, and above 10300 Mach
// 0.87 regardless of IAS. At exactly 7000 and 10300, even 700 or 900 with Mach 0.9 stays silent.
TEST(AbsuWarningFormulas, OverspeedByAltitudeBand) {
  struct Case {
    double altitude, ias, mach;
    bool chime;
  };
  const Case cases[] = {
      {6999.0, 606.0, 0.0, false},  {6999.0, 606.1, 0.0, true},     {7000.0, 700.0, 0.9, false},
      {7000.1, 581.0, 0.0, false},  {7000.1, 581.1, 0.0, true},     {10299.9, 581.1, 0.0, true},
      {10300.0, 900.0, 0.9, false}, {10300.1, 900.0, 0.869, false}, {10300.1, 0.0, 0.87, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OverspeedOf(c.altitude, c.ias, c.mach), c.chime)
        << c.altitude << " " << c.ias << " " << c.mach;
  }
}

// Fuel is capacity times level/8388608 times both factors: full level gives 1000 units' worth,
// half level 500's, and zero capacity exactly 0.
TEST(AbsuWarningFormulas, FuelFromCapacityAndLevel) {
  EXPECT_NEAR(FuelKgOf(1000.0, 8388608.0), 1000.0 * 6.699219 * 0.453592, 1e-9);
  EXPECT_NEAR(FuelKgOf(1000.0, 4194304.0), 500.0 * 6.699219 * 0.453592, 1e-9);
  EXPECT_EQ(FuelKgOf(0.0, 8388608.0), 0.0);
}

}  // namespace
}  // namespace navcomplex
