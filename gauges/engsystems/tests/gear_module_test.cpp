// The gear control through the stand-in: the state machine on the ground and in flight, the
// simulator's gear key taken back into a tap step, the drain of the hydraulic systems, the leg
// locks, the warning, the gauges and the saved tap.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engsystems_test.h"

namespace engsystems {
namespace {

using simhost::MouseEvent;

constexpr uint32_t kKeyUp = 0x1021F, kKeyDown = 0x10220;
constexpr double kKmh = 1.0 / 1.852;  // token 61 per km/h
constexpr int kUp = 256, kDown = 257, kNeutral = 258;
constexpr int kAreaTapUp = 0, kAreaTapNeutral = 1, kAreaTapDown = 2;

class Gear : public EngsystemsTest {
 protected:
  void SetUp() override {
    EngsystemsTest::SetUp();
    SetToken(331, 16383);  // the handle down
    Legs(16383);
    SetToken(60, 1);  // on the ground
    PassStartup();
    ASSERT_TRUE(OpenGauge("GearMainTap"));
  }
  void Legs(double position) {
    for (uint32_t leg : {332u, 333u, 334u}) SetToken(leg, position);
  }
  void Airborne(double kmh) {
    SetToken(60, 0);
    SetToken(61, kmh * kKmh);
  }
  void Tap(int area) { Click("GearMainTap", Area(area), MouseEvent::kLeft); }
  void LegStates(int nose, int left, int right) {
    EXPECT_EQ(P("GearLegState1"), nose);
    EXPECT_EQ(P("GearLegState2"), left);
    EXPECT_EQ(P("GearLegState3"), right);
  }
};

TEST_F(Gear, StartsDownLockedWithTheTapNeutral) {
  Tick();
  EXPECT_EQ(P("GearState"), 1);
  LegStates(2, 2, 2);
  EXPECT_EQ(Slot(23), kNeutral);
  EXPECT_EQ(Slot(91), 2.0);
  EXPECT_EQ(Element("GearMainTap", 1).value, 1.0);
}

TEST_F(Gear, OnTheGroundTapsChangeNothingAndTheHandleIsHeld) {
  SetP("mfHS1P", 210.0);
  Tap(kAreaTapUp);
  EXPECT_EQ(P("GearTapPosition"), kUp);
  EXPECT_EQ(Element("GearMainTap", 1).value, 0.0);
  Tick(10);
  EXPECT_EQ(P("GearState"), 1);
  EXPECT_EQ(Token(331), 16383.0);
  EXPECT_EQ(KeyCount(kKeyUp), 0u);
  EXPECT_EQ(Slot(23), kUp);
  // Below 150 km/h in the air it stands still too.
  Airborne(149.0);
  Tick(3);
  EXPECT_EQ(P("GearState"), 1);
  // From 150 km/h with system 1 at 140 the tap acts.
  Airborne(150.0);
  SetP("mfHS1P", 140.0);
  Tick();
  EXPECT_EQ(P("GearState"), 2);
  EXPECT_EQ(Token(331), 0.0);
}

// The simulator's own gear key: the handle goes back on the tick the module sees it, and four
// ticks after the next one found the command the tap takes one toggle step.
TEST_F(Gear, TheSimulatorsGearKeyIsTakenBackAndStepsTheTap) {
  const int steps[] = {kUp, kNeutral, kDown, kNeutral};
  for (int expected : steps) {
    SetToken(331, Token(331) >= 10000 ? 0 : 16383);
    Tick();
    EXPECT_EQ(Token(331), 16383.0);
    EXPECT_EQ(P("GearCorrectionPending"), 1);
    Tick(4);
    EXPECT_NE(P("GearTapPosition"), expected);
    Tick();
    EXPECT_EQ(P("GearTapPosition"), expected);
  }
  EXPECT_EQ(KeyCount(kKeyDown), 4u);
}

// With buttons assigned to gear up and down, their edges step the tap: down pressed moves neutral
// to down, released back to neutral, up pressed neutral to up; the toggle button is not heard.
TEST_F(Gear, AssignedButtonsStepTheTapOnTheirEdges) {
  std::string error;
  for (const char* name :
       {"GEAR_KEY_UP_ON", "GEAR_KEY_DOWN_ON", "GEAR_KEY_UP", "GEAR_KEY_DOWN", "GEAR_KEY_TOGGLE"}) {
    ASSERT_TRUE(host().PublishStandIn(name, 0, true, &error)) << error;
  }
  SetPublished("GEAR_KEY_UP_ON", 1);
  SetPublished("GEAR_KEY_DOWN_ON", 1);
  Tick();
  const struct {
    const char* button;
    double state;
    int tap;
  } steps[] = {{"GEAR_KEY_DOWN", 1, kDown},
               {"GEAR_KEY_DOWN", 0, kNeutral},
               {"GEAR_KEY_TOGGLE", 1, kNeutral},
               {"GEAR_KEY_UP", 1, kUp},
               {"GEAR_KEY_DOWN", 1, kUp}};  // down pressed moves only a neutral tap
  for (const auto& s : steps) {
    const double before = P("GearTapPosition");
    SetPublished(s.button, s.state);
    Tick(4);  // found on the first tick, applied on the fourth after it
    EXPECT_EQ(P("GearTapPosition"), before) << s.button << " " << s.state;
    Tick();
    EXPECT_EQ(P("GearTapPosition"), s.tap) << s.button << " " << s.state;
  }
}

TEST_F(Gear, RetractingAndExtendingInFlight) {
  Airborne(200.0);
  SetP("mfHS1P", 210.0);
  Tick();
  Tap(kAreaTapUp);
  Tick();
  EXPECT_EQ(P("GearState"), 2);
  EXPECT_EQ(KeyCount(kKeyUp), 1u);
  EXPECT_EQ(Token(331), 0.0);
  LegStates(0, 0, 0);
  // While it moves, system 1 loses 45 a second on top of everything else.
  Tick();
  EXPECT_EQ(P("GearDrain[0]"), 1);
  SetP("mfHS1P", 200.0);
  SetP("HYDRO_SET_1_P", 200.0);
  Tick();
  EXPECT_NEAR(P("mfHS1P"), 200.0 - 45.0 / 18.0, 1e-9);
  // The legs lock up one by one as the simulator shows them retracted.
  SetToken(332, 0);
  SetToken(333, 100);
  Tick();
  LegStates(1, 0, 0);
  EXPECT_EQ(P("GearState"), 2);
  Legs(0);
  Tick();
  LegStates(1, 1, 1);
  Tick();
  EXPECT_EQ(P("GearState"), 3);
  Tick();
  EXPECT_EQ(P("GearDrain[0]"), 0);
  EXPECT_EQ(Slot(91), 0.0);

  // Down at 450 km/h: the main legs lock at 16383, the nose leg only below 425 km/h.
  Airborne(450.0);
  Tap(kAreaTapDown);
  Tick();
  EXPECT_EQ(P("GearState"), 0);
  EXPECT_EQ(KeyCount(kKeyDown), 1u);
  EXPECT_EQ(Token(331), 16383.0);
  Legs(16383);
  Tick();
  LegStates(0, 2, 2);
  Airborne(424.0);
  Tick();
  LegStates(2, 2, 2);
  Tick();
  EXPECT_EQ(P("GearState"), 1);
}

TEST_F(Gear, WithoutPressureTheTapHasNoEffectAndRetractionReturnsDown) {
  Airborne(200.0);
  SetP("mfHS1P", 139.0);
  Tap(kAreaTapUp);
  Tick(3);
  EXPECT_EQ(P("GearState"), 1);
  EXPECT_EQ(KeyCount(kKeyUp), 0u);
  // The emergency taps feed the extension from systems 2 and 3.
  SetP("GearState", 3);
  SetP("mfHS2P", 150.0);
  Tap(kAreaTapNeutral);
  ASSERT_TRUE(OpenGauge("GearEmergencyTap"));
  EXPECT_EQ(Element("GearEmergencyTap", 1).value, 1.0);
  Click("GearEmergencyTap", Area(0), MouseEvent::kRight);
  EXPECT_EQ(P("GearEmergencyTap"), 1);
  Tick();
  EXPECT_EQ(P("GearState"), 0);
  Tick();
  EXPECT_EQ(P("GearDrain[1]"), 1);
  EXPECT_EQ(P("GearDrain[0]"), 0);
}

TEST_F(Gear, TheGearsMouseFunctionsAnswer0) {
  ASSERT_TRUE(OpenGauge("GearEmergencyTap"));
  ASSERT_TRUE(OpenGauge("GearDupEmergencyTap"));
  ASSERT_TRUE(OpenGauge("GearIndicatorBI"));
  for (const char* gauge :
       {"GearMainTap", "GearEmergencyTap", "GearDupEmergencyTap", "GearIndicatorBI"}) {
    Click(gauge, Area(0), MouseEvent::kLeft);
    EXPECT_EQ(host().LastClickResult(), 0) << gauge;
  }
}

TEST_F(Gear, TheDuplicateTapWaitsForItsCover) {
  ASSERT_TRUE(OpenGauge("GearDupEmergencyTap"));
  Click("GearDupEmergencyTap", Area(0), MouseEvent::kLeft);
  EXPECT_EQ(P("GearDupEmergencyTap"), 0);
  Click("GearDupEmergencyTap", Area(0), MouseEvent::kRight);
  EXPECT_EQ(P("GearDupCoverOpen"), 1);
  Click("GearDupEmergencyTap", Area(0), MouseEvent::kRight);
  EXPECT_EQ(P("GearDupCoverOpen"), 1);  // nothing closes it
  Click("GearDupEmergencyTap", Area(0), MouseEvent::kLeft);
  EXPECT_EQ(P("GearDupEmergencyTap"), 1);
  EXPECT_EQ(Element("GearDupEmergencyTap", 1).value, 2.0);
  EXPECT_EQ(Element("GearDupEmergencyTap", 2).value, 1.0);
}

TEST_F(Gear, TheWarningNeedsFlapsBeyondTheModesAngle) {
  Battery1(true);
  SetP("GearState", 3);
  Legs(0);
  for (const char* leg : {"GearLegState1", "GearLegState2", "GearLegState3"}) SetP(leg, 1);
  const struct {
    int mode;
    double flaps;
    int active;
  } cases[] = {{2, 5.0, 0}, {2, 5.1, 1}, {0, 29.0, 0}, {0, 29.5, 1}, {0, 10.0, 0}};
  for (const auto& c : cases) {
    SetP("GearWarnMode", c.mode);
    SetToken(907, c.flaps);
    Tick();
    EXPECT_EQ(P("GearWarningActive"), c.active) << c.mode << " " << c.flaps;
    EXPECT_EQ(P("SirenHolds[0]"), c.active);
  }
  // A throttle forward silences it.
  SetToken(568, 0.5);
  Tick();
  EXPECT_EQ(P("GearWarningActive"), 0);
}

TEST_F(Gear, TheIndicatorsShowTheLegs) {
  ASSERT_TRUE(OpenGauge("GearIndicator"));
  ASSERT_TRUE(OpenGauge("GearIndicatorBI"));
  // Without DC power.
  EXPECT_EQ(Element("GearIndicator", 1).value, 2.0);
  EXPECT_EQ(Element("GearIndicator", 4).value, 1.0);
  EXPECT_EQ(Element("GearIndicatorBI", 1).value, -1.0);
  Battery1(true);
  Tick();
  EXPECT_EQ(Element("GearIndicator", 1).value, 0.0);  // down-locked: green
  EXPECT_EQ(Element("GearIndicator", 4).value, 1.0);
  EXPECT_EQ(Element("GearIndicatorBI", 2).value, 0.0);
  SetP("GearLegState1", 0);  // the nose leg in transit: its red lamp
  EXPECT_EQ(Element("GearIndicator", 2).value, 2.0);
  EXPECT_EQ(Element("GearIndicator", 5).value, 0.0);
  EXPECT_EQ(Element("GearIndicatorBI", 2).value, 1.0);
  SetP("GearLegState1", 1);
  EXPECT_EQ(Element("GearIndicatorBI", 2).value, -1.0);
  Click("GearIndicatorBI", Area(0), MouseEvent::kLeft);
  EXPECT_EQ(Element("GearIndicatorBI", 2).value, 2.0);
  Click("GearIndicatorBI", Area(0), MouseEvent::kRelease);
  EXPECT_EQ(P("GearIndicatorTest"), 0);
}

class GearState : public EngsystemsTest {
 protected:
  GearState() : EngsystemsTest({}) {}
};

// The tap is restored only as one of its three positions; the legs follow the handle.
TEST_F(GearState, ARestoredTapIsTakenOnlyAsATapPosition) {
  const struct {
    double saved;
    int tap;
  } cases[] = {{256.0, kUp},    {257.0, kDown},    {258.0, kNeutral}, {259.0, kNeutral},
               {0.0, kNeutral}, {257.2, kNeutral}, {255.6, kNeutral}};  // between positions: none
  for (const auto& c : cases) {
    std::string file;
    char bytes[40] = {};
    std::strncpy(bytes, "gear_tap_pos", 30);
    std::memcpy(bytes + 32, &c.saved, sizeof c.saved);
    file.append(bytes, sizeof bytes);
    WriteFile("tap.flt.qv730msave", file);
    SetFlight("tap.flt");
    SetToken(331, 0);
    ASSERT_TRUE(Load("navcomplex"));
    ASSERT_TRUE(Load("engsystems"));
    Tick(7);
    EXPECT_EQ(P("GearTapPosition"), c.tap) << c.saved;
    EXPECT_EQ(P("GearState"), 3);
    ASSERT_TRUE(Unload("engsystems"));
    ASSERT_TRUE(Unload("navcomplex"));
  }
}

}  // namespace
}  // namespace engsystems
