// The attitude monitor's test switch springing back.
#include "power_feed.h"

#include <gtest/gtest.h>

namespace navcomplex {
namespace {

TEST(PowerFeed, TestSwitchReturnsToTheMiddleWhenItsTimerRunsOut) {
  // Released with the timer at 3: back in the middle on the third tick after.
  int8_t position = 2, timer = 3;
  for (int tick = 1; tick <= 3; ++tick) {
    TestSwitchReturn(position, timer);
    EXPECT_EQ(position, tick < 3 ? 2 : 1) << tick;
  }
  EXPECT_EQ(timer, 0);
  // A timer at 0 or below leaves the switch alone.
  for (int8_t idle : {int8_t{0}, int8_t{-1}}) {
    position = 0;
    timer = idle;
    TestSwitchReturn(position, timer);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(timer, idle);
  }
}

}  // namespace
}  // namespace navcomplex
