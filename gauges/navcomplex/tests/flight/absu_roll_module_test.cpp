// The roll channel through the stand-in: the aileron value the secondary callback sends (none
// before a command, the clamped wheel with the channel off, kept without the wheel axis, 0 without
// a bank actuator channel), and the heading hold's 144 updates of wings level.
#include <gtest/gtest.h>

#include <string>

#include "absu_fixture.h"

namespace navcomplex {
namespace {

class AbsuRoll : public AbsuFixture {};

TEST_F(AbsuRoll, NoAileronValueIsSentBeforeACommandIsSet) {
  LoadWithPad({});
  PowerAndBoosters();
  Tick(5);
  EXPECT_EQ(KeyCount(kKeyAileron), 0u);
}

TEST_F(AbsuRoll, WithTheChannelOffTheWheelIsSentClampedToTheAxisRange) {
  LoadWithPad({}, "", true, 1.2);
  PowerAndBoosters();
  const struct {
    int32_t wheel, sent;
  } cases[] = {{1000, 1200}, {16384, 16384}, {-16384, -16384}, {-1000, -1200}};
  for (const auto& c : cases) {
    Wheel(c.wheel);
    Tick(2);
    EXPECT_EQ(LastKey(kKeyAileron), static_cast<uint32_t>(c.sent)) << c.wheel;
  }
  EXPECT_NEAR(P("SHTURVAL_POS"), -1200.0, 1e-3);  // the gain is read at single precision
}

TEST_F(AbsuRoll, WithoutTheWheelAxisTheAileronValueStays) {
  LoadWithPad({});
  PowerAndBoosters();
  Set("AbsuReplayCmd2", 1234.0);
  Tick(3);
  EXPECT_EQ(LastKey(kKeyAileron), 1234u);
  EXPECT_EQ(P("AbsuReplayCmd2"), 1234.0);
}

TEST_F(AbsuRoll, WithoutABankActuatorChannelTheFlareSendsZero) {
  LoadWithPad({});
  std::string error;
  for (const char* name : {"HYDRO_RA56_BANK1", "HYDRO_RA56_BANK2", "HYDRO_RA56_BANK3"}) {
    ASSERT_TRUE(host().PublishStandIn(name, 0.0, false, &error)) << error;
  }
  PowerAndBoosters();
  Tick(2);
  ASSERT_EQ(P("AbsuBankChan1") + P("AbsuBankChan2") + P("AbsuBankChan3"), 0.0);
  Set("AbsuFlareActive", 1);
  Set("AbsuReplayCmd2", 500.0);
  Tick();
  EXPECT_EQ(P("AbsuReplayCmd2"), 0.0);
  EXPECT_EQ(LastKey(kKeyAileron), 0u);
}

TEST_F(AbsuRoll, EngagedInStabilisationTheWingsAreLevelled144UpdatesBeforeTheHeadingIsHeld) {
  LoadWithPad({{31, 0}});
  PowerAndBoosters();
  AutopilotOn();
  Button(0, true);
  Tick();  // engaged; the engaged mode becomes 2 at the end of this update
  ASSERT_EQ(P("SORB_ap_kren_rezim"), 2.0);
  EXPECT_EQ(P("AbsuHeadingHoldTimer"), 144.0);
  Tick(143);
  EXPECT_EQ(P("AbsuHeadingHoldTimer"), 1.0);
  EXPECT_EQ(P("AbsuHeadingHoldReady"), 0.0);
  EXPECT_EQ(P("AbsuHeadingBankCmd"), 0.0);
  EXPECT_EQ(P("SORB_absu_kurs_zap"), P("AbsuGyroHeading"));
  Tick();
  EXPECT_EQ(P("AbsuHeadingHoldTimer"), 0.0);
  EXPECT_EQ(P("AbsuHeadingHoldReady"), 1.0);
  // Held from now on: the memorised heading no longer follows the gyro heading.
  const double held = P("SORB_absu_kurs_zap");
  Set("SORB_absu_kurs_zap", held - 5.0);
  Tick();
  EXPECT_EQ(P("SORB_absu_kurs_zap"), held - 5.0);
  EXPECT_NEAR(P("AbsuHeadingError"), P("AbsuGyroHeading") - (held - 5.0), 1e-9);
  EXPECT_GT(P("AbsuHeadingBankCmd"), 0.0);
}

TEST_F(AbsuRoll, TheTurnHandleCommandsTheBankInStabilisation) {
  LoadWithPad({{31, 0}});
  PowerAndBoosters();
  AutopilotOn();
  Press(0);
  // The control panel's update finds the handle off centre after the autopilot's; the roll
  // channel follows it from the next update on.
  Set("PU_TURN", 20.0);
  Tick();
  EXPECT_EQ(P("AbsuTurnHandleCentred"), 0.0);
  EXPECT_EQ(P("AbsuHeadingBankCmd"), 0.0);
  Tick();
  EXPECT_EQ(P("AbsuHeadingBankCmd"), 20.0);  // beyond the heading law's 20-degree clamp up to 30
  Set("PU_TURN", 25.0);
  Tick();
  EXPECT_EQ(P("AbsuHeadingBankCmd"), 25.0);
  EXPECT_EQ(P("AbsuRollTarget"), 20.0);  // the target of the previous update
  // Centred again: wings level for 144 updates.
  Set("PU_TURN", 0.0);
  Tick(2);
  EXPECT_EQ(P("AbsuHeadingHoldTimer"), 144.0);
  EXPECT_EQ(P("AbsuHeadingBankCmd"), 0.0);
}

}  // namespace
}  // namespace navcomplex
