// The situation and bearing indicators through the stand-in: the card following the heading
// system, the modes and their flags and deviations, the master set heading, the TO/FROM arrows,
// the bearing indicators' sources and the two-needle indicator's card.
#include <gtest/gtest.h>

#include <string>

#include "testbed.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";

simhost::AreaRef At(int x, int y) { return {true, 0, x, y}; }
constexpr int kToArrow = 3;
constexpr int kFromArrow = 4;
constexpr int kModeLamp0 = 22;  // then the lamps of modes 1 or 2, 3 and 4

class NavcomplexIndicators : public testbed::ModuleTest {
 protected:
  NavcomplexIndicators() : ModuleTest({kModule}) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }
  // DC power, bus 8 of gyro unit 1, buses 5 and 6 of the receivers; both gyro units and both
  // receivers switched on; the HSIs on the gyro headings; no drift and the set latitude at the
  // aircraft's, so the headings follow the true heading exactly.
  void PowerUp() {
    WriteSlot(109, 1.0);
    WriteSlot(110, 1.0);
    WriteSlot(112, 1.0);
    WriteSlot(113, 1.0);
    for (const char* name : {"SORB_azs_ga1_vkl", "SORB_azs_ga2_vkl", "SORB_azs_kurs_mp1",
                             "SORB_azs_kurs_mp2", "SORB_azs_tks_pnp_gmk_left"}) {
      Set(name, 1);
    }
    Set("SORB_tks_schirota_zad", 0.0);
    Set("TksGa1Drift", 0.0);
    Tick(3);
    Set("SORB_tks_ga_1_error", 0.0);
    Tick(3);
  }
};

TEST_F(NavcomplexIndicators, TheCardSlewsToAHeadingJumpAndSnapsWithinFourDegrees) {
  SetToken(86, 0.0);
  PowerUp();
  ASSERT_EQ(P("PnpLeftPowered"), 1.0);
  ASSERT_NEAR(P("NP"), 0.0, 1e-9);
  SetToken(86, 30.0);
  int ticks = 0;
  while (P("PnpLeftHeading") != 30.0 && ticks < 5) {
    Tick();
    ++ticks;
  }
  ASSERT_EQ(P("PnpLeftHeading"), 30.0);
  for (int n = 1; n < 11; ++n) Tick();
  EXPECT_DOUBLE_EQ(P("NP"), 27.5);  // 11 ticks of 2.5 degrees
  Tick();
  EXPECT_EQ(P("NP"), 30.0);
  EXPECT_EQ(Named("NP"), 30.0);
}

TEST_F(NavcomplexIndicators, TheCopilotsButtonsGiveTheirModesAndNeverModeFour) {
  PowerUp();
  const struct {
    simhost::AreaRef button;
    double selector, mode;
    int lamp;
  } cases[] = {{At(110, 335), 4, 0, 0},
               {At(140, 335), 2, 1, 1},
               {At(160, 335), 3, 2, 1},
               {At(190, 335), 1, 3, 2},
               {At(230, 335), 0, 5, -1}};
  for (const auto& c : cases) {
    Click("PNP_right", c.button);
    Tick();
    EXPECT_EQ(P("SORB_pnp_p_perekl"), c.selector);
    EXPECT_EQ(P("PnpRightMode"), c.mode);
    for (int lamp = 0; lamp < 4; ++lamp) {
      EXPECT_EQ(Element("PNP_right", kModeLamp0 + lamp).value, lamp == c.lamp ? 0.0 : -1.0)
          << "mode " << c.mode << " lamp " << lamp;
    }
  }
}

TEST_F(NavcomplexIndicators, ModeZeroShowsTheLocalizerDeviationAndFlagsAVor) {
  PowerUp();
  Set("SORB_pnp_l_rezim", 0);
  SetToken(42, 0);  // a VOR
  SetToken(43, 1);
  SetToken(40, 20.0);
  Tick();
  EXPECT_EQ(P("NPK"), 1.0);
  EXPECT_EQ(P("NPKURS"), 0.0);
  SetToken(42, 2);  // a localizer
  Tick();
  EXPECT_EQ(P("NPK"), 0.0);
  EXPECT_DOUBLE_EQ(P("NPKURS"), 20.0 * 0.51);
  EXPECT_DOUBLE_EQ(*Named("NPKURS"), 50.0 + 20.0 * 0.51);
  EXPECT_EQ(P("NPG"), 1.0);  // no glideslope
  SetToken(44, 1);
  SetToken(41, -7.0);
  Tick();
  EXPECT_EQ(P("NPG"), 0.0);
  EXPECT_EQ(P("NPGLISS"), -7.0);
  // Mode 1 on the localizer: the flag and no deviation.
  Set("SORB_pnp_l_rezim", 1);
  Tick();
  EXPECT_EQ(P("NPK"), 1.0);
  EXPECT_EQ(P("NPKURS"), 0.0);
}

TEST_F(NavcomplexIndicators, TheApproachSwitchForcesModeZero) {
  PowerUp();
  Set("SORB_pnp_l_rezim", 3);
  Tick();
  EXPECT_EQ(P("SORB_pnp_l_rezim"), 3.0);
  Set("AbsuPowered", 1);  // approach armed only while the autopilot is powered
  Set("SORB_absu_podg_pos", 1);
  Tick();
  EXPECT_EQ(P("SORB_pnp_l_rezim"), 0.0);
}

TEST_F(NavcomplexIndicators, WithTheCopilotAsMasterTheCaptainsKnobsDoNothing) {
  PowerUp();
  const simhost::AreaRef setHeadingUp = At(40, 320);
  Click("PNP_Left", setHeadingUp);
  EXPECT_EQ(P("SORB_pnp_l_kurs_zad"), 0.5);
  Click("PNP_Left", setHeadingUp, simhost::MouseEvent::kRight);
  EXPECT_EQ(P("SORB_pnp_l_kurs_zad"), 3.5);
  Click("Key_PNP_ZK_Sel", Area(0));
  EXPECT_EQ(P("SORB_key_pnp_zk_sel"), 1.0);
  EXPECT_EQ(Element("Key_PNP_ZK_Sel", 0).value, 2.0);
  Set("SORB_pnp_p_kurs_zad", 40.0);
  Tick(2);
  Click("PNP_Left", setHeadingUp);
  EXPECT_EQ(P("SORB_pnp_l_kurs_zad"), P("PnpLeftHeading") - P("PnpRightCourseError"));
  // The copilot's knob sets it; the captain's index follows the copilot's course error.
  Click("PNP_right", setHeadingUp);
  EXPECT_EQ(P("SORB_pnp_p_kurs_zad"), 40.5);
  Tick(2);
  // Both cards near 0 (the copilot's on gyro unit 2, within a hundredth of a degree): the
  // captain's index and set heading stand at the copilot's set heading.
  EXPECT_NEAR(P("NPZKINDEX"), 40.5, 0.01);
  EXPECT_NEAR(P("SORB_pnp_l_kurs_zad"), 40.5, 0.01);
  EXPECT_EQ(Tooltip("Key_PNP_ZK_Sel", Area(0)), "Heading Source Selector (left/right HSI)");
}

TEST_F(NavcomplexIndicators, TheDesiredTrackKnobsNeedTheAutopilot) {
  PowerUp();
  const simhost::AreaRef zpuDown = At(300, 320);
  Click("PNP_Left", zpuDown);
  EXPECT_EQ(P("SORB_absu_pnp_l_zpu"), 0.0);
  Set("AbsuPowered", 1);
  Click("PNP_Left", zpuDown);
  EXPECT_EQ(P("SORB_absu_pnp_l_zpu"), 359.0);
  Click("PNP_Left", zpuDown, simhost::MouseEvent::kRight);
  EXPECT_EQ(P("SORB_absu_pnp_l_zpu"), 354.0);
  Tick();
  EXPECT_EQ(P("PnpLeftZpuDrums[0]"), 400.0);  // 354: units, tens, hundreds
  EXPECT_EQ(P("PnpLeftZpuDrums[1]"), 500.0);
  EXPECT_EQ(P("PnpLeftZpuDrums[2]"), 300.0);
  EXPECT_EQ(P("PnpAuxDrums[1]"), 300.0);  // 037
  EXPECT_EQ(P("PnpAuxDrums[0]"), 700.0);
}

TEST_F(NavcomplexIndicators, ToAndFromArrowsFollowTheVorIndication) {
  ASSERT_TRUE(OpenGauge("PNP_Left"));
  PowerUp();
  Set("SORB_pnp_l_rezim", 1);
  SetToken(42, 0);
  SetToken(43, 1);
  Tick();
  EXPECT_FALSE(Element("PNP_Left", kToArrow).hidden);
  EXPECT_TRUE(Element("PNP_Left", kFromArrow).hidden);
  SetToken(43, 2);
  Tick(2);
  EXPECT_TRUE(Element("PNP_Left", kToArrow).hidden);
  EXPECT_FALSE(Element("PNP_Left", kFromArrow).hidden);
  Set("SORB_pnp_l_rezim", 0);
  Tick();
  EXPECT_TRUE(Element("PNP_Left", kFromArrow).hidden);
}

TEST_F(NavcomplexIndicators, BearingIndicatorsTakeTheirSources) {
  PowerUp();
  SetToken(42, 0);
  SetToken(43, 1);
  SetToken(550, 77.0);
  Tick(2);
  EXPECT_EQ(P("RMI_KURS"), P("TksMk2Heading"));
  EXPECT_EQ(P("Iku2pCard"), P("TksMk1Heading"));
  EXPECT_EQ(P("RMI_STRELKA1"), P("Adf1Needle"));  // ADF at start
  Click("IKU", At(40, 280));                      // left knob to VOR
  EXPECT_EQ(P("SORB_iku_left_key"), 1.0);
  Tick();
  EXPECT_EQ(P("RMI_STRELKA1"), 77.0);
  EXPECT_EQ(Element("IKU", 3).value, 45.0);
  EXPECT_EQ(Element("IKU", 5).value, 2.0);
  EXPECT_EQ(Element("IKU", 8).value, 77.0 - 90.0);
  // On a localizer the needle stays where it was.
  SetToken(42, 2);
  SetToken(550, 10.0);
  Tick();
  EXPECT_EQ(P("RMI_STRELKA1"), 77.0);
  // The two-needle indicator's sources are the breaker-panel switches.
  SetToken(42, 0);
  Set("SORB_azs_ark_vor_1", 1);
  Tick(2);
  EXPECT_EQ(P("UshDbNeedle1"), 10.0);
}

TEST_F(NavcomplexIndicators, TheTwoNeedleCardTurnsPast360AndBelowZero) {
  Set("UshDbCardSet", 359.5);
  Click("USH_DB", At(240, 30));
  Click("USH_DB", At(240, 30), simhost::MouseEvent::kRepeat);
  EXPECT_EQ(P("UshDbCardSet"), 361.5);
  Set("UshDbCardSet", 0.5);
  Click("USH_DB", At(220, 30));
  EXPECT_EQ(P("UshDbCardSet"), -0.5);
}

}  // namespace
}  // namespace navcomplex
