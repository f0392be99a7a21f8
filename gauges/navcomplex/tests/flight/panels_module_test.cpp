// The cockpit panels through the stand-in: the annunciator boards and the lamp test, the breakers
// and guarded switches, the exterior lights, the gear lever, stabilizer and trim controls, and the
// virtual-cockpit icons that share their rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frame/save_load.h"
#include "frame/state_file.h"
#include "testbed.h"
#include "wave_file.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";
constexpr uint32_t kKeyWindowToggle = 0x103CA;

// Fixture that loads only this module; P and Set name its probes, and Power and AutopilotPowered
// bring up the buses before a test.
class NavcomplexPanels : public testbed::ModuleTest {
 protected:
  NavcomplexPanels() : ModuleTest({kModule}) {}

  // Forwards to the fixture's probe reader with this module's name, so tests give only the probe's
  // name.
  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }
  // Bus power comes on the tick after the DC slot is read.
  void Power(bool on) {
    WriteSlot(109, on ? 1.0 : 0.0);
    // Two ticks: one for the slot to be read, one for the bus to follow it.
    Tick(2);
  }
  // The autopilot powered: DC power, bus 5 and its switch turned on.
  void AutopilotPowered() {
    // Slots 109 to 113, five in all, are set to 1 before the autopilot switch.
    for (int slot = 109; slot <= 113; ++slot) WriteSlot(slot, 1.0);
    Tick(2);
    Set("AZS_SAU_STU", 1);
    Tick();
    // A failed ASSERT here returns from this helper only; the calling test goes on, with the
    // failure recorded.
    ASSERT_EQ(P("AbsuPowered"), 1.0);
  }
  double Shown(const std::string& gauge, int index) {
    const simhost::ElementReading e = Element(gauge, index);
    // A hidden element reads -2, so it cannot be mistaken for a dark lamp, which is shown with -1.
    return e.hidden ? -2.0 : e.value;
  }
};

// A board gauge and how many lamp elements it has, counted from element 1.
struct Board {
  const char* name;
  int lamps;
};
// Names are kept exactly as the gauges are opened, lower-case ones included; every lamp of every
// board is checked in the lamp test.
constexpr Board kBoards[] = {
    {"Tablo_1", 14},    {"Tablo_2", 6},     {"Tablo_3", 5},     {"Tablo_203", 4},
    {"Tablo_71", 2},    {"Tablo_72", 2},    {"Tablo_73", 2},    {"Tablo_74", 2},
    {"Tablo_75", 2},    {"Tablo_271", 2},   {"Tablo_272", 2},   {"Tablo_273", 2},
    {"Tablo_274", 2},   {"Tablo_275", 2},   {"Tablonn_71", 2},  {"Tablonn_72", 2},
    {"tablonn_73", 2},  {"tablonn_74", 2},  {"tablonn_75", 2},  {"tablonn_271", 2},
    {"tablonn_272", 2}, {"tablonn_273", 2}, {"tablonn_274", 2}, {"tablonn_275", 2},
    {"Tablo_6a", 1},    {"Tablo_6a_b", 1},  {"Tablo_201", 1},
};

TEST_F(NavcomplexPanels, LampTestLightsEveryLampOnlyWithPower) {
  // Each board must be open, or Shown would have no element to read.
  for (const Board& b : kBoards) ASSERT_TRUE(OpenGauge(b.name)) << b.name;
  ASSERT_TRUE(OpenGauge("Kontrol_Lamp"));
  Power(false);
  // Without power the click still sets and publishes the lamp-test flag, but no lamp and not the
  // button's own picture lights.
  Click("Kontrol_Lamp", Area(0));
  EXPECT_EQ(P("VK730_KONTR_LAMP"), 1.0);
  EXPECT_EQ(Published("VK730_KONTR_LAMP").value_or(-1), 1.0);
  EXPECT_EQ(Shown("Kontrol_Lamp", 1), 0.0);
  for (const Board& b : kBoards) {
    // -1 is a dark lamp; 0 is a lit one.
    for (int i = 1; i <= b.lamps; ++i) EXPECT_EQ(Shown(b.name, i), -1.0) << b.name << " " << i;
  }

  Power(true);
  // With power the same click lights every lamp on the tick after it.
  Click("Kontrol_Lamp", Area(0));
  Tick();
  for (const Board& b : kBoards) {
    for (int i = 1; i <= b.lamps; ++i) EXPECT_EQ(Shown(b.name, i), 0.0) << b.name << " " << i;
  }
  // Held: each repeat starts the 20 ticks again.
  Tick(10);
  // The repeat comes 10 ticks after the first click, so the flag clears 30 ticks after it rather
  // than 20: 19 ticks on, cleared on the 20th.
  Click("Kontrol_Lamp", Area(0), simhost::MouseEvent::kRepeat);
  Tick(19);
  EXPECT_EQ(P("VK730_KONTR_LAMP"), 1.0);
  Tick();
  EXPECT_EQ(P("VK730_KONTR_LAMP"), 0.0);
  EXPECT_EQ(Shown("Kontrol_Lamp", 1), -1.0);
  EXPECT_EQ(Shown("Tablo_2", 5), -1.0);  // lit by the lamp test only
}

TEST_F(NavcomplexPanels, RollModeFourLampFollowsTheNavigationSource) {
  AutopilotPowered();
  // K58GpsSource 0 and 2 are the two positions of its switch, as SwitchStatesReachTheirSlots
  // shows.
  for (int source : {0, 2}) {
    Set("K58GpsSource", source);
    Set("SORB_stu_kren_rezim", 4);  // selected and engaged: kept without the channel
    Set("SORB_ap_kren_rezim", 4);
    Tick();
    // Holding mode 4 first makes sure the lamp is judged for the mode, not lost with it.
    ASSERT_EQ(P("SORB_ap_kren_rezim"), 4.0);
    // Lamp 3 of the first board is lit for source 0 only.
    EXPECT_EQ(P("Tablo1Lamp[3]"), source == 0 ? 1.0 : 0.0) << source;
  }
}

TEST_F(NavcomplexPanels, BoardAreasToggleTheirPanelWindows) {
  // Each board's area sends the same toggle key once, with its own parameter: 11500 for Tablo_1,
  // 12400 for Tablo_2; the count adds up over clicks.
  Click("Tablo_1", Area(0));
  EXPECT_EQ(KeyCount(kKeyWindowToggle), 1u);
  EXPECT_EQ(LastKey(kKeyWindowToggle).value_or(0), 11500u);
  Click("Tablo_2", Area(0));
  EXPECT_EQ(KeyCount(kKeyWindowToggle), 2u);
  EXPECT_EQ(LastKey(kKeyWindowToggle).value_or(0), 12400u);
}

TEST_F(NavcomplexPanels, MonitorTestSwitchLightsTheBankLampsWhileTheAutopilotIsPowered) {
  AutopilotPowered();
  // The gyros without their start errors: the aircraft level, within the bank limit.
  for (int n = 1; n <= 3; ++n) {
    // Names are built per gyro, as SORB_cgv1_error_kren to SORB_cgv3_error_kren.
    Set("SORB_cgv" + std::to_string(n) + "_error_kren", 0.0);
    Set("Cgv" + std::to_string(n) + "BankErrorOut", 0.0);
  }
  Set("SORB_azs_mgv_k", 1);
  Tick(2);  // the autopilot reads the gyros' average of the previous update
  // Before the test switch moves, both bank lamps are dark, so the later lit values come from the
  // switch.
  EXPECT_EQ(P("Tablo3Lamp[0]"), 0.0);
  EXPECT_EQ(P("Tablo3Lamp[4]"), 0.0);
  // Both outer positions light all five lamps.
  for (int position : {0, 2}) {
    Set("BkkTestSwitch", position);
    Tick();
    for (const char* lamp :
         {"Tablo3Lamp[0]", "Tablo3Lamp[4]", "Tablo203Lamp[0]", "Tablo203Lamp[4]", "Tablo6abLamp"}) {
      EXPECT_EQ(P(lamp), 1.0) << lamp << " " << position;
    }
  }
}

TEST_F(NavcomplexPanels, BoosterGuardRules) {
  ASSERT_TRUE(OpenGauge("AZS_Bustery"));
  // Three click points across one gauge, one per booster switch; the right button works the shared
  // guard.
  const simhost::AreaRef kSwitch[3] = {Point(10, 60), Point(70, 60), Point(120, 60)};
  Click("AZS_Bustery", kSwitch[0]);  // guard open at load
  EXPECT_EQ(P("ABSU_BUST_1_KEY"), 1.0);
  // The guard closes only when all three switches are on.
  Click("AZS_Bustery", kSwitch[0], simhost::MouseEvent::kRight);  // not all on: stays open
  EXPECT_EQ(P("ABSU_BUST_KRY"), 1.0);
  Click("AZS_Bustery", kSwitch[1]);
  Click("AZS_Bustery", kSwitch[2]);
  EXPECT_EQ(P("ABSU_BUST_3_KEY"), 1.0);
  // With all three switches on, SORB_ap_rysk_on goes to 1.
  EXPECT_EQ(P("SORB_ap_rysk_on"), 1.0);
  Click("AZS_Bustery", kSwitch[1], simhost::MouseEvent::kRight);
  EXPECT_EQ(P("ABSU_BUST_KRY"), 0.0);
  Click("AZS_Bustery", kSwitch[2]);  // closed guard: nothing
  EXPECT_EQ(P("ABSU_BUST_3_KEY"), 1.0);
  // With the guard closed, element 4 reads 0.
  EXPECT_EQ(Shown("AZS_Bustery", 4), 0.0);
  Click("AZS_Bustery", kSwitch[2], simhost::MouseEvent::kRight);
  EXPECT_EQ(P("ABSU_BUST_KRY"), 1.0);
  Click("AZS_Bustery", kSwitch[2]);
  // Switching a booster off under the reopened guard also drops SORB_ap_rysk_on.
  EXPECT_EQ(P("ABSU_BUST_3_KEY"), 0.0);
  EXPECT_EQ(P("SORB_ap_rysk_on"), 0.0);
  EXPECT_EQ(Tooltip("AZS_Bustery", kSwitch[0]), "Booster Switches");
}

// Three guards with different rules: one sets its switch when closing, one freezes it, one forces
// the small range.
TEST_F(NavcomplexPanels, GuardedSwitches) {
  // Closing the pitch damper's guard turns the damper on.
  Click("AZS_ProdUpr", Area(0), simhost::MouseEvent::kRight);
  EXPECT_EQ(P("SORB_azs_prod_upr_kry"), 0.0);
  EXPECT_EQ(P("SORB_azs_prod_upr"), 1.0);
  Click("AZS_ProdUpr", Area(0));  // closed: the switch stays
  EXPECT_EQ(P("SORB_azs_prod_upr"), 1.0);
  // The nose-wheel steering switch only toggles under an open guard.
  Click("AZS_RazvKol", Area(0));
  EXPECT_EQ(P("SORB_azs_koleso_on"), 1.0);
  Click("AZS_RazvKol", Area(0), simhost::MouseEvent::kRight);
  // The guard is closed now, so this left click does not toggle the switch back off.
  Click("AZS_RazvKol", Area(0));
  EXPECT_EQ(P("SORB_azs_koleso_on"), 1.0);
  EXPECT_EQ(P("SORB_azs_koleso_on_kry"), 0.0);
  // The range selector: closing its guard selects the small range.
  Click("AZS_KOLESO", Area(0));
  EXPECT_EQ(P("SORB_azs_koleso"), 1.0);
  Click("AZS_KOLESO", Area(0));
  EXPECT_EQ(P("SORB_azs_koleso"), 0.0);
  // Closing this guard sets the selector to 1 even though the left click had just set it to 0.
  Click("AZS_KOLESO", Area(0), simhost::MouseEvent::kRight);
  EXPECT_EQ(P("SORB_azs_koleso_kry"), 0.0);
  EXPECT_EQ(P("SORB_azs_koleso"), 1.0);
  Click("AZS_KOLESO", Area(0));
  EXPECT_EQ(P("SORB_azs_koleso"), 1.0);
}

TEST_F(NavcomplexPanels, AuaspTestSwitchSpringsBackSixteenTicksAfterRelease) {
  Click("AZS_AUASP_KONTROL", Area(0));
  // One repeat per tick for 30 ticks holds the switch at 2; the spring-back count starts after the
  // last repeat.
  for (int i = 0; i < 30; ++i) {
    Tick();
    Click("AZS_AUASP_KONTROL", Area(0), simhost::MouseEvent::kRepeat);
  }
  EXPECT_EQ(P("AuaspTestSwitch"), 2.0);
  Tick(15);
  // 15 ticks after release it still reads 2; the 16th returns it to 1.
  EXPECT_EQ(P("AuaspTestSwitch"), 2.0);
  Tick();
  EXPECT_EQ(P("AuaspTestSwitch"), 1.0);
  // Area(1) moves the switch to 0 at once, without ticking.
  Click("AZS_AUASP_KONTROL", Area(1));
  EXPECT_EQ(P("AuaspTestSwitch"), 0.0);
  EXPECT_EQ(Shown("AZS_AUASP_KONTROL", 1), 0.0);
}

TEST_F(NavcomplexPanels, SimulatorSwitchesShowTheSimulatorsState) {
  const struct {
    const char* gauge;
    uint32_t key, token;
    const char* shown;
  } cases[] = {{"AZS_PITO", 0x10142, 13, "PitotHeatState"},
               {"AZS_PanelLight", 0x100D6, 10, "PanelLightState"},
               {"AZS_ANO", 0x1034B, 619, "NavLightsState"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gauge);
    // The token starts at 0, so the click's effect is seen as the step to 1.
    SetToken(c.token, 0.0);
    EXPECT_EQ(Shown(c.gauge, 1), 0.0);
    Click(c.gauge, Area(0));
    EXPECT_EQ(KeyCount(c.key), 1u);
    // The key is sent with parameter 0.
    EXPECT_EQ(LastKey(c.key).value_or(9), 0u);
    EXPECT_EQ(Token(c.token), 1.0);  // the stand-in's simulator toggles it
    EXPECT_EQ(Shown(c.gauge, 1), 1.0);
    EXPECT_EQ(P(c.shown), 1.0);
    SetToken(c.token, 0.5);  // not exactly on
    // Only a token of exactly 1 shows the switch as on.
    EXPECT_EQ(Shown(c.gauge, 1), 0.0);
  }
}

TEST_F(NavcomplexPanels, SwitchStatesReachTheirSlots) {
  Click("AZS_NAV_K58_GPS", Area(0));
  // The K58 switch alternates between 0 and 2; its picture shows the value itself.
  EXPECT_EQ(P("K58GpsSource"), 2.0);
  EXPECT_EQ(Shown("AZS_NAV_K58_GPS", 1), 2.0);
  Click("AZS_NAV_K58_GPS", Area(0));
  EXPECT_EQ(P("K58GpsSource"), 0.0);
  Tick();
  EXPECT_EQ(Slot(101).value_or(-1), 0.0);
  // Slots 47 to 49 read 1 before any of these switches is touched.
  for (int slot : {47, 48, 49}) EXPECT_EQ(Slot(slot).value_or(-1), 1.0) << slot;
  Click("AZS_Dek_1", Area(0));
  Click("AZS_Dek_3", Area(0));
  Click("AZS_obogr_2", Area(0));
  Click("AZS_obogr_3", Area(2));
  Tick();
  // 5 with Dek_1 and Dek_3 on, 7 once Dek_2 joins them.
  EXPECT_EQ(Slot(101).value_or(-1), 5.0);
  EXPECT_EQ(Slot(48).value_or(-1), 2.0);
  EXPECT_EQ(Slot(49).value_or(-1), 0.0);
  Click("AZS_Dek_2", Area(0));
  Tick();
  EXPECT_EQ(Slot(101).value_or(-1), 7.0);
}

TEST_F(NavcomplexPanels, ACockpitLoadedColdAndDarkHasItsLandingLightsOff) {
  // Ten ticks from loading, with nothing clicked.
  Tick(10);
  EXPECT_EQ(KeyCount(0x1020B), 0u);  // never "landing lights on"
  EXPECT_EQ(KeyCount(0x102C0), 0u);
  EXPECT_EQ(Token(369), 0.0);
  // Key 0x1020C is sent once each tick, 10 in 10 ticks.
  EXPECT_EQ(KeyCount(0x1020C), 10u);
  for (const char* g : {"AZS_LAND_TAXI_Kr", "AZS_LAND_TAXI_F"}) {
    EXPECT_EQ(Element(g, 1).value, 1.0) << g;  // the selector's middle picture: off
  }
  // Slot 57 is 1 when both selectors are off; RightSelectorDiffers below gives -1.
  EXPECT_EQ(Slot(57).value_or(-9), 1.0);  // both selectors at off
  // The wing selector to landing: the lights come on.
  Click("AZS_LAND_TAXI_Kr", Area(0));
  Tick();
  // The landing position sends 0x1020B on the next tick and the light's token becomes 1.
  EXPECT_EQ(KeyCount(0x1020B), 1u);
  EXPECT_EQ(Token(369), 1.0);
}

TEST_F(NavcomplexPanels, LandingLightsDriveTheSimulatorEveryTick) {
  // Area(1) is the off position of each selector.
  for (const char* g : {"AZS_LAND_TAXI_Kr", "AZS_LAND_TAXI_F"}) Click(g, Area(1));  // off
  SetToken(369, 1.0);
  Tick();
  EXPECT_EQ(KeyCount(0x1020C), 1u);
  // With the token forced to 1 while off, 0x102C0 is sent once and the token returns to 0.
  EXPECT_EQ(KeyCount(0x102C0), 1u);
  EXPECT_EQ(Token(369), 0.0);
  Tick();
  // 0x1020C keeps going out each tick while the selectors are off.
  EXPECT_EQ(KeyCount(0x1020C), 2u);
  EXPECT_EQ(KeyCount(0x102C0), 1u);  // once: the light is off now
  const uint64_t on = KeyCount(0x1020B);
  Click("AZS_LAND_TAXI_Kr", Area(2));  // wing selector at taxi
  Tick();
  // Taxi sends 0x1020B as landing does.
  EXPECT_EQ(KeyCount(0x1020B), on + 1);
  EXPECT_EQ(Named("Fary_svet_L").value_or(9), -1.0);  // even retracted
  Click("AZS_LAND_TAXI_Kr", Area(0));                 // landing, retracted
  Tick();
  EXPECT_EQ(Named("Fary_svet_L").value_or(9), 0.0);
  // -1 here because one selector is at landing and the other at off.
  EXPECT_EQ(Slot(57).value_or(9), -1.0);  // the selectors differ
  Click("AZS_FARY_Kr", Area(0));
  // Extending sends 0x1034F at the click, before any tick; retracting sends 0x10350.
  EXPECT_EQ(KeyCount(0x1034F), 1u);
  Tick();
  // Landing reads 0 retracted and 1 once extended.
  EXPECT_EQ(Named("Fary_svet_L").value_or(9), 1.0);
  Click("AZS_FARY_Kr", Area(0));
  EXPECT_EQ(KeyCount(0x10350), 1u);
}

TEST_F(NavcomplexPanels, WithoutBusPowerTheExtensionLampsKeepTheirValues) {
  Power(true);
  Click("AZS_FARY_F", Area(0));
  Click("AZS_FARY_Pol", Area(0));
  Tick();
  EXPECT_EQ(Named("Fary_v_R").value_or(9), 1.0);
  // Fary_v_L reads 0.1 with power, not 0.
  EXPECT_EQ(Named("Fary_v_L").value_or(9), 0.1);
  EXPECT_EQ(Named("Svet_polet").value_or(9), 1.0);
  EXPECT_EQ(Token(620), 1.0);
  Power(false);
  Click("AZS_FARY_F", Area(0));
  Tick();
  // After power loss Fary_v_R keeps its 1 though its switch was clicked again, while Svet_polet
  // and token 620 drop to 0.
  EXPECT_EQ(Named("Fary_v_R").value_or(9), 1.0);
  EXPECT_EQ(Named("Svet_polet").value_or(9), 0.0);
  EXPECT_EQ(Token(620), 0.0);
}

TEST_F(NavcomplexPanels, BeaconRiseAndFallAreSent) {
  Click("AZS_Problesk", Area(0));
  // The click itself sends 0x102BF; the rise key 0x10204 follows on the next tick and is not
  // repeated.
  EXPECT_EQ(KeyCount(0x102BF), 1u);
  Tick();
  EXPECT_EQ(KeyCount(0x10204), 1u);
  EXPECT_EQ(Shown("AZS_Problesk", 1), 1.0);
  Tick();
  EXPECT_EQ(KeyCount(0x10204), 1u);
  Click("AZS_Problesk", Area(0));
  Tick();
  // Switching off sends the fall key 0x10205 on the next tick.
  EXPECT_EQ(KeyCount(0x10205), 1u);
}

TEST_F(NavcomplexPanels, GearLeverShowsTravelThenNeutral) {
  SetToken(333, 0.0);
  Click("GearKran", Area(1));  // gear down: the handle leads the position
  // Token 331 takes 16383 at the click, before any tick.
  EXPECT_EQ(Token(331), 16383.0);
  Tick();
  // Token 333 is 0, 16383 away, so the lever shows travel (0).
  EXPECT_EQ(P("GearLeverPos"), 0.0);
  EXPECT_EQ(Shown("GearKran", 1), 0.0);
  SetToken(333, 16378.0);  // 5 apart: the countdown waits
  Tick(5);
  // At exactly 5 apart the countdown stays at its full 700.
  EXPECT_EQ(P("GearLeverTicks"), 700.0);
  SetToken(333, 16379.0);  // within 5
  Tick(699);
  EXPECT_EQ(P("GearLeverPos"), 0.0);
  Tick();
  // From 4 apart the countdown runs: 699 ticks leave 1, the 700th brings the lever back to neutral
  // (1).
  EXPECT_EQ(P("GearLeverPos"), 1.0);
  Tick();  // published from the lever of the previous tick
  EXPECT_EQ(Published("PP_SOUND_GEAR").value_or(9), 0.0);
  Click("GearKran_2P", Area(0));  // gear up
  EXPECT_EQ(Token(331), 0.0);
  Tick();
  // With token 333 still at 16379, token 331 at 0 is 16379 below it, so the lever shows travel the
  // other way (2).
  EXPECT_EQ(P("GearLeverPos"), 2.0);
  // The tooltip is the same for Area(0), though the click used Area(1).
  EXPECT_EQ(Tooltip("GearKran", Area(0)), "Gear Lever");
}

TEST_F(NavcomplexPanels, ManualStabilizerControl) {
  Set("SORB_stab_pos_zad", 16300.0);
  // With manual control off the setting stays, and the switch shows its middle position 1.
  Click("z_stab_ruchn", Area(1));  // off: nothing
  EXPECT_EQ(P("SORB_stab_pos_zad"), 16300.0);
  EXPECT_EQ(P("STAB_MANUAL"), 1.0);
  Click("z_stab_ruchn", Area(1), simhost::MouseEvent::kRight);
  EXPECT_EQ(P("SORB_absu_zad_stab_ruchn"), 1.0);
  Click("z_stab_ruchn", Area(1));
  // One click moves the setting by 65: 16300 to 16365.
  EXPECT_EQ(P("SORB_stab_pos_zad"), 16365.0);
  Tick();
  Click("z_stab_ruchn", Area(1), simhost::MouseEvent::kRepeat);
  // A second step of 65 would give 16430; the setting stops at 16384.
  EXPECT_EQ(P("SORB_stab_pos_zad"), 16384.0);
  EXPECT_EQ(P("STAB_MANUAL"), 0.0);
  Tick(19);
  EXPECT_EQ(P("STAB_MANUAL"), 0.0);
  Tick();
  // The switch shows 0 while held up and returns to 1 twenty ticks after the last repeat.
  EXPECT_EQ(P("STAB_MANUAL"), 1.0);
  Click("z_stab_ruchn", Area(0));
  EXPECT_EQ(P("STAB_MANUAL"), 2.0);
  // Down steps 65 from 16384 to 16319, and the switch shows 2 at once.
  EXPECT_EQ(P("SORB_stab_pos_zad"), 16319.0);
  Click("z_stab_ruchn", Area(0), simhost::MouseEvent::kRight);  // off: the switch returns
  EXPECT_EQ(P("STAB_MANUAL"), 1.0);
  // The icon acts through the same rule.
  Click("STABMANUAL", Area(0), simhost::MouseEvent::kRight);
  Click("STABMANUAL", Area(0));
  // The icon's right click turns manual control back on, and its click steps down 65 more, from
  // 16319 to 16254.
  EXPECT_EQ(P("SORB_stab_pos_zad"), 16254.0);
  EXPECT_EQ(Shown("z_stab_ruchn", 1), 2.0);
  Click("CG", Area(2));
  // The preset icon's Area(2) shows on the panel's own stabilizer gauge.
  EXPECT_EQ(Shown("z_stab", 1), 2.0);
}

TEST_F(NavcomplexPanels, StabilizerLampBlinksWhileTheSettingMoves) {
  Power(true);
  // The blink phase is held at 1 so the lamp's on phase is what the checks see.
  Set("AbsuBlinkPhase", 1);
  for (int i = 0; i < 3; ++i) {
    // The setting changes every tick: 100, 133, 166.
    Set("SORB_stab_pos_zad", 100.0 + 33.0 * i);
    Tick();
    EXPECT_EQ(P("TabloStabLamp"), 1.0);
  }
  Tick(3);
  // After the last change the lamp stays lit 3 ticks and goes dark on the 4th.
  EXPECT_EQ(P("TabloStabLamp"), 1.0);
  Tick();
  EXPECT_EQ(P("TabloStabLamp"), 0.0);
}

TEST_F(NavcomplexPanels, TrimLampSlotKeepsItsValueWhileNotShown) {
  Power(true);
  WriteSlot(63, 0.5);
  Tick();
  // With the gauge not open, slot 63 keeps whatever was written to it.
  EXPECT_EQ(Slot(63).value_or(9), 0.5);
  ASSERT_TRUE(OpenGauge("Tablo_Trim"));
  EXPECT_EQ(Shown("Tablo_Trim", 1), -1.0);
  // Opening the gauge writes 0 for a dark lamp, and the lamp test makes it 1.
  EXPECT_EQ(Slot(63).value_or(9), 0.0);
  Click("Kontrol_Lamp", Area(0));
  EXPECT_EQ(Shown("Tablo_Trim", 1), 0.0);
  EXPECT_EQ(Slot(63).value_or(9), 1.0);
}

TEST_F(NavcomplexPanels, TrimNeutralFlagsReachSlots31To33) {
  for (double t : {0.0019, 0.002, -0.0019, -0.002}) {
    SetToken(785, t);
    Tick();
    // Slot 31 is 1 only strictly inside ±0.002: 0.0019 and -0.0019 give 1, 0.002 and -0.002 give
    // 0.
    EXPECT_EQ(Slot(31).value_or(9), t > -0.002 && t < 0.002 ? 1.0 : 0.0) << t;
  }
}

TEST_F(NavcomplexPanels, AttitudeIconWritesOnlyWhileShown) {
  Tick();
  SetNamed("CUSTOM_BANK", 777.0);
  SetNamed("CUSTOM_PITCH", 777.0);
  Tick(2);
  // Before the icon gauge is open, values written to these two variables survive two ticks.
  EXPECT_EQ(Named("CUSTOM_BANK").value_or(0), 777.0);
  EXPECT_EQ(Named("CUSTOM_PITCH").value_or(0), 777.0);
  ASSERT_TRUE(OpenGauge("VC_ICON_1"));
  Set("SORB_pkp_l_tang_dop", 10.0);
  Tick();
  // Once open, bank is the left indicator's bank, and pitch adds 1.0 and 1.5 to the left pitch,
  // clamped to ±40.
  EXPECT_EQ(Named("CUSTOM_BANK").value_or(0), P("AdiLeftBank"));
  EXPECT_EQ(Named("CUSTOM_PITCH").value_or(0),
            std::clamp(1.0 + P("AdiLeftPitch") + 1.5, -40.0, 40.0));
}

TEST_F(NavcomplexPanels, SideWindowRequestFromTheIcon) {
  Click("FortOpen", Area(0), simhost::MouseEvent::kRight);
  EXPECT_EQ(P("SideWindowRequest"), 0.0);
  Click("FortOpen", Area(0));
  // A right click clears the request, a left click sets it; the next tick passes it to
  // KlappfensterAgree.
  EXPECT_EQ(P("SideWindowRequest"), 1.0);
  Tick();
  EXPECT_EQ(Named("KlappfensterAgree").value_or(0), 1.0);
  Click("FortOpen", Area(0), simhost::MouseEvent::kRight);
  EXPECT_EQ(P("SideWindowRequest"), 0.0);
}

TEST_F(NavcomplexPanels, IconCourseKnobsNeedTheIndicatorPoweredAndSelected) {
  Set("SORB_pnp_l_kurs_zad", 359.8);
  Set("PnpLeftPowered", 0);
  Click("VC_ICON_2", Area(9));
  // Unpowered, the knob does nothing.
  EXPECT_EQ(P("SORB_pnp_l_kurs_zad"), 359.8);
  Set("PnpLeftPowered", 1);
  Set("SORB_key_pnp_zk_sel", 1);
  Click("VC_ICON_2", Area(9));
  // Powered but with the selector at 1, it still does nothing.
  EXPECT_EQ(P("SORB_pnp_l_kurs_zad"), 359.8);
  Set("SORB_key_pnp_zk_sel", 0);
  Click("VC_ICON_2", Area(9));
  // Area(9) adds 0.5: 359.8 becomes 360.3, wrapped to 0.3.
  EXPECT_NEAR(P("SORB_pnp_l_kurs_zad"), 0.3, 1e-9);
  Click("VC_ICON_2", Area(8), simhost::MouseEvent::kRight);
  // Area(8) with the right button takes 3: 0.3 becomes -2.7, wrapped to 357.3.
  EXPECT_NEAR(P("SORB_pnp_l_kurs_zad"), 357.3, 1e-9);
}

TEST_F(NavcomplexPanels, IconSwitchesShowOnTheirPanelGauges) {
  Click("VC_ICON_3", Area(8));  // booster 3, guard open
  EXPECT_EQ(P("ABSU_BUST_3_KEY"), 1.0);
  // The icon's change shows on the panel gauge's own element, here booster 3 as element 3.
  EXPECT_EQ(Shown("AZS_Bustery", 3), 1.0);
  const double dh = P("SORB_rv_5m_num1_warn_alt");
  Click("VC_ICON_3", Area(10));  // decision height up, as the radio altimeter's knob
  EXPECT_GT(P("SORB_rv_5m_num1_warn_alt"), dh);
  Click("VC_ICON_3", Area(14), simhost::MouseEvent::kRight);  // range guard closed
  EXPECT_EQ(P("SORB_azs_koleso"), 1.0);
  EXPECT_EQ(Shown("AZS_KOLESO", 1), 2.0);
  Click("VC_ICON_3", Area(11));  // wing lights extended
  EXPECT_EQ(KeyCount(0x1034F), 1u);
  EXPECT_EQ(Shown("AZS_FARY_Kr", 1), 2.0);
  Click("VC_ICON_3", Area(0));
  EXPECT_EQ(Shown("AZS_LAND_TAXI_F", 1), 2.0);
  Click("VC_ICON_1", Area(0));
  EXPECT_EQ(P("SORB_absu_pult_key_p_nav"), 1.0);
  // One icon click sets both navigation probes.
  EXPECT_EQ(P("SORB_absu_podg_nav"), 1.0);
}

TEST_F(NavcomplexPanels, IconChangesReachTheSavedPanelState) {
  SetFlight("leg.flt");
  // Clicks before then would not reach the saved state.
  Tick(5);                      // the save service is registered by then
  Click("VC_ICON_3", Area(8));  // booster 3
  Click("VC_ICON_3", Area(2));  // fuselage selector at taxi
  Click("CG", Area(1));         // stabilizer preset 1
  Click("STABMANUAL", Area(0), simhost::MouseEvent::kRight);  // manual control on
  SaveFlight("leg.flt");
  frame::StateValues saved;
  // The state file sits next to the flight file, named with the flight's path and the state
  // suffix.
  ASSERT_TRUE(frame::ReadStateFile(FlightPath("leg.flt") + frame::kStateFileSuffix, saved));
  // Saved names differ from probe names: ABSU_BUST_3_KEY is saved as SORB_absu_bust_3_key.
  EXPECT_EQ(saved["SORB_absu_bust_3_key"], 1.0);
  // Taxi is saved as 0 in the fuselage selector's mode.
  EXPECT_EQ(saved["SORB_azs_fary_rezim_f"], 0.0);
  EXPECT_EQ(saved["SORB_absu_zad_stab"], 1.0);
  EXPECT_EQ(saved["SORB_absu_zad_stab_ruchn"], 1.0);
}

// The switches make no sound of their own: a group clicks when the sum of its positions changes.
class NavcomplexPanelClicks : public testbed::ModuleTest {
 protected:
  // Index of the guard-click sound in CockpitSoundPlays.
  static constexpr int kGuardClick = 11;
  // Nothing is loaded at construction, so SetUp can write the sound file first.
  NavcomplexPanelClicks() : ModuleTest({}) {}
  void SetUp() override {
    ModuleTest::SetUp();
    testbed::WaveSpec spec;
    // Two seconds of audio at the spec's rate.
    spec.frames = spec.rate * 2;
    // Written before Load so the module finds the sound when it loads.
    WriteFile("gauges/vk730m_cfg/sound/kolp.wav", testbed::WaveFile(spec));
    ASSERT_TRUE(Load(kModule));
    Tick(90);  // past the silent start
  }
  double GuardClicks() {
    // The play count of the guard-click sound.
    return Probe(kModule, "CockpitSoundPlays[" + std::to_string(kGuardClick) + "]");
  }
};

TEST_F(NavcomplexPanelClicks, TwoGuardsMovedOppositeWaysInOneTickMakeNoClick) {
  Click("AZS_KOLESO", Area(0), simhost::MouseEvent::kRight);  // closed
  Tick(2);
  // One guard closing changes the sum and plays the click once.
  EXPECT_EQ(GuardClicks(), 1.0);
  Click("AZS_KOLESO", Area(0), simhost::MouseEvent::kRight);   // opened again
  Click("AZS_RazvKol", Area(0), simhost::MouseEvent::kRight);  // and another closed
  Tick(2);
  // One guard opening and another closing in the same tick leave the sum unchanged, so the count
  // stays 1.
  EXPECT_EQ(GuardClicks(), 1.0);
  Click("AZS_RazvKol", Area(0), simhost::MouseEvent::kRight);
  Tick(2);
  // Opening the second guard alone changes the sum, and the count becomes 2.
  EXPECT_EQ(GuardClicks(), 2.0);
}

TEST_F(NavcomplexPanels, IconAltimeterKnobsActAsThePanelKnobs) {
  Power(true);
  const double uvo = P("SORB_uvo_koh_zad_pos");
  Click("VC_ICON_2", Area(3));  // "UVO" pressure up
  const double uvoStep = P("SORB_uvo_koh_zad_pos") - uvo;
  EXPECT_GT(uvoStep, 0.0);
  Click("UVO", Area(0));  // the panel's knob down takes the same step back
  // The panel knob's down step exactly undoes the icon's up step.
  EXPECT_DOUBLE_EQ(P("SORB_uvo_koh_zad_pos"), uvo);
  Click("VC_ICON_2", Area(5));  // "VBE_1" pressure up
  const double vbe = P("Vbe1Pressure");
  Click("VC_ICON_2", Area(4), simhost::MouseEvent::kRight);  // the right click sets 1013
  EXPECT_EQ(P("Vbe1Pressure"), 1013.0);
  // The up step has moved the pressure off 1013, so the reset is observable.
  EXPECT_NE(vbe, 1013.0);
  const double select = P("Vbe1AltitudeSelect");
  Click("VC_ICON_2", Area(7));  // preselect up
  EXPECT_GT(P("Vbe1AltitudeSelect"), select);
  Click("VC_ICON_2", Area(6), simhost::MouseEvent::kRight);  // the right click sets 0
  // The right click on Area(6) sets the preselect back to 0, whatever it was.
  EXPECT_EQ(P("Vbe1AltitudeSelect"), 0.0);
}

}  // namespace
}  // namespace navcomplex
