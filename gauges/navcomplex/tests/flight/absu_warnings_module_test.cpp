// The autopilot warnings through the stand-in: the blink phase, the disconnect chime, the
// loudspeaker alerts and their end by the channel switches, the descent siren and the fuel chime.
#include <gtest/gtest.h>

#include "absu_fixture.h"

namespace navcomplex {
namespace {

constexpr int kEngageButton = 0;
constexpr int kDisconnectButton = 1;

class AbsuWarnings : public AbsuFixture {};

TEST_F(AbsuWarnings, BlinkPhaseChangesEveryTenUpdates) {
  ASSERT_TRUE(Load(kModule));
  Tick();
  double phase = P("AbsuBlinkPhase");
  int since = 0;
  // Find a change, then the next one comes exactly 10 updates later.
  while (P("AbsuBlinkPhase") == phase && since < 20) {
    Tick();
    ++since;
  }
  phase = P("AbsuBlinkPhase");
  Tick(9);
  EXPECT_EQ(P("AbsuBlinkPhase"), phase);
  Tick();
  EXPECT_NE(P("AbsuBlinkPhase"), phase);
}

TEST_F(AbsuWarnings, DisconnectChimesFor22Updates) {
  LoadWithPad({{31, kEngageButton}, {1, kDisconnectButton}});
  PowerAndBoosters();
  AutopilotOn();
  Press(kEngageButton);
  ASSERT_EQ(P("AP_KREN_ON"), 1.0);
  Tick(30);
  ASSERT_EQ(P("AbsuSpeaker2Request1"), 0.0);
  Press(kDisconnectButton);  // the chime starts at the first of the two updates
  EXPECT_EQ(P("AP_KREN_ON"), 0.0);
  EXPECT_EQ(P("AbsuSpeaker2Request1"), 1.0);
  Tick(19);
  EXPECT_EQ(P("AbsuSpeaker2Request1"), 1.0);
  Tick();
  EXPECT_EQ(P("AbsuSpeaker2Request1"), 0.0);
}

// The roll channel switched off from the pad (its roll-off chime), and ten updates later the
// autopilot disconnected (its own chime): the second chime keeps its full length.
TEST_F(AbsuWarnings, OverlappingChimesEachKeepTheirLength) {
  constexpr int kBankKey = 2;
  LoadWithPad({{31, kEngageButton}, {1, kDisconnectButton}, {41, kBankKey}});
  PowerAndBoosters();
  AutopilotOn();
  Press(kEngageButton);
  Tick(30);
  ASSERT_EQ(P("AP_KREN_ON"), 1.0);
  ASSERT_EQ(P("AP_TANG_ON"), 1.0);
  Press(kBankKey);
  ASSERT_EQ(P("SORB_absu_pult_key_kren"), 0.0);
  ASSERT_EQ(P("AP_KREN_ON"), 0.0);
  ASSERT_GT(P("AbsuRollOffTicks"), 0.0);
  EXPECT_EQ(P("AbsuSpeaker2Request1"), 1.0);
  Tick(8);
  Press(kDisconnectButton);
  ASSERT_EQ(P("AP_TANG_ON"), 0.0);
  ASSERT_GT(P("AbsuDisconnectTicks"), P("AbsuRollOffTicks"));
  // The roll-off chime runs out; the disconnect chime goes on to its own end.
  int updates = 0;
  while (P("AbsuRollOffTicks") > 0.0 && updates < 30) {
    Tick();
    ++updates;
  }
  ASSERT_GT(P("AbsuDisconnectTicks"), 0.0);
  while (P("AbsuDisconnectTicks") > 0.0 && updates < 60) {
    EXPECT_EQ(P("AbsuSpeaker2Request1"), 1.0) << updates;
    Tick();
    ++updates;
  }
  EXPECT_EQ(P("AbsuSpeaker2Request1"), 0.0);
}

TEST_F(AbsuWarnings, PitchSwitchOffEndsTheGlideSlopeLossAlertAtOnce) {
  ASSERT_TRUE(Load(kModule));
  Set("SORB_absu_pult_key_tang", 1);
  Set("AbsuPitchAlertTicks", 100);
  Set("AbsuSpeakerRequest", 1);
  Tick();
  EXPECT_EQ(P("AbsuSpeakerRequest"), 1.0);
  Set("SORB_absu_pult_key_tang", 0);
  Tick();
  EXPECT_EQ(P("AbsuPitchAlertTicks"), 0.0);
  // The request goes with the next update that finds every countdown at 0.
  Tick();
  EXPECT_EQ(P("AbsuSpeakerRequest"), 0.0);
}

TEST_F(AbsuWarnings, DescentWithTheGearHandleAtZeroSoundsTheSirenAtAnyRate) {
  ASSERT_TRUE(Load(kModule));
  WriteSlot(109, 1.0);
  WriteSlot(113, 1.0);
  Set("SORB_rv_5m_num1_azs_rv", 1);
  SetToken(60, 0.0);
  SetToken(331, 0.0);
  SetToken(556, -0.5);  // ft/s
  Tick(2);
  Set("AbsuRadioAltitude", 300.0);
  Tick();
  EXPECT_EQ(P("AbsuSirenRequest"), 0.0);
  Set("AbsuRadioAltitude", 200.0);
  Tick();
  EXPECT_EQ(P("AbsuSirenRequest"), 1.0);
  EXPECT_EQ(P("AbsuSinkWarning"), 1.0);
  // The gear handle off zero: this rate is within the limit at 200 m.
  SetToken(331, 1.0);
  Set("AbsuRadioAltitude", 200.0);
  Tick();
  EXPECT_EQ(P("AbsuSirenRequest"), 0.0);
}

TEST_F(AbsuWarnings, FuelBelow2500KgRequestsTheChime) {
  ASSERT_TRUE(Load(kModule));
  SetToken(290, 1000.0);
  SetToken(289, 8388608.0);
  Tick();
  EXPECT_EQ(P("AbsuSpeaker2Request2"), 0.0);
  SetToken(289, 8388608.0 * 0.5);
  Tick();
  EXPECT_EQ(P("AbsuSpeaker2Request2"), 1.0);
}

}  // namespace
}  // namespace navcomplex
