// The navigation computer through the stand-in: integration with the measured step, the
// simulation rate and a still simulation time, the leg-end triggers and the set change, a leg and
// a beacon keyed by hand and the crew's word for them (also for a leg entered and then corrected,
// and after a restore without a route read), the standby conversion and tracking, the radio
// correction, memory mode, the counter scale and the state kept with a flight.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame/save_load.h"
#include "frame/state_file.h"
#include "route_file.h"
#include "testbed.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";
constexpr double kTestSpeed = 710.0 / 3.6;  // the Doppler's test speed, m/s
constexpr double kTickSeconds = 1.0 / 18.0;
constexpr double kStallSeconds = 0.055;
constexpr auto kLeft = simhost::MouseEvent::kLeft;
constexpr auto kRight = simhost::MouseEvent::kRight;
constexpr int kKeyingWindowTicks = 1080;  // a minute after a key into the standby set

// A crew's key: one click on a panel.
struct Key {
  const char* gauge;
  int x, y;
  simhost::MouseEvent button;
};
// The control panel: the counter selector one step, the correction buttons' large steps (2000 m
// for an S, 1000 m for a Z), the turn-anticipation preset one step, the correction switch.
const Key kSelectorUp = {"NVU_V51_Pult", 120, 100, kLeft};
const Key kSelectorDown = {"NVU_V51_Pult", 70, 100, kLeft};
const Key kCorrectionMinus = {"NVU_V51_Pult", 110, 270, kRight};
const Key kCorrectionPlus = {"NVU_V51_Pult", 250, 270, kRight};
const Key kPresetDown = {"NVU_V51_Pult", 250, 80, kLeft};
const Key kPresetUp = {"NVU_V51_Pult", 300, 80, kLeft};
const Key kCorrectionSwitch = {"NVU_V51_Pult", 340, 185, kLeft};
// The desired-track setters, +10 degrees: set 1's and set 2's.
const Key kSet1TrackPlus = {"NVU_V140_Pult", 250, 160, kRight};
const Key kSet2TrackPlus = {"NVU_V140_Pult", 250, 305, kRight};
// The map angle +0.1 degree; the receiver's channel: tens +1, units -1.
const Key kMapAnglePlus = {"UgolKarty", 170, 240, kLeft};
const Key kChannelTensUp = {"RSBN_Pult", 110, 150, kLeft};
const Key kChannelUnitsDown = {"RSBN_Pult", 240, 150, kLeft};
// The data-entry panel: "NVU data enter" and "NVU data auto enter".
const Key kEnter = {"VirtNav", 120, 95, kLeft};
const Key kAutoEntry = {"VirtNav", 40, 95, kLeft};

// The next leg keyed into standby set 1 by hand from the selector at 0: its offset S 8 km lower
// (four steps), its offset Z 1 km higher and its track from 0 to 30 degrees (three steps), the
// selector moved to each and back to 0; offset pair first or track first.
const std::vector<Key> kLegOffsetsFirst = {kSelectorUp,      kCorrectionMinus, kCorrectionMinus,
                                           kCorrectionMinus, kCorrectionMinus, kSelectorUp,
                                           kCorrectionPlus,  kSelectorDown,    kSelectorDown,
                                           kSet1TrackPlus,   kSet1TrackPlus,   kSet1TrackPlus};
const std::vector<Key> kLegTrackFirst = {kSet1TrackPlus,   kSet1TrackPlus,   kSet1TrackPlus,
                                         kSelectorUp,      kCorrectionMinus, kCorrectionMinus,
                                         kCorrectionMinus, kCorrectionMinus, kSelectorUp,
                                         kCorrectionPlus,  kSelectorDown,    kSelectorDown};

class NavcomplexNvu : public testbed::ModuleTest {
 protected:
  explicit NavcomplexNvu(std::initializer_list<std::string> modules = {kModule})
      : ModuleTest(modules) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }

  // Main DC power and the instrument bus from the first tick on (the exchanger's slots are read
  // at the end of a tick, so the flags are set for the first one too), the computer switched on
  // and dead reckoning on, the Doppler on in its test mode (710 km/h, no drift), the heading and
  // the desired track 0, the simulation at its normal rate.
  void PowerUp() {
    WriteSlot(109, 1.0);
    WriteSlot(113, 1.0);
    Set("InDcPower", 1);
    Set("InBus5Powered", 1);
    Set("SORB_nvu_v51_key_set", 1);
    Set("NvuDeadReckoningOn", 1);
    Set("SORB_nvu_v51_key_scisl", 1);
    Set("SORB_diss_azs_vkl", 1);
    Set("SORB_diss_azs_rezim", 0);
    Set("SORB_tks_ga_1_pos", 0.0);
    SetToken(336, 1.0);
  }

  double S() { return P("SORB_nvu_v52_1_in_dig_s"); }

  // Powered up with the turn preset at 2 (10 km), the knob and the computer's copy alike.
  void PowerUpWithPresetTwo() {
    PowerUp();
    Set("NvuTurnPreset", 2);
    Set("SORB_nvu_v51_per_lbu", 2);
  }
  // The working leg's end the given distance ahead (S in metres), its turn warning already given.
  void WarnedBeforeTheLegEnd(double s) {
    Set("SORB_nvu_v52_1_in_dig_s", s);
    Set("SORB_nvu_smen_trig_1", 0);
    Set("SORB_nvu_smen_trig_2", 1);
  }
  // Powered up with the radio correction on and the receiver on channel 27 (its selectors at 2
  // and 7), with the stations file `rsbnConfig`: an eastbound leg 30 km south of the beacon at
  // 55.5 N 37 E, the aircraft on it due south of the beacon at 10,000 m, 50 km before its end.
  void AbeamTheBeaconOnAnEastboundLeg(const char* rsbnConfig) {
    WriteFile("gauges\\ZDR_RSBN_CFG\\rsbn_dat.cfg", rsbnConfig);
    PowerUp();
    Set("NvuDeadReckoningOn", 0);
    Set("SORB_nvu_v51_key_scisl", 0);
    Set("NvuCorrectionSwitch", 1);
    Set("SORB_nvu_v51_key_korr", 1);
    Set("SORB_azs_rsbn", 1);
    Set("SORB_rsbn_pult_per_1_pos", 2);
    Set("SORB_rsbn_pult_per_2_pos", 7);
    Set("SORB_nvu_v140_zpu_1", 90.0);
    Set("SORB_nvu_ugol_karty", 90.0);
    Set("SORB_nvu_v52_1_in_dig_s_p", -50000.0);
    Set("SORB_nvu_v52_1_in_dig_z_p", -30000.0);
    Set("SORB_nvu_v52_1_in_dig_s", -50000.0);
    SetToken(71, (55.5 - 30000.0 / 111120.0) * 40007000.0 / 360.0);
    SetToken(72, 37.0 * 281474976710656.0 / 360.0);
    SetToken(73, 10000.0);
  }
  // The module loaded afresh, with the control panels, the track setters and the data-entry panel
  // open.
  void ReloadedWithPanels() {
    ASSERT_TRUE(Unload(kModule));
    ASSERT_TRUE(Load(kModule));
    for (const char* gauge : {"VirtNav", "NVU_V140_Pult", "NVU_V51_Pult"}) {
      ASSERT_TRUE(OpenGauge(gauge));
    }
  }
  // Loaded afresh with the panels open, the selector at `selector`, automatic entry off: leg 1
  // entered long ago, its end 10.2 km ahead and warned, leg 2 on standby; leg 2 has no start or
  // beacon of its own (its entry leaves the working set alone) and 10 km anticipation, and the
  // route's leg 3 100 km at 45 degrees. The sets change over onto leg 2 (set 2 works), the leg
  // number advances, and set 1 on standby still holds leg 1.
  void ChangedOntoLegTwo(int selector) {
    ReloadedWithPanels();
    PowerUpWithPresetTwo();
    Set("SORB_nvu_v51_per_left", selector);
    Set("SORB_c_num", 1);
    Set("NvuRoutePointCount", 10);
    Set("NvuRouteTurnAnticipation[2]", 10);
    Set("NvuRouteTrack[3]", 45.0);
    Set("NvuRouteLength[3]", 100.0);
    WarnedBeforeTheLegEnd(-10200.0);
    Set("SORB_nvu_v52_2_in_dig_s_p", -1000.0);
    TicksUntilTheSetsChange();
    EXPECT_EQ(P("SORB_nvu_rab_kompl"), 1.0);
    EXPECT_EQ(P("SORB_nvu_rez_kompl_vvod"), 0.0);
    EXPECT_EQ(P("SORB_c_num"), 2.0);  // advanced at the change
  }
  // Then leg 2's change point is already behind (a short leg), and the computer flies on past it
  // for 200 ticks, the change waiting for the crew's word. The working S then (m).
  double WaitingOnLegTwo(int selector) {
    ChangedOntoLegTwo(selector);
    Set("SORB_nvu_v52_2_in_dig_s", -500.0);
    Pass(200);
    const double s = P("SORB_nvu_v52_2_in_dig_s");
    EXPECT_GT(s, 1500.0);
    EXPECT_EQ(P("SORB_nvu_rab_kompl"), 1.0);
    EXPECT_EQ(P("SORB_nvu_smena_kompl"), 0.0);
    EXPECT_EQ(P("SORB_nvu_smen_trig_2"), 1.0);
    EXPECT_EQ(P("SORB_nvu_smena_zhdet"), 1.0);
    EXPECT_EQ(P("SORB_c_num"), 2.0);
    return s;
  }
  // Ticks without the open panels' frames: every update of the module runs as at any tick.
  void Pass(int ticks) { host().Fly(ticks); }
  void Press(const Key& k, testbed::Where where = {}) {
    Click(k.gauge, Point(k.x, k.y), k.button, where);
  }
  // The keys one after another, `pause` ticks after each, with `check` after each pause.
  template <typename Check>
  void KeyAtPace(const std::vector<Key>& keys, int pause, Check check) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      Press(keys[i]);
      Pass(pause);
      check(i);
    }
  }
  // Still on leg 2, its change not asked for.
  void StillOnLegTwo(testbed::Where where = {}) {
    EXPECT_EQ(P("SORB_nvu_rab_kompl", where), 1.0) << where.line;
    EXPECT_EQ(P("SORB_nvu_smena_kompl", where), 0.0) << where.line;
    EXPECT_EQ(P("SORB_c_num", where), 2.0) << where.line;
  }
  // The crew's word by the manual set change, with the preset at 2: the preset turned down to -1
  // a second a step, the sets changing over (once) at the second tick at -1, then the preset back
  // to 0 and on to 2. True when the sets changed over exactly then.
  bool ManualSetChange(testbed::Where where = {}) {
    const double working = P("SORB_nvu_rab_kompl", where);
    EXPECT_EQ(P("SORB_nvu_v51_per_lbu", where), 2.0) << where.line;
    for (int step = 0; step < 2; ++step) {
      Press(kPresetDown, where);
      Pass(18);
      if (P("SORB_nvu_rab_kompl", where) != working) return false;
    }
    Press(kPresetDown, where);
    Pass(1);
    if (P("SORB_nvu_smena_kompl", where) != 1.0) return false;
    Pass(1);
    if (P("SORB_nvu_rab_kompl", where) == working) return false;
    Pass(16);
    for (int step = 0; step < 3; ++step) {
      Press(kPresetUp, where);
      Pass(18);
    }
    EXPECT_EQ(P("SORB_nvu_v51_per_lbu", where), 2.0) << where.line;
    return P("SORB_nvu_rab_kompl", where) != working;
  }
  // Ticks until the sets change over, at most 100; how many it took.
  int TicksUntilTheSetsChange() {
    int ticks = 0;
    while (P("SORB_nvu_rab_kompl") == 0.0 && ++ticks < 100) Tick();
    return ticks;
  }
};

TEST_F(NavcomplexNvu, TheFirstTickIntegratesAStallStepThenTheMeasuredOnes) {
  PowerUp();
  Tick();
  ASSERT_EQ(P("NvuSpeedValid"), 1.0);
  EXPECT_EQ(P("NvuGroundSpeed"), 710.0);
  EXPECT_EQ(P("NvuStepSeconds"), kStallSeconds);
  double s = kTestSpeed * kStallSeconds;
  EXPECT_NEAR(S(), s, 1e-9);
  // The test mode's speed computes no wind.
  EXPECT_EQ(P("NvuWindSpeed"), 0.0);

  // Each tick then integrates the counter's step: a normal tick, a stall of 1.2 s, and a late
  // tick of 0.9 s (0.844 s waited, then the tick).
  const struct {
    uint64_t waitMs;
    double step;
  } steps[] = {{0, kTickSeconds},
               {1200 - 56, kStallSeconds},
               {844, 0.844 + kTickSeconds},
               {0, kTickSeconds}};
  for (const auto& st : steps) {
    host().Wait(st.waitMs);
    Tick();
    EXPECT_NEAR(P("NvuStepSeconds"), st.step, 1e-9) << st.waitMs;
    s += kTestSpeed * st.step;
    EXPECT_NEAR(S(), s, 1e-6) << st.waitMs;
  }
  // Across the track: nothing with no track error.
  EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_z"), 0.0);
  EXPECT_EQ(P("NvuCurrentS"), S());
}

TEST_F(NavcomplexNvu, TheSimulationRateMultipliesTheAdvance) {
  PowerUp();
  Tick();
  for (double rate : {1.0, 4.0, 0.25}) {
    SetToken(336, rate);
    const double before = S();
    Tick();
    EXPECT_NEAR(S() - before, kTestSpeed * kTickSeconds * rate, 1e-9) << rate;
  }
}

TEST_F(NavcomplexNvu, AStillSimulationTimeStopsTheAdvanceFromTheTickAfter) {
  PowerUp();
  Tick(2);
  const double perTick = kTestSpeed * kTickSeconds;
  host().SetPaused(true);
  // The first tick of the pause still integrates; the ones after it do not.
  double before = S();
  Tick();
  EXPECT_NEAR(S() - before, perTick, 1e-9);
  before = S();
  Tick(3);
  EXPECT_EQ(S(), before);
  // The first tick after the time runs again does not integrate either.
  host().SetPaused(false);
  Tick();
  EXPECT_EQ(S(), before);
  Tick();
  EXPECT_NEAR(S() - before, perTick, 1e-9);
}

TEST_F(NavcomplexNvu, WithoutPowerOrSwitchTheSetsStandStill) {
  PowerUp();
  Tick();
  const double held = S();
  Set("SORB_nvu_v51_key_set", 0);
  Tick(3);
  EXPECT_EQ(P("NvuPowered"), 0.0);
  EXPECT_EQ(P("NvuSpeedValid"), 0.0);
  EXPECT_EQ(S(), held);
  Set("SORB_nvu_v51_key_set", 1);
  Set("NvuDeadReckoningOn", 0);
  Set("SORB_nvu_v51_key_scisl", 0);
  Tick(3);
  EXPECT_EQ(P("NvuSpeedValid"), 1.0);
  EXPECT_EQ(S(), held);
  // The copies follow the set values whatever the power.
  Set("SORB_nvu_v51_key_set", 0);
  Set("SORB_nvu_v52_1_in_dig_z", 123.0);
  Tick();
  EXPECT_EQ(P("NvuCurrentZ"), 123.0);
}

// With the preset at 2 (10 km) the turn warning comes when S rises above -12000 m and the set
// change at the tick after S rises above -10000 m.
TEST_F(NavcomplexNvu, TheTurnWarningAndTheLegChangeComeAtThePresetDistances) {
  PowerUpWithPresetTwo();
  Set("SORB_nvu_v52_1_in_dig_s", -12500.0);
  Set("SORB_nvu_v140_zpu_2", 77.0);
  Tick();
  ASSERT_EQ(P("SORB_nvu_smen_trig_1"), 1.0);
  while (S() <= -12000.0) {
    ASSERT_EQ(P("SORB_nvu_smen_trig_2"), 0.0) << S();
    Tick();
  }
  EXPECT_EQ(P("SORB_nvu_smen_trig_2"), 1.0) << S();
  EXPECT_EQ(P("SORB_nvu_smen_trig_1"), 0.0);
  EXPECT_EQ(Published("PP_SOUND_SM_ORT"), 1.0);  // published by the heading system
  while (S() <= -10000.0) {
    ASSERT_EQ(P("SORB_nvu_smena_kompl"), 0.0) << S();
    Tick();
  }
  EXPECT_EQ(P("SORB_nvu_smena_kompl"), 1.0) << S();
  EXPECT_EQ(P("SORB_nvu_smen_trig_2"), 0.0);
  EXPECT_EQ(P("SORB_nvu_rab_kompl"), 0.0);
  Tick();
  EXPECT_EQ(P("SORB_nvu_rab_kompl"), 1.0);
  EXPECT_EQ(P("SORB_nvu_smena_kompl"), 0.0);
  // The data-entry panel took the notice in the same tick: with automatic entry off the leg
  // number advances at once.
  EXPECT_EQ(P("SORB_nvu_smena_kompl_virtnav"), 0.0);
  EXPECT_EQ(P("SORB_c_num"), 1.0);
  EXPECT_EQ(P("NvuSet1Lamp"), 0.0);
  EXPECT_EQ(P("NvuSet2Lamp"), 1.0);
  EXPECT_EQ(P("NvuTrackAngle"), 77.0);  // set 2 drives the outputs now
}

// A short leg after a turn starts within its own turn-warning distance: with the preset at 2
// (10 km) the next leg begins at S -11000 m, 1 km before its anticipation point. The set change
// arms its end, so the warning comes on the first tick S grows and the next change when S rises
// above -10000 m.
TEST_F(NavcomplexNvu, ALegThatStartsWithinItsWarningDistanceWarnsAtOnceAndChanges) {
  PowerUpWithPresetTwo();
  // The working leg's end 10.2 km ahead, its turn warning already given; the next leg on the
  // same track, its end point 1 km beyond this one's, so the standby set follows S - 1000.
  WarnedBeforeTheLegEnd(-10200.0);
  Set("SORB_nvu_v52_2_in_dig_s_p", -1000.0);
  Set("SORB_nvu_v52_2_in_dig_s", -11200.0);
  TicksUntilTheSetsChange();
  ASSERT_EQ(P("SORB_nvu_rab_kompl"), 1.0);
  const double start = P("SORB_nvu_v52_2_in_dig_s");
  EXPECT_NEAR(start, -11000.0, 20.0);
  EXPECT_EQ(P("SORB_nvu_smen_trig_1"), 1.0);
  EXPECT_EQ(P("SORB_nvu_smen_trig_2"), 0.0);
  // The leg after it entered into the new standby set at once.
  Set("SORB_nvu_rez_kompl_vvod", 1);
  // The first tick in the new leg's system compares S with the old leg's S: no warning yet.
  Tick();
  EXPECT_EQ(P("SORB_nvu_smen_trig_2"), 1.0);
  EXPECT_EQ(P("SORB_nvu_smen_trig_1"), 0.0);
  EXPECT_EQ(Published("PP_SOUND_SM_ORT"), 1.0);
  while (P("SORB_nvu_v52_2_in_dig_s") <= -10000.0) {
    ASSERT_EQ(P("SORB_nvu_smena_kompl"), 0.0) << P("SORB_nvu_v52_2_in_dig_s");
    Tick();
  }
  EXPECT_EQ(P("SORB_nvu_smena_kompl"), 1.0);
  Tick();
  EXPECT_EQ(P("SORB_nvu_rab_kompl"), 0.0);
}

// The next leg entered only just before the change: the standby set, 300 m a tick behind its
// converted position, takes over at that position, not where it had got to.
TEST_F(NavcomplexNvu, TheSetTakingOverStartsAtTheConvertedPosition) {
  PowerUpWithPresetTwo();
  WarnedBeforeTheLegEnd(-10200.0);
  // The next leg 60 km long on the same track: the converted S is the working S - 60000.
  Set("SORB_nvu_v52_2_in_dig_s_p", -60000.0);
  Set("SORB_nvu_v52_2_in_dig_s", 0.0);
  const int ticks = TicksUntilTheSetsChange();
  ASSERT_EQ(P("SORB_nvu_rab_kompl"), 1.0);
  EXPECT_LT(ticks * 300.0, 60000.0);  // far too few ticks to catch up
  EXPECT_NEAR(P("SORB_nvu_v52_2_in_dig_s"), -70000.0, 20.0);
  EXPECT_NEAR(P("SORB_nvu_v52_2_in_dig_z"), 0.0, 1e-9);
}

// With automatic entry the next leg reaches the standby set on the 37th tick of a change's
// notice: until the data-entry panel has taken the notice, a leg already past its change point
// holds the change (and keeps the warning), then asks for it on the next tick.
TEST_F(NavcomplexNvu, ALegChangeWaitsForTheNextLegsEntry) {
  PowerUpWithPresetTwo();
  Set("SORB_c_virt_avto", 1);
  // Leg 6 is entered: a row without a start or beacon, so the entry leaves the sets' positions
  // alone; its 10 km anticipation keeps the preset at 2.
  Set("SORB_c_num", 5);
  Set("NvuRoutePointCount", 10);
  Set("NvuRouteTurnAnticipation[6]", 10);
  Set("SORB_nvu_smena_kompl_virtnav", 1);
  WarnedBeforeTheLegEnd(-9000.0);
  for (int i = 1; i <= 37; ++i) {
    Tick();
    ASSERT_EQ(P("SORB_nvu_smena_kompl"), 0.0) << i;
    ASSERT_EQ(P("SORB_nvu_smen_trig_2"), 1.0) << i;
  }
  EXPECT_EQ(P("SORB_nvu_smena_kompl_virtnav"), 0.0);
  EXPECT_EQ(P("SORB_c_num"), 6.0);
  Tick();
  EXPECT_EQ(P("SORB_nvu_smena_kompl"), 1.0);
  Tick();
  EXPECT_EQ(P("SORB_nvu_rab_kompl"), 1.0);
}

// Without automatic entry, after a set change the standby set still holds the leg just left. The
// next change then waits, its warning lit and the working S running on past the change point, for
// the crew's word: the manual set change (the preset turned to -1), "NVU data enter", or
// automatic entry switched on. No key by hand ends the wait, on any control and however long the
// crew waits after it. The word makes one change, into the leg keyed or, by an entry, the route's
// next leg; the leg number advances once, and the sets do not change back.
TEST_F(NavcomplexNvu, AHeldLegChangeComesOnlyOnTheCrewsWord) {
  enum class Word { kPreset, kEnter, kAutomaticEntry };
  const struct {
    const char* what;
    int selector;
    Key key;  // in the wait, before the word
    Word word;
    double track;  // of the leg changed into
  } cases[] = {
      {"standby offset S, then the preset", 1, kCorrectionMinus, Word::kPreset, 0.0},
      {"standby offset Z, then the preset", 2, kCorrectionPlus, Word::kPreset, 0.0},
      {"standby track, then the preset", 0, kSet1TrackPlus, Word::kPreset, 10.0},
      {"working track, then the preset", 0, kSet2TrackPlus, Word::kPreset, 0.0},
      {"standby offset S, then NVU data enter", 1, kCorrectionMinus, Word::kEnter, 45.0},
      {"working beacon S, then NVU data enter", -1, kCorrectionPlus, Word::kEnter, 45.0},
      {"working beacon Z, then NVU data enter", -2, kCorrectionPlus, Word::kEnter, 45.0},
      {"working S, then automatic entry", 3, kCorrectionPlus, Word::kAutomaticEntry, 45.0},
      {"working Z, then automatic entry", 4, kCorrectionPlus, Word::kAutomaticEntry, 45.0},
      {"standby track, then automatic entry", 0, kSet1TrackPlus, Word::kAutomaticEntry, 45.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double s = WaitingOnLegTwo(c.selector);
    Press(c.key);
    Pass(kKeyingWindowTicks + 200);
    StillOnLegTwo();
    EXPECT_EQ(P("SORB_nvu_smen_trig_2"), 1.0);
    EXPECT_EQ(P("SORB_nvu_smena_zhdet"), 1.0);
    EXPECT_GT(P("SORB_nvu_v52_2_in_dig_s"), s + 10000.0);  // 1280 ticks at 197 m/s
    switch (c.word) {
      case Word::kPreset:
        EXPECT_TRUE(ManualSetChange());
        break;
      case Word::kEnter:
      case Word::kAutomaticEntry:
        // Automatic entry needs a route read since the module loaded.
        Set("NvuRouteFileRead", 1);
        Press(c.word == Word::kEnter ? kEnter : kAutoEntry);
        Pass(1);
        StillOnLegTwo();
        Pass(1);
        EXPECT_EQ(P("SORB_nvu_smena_kompl"), 1.0);
        Pass(1);
        EXPECT_EQ(P("SORB_nvu_rab_kompl"), 0.0);
        break;
    }
    EXPECT_EQ(P("NvuTrackAngle"), c.track);
    // Waiting for the leg after it; the leg just left stays behind.
    EXPECT_EQ(P("SORB_nvu_rez_kompl_vvod"), 0.0);
    Pass(300);
    EXPECT_EQ(P("SORB_nvu_rab_kompl"), 0.0);
    EXPECT_EQ(P("SORB_c_num"), 3.0);
  }
}

// The whole next leg keyed by hand at a crew's pace, the same pause between any two keys (the
// selector's moves too), offset pair first or track first: in the change's wait, or from before
// leg 2's change point across it. The change waits through the keying and for as long after it
// as the crew takes, its warning lit once the change point is passed; the crew's word (the manual
// set change) then makes one change, into the leg keyed, and the leg number advances once.
class NavcomplexNvuKeying : public NavcomplexNvu, public ::testing::WithParamInterface<int> {};

TEST_P(NavcomplexNvuKeying, ALegKeyedByHandChangesOnceOnTheCrewsWord) {
  const int pause = GetParam();
  const struct {
    const char* order;
    const std::vector<Key>& keys;
  } orders[] = {{"offsets first", kLegOffsetsFirst}, {"track first", kLegTrackFirst}};
  for (const auto& o : orders) {
    for (bool inTheWait : {true, false}) {
      SCOPED_TRACE(std::string(o.order) + (inTheWait ? ", in the wait" : ", across the change"));
      if (inTheWait) {
        WaitingOnLegTwo(0);
      } else {
        // The change point comes halfway through the keying (197.2 m/s, 10.96 m a tick).
        ChangedOntoLegTwo(0);
        const int ticks = static_cast<int>(o.keys.size()) * pause;
        Set("SORB_nvu_v52_2_in_dig_s", -10000.0 - 10.96 * ticks / 2);
      }
      const double offsetS = P("SORB_nvu_v52_1_in_dig_s_p");
      const double offsetZ = P("SORB_nvu_v52_1_in_dig_z_p");
      KeyAtPace(o.keys, pause, [&](std::size_t i) {
        SCOPED_TRACE(i);
        StillOnLegTwo();
      });
      EXPECT_EQ(P("SORB_nvu_v140_zpu_1"), 30.0);
      Pass(kKeyingWindowTicks + 120);
      StillOnLegTwo();
      EXPECT_GT(P("SORB_nvu_v52_2_in_dig_s"), 0.0);
      EXPECT_EQ(P("SORB_nvu_smen_trig_2"), 1.0);
      EXPECT_EQ(P("SORB_nvu_smena_zhdet"), 1.0);
      EXPECT_TRUE(ManualSetChange());
      EXPECT_EQ(P("SORB_c_num"), 3.0);
      EXPECT_EQ(P("NvuTrackAngle"), 30.0);
      EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_s_p"), offsetS - 8000.0);
      EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_z_p"), offsetZ + 1000.0);
      Pass(300);
      EXPECT_EQ(P("SORB_nvu_rab_kompl"), 0.0);
      EXPECT_EQ(P("SORB_c_num"), 3.0);
    }
  }
}

// Half a second, six seconds and half a minute between two keys.
INSTANTIATE_TEST_SUITE_P(Pauses, NavcomplexNvuKeying, ::testing::Values(9, 108, 540));

// A leg keyed by hand well before its change point is the leg the crew meant: its last key a
// minute (1080 ticks) or more before the change is due, the change comes there by itself, as after
// an entry, into the leg keyed; a tick later, the change waits for the crew's word. A track keyed
// alone is a whole leg when the standby set already holds the next leg's end point, as on a
// zigzag route whose legs two apart have the same length and start Z.
TEST_F(NavcomplexNvu, ALegKeyedAMinuteBeforeItsChangePointIsChangedIntoThere) {
  const std::vector<Key> whole = {kSelectorUp, kCorrectionMinus, kSelectorDown, kSet1TrackPlus};
  const std::vector<Key> trackAlone = {kSet1TrackPlus};
  const struct {
    const char* what;
    const std::vector<Key>& keys;
    double offsetS, offsetZ;  // set 1's pair before the keying (m)
    int ticksToDue;           // from the last key to the tick the change is due
    bool waits;
  } cases[] = {
      {"offsets and track, a minute before", whole, -30000.0, 0.0, 1080, false},
      {"offsets and track, a tick later", whole, -30000.0, 0.0, 1079, true},
      {"the track alone on a zigzag route, a minute before", trackAlone, -40000.0, 2000.0, 1080,
       false},
      {"the track alone on a zigzag route, a tick later", trackAlone, -40000.0, 2000.0, 1079, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChangedOntoLegTwo(0);
    Set("SORB_nvu_v52_2_in_dig_s", -40000.0);
    Set("SORB_nvu_v52_1_in_dig_s_p", c.offsetS);
    Set("SORB_nvu_v52_1_in_dig_z_p", c.offsetZ);
    KeyAtPace(c.keys, 9, [](std::size_t) {});
    const double offsetS = P("SORB_nvu_v52_1_in_dig_s_p");
    ASSERT_EQ(offsetS, &c.keys == &whole ? c.offsetS - 2000.0 : c.offsetS);
    // Leg 2's S, after a minute's flight still 18 km before the change point, set to reach it
    // (-10000 m) exactly on the tick the change is due (9 ticks have passed since the last key).
    Pass(c.ticksToDue - 10);
    ASSERT_LT(P("SORB_nvu_v52_2_in_dig_s"), -20000.0);
    ASSERT_EQ(P("SORB_nvu_smen_trig_1"), 1.0);
    EXPECT_EQ(P("SORB_nvu_rez_kompl_vvod"), 0.0);
    Set("SORB_nvu_v52_2_in_dig_s", -10006.0);
    Pass(1);
    ASSERT_GT(P("SORB_nvu_v52_2_in_dig_s"), -10000.0);
    EXPECT_EQ(P("SORB_nvu_smena_kompl"), c.waits ? 0.0 : 1.0);
    EXPECT_EQ(P("SORB_nvu_smena_zhdet"), c.waits ? 1.0 : 0.0);
    if (c.waits) {
      Pass(kKeyingWindowTicks + 120);
      StillOnLegTwo();
      EXPECT_EQ(P("SORB_nvu_smen_trig_2"), 1.0);
      EXPECT_TRUE(ManualSetChange());
    } else {
      EXPECT_EQ(P("SORB_nvu_rez_kompl_vvod"), 1.0);
      Pass(1);
      EXPECT_EQ(P("SORB_nvu_rab_kompl"), 0.0);
    }
    EXPECT_EQ(P("SORB_c_num"), 3.0);
    EXPECT_EQ(P("NvuTrackAngle"), 10.0);
    EXPECT_EQ(P("NvuBeaconS"), offsetS);
    EXPECT_EQ(P("NvuBeaconZ"), c.offsetZ);
    Pass(300);
    EXPECT_EQ(P("SORB_nvu_rab_kompl"), 0.0);
    EXPECT_EQ(P("SORB_c_num"), 3.0);
  }
}

// Nothing ends a keying but the crew's word: neither a loss of the computer's power in the middle
// of it (while nothing can be keyed), short or longer than the minute after a key, nor a pause of
// the simulation. The minute after a key counts only the ticks in which the crew could key and the
// aircraft moved on, so a change point that comes soon after the keying in the aircraft's flight
// finds the change waiting; in the change's wait, the change waits on. Either way the crew's word
// then makes one change, into the whole leg keyed.
TEST_F(NavcomplexNvu, NeitherAPowerLossNorAPauseInAKeyingEndsIt) {
  enum class Break { kPowerLoss, kPause };
  const struct {
    const char* what;
    Break kind;
    int ticks;
  } breaks[] = {
      {"a power loss of 4.3 s", Break::kPowerLoss, 77},
      {"a power loss of two minutes", Break::kPowerLoss, 2160},
      {"a pause of two minutes", Break::kPause, 2160},
  };
  const std::vector<Key> firstHalf(kLegOffsetsFirst.begin(), kLegOffsetsFirst.begin() + 6);
  const std::vector<Key> secondHalf(kLegOffsetsFirst.begin() + 6, kLegOffsetsFirst.end());
  for (const auto& b : breaks) {
    for (bool inTheWait : {true, false}) {
      SCOPED_TRACE(std::string(b.what) + (inTheWait ? ", in the wait" : ", before the change"));
      if (inTheWait) {
        WaitingOnLegTwo(0);
      } else {
        // The change point 300 ticks of flight after the keying's last key.
        ChangedOntoLegTwo(0);
        Set("SORB_nvu_v52_2_in_dig_s", -10000.0 - 10.96 * (12 * 9 + 300));
      }
      KeyAtPace(firstHalf, 9, [&](std::size_t) { StillOnLegTwo(); });
      const double s = P("SORB_nvu_v52_2_in_dig_s");
      if (b.kind == Break::kPowerLoss) {
        WriteSlot(109, 0.0);  // main DC power, taken at the end of the tick
        Pass(1);
        Pass(b.ticks);
        EXPECT_EQ(P("NvuPowered"), 0.0);
        WriteSlot(109, 1.0);
      } else {
        host().SetPaused(true);
        Pass(b.ticks);
        host().SetPaused(false);
      }
      Pass(2);
      ASSERT_EQ(P("NvuPowered"), 1.0);
      EXPECT_NEAR(P("SORB_nvu_v52_2_in_dig_s"), s, 40.0);  // it stood still meanwhile
      StillOnLegTwo();
      KeyAtPace(secondHalf, 9, [&](std::size_t) { StillOnLegTwo(); });
      Pass(kKeyingWindowTicks + 120);
      StillOnLegTwo();
      EXPECT_GT(P("SORB_nvu_v52_2_in_dig_s"), -10000.0);
      EXPECT_EQ(P("SORB_nvu_smen_trig_2"), 1.0);
      EXPECT_EQ(P("SORB_nvu_smena_zhdet"), 1.0);
      EXPECT_TRUE(ManualSetChange());
      EXPECT_EQ(P("SORB_c_num"), 3.0);
      EXPECT_EQ(P("NvuTrackAngle"), 30.0);
    }
  }
}

// The crew's word for a leg entered from the route file and then corrected by hand within the
// minute before its change point, on leg 1 and on leg 2. A route of four 40 km legs at 000, 045,
// 090 and 135 degrees, 10 km anticipation at the ends of the first three (preset 2), is read from
// file 1 and leg 1 entered over its start ("File reading", "NVU data enter"); automatic entry then
// switched on, or left off. On leg 2 the next leg came by automatic entry, or by "NVU data enter".
class NavcomplexNvuWord : public NavcomplexNvu {
 protected:
  static constexpr double kTracks[] = {0.0, 0.0, 45.0, 90.0, 135.0};  // by leg, 1..4
  static constexpr double kCorrection = 0.1;  // one left step of a track setter, degrees

  // "File reading" on the data-entry panel.
  const Key kFileRead = {"VirtNav", 290, 20, kLeft};
  // One left step of the standby set's track setter: set 2's on leg 1, set 1's on leg 2.
  const Key kSet1TrackStep = {"NVU_V140_Pult", 250, 160, kLeft};
  const Key kSet2TrackStep = {"NVU_V140_Pult", 250, 305, kLeft};

  static std::string WordRoute() {
    const testing::RouteFile file(5, 0.0,
                                  {{0.0, 40.0, kTracks[1], 0, 0, 0, 0, 10.0},
                                   {0.0, 40.0, kTracks[2], 0, 0, 0, 0, 10.0},
                                   {0.0, 40.0, kTracks[3], 0, 0, 0, 0, 10.0},
                                   {0.0, 40.0, kTracks[4]}});
    return file.bytes();
  }

  // Loaded afresh with the panels open and powered up (the preset at 0): the route read and leg
  // 1 entered, automatic entry then switched on when `automatic`. For `leg` 2 the sets then
  // change over at leg 1's change point, and leg 3 comes into the standby set (set 1) by
  // automatic entry or by "NVU data enter".
  void OnLegEntered(int leg, bool automatic) {
    ASSERT_NO_FATAL_FAILURE(ReloadedWithPanels());
    PowerUp();
    SetFlight("fresh.flt");  // none saved: nothing restored at the seventh tick
    WriteFile("gauges\\Vk730m_cfg\\nvu_dat_1.dat", WordRoute());
    Press(kFileRead);
    Pass(1);
    ASSERT_EQ(P("NvuRouteFileRead"), 1.0);
    Press(kEnter);
    Pass(2);  // entered, then armed at the computer's next run
    ASSERT_EQ(P("SORB_nvu_smen_trig_1"), 1.0);
    ASSERT_EQ(P("SORB_nvu_v140_zpu_2"), kTracks[2]);
    ASSERT_EQ(P("SORB_nvu_v51_per_lbu"), 2.0);
    if (automatic) Press(kAutoEntry);
    if (leg == 2) {
      Set("SORB_nvu_v52_1_in_dig_s", -10100.0);
      ASSERT_LT(TicksUntilTheSetsChange(), 100);
      Set("SORB_tks_ga_1_pos", kTracks[2]);  // the aircraft on leg 2's heading
      if (automatic) {
        Pass(37);
      } else {
        Press(kEnter);
        Pass(1);
      }
      ASSERT_EQ(P("SORB_c_num"), 2.0);
    }
    ASSERT_EQ(P("SORB_nvu_rab_kompl"), leg == 2 ? 1.0 : 0.0);
    ASSERT_EQ(StandbyTrack(), kTracks[leg + 1]);
    ASSERT_EQ(P("SORB_nvu_rez_kompl_vvod"), 1.0);
  }
  // The standby set's track as it stands (the computer's copy is made at its next run).
  double StandbyTrack() {
    return P(P("SORB_nvu_rab_kompl") == 1.0 ? "SORB_nvu_v140_zpu_1" : "SORB_nvu_v140_zpu_2");
  }
  double WorkingS() {
    return P(P("SORB_nvu_rab_kompl") == 1.0 ? "SORB_nvu_v52_2_in_dig_s"
                                            : "SORB_nvu_v52_1_in_dig_s");
  }

  // Half a minute before the change point of `leg` the crew corrects the standby set's track by
  // one step; the change then waits for the word, and the aircraft flies on 200 ticks into the
  // wait.
  void CorrectedAndWaiting(int leg) {
    Press(leg == 1 ? kSet2TrackStep : kSet1TrackStep);
    EXPECT_NEAR(StandbyTrack(), kTracks[leg + 1] + kCorrection, 1e-9);
    Set(leg == 1 ? "SORB_nvu_v52_1_in_dig_s" : "SORB_nvu_v52_2_in_dig_s", -10000.0 - 5800.0);
    int ticks = 0;
    while (P("SORB_nvu_smena_zhdet") == 0.0 && ++ticks < kKeyingWindowTicks) {
      Pass(1);
      ASSERT_EQ(P("SORB_nvu_smena_kompl"), 0.0);
    }
    EXPECT_GT(ticks, 500);
    EXPECT_LT(ticks, 560);
    Pass(200);
    StillWaiting(leg);
  }
  // The change of `leg` waits, the turn warning lit, the leg corrected by hand on standby.
  void StillWaiting(int leg, testbed::Where where = {}) {
    EXPECT_EQ(P("SORB_nvu_rab_kompl", where), leg == 2 ? 1.0 : 0.0) << where.line;
    EXPECT_EQ(P("SORB_nvu_smena_kompl", where), 0.0) << where.line;
    EXPECT_EQ(P("SORB_nvu_smena_zhdet", where), 1.0) << where.line;
    EXPECT_EQ(P("SORB_nvu_smen_trig_2", where), 1.0) << where.line;
    EXPECT_EQ(P("SORB_c_num", where), leg) << where.line;
    EXPECT_GT(WorkingS(), -10000.0) << where.line;
    EXPECT_NEAR(StandbyTrack(), kTracks[leg + 1] + kCorrection, 1e-9) << where.line;
  }
  // An entry given as the word: "NVU data enter", or automatic entry switched on (when it is on,
  // off first, the change of `leg` still waiting a second later).
  void EntryWord(bool enter, bool automatic, int leg) {
    if (enter) {
      Press(kEnter);
      return;
    }
    if (automatic) {
      Press(kAutoEntry);
      Pass(18);
      StillWaiting(leg);
    }
    Press(kAutoEntry);
  }
  // Main DC power off (taken at the end of the tick), "NVU data auto enter" pressed `presses`
  // times while the computer is unpowered, and 100 ticks flown so.
  void AutoEntryPressedUnpowered(int presses) {
    WriteSlot(109, 0.0);
    Pass(2);
    ASSERT_EQ(P("NvuPowered"), 0.0);
    for (int i = 0; i < presses; ++i) Press(kAutoEntry);
    Pass(100);
  }
  // The manual set change from the preset at 2: down to 0 (the change armed), on to -1, where
  // the change is asked for at the first tick (and served at the next), and straight back to 2.
  void PresetWord() {
    ASSERT_EQ(P("SORB_nvu_v51_per_lbu"), 2.0);
    Press(kPresetDown);
    Press(kPresetDown);
    Pass(1);
    Press(kPresetDown);
    Pass(1);
    EXPECT_EQ(P("SORB_nvu_smena_kompl"), 1.0);
    for (int step = 0; step < 3; ++step) Press(kPresetUp);
  }
};

// Each of the crew's three words ends the wait however the standby set was filled, and makes one
// change, into the leg keyed by the manual set change, into the route's next leg by an entry:
// "NVU data enter" with automatic entry off, automatic entry switched on (with it on, off and on
// again). With automatic entry on, "NVU data enter" does nothing. Given on leg 1, an entry leaves
// the working set where the aircraft flies: the change comes from there, not from leg 1's start.
TEST_F(NavcomplexNvuWord, EveryWordEndsTheWaitOfALegEnteredAndCorrectedByHand) {
  enum class Word { kPreset, kEnter, kAutomaticEntry };
  const struct {
    const char* what;
    bool automatic;  // automatic entry on throughout
    Word word;
  } words[] = {
      {"automatic entry off, the preset", false, Word::kPreset},
      {"automatic entry off, NVU data enter", false, Word::kEnter},
      {"automatic entry switched on late", false, Word::kAutomaticEntry},
      {"automatic entry on, the preset", true, Word::kPreset},
      {"automatic entry on, switched off and on", true, Word::kAutomaticEntry},
  };
  for (int leg : {1, 2}) {
    for (const auto& w : words) {
      SCOPED_TRACE(std::string(w.what) + " on leg " + std::to_string(leg));
      OnLegEntered(leg, w.automatic);
      CorrectedAndWaiting(leg);
      if (w.automatic) {
        // Not a word while automatic entry is on.
        Press(kEnter);
        EXPECT_EQ(P("NvuEntryRequest"), 0.0);
        Pass(100);
        StillWaiting(leg);
      }
      const double working = P("SORB_nvu_rab_kompl");
      switch (w.word) {
        case Word::kPreset:
          PresetWord();
          break;
        case Word::kEnter:
        case Word::kAutomaticEntry:
          EntryWord(w.word == Word::kEnter, w.automatic, leg);
          // The entry at the next tick, the change asked for at the one after.
          for (int tick = 1; tick <= 2; ++tick) {
            Pass(1);
            EXPECT_GT(WorkingS(), -10000.0) << tick;
          }
          EXPECT_EQ(P("SORB_nvu_smena_zhdet"), 0.0);
          EXPECT_EQ(P("SORB_nvu_smena_kompl"), 1.0);
          break;
      }
      // The new working set takes over where the aircraft is: at the position converted into its
      // system at the tick the change was asked for (and one tick's flight on), less than 47 km
      // before its end point (the change point itself converted); from leg 1's start it would
      // be 68 km.
      const double converted = P("NvuStandbyTargetS");
      EXPECT_GT(converted, -47100.0);
      Pass(1);
      EXPECT_NE(P("SORB_nvu_rab_kompl"), working);
      const double keyed = w.word == Word::kPreset ? kCorrection : 0.0;
      EXPECT_NEAR(P("NvuTrackAngle"), kTracks[leg + 1] + keyed, 1e-9);
      EXPECT_NEAR(P("NvuCurrentS"), converted, 12.0);
      // Automatic entry then enters the leg after it, with the leg number; without it the number
      // advanced at the change, and the standby set waits for the crew's entry.
      Pass(60);
      EXPECT_NE(P("SORB_nvu_rab_kompl"), working);
      EXPECT_EQ(P("SORB_c_num"), leg + 1);
      const bool automaticNow = w.automatic || w.word == Word::kAutomaticEntry;
      EXPECT_EQ(P("SORB_nvu_rez_kompl_vvod"), automaticNow ? 1.0 : 0.0);
      if (automaticNow) {
        EXPECT_EQ(StandbyTrack(), kTracks[leg + 2]);
      }
      EXPECT_EQ(P("SORB_nvu_v51_per_lbu"), 2.0);
    }
  }
}

// A flight restored in the wait, its route file not read again since the module loaded: the route
// tables are empty, so "NVU data enter" and automatic entry switched on (from off, or off and on)
// enter nothing, neither the standby set nor the preset, and the change waits on; the manual set
// change then changes into the leg as the crew corrected it.
TEST_F(NavcomplexNvuWord, WithoutAReadSinceLoadingOnlyThePresetEndsTheWait) {
  enum class Word { kNone, kEnter, kAutomaticEntry };
  const struct {
    const char* what;
    bool automatic;
    Word word;  // given first, to no effect
  } words[] = {
      {"automatic entry off, the preset", false, Word::kNone},
      {"automatic entry off, NVU data enter", false, Word::kEnter},
      {"automatic entry switched on", false, Word::kAutomaticEntry},
      {"automatic entry on, the preset", true, Word::kNone},
      {"automatic entry on, switched off and on", true, Word::kAutomaticEntry},
  };
  for (const auto& w : words) {
    SCOPED_TRACE(w.what);
    OnLegEntered(2, w.automatic);
    CorrectedAndWaiting(2);
    const std::string flight = "word" + std::to_string(&w - words) + ".flt";
    SetFlight(flight);
    SaveFlight(flight);
    ASSERT_NO_FATAL_FAILURE(ReloadedWithPanels());
    PowerUp();
    Pass(7 + 18 + 2);  // the state restored at the seventh tick, then a second's hold
    ASSERT_EQ(P("PanelStateLoadDone"), 1.0);
    EXPECT_EQ(P("NvuRouteFileRead"), 0.0);
    EXPECT_EQ(P("SORB_c_virt_avto"), w.automatic ? 1.0 : 0.0);
    StillWaiting(2);
    if (w.word != Word::kNone) {
      EntryWord(w.word == Word::kEnter, w.automatic, 2);
      Pass(100);
      StillWaiting(2);
      EXPECT_EQ(P("NvuStandbyOffsetS"), -40000.0);
      EXPECT_EQ(P("SORB_nvu_v51_per_lbu"), 2.0);
      EXPECT_EQ(P("SORB_virt_n_rsbn_kanal"), 0.0);
    }
    PresetWord();
    Pass(1);
    EXPECT_EQ(P("SORB_nvu_rab_kompl"), 0.0);
    EXPECT_NEAR(P("NvuTrackAngle"), kTracks[3] + kCorrection, 1e-9);
    // The leg number advances (with automatic entry on its 37th tick), but nothing is entered:
    // the standby set holds the leg just left, the preset stays.
    Pass(40);
    EXPECT_EQ(P("SORB_nvu_rab_kompl"), 0.0);
    EXPECT_EQ(P("SORB_c_num"), 3.0);
    EXPECT_EQ(P("SORB_nvu_rez_kompl_vvod"), 0.0);
    EXPECT_EQ(StandbyTrack(), kTracks[2]);
    EXPECT_EQ(P("SORB_nvu_v51_per_lbu"), 2.0);
  }
}

// Automatic entry switched off and on between two ticks while the data-entry panel has still to
// take the notice of a leg change (leg 2 taking over already past its own change point, which then
// waits): no word, which would enter the leg number not yet advanced, leg 1, whose beacon would go
// into leg 2's working set; the automatic entry that comes with the next leg's number ends the
// wait, and the change goes on to leg 3.
TEST_F(NavcomplexNvuWord, AutomaticEntrySwitchedOffAndOnBeforeItsEntryIsNoWord) {
  OnLegEntered(1, true);
  Set("SORB_nvu_v52_1_in_dig_s", -10100.0);
  ASSERT_LT(TicksUntilTheSetsChange(), 100);
  Set("SORB_nvu_v52_2_in_dig_s", -9000.0);
  Pass(2);
  ASSERT_EQ(P("SORB_nvu_smena_zhdet"), 1.0);
  ASSERT_EQ(P("SORB_nvu_smena_kompl_virtnav"), 1.0);
  Press(kAutoEntry);
  Press(kAutoEntry);
  EXPECT_EQ(P("NvuEntryRequest"), 0.0);
  Pass(40);
  EXPECT_EQ(P("SORB_c_num"), 2.0);
  EXPECT_EQ(P("SORB_nvu_rab_kompl"), 0.0);
  EXPECT_EQ(P("NvuTrackAngle"), kTracks[3]);
}

// The crew's word given as soon as the turn lamp lights, 1, 4 and 8 s after it and before the
// change point (12 km before the leg's end, 10 km anticipation: the lamp lights 10 s before it),
// on leg 1 and on leg 2: the standby set entered and then corrected by hand, entered and left
// (leg 2's by automatic entry), or keyed by hand without an entry (leg 2 with automatic entry off,
// the standby set still holding leg 1). An entry word ("NVU data enter", automatic entry switched
// on, with it on off and on again) puts the route's next leg into the standby set, the lamp stays
// lit, the working set flies on where it is (on leg 1 too: not back to the leg's start), and the
// change comes at the change point into that leg; the preset word changes at once into the
// standby set as it stands. One change either way, and the leg number advances once.
TEST_F(NavcomplexNvuWord, AWordFromTheTurnLampOnEndsTheLegBeforeItsChangePoint) {
  enum class Standby { kCorrected, kEntered, kKeyed };
  enum class Word { kPreset, kEnter, kAutomaticEntry };
  const struct {
    const char* what;
    Standby standby;
    bool automatic;  // automatic entry on throughout
    Word word;
  } words[] = {
      {"corrected, automatic entry off, the preset", Standby::kCorrected, false, Word::kPreset},
      {"corrected, automatic entry off, NVU data enter", Standby::kCorrected, false, Word::kEnter},
      {"corrected, automatic entry switched on", Standby::kCorrected, false, Word::kAutomaticEntry},
      {"corrected, automatic entry on, the preset", Standby::kCorrected, true, Word::kPreset},
      {"corrected, automatic entry off and on", Standby::kCorrected, true, Word::kAutomaticEntry},
      {"entered, automatic entry off, NVU data enter", Standby::kEntered, false, Word::kEnter},
      {"entered, automatic entry on, the preset", Standby::kEntered, true, Word::kPreset},
      {"entered, automatic entry off and on", Standby::kEntered, true, Word::kAutomaticEntry},
      {"keyed, the preset", Standby::kKeyed, false, Word::kPreset},
      {"keyed, NVU data enter", Standby::kKeyed, false, Word::kEnter},
      {"keyed, automatic entry switched on", Standby::kKeyed, false, Word::kAutomaticEntry},
  };
  for (int leg : {1, 2}) {
    for (const auto& w : words) {
      if (w.standby == Standby::kKeyed && leg == 1) continue;  // leg 1 comes by an entry
      for (int seconds : {1, 4, 8}) {
        SCOPED_TRACE(std::string(w.what) + " on leg " + std::to_string(leg) + ", " +
                     std::to_string(seconds) + " s after the lamp");
        // The working set 16 km before the leg's end, on its great circle.
        const std::string set = leg == 1 ? "SORB_nvu_v52_1_in_dig_" : "SORB_nvu_v52_2_in_dig_";
        double keyedTrack = kTracks[leg + 1];
        if (w.standby == Standby::kKeyed) {
          // Leg 1 entered, the sets changed over at its change point with automatic entry off and
          // nothing entered since: the standby set (set 1) holds leg 1; leg 3's track keyed.
          OnLegEntered(1, false);
          Set("SORB_nvu_v52_1_in_dig_s", -10100.0);
          ASSERT_LT(TicksUntilTheSetsChange(), 100);
          ASSERT_EQ(P("SORB_nvu_rez_kompl_vvod"), 0.0);
          Set("SORB_tks_ga_1_pos", kTracks[2]);  // the aircraft on leg 2's heading
          Set(set + "s", -16000.0);
          Set(set + "z", 0.0);
          for (int step = 0; step < 8; ++step) Press(kSet1TrackPlus);
          keyedTrack = kTracks[1] + 80.0;
        } else {
          OnLegEntered(leg, w.automatic);
          Set(set + "s", -16000.0);
          Set(set + "z", 0.0);
          if (w.standby == Standby::kCorrected) {
            Press(leg == 1 ? kSet2TrackStep : kSet1TrackStep);
            keyedTrack += kCorrection;
          }
        }
        const double working = P("SORB_nvu_rab_kompl");
        int ticks = 0;
        while (P("SORB_nvu_smen_trig_2") == 0.0 && ++ticks < 500) Pass(1);
        ASSERT_LT(ticks, 500);
        Pass(18 * seconds);
        ASSERT_LT(WorkingS(), -10000.0);
        ASSERT_EQ(P("SORB_nvu_rab_kompl"), working);
        EXPECT_EQ(P("SORB_nvu_smena_zhdet"), 0.0);
        EXPECT_EQ(P("SORB_c_num"), leg);
        if (w.word == Word::kPreset) {
          PresetWord();
          Pass(1);
          EXPECT_NE(P("SORB_nvu_rab_kompl"), working);
          EXPECT_NEAR(P("NvuTrackAngle"), keyedTrack, 1e-9);
        } else {
          if (w.word == Word::kEnter) {
            Press(kEnter);
          } else {
            if (w.automatic) Press(kAutoEntry);
            Press(kAutoEntry);
          }
          // Entered at the next tick: the route's next leg on standby, the lamp lit, the working
          // set flying on; the change at the tick the change point is passed.
          double s = WorkingS();
          Pass(1);
          EXPECT_EQ(StandbyTrack(), kTracks[leg + 1]);
          EXPECT_EQ(P("SORB_nvu_rez_kompl_vvod"), 1.0);
          EXPECT_EQ(P("SORB_nvu_rez_kompl_okno"), 0.0);
          int flown = 0;
          while (P("SORB_nvu_smena_kompl") == 0.0 && ++flown < 300) {
            ASSERT_EQ(P("SORB_nvu_smen_trig_2"), 1.0) << flown;
            ASSERT_GT(WorkingS(), s) << flown;
            s = WorkingS();
            Pass(1);
          }
          EXPECT_GT(WorkingS(), -10000.0);
          EXPECT_LT(WorkingS(), -10000.0 + 11.0);
          // The new working set takes over at the change point converted into leg 2's system,
          // 40 km + 10 km x cos 45 before its end point.
          const double converted = P("NvuStandbyTargetS");
          EXPECT_NEAR(converted, -47071.0, 40.0);
          Pass(1);
          EXPECT_NE(P("SORB_nvu_rab_kompl"), working);
          EXPECT_EQ(P("NvuTrackAngle"), kTracks[leg + 1]);
          EXPECT_NEAR(P("NvuCurrentS"), converted, 12.0);
        }
        Pass(60);
        EXPECT_NE(P("SORB_nvu_rab_kompl"), working);
        EXPECT_EQ(P("SORB_c_num"), leg + 1);
      }
    }
  }
}

// A power loss in the wait of a leg entered and then corrected by hand, on leg 1 and on leg 2,
// automatic entry off or on: switched on while the computer is unpowered (from off, or off and on
// again) it is the crew's word once power returns: the route's next leg is entered at the first
// powered tick and the change comes at the next. Switched on and off again, or on throughout, it
// is no word, and the change waits on after power returns.
TEST_F(NavcomplexNvuWord, AutomaticEntrySwitchedOnWithoutPowerIsTheWordWhenPowerReturns) {
  const struct {
    const char* what;
    bool automatic;  // automatic entry on throughout
    int presses;     // of "NVU data auto enter" without power
    bool word;
  } cases[] = {
      {"switched on", false, 1, true},
      {"switched off and on", true, 2, true},
      {"switched on and off", false, 2, false},
      {"on throughout", true, 0, false},
  };
  for (int leg : {1, 2}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " on leg " + std::to_string(leg));
      OnLegEntered(leg, c.automatic);
      CorrectedAndWaiting(leg);
      const double working = P("SORB_nvu_rab_kompl");
      ASSERT_NO_FATAL_FAILURE(AutoEntryPressedUnpowered(c.presses));
      StillWaiting(leg);
      WriteSlot(109, 1.0);
      const double s = WorkingS();
      int ticks = 0;
      while (P("NvuPowered") == 0.0 && ++ticks < 5) Pass(1);
      ASSERT_LT(ticks, 5);
      if (c.word) {
        // Entered at the first powered tick, the change asked for at the next and served at the
        // one after, from where the aircraft flies.
        EXPECT_EQ(P("SORB_nvu_smena_zhdet"), 0.0);
        EXPECT_EQ(P("SORB_nvu_rez_kompl_vvod"), 1.0);
        EXPECT_EQ(StandbyTrack(), kTracks[leg + 1]);
        Pass(1);
        EXPECT_EQ(P("SORB_nvu_smena_kompl"), 1.0);
        EXPECT_GT(WorkingS(), s);
        Pass(1);
        EXPECT_NE(P("SORB_nvu_rab_kompl"), working);
        EXPECT_EQ(P("NvuTrackAngle"), kTracks[leg + 1]);
        Pass(60);
        EXPECT_NE(P("SORB_nvu_rab_kompl"), working);
        EXPECT_EQ(P("SORB_c_num"), leg + 1);
      } else {
        Pass(200);
        StillWaiting(leg);
      }
    }
  }
}

// With automatic entry on, the arrival-meridian toggle 1 to 36 ticks after a leg change, while
// the leg number still reads the leg left (its entry that of that leg): after leg 1's change it
// does not put the new working set back at leg 1's start, as after leg 2's; the automatic entry
// with the next leg's number then enters the leg after it, and the aircraft flies on along the
// leg changed into.
TEST_F(NavcomplexNvuWord, TheMeridianToggleJustAfterAChangeRestartsNoLeg) {
  const Key meridian = {"VirtNav", 420, 95, kLeft};
  for (int leg : {1, 2}) {
    for (int after = 1; after <= 36; ++after) {
      SCOPED_TRACE("leg " + std::to_string(leg) + ", " + std::to_string(after) + " ticks");
      OnLegEntered(leg, true);
      // The working set 100 m before the change point, on the leg's great circle.
      const std::string set = leg == 1 ? "SORB_nvu_v52_1_in_dig_" : "SORB_nvu_v52_2_in_dig_";
      Set(set + "s", -10100.0);
      Set(set + "z", 0.0);
      const double working = P("SORB_nvu_rab_kompl");
      int ticks = 0;
      while (P("SORB_nvu_rab_kompl") == working && ++ticks < 100) Pass(1);
      ASSERT_LT(ticks, 100);
      Set("SORB_tks_ga_1_pos", kTracks[leg + 1]);  // the aircraft on the new leg's heading
      const double s = WorkingS();
      EXPECT_NEAR(s, -47071.0, 40.0);
      Pass(after - 1);
      ASSERT_EQ(P("SORB_c_num"), leg);
      Press(meridian);
      Pass(40);
      EXPECT_EQ(P("SORB_c_num"), leg + 1);
      EXPECT_EQ(P("NvuTrackAngle"), kTracks[leg + 1]);
      EXPECT_GT(WorkingS(), s);
      EXPECT_LT(WorkingS(), s + (after + 40) * 11.0);
      EXPECT_EQ(StandbyTrack(), kTracks[leg + 2]);
      EXPECT_EQ(P("SORB_nvu_rez_kompl_vvod"), 1.0);
    }
  }
}

// The crew lowers the turn-anticipation preset one step a second after the turn lamp lights (the
// warning re-arms and the lamp goes dark until the nearer anticipation point comes), then gives
// "NVU data enter" 1 to 8 s later, the standby set corrected by hand within the minute so that a
// wait would come. On leg 1 as on leg 2 the entry is the word: the working set flies on where it
// is (on leg 1 not back at the leg's start, 40 km behind), the route's next leg goes into the
// standby set with its preset, and the change comes at the change point into it. Before the lamp
// has first lit, an entry on leg 1 still puts it back at its start.
TEST_F(NavcomplexNvuWord, OnceTheLampHasLitAnEntryRestartsNoLeg) {
  for (int leg : {1, 2}) {
    for (int seconds : {1, 3, 8}) {
      SCOPED_TRACE("leg " + std::to_string(leg) + ", the entry " + std::to_string(seconds) +
                   " s after the preset step");
      OnLegEntered(leg, false);
      const std::string set = leg == 1 ? "SORB_nvu_v52_1_in_dig_" : "SORB_nvu_v52_2_in_dig_";
      Set(set + "s", -16000.0);
      Set(set + "z", 0.0);
      Press(leg == 1 ? kSet2TrackStep : kSet1TrackStep);
      const double working = P("SORB_nvu_rab_kompl");
      int ticks = 0;
      while (P("SORB_nvu_smen_trig_2") == 0.0 && ++ticks < 500) Pass(1);
      ASSERT_LT(ticks, 500);
      Pass(18);
      Press(kPresetDown);
      Pass(2);
      EXPECT_EQ(P("SORB_nvu_v51_per_lbu"), 1.0);
      EXPECT_EQ(P("SORB_nvu_smen_trig_2"), 0.0);  // the lamp dark again
      Pass(18 * seconds);
      ASSERT_EQ(P("SORB_nvu_smen_trig_2"), 0.0);
      ASSERT_EQ(P("SORB_c_num"), leg);
      double s = WorkingS();
      ASSERT_LT(s, -10000.0);
      Press(kEnter);
      Pass(1);
      EXPECT_GT(WorkingS(), s);
      EXPECT_EQ(StandbyTrack(), kTracks[leg + 1]);
      EXPECT_EQ(P("SORB_nvu_rez_kompl_vvod"), 1.0);
      EXPECT_EQ(P("SORB_nvu_v51_per_lbu"), 2.0);
      int flown = 0;
      while (P("SORB_nvu_smena_kompl") == 0.0 && ++flown < 300) {
        ASSERT_GT(WorkingS(), s) << flown;
        s = WorkingS();
        Pass(1);
      }
      EXPECT_GT(WorkingS(), -10000.0);
      EXPECT_LT(WorkingS(), -10000.0 + 11.0);
      Pass(1);
      EXPECT_NE(P("SORB_nvu_rab_kompl"), working);
      EXPECT_EQ(P("NvuTrackAngle"), kTracks[leg + 1]);
      EXPECT_NEAR(P("NvuCurrentS"), -47071.0, 40.0);
      EXPECT_EQ(P("SORB_c_num"), leg + 1);
    }
  }
  SCOPED_TRACE("before the lamp");
  OnLegEntered(1, false);
  Set("SORB_nvu_v52_1_in_dig_s", -16000.0);
  Pass(18);
  ASSERT_EQ(P("SORB_nvu_smen_trig_2"), 0.0);
  Press(kEnter);
  Pass(1);
  EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_s"), -40000.0);
}

// That the lamp has lit on leg 1 is kept with the flight: restored with the lamp dark after a
// preset step, the route file read again, "NVU data enter" is still the word and no restart.
TEST_F(NavcomplexNvuWord, ALampLitOnLegOneIsKeptWithTheFlight) {
  OnLegEntered(1, false);
  Set("SORB_nvu_v52_1_in_dig_s", -16000.0);
  int ticks = 0;
  while (P("SORB_nvu_smen_trig_2") == 0.0 && ++ticks < 500) Pass(1);
  ASSERT_LT(ticks, 500);
  Press(kPresetDown);
  Pass(2);
  ASSERT_EQ(P("SORB_nvu_smen_trig_2"), 0.0);
  SetFlight("lamp.flt");
  SaveFlight("lamp.flt");
  ASSERT_NO_FATAL_FAILURE(ReloadedWithPanels());
  PowerUp();
  Pass(7 + 2);
  ASSERT_EQ(P("PanelStateLoadDone"), 1.0);
  EXPECT_EQ(P("SORB_nvu_predupr_1"), 1.0);
  WriteFile("gauges\\Vk730m_cfg\\nvu_dat_1.dat", WordRoute());
  Press(kFileRead);
  Pass(1);
  ASSERT_EQ(P("SORB_c_num"), 1.0);
  const double s = P("SORB_nvu_v52_1_in_dig_s");
  ASSERT_GT(s, -13000.0);
  Press(kEnter);
  Pass(1);
  EXPECT_NEAR(P("SORB_nvu_v52_1_in_dig_s"), s, 300.0);
  EXPECT_EQ(StandbyTrack(), kTracks[2]);
}

// Automatic entry switched on while the computer is unpowered, its dead reckoning then stopped
// short of the turn warning (the power lost before the lamp lit): the word is kept once power
// returns and taken when the lamp lights, so the change comes at the change point into the route's
// next leg instead of waiting. Switched off again, or followed by a key into the standby set once
// power is back (a keying whose word the crew gives when it is whole), it is no word: the change
// waits.
TEST_F(NavcomplexNvuWord, AutomaticEntrySwitchedOnWithoutPowerBeforeTheLampIsTheWordWhenItLights) {
  const struct {
    const char* what;
    int presses;    // of "NVU data auto enter" without power
    bool keyAfter;  // a step of the standby set's track once power is back
    bool word;
  } cases[] = {
      {"switched on", 1, false, true},
      {"switched on and off", 2, false, false},
      {"switched on, then a key", 1, true, false},
  };
  for (int leg : {1, 2}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " on leg " + std::to_string(leg));
      OnLegEntered(leg, false);
      const std::string set = leg == 1 ? "SORB_nvu_v52_1_in_dig_" : "SORB_nvu_v52_2_in_dig_";
      Set(set + "s", -14000.0);
      Set(set + "z", 0.0);
      const Key step = leg == 1 ? kSet2TrackStep : kSet1TrackStep;
      Press(step);
      const double working = P("SORB_nvu_rab_kompl");
      ASSERT_NO_FATAL_FAILURE(AutoEntryPressedUnpowered(c.presses));
      WriteSlot(109, 1.0);
      int ticks = 0;
      while (P("NvuPowered") == 0.0 && ++ticks < 5) Pass(1);
      ASSERT_LT(ticks, 5);
      EXPECT_EQ(P("SORB_nvu_smen_trig_2"), 0.0);
      if (c.keyAfter) Press(step);
      EXPECT_NEAR(StandbyTrack(), kTracks[leg + 1] + kCorrection * (c.keyAfter ? 2 : 1), 1e-9);
      ticks = 0;
      while (P("SORB_nvu_smen_trig_2") == 0.0 && ++ticks < 500) Pass(1);
      ASSERT_LT(ticks, 500);
      ASSERT_GT(ticks, 18);  // the lamp lit well after power returned
      Pass(1);
      if (c.word) {
        EXPECT_EQ(StandbyTrack(), kTracks[leg + 1]);
        EXPECT_EQ(P("SORB_nvu_rez_kompl_vvod"), 1.0);
        ticks = 0;
        while (P("SORB_nvu_smena_kompl") == 0.0 && ++ticks < 300) Pass(1);
        EXPECT_GT(WorkingS(), -10000.0);
        EXPECT_LT(WorkingS(), -10000.0 + 11.0);
        Pass(1);
        EXPECT_NE(P("SORB_nvu_rab_kompl"), working);
        EXPECT_EQ(P("NvuTrackAngle"), kTracks[leg + 1]);
      } else {
        Pass(300);
        EXPECT_EQ(P("SORB_nvu_rab_kompl"), working);
        EXPECT_EQ(P("SORB_nvu_smena_zhdet"), 1.0);
        EXPECT_GT(WorkingS(), -10000.0);
      }
    }
  }
}

// After a set change the receiver still gives the last leg's beacon, and the new working set's
// offset pair is the end point it held on standby: no fix is taken, and the correction lamp stays
// dark, until the new leg's beacon is entered: by the entry of a leg that has one (the next tick),
// or by hand with the working set's offset buttons, keyed with the correction off and then
// switched on, or keyed with it on and then switched off and on again. A leg entered without a
// beacon takes no fix at all, nor does the standby set's end point keyed by hand.
TEST_F(NavcomplexNvu, AfterASetChangeTheFixWaitsForTheNewLegsBeacon) {
  constexpr int kNever = 0;
  const struct {
    const char* what;
    int beaconFlag;  // leg 2's
    int selector;    // the offset button pressed, 0 none: the entry instead
    bool keyedOn;    // the correction on while the crew keys
    int firstFix;    // the tick after the key (the entry) or after the word; kNever
  } cases[] = {
      {"leg 2 entered with its beacon", 1, 0, true, 2},
      {"leg 2 entered, no beacon", 0, 0, true, kNever},
      {"beacon S keyed, the correction on, then off and on", 0, -1, true, 2},
      {"beacon Z keyed, the correction on, then off and on", 0, -2, true, 2},
      {"beacon S keyed, the correction off, then on", 0, -1, false, 2},
      {"the standby end point keyed, the correction off, then on", 0, 1, false, kNever},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Unload(kModule));
    ASSERT_TRUE(Load(kModule));
    for (const char* gauge : {"VirtNav", "NVU_V51_Pult"}) ASSERT_TRUE(OpenGauge(gauge));
    PowerUp();
    Set("NvuDeadReckoningOn", 0);
    Set("SORB_nvu_v51_key_scisl", 0);
    Set("NvuCorrectionSwitch", c.keyedOn ? 1 : 0);
    Set("SORB_nvu_v51_key_korr", c.keyedOn ? 1 : 0);
    Set("SORB_nvu_v51_per_left", c.selector);
    // Leg 2 of the route: 0.6 km right of its beacon's position in its system, which is where the
    // set lies; its beacon 10 km ahead on the leg.
    Set("SORB_c_num", 1);
    Set("NvuRoutePointCount", 4);
    Set("NvuRouteBeaconFlag[2]", c.beaconFlag);
    Set("NvuRouteBeaconS[2]", -40.0);
    Set("NvuRouteBeaconZ[2]", 0.0);
    Set("NvuRouteMapAngle[2]", 0.0);
    Set("NvuRouteFileRead", 1);  // the tables as a good read leaves them
    // The set taking over (set 2) holds leg 1's end point in leg 2's system, -50 km along.
    Set("SORB_nvu_v52_2_in_dig_s_p", -50000.0);
    Set("SORB_nvu_v52_2_in_dig_z_p", 0.0);
    Set("SORB_nvu_v52_2_in_dig_s", -50000.0);
    Set("SORB_nvu_v52_2_in_dig_z", 0.0);
    Set("SORB_nvu_smena_kompl", 1);
    // The receiver (its outputs held before each tick: it recomputes them after the computer's
    // run), still on leg 1's beacon: 10 km from it, on the S axis; after the key, 8 km.
    auto holdFix = [this](double range) {
      Set("RsbnValid", 1);
      Set("RsbnAzimuth", 180.0);
      Set("RsbnGroundRange", range);
    };
    auto ticksToFix = [&](int most) {
      for (int tick = 1; tick <= most; ++tick) {
        holdFix(8000.0);
        Tick();
        const bool fix = P("NvuRsbnCorrectionOn") == 1.0;
        EXPECT_EQ(P("SORB_nvu_v52_2_in_dig_s") != -50000.0, fix) << tick;
        if (fix) return tick;
      }
      return kNever;
    };
    for (int i = 0; i < 10; ++i) {
      holdFix(10000.0);
      Tick();
      ASSERT_EQ(P("SORB_nvu_rab_kompl"), 1.0);
      EXPECT_EQ(P("NvuRsbnCorrectionOn"), 0.0);
      EXPECT_EQ(P("SORB_nvu_v52_2_in_dig_s"), -50000.0);
      EXPECT_EQ(P("SORB_nvu_v52_2_in_dig_z"), 0.0);
    }
    EXPECT_EQ(P("SORB_c_num"), 2.0);
    EXPECT_EQ(P("SORB_nvu_rsbn_vvod"), 0.0);
    // Leg 2's beacon entered: on the S axis 10 km behind it is S -50 km, where the set lies. The
    // receiver then gives a fix 2 km ahead of the set, which, taken, moves it 150 m a tick.
    int firstFix = kNever;
    if (c.selector == 0) {
      Press(kEnter);
      firstFix = ticksToFix(150);
    } else {
      Press(kCorrectionPlus);
      EXPECT_EQ(ticksToFix(300), kNever);
      // The crew's word.
      if (c.keyedOn) {
        Press(kCorrectionSwitch);
        EXPECT_EQ(ticksToFix(9), kNever);
      }
      Press(kCorrectionSwitch);
      ASSERT_EQ(P("SORB_nvu_v51_key_korr"), 1.0);
      firstFix = ticksToFix(150);
    }
    EXPECT_EQ(firstFix, c.firstFix);
    if (firstFix == kNever) continue;
    EXPECT_EQ(std::abs(P("SORB_nvu_v52_2_in_dig_s") + 50000.0), 150.0);
    // The fix is laid off from the pair entered or keyed, and the set reaches it.
    for (int i = 0; i < 60; ++i) {
      holdFix(8000.0);
      Tick();
      EXPECT_EQ(P("NvuRsbnCorrectionOn"), 1.0);
    }
    EXPECT_NEAR(P("SORB_nvu_v52_2_in_dig_s"), P("SORB_nvu_v52_2_in_dig_s_p") - 8000.0, 1e-6);
  }
}

TEST_F(NavcomplexNvu, WithoutAPresetTheAircraftFliesPastTheTurnPoint) {
  for (int preset : {0, -1}) {
    SCOPED_TRACE(preset);
    PowerUp();
    Set("NvuTurnPreset", preset);
    Set("SORB_nvu_v51_per_lbu", preset);
    // Disarmed: turned from 0 to -1 the knob itself would request a change.
    Set("SORB_nvu_smena_trig", 0);
    Set("SORB_nvu_rab_kompl", 0);
    Set("SORB_nvu_v52_1_in_dig_s", -200.0);
    Tick(40);
    EXPECT_GT(S(), 200.0);
    EXPECT_EQ(P("SORB_nvu_smen_trig_2"), 0.0);
    EXPECT_EQ(P("SORB_nvu_smena_kompl"), 0.0);
    EXPECT_EQ(P("SORB_nvu_rab_kompl"), 0.0);
  }
}

// A radio fix 2 km ahead of the working position moves S by 150 m per tick until within 500 m,
// then S jumps to the fix.
TEST_F(NavcomplexNvu, TheRadioCorrectionStridesThenJumpsOntoTheFix) {
  PowerUp();
  Set("NvuDeadReckoningOn", 0);
  Set("SORB_nvu_v51_key_scisl", 0);
  Set("NvuCorrectionSwitch", 1);
  Set("SORB_nvu_v51_key_korr", 1);
  Set("RsbnValid", 1);
  Set("SORB_nvu_ugol_karty", 10.0);
  Set("RsbnAzimuth", 10.0);  // along the S axis from the beacon
  Set("SORB_nvu_v52_1_in_dig_s_p", -60000.0);
  Set("SORB_nvu_v52_1_in_dig_z_p", 300.0);
  Set("RsbnGroundRange", 12000.0);  // the fix: S -48000, Z 300
  Set("SORB_nvu_v52_1_in_dig_s", -50000.0);
  Set("SORB_nvu_v52_1_in_dig_z", 0.0);
  // The receiver recomputes its outputs after the computer's run, so the fix is held by hand
  // before each tick.
  auto holdFix = [this] {
    Set("RsbnValid", 1);
    Set("RsbnAzimuth", 10.0);
    Set("RsbnGroundRange", 12000.0);
  };
  for (int i = 1; i <= 10; ++i) {
    holdFix();
    Tick();
    EXPECT_NEAR(S(), -50000.0 + 150.0 * i, 1e-6) << i;
    EXPECT_NEAR(P("SORB_nvu_v52_1_in_dig_z"), 300.0, 1e-6);  // within 500 m: at once
    EXPECT_EQ(P("NvuRsbnCorrectionOn"), 1.0);
  }
  holdFix();
  Tick();
  EXPECT_NEAR(S(), -48000.0, 1e-6);
  // Without a valid fix nothing moves, and the lamp goes out.
  Set("RsbnGroundRange", 5000.0);
  Set("RsbnValid", 0);
  Tick();
  EXPECT_EQ(P("NvuRsbnCorrectionOn"), 0.0);
  EXPECT_NEAR(S(), -48000.0, 1e-6);
}

// The receiver's own fix at 10,000 m above a beacon 30 km abeam: the computer lays it off with
// the ground range, so a working set on the leg stays on it; the slant range (31.6 km), which the
// receiver's displays show, would put it 1.6 km too far from the beacon.
TEST_F(NavcomplexNvu, TheRadioFixTakesTheGroundRangeNotTheSlantRange) {
  AbeamTheBeaconOnAnEastboundLeg("[rsbn]\r\nrsbn_1=27,55*3000,37*0000,0\r\n");
  Set("SORB_nvu_v52_1_in_dig_z", 0.0);
  Tick(400);
  ASSERT_EQ(P("RsbnValid"), 1.0);
  ASSERT_EQ(P("NvuRsbnCorrectionOn"), 1.0);
  // 0.012 degrees off: the receiver takes a longitude difference of exactly 0 as 0.0001.
  EXPECT_NEAR(P("RsbnAzimuth"), 180.0, 0.02);
  EXPECT_NEAR(P("RsbnGroundRange"), 30000.0, 1.0);
  EXPECT_NEAR(P("RsbnRange"), std::sqrt(30000.0 * 30000.0 + 10000.0 * 10000.0), 1.0);
  EXPECT_NEAR(P("SORB_nvu_v52_1_in_dig_z"), 0.0, 1.0);
  EXPECT_NEAR(S(), -50000.0, 10.0);
}

// Retuned to another beacon's channel (as the entry of the next leg does), the receiver goes on
// giving the old beacon, still valid, until its next search: the computer takes no fix from it
// meanwhile. The search finds the new beacon, and the receiver settles on it before a fix comes.
TEST_F(NavcomplexNvu, NoFixFromTheOldBeaconUntilTheReceiverFindsTheNewOne) {
  AbeamTheBeaconOnAnEastboundLeg(
      "[rsbn]\r\nrsbn_1=27,55*3000,37*0000,0\r\nrsbn_2=33,55*0000,38*0000,0\r\n");
  Tick(400);
  ASSERT_EQ(P("RsbnValid"), 1.0);
  ASSERT_EQ(P("RsbnBeaconChannel"), 27.0);
  ASSERT_NEAR(S(), -50000.0, 10.0);

  // Channel 33 (the panel takes it at the end of the tick), then the set 2 km off: the old
  // beacon would pull it back at once.
  Set("SORB_rsbn_pult_per_1_pos", 3);
  Set("SORB_rsbn_pult_per_2_pos", 3);
  Tick();
  ASSERT_EQ(P("RsbnBeaconChannel"), 27.0);
  Set("SORB_nvu_v52_1_in_dig_s", -52000.0);
  int ticks = 0;
  while (P("RsbnBeaconChannel") == 27.0 && ++ticks < 40) {
    Tick();
    ASSERT_EQ(P("RsbnChannel"), 33.0);
    if (P("RsbnBeaconChannel") == 27.0) {
      ASSERT_EQ(P("RsbnValid"), 1.0) << ticks;
      ASSERT_EQ(P("NvuRsbnCorrectionOn"), 0.0) << ticks;  // no fix taken: the lamp dark
    }
    ASSERT_EQ(S(), -52000.0) << ticks;
  }
  EXPECT_EQ(P("RsbnBeaconChannel"), 33.0);
  EXPECT_LE(ticks, 36);
  // The jump to the new beacon unsettles the receiver; settled again, it gives fixes.
  EXPECT_EQ(P("RsbnValid"), 0.0);
  Tick(400);
  EXPECT_EQ(P("RsbnValid"), 1.0);
  EXPECT_NE(S(), -52000.0);
}

// The crew keys another beacon into the working set by hand, the same pause between any two keys
// (the counter selector's moves too): its offset pair (selector -1 and -2), the map angle and the
// receiver's channel (27 to 33), offsets first or channel first, with the correction switched off
// first, or on. No fix is taken, from the old beacon with a half-keyed pair nor from the new one
// with the old pair, and the lamp stays dark, however long the crew takes, until its word: the
// correction switched on after the keying (off and on again when it was on). Then fixes come from
// the new beacon with the pair and angle keyed.
class NavcomplexNvuBeaconKeying : public NavcomplexNvu,
                                  public ::testing::WithParamInterface<int> {};

TEST_P(NavcomplexNvuBeaconKeying, ABeaconKeyedByHandGivesFixesOnlyOnTheCrewsWord) {
  const int pause = GetParam();
  const std::vector<Key> pair = {kSelectorDown,    kCorrectionPlus, kCorrectionPlus, kSelectorDown,
                                 kCorrectionMinus, kSelectorUp,     kSelectorUp,     kMapAnglePlus};
  const std::vector<Key> channel = {kChannelTensUp, kChannelUnitsDown, kChannelUnitsDown,
                                    kChannelUnitsDown, kChannelUnitsDown};
  std::vector<Key> offsetsFirst = pair, channelFirst = channel;
  offsetsFirst.insert(offsetsFirst.end(), channel.begin(), channel.end());
  channelFirst.insert(channelFirst.end(), pair.begin(), pair.end());
  const struct {
    const char* order;
    const std::vector<Key>& keys;
  } orders[] = {{"offsets first", offsetsFirst}, {"the channel first", channelFirst}};
  for (const auto& o : orders) {
    for (bool keyedOn : {true, false}) {
      SCOPED_TRACE(std::string(o.order) +
                   (keyedOn ? ", the correction on" : ", the correction off"));
      ASSERT_TRUE(Unload(kModule));
      ASSERT_TRUE(Load(kModule));
      for (const char* gauge : {"NVU_V51_Pult", "UgolKarty", "RSBN_Pult"}) {
        ASSERT_TRUE(OpenGauge(gauge));
      }
      AbeamTheBeaconOnAnEastboundLeg(
          "[rsbn]\r\nrsbn_1=27,55*3000,37*0000,0\r\nrsbn_2=33,55*0000,38*0000,0\r\n");
      Pass(400);
      ASSERT_EQ(P("NvuRsbnCorrectionOn"), 1.0);
      ASSERT_EQ(P("RsbnBeaconChannel"), 27.0);
      if (!keyedOn) {
        Press(kCorrectionSwitch);
        Pass(2);
        ASSERT_EQ(P("NvuRsbnCorrectionOn"), 0.0);
      }
      const double s = P("SORB_nvu_v52_1_in_dig_s"), z = P("SORB_nvu_v52_1_in_dig_z");
      auto noFix = [&](testbed::Where where = {}) {
        EXPECT_EQ(P("NvuRsbnCorrectionOn", where), 0.0) << where.line;
        EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_s", where), s) << where.line;
        EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_z", where), z) << where.line;
      };
      // The counter selector's move before the first key of the beacon keys nothing.
      bool keyed = false;
      KeyAtPace(o.keys, pause, [&](std::size_t i) {
        SCOPED_TRACE(i);
        keyed = keyed || o.keys[i].y != kSelectorDown.y;
        if (keyed) noFix();
      });
      ASSERT_EQ(P("SORB_nvu_v51_per_left"), 0.0);
      ASSERT_EQ(P("RsbnChannel"), 33.0);
      ASSERT_EQ(P("SORB_nvu_v52_1_in_dig_s_p"), -46000.0);
      ASSERT_EQ(P("SORB_nvu_v52_1_in_dig_z_p"), -31000.0);
      ASSERT_NEAR(P("SORB_nvu_ugol_karty"), 90.1, 1e-9);
      // Long after the keying, the receiver long on beacon 33, and valid.
      Pass(400);
      noFix();
      EXPECT_EQ(P("RsbnBeaconChannel"), 33.0);
      EXPECT_EQ(P("RsbnValid"), 1.0);
      if (keyedOn) {
        Press(kCorrectionSwitch);
        Pass(pause);
        noFix();
      }
      Press(kCorrectionSwitch);
      ASSERT_EQ(P("SORB_nvu_v51_key_korr"), 1.0);
      Pass(1);
      noFix();
      Pass(1);
      EXPECT_EQ(P("NvuRsbnCorrectionOn"), 1.0);
      // 150 m a tick to the fix, some 60 km away (the pair keyed is not where beacon 33 stands).
      Pass(600);
      EXPECT_EQ(P("NvuRsbnCorrectionOn"), 1.0);
      const double beta = (P("RsbnAzimuth") - 90.1) / 57.29578;
      const double range = P("RsbnGroundRange");
      EXPECT_NEAR(P("SORB_nvu_v52_1_in_dig_s"), std::cos(beta) * range - 46000.0, 0.01);
      EXPECT_NEAR(P("SORB_nvu_v52_1_in_dig_z"), std::sin(beta) * range - 31000.0, 0.01);
    }
  }
}

// Half a second, six seconds and half a minute between two keys.
INSTANTIATE_TEST_SUITE_P(Pauses, NavcomplexNvuBeaconKeying, ::testing::Values(9, 108, 540));

TEST_F(NavcomplexNvu, TheStandbySetTracksTheConvertedPositionWithinEightyKilometres) {
  PowerUp();
  // No speed at all: the Doppler in memory, the air data powered with no airspeed.
  Set("SORB_diss_azs_rezim", 1);
  Set("SORB_svs_azs_vkl", 1);
  Set("SORB_nvu_v140_zpu_1", 90.0);
  Set("SORB_nvu_v140_zpu_2", 180.0);
  Set("SORB_nvu_v52_2_in_dig_s_p", -100000.0);
  Set("SORB_nvu_v52_2_in_dig_z_p", 0.0);
  Set("SORB_nvu_v52_1_in_dig_s", -90000.0);
  Tick(3);
  ASSERT_EQ(P("DissFailed"), 1.0);
  ASSERT_EQ(P("NvuSpeedValid"), 1.0);
  ASSERT_EQ(P("NvuGroundSpeed"), 0.0);
  // Farther out the standby set stays where it is.
  EXPECT_EQ(P("SORB_nvu_v52_2_in_dig_s"), 0.0);
  EXPECT_EQ(P("SORB_nvu_v52_2_in_dig_z"), 0.0);

  // The example: 10 km before the end of an eastbound leg, the next leg southbound.
  Set("SORB_nvu_v52_1_in_dig_s", -10000.0);
  Tick();
  // (The conversion's 57.29578 degrees a radian leave a tenth of a millimetre.)
  EXPECT_NEAR(P("NvuStandbyTargetS"), -100000.0, 1e-3);
  EXPECT_NEAR(P("NvuStandbyTargetZ"), 10000.0, 1e-3);
  EXPECT_NEAR(P("SORB_nvu_v52_2_in_dig_s"), -300.0, 1e-9);
  EXPECT_NEAR(P("SORB_nvu_v52_2_in_dig_z"), 300.0, 1e-9);

  // At -79000 m it moves 300 m per tick towards the converted position until within 500 m.
  Set("SORB_nvu_v52_1_in_dig_s", -79000.0);
  Set("SORB_nvu_v52_2_in_dig_s", -30000.0);
  Set("SORB_nvu_v52_2_in_dig_z", 78000.0);
  Tick();
  EXPECT_NEAR(P("NvuStandbyTargetS"), -100000.0, 1e-2);
  EXPECT_NEAR(P("NvuStandbyTargetZ"), 79000.0, 1e-3);
  EXPECT_NEAR(P("SORB_nvu_v52_2_in_dig_s"), -30300.0, 1e-9);
  EXPECT_NEAR(P("SORB_nvu_v52_2_in_dig_z"), 78300.0, 1e-9);
  Tick();
  EXPECT_NEAR(P("SORB_nvu_v52_2_in_dig_z"), 78600.0, 1e-9);
  Tick();  // 400 m to go: onto the target
  EXPECT_NEAR(P("SORB_nvu_v52_2_in_dig_z"), 79000.0, 1e-3);
}

TEST_F(NavcomplexNvu, MemoryModeFliesTheAirspeedWithTheSetWindAndNothingOnTheGround) {
  PowerUp();
  Set("SORB_diss_azs_rezim", 1);
  Set("SORB_svs_azs_vkl", 1);
  Tick(2);
  ASSERT_EQ(P("DissFailed"), 1.0);
  // A filtered airspeed of 60 km/h with no wind is below 72 km/h: no speed.
  Set("NvuAirspeedFiltered", 60.0);
  Tick();
  EXPECT_EQ(P("SORB_nvu_out_skor_avt"), 0.0);
  // 100 km/h is enough: with no wind it is the speed, with no drift.
  Set("NvuAirspeedFiltered", 100.0);
  Tick();
  EXPECT_NEAR(P("SORB_nvu_out_skor_avt"), 99.5, 1e-9);  // the filter took 0.5 % toward 0
  EXPECT_EQ(P("SORB_nvu_out_snos_avt"), 0.0);
  // The next tick integrates with it.
  const double before = S();
  Tick();
  EXPECT_NEAR(P("NvuGroundSpeed"), 99.5, 1e-9);
  EXPECT_NEAR(S() - before, 99.5 / 3.6 * kTickSeconds, 1e-9);
  // On the ground both are 0 and the coordinates stand still.
  SetToken(60, 1);  // the simulator's on-ground flag, which the autopilot reads
  Tick(2);
  EXPECT_EQ(P("SORB_nvu_out_skor_avt"), 0.0);
  EXPECT_EQ(P("SORB_nvu_out_snos_avt"), 0.0);
  const double parked = S();
  Tick(3);
  EXPECT_EQ(S(), parked);
  // With the air data unpowered too there is no speed source at all.
  Set("SORB_svs_azs_vkl", 0);
  Tick();
  EXPECT_EQ(P("NvuSpeedValid"), 0.0);
}

TEST_F(NavcomplexNvu, WhileTheDopplerWorksTheWindIsComputed) {
  PowerUp();
  Set("SORB_diss_azs_rezim", 2);
  // Northbound at 250 m/s (900 km/h) over the ground, heading north, airspeed 800 km/h.
  SetToken(551, 250.0 / 0.3048);
  SetToken(554, 250.0 / 0.3048);
  SetToken(555, 0.0);
  Set("NvuAirspeedFiltered", 800.0);
  Set("SvsTrueAirspeed", 800.0);
  Tick(3);
  ASSERT_EQ(P("DissFailed"), 0.0);
  EXPECT_NEAR(P("NvuGroundSpeed"), 900.0, 1e-6);
  EXPECT_NEAR(P("NvuWindSpeed"), 100.0, 1e-6);
  EXPECT_NEAR(P("NvuWindDirection"), 0.0, 1e-6);
}

// Flown from the panels: northbound at 900 km/h over the ground with a true airspeed of 800 km/h
// (the measured wind 100 km/h from behind), the Doppler tested and then put into memory.
TEST_F(NavcomplexNvu, TheDopplerTestLeavesNoWindBehindForMemoryMode) {
  WriteSlot(109, 1.0);
  WriteSlot(113, 1.0);
  Tick();
  Click("NVU_V51_Pult", Point(200, 180));  // power
  Click("NVU_V51_Pult", Point(270, 180));  // dead reckoning
  Click("AZS_DISS_PIT", Area(0));
  Click("AZS_SVS_PIT", Area(0));
  Click("AZS_DISS_REZIM", Area(0));  // work
  SetToken(336, 1.0);
  // Mach 0.6546 at 15 degrees C is 800 km/h true.
  SetToken(341, 15.0);
  SetToken(64, 0.654594 * 65536.0 / 3.2);
  SetToken(551, 900.0 / 1.09728);
  SetToken(554, 900.0 / 1.09728);
  SetToken(555, 0.0);
  Tick(1500);  // the computer's airspeed filter settles
  ASSERT_EQ(P("DissFailed"), 0.0);
  ASSERT_NEAR(P("NvuAirspeedFiltered"), 800.0, 1.0);
  EXPECT_NEAR(P("NvuWindSpeed"), 100.0, 1.0);
  EXPECT_NEAR(P("NvuWindDirection"), 0.0, 0.1);

  Click("AZS_DISS_REZIM", Area(2));  // test: 710 km/h, no wind computed
  Tick(30);
  Click("AZS_DISS_REZIM", Area(1));  // memory
  Tick(20);
  ASSERT_EQ(P("DissFailed"), 1.0);
  // The wind panel keeps the last measured wind, and memory mode flies airspeed plus that wind.
  EXPECT_NEAR(P("NvuWindSpeedSet"), 100.0, 1.0);
  EXPECT_NEAR(P("NvuWindDirectionSet"), 0.0, 0.1);
  EXPECT_NEAR(P("SORB_nvu_out_skor_avt"), 900.0, 2.0);
  EXPECT_NEAR(P("NvuGroundSpeed"), 900.0, 2.0);
}

TEST_F(NavcomplexNvu, ItsStateIsSavedAndRestoredWithTheFlight) {
  const struct {
    const char* name;
    double value;
  } state[] = {
      {"SORB_nvu_rab_kompl", 1},
      {"SORB_nvu_smena_kompl_virtnav", 1},
      {"SORB_nvu_ugol_karty", 12.5},
      {"SORB_nvu_out_skor_avt", 640.0},
      {"SORB_nvu_out_snos_avt", -3.5},
      {"SORB_nvu_v52_1_in_dig_s", -1500.0},
      {"SORB_nvu_v52_1_in_dig_z", 250.0},
      {"SORB_nvu_v52_1_in_dig_s_p", 4000.0},
      {"SORB_nvu_v52_1_in_dig_z_p", -75.0},
      {"SORB_nvu_v52_2_in_dig_s", -88000.0},
      {"SORB_nvu_v52_2_in_dig_z", 10.0},
      {"SORB_nvu_v52_2_in_dig_s_p", -120000.0},
      {"SORB_nvu_v52_2_in_dig_z_p", 2000.0},
      {"SORB_nvu_v140_zpu_1", 123.456},
      {"SORB_nvu_v140_zpu_2", 0.5},
      {"SORB_nvu_rasst_tochki", -88000.0},
      {"SORB_nvu_rasst_tochki_old", -88010.0},
      {"SORB_nvu_smen_trig_1", 1},
      {"SORB_nvu_smen_trig_2", 0},
      {"SORB_nvu_rez_kompl_vvod", 0},
      {"SORB_nvu_rsbn_vvod", 0},
      {"SORB_nvu_rez_kompl_okno", 700},
      {"SORB_nvu_smena_zhdet", 1},
      {"SORB_nvu_rsbn_zhdet", 1},
  };
  SetFlight("leg.flt");
  Tick(7);
  for (const auto& s : state) Set(s.name, s.value);
  SaveFlight("leg.flt");
  frame::StateValues saved;
  ASSERT_TRUE(frame::ReadStateFile(FlightPath("leg.flt") + frame::kStateFileSuffix, saved));
  for (const auto& s : state) EXPECT_EQ(saved[s.name], s.value) << s.name;
  EXPECT_EQ(saved.count("SORB_nvu_smena_kompl"), 1u);

  Unload(kModule);
  Load(kModule);
  Tick(7);
  for (const auto& s : state) EXPECT_EQ(P(s.name), s.value) << s.name;
  // The setters show the restored tracks on their drums.
  EXPECT_EQ(P("NvuZpu1Counter"), 123456.0);
  EXPECT_EQ(P("NvuZpu1Digit1"), 456.0);
  EXPECT_EQ(P("NvuZpu1Digit2"), 300.0);
  EXPECT_EQ(P("NvuZpu1Digit3"), 200.0);
  EXPECT_EQ(P("NvuZpu1Digit4"), 100.0);
  EXPECT_EQ(P("NvuZpu2Counter"), 500.0);
}

class NavcomplexNvuConfig : public NavcomplexNvu {
 protected:
  NavcomplexNvuConfig() : NavcomplexNvu({}) {}
};

TEST_F(NavcomplexNvuConfig, TheCounterScaleComesFromTheSharedConfiguration) {
  const struct {
    const char* file;
    double scale;
  } cases[] = {
      {nullptr, 0.1},  // no file yet
      {"[system]\r\nnvu_v52_100=1\r\n", 1.0},
      {"[system]\r\nnvu_v52_100=1.9\r\n", 1.0},
      {"[system]\r\nnvu_v52_100=2\r\n", 0.1},
      {"[system]\r\nnvu_v52_100=\r\n", 0.1},
      {"[sound]\r\nnvu_v52_100=1\r\n", 0.1},
  };
  for (const auto& c : cases) {
    const std::string path = "gauges\\Vk730m_cfg\\vk730_gau.cfg";
    if (c.file != nullptr) WriteFile(path, c.file);
    ASSERT_TRUE(Load(kModule));
    EXPECT_EQ(P("NvuCounterScale"), c.scale) << (c.file ? c.file : "no file");
    ASSERT_TRUE(Unload(kModule));
  }
}

}  // namespace
}  // namespace navcomplex
