// The unique random set and its generator: distinct entries in the range, the seed rule, and the
// engine order every build draws at library load.
#include "unique_random_set.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace engsystems {
namespace {

TEST(UniqueRandomSet, SeedFollowsSimulationSecondsModThree) {
  EXPECT_EQ(RandomSeedFor(0.0), 5961u);
  EXPECT_EQ(RandomSeedFor(1.9), 16883u);
  EXPECT_EQ(RandomSeedFor(2.0), 27805u);
  EXPECT_EQ(RandomSeedFor(3.0), 5961u);
  EXPECT_EQ(RandomSeedFor(-1.0), (0xFFFFFFFFu % 3) * 10922 + 5961);
  EXPECT_EQ(RandomSeedFor(std::numeric_limits<double>::quiet_NaN()), 5961u);
}

// The orders the generator gives, worked out by hand from the generator's recurrence.
TEST(UniqueRandomSet, EngineOrderIsFixedBySeed) {
  UniqueRandomSet set(3, 1, 3, 100);
  EXPECT_EQ(set.Get(0), 2u);
  EXPECT_EQ(set.Get(1), 3u);
  EXPECT_EQ(set.Get(2), 1u);
  set.Fill(1.0);
  EXPECT_EQ(set.Get(0), 3u);
  EXPECT_EQ(set.Get(1), 1u);
  EXPECT_EQ(set.Get(2), 2u);
  EXPECT_EQ(set.Get(3), 0u);
}

TEST(UniqueRandomSet, EntriesAreDistinctAndInRangeOrZero) {
  const struct {
    uint32_t count, minimum, maximum, attempts;
    uint32_t zeros;  // positions left 0 because every draw was taken
  } cases[] = {{3, 1, 3, 100, 0}, {5, 1, 3, 100, 2}, {4, 10, 40, 100, 0}, {3, 1, 3, 0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    UniqueRandomSet set(c.count, c.minimum, c.maximum, c.attempts);
    std::set<uint32_t> seen;
    uint32_t zeros = 0;
    for (uint32_t i = 0; i < c.count; ++i) {
      const uint32_t v = set.Get(i);
      if (v == 0) {
        ++zeros;
        continue;
      }
      EXPECT_GE(v, c.minimum);
      EXPECT_LE(v, c.maximum);
      EXPECT_TRUE(seen.insert(v).second) << v;
    }
    EXPECT_EQ(zeros, c.zeros);
  }
  UniqueRandomSet one(0, 1, 3, 100);
  EXPECT_EQ(one.count(), 1u);
  EXPECT_NE(one.Get(0), 0u);
}

}  // namespace
}  // namespace engsystems
