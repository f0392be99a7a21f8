// The radio heads' digits and the intercom's identifier keys.
#include "navigation/radios.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace navcomplex {
namespace {

// Tests two helpers. ComDigits turns a BCD frequency word into five display digits.
// SpuIdentifierKeys maps intercom inputs to an ordered list of key/value pairs. Sent flattens that
// list so whole sequences compare in one expectation, and AllOn starts each case with everything
// on so a case changes only what it checks.
TEST(ComDigits, FifthDigitFollowsALastDigitOfTwoOrSeven) {
  struct Case {
    uint32_t bcd;
    std::array<int32_t, 5> digits;
  };
  // 0x1802 splits into 1, 8, 0, 2 and gains a fifth digit of 5 because it ends in 2, while 0x1805
  // ends in 5 and gets 0.
  const Case cases[] = {
      {0x1802, {1, 8, 0, 2, 5}},  // 118.025
      {0x1807, {1, 8, 0, 7, 5}},  // 118.075
      {0x1800, {1, 8, 0, 0, 0}}, {0x1805, {1, 8, 0, 5, 0}}, {0x3697, {3, 6, 9, 7, 5}},
      {0x3698, {3, 6, 9, 8, 0}}, {0x0000, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Printing in hex makes a failure name the word as it appears in the table.
    EXPECT_EQ(ComDigits(c.bcd), c.digits) << std::hex << c.bcd;
  }
}

std::vector<std::pair<uint32_t, uint32_t>> Sent(const SpuInputs& in) {
  const SpuKeys keys = SpuIdentifierKeys(in);
  std::vector<std::pair<uint32_t, uint32_t>> out;
  // Only the first count entries are read, so slots past count never enter a comparison.
  for (int i = 0; i < keys.count; ++i) {
    out.emplace_back(keys.keys[static_cast<std::size_t>(i)].key,
                     keys.keys[static_cast<std::size_t>(i)].value);
  }
  return out;
}

using Keys = std::vector<std::pair<uint32_t, uint32_t>>;

// Members not named here, such as the loop-null flags, keep their default initializers.
SpuInputs AllOn(int selector) {
  return {.power = 1,
          .selector = selector,
          .pointer1 = 1,
          .pointer2 = 1,
          .nav1Power = 1,
          .nav2Power = 1,
          .adf1Powered = 1,
          .adf2Powered = 1};
}

TEST(SpuIdentifierKeys, IntercomOffSwitchesEveryIdentifierOff) {
  SpuInputs in = AllOn(4);
  in.power = 0;
  // With the intercom off, all four identifier keys are still sent, in their usual order, each as
  // 0.
  EXPECT_EQ(Sent(in), (Keys{{0x10137, 0}, {0x10138, 0}, {0x1013B, 0}, {0x10400, 0}}));
}

TEST(SpuIdentifierKeys, PositionsFourAndFiveFollowThePointerSwitches) {
  struct Case {
    int selector;
    int32_t pointer1, pointer2;
    Keys sent;
  };
  // Selector 4 sends 0x10137 when pointer1 is 1 and 0x1013B when it is 0. Selector 5 pairs
  // pointer2 with 0x10138 and 0x10400 in the same way.
  const Case cases[] = {
      {4, 1, 1, {{0x10137, 1}, {0x10138, 0}, {0x1013B, 0}, {0x10400, 0}}},
      {5, 1, 1, {{0x10137, 0}, {0x10138, 1}, {0x1013B, 0}, {0x10400, 0}}},
      {4, 0, 1, {{0x10137, 0}, {0x10138, 0}, {0x1013B, 1}, {0x10400, 0}}},
      {5, 1, 0, {{0x10137, 0}, {0x10138, 0}, {0x1013B, 0}, {0x10400, 1}}},
      {3, 0, 0, {{0x10137, 0}, {0x10138, 0}, {0x1013B, 0}, {0x10400, 0}}},
      {1, 1, 1, {{0x10137, 0}, {0x10138, 0}, {0x1013B, 0}, {0x10400, 0}}},
  };
  for (const Case& c : cases) {
    SpuInputs in = AllOn(c.selector);
    in.pointer1 = c.pointer1;
    in.pointer2 = c.pointer2;
    EXPECT_EQ(Sent(in), c.sent) << "selector " << c.selector;
  }
}

TEST(SpuIdentifierKeys, AnIdentifierNeedsItsReceiverAndFallsSilentOnTheLoopNull) {
  SpuInputs in = AllOn(4);
  in.pointer1 = 0;
  in.adf1LoopNull = 1;
  // Index 2 is 0x1013B's fixed place in the sequence.
  EXPECT_EQ(Sent(in)[2], std::make_pair(0x1013Bu, 0u));
  in.adf1LoopNull = 0;
  in.adf1Powered = 0;
  EXPECT_EQ(Sent(in)[2], std::make_pair(0x1013Bu, 0u));
  in = AllOn(4);
  in.nav1Power = 0;
  EXPECT_EQ(Sent(in)[0], std::make_pair(0x10137u, 0u));
  in = AllOn(5);
  in.pointer2 = 0;
  in.adf2LoopNull = 1;
  EXPECT_EQ(Sent(in)[3], std::make_pair(0x10400u, 0u));
}

TEST(SpuIdentifierKeys, PositionsTwoAndZeroSelectARadioAlsoWithTheIntercomOff) {
  for (int32_t power : {0, 1}) {
    SpuInputs in = AllOn(2);
    in.power = power;
    Keys sent = Sent(in);
    // Positions 2 and 0 add a fifth key whatever the power. The assert keeps the [4] read in
    // bounds.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[4], std::make_pair(0x1039Fu, 0u));
    in.selector = 0;
    sent = Sent(in);
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[4], std::make_pair(0x103A0u, 0u));
  }
}

}  // namespace
}  // namespace navcomplex
