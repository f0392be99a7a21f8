// The call-out condition language: parsing into records and the comparisons.
#include <gtest/gtest.h>

#include <string>

#include "base_sound.h"

namespace soundgauge {
namespace {

struct ParsedCase {
  const char* text;
  int count;
  CheckCondition first;
};

TEST(CrewConditions, ParsesPiecesIntoRecords) {
  const ParsedCase cases[] = {
      {"2,95=1", 1, {kSourceAircraft, 95, kOpEqual, 1, false}},
      {"0,74=-1", 1, {kSourceSlot, 74, kOpEqual, -1, false}},
      // No operator: token 0 equal to 0, as loaded.
      {"1,12", 1, {kSourceToken, 0, kOpEqual, 0, false}},
      // Empty pieces separate nothing.
      {"&&0,1=1&", 1, {kSourceSlot, 1, kOpEqual, 1, false}},
      // The first "=" is taken; the value is read from the text after it.
      {"0,1=5=6", 1, {kSourceSlot, 1, kOpEqual, 5, false}},
      // "=" is searched before ">", whatever their positions.
      {"0,5>=3", 1, {kSourceSlot, 5, kOpEqual, 3, false}},
      {"0,7>2", 1, {kSourceSlot, 7, kOpGreater, 2, false}},
      {"0,7<2", 1, {kSourceSlot, 7, kOpLess, 2, false}},
      {"2,95$2", 1, {kSourceAircraft, 95, kOpAtLeast, 2, false}},
      {"2,95#3", 1, {kSourceAircraft, 95, kOpAtMost, 3, false}},
      // A reference: slot 72 packed as source 0 in the low and 72 in the high 16 bits.
      {"0,85>V0,72", 1, {kSourceSlot, 85, kOpGreater, 72 << 16, true}},
      {"0,85=V2,95", 1, {kSourceSlot, 85, kOpEqual, (95 << 16) | 2, true}},
      // An unknown source digit keeps the source as loaded.
      {"x,3=1", 1, {kSourceSlot, 3, kOpEqual, 1, false}},
      {"", 0, {}},
      {"&&&", 0, {}},
  };
  for (const ParsedCase& c : cases) {
    CheckCondition parsed[kMaxConditions] = {};
    EXPECT_EQ(ParseConditions(c.text, parsed), c.count) << c.text;
    EXPECT_EQ(parsed[0].source, c.first.source) << c.text;
    EXPECT_EQ(parsed[0].index, c.first.index) << c.text;
    EXPECT_EQ(parsed[0].op, c.first.op) << c.text;
    EXPECT_EQ(parsed[0].value, c.first.value) << c.text;
    EXPECT_EQ(parsed[0].isReference, c.first.isReference) << c.text;
  }
}

TEST(CrewConditions, KeepsTheFirstSevenAndTheFirst127Characters) {
  CheckCondition parsed[kMaxConditions + 1] = {};
  parsed[kMaxConditions].index = 4242;
  EXPECT_EQ(ParseConditions("0,1=1&0,2=1&0,3=1&0,4=1&0,5=1&0,6=1&0,7=1&0,8=1&0,9=1", parsed),
            kMaxConditions);
  EXPECT_EQ(parsed[6].index, 7);
  EXPECT_EQ(parsed[kMaxConditions].index, 4242);  // nothing written past the seventh

  // A piece past the 127th character is not read.
  const std::string text = std::string(120, '&') + "0,9=1&&" + "2,77=5";
  CheckCondition cut[kMaxConditions] = {};
  EXPECT_EQ(ParseConditions(text, cut), 1);
  EXPECT_EQ(cut[0].index, 9);
}

TEST(CrewConditions, ComparesAsSignedIntegers) {
  struct Case {
    uint8_t op;
    int32_t left, right;
    bool holds;
  } cases[] = {
      {kOpEqual, 2, 2, true},
      {kOpEqual, 2, 3, false},
      {kOpGreater, 3, 2, true},
      {kOpGreater, 2, 2, false},
      {kOpLess, -5, 2, true},
      {kOpLess, 2, 2, false},
      {kOpAtLeast, 2, 2, true},
      {kOpAtLeast, 1, 2, false},
      {kOpAtMost, 3, 3, true},
      {kOpAtMost, 4, 3, false},
      {static_cast<uint8_t>(9), 1, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareCondition(c.op, c.left, c.right), c.holds)
        << int(c.op) << " " << c.left << " " << c.right;
  }
}

TEST(CrewConditions, RangeConditionHoldsForTwoAndThree) {
  CheckCondition parsed[kMaxConditions] = {};
  ASSERT_EQ(ParseConditions("2,95$2&2,95#3", parsed), 2);
  for (int index : {1, 2, 3, 4}) {
    const bool holds = CompareCondition(parsed[0].op, index, parsed[0].value) &&
                       CompareCondition(parsed[1].op, index, parsed[1].value);
    EXPECT_EQ(holds, index == 2 || index == 3) << index;
  }
}

TEST(CrewPaths, JoinRefusesWhatDoesNotFit) {
  char out[kPathSize];
  EXPECT_TRUE(JoinPath(out, "C:\\Sim", "Gauges\\crewvoices.ini"));
  EXPECT_STREQ(out, "C:\\Sim\\Gauges\\crewvoices.ini");
  const std::string folder(kPathSize - 3, 'x');
  EXPECT_TRUE(JoinPath(out, folder, "a"));
  EXPECT_FALSE(JoinPath(out, folder, "ab"));
  EXPECT_STREQ(out, "");
}

}  // namespace
}  // namespace soundgauge
