// The mode logic through the stand-in: power and "sau_stu_elec_on" with the switch's edges, the
// joystick's engage, disconnect, brake and glide-slope commands, the channel switches, and the
// engaged modes.
#include <gtest/gtest.h>

#include "absu_fixture.h"

namespace navcomplex {
namespace {

class AbsuModes : public AbsuFixture {};

TEST_F(AbsuModes, PowerRestoredWithTheSwitchOnWaitsForTheSwitchToBeCycled) {
  LoadWithPad({});
  Set("AZS_SAU_STU", 1);
  Tick();
  PowerAndBoosters();
  Tick();
  EXPECT_EQ(Named("sau_stu_elec_on"), 0.0);
  EXPECT_EQ(P("AbsuPowered"), 0.0);
  Set("AZS_SAU_STU", 0);
  Tick();
  EXPECT_EQ(Named("sau_stu_elec_on"), 0.0);
  Set("AZS_SAU_STU", 1);
  Tick();
  // In the update of the switch: powered, both selected modes ready, the mode-cancel lamp lit.
  EXPECT_EQ(Named("sau_stu_elec_on"), 1.0);
  EXPECT_EQ(P("SORB_stu_kren_rezim"), 1.0);
  EXPECT_EQ(P("SORB_stu_tang_rezim"), 1.0);
  EXPECT_EQ(P("SORB_absu_pult_lamp_sbr_pr"), 1.0);
  EXPECT_EQ(P("AbsuDisconnectSignal"), 1.0);  // the power-up chime
  Tick();
  EXPECT_EQ(P("AbsuDisconnectSignal"), 0.0);
  // Switched off: everything back to 0, with the chime.
  Set("AZS_SAU_STU", 0);
  Tick();
  EXPECT_EQ(Named("sau_stu_elec_on"), 0.0);
  EXPECT_EQ(P("SORB_stu_kren_rezim"), 0.0);
  EXPECT_EQ(P("SORB_stu_tang_rezim"), 0.0);
  EXPECT_EQ(P("AbsuDisconnectSignal"), 1.0);
}

TEST_F(AbsuModes, StabCommandEngagesTheChannelsWhoseSwitchesAreOn) {
  LoadWithPad({{31, 0}});
  PowerAndBoosters();
  Set("SORB_absu_pult_key_kren", 1);
  AutopilotOn(false);
  Press(0);
  EXPECT_EQ(P("AP_KREN_ON"), 1.0);
  EXPECT_EQ(P("AP_TANG_ON"), 0.0);
  EXPECT_EQ(P("SORB_stu_kren_rezim"), 2.0);
  EXPECT_EQ(P("SORB_ap_kren_rezim"), 2.0);
  EXPECT_EQ(P("SORB_ap_tang_rezim"), 1.0);
  EXPECT_EQ(Published("AP_KREN_ON"), 1.0);
  Set("SORB_absu_pult_key_tang", 1);
  Press(0);
  EXPECT_EQ(P("AP_TANG_ON"), 1.0);
  EXPECT_EQ(P("SORB_ap_tang_rezim"), 2.0);
  // A channel switch turned off drops its channel, with its event; the mode stays selected.
  Set("SORB_absu_pult_key_kren", 0);
  Tick();
  EXPECT_EQ(P("AP_KREN_ON"), 0.0);
  EXPECT_EQ(P("AbsuRollOffSignal"), 1.0);
  EXPECT_EQ(P("SORB_stu_kren_rezim"), 2.0);
  EXPECT_EQ(P("SORB_ap_kren_rezim"), 1.0);
  EXPECT_EQ(P("AP_TANG_ON"), 1.0);
}

TEST_F(AbsuModes, StabCommandHeldEngagesOnceAndUnassignedCommandsDoNothing) {
  LoadWithPad({{31, 0}});
  PowerAndBoosters();
  AutopilotOn();
  Button(5, true);  // no command on it
  Tick(2);
  EXPECT_EQ(P("AP_KREN_ON"), 0.0);
  Button(0, true);
  Tick();
  EXPECT_EQ(P("AP_KREN_ON"), 1.0);
  Set("AP_KREN_ON", 0);  // dropped while the button stays down: no new edge
  Tick(2);
  EXPECT_EQ(P("AP_KREN_ON"), 0.0);
}

TEST_F(AbsuModes, ApOffHeldDisconnectsBothChannels) {
  LoadWithPad({{31, 0}, {1, 1}});
  PowerAndBoosters();
  AutopilotOn();
  Press(0);
  ASSERT_EQ(P("AP_KREN_ON"), 1.0);
  ASSERT_EQ(P("AP_TANG_ON"), 1.0);
  Set("AbsuRollOffLamp", 1);
  Button(1, true);
  Tick();
  EXPECT_EQ(P("AP_KREN_ON"), 0.0);
  EXPECT_EQ(P("AP_TANG_ON"), 0.0);
  EXPECT_EQ(P("AbsuDisconnectSignal"), 1.0);
  EXPECT_EQ(P("AbsuRollOffLamp"), 0.0);  // acknowledged
  // The selected modes stay (neither is a go-around mode).
  EXPECT_EQ(P("SORB_stu_kren_rezim"), 2.0);
}

TEST_F(AbsuModes, BrakesDisconnectOncePerRearm) {
  LoadWithPad({{31, 0}}, "brake_ap_off=1\r\n");
  PowerAndBoosters();
  AutopilotOn();
  SetToken(322, 50.0);
  Press(0);
  ASSERT_EQ(P("AP_KREN_ON"), 1.0);
  SetToken(322, 101.0);
  Tick();
  EXPECT_EQ(P("AP_KREN_ON"), 0.0);
  EXPECT_EQ(P("AP_TANG_ON"), 0.0);
  EXPECT_EQ(P("AbsuDisconnectSignal"), 1.0);
  // Engaged again with the brakes still on: they do not disconnect until released.
  Press(0);
  EXPECT_EQ(P("AP_KREN_ON"), 1.0);
  SetToken(322, 0.0);
  Tick();
  EXPECT_EQ(P("AP_KREN_ON"), 1.0);
  SetToken(322, 100.0);  // at the threshold: not braking
  Tick();
  EXPECT_EQ(P("AP_KREN_ON"), 1.0);
  SetToken(322, 101.0);
  Tick();
  EXPECT_EQ(P("AP_KREN_ON"), 0.0);
}

TEST_F(AbsuModes, BrakesLeaveTheChannelsWithoutTheFileSetting) {
  LoadWithPad({{31, 0}});
  PowerAndBoosters();
  AutopilotOn();
  Press(0);
  SetToken(322, 0.0);
  Tick();
  SetToken(322, 16384.0);
  Tick();
  EXPECT_EQ(P("AP_KREN_ON"), 1.0);
}

TEST_F(AbsuModes, GlideslopeCommandAddsTheCaptureStepOncePerPress) {
  LoadWithPad({{37, 2}});
  PowerAndBoosters();
  AutopilotOn();
  Set("SORB_azs_kurs_mp1", 1);  // NAV1 on a localizer with its glide slope
  SetToken(42, 2.0);
  SetToken(43, 1.0);
  SetToken(44, 1.0);
  SetToken(65, -3.5 * 256.0);  // descending at the glide path's mean, so its lag stands still
  Set("SORB_absu_pult_key_p_pos", 1);
  Tick(2);
  Set("ap_gl_ki", 0.0);  // no lag of the mean pitch, so the steps stand alone
  Set("SORB_absu_glis_tang_sr", 1.0);
  Set("SORB_absu_glis_vy_sr", -4.0);
  // A press held over six updates, as a pilot's press lasts: one step of 2 degrees.
  Button(2, true);
  Tick(6);
  EXPECT_NEAR(P("SORB_absu_glis_tang_sr"), 1.0 + 2.0, 1e-9);
  EXPECT_EQ(P("SORB_absu_glis_vy_sr"), -3.5);
  EXPECT_EQ(P("SORB_stu_tang_rezim"), 6.0);
  EXPECT_EQ(P("SORB_absu_pult_lamp_sbr_pr"), 0.0);
  // While held the mean vertical speed is reset at every update.
  Set("SORB_absu_glis_vy_sr", -4.0);
  Tick();
  EXPECT_EQ(P("SORB_absu_glis_vy_sr"), -3.5);
  Button(2, false);
  Tick(3);
  EXPECT_NEAR(P("SORB_absu_glis_tang_sr"), 3.0, 1e-9);
  // The next press is the next step.
  Button(2, true);
  Tick(4);
  Button(2, false);
  Tick();
  EXPECT_NEAR(P("SORB_absu_glis_tang_sr"), 5.0, 1e-9);
}

TEST_F(AbsuModes, GlideslopeCommandNeedsTheApproachSwitch) {
  LoadWithPad({{37, 2}});
  PowerAndBoosters();
  AutopilotOn();
  Set("SORB_azs_kurs_mp1", 1);
  SetToken(42, 2.0);
  SetToken(43, 1.0);
  SetToken(44, 1.0);
  Tick(2);
  Button(2, true);
  Tick(2);
  EXPECT_EQ(P("SORB_stu_tang_rezim"), 1.0);
}

TEST_F(AbsuModes, SwitchCommandsToggleThePanelSwitchesAndArmTheirModes) {
  LoadWithPad({{38, 3}, {39, 4}, {41, 5}});
  PowerAndBoosters();
  AutopilotOn(false);
  Press(3);
  EXPECT_EQ(P("SORB_absu_pult_key_p_nav"), 1.0);
  EXPECT_EQ(P("SORB_absu_podg_nav"), 1.0);
  Press(4);
  EXPECT_EQ(P("SORB_absu_pult_key_p_pos"), 1.0);
  EXPECT_EQ(P("SORB_absu_podg_pos"), 1.0);
  Press(5);
  EXPECT_EQ(P("SORB_absu_pult_key_kren"), 1.0);
  Press(3);
  EXPECT_EQ(P("SORB_absu_pult_key_p_nav"), 0.0);
  EXPECT_EQ(P("SORB_absu_podg_nav"), 0.0);
}

TEST_F(AbsuModes, TheTurnHandleAwayFromCentreReturnsAVorTrackToStabilisation) {
  LoadWithPad({{31, 0}});
  PowerAndBoosters();
  Set("SORB_azs_kurs_mp1", 1);  // NAV1 on a VOR
  SetToken(42, 0.0);
  SetToken(43, 1.0);
  AutopilotOn();
  Press(0);
  Set("SORB_absu_pult_key_p_nav", 1);
  Set("SORB_absu_podg_nav", 1);
  Set("SORB_stu_kren_rezim", 5);  // as "NAV1 Capture Mode" selects it, the lamp out
  Set("SORB_absu_pult_lamp_sbr_pr", 0);
  Tick();
  ASSERT_EQ(P("SORB_ap_kren_rezim"), 5.0);
  EXPECT_EQ(P("SORB_absu_pult_lamp_sbr_pr"), 0.0);
  // The panel's update sees the handle off centre; the mode logic acts on it in the next update.
  Set("PU_TURN", 10.0);
  Tick();
  EXPECT_EQ(P("AbsuTurnHandleCentred"), 0.0);
  EXPECT_EQ(P("SORB_stu_kren_rezim"), 5.0);
  Tick();
  EXPECT_EQ(P("SORB_stu_kren_rezim"), 2.0);
  EXPECT_EQ(P("SORB_ap_kren_rezim"), 2.0);
  EXPECT_EQ(P("SORB_absu_pult_lamp_sbr_pr"), 1.0);
}

TEST_F(AbsuModes, TheGlideSlopeIsCapturedWithTheFlapsOutOnTheLocalizer) {
  LoadWithPad({{31, 0}});
  PowerAndBoosters();
  Set("SORB_azs_kurs_mp1", 1);  // NAV1 on a localizer with its glide slope
  SetToken(42, 2.0);
  SetToken(43, 1.0);
  SetToken(44, 1.0);
  SetToken(907, 36.0);  // flaps
  SetToken(41, 20.0);   // above the beam's window
  AutopilotOn();
  Set("SORB_absu_pult_key_p_pos", 1);
  Set("SORB_absu_podg_pos", 1);
  Press(0);
  Set("SORB_stu_kren_rezim", 7);
  Tick(2);
  ASSERT_EQ(P("SORB_ap_kren_rezim"), 7.0);
  EXPECT_EQ(P("SORB_stu_tang_rezim"), 2.0);
  Set("ap_gl_ki", 0.0);
  Set("SORB_absu_glis_tang_sr", 1.0);
  SetToken(41, 10.0);  // the receiver reads it after the autopilot: the capture comes a tick later
  Tick(2);
  EXPECT_EQ(P("SORB_stu_tang_rezim"), 6.0);
  EXPECT_NEAR(P("SORB_absu_glis_tang_sr"), 3.0, 1e-9);  // the capture step, once
  EXPECT_EQ(P("SORB_absu_pult_lamp_sbr_pr"), 0.0);
  Tick();
  EXPECT_EQ(P("SORB_ap_tang_rezim"), 6.0);
  EXPECT_NEAR(P("SORB_absu_glis_tang_sr"), 3.0, 1e-9);
  // On the beams the go-around is armed; one lever at take-off thrust is not enough, two are.
  EXPECT_EQ(P("AbsuGoAroundArmed"), 1.0);
  SetToken(558, 0.99);
  Tick(2);
  EXPECT_EQ(P("SORB_stu_kren_rezim"), 7.0);
  SetToken(578, 0.99);
  Tick(2);
  EXPECT_EQ(P("SORB_stu_kren_rezim"), 8.0);
  EXPECT_EQ(P("SORB_stu_tang_rezim"), 7.0);
  EXPECT_EQ(P("AbsuGoAroundLatched"), 1.0);
}

TEST_F(AbsuModes, NoBoosterDropsAnEngagedChannel) {
  LoadWithPad({{31, 0}});
  PowerAndBoosters();
  AutopilotOn();
  Press(0);
  ASSERT_EQ(P("AP_TANG_ON"), 1.0);
  for (const char* b : {"ABSU_BUST_1_KEY", "ABSU_BUST_2_KEY", "ABSU_BUST_3_KEY"}) Set(b, 0);
  Tick();
  EXPECT_EQ(P("AP_TANG_ON"), 0.0);
  EXPECT_EQ(P("AP_KREN_ON"), 0.0);
  EXPECT_EQ(P("SORB_stu_tang_rezim"), 1.0);
  EXPECT_EQ(P("AbsuPitchOffLamp"), 1.0);
  EXPECT_EQ(P("AbsuRollOffLamp"), 1.0);
  EXPECT_EQ(P("AbsuBoosterLossSignal"), 1.0);
}

}  // namespace
}  // namespace navcomplex
