// The unique random set and its generator: distinct entries in the range, the seed rule, and the
// engine order every build draws at library load.
#include "unique_random_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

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

// Each fill keeps the set drawn for its seed; refills in any order of seeds give what drawing
// afresh gives, every time.
std::vector<uint32_t> DrawnAfresh(uint32_t count, uint32_t minimum, uint32_t maximum,
                                  uint32_t attempts, double simSeconds) {
  RandomSequence random(RandomSeedFor(simSeconds));
  const double range = static_cast<double>(maximum) - static_cast<double>(minimum) + 1.0;
  std::vector<uint32_t> out(count == 0 ? 1 : count, 0);
  for (uint32_t& slot : out) {
    for (uint32_t attempt = 0; attempt < attempts; ++attempt) {
      const double drawn = std::trunc(random.Next() / 32767.0 * range + minimum);
      const uint32_t v = drawn < minimum   ? minimum
                         : drawn > maximum ? maximum
                                           : static_cast<uint32_t>(drawn);
      if (std::find(out.begin(), out.end(), v) == out.end()) {
        slot = v;
        break;
      }
    }
  }
  return out;
}

TEST(UniqueRandomSet, RefillsEqualFreshDraws) {
  const struct {
    uint32_t count, minimum, maximum, attempts;
  } cases[] = {{3, 1, 3, 100}, {5, 1, 3, 100}, {4, 10, 40, 100}, {3, 1, 3, 0}, {0, 1, 3, 100},
               {6, 0, 1000, 2}};
  const double times[] = {0.0, 2.5,  1.0,  1.0, 302.0, -1.0, 4e9, 7.99,
                          std::numeric_limits<double>::quiet_NaN(), 0.0, 2.0};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    UniqueRandomSet set(c.count, c.minimum, c.maximum, c.attempts);
    for (const double t : times) {
      SCOPED_TRACE(t);
      set.Fill(t);
      const std::vector<uint32_t> want = DrawnAfresh(c.count, c.minimum, c.maximum, c.attempts, t);
      ASSERT_EQ(set.count(), want.size());
      for (uint32_t i = 0; i < set.count(); ++i) EXPECT_EQ(set.Get(i), want[i]) << i;
    }
  }
}

}  // namespace
}  // namespace engsystems
