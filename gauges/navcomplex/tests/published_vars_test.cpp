// The key event the spoiler command sends each tick.
#include "published_vars.h"

#include <gtest/gtest.h>

namespace navcomplex {
namespace {

TEST(PublishedVars, SpoilerCommandPicksItsKeyEvent) {
  struct Case {
    int32_t command;
    uint32_t eventId, value;
  } cases[] = {
      {0, 0x10211, 0},             // retracted
      {1, 0x100FA, 1},             // handle position
      {16382, 0x100FA, 16382},     // just below fully extended
      {16383, 0x10210, 0},         // fully extended
      {16384, 0x10210, 0},         // the lever's top
      {-5, 0x100FA, 0xFFFFFFFBu},  // a handle token below 0, passed on as the simulator reads it
  };
  for (const Case& c : cases) {
    const SpoilerKey key = SpoilerKeyFor(c.command);
    EXPECT_EQ(key.eventId, c.eventId) << c.command;
    EXPECT_EQ(key.value, c.value) << c.command;
  }
}

}  // namespace
}  // namespace navcomplex
