// The heading-system panels through the stand-in: the latitude knob and its readout, the
// correction and alignment buttons, the variation panels, USH-3 and the power switches.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "testbed.h"

namespace navcomplex {
namespace {

// The one module each test here loads; P and Set name it so the tests can pass bare value names.
constexpr char kModule[] = "navcomplex";

// Every panel point goes through At, so only x and y differ between the areas below.
simhost::AreaRef At(int x, int y) { return {true, 0, x, y}; }
// "TKS_Pult" areas.
const simhost::AreaRef kLatitudeDown = At(250, 60);
const simhost::AreaRef kLatitudeUp = At(280, 60);
const simhost::AreaRef kCorrectionDown = At(140, 140);
const simhost::AreaRef kCorrectionUp = At(175, 140);
const simhost::AreaRef kAlign = At(160, 190);
// Element 1 of "TKS_Pult" is the latitude text, checked for its hidden flag and its text.
constexpr int kLatitudeReadout = 1;

// Loads only the navcomplex module; P and Set default the Where argument, so most calls pass just
// a name.
class NavcomplexHeadingPanels : public testbed::ModuleTest {
 protected:
  NavcomplexHeadingPanels() : ModuleTest({kModule}) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }
};

// Trace: from 89 the first press gives 90 and the second stays at 90, each press setting the
// window count to 90. After 88 ticks the readout still shows " 90", padded to three characters.
// One more tick hides it.
TEST_F(NavcomplexHeadingPanels, TheLatitudeKnobStopsAtThePolesAndEachPressRestartsTheReadout) {
  ASSERT_TRUE(OpenGauge("TKS_Pult"));
  Set("SORB_tks_schirota_zad", 89.0);
  Tick();
  EXPECT_TRUE(Element("TKS_Pult", kLatitudeReadout).hidden);
  Click("TKS_Pult", kLatitudeUp);
  Click("TKS_Pult", kLatitudeUp);
  EXPECT_EQ(P("SORB_tks_schirota_zad"), 90.0);
  EXPECT_EQ(P("TksLatitudeWindowTicks"), 90.0);
  Tick(88);  // 2 left: still shown
  EXPECT_FALSE(Element("TKS_Pult", kLatitudeReadout).hidden);
  EXPECT_EQ(Element("TKS_Pult", kLatitudeReadout).text, " 90");
  Click("TKS_Pult", kLatitudeUp);  // at the stop, the press still restarts the window
  EXPECT_EQ(P("SORB_tks_schirota_zad"), 90.0);
  Tick(88);
  EXPECT_FALSE(Element("TKS_Pult", kLatitudeReadout).hidden);
  Tick();
  EXPECT_TRUE(Element("TKS_Pult", kLatitudeReadout).hidden);
  Set("SORB_tks_schirota_zad", -90.0);
  Click("TKS_Pult", kLatitudeDown);
  EXPECT_EQ(P("SORB_tks_schirota_zad"), -90.0);
  EXPECT_EQ(Tooltip("TKS_Pult", kLatitudeUp), "TKS Latitude Knob");
}

// Only mode 0 changes an error, and underCorrection picks the unit: 1 for unit 1, 0 for unit 2. A
// left click moves it by 0.1 and a right click by 1.5, down or up with the button. Modes -1 and 1
// change neither error but still set the pressed value to -1 or +1.
TEST_F(NavcomplexHeadingPanels, CorrectionButtonsChangeTheErrorInFreeGyroOnly) {
  const struct {
    int mode;
    int32_t underCorrection;
    simhost::AreaRef button;
    simhost::MouseEvent click;
    double pressed, change1, change2;
  } cases[] = {
      {0, 1, kCorrectionDown, simhost::MouseEvent::kLeft, -1, -0.1, 0},
      {0, 1, kCorrectionUp, simhost::MouseEvent::kRight, 1, 1.5, 0},
      {0, 0, kCorrectionDown, simhost::MouseEvent::kRight, -1, 0, -1.5},
      {0, 0, kCorrectionUp, simhost::MouseEvent::kLeft, 1, 0, 0.1},
      {-1, 1, kCorrectionUp, simhost::MouseEvent::kRight, 1, 0, 0},
      {1, 0, kCorrectionDown, simhost::MouseEvent::kLeft, -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Set("SORB_tks_pult_rezim", c.mode);
    Set("SORB_tks_pult_korr_agr", c.underCorrection);
    Set("SORB_tks_ga_1_error", 10.0);
    Set("SORB_tks_ga_2_error", 20.0);
    Click("TKS_Pult", c.button, c.click);
    EXPECT_EQ(P("TksCorrButtonPressed"), c.pressed);
    EXPECT_NEAR(P("SORB_tks_ga_1_error"), 10.0 + c.change1, 1e-12);
    EXPECT_NEAR(P("SORB_tks_ga_2_error"), 20.0 + c.change2, 1e-12);
  }
  // The button springs back 12 ticks after the last press.
  Tick(11);
  // The last case pressed the down button, so -1 holds through the eleventh tick.
  EXPECT_EQ(P("TksCorrButtonPressed"), -1.0);
  Tick();
  EXPECT_EQ(P("TksCorrButtonPressed"), 0.0);
}

// TksAlignButton rests at 1 and reads 120 while the alignment acts. These are the align values the
// slew-rate formulas take. The repeat event restarts the count, so 17 ticks after it the value is
// still 120 and the 18th tick returns it to 1.
TEST_F(NavcomplexHeadingPanels, TheAlignmentActsFor18TicksAfterTheLastPress) {
  Tick();
  EXPECT_EQ(P("TksAlignButton"), 1.0);
  Click("TKS_Pult", kAlign);
  Tick(10);
  Click("TKS_Pult", kAlign, simhost::MouseEvent::kRepeat);  // held
  Tick(17);
  EXPECT_EQ(P("TksAlignButton"), 120.0);
  Tick();
  EXPECT_EQ(P("TksAlignButton"), 1.0);
}

// Element 7 shows the mode plus one: -1 draws 0 and 1 draws 2. Element 10 follows
// SORB_tks_pult_korr_agr.
TEST_F(NavcomplexHeadingPanels, TheModeAndSwitchesOfThePanel) {
  Click("TKS_Pult", At(120, 70));
  EXPECT_EQ(P("SORB_tks_pult_rezim"), -1.0);
  EXPECT_EQ(Element("TKS_Pult", 7).value, 0.0);
  Click("TKS_Pult", At(190, 70));
  EXPECT_EQ(P("SORB_tks_pult_rezim"), 1.0);
  EXPECT_EQ(Element("TKS_Pult", 7).value, 2.0);
  EXPECT_EQ(Tooltip("TKS_Pult", At(190, 70)), "TKS Mode Selector");
  Click("TKS_Pult", At(30, 140));
  EXPECT_EQ(P("SORB_tks_pult_potreb"), 0.0);
  Click("TKS_Pult", At(290, 140));
  EXPECT_EQ(P("SORB_tks_pult_korr_agr"), 1.0);
  EXPECT_EQ(Element("TKS_Pult", 10).value, 1.0);
  Click("TKS_Pult", At(40, 70));
  EXPECT_EQ(P("SORB_tks_pult_ist_schir"), 0.0);
}

// A click sets the switch value and its drawn element at once. The copy and the slot follow only
// at the next tick, and so does their return to 0.
TEST_F(NavcomplexHeadingPanels, GyroPowerSwitchesReachTheirCopiesAndSlots) {
  const struct {
    const char* gauge;
    const char* value;
    const char* copy;
    int slot;
  } cases[] = {{"AZS_GA1_VKL", "SORB_azs_ga1_vkl", "TksGa1PowerSwitch", 35},
               {"AZS_GA2_VKL", "SORB_azs_ga2_vkl", "TksGa2PowerSwitch", 36}};
  for (const auto& c : cases) {
    Click(c.gauge, Area(0));
    EXPECT_EQ(P(c.value), 1.0) << c.gauge;
    EXPECT_EQ(Element(c.gauge, 0).value, 1.0) << c.gauge;
    Tick();
    EXPECT_EQ(P(c.copy), 1.0) << c.gauge;
    EXPECT_EQ(Slot(c.slot), 1.0) << c.gauge;
    Click(c.gauge, Area(0));
    Tick();
    EXPECT_EQ(Slot(c.slot), 0.0) << c.gauge;
  }
}

// The same point on each switch gauge turns it on, then off, and carries that switch's tooltip.
TEST_F(NavcomplexHeadingPanels, EveryTwoPositionSwitchTogglesItsValue) {
  const struct {
    const char* gauge;
    const char* value;
    const char* tooltip;
  } cases[] = {{"AZS_GA1_VKL", "SORB_azs_ga1_vkl", "TKS Course System N1 Power"},
               {"AZS_GA2_VKL", "SORB_azs_ga2_vkl", "TKS Course System N2 Power"},
               {"AZS_Korr_BGMK_1", "SORB_azs_tks_korr_bgmk_o", "BGMK-2 N1 Power"},
               {"AZS_Korr_BGMK_2", "SORB_azs_tks_korr_bgmk_k", "BGMK-2 N2 Power"},
               {"AZS_Arret_GA_1", "SORB_azs_tks_arret_o", "Main Gyro Bank Stab"},
               {"AZS_Arret_GA_2", "SORB_azs_tks_arret_k", "Standby Gyro Bank Stab"},
               {"AZS_Obogrev_GA", "SORB_azs_tks_obogrev", "TKS Heating Switch"},
               {"AZS_PNP_Left_GMK", "SORB_azs_tks_pnp_gmk_left", "Left HSI mode switch"},
               {"AZS_PNP_Right_GMK", "SORB_azs_tks_pnp_gmk_right", "Right HSI mode switch"}};
  for (const auto& c : cases) {
    Click(c.gauge, Point(10, 30));
    EXPECT_EQ(P(c.value), 1.0) << c.gauge;
    Click(c.gauge, Point(10, 30));
    EXPECT_EQ(P(c.value), 0.0) << c.gauge;
    EXPECT_EQ(Tooltip(c.gauge, Point(10, 30)), c.tooltip);
  }
}

// Element 5 takes the Ush3Mode value while slot 109 gives power. Trace: mode 1 with consumer 1 and
// underCorrection 0 shows 1, not 2, because the two units differ. Two ticks after the slot drops,
// it shows -1.
TEST_F(NavcomplexHeadingPanels, Ush3IndicatorFollowsModeAndUnitsAndDarksWithoutPower) {
  WriteSlot(109, 1.0);
  Tick(2);
  const struct {
    int mode;
    int32_t consumer, underCorrection;
    double shown;
  } cases[] = {{-1, 1, 1, 0}, {1, 0, 0, 2}, {1, 1, 0, 1}, {0, 1, 1, 1}};
  for (const auto& c : cases) {
    Set("SORB_tks_pult_rezim", c.mode);
    Set("SORB_tks_pult_potreb", c.consumer);
    Set("SORB_tks_pult_korr_agr", c.underCorrection);
    Tick();
    EXPECT_EQ(Element("USH-3", 5).value, c.shown) << c.mode;
  }
  WriteSlot(109, 0.0);
  Tick(2);
  EXPECT_EQ(Element("USH-3", 5).value, -1.0);
}

// Element 7 stays hidden until the click at (200, 200). After one tick elements 6 to 10 show, and
// element 8 prints gyro unit 2's heading with "%3.1f".
TEST_F(NavcomplexHeadingPanels, Ush3ReadoutShowsTheFourHeadings) {
  ASSERT_TRUE(OpenGauge("USH-3"));
  Tick();
  EXPECT_TRUE(Element("USH-3", 7).hidden);
  Click("USH-3", At(200, 200));
  Tick();
  EXPECT_FALSE(Element("USH-3", 6).hidden);
  for (int e = 7; e <= 10; ++e) EXPECT_FALSE(Element("USH-3", e).hidden) << e;
  // The second text shows gyro unit 2's heading as the indicator took it this tick.
  EXPECT_EQ(P("Ush3Ga2Heading"), P("TksGa2Heading"));
  char expected[32];
  std::snprintf(expected, sizeof expected, "%3.1f", P("TksGa2Heading"));
  EXPECT_EQ(Element("USH-3", 8).text, expected);
}

// A right click from 174 would give 176 but stops at 175, and a left click there stays at 175.
// From -174.95 a step of 0.1 would give -175.05, and it is held at -175.
TEST_F(NavcomplexHeadingPanels, VariationPanelsStopAt175AndShowTheirReadouts) {
  ASSERT_TRUE(OpenGauge("KM5_1"));
  Set("SORB_km5_v1_sklon", 174.0);
  Click("KM5_1", At(240, 250), simhost::MouseEvent::kRight);
  EXPECT_EQ(P("SORB_km5_v1_sklon"), 175.0);
  Click("KM5_1", At(240, 250));
  EXPECT_EQ(P("SORB_km5_v1_sklon"), 175.0);
  Set("SORB_km5_v1_sklon", -174.95);
  Click("KM5_1", At(210, 250));
  EXPECT_EQ(P("SORB_km5_v1_sklon"), -175.0);
  EXPECT_EQ(Element("KM5_1", 3).value, -265.0);  // variation needle, - 90
  // The host-variation line only while the window is open; closing clears it.
  Click("KM5_1", At(30, 70));
  // The window is not open yet, so the click at (30, 70) leaves the line off.
  EXPECT_EQ(P("Km5HostLine1"), 0.0);
  // This click opens the window, so the same click at (30, 70) now sets the line.
  Click("KM5_1", At(150, 150));
  Click("KM5_1", At(30, 70));
  EXPECT_EQ(P("Km5HostLine1"), 1.0);
  Tick();
  EXPECT_FALSE(Element("KM5_1", 5).hidden);
  EXPECT_EQ(Element("KM5_1", 5).text, "-175.0");
  EXPECT_FALSE(Element("KM5_1", 6).hidden);
  Click("KM5_1", At(150, 150));
  EXPECT_EQ(P("Km5HostLine1"), 0.0);
  Tick();
  EXPECT_TRUE(Element("KM5_1", 5).hidden);
  EXPECT_TRUE(Element("KM5_1", 6).hidden);
  // The second panel sets its own variation.
  Click("KM5_2", At(240, 250));
  EXPECT_NEAR(P("SORB_km5_v2_sklon"), 0.1, 1e-12);
  EXPECT_EQ(P("SORB_km5_v1_sklon"), -175.0);
}

}  // namespace
}  // namespace navcomplex
