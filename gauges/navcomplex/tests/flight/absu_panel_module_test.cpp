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

}  // namespace
}  // namespace navcomplex
