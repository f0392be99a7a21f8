// The autopilot's power switch "AZS_SAU_STU" and the panel's update through the stand-in: the
// guarded switch, the fast-alignment pulse and its cover from the joystick, the turn handle
// centred on release of its command.
#include <gtest/gtest.h>

#include "absu_fixture.h"

namespace navcomplex {
namespace {

constexpr int kAlignButton = 0;
constexpr int kTurnButton = 1;

class AbsuPult : public AbsuFixture {
 protected:
  void LoadPad() { LoadWithPad({{43, kAlignButton}, {24, kTurnButton}}); }
};

TEST_F(AbsuPult, PowerSwitchActsOnlyWithItsCoverOpenAndClosingTheCoverTurnsItOn) {
  ASSERT_TRUE(Load(kModule));
  ASSERT_TRUE(OpenGauge("AZS_SAU_STU"));
  ASSERT_EQ(P("SORB_azs_sau_stu_kry"), 1.0);  // open at load
  Click("AZS_SAU_STU", Area(0), simhost::MouseEvent::kLeft);
  EXPECT_EQ(P("AZS_SAU_STU"), 1.0);
  Click("AZS_SAU_STU", Area(0), simhost::MouseEvent::kLeft);
  EXPECT_EQ(P("AZS_SAU_STU"), 0.0);
  Click("AZS_SAU_STU", Area(0), simhost::MouseEvent::kRight);
  EXPECT_EQ(P("SORB_azs_sau_stu_kry"), 0.0);
  EXPECT_EQ(P("AZS_SAU_STU"), 1.0);
  Click("AZS_SAU_STU", Area(0), simhost::MouseEvent::kLeft);  // closed: nothing
  EXPECT_EQ(P("AZS_SAU_STU"), 1.0);
  EXPECT_EQ(Element("AZS_SAU_STU", 1).value, 1.0);
  EXPECT_EQ(Tooltip("AZS_SAU_STU", Area(0)), "Autopilot CAY/CTY System Power");
}

TEST_F(AbsuPult, AlignmentPulseLasts18UpdatesAndTheCoverCloses360UpdatesAfter) {
  LoadPad();
  Button(kAlignButton, true);
  Tick();
  Button(kAlignButton, false);
  ASSERT_EQ(P("AbsuAlignCoverOpen"), 1.0);
  int pulse = P("AbsuPulse18") == 1.0 ? 1 : 0;
  for (int i = 0; i < 30; ++i) {
    Tick();
    if (P("AbsuPulse18") == 1.0) ++pulse;
  }
  EXPECT_EQ(pulse, 18);
  Tick(360 - 31);
  EXPECT_EQ(P("AbsuAlignCoverOpen"), 1.0);
  Tick();
  EXPECT_EQ(P("AbsuAlignCoverOpen"), 0.0);
}

TEST_F(AbsuPult, ReleasingTheTurnCommandCentresTheHandle) {
  LoadPad();
  Button(kTurnButton, true);
  Tick();
  Set("PU_TURN", 12.0);  // the handle's axis is not assigned: the value stays while held
  Tick();
  EXPECT_EQ(P("PU_TURN"), 12.0);
  EXPECT_EQ(P("AbsuTurnHandleCentred"), 0.0);
  Button(kTurnButton, false);
  Tick();
  EXPECT_EQ(P("PU_TURN"), 0.0);
  EXPECT_EQ(P("AbsuTurnHandleCentred"), 1.0);
}

// "ABSU_Pult": child areas 0..10 the mode buttons (heading, cancel, NVU, NAV1, NAV2, localizer,
// glide slope, Mach, IAS, altitude, AP STAB), 11 the fast alignment, 12 turbulence, 13..17 the
// NAV, approach, director, roll and pitch switches, 18..20 the turn handle (centre, +1, -1),
// 21 and 22 the selector, 23 and 24 the pitch wheel (down, up).
class AbsuPultPanel : public AbsuFixture {
 protected:
  static constexpr char kPult[] = "ABSU_Pult";
  void Left(int area, int times = 1) {
    for (int i = 0; i < times; ++i) Click(kPult, Area(area), simhost::MouseEvent::kLeft);
  }
  void Right(int area) { Click(kPult, Area(area), simhost::MouseEvent::kRight); }
};

TEST_F(AbsuPultPanel, AlignmentButtonNeedsItsCoverAndGivesAnEighteenUpdatePulse) {
  ASSERT_TRUE(Load(kModule));
  ASSERT_TRUE(OpenGauge(kPult));
  Left(11);
  Tick();
  EXPECT_EQ(P("AbsuPulse18"), 0.0);
  EXPECT_EQ(Element(kPult, 13).value, -1.0);  // the closed cover is not drawn open
  Right(11);
  EXPECT_EQ(Element(kPult, 13).value, 0.0);
  Left(11);
  int pulse = 0;
  for (int i = 0; i < 30; ++i) {
    Tick();
    if (P("AbsuPulse18") == 1.0) ++pulse;
  }
  EXPECT_EQ(pulse, 18);
  // The click restarted the cover's count: it closes at the update that passes 360.
  Tick(360 - 30);
  EXPECT_EQ(P("AbsuAlignCoverOpen"), 1.0);
  Tick();
  EXPECT_EQ(P("AbsuAlignCoverOpen"), 0.0);
}

TEST_F(AbsuPultPanel, ClosingTheTurbulenceCoverTurnsTurbulenceOff) {
  ASSERT_TRUE(Load(kModule));
  ASSERT_TRUE(OpenGauge(kPult));
  Left(12);
  EXPECT_EQ(P("SORB_absu_pult_key_bolt"), 0.0);
  Right(12);
  Left(12);
  EXPECT_EQ(P("SORB_absu_pult_key_bolt"), 1.0);
  EXPECT_EQ(Element(kPult, 19).value, 1.0);
  Right(12);
  EXPECT_EQ(P("SORB_absu_pult_key_bolt"), 0.0);
  EXPECT_EQ(Element(kPult, 19).value, -1.0);
}

TEST_F(AbsuPultPanel, HandleStopsAt30AndWheelAt17) {
  ASSERT_TRUE(Load(kModule));
  ASSERT_TRUE(OpenGauge(kPult));
  Left(19, 35);
  EXPECT_EQ(P("PU_TURN"), 30.0);
  EXPECT_EQ(Element(kPult, 21).value, -120.0);
  EXPECT_EQ(Element(kPult, 22).value, -120.0);  // the lit layer turns with it
  Left(20, 65);
  EXPECT_EQ(P("PU_TURN"), -30.0);
  Left(18);
  EXPECT_EQ(P("PU_TURN"), 0.0);
  Set("SORB_absu_pult_tang_zad", 16.95);
  Left(24);
  EXPECT_EQ(P("SORB_absu_pult_tang_zad"), 17.0);
  Set("SORB_absu_pult_tang_zad", -16.9);
  Left(23, 2);
  EXPECT_EQ(P("SORB_absu_pult_tang_zad"), -17.0);
}

TEST_F(AbsuPultPanel, ApStabWithTheRollSwitchOffEngagesForOneUpdateThenDropsWithTheChime) {
  LoadWithPad({});
  PowerAndBoosters();
  AutopilotOn(false);
  ASSERT_TRUE(OpenGauge(kPult));
  Left(10);
  EXPECT_EQ(P("AP_KREN_ON"), 1.0);
  Tick();
  EXPECT_EQ(P("AP_KREN_ON"), 0.0);
  EXPECT_EQ(P("AbsuSpeaker2Request1"), 1.0);
}

TEST_F(AbsuPultPanel, NvuModeDoesNothingWithTheApproachSwitchOn) {
  ASSERT_TRUE(Load(kModule));
  ASSERT_TRUE(OpenGauge(kPult));
  Set("NvuSpeedValid", 1);
  Set("SORB_stu_kren_rezim", 2);
  Set("SORB_absu_pult_key_p_pos", 1);
  Left(2);
  EXPECT_EQ(P("SORB_stu_kren_rezim"), 2.0);
  Set("SORB_absu_pult_key_p_pos", 0);
  Left(2);
  EXPECT_EQ(P("SORB_stu_kren_rezim"), 4.0);
  EXPECT_EQ(Element(kPult, 4).value, 0.0);  // its lamp lit
}

TEST_F(AbsuPultPanel, SlotFortySixIsWrittenOnlyWhileThePanelIsShown) {
  ASSERT_TRUE(Load(kModule));
  ASSERT_TRUE(WriteSlot(46, 5.0));
  Tick(2);
  EXPECT_EQ(Slot(46), 5.0);
  ASSERT_TRUE(OpenGauge(kPult));
  Set("SORB_stu_kren_rezim", 1);
  Set("SORB_stu_tang_rezim", 1);
  EXPECT_EQ(Element(kPult, 25).value, 1.0);
  EXPECT_EQ(Element(kPult, 26).value, 1.0);
  EXPECT_EQ(Slot(46), 1.0);
}

}  // namespace
}  // namespace navcomplex
