// The pitch channel through the stand-in: the trim by joystick commands with the channel off (and
// a trim time of 0 in the file), the automatic trim while engaged, the column's limit with the
// trim at 90 and the elevator value, and the pitch held at engagement.
#include <gtest/gtest.h>

#include <cmath>

#include "absu_fixture.h"

namespace navcomplex {
namespace {

class AbsuPitch : public AbsuFixture {};

TEST_F(AbsuPitch, TrimCommandsMoveTheTrimWithTheChannelOff) {
  LoadWithPad({{3, 6}, {4, 7}}, "rv_trimm_time=20.00\r\n");
  PowerAndBoosters();
  Button(7, true);
  Tick(5);
  EXPECT_NEAR(P("SORB_lin_dps_met"), 2.0, 1e-9);
  EXPECT_EQ(P("AbsuLamp71b"), 0.0);
  Button(7, false);
  Button(6, true);
  Tick(10);
  EXPECT_NEAR(P("SORB_lin_dps_met"), -2.0, 1e-9);
  // Without bus 8 it does not move.
  WriteSlot(110, 0.0);
  Tick(2);
  const double before = P("SORB_lin_dps_met");
  Tick(3);
  EXPECT_EQ(P("SORB_lin_dps_met"), before);
}

TEST_F(AbsuPitch, ATrimTimeOfZeroTrimsAtTheDefaultRate) {
  // "0.50" in the file reads as 0.
  LoadWithPad({{4, 7}}, "rv_trimm_time=0.50\r\n");
  PowerAndBoosters();
  Button(7, true);
  Tick(5);
  EXPECT_NEAR(P("SORB_lin_dps_met"), 2.0, 1e-9);
  // Set to 0 or below by other means, the same.
  for (double time : {0.0, -3.0}) {
    Set("rv_trimm_time", time);
    Set("SORB_lin_dps_met", 0.0);
    Tick(5);
    EXPECT_NEAR(P("SORB_lin_dps_met"), 2.0, 1e-9) << time;
    EXPECT_TRUE(std::isfinite(P("KOLONKA_POS")));
    EXPECT_TRUE(std::isfinite(P("AbsuElevatorCmd")));
  }
}

TEST_F(AbsuPitch, TheAutomaticTrimOffloadsTheActuatorWhileEngaged) {
  LoadWithPad({{31, 0}});
  PowerAndBoosters();
  AutopilotOn();
  Press(0);
  ASSERT_EQ(P("AP_TANG_ON"), 1.0);
  const double trim = P("SORB_lin_dps_met");
  Set("SORB_ra56_pos_f", 50.0);
  Tick();
  EXPECT_NEAR(P("SORB_lin_dps_met"), trim + 0.2, 1e-9);
  Set("SORB_ra56_pos_f", -50.0);
  Tick(2);
  EXPECT_NEAR(P("SORB_lin_dps_met"), trim - 0.2, 1e-9);
  Set("SORB_ra56_pos_f", 1.0);
  Tick();
  EXPECT_NEAR(P("SORB_lin_dps_met"), trim - 0.2, 1e-9);
}

TEST_F(AbsuPitch, WithTrim90TheColumnFullyForwardStopsAt150) {
  LoadWithPad({}, "", true, 1.3);
  PowerAndBoosters();
  Set("SORB_lin_dps_met", 90.0);
  Column(16384);
  Tick(2);
  EXPECT_LE(P("KOLONKA_POS"), 150.0);
  EXPECT_NEAR(P("KOLONKA_POS"), 150.0, 1e-9);
  ASSERT_TRUE(LastKey(kKeyElevator).has_value());
  EXPECT_LE(static_cast<int32_t>(*LastKey(kKeyElevator)), 9489);
  // Powered, the damper adds nothing in steady flight and the value is 9489 at most.
  AutopilotOn(false);
  Tick(2);
  EXPECT_LE(static_cast<int32_t>(*LastKey(kKeyElevator)), 9489);
  EXPECT_NEAR(P("KOLONKA_POS"), 150.0, 1e-9);
}

TEST_F(AbsuPitch, EngagingHoldsThePitchOfTheMoment) {
  LoadWithPad({{31, 0}});
  PowerAndBoosters();
  AutopilotOn();
  Button(0, true);
  Tick();  // engaged in this update: the reference took the pitch of this update
  const double held = P("SORB_absu_pult_tang_zad");
  EXPECT_EQ(held, P("AbsuPitch"));
  Set("SORB_cgv1_error_tang", 1.0);  // the aircraft's pitch moves away
  Tick(3);
  EXPECT_EQ(P("SORB_ap_tang_rezim"), 2.0);
  EXPECT_NE(P("AbsuPitch"), held);
  EXPECT_EQ(P("SORB_absu_pult_tang_zad"), held);
  EXPECT_EQ(P("AbsuPitchTarget"), held);
  // Nose down of the target: the command pulls the elevator up.
  EXPECT_GT(P("AbsuPitchError"), 0.0);
  EXPECT_LT(P("AbsuPitchCmd"), 0.0);
}

}  // namespace
}  // namespace navcomplex
