// The cockpit's lighting switches, the visual model's variables, the small gauges of the main
// panel and the standby attitude indicator, through the stand-in.
#include <gtest/gtest.h>

#include <cmath>

#include "engsystems_test.h"

namespace engsystems {
namespace {

using simhost::MouseEvent;

constexpr uint32_t kKeyPanelLightsOn = 0x10208;
constexpr uint32_t kKeyPanelLightsOff = 0x10209;

class Cockpit : public EngsystemsTest {
 protected:
  void SetUp() override {
    EngsystemsTest::SetUp();
    SetToken(342, 16208.0);  // sea-level pressure: the cabin holds no differential
    PassStartup();
  }
  // Switches battery 1 and ticks once, because main DC power appears only on the model tick after
  // the switch moves. The assert stops the test early if the bus did not follow.
  void Power(bool on) {
    Battery1(on);
    Tick();
    ASSERT_EQ(P("MainDcPower"), on ? 1 : 0);
  }
  // -999 stands for an absent named variable, so a missing variable fails every comparison the
  // tests make against a real reading.
  double NamedValue(const std::string& name) { return Named(name).value_or(-999.0); }
};

// The switch position takes the click at once, but the light flag, slot 103 and the on key wait
// for main DC power. With power the slot reads 2 from the flood lights alone, and 3 once the gauge
// lights are on as well. So the slot carries both switches in one value.
TEST_F(Cockpit, FloodLightsFollowTheSwitchOnlyWithDcPower) {
  ASSERT_TRUE(OpenGauge("Podsvet_Pan"));
  Click("Podsvet_Pan", Area(0));
  Tick();
  EXPECT_EQ(Element("Podsvet_Pan", 0).value, 1.0);
  EXPECT_EQ(P("QV_PANEL_LIGHT"), 0);
  EXPECT_EQ(Slot(103).value_or(-9), 0.0);
  EXPECT_EQ(KeyCount(kKeyPanelLightsOn), 0u);
  Power(true);
  Tick();
  EXPECT_EQ(P("QV_PANEL_LIGHT"), 1);
  EXPECT_EQ(Slot(103).value_or(-9), 2.0);
  // Only at least one on key is required here. The two ticks since power came on may send it more
  // than once.
  EXPECT_GE(KeyCount(kKeyPanelLightsOn), 1u);
  // The gauge lights add 1 to the slot.
  ASSERT_TRUE(OpenGauge("Podsvet_Gau"));
  Click("Podsvet_Gau", Area(0));
  Tick(2);
  EXPECT_EQ(Slot(103).value_or(-9), 3.0);
}

// The simulator's panel light follows: off while every flag is 0 and it reads on, on while a flag
// is 1 and it reads off (the stand-in's keys set token 10).
TEST_F(Cockpit, TheSimulatorsPanelLightFollowsTheFlags) {
  Power(true);
  ASSERT_TRUE(OpenGauge("Podsvet_PanKVS"));
  SetToken(10, 1.0);
  Tick();
  EXPECT_EQ(KeyCount(kKeyPanelLightsOff), 1u);
  EXPECT_EQ(Token(10), 0.0);
  // The second tick sends no further off key. The key goes out only while the flags and token 10
  // disagree, and the first key already brought token 10 to 0.
  Tick();
  EXPECT_EQ(KeyCount(kKeyPanelLightsOff), 1u);
  Click("Podsvet_PanKVS", Area(0));
  Tick();
  EXPECT_EQ(P("PanelLight3"), 1);
  EXPECT_EQ(KeyCount(kKeyPanelLightsOn), 1u);
  EXPECT_EQ(Token(10), 1.0);
  Tick();
  EXPECT_EQ(KeyCount(kKeyPanelLightsOn), 1u);
  EXPECT_EQ(KeyCount(kKeyPanelLightsOff), 1u);
}

// With no token set, the visual variables show the start state: the gear tap reads 1 (neutral) and
// the attitude indicator is tumbled with its flag shown.
TEST_F(Cockpit, VisualModelVariablesFollowTheirTokens) {
  Tick();
  EXPECT_EQ(NamedValue("GEAR_TAP_POS"), 1.0);
  EXPECT_EQ(NamedValue("fwt_wing_flex"), 40.0);
  EXPECT_NEAR(NamedValue("AGRPITCH"), -32.0, 1e-9);  // the tumbled gyro, -35 + 3
  EXPECT_EQ(NamedValue("AGRBANK"), -81.0);
  EXPECT_EQ(NamedValue("AGRBLENKER"), 1.0);
  // Flap tokens run to 16384 for full travel, so 8192 gives the right flap 50 and 4096 gives the
  // left flap 25. Token 77 at 10 degrees gives 10·π/180 ≈ 0.349 for the pitch variable.
  SetToken(330, 8192.0);
  SetToken(329, 4096.0);
  SetToken(77, 10.0);
  Tick();
  EXPECT_EQ(NamedValue("CUSTOM_FLAPR"), 50.0);
  EXPECT_EQ(NamedValue("CUSTOM_FLAPL"), 25.0);
  EXPECT_NEAR(NamedValue("CUSTOM_PITCH"), 0.34906585, 1e-8);
}

TEST_F(Cockpit, ApuInletOpensAfterTheMasterSwitch) {
  Power(true);
  std::string error;
  // The handler call stands in for the click that sets the master switch.
  ASSERT_TRUE(host().CallHandler("HAPUSwAndBtns", 0, 1, 1, &error)) << error;
  double previous = NamedValue("ApuInlet");
  for (int i = 0; i < 60; ++i) {
    Tick();
    const double now = NamedValue("ApuInlet");
    // The inlet may rise at most 1.4 per tick, so reaching 50 takes at least 36 ticks (35 × 1.4 =
    // 49); 60 ticks leave room to settle. The 1e-9 absorbs floating rounding.
    ASSERT_LE(now - previous, 1.4 + 1e-9) << i;
    previous = now;
  }
  EXPECT_EQ(previous, 50.0);
}

TEST_F(Cockpit, TachometerRunsTowardsN2AndDownWithoutPower) {
  ASSERT_TRUE(OpenGauge("ITE_1T_2"));
  // Token 646 is engine 2's N2, the one TachometerNeedle[4] follows.
  SetToken(646, 60.0);
  Power(true);
  // The needle moves 2 per tick towards the N2 of 60, so three ticks add 6. Without power it runs
  // down 2 per tick, so two ticks take off 4.
  const double start = P("TachometerNeedle[4]");
  Tick(3);
  EXPECT_DOUBLE_EQ(P("TachometerNeedle[4]"), start + 6.0);
  Power(false);
  const double powered = P("TachometerNeedle[4]");
  Tick(2);
  EXPECT_DOUBLE_EQ(P("TachometerNeedle[4]"), powered - 4.0);
}

TEST_F(Cockpit, CrewCallPulsesOnceAndLightsItsLampForEighteenFrames) {
  ASSERT_TRUE(OpenGauge("vyzov_bp_tablo"));
  // The flag is set in the click handler itself, so it can be checked before any tick. Without
  // power the handler leaves it at 0.
  Click("vyzov_bp_tablo", Area(0));  // without DC power nothing happens
  EXPECT_EQ(P("CrewCallFlag"), 0);
  Power(true);
  Click("vyzov_bp_tablo", Area(0));
  EXPECT_EQ(P("CrewCallFlag"), 1);
  Tick();
  EXPECT_EQ(NamedValue("VYZOV_BP"), 1.0);
  EXPECT_EQ(Slot(58).value_or(-9), 1.0);
  EXPECT_EQ(Element("vyzov_bp_tablo", 0).value, 1.0);
  // Tick 1 lights both the named pulse and the lamp. After ticks 2 to 18 the named variable is
  // back at 0 while the lamp element still shows 1. Tick 19 clears the flag and darkens the lamp,
  // which gives the eighteen frames of the name.
  Tick(17);
  EXPECT_EQ(NamedValue("VYZOV_BP"), 0.0);
  EXPECT_EQ(Element("vyzov_bp_tablo", 0).value, 1.0);
  Tick();
  EXPECT_EQ(P("CrewCallFlag"), 0);
  EXPECT_EQ(Element("vyzov_bp_tablo", 0).value, 0.0);
  EXPECT_EQ(Tooltip("vyzov_bp_tablo", Area(0)), "Вызов БП");
}

TEST_F(Cockpit, WindowControlWritesTheWindowFlagAtOnce) {
  ASSERT_TRUE(OpenGauge("KlappfensterCtrl"));
  Click("KlappfensterCtrl", Area(0));
  // The click writes the named variable and returns 1 at once. The WindowAgree property and the
  // element follow only after a tick.
  EXPECT_EQ(NamedValue("KlappfensterAgree"), 1.0);
  EXPECT_EQ(host().LastClickResult(), 1);
  Tick();
  EXPECT_EQ(P("WindowAgree"), 1);
  EXPECT_EQ(Element("KlappfensterCtrl", 0).value, 1.0);
  EXPECT_EQ(Tooltip("KlappfensterCtrl", Area(0)), "Открыть/Закрыть форточку");
  Click("KlappfensterCtrl", Area(0));
  EXPECT_EQ(NamedValue("KlappfensterAgree"), 0.0);
}

TEST_F(Cockpit, DoorLampsOpenTheDoorsAndTheTestLightsThem) {
  Power(true);
  ASSERT_TRUE(OpenGauge("doors_lamps"));
  ASSERT_TRUE(OpenGauge("cargo_lamps"));
  ASSERT_TRUE(OpenGauge("DoorCargo_LampTest"));
  // No tick stands between these clicks and their checks: the door flags and lamp elements read
  // the new state as soon as the click returns.
  Click("doors_lamps", Point(15, 10));
  EXPECT_EQ(P("FrontDoorOpen"), 1);
  EXPECT_EQ(Element("doors_lamps", 0).value, 1.0);
  EXPECT_EQ(Element("doors_lamps", 1).value, 0.0);
  Click("cargo_lamps", Point(110, 20));
  EXPECT_EQ(P("AftCargoDoorOpen"), 1);
  EXPECT_EQ(Element("cargo_lamps", 1).value, 4.0);
  EXPECT_EQ(Element("cargo_lamps", 2).value, 0.0);
  // While the lamp test is pressed its own element reads 0, and the door and cargo lamps show
  // their test frames 2 and 5. On release the test element reads -1 and the cargo lamp goes back
  // to 0.
  Click("DoorCargo_LampTest", Area(0));
  EXPECT_EQ(Element("DoorCargo_LampTest", 0).value, 0.0);
  EXPECT_EQ(Element("doors_lamps", 1).value, 2.0);
  EXPECT_EQ(Element("cargo_lamps", 2).value, 5.0);
  Click("DoorCargo_LampTest", Area(0), MouseEvent::kRelease);
  EXPECT_EQ(Element("DoorCargo_LampTest", 0).value, -1.0);
  EXPECT_EQ(Element("cargo_lamps", 2).value, 0.0);
  Power(false);
  EXPECT_EQ(Element("doors_lamps", 0).value, 0.0);
}

TEST_F(Cockpit, TheTachometersAreaTogglesTheConfiguredWindow) {
  ASSERT_TRUE(OpenGauge("ITE_1T_1_c2"));
  // With ite_1t_1_pcode at 0 the click opens no window 0. Once the code is 77 the same area opens
  // window 77; both clicks return 0.
  Click("ITE_1T_1_c2", Area(0));
  EXPECT_EQ(host().LastClickResult(), 0);
  EXPECT_EQ(host().WindowOpen(0), false);
  SetP("ite_1t_1_pcode", 77);
  Click("ITE_1T_1_c2", Area(0));
  EXPECT_EQ(host().WindowOpen(77), true);
  EXPECT_EQ(host().LastClickResult(), 0);
}

TEST_F(Cockpit, EngineFailLampsLightBelowIdleN2) {
  Power(true);
  ASSERT_TRUE(OpenGauge("EQ_EngineFailLamp"));
  // All three N2 tokens start at 60, so only engine 2's lamp can light. It shows 2 at 50.9 and
  // goes dark at exactly 51, so 51 itself counts as running.
  for (uint32_t token : {627u, 646u, 665u}) SetToken(token, 60.0);
  SetToken(646, 50.9);
  Tick();
  EXPECT_EQ(Element("EQ_EngineFailLamp", 0).value, 0.0);
  EXPECT_EQ(Element("EQ_EngineFailLamp", 1).value, 2.0);
  SetToken(646, 51.0);
  Tick();
  EXPECT_EQ(Element("EQ_EngineFailLamp", 1).value, 0.0);
  // The vibration lamp follows EngineVibration[2] when the element is read, with no tick in
  // between.
  SetP("EngineVibration[2]", 65.5);
  EXPECT_EQ(Element("EQ_EngineFailLamp", 2).value, 3.0);
}

TEST_F(Cockpit, DeveloperReadoutTunesTheThrust) {
  ASSERT_TRUE(OpenGauge("Test"));
  // A left and a right click at x 280 leave the offset at 101, one left click at x 140 takes it to
  // 100, and the click at x 200 zeroes it. The click at (100, 330) flips element 11's text between
  // the filter states.
  Click("Test", Point(280, 60));
  Click("Test", Point(280, 60), MouseEvent::kRight);
  EXPECT_EQ(P("ThrustTuneOffset"), 101.0);
  Click("Test", Point(140, 60));
  EXPECT_EQ(P("ThrustTuneOffset"), 100.0);
  EXPECT_EQ(host().LastClickResult(), 0);
  EXPECT_EQ(Tooltip("Test", Point(200, 60)), "Обнуление введенной поправки");
  Click("Test", Point(200, 60));
  EXPECT_EQ(P("ThrustTuneOffset"), 0.0);
  EXPECT_EQ(Element("Test", 11).text, "Filter On");
  Click("Test", Point(100, 330));
  EXPECT_EQ(Element("Test", 11).text, "Filter Off");
}

class Agr72Indicator : public Cockpit {
 protected:
  // The attitude indicator needs main DC power before its switch is clicked; the assert confirms
  // that the click set the switch flag.
  void SwitchOn() {
    Power(true);
    ASSERT_TRUE(OpenGauge("LS_AGR_72_Switch"));
    Click("LS_AGR_72_Switch", Area(0));
    ASSERT_EQ(P("bAGR72Switch"), 1);
  }
};

TEST_F(Agr72Indicator, ErectsFromTheTumbledStartInLevelFlight) {
  SwitchOn();
  Tick();
  // One tick moves both deviations 0.18 from the tumbled -35 and -81 towards level.
  EXPECT_NEAR(P("fAGR72PitchDeviation"), -34.82, 1e-9);
  EXPECT_NEAR(P("fAGR72BankDeviation"), -80.82, 1e-9);
  EXPECT_EQ(Slot(11).value_or(-9), 1.0);
  EXPECT_EQ(Slot(108).value_or(-9), 1.0);
  // The pitch comes within 3 long before the bank; the flag clears only with both.
  int ticks = 1;
  // The 1000-tick bound ends the loop if the flag never clears, instead of hanging the test.
  while (P("Agr72Flag") != 0 && ticks < 1000) {
    Tick();
    ++ticks;
  }
  EXPECT_LE(std::fabs(P("fAGR72BankDeviation")), 3.0);
  // After settling, the shown pitch stays within 0.03 above its offset of 3, and the bank within
  // 0.03 above 0.
  Tick(200);
  EXPECT_GE(NamedValue("AGRPITCH"), 3.0);
  EXPECT_LE(NamedValue("AGRPITCH"), 3.03 + 1e-9);
  EXPECT_GE(NamedValue("AGRBANK"), 0.0);
  EXPECT_LE(NamedValue("AGRBANK"), 0.03 + 1e-9);
  EXPECT_EQ(NamedValue("AGRBLENKER"), 0.0);
}

TEST_F(Agr72Indicator, CageButtonSpeedsTheFastErection) {
  SwitchOn();
  ASSERT_TRUE(OpenGauge("LS_AGR_72"));
  Click("LS_AGR_72", Area(0));
  Tick();
  // Holding the cage button moves the pitch 0.23 in one tick instead of 0.18. Released, the next
  // tick goes back to 0.18: -34.77 becomes -34.59.
  EXPECT_NEAR(P("fAGR72PitchDeviation"), -34.77, 1e-9);
  Click("LS_AGR_72", Area(0), MouseEvent::kRelease);
  Tick();
  EXPECT_NEAR(P("fAGR72PitchDeviation"), -34.59, 1e-9);
}

TEST_F(Agr72Indicator, InATurnTheDeviationsStay) {
  SetP("fAGR72PitchDeviation", 1.0);
  SetP("fAGR72BankDeviation", -2.0);
  SetP("fAGR72Pitch", 1.0);
  SetP("fAGR72Bank", -2.0);
  SwitchOn();
  // Token 79 is the aircraft's bank. A bank of 20 with a bank deviation of -2 is shown as 18, and
  // the deviations stay put while the aircraft turns.
  SetToken(79, 20.0);
  Tick(5);
  EXPECT_EQ(P("fAGR72PitchDeviation"), 1.0);
  EXPECT_EQ(P("fAGR72BankDeviation"), -2.0);
  EXPECT_EQ(P("fAGR72Bank"), 18.0);
  // A bank beyond 180 counts from the other side.
  SetToken(79, 200.0);
  Tick();
  EXPECT_EQ(P("SimBank"), -160.0);
}

TEST_F(Agr72Indicator, PitchKnobStopsAtTenAndOffsetsThePitchValue) {
  ASSERT_TRUE(OpenGauge("LS_AGR_72"));
  // Twenty-five clicks end at 10, so the knob stops there. The shown pitch then sits 7 below
  // fAGR72Pitch: the offset of +3 at knob 0 falls 1 per knob step, 3 - 10 = -7.
  for (int i = 0; i < 25; ++i) Click("LS_AGR_72", Area(2));
  EXPECT_EQ(P("Agr72PitchKnob"), 10.0);
  Tick();
  EXPECT_NEAR(NamedValue("AGRPITCH"), P("fAGR72Pitch") - 7.0, 1e-9);
  // Forty-five repeat events on area 1 end at the lower stop of -10.
  for (int i = 0; i < 45; ++i) Click("LS_AGR_72", Area(1), MouseEvent::kRepeat);
  EXPECT_EQ(P("Agr72PitchKnob"), -10.0);
}

TEST_F(Agr72Indicator, SwitchingOffFreezesTheIndication) {
  SwitchOn();
  Tick(10);
  // The second click switches the indicator off. The indicated pitch then holds while token 77
  // moves the aircraft to 6, the flag shows, and the deviation becomes the held pitch minus 6.
  Click("LS_AGR_72_Switch", Area(0));
  const double pitch = P("fAGR72Pitch");
  SetToken(77, 6.0);
  Tick(3);
  EXPECT_EQ(P("fAGR72Pitch"), pitch);
  EXPECT_EQ(P("Agr72Flag"), 1);
  EXPECT_NEAR(P("fAGR72PitchDeviation"), pitch - 6.0, 1e-9);
}

// The aft cargo door open blocks a ground start of engine 3 only; the start panel reads the flag
// the door lamps' area sets.
class CargoDoorStart : public EngsystemsTestLoadedLater {
 protected:
  void SetUp() override {
    EngsystemsTestLoadedLater::SetUp();
    // The file is written before Load because the module reads it during initialisation. Start
    // variant 1 presets a ready aircraft, shut_on_load 0 leaves the engines' fuel on, and ground
    // air conditioning is made available.
    WriteFile("gauges/vk730m_cfg/eqm.cfg",
              "[core]\nvariant_of_start=1\n[engines]\nshut_on_load=0\n"
              "ground_air_cond_available=1\n");
    ASSERT_TRUE(Load("engsystems"));
    ASSERT_TRUE(OpenGauge("cargo_lamps"));
    // Token 60 puts the aircraft on the ground, as a ground start needs.
    SetToken(60, 1.0);
    PassStartup();
    Tick();
    BleedAir(2, 63.75);
  }
  void PressStartOf(int engine) {
    std::string error;
    // Controls 16, 0 and 1 are set to 1, then the start button for the engine: 3 + engine - 1
    // gives control 3 for engine 1 and 5 for engine 3. Controls 6 and 7 are then called with 0.
    for (auto [control, value] : {std::pair{16, 1}, {0, 1}, {1, 1}, {3 + engine - 1, 1}}) {
      ASSERT_TRUE(host().CallHandler("HStrtESwAndBtns", control, 1, value, &error)) << error;
    }
    ASSERT_TRUE(host().CallHandler("HStrtESwAndBtns", 6, 0, 0, &error)) << error;
    ASSERT_TRUE(host().CallHandler("HStrtESwAndBtns", 7, 0, 0, &error)) << error;
  }
};

TEST_F(CargoDoorStart, TheOpenAftCargoDoorRefusesEngine3) {
  Click("cargo_lamps", Point(110, 20));
  ASSERT_EQ(P("AftCargoDoorOpen"), 1);
  PressStartOf(3);
  EXPECT_EQ(P("EngineStartRunning"), 0);
}

TEST_F(CargoDoorStart, TheOpenAftCargoDoorLeavesEngine1) {
  Click("cargo_lamps", Point(110, 20));
  PressStartOf(1);
  EXPECT_EQ(P("EngineStartRunning"), 1);
}

}  // namespace
}  // namespace engsystems
