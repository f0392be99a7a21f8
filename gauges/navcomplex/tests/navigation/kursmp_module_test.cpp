// The VOR/ILS receivers and DME through the stand-in: the NAV panels tune the simulator by key
// events and show what it is tuned to, the course selectors, the flags gated by the receivers'
// power, and the distance displays and indicators on each crew side's source.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "testbed.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";
constexpr uint32_t kKeyNav1Frequency = 0x100AC;
constexpr uint32_t kKeyNav1Course = 0x100B4;
constexpr double kMetresPerNm = 1852.0;

// NAV 1 panel knob areas: +1 MHz, -1 MHz, +0.05, -0.05; the AUTO and KM keys.
const simhost::AreaRef kMhzUp = simhost::AreaRef{true, 0, 90, 190};
const simhost::AreaRef kMhzDown = simhost::AreaRef{true, 0, 50, 190};
const simhost::AreaRef kFractionUp = simhost::AreaRef{true, 0, 335, 190};
const simhost::AreaRef kAutoKey = simhost::AreaRef{true, 0, 320, 90};
// Course selector: down and up.
const simhost::AreaRef kCourseDown = simhost::AreaRef{true, 0, 280, 100};
const simhost::AreaRef kCourseUp = simhost::AreaRef{true, 0, 340, 100};

class NavcomplexKursMp : public testbed::ModuleTest {
 protected:
  NavcomplexKursMp() : ModuleTest({kModule}) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }
  // DC power, buses 5 and 6 and both receiver breakers: the bus power comes on at the second tick.
  void PowerUp() {
    WriteSlot(109, 1.0);
    WriteSlot(112, 1.0);
    WriteSlot(113, 1.0);
    Set("SORB_azs_kurs_mp1", 1);
    Set("SORB_azs_kurs_mp2", 1);
    Tick(2);
  }
  void Run(int ticks) { Tick(ticks); }
  // Flies toward a DME station: each tick the simulator's DME distance (token 31, NM) shrinks at
  // the ground speed (token 551, km/h / 1.09728 here as the receiver reads it).
  double FlyTowardDme1(double metres, double metresPerSecond, int ticks) {
    SetToken(551, metresPerSecond * 3.6 / 1.09728);
    for (int k = 0; k < ticks; ++k) {
      metres -= metresPerSecond / 18.0;
      SetToken(31, metres / kMetresPerNm);
      Tick();
    }
    return metres;
  }
  std::array<double, 4> Digits(const std::string& name) {
    std::array<double, 4> d{};
    for (std::size_t k = 0; k < 4; ++k) d[k] = P(testbed::Indexed(name, k));
    return d;
  }
};

TEST_F(NavcomplexKursMp, AKnobSendsTheBcdFrequencyAndThePanelShowsWhatTheSimulatorHolds) {
  PowerUp();
  SetToken(24, 0x1045);
  Tick();
  EXPECT_EQ(P("Nav1PanelFrequency"), 1045.0);
  Click("KursMP_Pult_1", kFractionUp);
  Tick();
  EXPECT_EQ(LastKey(kKeyNav1Frequency), 0x1050u);  // 110.50 MHz
  EXPECT_EQ(KeyCount(kKeyNav1Frequency), 1u);
  EXPECT_EQ(Token(24), double{0x1050});
  EXPECT_EQ(P("Nav1PanelFrequency"), 1050.0);
  EXPECT_EQ(Element("KursMP_Pult_1", 6).value, 1.0);  // the leading 1
  EXPECT_EQ(Element("KursMP_Pult_1", 7).value, 1.0);
  EXPECT_EQ(Element("KursMP_Pult_1", 8).value, 0.0);
  EXPECT_EQ(Element("KursMP_Pult_1", 9).value, 5.0);
  EXPECT_EQ(Element("KursMP_Pult_1", 10).value, 0.0);
  // The simulator tuned from elsewhere: the panel follows at the next tick, and sends nothing.
  SetToken(24, 0x1390);
  Tick();
  EXPECT_EQ(P("Nav1PanelFrequency"), 1390.0);
  EXPECT_EQ(KeyCount(kKeyNav1Frequency), 1u);
}

TEST_F(NavcomplexKursMp, KnobsAtTheirStopsAutoOnOrNoPowerSendNothing) {
  PowerUp();
  const struct {
    const char* why;
    uint32_t tuned;
    simhost::AreaRef knob;
  } cases[] = {{"+1 MHz at 117", 0x1700, kMhzUp},
               {"-1 MHz at 108", 0x0850, kMhzDown},
               {"+0.05 at .95", 0x1195, kFractionUp}};
  for (const auto& c : cases) {
    SetToken(24, c.tuned);
    Tick();
    Click("KursMP_Pult_1", c.knob);
    Tick();
    EXPECT_EQ(KeyCount(kKeyNav1Frequency), 0u) << c.why;
    EXPECT_EQ(Token(24), static_cast<double>(c.tuned)) << c.why;
  }
  SetToken(24, 0x1050);
  Tick();
  Click("KursMP_Pult_1", kAutoKey);
  EXPECT_EQ(P("SORB_kurs_mp_pult1_key_avto"), 1.0);
  for (const auto& knob : {kMhzUp, kMhzDown, kFractionUp}) Click("KursMP_Pult_1", knob);
  Tick();
  EXPECT_EQ(KeyCount(kKeyNav1Frequency), 0u) << "AUTO on";
  Click("KursMP_Pult_1", kAutoKey);
  Set("SORB_azs_kurs_mp1", 0);
  Tick();
  Click("KursMP_Pult_1", kMhzUp);
  Tick();
  EXPECT_EQ(KeyCount(kKeyNav1Frequency), 0u) << "no power";
  EXPECT_EQ(Element("KursMP_Pult_1", 7).value, -1.0);  // digits dark
}

TEST_F(NavcomplexKursMp, TheCourseSelectorWrapsAndSendsEachStepAtOnce) {
  SetToken(45, 359);
  Tick();
  EXPECT_EQ(P("Obs1Course"), 359.0);
  const struct {
    simhost::AreaRef knob;
    simhost::MouseEvent button;
    uint32_t sent;
  } steps[] = {{kCourseUp, simhost::MouseEvent::kLeft, 360},
               {kCourseUp, simhost::MouseEvent::kLeft, 1},
               {kCourseDown, simhost::MouseEvent::kLeft, 0},
               {kCourseDown, simhost::MouseEvent::kLeft, 359},
               {kCourseUp, simhost::MouseEvent::kRight, 9}};
  uint64_t count = 0;
  for (const auto& s : steps) {
    Click("KursMP_ZPU1", s.knob, s.button);
    EXPECT_EQ(KeyCount(kKeyNav1Course), ++count);  // before any tick
    EXPECT_EQ(LastKey(kKeyNav1Course), s.sent);
    Tick();
    EXPECT_EQ(P("Obs1Course"), static_cast<double>(s.sent));  // read back from token 45
  }
  Tick();
  EXPECT_EQ(P("Obs1Drums[0]"), 0.0);  // 009: hundreds, tens, units
  EXPECT_EQ(P("Obs1Drums[1]"), 0.0);
  EXPECT_EQ(P("Obs1Drums[2]"), 900.0);
}

TEST_F(NavcomplexKursMp, FlagsNeedTheReceiversPower) {
  SetToken(42, 2);  // NAV 1 on a localizer
  SetToken(43, 1);
  SetToken(44, 1);
  SetToken(52, 2);
  SetToken(354, 2);
  SetToken(550, 123.0);
  Tick(3);
  EXPECT_EQ(P("Nav1SignalValid"), 0.0);
  EXPECT_EQ(P("MarkerMiddle"), 0.0);
  EXPECT_EQ(P("Nav1Token44Flag"), 0.0);
  PowerUp();
  EXPECT_EQ(P("Nav1IsLocalizer"), 1.0);
  EXPECT_EQ(P("Nav1SignalValid"), 1.0);
  EXPECT_EQ(P("Nav1LocValid"), 1.0);
  EXPECT_EQ(P("Nav1VorValid"), 0.0);
  EXPECT_EQ(P("Nav1Token44Flag"), 1.0);
  EXPECT_EQ(P("Nav2SignalValid"), 1.0);
  EXPECT_EQ(P("Nav2VorValid"), 1.0);
  EXPECT_EQ(P("MarkerMiddle"), 1.0);
  EXPECT_EQ(P("MarkerOuter"), 0.0);
  EXPECT_EQ(P("Nav1VorBearing"), 0.0);  // a localizer gives no bearing
  // Tuned to a VOR: the bearing follows.
  SetToken(42, 0);
  Tick();
  EXPECT_EQ(P("Nav1VorBearing"), 123.0);
  // A flag token the conversion refuses keeps the last value.
  SetToken(43, std::nan(""));
  SetToken(354, 1e300);
  Tick();
  EXPECT_EQ(P("Nav1Token43"), 1.0);
  EXPECT_EQ(P("Nav1SignalValid"), 1.0);
  EXPECT_EQ(P("MarkerMiddle"), 1.0);
}

TEST_F(NavcomplexKursMp, OnAnIlsWithDmeTheCaptainSeesTheDistanceTheCopilotABlank) {
  PowerUp();
  SetToken(42, 2);  // NAV 1 on a localizer with DME
  SetToken(43, 1);
  SetToken(31, 12345.0 / kMetresPerNm);
  Set("SORB_azs_dme_1_2", 0);
  Set("SORB_azs_dme_1_2_2p", 0);
  Run(60);
  EXPECT_EQ(P("DmeCaptSelValid"), 1.0);
  EXPECT_EQ(P("DmeCopSelValid"), 0.0);
  EXPECT_EQ(Digits("Isd1Digits"), (std::array<double, 4>{0, 1, 2, 3}));
  EXPECT_EQ(Digits("Isd2Digits"), (std::array<double, 4>{10, 10, 10, 10}));
  for (int e = 3; e <= 6; ++e) EXPECT_EQ(Element("ISD_2", e).value, 10.0) << e;
  EXPECT_EQ(Element("ISD_1", 1).value, 0.0);   // km lamp
  EXPECT_EQ(Element("ISD_1", 2).value, -1.0);  // NM lamp
  // The KM key of panel 1 off: nautical miles.
  Set("SORB_kurs_mp_pult1_key_km", 0);
  Tick();
  EXPECT_EQ(Digits("Isd1Digits"), (std::array<double, 4>{0, 0, 6, 6}));
  EXPECT_EQ(Element("ISD_1", 2).value, 0.0);
  // The captain's DME indicator: km, then NM on its own switch.
  EXPECT_EQ(Digits("DmeDigits"), (std::array<double, 4>{0, 1, 2, 3}));
  EXPECT_EQ(Element("DME", 1).value, 2.0);  // digit 0 + 2
  Click("DME", Point(100, 235));            // NM
  Tick();
  EXPECT_EQ(Digits("DmeDigits"), (std::array<double, 4>{0, 0, 6, 6}));
  EXPECT_EQ(Element("DME", 5).value, 1.0);  // NM lamp
  EXPECT_EQ(Element("DME", 6).value, 0.0);
  // The copilot's indicator is blank: its no-data flag shows.
  EXPECT_EQ(Element("DME_2P", 6).value, 0.0);
  // No distance from the simulator: blank.
  SetToken(31, -1.0);
  Tick();
  EXPECT_EQ(Element("DME", 1).value, 1.0);
  EXPECT_EQ(Digits("Isd1Digits"), (std::array<double, 4>{10, 10, 10, 10}));
}

TEST_F(NavcomplexKursMp, TheCopilotSeesDmeTwoWhileItIsOnAVor) {
  PowerUp();
  SetToken(51, 0);
  SetToken(52, 1);
  SetToken(35, 10.0);
  Set("SORB_azs_dme_1_2_2p", 2);
  Run(60);
  EXPECT_EQ(P("DmeCopSelValid"), 1.0);
  EXPECT_NEAR(P("DmeCopShown"), 18520.0, 0.01);
  EXPECT_EQ(Element("DME_2P", 6).value, -1.0);
  EXPECT_EQ(P("Dme2pDrums[3]"), 0.0);  // 018.5 km: hundreds, tens, units, tenths
  EXPECT_EQ(P("Dme2pDrums[2]"), 100.0);
  EXPECT_EQ(P("Dme2pDrums[1]"), 800.0);
  EXPECT_NEAR(P("Dme2pDrums[0]"), 520.0, 1.0);
}

// The captain's side on DME 1 (the selector's first position) with receiver 1 on its breaker.
class NavcomplexDmeSmoothing : public NavcomplexKursMp {
 protected:
  void SetUp() override {
    NavcomplexKursMp::SetUp();
    WriteSlot(109, 1.0);
    WriteSlot(113, 1.0);
    Click("AZS_KURS_MP_1", Point(10, 10));
    SetToken(43, 1);  // a VOR with DME
    Tick(2);
    ASSERT_EQ(P("KursMp1Powered"), 1.0);
  }
};

TEST_F(NavcomplexDmeSmoothing, FollowsADistanceThatMovesWhileTheSimulationRuns) {
  const double truth = FlyTowardDme1(20000.0, 60.0, 200);
  EXPECT_EQ(P("DmeCaptSelValid"), 1.0);
  EXPECT_NEAR(P("DmeCaptShown"), truth, 10.0);
  // Slower, as on an approach: still with the truth tick after tick.
  const double slower = FlyTowardDme1(truth, 40.0, 100);
  EXPECT_NEAR(P("DmeCaptShown"), slower, 10.0);
}

TEST_F(NavcomplexDmeSmoothing, ASteadyDistanceIsCaughtUpOnceAndNotOvershot) {
  SetToken(551, 250.0);  // moving, so no re-anchoring every tick
  SetToken(31, 10.0);    // 18.52 km, and it stays there
  double shown = 0.0;
  for (int k = 0; k < 60; ++k) {
    Tick();
    const double now = P("DmeCaptShown");
    EXPECT_GE(now, shown) << k;  // it rises toward the distance ...
    shown = now;
  }
  // ... reaches it after the catch-up, and beyond it only the rate of the first change goes on
  // (5 m a tick at most).
  EXPECT_GE(shown, 18520.0);
  EXPECT_LE(shown, 18520.0 + 60 * 5.0);
  EXPECT_EQ(Digits("DmeDigits")[0], 0.0);
  EXPECT_EQ(Digits("DmeDigits")[1], 1.0);
  EXPECT_EQ(Digits("DmeDigits")[2], 8.0);
}

TEST_F(NavcomplexDmeSmoothing, StandsStillWhileTheSimulatorIsPaused) {
  const double truth = FlyTowardDme1(20000.0, 60.0, 40);
  host().SetPaused(true);
  Tick();  // the tick on which the time stopped still integrates
  const double frozen = P("DmeCaptShown");
  Tick(30);
  EXPECT_EQ(P("DmeCaptShown"), frozen);
  host().SetPaused(false);
  const double later = FlyTowardDme1(truth, 60.0, 40);
  EXPECT_NEAR(P("DmeCaptShown"), later, 10.0);
}

// Channel 27 near the aircraft, for a short-range navigation range.
constexpr char kStationFile[] = "gauges\\ZDR_RSBN_CFG\\rsbn_dat.cfg";
constexpr char kStations[] = "[rsbn]\r\nrsbn_1=27,56*0000,37*0000,200\r\n";

TEST_F(NavcomplexKursMp, RsbnSelectedShowsItsRangeInKilometresWhateverTheKmKey) {
  WriteFile(kStationFile, kStations);
  PowerUp();
  Set("SORB_azs_rsbn", 1);
  Set("SORB_rsbn_pult_per_1_pos", 2);
  Set("SORB_rsbn_pult_per_2_pos", 7);
  SetToken(71, 55.9 * 40007000.0 / 360.0);
  SetToken(72, 37.0 * 281474976710656.0 / 360.0);
  SetToken(73, 3000.0);
  Set("SORB_azs_dme_1_2", 1);
  Set("SORB_kurs_mp_pult1_key_km", 0);
  Run(80);
  ASSERT_EQ(P("RsbnRangeMissing"), 0.0);
  const auto range = static_cast<int64_t>(P("RsbnRange"));
  const std::array<double, 4> expected = {
      static_cast<double>(range % 1000000 / 100000), static_cast<double>(range % 100000 / 10000),
      static_cast<double>(range % 10000 / 1000), static_cast<double>(range % 1000 / 100)};
  EXPECT_EQ(Digits("Isd1Digits"), expected);
  EXPECT_EQ(P("Isd1KmUnit"), 1.0);
  // Without a range: blank.
  Set("SORB_azs_rsbn", 0);
  Tick(2);
  EXPECT_EQ(Digits("Isd1Digits"), (std::array<double, 4>{10, 10, 10, 10}));
}

TEST_F(NavcomplexKursMp, TheSelectorLampsAndSwitches) {
  PowerUp();
  SetToken(43, 1);
  SetToken(44, 1);
  Tick();
  EXPECT_EQ(Element("KursMP_Select", 3).value, 0.0);   // NAV 1 signal
  EXPECT_EQ(Element("KursMP_Select", 4).value, 0.0);   // NAV 1 glideslope
  EXPECT_EQ(Element("KursMP_Select", 5).value, -1.0);  // NAV 2 signal
  const struct {
    const char* gauge;
    simhost::AreaRef area;
    const char* value;
    double set;
    int frameElement;
    double frame;
  } cases[] = {{"AZS_DME1_DME2", Point(50, 10), "SORB_azs_dme_1_2", 2, 0, 2},
               {"AZS_DME1_DME2_V", Point(10, 50), "SORB_azs_dme_1_2", 2, 0, 0},
               {"AZS_DME1_DME2_2P", Point(30, 10), "SORB_azs_dme_1_2_2p", 1, 0, 1},
               {"AZS_DME1_DME2_2P_V", Point(10, 5), "SORB_azs_dme_1_2_2p", 0, 0, 2}};
  for (const auto& c : cases) {
    Click(c.gauge, c.area);
    EXPECT_EQ(P(c.value), c.set) << c.gauge;
    EXPECT_EQ(Element(c.gauge, c.frameElement).value, c.frame) << c.gauge;
  }
  EXPECT_EQ(Tooltip("AZS_DME1_DME2", Point(5, 5)), "DME1-RSBN-DME2 Switch");
}

}  // namespace
}  // namespace navcomplex
