// The air conditioning and its panel "Vk730M_SKV" through the stand-in.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engsystems_test.h"

namespace engsystems {
namespace {

using simhost::MouseEvent;

// Every area and element index below belongs to this panel, which SetUp opens and ClickArea
// targets.
constexpr char kPanel[] = "Vk730M_SKV";
constexpr double kSeaLevelToken = 16208.0;  // token 342 at 1013 hPa

// Mouse areas, in the order of the panel's table.
constexpr int kAreaBleed1 = 0;
constexpr int kAreaSpare = 3;
constexpr int kAreaLeftValveOpen = 4;
constexpr int kAreaLeftPsvp = 8;
constexpr int kAreaArdSbros = 10;
// Each of the three positions has its own area, so position n of this switch is area 18 + n - 1;
// the cockpit and cabin-1 switches below follow the same layout.
constexpr int kAreaLeftRegulator1 = 18;  // then positions 2 and 3
constexpr int kAreaAccelerated = 24;
constexpr int kAreaLampTest = 25;
constexpr int kAreaHeatingTermination = 26;
constexpr int kAreaCockpitRegulator1 = 27;
constexpr int kAreaCabin1Regulator1 = 30;
constexpr int kAreaCockpitSelectorUp = 37;
// Elements.
constexpr int kLampElements[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 54};
constexpr int kTempIndicatorNeedle = 52;
constexpr int kCockpitThermometerNeedle = 63;
constexpr int kCabinThermometerNeedle = 67;

// The module with the panel open, at sea level, past its start-up runs.
class Aircond : public EngsystemsTest {
 protected:
  // The empty braces are the base fixture's option set; SetUp loads the modules after this
  // constructor, not inside it.
  Aircond() : EngsystemsTest({}) {}
  // The waves exist before either module loads. The switch sounds get 0.01 and SCV.wav and
  // sirena_pr.wav get 1.0, and the tests query those two with SoundPlaying.
  void SetUp() override {
    EngsystemsTest::SetUp();
    for (const char* wave : {"Tumb_fix.wav", "Tumb_no_fix.wav", "Kolp.wav", "Galetn.wav"}) {
      WriteWave(wave, 0.01);
    }
    WriteWave("SCV.wav", 1.0);
    WriteWave("sirena_pr.wav", 1.0);
    // WithSaveService is virtual and SetUp runs after construction, so an override in a derived
    // fixture takes effect here; navcomplex always loads before engsystems.
    if (WithSaveService()) {
      ASSERT_TRUE(Load("navcomplex"));
    }
    ASSERT_TRUE(Load("engsystems"));
    ASSERT_TRUE(OpenGauge(kPanel));
    // The sea-level token is set before PassStartup, so the start-up runs already see sea level.
    SetToken(342, kSeaLevelToken);
    PassStartup();
  }
  // The navigation complex holds the save service (and publishes the duct-valve switches).
  virtual bool WithSaveService() const { return false; }
  // A plain click is a left click; right clicks open covers and drive grouped switches, and kLeave
  // and kRelease end spring-loaded actions.
  void ClickArea(int area, MouseEvent event = MouseEvent::kLeft) {
    Click(kPanel, Area(area), event);
  }
  // The EXPECTs record a failure without stopping the test, so a failed lookup or a missing key
  // returns the -1 it started with.
  double Saved(const std::string& key) {
    double value = -1.0;
    bool found = false;
    std::string error;
    EXPECT_TRUE(host().SavedValue(key, &value, &found, &error)) << key << ": " << error;
    EXPECT_TRUE(found) << key;
    return value;
  }
};

// Loads navcomplex as well, for tests that save a flight or publish the duct-valve switches.
class AircondSaved : public Aircond {
 protected:
  bool WithSaveService() const override { return true; }
};

// ---- bleeds and duct lines ----------------------------------------------------------------------

TEST_F(Aircond, BleedValveOpensInOneHundredFortyFourTicksAndReadsClosedOnlyAtZero) {
  // Without DC power the valve does not travel, so the battery comes first.
  Battery1(true);
  ClickArea(kAreaBleed1);
  // The valve counts KranPos up one per tick and reads open only at the full 144, so ticks 1 to
  // 143 all read closed.
  for (int tick = 1; tick <= 143; ++tick) {
    Tick();
    ASSERT_EQ(Named("otbor_1"), 0.0) << tick;
  }
  Tick();
  EXPECT_EQ(Named("otbor_1"), 1.0);
  EXPECT_EQ(P("KranPos[0]"), 144);
  ClickArea(kAreaBleed1);
  // Closing runs KranPos back one per tick, so after 143 ticks it is at 1 and still reads open.
  Tick(143);
  EXPECT_EQ(Named("otbor_1"), 1.0) << "still open at step 1";
  Tick();
  EXPECT_EQ(Named("otbor_1"), 0.0);
}

// Switched off at KranPos 100, the valve runs back to 0 in 100 ticks; 120 ticks cover that with
// margin, and no tick on the way reaches 144.
TEST_F(Aircond, BleedSwitchedOffBeforeFullyOpenNeverReadsOpen) {
  Battery1(true);
  ClickArea(kAreaBleed1);
  Tick(100);
  ClickArea(kAreaBleed1);
  for (int tick = 0; tick < 120; ++tick) {
    Tick();
    ASSERT_EQ(Named("otbor_1"), 0.0) << tick;
  }
  EXPECT_EQ(P("KranPos[0]"), 0);
}

TEST_F(Aircond, BleedPressureFollowsN2AtMostThreeTenthsATick) {
  SetP("SwOn[0]", 1);
  SetP("KranPos[0]", 144);  // open, held without DC power
  const struct {
    double n2, pressure;
  } cases[] = {{59.99, 0.0}, {60.0, 30.0}, {70.0, 56.666666666666664}, {78.0, 78.0}, {100.0, 96.0}};
  double previous = 0.0;
  for (const auto& c : cases) {
    SetToken(627, c.n2);
    // 400 ticks at 0.3 allow 120 of travel, more than any step between cases needs (0 to 30 takes
    // 100 ticks).
    for (int tick = 0; tick < 400; ++tick) {
      Tick();
      const double now = P("BleedPressure1");
      ASSERT_LE(std::abs(now - previous), 0.3 + 1e-9) << c.n2;
      previous = now;
    }
    EXPECT_NEAR(P("BleedPressure1"), c.pressure, 1e-9) << c.n2;
  }
  // A restored valve position does not make the pressure jump either.
  SetP("KranPos[0]", 0);
  Tick();
  EXPECT_NEAR(P("BleedPressure1"), 96.0 - 0.3, 1e-9);
}

TEST_F(Aircond, StartMasterSwitchClosesBothDuctValves) {
  Battery1(true);
  SetP("KranNadduvaPos[0]", 100);
  SetP("KranNadduvaPos[1]", 100);
  SetP("DuctValveSw[0]", 1);
  SetP("DuctValveSw[1]", 1);
  // The start panel's cover opened (right click) and its master switch on.
  ASSERT_TRUE(OpenGauge("Vk730M_StartEng"));
  Click("Vk730M_StartEng", Area(10), MouseEvent::kRight);
  Click("Vk730M_StartEng", Area(2));
  ASSERT_EQ(P("bEngineStartMasterSwitch"), 1);
  // After three ticks each valve has gone from 100 to 97, one step per tick toward closed.
  Tick(3);
  EXPECT_EQ(P("KranNadduvaPos[0]"), 97);
  EXPECT_EQ(P("KranNadduvaPos[1]"), 97);
}

// While the published value is 3, the panel's own position 1 stays in control and the valve opens
// one step a tick (5 after 5 ticks). Once 0 is published, the switch follows it and the valve
// closes one step a tick, from 5 to 0 over five ticks.
TEST_F(Aircond, PublishedDuctValveSwitchBelowThreeOverridesThePanel) {
  Battery1(true);
  std::string error;
  ASSERT_TRUE(host().PublishStandIn("LeftDuctValveSw", 3.0, true, &error)) << error;
  SetP("DuctValveSw[0]", 1);  // the panel's position
  Tick(5);
  EXPECT_EQ(P("DuctValveSw[0]"), 1);
  EXPECT_EQ(P("KranNadduvaPos[0]"), 5);
  ASSERT_TRUE(SetPublished("LeftDuctValveSw", 0.0));
  Tick();
  EXPECT_EQ(P("DuctValveSw[0]"), 0);
  EXPECT_EQ(P("KranNadduvaPos[0]"), 4);
  Tick(4);
  EXPECT_EQ(P("KranNadduvaPos[0]"), 0);
}

// State 1 is closing, with the damper falling from 100 to 0 over 37 ticks, and state 2 is closed.
// State 3 is reopening, which lasts 181 ticks before state 0 restores the damper to 100.
TEST_F(Aircond, PsvpClosesInThirtySevenTicksAndReopensInOneHundredEightyOne) {
  Battery1(true);
  ClickArea(kAreaLeftPsvp, MouseEvent::kRight);  // the cover
  ClickArea(kAreaLeftPsvp);
  ASSERT_EQ(P("PSVP_Sw_State[0]"), 1);
  Tick();
  EXPECT_EQ(P("PSVPState[0]"), 1);
  EXPECT_EQ(P("PSVP_PZaslonki[0]"), 100.0);
  Tick(36);
  EXPECT_EQ(P("PSVPState[0]"), 1);
  EXPECT_GT(P("PSVP_PZaslonki[0]"), 0.0);
  Tick();
  EXPECT_EQ(P("PSVPState[0]"), 2);
  EXPECT_EQ(P("PSVP_PZaslonki[0]"), 0.0);
  ClickArea(kAreaLeftPsvp);
  Tick();
  EXPECT_EQ(P("PSVPState[0]"), 3);
  Tick(180);
  EXPECT_EQ(P("PSVPState[0]"), 3);
  Tick();
  EXPECT_EQ(P("PSVPState[0]"), 0);
  EXPECT_EQ(P("PSVP_PZaslonki[0]"), 100.0);
}

// ---- cabin --------------------------------------------------------------------------------------

TEST_F(AircondSaved, ExitKeyMarksTheExitOnlyWhileItIsClosed) {
  // SetFlight names the flight whose file SaveFlight writes and Saved reads.
  SetFlight("exit.flt");
  // With token 868 at 0.5 the key leaves FlMainExitOpening at 0; only at 0 does the same key set
  // it.
  SetToken(868, 0.5);
  Tick();
  SendKey(0x10355);
  EXPECT_EQ(P("FlMainExitOpening"), 0);
  SetToken(868, 0.0);
  Tick();
  SendKey(0x10355);
  EXPECT_EQ(P("FlMainExitOpening"), 1);
  SaveFlight("exit.flt");
  EXPECT_EQ(Saved("Kabina_FlMainExitOpening"), 1.0);
}

TEST_F(Aircond, DifferentialClosesTheWindowAndTheDoorsInTheSameTick) {
  // The window starts agreed (open) and the forward cargo door is opened, so a single tick must
  // close both and seal the cabin.
  SetNamed("KlappfensterAgree", 1.0);
  ASSERT_TRUE(OpenGauge("cargo_lamps"));
  Click("cargo_lamps", Point(30, 20));  // the forward cargo door opened at its lamp
  ASSERT_EQ(P("FrontCargoDoorOpen"), 1);
  SetP("Perepad", 0.03);
  Tick();
  EXPECT_EQ(P("WindowAgree"), 0);
  EXPECT_EQ(P("FrontCargoDoorOpen"), 0);
  EXPECT_EQ(P("hermetic"), 1);
  EXPECT_EQ(Named("hermetic"), 1.0);
  // Slot 51 mirrors the sealed state as well as the named value.
  EXPECT_EQ(Slot(51), 1.0);
}

TEST_F(Aircond, SealingNeedsADifferentialAboveMinusOneHundredth) {
  const struct {
    double perepad;
    int hermetic;
  } cases[] = {{-0.01, 0}, {-0.0099, 1}};
  for (const auto& c : cases) {
    SetP("Perepad", c.perepad);
    Tick();
    EXPECT_EQ(P("hermetic"), c.hermetic) << c.perepad;
  }
}

TEST_F(Aircond, DumpUnsealsACabinAtOrAboveTheAircraftOnlyWithDcPower) {
  ClickArea(kAreaArdSbros, MouseEvent::kRight);  // the cover
  ClickArea(kAreaArdSbros);
  ASSERT_EQ(P("ARDSbrosSwState"), 1);
  // The first tick computes SkvAltitude, so the cabin altitude can then be placed 10 above it.
  Tick();
  SetP("H_Kab", P("SkvAltitude") + 10.0);  // above the aircraft
  Tick();
  EXPECT_EQ(P("ARDSbros"), 0);
  EXPECT_EQ(P("hermetic"), 1) << "without DC power the switch does nothing";
  Battery1(true);
  // Two ticks pass before the powered dump takes effect and unseals the cabin.
  Tick(2);
  EXPECT_EQ(P("ARDSbros"), 1);
  EXPECT_EQ(P("hermetic"), 0);
}

TEST_F(Aircond, ControllerSettingFollowsSlotTenAndKeepsItsValueWhileTheSlotHoldsZero) {
  Tick();
  // 650 is the controller's setting before anything is written to slot 10.
  EXPECT_EQ(P("ZadachikP_Value"), 650.0);
  EXPECT_EQ(Named("ZAD_ARD"), 650.0);
  WriteSlot(10, 600.0);
  Tick(2);
  EXPECT_EQ(Named("ZAD_ARD"), 600.0);
  // A zero in slot 10 is not taken as a setting: the last value, 600, stays.
  WriteSlot(10, 0.0);
  Tick(2);
  EXPECT_EQ(Named("ZAD_ARD"), 600.0);
}

// ---- regulators ---------------------------------------------------------------------------------

TEST_F(AircondSaved, AcceleratedWarmingDrivesBothDuctRegulatorsHot) {
  // The flight is named first so that SaveFlight writes the regulator keys that Saved reads back.
  SetFlight("warm.flt");
  Battery1(true);
  ClickArea(kAreaAccelerated, MouseEvent::kRight);  // the cover
  ClickArea(kAreaAccelerated);  // from neutral, at the box's middle (lower part): 0
  EXPECT_EQ(P("UskorRegimSw_State"), 0);
  ClickArea(kAreaAccelerated);
  EXPECT_EQ(P("UskorRegimSw_State"), 2);
  SetP("UskorRegimSw_State", 1);  // the upper part
  ASSERT_EQ(P("UskorRegimSw_State"), 1);
  Tick();
  SaveFlight("warm.flt");
  // Both duct regulators (RgrT0, RgrT1) save regime 3 and the accelerated mode saves 2, while zone
  // regulator 2 keeps regime 0.
  EXPECT_EQ(Saved("RegimReg_RgrT0"), 3.0);
  EXPECT_EQ(Saved("UskorRegim_RgrT0"), 2.0);
  EXPECT_EQ(Saved("RegimReg_RgrT1"), 3.0);
  EXPECT_EQ(P("RegimReg[2]"), 0) << "the zones keep their own switches";
}

TEST_F(Aircond, HeatingTerminationMakesOnlyTheZonesCold) {
  Battery1(true);
  // All five regulator switches are put in automatic, so any regime other than 1 comes from the
  // termination switch.
  for (int r = 0; r < 5; ++r) SetP("RegimRegSw_State[" + std::to_string(r) + "]", 1);
  ClickArea(kAreaHeatingTermination, MouseEvent::kRight);
  ClickArea(kAreaHeatingTermination);
  Tick();
  EXPECT_EQ(P("RegimReg[0]"), 1);
  EXPECT_EQ(P("RegimReg[1]"), 1);
  // Only zones 2 to 4 change (to regime 2); the duct regulators 0 and 1 stay at 1.
  for (int r = 2; r < 5; ++r) EXPECT_EQ(P("RegimReg[" + std::to_string(r) + "]"), 2) << r;
}

TEST_F(Aircond, DuctWithoutFlowShowsCabinSectionTwo) {
  // Duct 0 has no flow here, so after one tick both its reading and its T_M copy cabin section 2's
  // 21 degrees.
  SetP("T_RgrT[4]", 21.0);
  SetP("T_Prev[0]", 21.0);
  Tick();
  EXPECT_EQ(P("T_RgrT[0]"), 21.0);
  EXPECT_EQ(P("T_M[0]"), 21.0);
}

TEST_F(Aircond, FreshZoneInAutomaticAimsAtFifteenDegrees) {
  // Before automatic, the cockpit zone already holds a set point of 15, while duct 0's is 0.
  EXPECT_EQ(P("RgrSetPoint[2]"), 15.0);
  EXPECT_EQ(P("RgrSetPoint[0]"), 0.0);
  Battery1(true);
  ClickArea(kAreaCockpitRegulator1);  // the cockpit zone's switch to automatic
  ASSERT_EQ(P("RegimRegSw_State[2]"), 1);
  SetP("T_M[2]", 10.0);
  SetP("PZaslonki[2]", 50.0);
  Tick(2);
  // With T_M at 10 and the set point at 15, a damper rising above 50 shows the regulator warming;
  // a target of 0 would close it instead.
  EXPECT_GT(P("PZaslonki[2]"), 50.0) << "warming toward 15, not cooling toward 0";
}

// ---- update -------------------------------------------------------------------------------------

TEST_F(Aircond, SelectorStepSetsTheZoneSetPoint) {
  // Four steps up from 0 give a set point of 19; ALoadWithoutSelectorKeysRederivesTheSetPoints
  // finds 15 with no selector step restored.
  for (int step = 0; step < 4; ++step) ClickArea(kAreaCockpitSelectorUp);
  EXPECT_EQ(P("SkvSelector[2]"), 4);
  EXPECT_EQ(P("RgrSetPoint[2]"), 19.0);
}

TEST_F(Aircond, OverheatLampAtEightyDegrees) {
  Battery1(true);
  const struct {
    double temperature;
    int overheat;
  } cases[] = {{79.99, 0}, {80.0, 1}};
  SetToken(60, 1.0);  // on the ground, the sealed cabin keeps its zone temperatures
  for (const auto& c : cases) {
    // The left duct without flow takes cabin section 2's temperature.
    SetP("T_RgrT[4]", c.temperature);
    SetP("T_Prev[4]", c.temperature);
    SetP("T_Prev[0]", c.temperature);
    Tick();
    ASSERT_EQ(P("T_RgrT[0]"), c.temperature);
    EXPECT_EQ(P("SkvOverheat"), c.overheat) << c.temperature;
  }
}

TEST_F(Aircond, CabinAltitudeWarningInFlightFromThreeThousandMetres) {
  WriteSlot(64, 1.0);  // the siren switch
  SetToken(60, 0.0);   // airborne
  // The 0.4 factor puts the aircraft's pressure token well below its sea-level value.
  SetToken(342, 0.4 * kSeaLevelToken);
  SetP("H_Kab", 3000.0);
  Tick();
  EXPECT_EQ(P("CabinAltitudeWarning"), 1);
  EXPECT_EQ(SoundPlaying("sirena_pr.wav"), 1);
  SetToken(60, 1.0);  // on the ground
  // On the ground the warning and the siren stop, although H_Kab is still 3000.
  Tick();
  EXPECT_EQ(P("CabinAltitudeWarning"), 0);
  EXPECT_EQ(SoundPlaying("sirena_pr.wav"), 0);
}

TEST_F(Aircond, NoiseStopsWithThePauseAndStartsAgainAfterIt) {
  // The host state goes to 1 before anything else, and one tick passes before the values are
  // written.
  host().SetHostState(1);
  Tick();
  // These values put the left line, its PSVP, its duct valve and its bleed all at full, so air
  // flows after one tick without waiting for valves to travel.
  SetP("LineFlow[0]", 1.0);
  SetP("LineFlowPrev[0]", 1.0);
  SetP("PSVP_PZaslonki[0]", 100.0);
  SetP("KranNadduvaPos[0]", 252);
  SetP("LinePressureFactorPrev[0]", 1.0);
  SetToken(627, 100.0);
  SetP("SwOn[0]", 1);
  SetP("KranPos[0]", 144);
  SetP("BleedUnitPressurePrev[0]", 96.0);
  Tick();
  ASSERT_EQ(P("SkvAirFlowing"), 1);
  EXPECT_EQ(SoundPlaying("SCV.wav"), 1);
  // Pausing stops the noise within a tick, and unpausing starts it again the next tick, with the
  // flow unchanged.
  host().SetPaused(true);
  Tick();
  EXPECT_EQ(SoundPlaying("SCV.wav"), 0);
  host().SetPaused(false);
  Tick();
  EXPECT_EQ(SoundPlaying("SCV.wav"), 1);
}

TEST_F(Aircond, OutsideTemperatureOnTheGroundIsNotBelowMinusTen) {
  SetToken(341, -25.0);
  SetToken(60, 1.0);
  Tick();
  // On the ground -25 is raised to -10; in flight the token's -25 passes through unchanged.
  EXPECT_EQ(P("SkvOutsideTemp"), -10.0);
  SetToken(60, 0.0);
  Tick();
  EXPECT_EQ(P("SkvOutsideTemp"), -25.0);
}

// ---- panel --------------------------------------------------------------------------------------

TEST_F(Aircond, ClosedCoverBlocksItsSwitchSilently) {
  // Counting sound starts shows that the blocked clicks played no switch sound.
  const uint64_t clicks = host().SoundStarts("Tumb_fix.wav");
  ClickArea(kAreaArdSbros);
  ClickArea(kAreaSpare);
  EXPECT_EQ(P("ARDSbrosSwState"), 0);
  EXPECT_EQ(P("SpareCoveredSwitch"), 0);
  EXPECT_EQ(host().SoundStarts("Tumb_fix.wav"), clicks);
  // Opened, switched on, closed again: the switch goes off with the cover.
  ClickArea(kAreaArdSbros, MouseEvent::kRight);
  ClickArea(kAreaArdSbros);
  EXPECT_EQ(P("ARDSbrosSwState"), 1);
  // A right click on the open cover closes it and also puts the switch it guards back to 0.
  ClickArea(kAreaArdSbros, MouseEvent::kRight);
  EXPECT_EQ(P("ARDSbrosSwState"), 0);
  EXPECT_EQ(P("ArdSbrosCover"), 0);
}

TEST_F(Aircond, RightClickOnADuctValveDrivesBothAndLeavingReturnsBoth) {
  // A right click on the left valve's open area sets both duct switches to 1.
  ClickArea(kAreaLeftValveOpen, MouseEvent::kRight);
  EXPECT_EQ(P("DuctValveSw[0]"), 1);
  EXPECT_EQ(P("DuctValveSw[1]"), 1);
  const uint64_t springs = host().SoundStarts("Tumb_no_fix.wav");
  // Leaving the area springs both switches back to 2, and each one plays its own spring sound, so
  // the count rises by two.
  ClickArea(kAreaLeftValveOpen, MouseEvent::kLeave);
  EXPECT_EQ(P("DuctValveSw[0]"), 2);
  EXPECT_EQ(P("DuctValveSw[1]"), 2);
  EXPECT_EQ(host().SoundStarts("Tumb_no_fix.wav"), springs + 2);
}

TEST_F(Aircond, HotPositionDoesNothingWhileTheSwitchIsInAutomatic) {
  ClickArea(kAreaCockpitRegulator1);
  ASSERT_EQ(P("RegimRegSw_State[2]"), 1);
  // The hot position is area 27 + 2 and is ignored while the switch is in automatic.
  ClickArea(kAreaCockpitRegulator1 + 2);
  EXPECT_EQ(P("RegimRegSw_State[2]"), 1);
  // The duct pair: a right click on automatic sets the other one too.
  ClickArea(kAreaLeftRegulator1, MouseEvent::kRight);
  EXPECT_EQ(P("RegimRegSw_State[0]"), 1);
  EXPECT_EQ(P("RegimRegSw_State[1]"), 1);
}

TEST_F(Aircond, RightClickOnAZoneSwitchDrivesTheGroupAndLeavingReleasesIt) {
  // Area 30 + 1 is cabin-1's second position; a right click there moves zone switches 2 to 4
  // together to state 2.
  ClickArea(kAreaCabin1Regulator1 + 1, MouseEvent::kRight);
  for (int r = 2; r < 5; ++r) EXPECT_EQ(P("RegimRegSw_State[" + std::to_string(r) + "]"), 2) << r;
  EXPECT_EQ(P("RegimRegSw_State[0]"), 0) << "the duct pair is another group";
  ClickArea(kAreaCabin1Regulator1 + 1, MouseEvent::kLeave);
  for (int r = 2; r < 5; ++r) EXPECT_EQ(P("RegimRegSw_State[" + std::to_string(r) + "]"), 0) << r;
}

TEST_F(Aircond, WithoutDcPowerTheIndicatorReadsMinusSixtyAndTheThermometersSlewDown) {
  SetToken(341, 20.0);
  Battery1(true);
  Tick(20);
  Battery1(false);
  Tick(2);
  // This value is read two ticks after the power goes off, so the next tick shows one slew step of
  // 250 / 18 (13.89).
  const double before = Element(kPanel, kCockpitThermometerNeedle).value;
  Tick();
  // The indicator jumps straight to -60, while the thermometers slew down.
  EXPECT_EQ(Element(kPanel, kTempIndicatorNeedle).value, -60.0);
  EXPECT_NEAR(Element(kPanel, kCockpitThermometerNeedle).value, before - 13.88888888888889, 1e-9);
  Tick(10);
  // Ten more ticks of slewing end at -65, where both thermometers stop.
  EXPECT_EQ(Element(kPanel, kCockpitThermometerNeedle).value, -65.0);
  EXPECT_EQ(Element(kPanel, kCabinThermometerNeedle).value, -65.0);
}

TEST_F(Aircond, LampTestLightsTenLamps) {
  Battery1(true);
  for (int r = 0; r < 3; ++r) {
    SetP("SwOn[" + std::to_string(r) + "]", 1);
    SetP("KranPos[" + std::to_string(r) + "]", 144);
  }
  Tick(2);
  ClickArea(kAreaLampTest);
  Tick();
  for (int element : kLampElements) EXPECT_EQ(Element(kPanel, element).value, 1.0) << element;
  // kRelease ends the test; after one tick no listed element still reads 1.
  ClickArea(kAreaLampTest, MouseEvent::kRelease);
  Tick();
  for (int element : kLampElements) EXPECT_NE(Element(kPanel, element).value, 1.0) << element;
}

// ---- save and load ------------------------------------------------------------------------------

std::string Record(const char* name, double value) {
  // The record is 40 bytes: the name, zero-filled and cut to 31 characters so a zero always ends
  // it within the first 32 bytes, then the double's bytes at offset 32.
  char bytes[40] = {};
  std::strncpy(bytes, name, 31);
  std::memcpy(bytes + 32, &value, sizeof value);
  return std::string(bytes, sizeof bytes);
}

// There is no SetUp override, so each test writes its save file before loading the modules itself.
class AircondLoaded : public EngsystemsTest {
 protected:
  AircondLoaded() : EngsystemsTest({}) {}
};

TEST_F(AircondLoaded, ALoadWithoutSelectorKeysRederivesTheSetPoints) {
  // The save file is the flight name plus the suffix. A KranPos of 500 lies outside 0..144, so it
  // is dropped and the valve stays at 0.
  WriteFile("skv.flt.qv730msave", Record("Kabina_H_Kab", 1200.0) +
                                      Record("KranPos_OtborEng1", 500.0) +
                                      Record("PSVPState_Line0", 2.0));
  SetFlight("skv.flt");
  ASSERT_TRUE(Load("navcomplex"));
  ASSERT_TRUE(Load("engsystems"));
  // Restoring takes several ticks; StateRestored confirms it has finished before the values are
  // checked.
  Tick(7);
  ASSERT_EQ(P("StateRestored"), 1);
  EXPECT_EQ(P("H_Kab"), 1200.0);
  EXPECT_EQ(P("KranPos[0]"), 0) << "outside 0..144";
  EXPECT_EQ(P("PSVPState[0]"), 2);
  // Without selector keys in the file, each zone's set point is derived again as 15.
  for (int r = 2; r < 5; ++r) EXPECT_EQ(P("RgrSetPoint[" + std::to_string(r) + "]"), 15.0) << r;
}

}  // namespace
}  // namespace engsystems
