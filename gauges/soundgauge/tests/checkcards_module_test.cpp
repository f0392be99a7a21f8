// The spoken checklist as the pilot uses it, through the stand-in: cards of "checkcards.ini"
// picked on the check-card sheet's strips, items confirmed and checks skipped on its lines, the
// page switch and reset, the marks, the information window with its counters, the saved state,
// and an unload while the worker waits for the pilot.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "frame/state_file.h"
#include "testbed.h"
#include "wave_file.h"

namespace {

constexpr char kModule[] = "soundgauge";
constexpr char kSheet[] = "Vk730CheckCards";
constexpr char kInfo[] = "Vk730Info";
constexpr char kIni[] = "Gauges\\checkcards.ini";
constexpr char kWaves[] = "Gauges\\Vk730m_cfg\\SOUND\\Crew_01\\";
constexpr uint32_t kWindowToggle = 0x103CA;
// Mouse areas of the sheet, in its table's order.
constexpr int kPageArea = 0;
constexpr int kInfoToggleArea = 1;
constexpr int kFirstLineArea = 4;
// The first mark element of the sheet (line 0's read mark); each line has two.
constexpr int kFirstMark = 2;
// Long enough for a short wave (its player looks every 300 ms) and what follows it.
constexpr int kWaveTicks = 8;

class CheckCards : public testbed::ModuleTest {
 protected:
  explicit CheckCards(std::initializer_list<std::string> modules = {}) : ModuleTest(modules) {}

  // Every wave the cards name, 0.1 s each.
  void Waves(std::initializer_list<const char*> names) {
    testbed::WaveSpec spec;
    spec.rate = 8000;
    spec.bits = 8;
    spec.frames = 800;
    for (const char* name : names) {
      WriteFile(std::string(kWaves) + name + ".wav", testbed::WaveFile(spec));
    }
  }
  void Start(const std::string& ini) {
    WriteFile(kIni, ini);
    ASSERT_TRUE(Load(kModule));
    for (int slot = 40; slot <= 45; ++slot) WriteSlot(slot, 0);
    Tick(10);
    ASSERT_TRUE(OpenGauge(kSheet));
  }
  uint64_t Said(const std::string& wave) { return host().SoundStarts(wave + ".wav"); }
  // A click on a card strip at height h of the strip.
  void Strip(bool left, int h, simhost::MouseEvent event = simhost::MouseEvent::kLeft) {
    Click(kSheet, Point(left ? 10 : 300, 97 + h), event);
  }
  void Line(int line, simhost::MouseEvent event = simhost::MouseEvent::kLeft) {
    Click(kSheet, Area(kFirstLineArea + line), event);
  }
  double Mark(int line, bool openMark) {
    return Element(kSheet, kFirstMark + 2 * line + (openMark ? 1 : 0)).value;
  }
  double S(int slot) { return Slot(slot).value_or(NAN); }
};

// Card 0: item 0 with two answers, each ending the check; item 1 needs only the pilot's word.
// Card 1: one item with a pause. Cards 2 and 3: one item each that needs no check.
constexpr char kCards[] =
    "[General]\r\nFinalReplic=fin\r\nNotReadyReplic=nr\r\nSkipCheckOnRC=1\r\n"
    "[Before start]\r\nPoint1=0|c0|a0|0|0,40=1&\r\nPoint2=0|c0|a0b|0|0,41=1&\r\n"
    "Point3=1|c1|a1|0|\r\n"
    "[Taxi]\r\nPoint1=0|t0|ta0|2000|0,42=1&\r\nPoint2=1|t1|ta1|0|0,42=1&\r\n"
    "[Lineup]\r\nPoint1=0|l0|la0|0|\r\n"
    "[Takeoff]\r\nPoint1=0|k0|ka0|0|\r\n";

TEST_F(CheckCards, ReadsACardAsThePilotConfirmsIt) {
  Waves({"c0", "a0", "a0b", "c1", "a1", "fin", "nr"});
  Start(kCards);
  Strip(true, 300);  // card 0
  Tick(kWaveTicks);
  EXPECT_EQ(Said("c0"), 1u);
  // The check fails: the not-ready wave once, then silent polling.
  EXPECT_EQ(Said("nr"), 1u);
  Tick(3 * kWaveTicks);
  EXPECT_EQ(Said("nr"), 1u);
  EXPECT_EQ(Said("a0"), 0u);
  // Either answer ends the check; the second holds, so its wave is said.
  WriteSlot(41, 1);
  Tick(kWaveTicks);
  EXPECT_EQ(Said("a0b"), 1u);
  EXPECT_EQ(Said("a0"), 0u);
  // Waits for the pilot's click on the item's line before the next item.
  Tick(kWaveTicks);
  EXPECT_EQ(Said("c1"), 0u);
  EXPECT_EQ(Mark(0, false), -1);
  Line(1);  // not the current item: nothing
  Tick(kWaveTicks);
  EXPECT_EQ(Said("c1"), 0u);
  Line(0);
  Tick(kWaveTicks);
  EXPECT_EQ(Said("c1"), 1u);
  EXPECT_EQ(Mark(0, false), 1);
  EXPECT_EQ(Mark(0, true), -1);
  // Item 1 has no conditions: the pilot's click comes before its answer.
  Tick(kWaveTicks);
  EXPECT_EQ(Said("a1"), 0u);
  Line(1);
  Tick(2 * kWaveTicks);
  EXPECT_EQ(Said("a1"), 1u);
  EXPECT_EQ(Said("fin"), 1u);
  // Idle again: the page switch is taken.
  Tick(kWaveTicks);
  Click(kSheet, Area(kPageArea));
  EXPECT_EQ(Probe(kModule, "CardPage"), 2);
  EXPECT_EQ(Said("fin"), 1u);
}

TEST_F(CheckCards, RightClickSkipsTheCheckWithTheFirstAnswer) {
  Waves({"c0", "a0", "a0b", "nr"});
  Start(kCards);
  Strip(true, 300);
  Tick(kWaveTicks);
  EXPECT_EQ(Said("nr"), 1u);
  Line(0, simhost::MouseEvent::kRight);
  Tick(kWaveTicks);
  EXPECT_EQ(Said("a0"), 1u);
  EXPECT_EQ(Said("a0b"), 0u);
}

TEST_F(CheckCards, RightClickDoesNotSkipWithoutSkipCheckOnRC) {
  Waves({"c0", "a0", "nr"});
  Start(std::string("[General]\r\nNotReadyReplic=nr\r\n") +
        (kCards + std::string(kCards).find("[Before")));
  Strip(true, 300);
  Tick(kWaveTicks);
  Line(0, simhost::MouseEvent::kRight);
  Tick(2 * kWaveTicks);
  EXPECT_EQ(Said("a0"), 0u);
  WriteSlot(40, 1);
  Tick(kWaveTicks);
  EXPECT_EQ(Said("a0"), 1u);
}

TEST_F(CheckCards, PageResetDuringAPauseEndsTheRunWithoutTheFinalWave) {
  Waves({"t0", "ta0", "fin"});
  Start(kCards);
  WriteSlot(42, 1);
  Strip(true, 600);  // card 1
  Tick(kWaveTicks);
  EXPECT_EQ(Said("t0"), 1u);
  // In the item's 2 s pause.
  Click(kSheet, Area(kPageArea), simhost::MouseEvent::kRight);
  Tick(4 * 18);
  EXPECT_EQ(Said("ta0"), 0u);
  EXPECT_EQ(Said("fin"), 0u);
  // Idle: a new card can be picked.
  Strip(true, 600);
  Tick(kWaveTicks);
  EXPECT_EQ(Said("t0"), 2u);
}

// The reset and the new pick come in the same instant, before the pause would have looked at the
// run again: the old item's answer is not said, and the card is read anew from its challenge.
TEST_F(CheckCards, CardPickedRightAfterAPageResetIsReadAnew) {
  Waves({"t0", "ta0", "fin"});
  Start(kCards);
  WriteSlot(42, 1);
  Strip(true, 600);  // card 1
  Tick(kWaveTicks);
  EXPECT_EQ(Said("t0"), 1u);
  Click(kSheet, Area(kPageArea), simhost::MouseEvent::kRight);
  Strip(true, 600);
  Tick(kWaveTicks);
  EXPECT_EQ(Said("t0"), 2u);
  EXPECT_EQ(Said("ta0"), 0u);
  // The new run's whole 2 s pause, then its answer.
  Tick(18);
  EXPECT_EQ(Said("ta0"), 0u);
  Tick(2 * 18);
  EXPECT_EQ(Said("ta0"), 1u);
  EXPECT_EQ(Said("fin"), 0u);
}

TEST_F(CheckCards, AutoNextReadsTheCardThroughAndGoesIdle) {
  Waves({"t0", "ta0", "t1", "ta1", "fin", "nr"});
  Start(std::string("[General]\r\nFinalReplic=fin\r\nNotReadyReplic=nr\r\nAutoNext=1\r\n") +
        (kCards + std::string(kCards).find("[Before")));
  WriteSlot(42, 1);
  Strip(true, 600);
  Tick(6 * 18);
  for (const char* wave : {"t0", "ta0", "t1", "ta1", "fin"}) EXPECT_EQ(Said(wave), 1u) << wave;
  EXPECT_EQ(Said("nr"), 0u);
  EXPECT_EQ(Mark(10, false), 1);  // card 1, item 0
  EXPECT_EQ(Mark(11, false), 1);
  Click(kSheet, Area(kPageArea));
  EXPECT_EQ(Probe(kModule, "CardPage"), 2);
}

TEST_F(CheckCards, PageSwitchIsRefusedWhileACardIsReadAndAResetCancelsIt) {
  Waves({"c0", "nr", "fin"});
  Start(kCards);
  Strip(true, 300);
  Tick(kWaveTicks);
  Click(kSheet, Area(kPageArea));
  EXPECT_EQ(Probe(kModule, "CardPage"), 1);
  Click(kSheet, Area(kPageArea), simhost::MouseEvent::kRight);
  Tick(kWaveTicks);
  Click(kSheet, Area(kPageArea));
  EXPECT_EQ(Probe(kModule, "CardPage"), 2);
  EXPECT_EQ(Said("fin"), 0u);
}

TEST_F(CheckCards, LineMarksFollowTheActiveCardOfTheSecondColumn) {
  Waves({"l0", "la0"});
  Start(kCards);
  // Card 0 idle: line 0 shows card 0, item 0, not read.
  EXPECT_EQ(Mark(0, false), -1);
  EXPECT_EQ(Mark(0, true), 1);
  Strip(false, 100);  // card 2
  Tick(kWaveTicks);
  EXPECT_EQ(Said("l0"), 1u);
  // Card 2's item 0 with sign -1.
  EXPECT_EQ(Mark(0, false), 1);
  EXPECT_EQ(Mark(0, true), -1);
  Line(0);
  Tick(kWaveTicks);
  EXPECT_EQ(Said("la0"), 1u);
  EXPECT_EQ(Mark(0, false), -1);
  EXPECT_EQ(Mark(0, true), 1);
  // Line 13 shows card 1's item 3, which the file lacks: never read.
  EXPECT_EQ(Mark(13, false), -1);
  EXPECT_EQ(Mark(13, true), 1);
}

TEST_F(CheckCards, StripsSelectACardOfTheShownPageOnly) {
  std::string ini;
  for (int card = 0; card < 6; ++card) {
    ini += "[Card" + std::to_string(card) + "]\r\nPoint1=0|k" + std::to_string(card) +
           "|ka|0|0,45=1&\r\n";
  }
  Waves({"k0", "k1", "k5"});
  Start(ini);
  Strip(true, 510);  // between cards 0 and 1
  Tick(kWaveTicks);
  EXPECT_EQ(Said("k0") + Said("k1") + Said("k5"), 0u);
  Strip(true, 300);
  Tick(kWaveTicks);
  EXPECT_EQ(Said("k0"), 1u);
  Click(kSheet, Area(kPageArea), simhost::MouseEvent::kRight);
  Tick();
  Click(kSheet, Area(kPageArea));
  ASSERT_EQ(Probe(kModule, "CardPage"), 2);
  Strip(true, 300);
  Tick(kWaveTicks);
  EXPECT_EQ(Said("k5"), 1u);
  EXPECT_EQ(Said("k0"), 1u);
}

TEST_F(CheckCards, PageResetClearsOnlyTheShownPagesCards) {
  std::string ini;
  for (int card = 0; card < 7; ++card) {
    ini += "[Card" + std::to_string(card) + "]\r\nPoint1=0|k" + std::to_string(card) + "|ka" +
           std::to_string(card) + "|0|\r\n";
  }
  Waves({"k0", "ka0", "k6", "ka6"});
  Start(ini);
  // Card 0 read on page 1: line 0's read mark.
  Strip(true, 300);
  Tick(kWaveTicks);
  Line(0);
  Tick(2 * kWaveTicks);
  ASSERT_EQ(Said("ka0"), 1u);
  EXPECT_EQ(Mark(0, false), 1);
  // Card 6 read on page 2 (h = 400 on the left strip): line 7's read mark.
  Click(kSheet, Area(kPageArea));
  ASSERT_EQ(Probe(kModule, "CardPage"), 2);
  Strip(true, 400);
  Tick(kWaveTicks);
  Line(7);
  Tick(2 * kWaveTicks);
  ASSERT_EQ(Said("ka6"), 1u);
  EXPECT_EQ(Mark(7, false), 1);
  // The reset of page 2 clears cards 5 to 9 and leaves page 1's cards read.
  Click(kSheet, Area(kPageArea), simhost::MouseEvent::kRight);
  EXPECT_EQ(Mark(7, false), -1);
  Click(kSheet, Area(kPageArea));
  ASSERT_EQ(Probe(kModule, "CardPage"), 1);
  // With card 1 active, line 0 shows card 0 again.
  Strip(true, 600);
  Tick(kWaveTicks);
  EXPECT_EQ(Mark(0, false), 1);
  Click(kSheet, Area(kPageArea), simhost::MouseEvent::kRight);
  EXPECT_EQ(Mark(0, false), -1);
}

TEST_F(CheckCards, InfoWindowToggleSendsTheIdentAndClosesWithTheSheet) {
  Start(kCards);
  Click(kSheet, Area(kInfoToggleArea));
  EXPECT_EQ(KeyCount(kWindowToggle), 1u);
  EXPECT_EQ(LastKey(kWindowToggle), 11510u);
  EXPECT_EQ(Probe(kModule, "InfoWindowOpen"), 1);
  std::string error;
  ASSERT_TRUE(host().CloseGaugeByName(kSheet, &error)) << error;
  EXPECT_EQ(KeyCount(kWindowToggle), 2u);
  EXPECT_EQ(Probe(kModule, "InfoWindowOpen"), 0);
  // Closed again without the window open: nothing more.
  ASSERT_TRUE(OpenGauge(kSheet));
  ASSERT_TRUE(host().CloseGaugeByName(kSheet, &error)) << error;
  EXPECT_EQ(KeyCount(kWindowToggle), 2u);
}

TEST_F(CheckCards, InfoPanelIdentFromTheFileAndZeroDisablesTheToggle) {
  struct Case {
    const char* ident;
    uint64_t keys;
  } cases[] = {{"4321", 1}, {"0", 0}};
  for (const Case& c : cases) {
    Start(std::string("[General]\r\nInfoPanelID=") + c.ident + "\r\n");
    const uint64_t before = KeyCount(kWindowToggle);
    Click(kSheet, Area(kInfoToggleArea));
    ASSERT_TRUE(OpenGauge(kInfo));
    Click(kInfo, Area(0));  // the window's own close area
    EXPECT_EQ(KeyCount(kWindowToggle) - before, 2 * c.keys) << c.ident;
    if (c.keys > 0) {
      EXPECT_EQ(LastKey(kWindowToggle), 4321u);
    }
    ASSERT_TRUE(Unload(kModule));
  }
}

TEST_F(CheckCards, InfoCountersPublishOverSlots71To73) {
  Start(kCards);
  ASSERT_TRUE(OpenGauge(kInfo));
  EXPECT_EQ(S(71), 131);
  EXPECT_EQ(S(72), 139);
  EXPECT_EQ(S(73), 147);
  EXPECT_EQ(Element(kInfo, 2).text, "245");
  Click(kInfo, Area(2));  // plus of counter 1
  EXPECT_EQ(Probe(kModule, "InfoCounter1"), 246);
  EXPECT_EQ(S(71), 132);
  EXPECT_EQ(Element(kInfo, 2).text, "246");
  Click(kInfo, Area(3), simhost::MouseEvent::kWheelUp);  // wheel up on the minus of counter 2
  EXPECT_EQ(Probe(kModule, "InfoCounter2"), 261);
  Click(kInfo, Area(6), simhost::MouseEvent::kWheelDown);  // wheel down on the plus of counter 3
  EXPECT_EQ(Probe(kModule, "InfoCounter3"), 274);
  SetProbe(kModule, "InfoCounter1", 0);
  Click(kInfo, Area(1));  // minus at 0
  EXPECT_EQ(Probe(kModule, "InfoCounter1"), 0);
  EXPECT_EQ(S(71), 0);
  // A busy slot drops that write; the next service 14 writes it again.
  SetSlotBusy(72, true);
  Click(kInfo, Area(4), simhost::MouseEvent::kWheelDown);
  SetSlotBusy(72, false);
  EXPECT_EQ(Probe(kModule, "InfoCounter2"), 260);
  EXPECT_EQ(S(72), 140);
  std::string error;
  ASSERT_TRUE(host().CloseGaugeByName(kInfo, &error)) << error;
  ASSERT_TRUE(OpenGauge(kInfo));
  EXPECT_EQ(S(72), 139);
}

TEST_F(CheckCards, InfoReadoutsShowTheTwoAircraftVariables) {
  Start(kCards);
  ASSERT_TRUE(OpenGauge(kInfo));
  host().SetAircraftVar(158, 0, 37.3, "percent");
  host().SetAircraftVar(175, 0, 3.9, "number");
  EXPECT_EQ(Element(kInfo, 5).text, " 37.3");
  EXPECT_EQ(Element(kInfo, 6).text, "3");
}

TEST_F(CheckCards, UnloadWhileTheWorkerWaitsForThePilotReturnsAtOnce) {
  struct Case {
    const char* what;
    int strip;
  } cases[] = {{"a confirmation", 100}, {"a check that never holds", 300}};
  for (const Case& c : cases) {
    Waves({"l0", "c0", "nr"});
    Start(kCards);
    Strip(c.strip == 100 ? false : true, c.strip);
    Tick(3 * kWaveTicks);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Unload(kModule));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.what;
    EXPECT_EQ(host().leftovers(), 0) << c.what;
  }
}

// ---- saved state --------------------------------------------------------------------------------

class CheckCardsSaved : public CheckCards {
 protected:
  CheckCardsSaved() : CheckCards({"navcomplex"}) {}
  frame::StateValues SaveAndRead() {
    SaveFlight("leg.flt");
    frame::StateValues values;
    EXPECT_TRUE(frame::ReadStateFile(FlightPath("leg.flt") + ".qv730msave", values));
    return values;
  }
};

TEST_F(CheckCardsSaved, SaveWritesIndicesPageAndMarks) {
  Waves({"l0", "la0"});
  SetFlight("leg.flt");
  Start(kCards);
  Strip(false, 100);  // card 2
  Tick(kWaveTicks);
  Line(0);
  Tick(2 * kWaveTicks);
  frame::StateValues values = SaveAndRead();
  EXPECT_EQ(values["CCard_nActiveSection"], 2);
  EXPECT_EQ(values["CCard_nActivePoint"], 0);
  EXPECT_EQ(values["CCard_s_dwActivePage"], 1);
  EXPECT_EQ(values["CCardS2P0_blHasBeenProc"], 1);
  EXPECT_EQ(values["CCardS0P0_blHasBeenProc"], 0);
  EXPECT_EQ(values["CCardS0P1_blHasBeenProc"], 0);
  EXPECT_EQ(values.count("CCardS0P2_blHasBeenProc"), 0u);
  EXPECT_EQ(values["CCardS1P1_blHasBeenProc"], 0);
}

TEST_F(CheckCardsSaved, LoadBringsIndicesIntoRange) {
  struct Case {
    double card, item, page;
    double savedCard, savedItem, savedPage;
  } cases[] = {
      {15, 0, 0, 3, 0, 1},  // a card past the file's: the last; page 0: 1
      {0, 7, 5, 0, 1, 2},   // an item past the card's: its last; page 5: 2
      {1, 1, -1, 1, 1, 2},  // page -1: 2
      {2, 0, 2, 2, 0, 2},
  };
  for (const Case& c : cases) {
    SetFlight("leg.flt");
    ASSERT_TRUE(frame::WriteStateFile(FlightPath("leg.flt") + ".qv730msave",
                                      {{"CCard_nActiveSection", c.card},
                                       {"CCard_nActivePoint", c.item},
                                       {"CCard_s_dwActivePage", c.page},
                                       {"CCardS0P1_blHasBeenProc", 1}}));
    Start(kCards);
    EXPECT_EQ(Probe(kModule, "CardPage"), c.savedPage) << c.card << " " << c.item;
    frame::StateValues values = SaveAndRead();
    EXPECT_EQ(values["CCard_nActiveSection"], c.savedCard) << c.card;
    EXPECT_EQ(values["CCard_nActivePoint"], c.savedItem) << c.item;
    EXPECT_EQ(values["CCardS0P1_blHasBeenProc"], 1);
    // The navigation complex restores a flight only at its seventh tick: both load afresh.
    ASSERT_TRUE(Unload(kModule));
    ASSERT_TRUE(Unload("navcomplex"));
    ASSERT_TRUE(Load("navcomplex"));
  }
}

TEST_F(CheckCardsSaved, MissingKeysKeepTheState) {
  SetFlight("leg.flt");
  ASSERT_TRUE(
      frame::WriteStateFile(FlightPath("leg.flt") + ".qv730msave", {{"CCard_nActivePoint", 1}}));
  Start(kCards);
  EXPECT_EQ(Probe(kModule, "CardPage"), 1);
  frame::StateValues values = SaveAndRead();
  EXPECT_EQ(values["CCard_nActiveSection"], 0);
  EXPECT_EQ(values["CCard_nActivePoint"], 1);
  EXPECT_EQ(values["CCardS0P0_blHasBeenProc"], 0);
}

}  // namespace
