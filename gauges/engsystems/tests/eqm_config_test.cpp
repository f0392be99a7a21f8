// One key's reading of "eqm.cfg": signed, scaled, and a quantity's negative value refused.
#include "eqm_config.h"

#include <gtest/gtest.h>

namespace engsystems {
namespace {

TEST(EqmConfigValue, ReadsSignedAndScaledAndRefusesNegativeQuantities) {
  const struct {
    uint32_t reading;
    int32_t defaultValue, divisor;
    bool nonNegative;
    double value;
  } cases[] = {
      {25, 10, 10, true, 2.5},
      {0, 10, 10, true, 0.0},
      {1000, 1000, 1000, true, 1.0},
      {static_cast<uint32_t>(-1), 10, 10, true, 1.0},  // -1 for a quantity: the default
      {static_cast<uint32_t>(-1), 0, 1, false, -1.0},  // a whole number keeps its sign
      {0x7FFFFFFFu, 24, 1, true, 2147483647.0},
      {0x80000000u, 24, 1, true, 24.0},  // beyond 2^31 - 1 it reads as negative
      {4294967295u, 5, 1, true, 5.0},
      {210, 0, 1, true, 210.0},
      {7, 20, 1000, true, 0.007},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(EqmValue(c.reading, c.defaultValue, c.divisor, c.nonNegative), c.value)
        << c.reading;
  }
}

}  // namespace
}  // namespace engsystems
