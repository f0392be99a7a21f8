// The reply codes for flap handle changes, in the air and on the ground.
#include "flap_reply.h"

#include <gtest/gtest.h>

namespace soundgauge {
namespace {

// On the ground only 0 to 1 and 0 to 2 answer (code 1). In the air, pairs without an entry, such
// as 3 to 2, 0 to 4, -1 to 2 and an unchanged 2 to 2, give 0.
TEST(FlapReplyCodes, AirAndGroundTables) {
  struct Case {
    int previous, next;
    bool onGround;
    int code;
  } cases[] = {
      {0, 1, false, 1}, {0, 2, false, 1},  {1, 0, false, 3}, {1, 2, false, 6}, {2, 0, false, 3},
      {2, 1, false, 2}, {2, 3, false, 5},  {2, 4, false, 5}, {3, 4, false, 6}, {3, 2, false, 0},
      {0, 4, false, 0}, {-1, 2, false, 0}, {2, 2, false, 0}, {0, 1, true, 1},  {0, 2, true, 1},
      {2, 1, true, 0},  {1, 2, true, 0},   {3, 4, true, 0},  {-1, 1, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FlapReplyCode(c.previous, c.next, c.onGround), c.code)
        << c.previous << " -> " << c.next << (c.onGround ? " ground" : " air");
  }
}

TEST(FlapReplyCodes, FlapKeys) {
  for (uint32_t key :
       {0x1003Bu, 0x1003Du, 0x1003Fu, 0x10041u, 0x10043u, 0x100A2u, 0x100DEu, 0x100DFu}) {
    EXPECT_TRUE(IsFlapKey(key)) << std::hex << key;
  }
  // Values beside the accepted keys, and 0, are not flap keys.
  for (uint32_t key : {0x1003Cu, 0x10042u, 0x100E0u, 0u}) EXPECT_FALSE(IsFlapKey(key)) << key;
}

}  // namespace
}  // namespace soundgauge
