// The hydraulic systems and their gauges through the stand-in: pumps, the transfer valve, the
// brake accumulator, the published values, the simulator's pressures kept in step, RA-56 channel
// availability, and the panel "Vk730M_HydrSys" with the RA-56 switches and lamps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engsystems_test.h"

namespace engsystems {
namespace {

using simhost::MouseEvent;
using Field = simhost::Host::AircraftField;

constexpr double kUnit = 2048.16064453125;
constexpr char kPanel[] = "Vk730M_HydrSys";
// The panel's mouse areas and elements, in their tables' order.
constexpr int kAreaLampTest = 0, kAreaValve = 1, kAreaPump2 = 2, kAreaCharge = 4, kAreaCheck1 = 5;
constexpr int kElementSlider1 = 4;  // then every third: systems 2, 3, the accumulator
constexpr int kElementLowLamp1 = 15;
constexpr int kElementFluidNeedle1 = 28;

const char* const kActuatorVars[] = {
    "HYDRO_RP_AILERON_1",  "HYDRO_RP_AILERON_2",  "HYDRO_RP_AILERON_3",
    "HYDRO_RP_ELEVATOR_1", "HYDRO_RP_ELEVATOR_2", "HYDRO_RP_ELEVATOR_3",
    "HYDRO_RP_RUDDER_1",   "HYDRO_RP_RUDDER_2",   "HYDRO_RP_RUDDER_3",
};

class Hydraulics : public EngsystemsTest {
 protected:
  // The first model tick is behind, so each tick is 1/18 s.
  void SetUp() override {
    EngsystemsTest::SetUp();
    PassStartup();
    Tick();
  }
  // Ground power on the AC buses (parked, with a battery for its contactor).
  void GroundPower() {
    SetToken(60, 1);
    SetToken(323, 32001);
    Battery1(true);
    SetP("ElecSwitchPos[24]", 0);
    Tick(2);
    ASSERT_EQ(P("ElecBusPowered[0]"), 1);
    ASSERT_EQ(P("ElecBusPowered[2]"), 1);
  }
  void PublishActuators() {
    std::string error;
    for (const char* name : kActuatorVars) {
      ASSERT_TRUE(host().PublishStandIn(name, 0.0, false, &error)) << error;
    }
  }
  void Pressures(double p1, double p2, double p3) {
    SetP("mfHS1P", p1);
    SetP("mfHS2P", p2);
    SetP("mfHS3P", p3);
  }
};

TEST_F(Hydraulics, ElectricPumpsPressuriseSystems2And3AndTheValveSystem1) {
  GroundPower();
  SetP("ebES2", 1);
  SetP("ebES3", 1);
  SetP("ebJoinSwitch", 1);
  Tick(18 * 40);
  for (const char* p : {"HYDRO_SET_2_P", "HYDRO_SET_3_P"}) {
    EXPECT_GE(*Published(p), 210.0) << p;
    EXPECT_LT(*Published(p), 212.0) << p;
  }
  EXPECT_NEAR(*Published("HYDRO_SET_1_P"), *Published("HYDRO_SET_2_P"), 0.5);
  // Supply stops at 210: nothing more comes.
  const double p3 = *Published("HYDRO_SET_3_P");
  Tick(18);
  EXPECT_EQ(*Published("HYDRO_SET_3_P"), p3);
  EXPECT_DOUBLE_EQ(*Published("HYDRO_SET_3_EF"), p3 / 2.5);
  // A pump's ramp moves only while its system takes supply.
  const double flow3 = P("ElectricPumpFlow3");
  SetP("ebES3", 0);
  Tick();
  EXPECT_EQ(P("ElectricPumpFlow3"), flow3);
  SetP("mfHS3P", 100.0);
  Tick();
  EXPECT_NEAR(P("ElectricPumpFlow3"), flow3 - 35.0 / 18.0 / 9.0, 1e-9);
}

TEST_F(Hydraulics, WithoutBusPowerTheElectricPumpsDoNothing) {
  SetP("ebES2", 1);
  SetP("ebES3", 1);
  Tick(36);
  EXPECT_EQ(P("ElectricPumpFlow2"), 0.0);
  EXPECT_EQ(*Published("HYDRO_SET_2_P"), 0.0);
  EXPECT_EQ(*Published("HYDRO_SET_3_P"), 0.0);
}

TEST_F(Hydraulics, System1FollowsSystem2ThroughTheValveWithTimeConstant07) {
  SetP("ebJoinSwitch", 1);
  Pressures(0.0, 200.0, 0.0);
  Tick();
  const double f = 1.0 / 18.0 / 0.7;
  EXPECT_NEAR(P("mfHS1P"), 200.0 * f, 1e-9);
  EXPECT_NEAR(P("mfHS2P"), 200.0 - (200.0 - 200.0 * f) * f, 1e-9);
  // A closed valve carries nothing.
  SetP("ebJoinSwitch", 0);
  Pressures(0.0, 200.0, 0.0);
  Tick();
  EXPECT_EQ(P("mfHS1P"), 0.0);
  EXPECT_EQ(P("mfHS2P"), 200.0);
}

TEST_F(Hydraulics, TheAccumulatorChargesTwoATickFromSystem1) {
  const struct {
    double p1, accumulator;
    bool charges;
  } cases[] = {
      {200.0, 190.0, true}, {230.0, 218.0, true}, {230.0, 220.0, false},
      {100.5, 98.0, true},  {100.0, 98.0, false}, {99.0, 98.0, false},
  };
  OpenGauge(kPanel);
  Click(kPanel, Area(kAreaCharge), MouseEvent::kLeft);
  EXPECT_EQ(P("BrakeChargeButton"), 1);
  for (const auto& c : cases) {
    Pressures(c.p1, 0.0, 0.0);
    SetP("efBrakeEmP", c.accumulator);
    SetP("mfHS2V", 24.0);
    SetP("HYDRO_SET_2_P", 0.0);
    Tick();
    const double step = c.charges ? 2.0 : 0.0;
    EXPECT_EQ(P("mfHS1P"), c.p1 - step) << c.p1 << " " << c.accumulator;
    EXPECT_EQ(P("efBrakeEmP"), c.accumulator + step) << c.p1 << " " << c.accumulator;
    EXPECT_NEAR(P("mfHS2V"), 24.0 - (c.charges ? 0.00909 : 0.0), 1e-12);
  }
  Click(kPanel, Area(kAreaCharge), MouseEvent::kRelease);
  EXPECT_EQ(P("BrakeChargeButton"), 0);
  Pressures(200.0, 0.0, 0.0);
  SetP("efBrakeEmP", 190.0);
  Tick();
  EXPECT_EQ(P("efBrakeEmP"), 190.0);
}

TEST_F(Hydraulics, TheSimulatorsPressureIsWrittenBackWhenMoreThan7Off) {
  Pressures(210.0, 0.0, 0.0);
  SetP("HYDRO_SET_1_P", 210.0);
  SetToken(732, (210.0 + 7.5) * kUnit);
  Tick();
  EXPECT_DOUBLE_EQ(AircraftValue(Field::kHydraulic, 1), 210.0 * kUnit);
  host().SetUserAircraftValue(Field::kHydraulic, 1, 5.0);
  SetToken(732, (210.0 - 6.9) * kUnit);
  Tick();
  EXPECT_EQ(P("HostHydraulicOverride1"), 0);
  EXPECT_EQ(AircraftValue(Field::kHydraulic, 1), 5.0);
}

TEST_F(Hydraulics, ACounterSetBackAddsNoSupply) {
  GroundPower();
  SetP("ebES2", 1);
  SetP("ElectricPumpFlow2", 35.0);
  SetToken(1, 1000);
  Tick();
  Pressures(0.0, 100.0, 0.0);
  SetP("HYDRO_SET_2_P", 100.0);
  SetToken(1, 500);  // a reload: the counter went back
  Tick(2);
  EXPECT_EQ(P("mfHS2P"), 100.0);
  EXPECT_EQ(P("ElectricPumpFlow2"), 35.0);
  Tick();
  EXPECT_NEAR(P("mfHS2P"), 100.0 + 35.0 / 18.0, 1e-9);
}

TEST_F(Hydraulics, ALongGapCarriesSystem1OnlyUpToSystem2) {
  SetP("ebJoinSwitch", 1);
  Pressures(0.0, 180.0, 0.0);
  SetToken(1, Token(1) + 100);
  Tick();
  EXPECT_EQ(P("mfHS1P"), 180.0);
  EXPECT_EQ(P("mfHS2P"), 180.0);
}

TEST_F(Hydraulics, AMovingElevatorWithLowPressureDropsItsPitchChannel) {
  PublishActuators();
  for (const char* s : {"ebRA56_Switch_Pitch1", "ebRA56_Switch_Pitch2", "ebRA56_Switch_Pitch3",
                        "ebRA56_Switch_Bank1", "ebRA56_Switch_Bank2", "ebRA56_Switch_Bank3",
                        "ebRA56_Switch_Yaw1", "ebRA56_Switch_Yaw2", "ebRA56_Switch_Yaw3"}) {
    SetP(s, 1);
  }
  Pressures(99.0, 210.0, 210.0);
  Tick();
  EXPECT_EQ(*Published("HYDRO_RA56_PITCH1"), 1.0);
  // 0.3 drains but does not count as a movement in system 1.
  const double before = P("mfHS1P");
  SetPublished("HYDRO_RP_ELEVATOR_1", 0.3);
  Tick();
  EXPECT_LT(P("mfHS1P"), before);
  EXPECT_EQ(P("ActuatorMoved[0][1]"), 0);
  EXPECT_EQ(*Published("HYDRO_RA56_PITCH1"), 1.0);
  SetP("mfHS1P", 99.0);
  SetPublished("HYDRO_RP_ELEVATOR_1", 0.9);
  Tick();
  EXPECT_EQ(*Published("HYDRO_RA56_PITCH1"), 0.0);
  EXPECT_EQ(*Published("HYDRO_RA56_PITCH2"), 1.0);
  EXPECT_EQ(*Published("HYDRO_RA56_PITCH3"), 1.0);
  EXPECT_EQ(*Published("HYDRO_RA56_BANK1"), 1.0);
  // With pitch channel 2 switched off, channel 3 goes too.
  SetP("ebRA56_Switch_Pitch2", 0);
  SetP("mfHS1P", 99.0);
  SetPublished("HYDRO_RP_ELEVATOR_1", 1.5);
  Tick();
  EXPECT_EQ(*Published("HYDRO_RA56_PITCH1"), 0.0);
  EXPECT_EQ(*Published("HYDRO_RA56_PITCH3"), 0.0);
  // In system 2 any change counts.
  SetPublished("HYDRO_RP_RUDDER_2", 0.01);
  Tick();
  EXPECT_EQ(P("ActuatorMoved[1][2]"), 1);
}

TEST_F(Hydraulics, ACommandThatIsNotANumberIsPassedOver) {
  PublishActuators();
  Pressures(150.0, 0.0, 0.0);
  Tick();
  SetPublished("HYDRO_RP_AILERON_1", 0.25);
  Tick();
  const double p = P("mfHS1P");
  SetPublished("HYDRO_RP_AILERON_1", std::numeric_limits<double>::quiet_NaN());
  Tick();
  EXPECT_EQ(P("mfHS1P"), p);
  EXPECT_EQ(P("ActuatorCommandPrevious[0][0]"), 0.25);
  EXPECT_TRUE(std::isfinite(*Published("HYDRO_SET_1_P")));
  SetPublished("HYDRO_RP_AILERON_1", 0.25);
  Tick();
  EXPECT_EQ(P("mfHS1P"), p);
}

// Another add-on writes a system's published pressure once, between two ticks. The volume step
// reads it back as the previous tick's pressure only within 0..240: a value beyond leaves every
// volume where it was (in the model and as published, with no infinity), and the next publication
// puts the model's pressure back. A value within the range is taken as the model takes its own.
TEST_F(Hydraulics, APublishedPressureBeyondItsRangeLeavesTheVolumesAlone) {
  constexpr double kVolumePerPressure = 0.0190476;
  const double pressures[3] = {150.0, 0.0, 240.0};
  struct Case {
    double written;
    bool taken;
  } cases[] = {
      {5000.0, false}, {1e308, false}, {-1e308, false}, {std::numeric_limits<double>::max(), false},
      {240.5, false},  {-0.5, false},  {240.0, true},   {0.0, true},
      {200.0, true},
  };
  for (int n = 1; n <= 3; ++n) {
    const std::string system = std::to_string(n);
    const std::string published = "HYDRO_SET_" + system + "_P";
    for (const Case& c : cases) {
      Pressures(pressures[0], pressures[1], pressures[2]);
      Tick();
      const double model = P("mfHS" + system + "V");
      ASSERT_EQ(*Published("HYDRO_SET_" + system + "_V"), model);
      ASSERT_TRUE(SetPublished(published, c.written));
      Tick();
      const double moved = c.taken ? (c.written - pressures[n - 1]) * kVolumePerPressure : 0.0;
      EXPECT_NEAR(P("mfHS" + system + "V"), model + moved, 1e-9) << published << " " << c.written;
      EXPECT_EQ(*Published("HYDRO_SET_" + system + "_V"), P("mfHS" + system + "V"))
          << published << " " << c.written;
      EXPECT_EQ(*Published(published), pressures[n - 1]) << c.written;
      Tick(18);
      EXPECT_NEAR(P("mfHS" + system + "V"), model + moved, 1e-9) << published << " " << c.written;
      for (const char* other : {"1", "2", "3"}) {
        EXPECT_TRUE(std::isfinite(*Published(std::string("HYDRO_SET_") + other + "_V")));
      }
    }
  }
}

// With the navigation complex's save/load service, as a flight is saved and started again.
class HydraulicsSaved : public EngsystemsTest {
 protected:
  HydraulicsSaved() : EngsystemsTest({"navcomplex", "engsystems"}) {}
};

// Another add-on writes a system's published pressure on every tick, within its range but away
// from the model's (150 against 212.8, as one did; the full range either way): the volume step
// takes it as the previous tick's pressure, and the volume moves with it, but never beyond the
// tank's range, in the model and as published. The brake charge takes no volume below empty
// either. A save then holds volumes within their keys' range, and the modules started again with
// that flight take them back.
TEST_F(HydraulicsSaved, AVolumeStaysWithinItsRangeWhateverPressureAnotherAddOnWrites) {
  constexpr double kVolumePerPressure = 0.0190476;
  constexpr double kVolumeMax = 1000.0;  // litres: the saved volume keys' range
  const struct {
    int system;
    double model, written;
    int ticks;
    double volume;  // where it ends
  } cases[] = {
      {1, 212.8, 150.0, 100, 0.0},
      {2, 212.8, 0.0, 100, 0.0},
      {3, 212.8, 150.0, 100, 0.0},
      {3, 0.0, 240.0, 250, kVolumeMax},
  };
  SetFlight("drain.flt");
  Tick(10);
  for (const auto& c : cases) {
    const std::string n = std::to_string(c.system);
    SCOPED_TRACE("system " + n + ", " + std::to_string(c.written));
    SetP("mfHS" + n + "P", c.model);
    SetP("mfHS" + n + "V", 24.0);
    Tick();
    for (int t = 0; t < c.ticks; ++t) {
      ASSERT_TRUE(SetPublished("HYDRO_SET_" + n + "_P", c.written));
      Tick();
      const double volume = P("mfHS" + n + "V");
      ASSERT_GE(volume, 0.0) << "tick " << t;
      ASSERT_LE(volume, kVolumeMax) << "tick " << t;
      ASSERT_EQ(*Published("HYDRO_SET_" + n + "_V"), volume) << "tick " << t;
    }
    EXPECT_EQ(P("mfHS" + n + "P"), c.model);
    EXPECT_EQ(P("mfHS" + n + "V"), c.volume);
  }
  // The accumulator charged from system 1 with systems 1 and 2 (nearly) empty: the charge takes
  // what is there, and system 1's volume then follows its pressure's fall of 2 from empty.
  SetP("mfHS1P", 200.0);
  SetP("efBrakeEmP", 100.0);
  Tick();  // the published pressure takes the model's
  SetP("mfHS1V", 0.0);
  SetP("mfHS2V", 0.004);
  ASSERT_TRUE(OpenGauge(kPanel));
  Click(kPanel, Area(kAreaCharge), MouseEvent::kLeft);
  Tick();
  Click(kPanel, Area(kAreaCharge), MouseEvent::kRelease);
  EXPECT_EQ(P("efBrakeEmP"), 102.0);
  EXPECT_NEAR(P("mfHS1V"), 2.0 * kVolumePerPressure, 1e-12);
  EXPECT_EQ(P("mfHS2V"), 0.0);

  const frame::StateValues saved = SaveFlightAndRead("drain.flt");
  for (const char* key :
       {"HS_mfHS1V", "HS_mfHS2V", "HS_mfHS3V", "HS_efHS1V", "HS_efHS2V", "HS_efHS3V"}) {
    ASSERT_EQ(saved.count(key), 1u) << key;
  }
  EXPECT_EQ(saved.at("HS_mfHS2V"), 0.0);
  EXPECT_EQ(saved.at("HS_mfHS3V"), kVolumeMax);
  ASSERT_TRUE(Unload("engsystems"));
  ASSERT_TRUE(Unload("navcomplex"));
  ASSERT_TRUE(Load("navcomplex"));
  ASSERT_TRUE(Load("engsystems"));
  Tick(7);  // the navigation complex loads the flight's state at its seventh tick
  ASSERT_EQ(P("StateRestored"), 1);
  for (const char* n : {"1", "2", "3"}) {
    EXPECT_EQ(P(std::string("mfHS") + n + "V"), saved.at(std::string("HS_mfHS") + n + "V")) << n;
    EXPECT_EQ(*Published(std::string("HYDRO_SET_") + n + "_V"),
              saved.at(std::string("HS_efHS") + n + "V"))
        << n;
  }
}

TEST_F(Hydraulics, ClosingTheValveCoverClosesTheValve) {
  ASSERT_TRUE(OpenGauge(kPanel));
  Click(kPanel, Area(kAreaValve), MouseEvent::kLeft);
  EXPECT_EQ(P("ebJoinSwitch"), 0);  // the cover is closed
  Click(kPanel, Area(kAreaValve), MouseEvent::kRight);
  EXPECT_EQ(P("bHydrJoinSwitchKolp"), 1);
  Click(kPanel, Area(kAreaValve), MouseEvent::kLeft);
  EXPECT_EQ(P("ebJoinSwitch"), 1);
  Click(kPanel, Area(kAreaValve), MouseEvent::kRight);
  EXPECT_EQ(P("bHydrJoinSwitchKolp"), 0);
  EXPECT_EQ(P("ebJoinSwitch"), 0);
  Click(kPanel, Area(kAreaPump2), MouseEvent::kLeft);
  EXPECT_EQ(P("ebES2"), 1);
}

TEST_F(Hydraulics, ThePanelShowsPressuresLampsAndFluid) {
  ASSERT_TRUE(OpenGauge(kPanel));
  Battery1(true);
  Tick();
  ASSERT_EQ(P("MainDcPower"), 1);
  // The low-pressure lamps with nothing pressurised, and with the lamp test held.
  EXPECT_EQ(Element(kPanel, kElementLowLamp1).value, 1.0);
  Pressures(210.0, 210.0, 210.0);
  SetP("efBrakeEmP", 230.0);
  Tick();
  EXPECT_EQ(Element(kPanel, kElementLowLamp1).value, 0.0);
  EXPECT_EQ(Element(kPanel, kElementLowLamp1 + 3).value, 0.0);
  Click(kPanel, Area(kAreaLampTest), MouseEvent::kLeft);
  EXPECT_EQ(P("WarningLightsCheck"), 1);
  EXPECT_EQ(Element(kPanel, kElementLowLamp1).value, 1.0);
  Click(kPanel, Area(kAreaLampTest), MouseEvent::kRelease);
  EXPECT_EQ(P("WarningLightsCheck"), 0);
  // The fluid needle reads while its button is held, and falls to 0 on release.
  Click(kPanel, Area(kAreaCheck1), MouseEvent::kLeft);
  EXPECT_EQ(Element(kPanel, kElementFluidNeedle1).value,
            *Published("HYDRO_SET_1_V") + *Published("HYDRO_SET_2_V"));
  Click(kPanel, Area(kAreaCheck1), MouseEvent::kRelease);
  EXPECT_EQ(Element(kPanel, kElementFluidNeedle1).value, 0.0);
}

// The columns are powered by the 36 V bus on inverter 1, the stand-alone gauges by DC; each moves
// 6 a frame, so from 0 a slider reaches 210 (56.91) on its 35th frame.
TEST_F(Hydraulics, PressureSlidersClimbSixAFrame) {
  Battery1(true);
  SetP("ElecSwitchPos[2]", 0);  // static inverter 1 on, from the DC bus of the tick before
  Tick(2);
  ASSERT_EQ(P("ElecBusPowered[7]"), 1);
  Pressures(210.0, 0.0, 0.0);
  Tick();
  ASSERT_TRUE(OpenGauge(kPanel));
  ASSERT_TRUE(OpenGauge("Pressure1Gauge"));
  EXPECT_EQ(P("PressureIndicatorMemory[0]"), 6.0);  // opening draws a first frame
  Tick(33);
  EXPECT_NEAR(P("PressureIndicatorMemory[0]"), 204.0, 1e-9);
  EXPECT_NEAR(P("PressureIndicatorMemory[4]"), 204.0, 1e-9);
  Tick();
  EXPECT_NEAR(Element(kPanel, kElementSlider1).value, 56.91, 0.005);
  EXPECT_NEAR(Element("Pressure1Gauge", 1).value, 56.91, 0.005);
  // The accumulator's column and its stand-alone lamp.
  SetP("efBrakeEmP", 189.0);
  ASSERT_TRUE(OpenGauge("EmBrakeLowPressureLamp"));
  Tick();
  EXPECT_EQ(Element("EmBrakeLowPressureLamp", 1).value, 1.0);
  SetP("efBrakeEmP", 190.0);
  Tick();
  EXPECT_EQ(Element("EmBrakeLowPressureLamp", 1).value, 0.0);
}

TEST_F(Hydraulics, ARightClickSwitchesTheWholeAxis) {
  ASSERT_TRUE(OpenGauge("RA56Bank2"));
  Click("RA56Bank2", Area(0), MouseEvent::kRight);
  for (const char* s : {"ebRA56_Switch_Bank1", "ebRA56_Switch_Bank2", "ebRA56_Switch_Bank3"}) {
    EXPECT_EQ(P(s), 1) << s;
  }
  EXPECT_EQ(P("ebRA56_Switch_Pitch1"), 0);
  Click("RA56Bank2", Area(0), MouseEvent::kRight);
  for (const char* s : {"ebRA56_Switch_Bank1", "ebRA56_Switch_Bank2", "ebRA56_Switch_Bank3"}) {
    EXPECT_EQ(P(s), 0) << s;
  }
  // A left click moves its own switch only; a value other than 1 counts as off.
  SetP("ebRA56_Switch_Bank2", 5);
  Click("RA56Bank2", Area(0), MouseEvent::kLeft);
  EXPECT_EQ(P("ebRA56_Switch_Bank2"), 1);
  EXPECT_EQ(P("ebRA56_Switch_Bank1"), 0);
  EXPECT_EQ(Element("RA56Bank2", 1).value, 1.0);
}

TEST_F(Hydraulics, Ra56LampsLightForAMovedActuatorWithoutItsChannelOrWithTheTest) {
  PublishActuators();
  Battery1(true);
  ASSERT_TRUE(OpenGauge("RA56LampYaw"));
  ASSERT_TRUE(OpenGauge("RA56LampTest"));
  Pressures(210.0, 210.0, 210.0);
  Tick();
  for (int lamp = 1; lamp <= 3; ++lamp) EXPECT_EQ(Element("RA56LampYaw", lamp).value, 0.0);
  // Rudder 2 moves with its channel switched off: lamp 2.
  SetPublished("HYDRO_RP_RUDDER_2", 0.2);
  Tick();
  EXPECT_EQ(Element("RA56LampYaw", 2).value, 2.0);
  EXPECT_EQ(Element("RA56LampYaw", 1).value, 0.0);
  // Still again: dark whatever the channel.
  Tick();
  EXPECT_EQ(Element("RA56LampYaw", 2).value, 0.0);
  EXPECT_EQ(Element("RA56LampTest", 1).value, -1.0);
  Click("RA56LampTest", Area(0), MouseEvent::kLeft);
  EXPECT_EQ(P("Ra56LampTest"), 1);
  EXPECT_EQ(Element("RA56LampTest", 1).value, 0.0);
  for (int lamp = 1; lamp <= 3; ++lamp) EXPECT_EQ(Element("RA56LampYaw", lamp).value, lamp);
  Click("RA56LampTest", Area(0), MouseEvent::kLeave);
  EXPECT_EQ(P("Ra56LampTest"), 0);
  Battery1(false);
  Click("RA56LampTest", Area(0), MouseEvent::kLeft);
  Tick();
  EXPECT_EQ(P("MainDcPower"), 0);
  EXPECT_EQ(Element("RA56LampYaw", 1).value, 0.0);
}

TEST_F(Hydraulics, TheCrossoverSwitchIsGuardedAndItsCoverReturnsIt) {
  ASSERT_TRUE(OpenGauge("RA56KolcSwitch"));
  Click("RA56KolcSwitch", Area(0), MouseEvent::kLeft);
  EXPECT_EQ(*Published("HYDRO_RA56_KOLC_SWITCH"), 1.0);
  Click("RA56KolcSwitch", Area(0), MouseEvent::kRight);
  EXPECT_EQ(P("bKolcSwitchKolp"), 1);
  Click("RA56KolcSwitch", Area(0), MouseEvent::kLeft);
  EXPECT_EQ(*Published("HYDRO_RA56_KOLC_SWITCH"), 0.0);
  EXPECT_EQ(Element("RA56KolcSwitch", 2).value, 1.0);
  Click("RA56KolcSwitch", Area(0), MouseEvent::kRight);
  EXPECT_EQ(P("bKolcSwitchKolp"), 0);
  EXPECT_EQ(*Published("HYDRO_RA56_KOLC_SWITCH"), 1.0);
}

// What each mouse function answers the simulator.
TEST_F(Hydraulics, MouseFunctionsAnswerAsTheirGaugesDo) {
  const struct {
    const char* gauge;
    int area;
    MouseEvent event;
    int32_t answer;
  } cases[] = {
      {kPanel, kAreaValve, MouseEvent::kRight, 1},
      {kPanel, kAreaLampTest, MouseEvent::kLeft, 1},
      {kPanel, kAreaLampTest, MouseEvent::kRelease, 1},
      {"RA56Pitch3", 0, MouseEvent::kLeft, 1},
      {"RA56Bank1", 0, MouseEvent::kLeft, 0},
      {"RA56Yaw2", 0, MouseEvent::kRight, 0},
      {"RA56LampTest", 0, MouseEvent::kLeft, 0},
      {"RA56KolcSwitch", 0, MouseEvent::kRight, 1},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(OpenGauge(c.gauge));
    Click(c.gauge, Area(c.area), c.event);
    EXPECT_EQ(host().LastClickResult(), c.answer) << c.gauge << " " << c.area;
  }
}

// A divisor of the model read as 0 from "eqm.cfg" takes its key's default.
TEST_F(EngsystemsTestLoadedLater, ZeroDivisorsFromTheConfigurationTakeTheirDefaults) {
  WriteFile("gauges/Vk730m_cfg/eqm.cfg",
            "[hydraulics]\nengine_station_nominal_N2=0\nens_startup_time=0\n"
            "ens_shutdown_time=0\njoin_flow_koeff=0\nrns_flow=0\n");
  ASSERT_TRUE(Load("engsystems"));
  EXPECT_EQ(P("engine_station_nominal_N2"), 65.0);
  EXPECT_EQ(P("ens_startup_time"), 18.0);
  EXPECT_EQ(P("ens_shutdown_time"), 9.0);
  EXPECT_EQ(P("join_flow_koeff"), 0.7);
  EXPECT_EQ(P("rns_flow"), 0.0);  // a flow of 0 divides nothing
}

}  // namespace
}  // namespace engsystems
