// The input stage's small rules.
#include "sim_inputs.h"

#include <gtest/gtest.h>

namespace engsystems {
namespace {

TEST(EngsystemsInputs, SlewedValuesMoveAtMostTheirLimit) {
  EXPECT_DOUBLE_EQ(Slewed(1.0, 0.0, 0.123), 0.123);
  EXPECT_DOUBLE_EQ(Slewed(-1.0, 0.0, 0.123), -0.123);
  EXPECT_DOUBLE_EQ(Slewed(0.1, 0.0, 0.123), 0.1);
  EXPECT_DOUBLE_EQ(Slewed(0.5, 0.4, 0.123), 0.5);
  EXPECT_DOUBLE_EQ(Slewed(0.0, 0.5, 0.123), 0.377);
}

TEST(EngsystemsInputs, HighestN2GoesToTheLowerEngineOnATie) {
  EXPECT_EQ(HighestN2Engine(50, 60, 60), 2);
  EXPECT_EQ(HighestN2Engine(60, 60, 60), 1);
  EXPECT_EQ(HighestN2Engine(60, 50, 60), 1);
  EXPECT_EQ(HighestN2Engine(10, 20, 30), 3);
  EXPECT_EQ(HighestN2Engine(10, 30, 20), 2);
}

}  // namespace
}  // namespace engsystems
