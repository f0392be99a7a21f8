// The electrical system's formulas and switch accessors on their own.
#include "electrical.h"

#include <gtest/gtest.h>

namespace engsystems {
namespace {

constexpr int G1 = kSrcGenerator1, G2 = kSrcGenerator1 + 1, G3 = kSrcGenerator1 + 2;
constexpr int GP = kSrcGroundPower, APU = kSrcApuGenerator, NONE = kNoSource;

TEST(ElectricalFormulas, AcFeedFollowsTheConnectedSources) {
  const struct {
    bool g1, g2, g3, gp, apu;
    AcFeed feed;
  } cases[] = {
      {1, 0, 0, 0, 0, {{G1, NONE, G1}, G1, G1}},  {1, 0, 0, 1, 1, {{G1, GP, GP}, G1, G1}},
      {1, 0, 0, 0, 1, {{G1, APU, G1}, G1, G1}},   {0, 1, 0, 0, 0, {{G2, NONE, G2}, G2, G2}},
      {0, 1, 0, 1, 1, {{GP, APU, GP}, G2, G2}},   {0, 0, 1, 0, 0, {{G3, NONE, G3}, G3, G3}},
      {0, 0, 1, 1, 0, {{GP, GP, G3}, G3, G3}},    {0, 0, 1, 0, 1, {{G3, APU, G3}, G3, G3}},
      {1, 1, 0, 0, 0, {{G1, G2, G2}, G1, G2}},    {1, 1, 0, 1, 0, {{G1, G2, GP}, G1, G2}},
      {1, 0, 1, 0, 0, {{G1, G1, G3}, G1, G3}},    {1, 0, 1, 1, 0, {{G1, GP, G3}, G1, G3}},
      {0, 1, 1, 1, 1, {{G2, G2, G3}, G2, G3}},    {1, 1, 1, 1, 1, {{G1, G2, G3}, G1, G3}},
      {0, 0, 0, 1, 1, {{APU, APU, GP}, APU, GP}}, {0, 0, 0, 0, 1, {{APU, APU, APU}, APU, APU}},
      {0, 0, 0, 1, 0, {{GP, GP, GP}, GP, GP}},    {0, 0, 0, 0, 0, {{NONE, NONE, NONE}, NONE, NONE}},
  };
  for (const auto& c : cases) {
    const AcFeed f = AcFeedFor(c.g1, c.g2, c.g3, c.gp, c.apu);
    const auto where = testing::Message() << c.g1 << c.g2 << c.g3 << c.gp << c.apu;
    for (int bus = 0; bus < 3; ++bus) EXPECT_EQ(f.bus[bus], c.feed.bus[bus]) << where << bus;
    EXPECT_EQ(f.leftLoad, c.feed.leftLoad) << where;
    EXPECT_EQ(f.rightLoad, c.feed.rightLoad) << where;
  }
}

TEST(ElectricalFormulas, ApuStartLoadByElapsedTime) {
  const struct {
    double t, load, volts;
  } cases[] = {
      {0.0, 220.0, 20.0},
      {5.0, 220.0, 20.0},
      {5.5, 220.0 - 0.5 / 54.0 * 140.0, 22.0},
      {8.0, 220.0 - 3.0 / 54.0 * 140.0, 22.0},
      {8.01, 60.0, 27.0},
      {32.0, 60.0, 27.0},
      {32.01, 0.0, 27.0},
  };
  for (const auto& c : cases) {
    const ApuStartLoad s = ApuStartLoadAt(c.t, 27.0);
    EXPECT_DOUBLE_EQ(s.load, c.load) << c.t;
    EXPECT_EQ(s.batteryVolts, c.volts) << c.t;
  }
}

TEST(ElectricalFormulas, NeedleClimbsByItsStepAndFallsAtOnce) {
  const struct {
    double target, shown, step, next;
  } cases[] = {
      {27.0, 28.0, 5.0, 27.0},  // down at once
      {27.0, 19.0, 5.0, 24.0},  // up by the step
      {27.0, 24.0, 5.0, 29.0},  // past the target
      {27.0, 27.0, 5.0, 27.0},  // at it
      {0.0, -8.0, 5.0, 0.0},    // never below 0
      {-3.0, 10.0, 31.0, 0.0},  // a negative reading shows 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NeedleApproach(c.target, c.shown, c.step), c.next) << c.target << " " << c.shown;
  }
}

// The hum: row 16 on the change, 17 looped from 1.0 s after it, 18 when the TRs go, silence 2.0 s
// after that; a pause stops the row and its end starts the next one.
TEST(ElectricalFormulas, HumRowsStartLoopAndStop) {
  HumState s;
  auto step = [&](int32_t dc, double now, int32_t paused = 0, int32_t pausedBefore = 0) {
    return HumStep(s, {dc, now, paused, pausedBefore, 1, 1});
  };
  HumDecision d = step(1, 10.0);
  EXPECT_EQ(d.action, HumAction::kPlay);
  EXPECT_EQ(d.playRow, kSoundRowHumStart);
  d = step(1, 10.95);
  EXPECT_EQ(d.action, HumAction::kNone);
  d = step(1, 11.0);
  EXPECT_EQ(d.action, HumAction::kStopAndPlay);
  EXPECT_EQ(d.stopRow, kSoundRowHumStart);
  EXPECT_EQ(d.playRow, kSoundRowHumRunning);
  d = step(1, 20.0);
  EXPECT_EQ(d.action, HumAction::kNone);
  d = step(1, 20.05, 1, 0);  // the pause begins
  EXPECT_EQ(d.action, HumAction::kStop);
  EXPECT_EQ(d.stopRow, kSoundRowHumRunning);
  d = step(1, 20.05, 1, 1);
  EXPECT_EQ(d.action, HumAction::kNone);
  d = step(1, 20.1, 0, 1);  // it ends
  EXPECT_EQ(d.action, HumAction::kPlay);
  EXPECT_EQ(d.playRow, kSoundRowHumRunning);
  d = step(0, 30.0);
  EXPECT_EQ(d.action, HumAction::kStopAndPlay);
  EXPECT_EQ(d.stopRow, kSoundRowHumRunning);
  EXPECT_EQ(d.playRow, kSoundRowHumStop);
  d = step(0, 31.95);
  EXPECT_EQ(d.action, HumAction::kNone);
  d = step(0, 32.0);
  EXPECT_EQ(d.action, HumAction::kStop);
  EXPECT_EQ(d.stopRow, kSoundRowHumStop);
  EXPECT_EQ(s.playing, 0);
}

// A change while paused plays nothing; simulation time stands, so row 16 waits for the pause to
// end and is played then.
TEST(ElectricalFormulas, HumWaitsForThePauseToEnd) {
  HumState s;
  HumDecision d = HumStep(s, {1, 5.0, 1, 1, 1, 1});
  EXPECT_EQ(d.action, HumAction::kNone);
  d = HumStep(s, {1, 5.0, 1, 1, 1, 1});
  EXPECT_EQ(d.action, HumAction::kNone);
  d = HumStep(s, {1, 5.05, 0, 1, 1, 1});
  EXPECT_EQ(d.action, HumAction::kPlay);
  EXPECT_EQ(d.playRow, kSoundRowHumStart);
  // The host flag cleared stops the row; set again while running, the next row plays.
  d = HumStep(s, {1, 5.1, 0, 0, 0, 1});
  EXPECT_EQ(d.action, HumAction::kStop);
  d = HumStep(s, {1, 5.15, 0, 0, 1, 0});
  EXPECT_EQ(d.action, HumAction::kPlay);
}

TEST(ElectricalSwitches, AccessorsCheckTheirIndexes) {
  ElecInit();
  EXPECT_EQ(ElecSetSwitch(4, -1), 0);
  EXPECT_EQ(ElecSwitchPos[4], 2);
  for (int32_t index : {-1, kElecSwitchCount, 1 << 30}) {
    EXPECT_EQ(ElecSetSwitch(index, 0), 0) << index;
    EXPECT_EQ(ElecSwitchGet(index), 0) << index;
    EXPECT_EQ(ElecSwitchRangeGet(index), 0) << index;
  }
  for (int32_t index : {-1, kElecGuardCount}) {
    EXPECT_EQ(ElecSetGuard(index, 0), 0) << index;
    EXPECT_EQ(ElecGuardGet(index), 0) << index;
  }
  EXPECT_EQ(ElecSetGuard(2, -1), 0);
  EXPECT_EQ(ElecGuardClosed[2], 1);
  EXPECT_EQ(ElecSetSwitch(7, 0), 1);
  EXPECT_EQ(BatterySwitchOn[3], 1);
  EXPECT_EQ(AnyBatterySwitchOn, 1);
  // Off again: the flags are the module's for its life, so a later test starts with them clear.
  EXPECT_EQ(ElecSetSwitch(7, 2), 1);
  EXPECT_EQ(BatterySwitchOn[3], 0);
  EXPECT_EQ(AnyBatterySwitchOn, 0);
}

}  // namespace
}  // namespace engsystems
