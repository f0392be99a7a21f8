// The check cards' file and the sheet's rules on their own: card lines and conditions as
// "checkcards.ini" gives them, [General], the sections walked, the marks' codes, the strips and
// the information counters.
#include "check_cards.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "checklist_gauges.h"
#include "sdk/panels.h"

namespace soundgauge {
namespace {

// The folder every card line is parsed against; the parser joins it, a backslash, the name and
// ".wav" into each wave path, which Wave() rebuilds for the expectations.
constexpr char kFolder[] = "C:\\Sim\\Gauges\\Vk730m_cfg\\SOUND\\Crew_01";

std::string Wave(const std::string& name) { return std::string(kFolder) + "\\" + name + ".wav"; }

// A card from these lines, in order.
void Card(CheckCard* card, std::initializer_list<std::string> lines) {
  // One counter is shared by all the lines of a card and passed by pointer to each ParseCardLine
  // call. Lines with the same number then become answers of one item, and starting at -1 lets the
  // first line, numbered 0, open item 0.
  int previous = -1;
  for (const std::string& line : lines) ParseCardLine(line, kFolder, card, &previous);
}

// A whole file in a folder of the test's own.
class CheckCardFileTest : public ::testing::Test {
 protected:
  // The folder name joins the run's random seed and the test's name, so no two tests write the
  // same checkcards.ini; TearDown removes the folder again.
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() /
        ("vk-checkcards-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  void Load(const std::string& text, CheckCardFile* file) {
    const std::string path = (folder_ / "checkcards.ini").string();
    // Binary mode keeps the "\r\n" endings exactly as the test wrote them. The temporary stream is
    // flushed and closed at the end of this statement, before the file is read.
    std::ofstream(path, std::ios::binary) << text;
    LoadCheckCardFile(path.c_str(), kFolder, file);
  }

  std::filesystem::path folder_;
};

// A condition reads as "source,index", an operator and a value. In "0,0000000000000001>75" the
// sixteen characters from the third end at the "1", so ">" is the nineteenth and outside the
// window. The operator then stays kOpEqual and the value is read from the twentieth character,
// "75".
TEST(CheckCardCondition, ReadsSourceIndexOperatorAndValue) {
  struct Case {
    const char* text;
    int source, index, op, value;
  } cases[] = {
      {"2,95=1", kSourceAircraft, 95, kOpEqual, 1},
      {"0,40>-3", kSourceSlot, 40, kOpGreater, -3},
      {"1,60<1", kSourceToken, 60, kOpLess, 1},
      {"0,7#2", kSourceSlot, 7, kOpAtMost, 2},
      {"0,7$2", kSourceSlot, 7, kOpAtLeast, 2},
      {"9,12=4", kSourceSlot, 12, kOpEqual, 4},  // an unknown source stays 0
      // The first operator by position wins, whatever its kind.
      {"0,1<5=6", kSourceSlot, 1, kOpLess, 5},
      {"0,1$5<6", kSourceSlot, 1, kOpAtLeast, 5},
      // The operator must lie within the 16 characters from the third on.
      {"0,000000000000001<7", kSourceSlot, 1, kOpLess, 7},
      {"0,0000000000000001>75", kSourceSlot, 1, kOpEqual, 75},
      // Without an operator the value comes from the twentieth character, 0 when there is none.
      {"2,95", kSourceAircraft, 95, kOpEqual, 0},
      {"2,95 xxxxxxxxxxxxxx 42", kSourceAircraft, 95, kOpEqual, 42},
      {"", kSourceSlot, 0, kOpEqual, 0},
  };
  for (const Case& c : cases) {
    const CheckCondition condition = ParseCardCondition(c.text);
    EXPECT_EQ(condition.source, c.source) << c.text;
    EXPECT_EQ(condition.index, c.index) << c.text;
    EXPECT_EQ(condition.op, c.op) << c.text;
    EXPECT_EQ(condition.value, c.value) << c.text;
    EXPECT_FALSE(condition.isReference) << c.text;
  }
}

// A condition counts only once an "&" closes it, so a text without a final "&" loses its last
// condition. At most seven are kept: of nine, the first seven remain, and the check below shows
// the seventh still sits at index 6.
TEST(CheckCardCondition, EachAmpersandEndsOneConditionAndTheTailIsNone) {
  struct Case {
    const char* text;
    int count;
  } cases[] = {
      {"2,95=1&", 1}, {"2,95=1", 0},         {"0,1=1&0,2=2&", 2},       {"0,1=1&0,2=2", 1},
      {"&", 1},       {"1&2&3&4&5&6&7&", 7}, {"1&2&3&4&5&6&7&8&9&", 7}, {"", 0},
  };
  for (const Case& c : cases) {
    CheckCondition conditions[kMaxConditions];
    EXPECT_EQ(ParseCardConditions(c.text, conditions), c.count) << c.text;
  }
  CheckCondition conditions[kMaxConditions];
  ParseCardConditions("0,1=1&0,2=2&0,3=3&0,4=4&0,5=5&0,6=6&0,7=7&0,8=8&", conditions);
  EXPECT_EQ(conditions[6].index, 7);
}

// The digit that starts a wave name picks its speaker, one less than the digit: "2chal" gives 1,
// "3yes" 2 and "4no" 3. The digit stays part of the file name.
TEST(CheckCardLine, LinesOfOneNumberAreAnswersOfOneItem) {
  CheckCard card;
  Card(&card, {"0|2chal|3yes|500|0,40=1&", "0|2chal_b|4no|700|0,40=2&", "1|c1|a1|0|"});
  EXPECT_EQ(card.itemCount, 2);
  const CheckItem& item = card.items[0];
  EXPECT_EQ(item.answerCount, 2);
  // The last line of an item sets its challenge and pause.
  EXPECT_EQ(std::string(item.challenge), Wave("2chal_b"));
  EXPECT_EQ(item.challengeSpeaker, 1);
  EXPECT_EQ(item.pauseMs, 700);
  EXPECT_EQ(std::string(item.answers[0].wave), Wave("3yes"));
  EXPECT_EQ(item.answers[0].speaker, 2);
  EXPECT_EQ(item.answers[1].speaker, 3);
  EXPECT_EQ(item.answers[1].conditions[0].value, 2);
  EXPECT_EQ(card.items[1].answerCount, 1);
  EXPECT_EQ(card.items[1].answers[0].conditionCount, 0);
}

// Only the first 32 characters of condition text are read. Line one has four seven-character
// conditions (28 characters), and "0,14" fills the remaining four without its "&", so four count.
// Line two's "0=1&" ends exactly on the 32nd character, giving five; "x&" is lost.
TEST(CheckCardLine, ConditionTextPastThe32ndCharacterIsLost) {
  CheckCard card;
  // Four conditions of 7 characters, then one cut after its 4th; then a fifth whose "&" is the
  // 32nd character, and one after it.
  Card(&card, {"0|c|a|0|0,10=1&0,11=1&0,12=1&0,13=1&0,14=1&0,15=1&",
               "0|c|a|0|0,10=1&0,11=1&0,12=1&0,13=1&0=1&x&"});
  EXPECT_EQ(card.items[0].answers[0].conditionCount, 4);
  EXPECT_EQ(card.items[0].answers[1].conditionCount, 5);
}

// A line may stop after any field. "1" alone still opens item 1, with an empty challenge and a
// zero pause.
TEST(CheckCardLine, ShortLinesHaveTheirMissingFieldsEmpty) {
  CheckCard card;
  Card(&card, {"0|c0", "1", "2|c2|a2"});
  EXPECT_EQ(card.itemCount, 3);
  EXPECT_EQ(std::string(card.items[0].challenge), Wave("c0"));
  EXPECT_EQ(card.items[0].answers[0].wave[0], '\0');
  EXPECT_EQ(card.items[1].challenge[0], '\0');
  EXPECT_EQ(card.items[1].pauseMs, 0);
  EXPECT_EQ(card.items[2].answers[0].conditionCount, 0);
  EXPECT_EQ(std::string(card.items[2].answers[0].wave), Wave("a2"));
}

// kMaxAnswers is five here. The sixth answer line is dropped whole, so neither its challenge "c6"
// nor its pause 99 replaces the fifth line's values. Lines numbered 40 and -1 touch nothing, while
// "1|..." still opens item 1, giving two items.
TEST(CheckCardLine, OutOfRangeLinesChangeNothing) {
  CheckCard card;
  Card(&card, {"0|c|a1|0|0,1=1&", "0|c|a2|0|0,1=2&", "0|c|a3|0|0,1=3&", "0|c|a4|0|0,1=4&",
               "0|c|a5|10|0,1=5&",
               // a sixth answer, a line numbered 40 and one numbered -1
               "0|c6|a6|99|0,1=6&", "40|c|a|0|0,1=1&", "-1|c|a|0|0,1=1&", "1|c|a|0|"});
  EXPECT_EQ(card.itemCount, 2);
  EXPECT_EQ(card.items[0].answerCount, kMaxAnswers);
  EXPECT_EQ(std::string(card.items[0].challenge), Wave("c"));
  EXPECT_EQ(card.items[0].pauseMs, 10);
  EXPECT_EQ(std::string(card.items[0].answers[4].wave), Wave("a5"));
}

// A number beyond 32 bits is no item, even where wrapping would make it one; a pause outside
// 0..600000 ms is none.
TEST(CheckCardLine, NumbersBeyondTheirRangeAreRefusedNotWrapped) {
  // The numbers are checked against the full range instead of being cut to 32 bits. 4294967296 is
  // 2^32 and would wrap to 0, adding an answer to item 0; it is refused, so item 0 keeps one
  // answer. 4294967796 would wrap to a 500 ms pause. -4294967295 would wrap to item 1. Pauses of
  // 600001 and -20 also fall outside 0..600000 and give 0.
  CheckCard card;
  Card(&card, {"0|c0|a|600000|", "4294967296|cx|ax|5|", "1|c1|a|4294967796|", "2|c2|a|600001|",
               "3|c3|a|-20|", "-4294967295|c|a|0|"});
  EXPECT_EQ(card.itemCount, 4);
  EXPECT_EQ(std::string(card.items[0].challenge), Wave("c0"));
  EXPECT_EQ(card.items[0].answerCount, 1);
  EXPECT_EQ(card.items[0].pauseMs, 600000);
  EXPECT_EQ(card.items[1].pauseMs, 0);  // wrapped, it would be 500
  EXPECT_EQ(card.items[2].pauseMs, 0);
  EXPECT_EQ(card.items[3].pauseMs, 0);
}

TEST(CheckCardLine, WavePathsThatDoNotFitAreSilent) {
  CheckCard card;
  const std::string longName(300, 'w');
  // A 300-character name does not fit the wave buffer, so both waves stay empty, yet the
  // conditions after them are still parsed.
  Card(&card, {"0|" + longName + "|" + longName + "|0|0,1=1&"});
  EXPECT_EQ(card.items[0].challenge[0], '\0');
  EXPECT_EQ(card.items[0].answers[0].wave[0], '\0');
  EXPECT_EQ(card.items[0].answers[0].conditionCount, 1);
}

// [General] is read where it appears and is not a card. "Point3=$" ends the first card after two
// items. [Taxi] has no Point1, so its card has no items even though Point2 exists. "3done" gives
// final speaker 2.
TEST_F(CheckCardFileTest, CardsInFileOrderWithGeneralReadWhereItComes) {
  CheckCardFile file;
  Load(
      "[Before start]\r\nPoint1=0|c|a|0|0,1=1&\r\nPoint2=1|c|a|0|\r\nPoint3=$\r\n"
      "Point4=2|c|a|0|\r\n"
      "[General]\r\nFinalReplic=3done\r\nNotReadyReplic=notready\r\nAutoNext=1\r\n"
      "InfoPanelID=777\r\n"
      "[Taxi]\r\nPoint2=0|c|a|0|\r\n"
      "[Takeoff]\r\nPoint1=0|c|a|0|\r\n",
      &file);
  ASSERT_EQ(file.cards.size(), 3u);
  EXPECT_EQ(file.cards[0]->itemCount, 2);  // "$" ends the card
  EXPECT_EQ(file.cards[1]->itemCount, 0);  // a missing Point1 ends it at once
  EXPECT_EQ(file.cards[2]->itemCount, 1);
  EXPECT_EQ(std::string(file.config.finalWave), Wave("3done"));
  EXPECT_EQ(file.config.finalSpeaker, 2);
  EXPECT_EQ(std::string(file.config.notReadyWave), Wave("notready"));
  EXPECT_TRUE(file.config.autoNext);
  EXPECT_EQ(file.config.infoPanelId, 777);
  // [General] without the key: no skipping.
  EXPECT_FALSE(file.config.skipCheckOnRC);
}

// A flag other than 0 or 1, or an ident that is no 32-bit number, gives the key's default.
TEST_F(CheckCardFileTest, GeneralKeysOutsideTheirRangeTakeTheirDefaults) {
  // With [General] present, a key that is missing or unreadable becomes false for both flags, and
  // 11510 for the ident. InfoPanelID 4294967295 is taken as the 32-bit pattern -1, and -3 stands
  // as written. "AutoNext=1.0" still counts as 1.
  const struct {
    const char* general;
    bool autoNext, skip;
    int32_t ident;
  } cases[] = {
      {"AutoNext=1\r\nSkipCheckOnRC=1\r\nInfoPanelID=4294967295\r\n", true, true, -1},
      {"AutoNext=4294967297\r\nSkipCheckOnRC=abc\r\nInfoPanelID=99999999999999999999\r\n", false,
       false, 11510},
      {"AutoNext=1.0\r\nInfoPanelID=abc\r\n", true, false, 11510},
      {"InfoPanelID=4294967296\r\n", false, false, 11510},
      {"InfoPanelID=-3\r\n", false, false, -3},
  };
  for (const auto& c : cases) {
    CheckCardFile file;
    Load(std::string("[General]\r\n") + c.general + "[A]\r\nPoint1=0|c|a|0|\r\n", &file);
    EXPECT_EQ(file.config.autoNext, c.autoNext) << c.general;
    EXPECT_EQ(file.config.skipCheckOnRC, c.skip) << c.general;
    EXPECT_EQ(file.config.infoPanelId, c.ident) << c.general;
  }
}

// Unlike an empty [General], no [General] at all leaves SkipCheckOnRC on.
TEST_F(CheckCardFileTest, WithoutGeneralTheDefaultsStand) {
  CheckCardFile file;
  Load("[A]\r\nPoint1=0|c|a|0|\r\n", &file);
  EXPECT_TRUE(file.config.skipCheckOnRC);
  EXPECT_FALSE(file.config.autoNext);
  EXPECT_EQ(file.config.infoPanelId, 11510);
  EXPECT_EQ(file.config.finalWave[0], '\0');
}

// Only eleven sections are walked. The [General] after the twelfth is never reached, so the
// no-[General] defaults hold.
TEST_F(CheckCardFileTest, ATwelfthSectionAndALateGeneralAreIgnored) {
  std::string text;
  for (int i = 0; i < 12; ++i) text += "[Card" + std::to_string(i) + "]\r\nPoint1=0|c|a|0|\r\n";
  text += "[General]\r\nAutoNext=1\r\n";
  CheckCardFile file;
  Load(text, &file);
  EXPECT_EQ(file.cards.size(), 11u);
  EXPECT_FALSE(file.config.autoNext);
  EXPECT_TRUE(file.config.skipCheckOnRC);
}

TEST_F(CheckCardFileTest, AMissingFileGivesNoCards) {
  CheckCardFile file;
  LoadCheckCardFile((folder_ / "none.ini").string().c_str(), kFolder, &file);
  EXPECT_TRUE(file.cards.empty());
}

// From these cases, the first-column cards are 0 and 1 on page 1 and 5 and 6 on page 2. Active
// card 0 on page 2, and a file without cards, also count as first-column.
TEST(CheckCardSheet, FirstColumnCards) {
  struct Case {
    bool hasCards;
    int32_t page, active;
    bool first;
  } cases[] = {{false, 1, 9, true}, {true, 1, 0, true},  {true, 1, 1, true}, {true, 1, 2, false},
               {true, 1, 5, false}, {true, 1, 6, false}, {true, 2, 5, true}, {true, 2, 6, true},
               {true, 2, 7, false}, {true, 2, 9, false}, {true, 2, 0, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsFirstColumnCard(c.hasCards, c.page, c.active), c.first)
        << c.hasCards << " " << c.page << " " << c.active;
  }
}

// A code carries two card/item pairs, and sign 1 marks pair A, -1 pair B. The choice depends on
// the active card. For example, code (0,0,2,0) on a non-first-column line gives card 2, sign -1
// when card 2 is active, but card 0, sign 1 when card 1 is active. With both cards kNoCard there
// is no mark.
TEST(CheckCardSheet, MarksResolveToPairAOrPairB) {
  struct Case {
    uint32_t code;
    bool first;
    int32_t active;
    int card, item, sign;  // card -1: none
  } cases[] = {
      {CardCode(0, 0, 2, 0), true, 0, 0, 0, 1},
      {CardCode(kNoCard, 0, 8, 1), true, 5, 8, 1, -1},
      {CardCode(kNoCard, 0, kNoCard, 0), true, 0, -1, 0, 0},
      // Page 1 with card 2 active: line 0 shows card 2.
      {CardCode(0, 0, 2, 0), false, 2, 2, 0, -1},
      {CardCode(0, 0, 2, 0), false, 1, 0, 0, 1},
      {CardCode(0, 8, kNoCard, 0), false, 3, 0, 8, 1},
      {CardCode(kNoCard, 0, kNoCard, 0), false, 3, -1, 0, 0},
      {CardCode(kNoCard, 0, 9, 0), false, 7, 9, 0, -1},
      // Line 14 of page 2 with card 7 active (no first-column card there).
      {CardCode(7, 0, kNoCard, 0), false, 7, 7, 0, 1},
  };
  for (const Case& c : cases) {
    const auto mark = ResolveCardIconCode(c.code, c.first, c.active);
    if (c.card < 0) {
      EXPECT_FALSE(mark.has_value()) << std::hex << c.code;
      continue;
    }
    ASSERT_TRUE(mark.has_value()) << std::hex << c.code;
    EXPECT_EQ(mark->card, c.card) << std::hex << c.code;
    EXPECT_EQ(mark->item, c.item) << std::hex << c.code;
    EXPECT_EQ(mark->sign, c.sign) << std::hex << c.code;
  }
}

// For the pair-A mark, all four combinations show frame 1 exactly when processed and bitmap108
// differ. The pair-B cases give -1. Without a mark, only bitmap108 decides in the two cases shown.
TEST(CheckCardSheet, MarkFrames) {
  const CardMark a{0, 0, 1}, b{2, 0, -1};
  struct Case {
    std::optional<CardMark> mark;
    bool processed, bitmap108;
    int frame;
  } cases[] = {{a, true, false, 1},
               {a, false, false, -1},
               {a, true, true, -1},
               {a, false, true, 1},
               {b, true, false, -1},
               {b, false, true, -1},
               {std::nullopt, false, true, 1},
               {std::nullopt, true, false, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(CardMarkFrame(c.mark, c.processed, c.bitmap108), c.frame)
        << c.processed << c.bitmap108;
  }
}

// Each page searches only its own five cards, with dead rows between them. On page 1 the left
// strip gives card 0 for h 1..509, nothing at 510 and 511, and card 1 from 512 to 1050. The right
// strip of page 2 starts with card 8 and reaches card 9 at 460.
TEST(CheckCardSheet, StripsSearchOnlyTheirPage) {
  struct Case {
    Strip strip;
    int32_t page, h;
    int card;  // -1 none
  } cases[] = {
      {Strip::kLeft, 1, 0, -1},   {Strip::kLeft, 1, 1, 0},     {Strip::kLeft, 1, 300, 0},
      {Strip::kLeft, 1, 509, 0},  {Strip::kLeft, 1, 510, -1},  {Strip::kLeft, 1, 511, -1},
      {Strip::kLeft, 1, 512, 1},  {Strip::kLeft, 1, 1050, 1},  {Strip::kLeft, 1, 1051, -1},
      {Strip::kLeft, 2, 300, 5},  {Strip::kLeft, 2, 350, -1},  {Strip::kLeft, 2, 351, -1},
      {Strip::kLeft, 2, 352, 6},  {Strip::kLeft, 2, 731, 7},   {Strip::kLeft, 2, 730, 6},
      {Strip::kRight, 1, 139, 2}, {Strip::kRight, 1, 140, -1}, {Strip::kRight, 1, 141, -1},
      {Strip::kRight, 1, 142, 3}, {Strip::kRight, 1, 621, -1}, {Strip::kRight, 1, 622, 4},
      {Strip::kRight, 2, 100, 8}, {Strip::kRight, 2, 458, -1}, {Strip::kRight, 2, 459, -1},
      {Strip::kRight, 2, 460, 9}, {Strip::kRight, 2, 1050, 9}, {Strip::kRight, 2, 1051, -1},
  };
  for (const Case& c : cases) {
    const auto card = CardAtStrip(c.strip, c.page, c.h);
    // value_or(-1) turns "no card" into the -1 the table uses.
    EXPECT_EQ(card.value_or(-1), c.card)
        << (c.strip == Strip::kLeft ? "left" : "right") << " page " << c.page << " h " << c.h;
  }
}

// A left click steps by the button's direction, the wheel steps up or down whatever the button,
// and a right click does nothing. The counter neither falls below 0 nor wraps past UINT32_MAX.
TEST(InfoCounter, StepsByButtonAndWheelAndStaysAtZero) {
  struct Case {
    uint32_t counter;
    bool plus;
    uint32_t flags;
    uint32_t after;
  } cases[] = {
      {245, true, sdk::kMouseLeftSingle, 246},
      {245, true, sdk::kMouseWheelUp, 246},
      {245, true, sdk::kMouseWheelDown, 244},
      {245, false, sdk::kMouseLeftSingle, 244},
      {245, false, sdk::kMouseWheelDown, 244},
      {245, false, sdk::kMouseWheelUp, 246},
      {0, false, sdk::kMouseLeftSingle, 0},
      {0, true, sdk::kMouseWheelDown, 0},
      {1, false, sdk::kMouseLeftSingle, 0},
      {UINT32_MAX, true, sdk::kMouseLeftSingle, UINT32_MAX},
      {245, true, sdk::kMouseRightSingle, 245},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InfoCounterStep(c.counter, c.plus, c.flags), c.after)
        << c.counter << (c.plus ? " plus " : " minus ") << std::hex << c.flags;
  }
}

// The slot gets counter × 100 / 186, truncated. For example, 245 × 100 / 186 ≈ 131.7 publishes
// 131, and a counter of 1 gives 0.5, published as 0.
TEST(InfoCounter, PublishesTheValueOver186Truncated) {
  struct Case {
    uint32_t counter;
    double slot;
  } cases[] = {{245, 131}, {246, 132}, {260, 139}, {275, 147}, {0, 0}, {1, 0}};
  for (const Case& c : cases) EXPECT_EQ(InfoSlotValue(c.counter), c.slot) << c.counter;
}

}  // namespace
}  // namespace soundgauge
