// The input stage through the stand-in: what the models find in their globals once the master
// update runs (from its tenth run on).
#include <gtest/gtest.h>

#include "engsystems_test.h"

namespace engsystems {
namespace {

TEST_F(EngsystemsTest, InputsAreConvertedIntoTheModelsUnits) {
  SetToken(341, -70.0);  // outside air, deg C
  SetToken(61, 100.0);   // indicated airspeed, kt
  SetToken(551, -5.0);   // ground speed, ft/s
  SetToken(2, 256.0 * 150.0);
  SetToken(342, 1013.0 * 16.0);
  SetToken(732, 2048.16064453125 * 210.0);
  SetToken(567, 1000.0);  // exhaust gas, Rankine
  SetToken(638, 1000.0);  // fuel flow, lb/h
  SetToken(307, 6.0);     // an enumeration token
  SetToken(60, 1.0);
  PassStartup();
  Tick();
  EXPECT_EQ(P("OutsideAirTemp"), -65.0);
  EXPECT_DOUBLE_EQ(P("IndicatedAirspeedKmh"), 185.2);
  EXPECT_EQ(P("GroundSpeedKmh"), 0.0);
  EXPECT_DOUBLE_EQ(P("GroundElevation"), 150.0);
  EXPECT_DOUBLE_EQ(P("SimHydraulicPressure1"), 210.0);
  EXPECT_NEAR(P("EgtEngine1"), (-273.0 + 65.0) + ((1000.0 - 459.67) - 32.0) * 5.0 / 9.0, 1e-9);
  EXPECT_DOUBLE_EQ(P("FuelFlowEngine1"), 453.0);
  EXPECT_EQ(P("SimToken307"), 6);
  EXPECT_EQ(P("OnGround"), 1);
  EXPECT_DOUBLE_EQ(P("AmbientPressureMmHg"), 760.0);
}

TEST_F(EngsystemsTest, TickStepAndPauseFollowTheCounterAndTheClock) {
  PassStartup();
  Tick(2);
  EXPECT_DOUBLE_EQ(P("TickDeltaSeconds"), 1.0 / 18.0);
  EXPECT_EQ(P("SimPaused"), 0);
  // Simulation time standing still is a pause.
  const double now = host().SimSeconds();
  SetToken(604, now);
  Tick();
  SetToken(604, now);
  Tick();
  EXPECT_EQ(P("SimTimeDelta"), 0.0);
  EXPECT_EQ(P("SimPaused"), 1);
  // A counter that went back: nothing runs on the way down, and the next run's step is
  // negative.
  const double counter = Token(1);
  SetToken(1, counter - 10);
  host().Poll();
  Tick();
  EXPECT_DOUBLE_EQ(P("TickDeltaSeconds"), -9.0 / 18.0);
}

TEST_F(EngsystemsTest, HighestN2TiesGoToTheLowerEngine) {
  SetToken(627, 50.0);
  SetToken(646, 60.0);
  SetToken(665, 60.0);
  SetToken(645, 21.0);  // N1 of engine 2
  SetToken(652, 7.0);
  PassStartup();
  Tick();
  EXPECT_EQ(P("MaxN2"), 60.0);
  EXPECT_EQ(P("MaxN2N1"), 21.0);
  EXPECT_EQ(P("MaxN2Token"), 7.0);
}

TEST_F(EngsystemsTest, AltitudeAverageTakesFiftyFourTicks) {
  SetToken(73, 540.0);
  PassStartup();
  Tick(53);
  EXPECT_NEAR(P("AltitudeAvg"), 530.0, 1e-9);
  Tick();
  EXPECT_NEAR(P("AltitudeAvg"), 540.0, 1e-9);
  Tick(100);
  EXPECT_NEAR(P("AltitudeAvg"), 540.0, 1e-9);
}

TEST_F(EngsystemsTest, SlewedInputsMoveAtTheirRate) {
  SetToken(907, 1.0);
  PassStartup();
  Tick();
  EXPECT_NEAR(P("SimToken907Slewed"), 0.123, 1e-12);
  Tick(7);
  EXPECT_NEAR(P("SimToken907Slewed"), 0.984, 1e-12);
  Tick();
  EXPECT_EQ(P("SimToken907Slewed"), 1.0);
}

TEST_F(EngsystemsTest, HostStateWordIsReadInPhaseOneAndEveryTick) {
  host().SetHostState(2);
  Tick(4);
  EXPECT_EQ(P("HostStateValue"), 2);
  EXPECT_EQ(P("HostStateFlag"), 1);
  EXPECT_EQ(P("HostStateFlagPrevious"), 1);
  host().SetHostState(3);
  Tick(6);
  EXPECT_EQ(P("HostStateValue"), 3);
  EXPECT_EQ(P("HostStateFlag"), 0);
}

TEST_F(EngsystemsTest, TheCockpitWindowIsReadFromItsNamedVariable) {
  EXPECT_EQ(Named("KlappfensterAgree"), 0.0);  // made at init when missing
  SetToken(342, 16208.0);  // sea level: no cabin differential holds the window shut
  PassStartup();
  Tick();
  EXPECT_EQ(Slot(51), 1.0);
  SetNamed("KlappfensterAgree", 1.0);
  Tick();
  EXPECT_EQ(P("WindowAgree"), 1);
  EXPECT_EQ(Slot(51), 0.0);
}

}  // namespace
}  // namespace engsystems
