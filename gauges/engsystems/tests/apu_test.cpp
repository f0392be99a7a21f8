// The auxiliary power unit's formulas on their own.
#include "apu/apu.h"

#include <gtest/gtest.h>

namespace engsystems {
namespace {

TEST(ApuFormulas, StartSpeedProfile) {
  const struct {
    double t, rpm;
  } cases[] = {
      {0.0, 0.0},  {5.6, 0.504},  {5.8, 3.65},    {7.7, 4.684},   {8.1, 12.26},
      {8.2, 11.2}, {27.6, 49.96}, {30.3, 61.907}, {33.0, 100.69},
  };
  for (const auto& c : cases) EXPECT_NEAR(ApuStartRpm(c.t), c.rpm, 0.01) << c.t;
  // At 8.1 s the starter hands over: the speed drops from 12.26 to just above 11.
  EXPECT_GT(ApuStartRpm(8.1), ApuStartRpm(8.1001));
}

TEST(ApuFormulas, CrankSpeedProfile) {
  EXPECT_NEAR(ApuCrankRpm(9.0), 19.8, 1e-5);
  EXPECT_EQ(ApuCrankRpm(9.01), 20.0);
  EXPECT_EQ(ApuCrankRpm(21.0), 20.0);
  EXPECT_NEAR(ApuCrankRpm(30.0), 0.0, 0.01);
}

TEST(ApuFormulas, ExhaustTablesHoldTheirEnds) {
  EXPECT_EQ(ApuEgtUnloaded(-60.0), 355.0);
  EXPECT_EQ(ApuEgtUnloaded(15.0), 420.0);
  EXPECT_EQ(ApuEgtUnloaded(17.5), 422.5);
  EXPECT_EQ(ApuEgtUnloaded(60.0), 460.0);
  EXPECT_EQ(ApuEgtLoaded(-30.0), 470.0);
  EXPECT_EQ(ApuEgtLoaded(-27.5), 470.0);
  EXPECT_EQ(ApuEgtLoaded(60.0), 550.0);
}

TEST(ApuFormulas, OilTargetRunningOrCold) {
  EXPECT_EQ(ApuOilTarget(-10.0, false), -10.0);
  EXPECT_DOUBLE_EQ(ApuOilTarget(15.0, true), 60.0);
  EXPECT_DOUBLE_EQ(ApuOilTarget(15.1, true), 60.15);
  EXPECT_DOUBLE_EQ(ApuOilTarget(-30.0, true), 0.0);
}

TEST(ApuFormulas, LoadHuntingPhases) {
  const struct {
    uint32_t phase;
    double rpm;
    bool loaded;
    uint32_t nextPhase;
    double nextRpm;
  } cases[] = {
      {0, 100.0, false, 0, 100.0},             // unloaded at rest
      {7, 100.0, true, 2, 100.0 - 2.1111112},  // 7 back to 0, on to 1, and falling at once
      {0, 100.0, true, 2, 100.0 - 2.1111112},
      {2, 75.0, true, 3, 75.0},  // at 75 it turns
      {2, 75.1, true, 2, 75.1 - 2.1111112},
      {3, 96.9, true, 4, 96.9 + 2.1111112},
      {4, 97.0, true, 1, 97.0},
      {3, 90.0, false, 5, 90.796},    // unloaded: back up slowly
      {5, 100.5, false, 0, 101.296},  // above 101 the hunting ends
  };
  for (const auto& c : cases) {
    const LoadHunt h = ApuLoadHuntStep(c.phase, c.rpm, c.loaded);
    EXPECT_EQ(h.phase, c.nextPhase) << c.phase << " " << c.rpm;
    EXPECT_NEAR(h.rpm, c.nextRpm, 1e-9) << c.phase << " " << c.rpm;
  }
}

TEST(ApuFormulas, SoundPositionOfWhatIsLeft) {
  EXPECT_EQ(ApuSoundPosition(1000, 40.0, 40.0), 0u);
  EXPECT_EQ(ApuSoundPosition(1000, 10.0, 40.0), 750u);
  EXPECT_EQ(ApuSoundPosition(1000, 0.0, 40.0), 996u);  // never past the last 4 bytes
  EXPECT_EQ(ApuSoundPosition(3, 0.0, 40.0), 0u);
}

}  // namespace
}  // namespace engsystems
