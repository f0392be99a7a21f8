// The values the module computes for its exchanger slots.
#include "shared_vars.h"

#include <gtest/gtest.h>

namespace engsystems {
namespace {

// Any leg at 0 makes the summary 1, all three at 2 make it 2, and all three at 1 make it 0. Legs
// at 3 match none of these, so previous 1 with legs 3,3,3 keeps 1.
TEST(EngsystemsExchange, GearSummaryFollowsTheLegs) {
  const struct {
    int32_t previous, leg1, leg2, leg3, summary;
  } cases[] = {
      {2, 0, 2, 2, 1},
      {0, 1, 0, 1, 1},
      {1, 2, 2, 2, 2},
      {1, 1, 1, 1, 0},
      // Neither all down nor all up nor any leg at 0: the summary stays.
      {0, 1, 2, 2, 0},
      {2, 2, 1, 1, 2},
      {1, 3, 3, 3, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GearSummaryFor(c.previous, c.leg1, c.leg2, c.leg3), c.summary)
        << c.previous << ": " << c.leg1 << c.leg2 << c.leg3;
  }
}

TEST(EngsystemsExchange, PressureSetterAt650HasAWiderWindowBelow650Outside) {
  const struct {
    double setting, outsideMmHg;
    int32_t at650;
  } cases[] = {
      {651.5, 640.0, 1}, {651.5, 700.0, 0}, {652.0, 640.0, 1},  {652.01, 640.0, 0},
      {648.0, 649.9, 1}, {650.5, 650.0, 1}, {650.51, 650.0, 0}, {649.5, 760.0, 1},
  };
  for (const auto& c : cases) {
    // The outside pressure goes in as a fraction of 760 mmHg. Below 650 outside, 648 and 652 still
    // count as at 650; at 650 or above, only 649.5 to 650.5 do.
    EXPECT_EQ(ArdAt650For(c.setting, c.outsideMmHg / 760.0), c.at650)
        << c.setting << " at " << c.outsideMmHg;
  }
}

TEST(EngsystemsExchange, HydraulicsArePressurisedOnlyWithEverySystemAndTheAccumulator) {
  // Exactly 100 in each system and 190 in the accumulator is enough; 99.9 in any one system, or
  // 189.9 in the accumulator, gives 0.
  EXPECT_EQ(HydraulicsPressurisedFor(100.0, 100.0, 100.0, 190.0), 1);
  EXPECT_EQ(HydraulicsPressurisedFor(99.9, 210.0, 210.0, 230.0), 0);
  EXPECT_EQ(HydraulicsPressurisedFor(210.0, 99.9, 210.0, 230.0), 0);
  EXPECT_EQ(HydraulicsPressurisedFor(210.0, 210.0, 99.9, 230.0), 0);
  EXPECT_EQ(HydraulicsPressurisedFor(210.0, 210.0, 210.0, 189.9), 0);
}

}  // namespace
}  // namespace engsystems
