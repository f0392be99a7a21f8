// Lines of "crewvoices.ini": fields, empty fields, short lines and their defaults.
#include <gtest/gtest.h>

#include <string>

#include "crew_sounds.h"

namespace soundgauge {
namespace {

constexpr char kFolder[] = "C:\\Sim\\Gauges\\Vk730m_cfg\\SOUND\\Crew_01";

TEST(CrewReplyLine, ReadsTenFields) {
  CrewReply r;
  // Fields in order: number, wave name, conditions, prerequisite, pause ms, block time ms, repeat,
  // toggle slot, toggle delay ms, on change.
  ParseReplyLine("7|flaps_one|0,85=1&2,95=1|2|1500|3000|1|30|5000|1", kFolder, &r);
  EXPECT_EQ(r.number, 7);
  // The wave path is the folder, a backslash, the second field and ".wav".
  EXPECT_EQ(std::string(r.wave), std::string(kFolder) + "\\flaps_one.wav");
  EXPECT_EQ(r.conditionCount, 2);
  EXPECT_EQ(r.conditions[1].index, 95);
  EXPECT_EQ(r.prerequisite, 2);
  EXPECT_EQ(r.pauseMs, 1500);
  EXPECT_EQ(r.blockTimeMs, 3000);
  EXPECT_TRUE(r.repeat);
  EXPECT_EQ(r.toggleSlot, 30);
  EXPECT_EQ(r.toggleDelayMs, 5000);
  EXPECT_TRUE(r.onChange);
}

TEST(CrewReplyLine, EmptyFieldsShiftTheRest) {
  CrewReply r;
  // Eleven fields with the fourth empty: the seven values after it fill the seven fields from the
  // prerequisite to on change, so the empty field takes no place.
  ParseReplyLine("1|w|0,1=1||-1|0|-1|0|-1|0|0", kFolder, &r);
  // "-1" moves into the prerequisite, "0" into the pause, "-1" into the block time and so on.
  EXPECT_EQ(r.prerequisite, -1);
  EXPECT_EQ(r.pauseMs, 0);
  EXPECT_EQ(r.blockTimeMs, -1);
  EXPECT_FALSE(r.repeat);
  EXPECT_EQ(r.toggleSlot, -1);
  EXPECT_EQ(r.toggleDelayMs, 0);
  EXPECT_FALSE(r.onChange);
}

TEST(CrewReplyLine, MissingFieldsMeanNone) {
  // A field the line does not reach leaves the prerequisite, block time and toggle slot at -1. The
  // wave stays empty without a second field.
  struct Case {
    const char* line;
    int conditions;
    int32_t prerequisite, blockTime, toggleSlot;
    bool hasWave;
  } cases[] = {
      {"1|w|0,1=1", 1, -1, -1, -1, true},
      {"1|w|0,1=1|0", 1, 0, -1, -1, true},
      {"1|w|0,1=1|-1|0|2000", 1, -1, 2000, -1, true},
      // Fewer than three fields: no conditions, so the call-out never fires.
      {"1|w", 0, -1, -1, -1, true},
      {"1", 0, -1, -1, -1, false},
      {"", 0, -1, -1, -1, false},
      // Slots outside 0..115 invert nothing.
      {"1|w|0,1=1|-1|0|-1|0|116|0|0", 1, -1, -1, -1, true},
      {"1|w|0,1=1|-1|0|-1|0|-5|0|0", 1, -1, -1, -1, true},
      {"1|w|0,1=1|-1|0|-1|0|115|0|0", 1, -1, -1, 115, true},
      {"1|w|0,1=1|-1|0|-1|0|0|0|0", 1, -1, -1, 0, true},
  };
  for (const Case& c : cases) {
    CrewReply r;
    ParseReplyLine(c.line, kFolder, &r);
    EXPECT_EQ(r.conditionCount, c.conditions) << c.line;
    EXPECT_EQ(r.prerequisite, c.prerequisite) << c.line;
    EXPECT_EQ(r.blockTimeMs, c.blockTime) << c.line;
    EXPECT_EQ(r.toggleSlot, c.toggleSlot) << c.line;
    EXPECT_EQ(r.wave[0] != '\0', c.hasWave) << c.line;
  }
}

TEST(CrewReplyLine, WavePathThatDoesNotFitLeavesTheCalloutSilent) {
  CrewReply r;
  // A name of kPathSize characters joined to the folder cannot fit the path buffer, so the wave
  // stays empty while the conditions are still read.
  const std::string name(kPathSize, 'n');
  ParseReplyLine("1|" + name + "|0,1=1", kFolder, &r);
  EXPECT_EQ(r.wave[0], '\0');
  EXPECT_EQ(r.conditionCount, 1);
}

}  // namespace
}  // namespace soundgauge
