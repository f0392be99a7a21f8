// The stepping service: its rules at their limits, and switches stepped through the tables with
// their clicks from the sound bank.
#include "switch_stepping.h"

#include "aircond/skv.h"
#include "apu/apu.h"
#include "electrical.h"
#include "engines/engine_control.h"
#include "engines/vibration.h"
#include "sound_bank_fixture.h"

namespace engsystems {
namespace {

// With r 0 a step goes straight between 0 and 2, from 1 too; with r 1 it passes through 1. A step
// past either end keeps the position, and a direction that is neither kStepUp nor kStepDown gives
// -1.
TEST(SwitchStepRules, ToggleSkipsAMiddlePositionItCannotRestIn) {
  const struct {
    int32_t p, r, direction, n;
  } cases[] = {
      {0, 0, kStepUp, 2},   {0, 1, kStepUp, 1},   {1, 1, kStepUp, 2},   {2, 1, kStepUp, 2},
      {2, 0, kStepUp, 2},   {2, 0, kStepDown, 0}, {2, 1, kStepDown, 1}, {1, 1, kStepDown, 0},
      {0, 1, kStepDown, 0}, {0, 0, kStepDown, 0}, {1, 0, kStepUp, 2},   {1, 0, kStepDown, 0},
      {0, 0, 2, -1},        {2, 1, -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StepToggle(c.p, c.r, c.direction), c.n) << c.p << " " << c.r << " " << c.direction;
  }
}

// A guard stays within 0 and 1 and a selector within 0 and r; an unknown direction gives -1 for
// both.
TEST(SwitchStepRules, GuardAndSelectorStayWithinTheirRange) {
  EXPECT_EQ(StepGuard(0, kStepUp), 1);
  EXPECT_EQ(StepGuard(1, kStepUp), 1);
  EXPECT_EQ(StepGuard(1, kStepDown), 0);
  EXPECT_EQ(StepGuard(0, kStepDown), 0);
  EXPECT_EQ(StepGuard(0, 7), -1);
  const struct {
    int32_t p, r, direction, n;
  } cases[] = {
      {0, 5, kStepUp, 1},   {4, 5, kStepUp, 5},   {5, 5, kStepUp, 5}, {5, 5, kStepDown, 4},
      {1, 5, kStepDown, 0}, {0, 5, kStepDown, 0}, {3, 5, 2, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StepSelector(c.p, c.r, c.direction), c.n) << c.p << " " << c.direction;
  }
}

class SwitchStepping : public test::SoundBankTest {
 protected:
  // Waves of 0.1 s are written before Init so every click row loads, and each system is
  // initialised before the tests read its starting switch positions.
  SwitchStepping() {
    WriteWaves(0.1);
    Init();
    ElecInit();
    ApuInit();
    EngineControlInit();
    SkvInit();
    VibroInit();
  }
  // Whether a row's click plays, and then lets it end.
  static bool Clicked(int row) {
    const bool playing = SoundBankIsPlaying(row) != 0;
    // 0.2 s outlasts the 0.1 s waves, so the click has ended and the next check sees only a new
    // one.
    test::AdvanceSeconds(0.2);
    return playing;
  }
};

TEST_F(SwitchStepping, BatterySwitchGoesOnWithItsClick) {
  ASSERT_EQ(ElecSwitchPos[4], 2);
  // Switch 4 starts at 2, and stepping it down to 0 sets BatterySwitchOn[0].
  StepSwitch(kStepToggle, kSwitchesElectrical, 4, kStepDown);
  EXPECT_EQ(ElecSwitchPos[4], 0);
  EXPECT_EQ(BatterySwitchOn[0], 1);
  EXPECT_EQ(AnyBatterySwitchOn, 1);
  EXPECT_TRUE(Clicked(kSoundRowSwitch));
  // At the end of its travel: no change, no click.
  StepSwitch(kStepToggle, kSwitchesElectrical, 4, kStepDown);
  EXPECT_EQ(ElecSwitchPos[4], 0);
  EXPECT_FALSE(Clicked(kSoundRowSwitch));
  StepSwitch(kStepToggle, kSwitchesElectrical, 4, kStepUp);
  EXPECT_EQ(ElecSwitchPos[4], 2);
  EXPECT_EQ(AnyBatterySwitchOn, 0);
  EXPECT_TRUE(Clicked(kSoundRowSwitch));
}

TEST_F(SwitchStepping, ThreePositionSwitchStopsInTheMiddle) {
  // Switch 17 starts in the middle and can rest there, so each step moves it one position.
  ASSERT_EQ(ElecSwitchPos[17], 1);
  StepSwitch(kStepToggle, kSwitchesElectrical, 17, kStepDown);
  EXPECT_EQ(ElecSwitchPos[17], 0);
  StepSwitch(kStepToggle, kSwitchesElectrical, 17, kStepUp);
  EXPECT_EQ(ElecSwitchPos[17], 1);
  StepSwitch(kStepToggle, kSwitchesElectrical, 17, kStepUp);
  EXPECT_EQ(ElecSwitchPos[17], 2);
}

TEST_F(SwitchStepping, ClosingAGuardStepsItsSwitchOffWithBothClicks) {
  StepSwitch(kStepGuard, kSwitchesElectrical, 2, kStepDown);  // guard 2 opens
  EXPECT_EQ(ElecGuardClosed[2], 0);
  EXPECT_TRUE(Clicked(kSoundRowGuard));
  StepSwitch(kStepToggle, kSwitchesElectrical, 14, kStepDown);  // the bus tie under it
  EXPECT_EQ(ElecSwitchPos[14], 0);
  EXPECT_TRUE(Clicked(kSoundRowSwitch));
  // Closing the guard forces the bus tie back to 2. Both clicks are checked without Clicked
  // because they play at the same time.
  StepSwitch(kStepGuard, kSwitchesElectrical, 2, kStepUp);
  EXPECT_EQ(ElecGuardClosed[2], 1);
  EXPECT_EQ(ElecSwitchPos[14], 2);
  EXPECT_EQ(SoundBankIsPlaying(kSoundRowGuard), 1);
  EXPECT_EQ(SoundBankIsPlaying(kSoundRowSwitch), 1);
}

TEST_F(SwitchStepping, SelectorsClickOnlyWhenTheyMove) {
  // Set to 9 so one step reaches 10, which the second step cannot pass.
  SkvSelector[2] = 9;
  StepSwitch(kStepSelector, kSwitchesAircond, 2, kStepUp);
  EXPECT_EQ(SkvSelector[2], 10);
  EXPECT_TRUE(Clicked(kSoundRowSelector));
  StepSwitch(kStepSelector, kSwitchesAircond, 2, kStepUp);
  EXPECT_EQ(SkvSelector[2], 10);
  EXPECT_FALSE(Clicked(kSoundRowSelector));
  StepSwitch(kStepSelector, kSwitchesVibro, 0, kStepUp);
  EXPECT_EQ(VibroSelector, 1);
  EXPECT_TRUE(Clicked(kSoundRowSelector));
  StepSwitch(kStepSelector, kSwitchesElectrical, 11, kStepDown);  // the DC voltmeter at 0
  EXPECT_EQ(ElecSwitchPos[11], 0);
  EXPECT_FALSE(Clicked(kSoundRowSelector));
}

TEST_F(SwitchStepping, AbsoluteSetPressesTheCheckButtonWithTheButtonClick) {
  StepSwitch(kStepAbsolute, kSwitchesEngineControl, 0, 1);
  EXPECT_EQ(EngineLampsCheck, 1);
  EXPECT_EQ(EngineLampsCheckHold, 536870911);
  EXPECT_TRUE(Clicked(kSoundRowButton));
  StepSwitch(kStepToggle, kSwitchesEngineControl, 1, kStepDown);
  EXPECT_EQ(EngineControlSwitch[1], 0);  // no middle position
  StepSwitch(kStepToggle, kSwitchesApu, 0, kStepDown);
  EXPECT_EQ(ApuSwitchPos[0], 0);
  // Stepping the APU switch down also sets the master flag.
  EXPECT_EQ(ApuMasterSwitchOn, 1);
}

TEST_F(SwitchStepping, CombinationsOutsideTheTableDoNothing) {
  const struct {
    int32_t kind, system, index;
  } cases[] = {
      {kStepSelector, kSwitchesApu, 0},
      {kStepGuard, kSwitchesEngineControl, 0},
      {kStepToggle, kSwitchesAircond, 0},
      {kStepAbsolute, kSwitchesElectrical, 4},
      {kStepToggle, 5, 0},
      {1, kSwitchesElectrical, 4},
      {kStepToggle, kSwitchesElectrical, 26},
      {kStepToggle, kSwitchesElectrical, -1},
      {kStepGuard, kSwitchesElectrical, 4},
      {kStepAbsolute, kSwitchesEngineControl, 1},
      {kStepSelector, kSwitchesVibro, 1},
  };
  // Every row misses the table by kind, system or index. The checks below would catch a change to
  // switch 4, APU switch 0 or the lamp check, or any click left playing.
  for (const auto& c : cases) StepSwitch(c.kind, c.system, c.index, kStepDown);
  EXPECT_EQ(ElecSwitchPos[4], 2);
  EXPECT_EQ(ApuSwitchPos[0], 2);
  EXPECT_EQ(EngineLampsCheck, 0);
  EXPECT_EQ(test::TestAudio().PlayingCount(), 0);
}

}  // namespace
}  // namespace engsystems
