/*
 * Drives the annunciator boards and the lamp-test button. Each TabloNUpdate copies BusPower into
 * its board's power word and sets its lamp flags from the autopilot, marker, AUASP, NVU and gyro
 * globals. Each TabloNGauge builds its board once as a static gauge. The board's lamp callbacks
 * combine power, flag and VK730_KONTR_LAMP through LampValue, so every draw shows whatever the
 * last update wrote. A press on Kontrol_Lamp lights every powered lamp for kLampTestHoldTicks
 * calls of LampTestUpdate.
 */
#include "annunciators.h"

#include "flight/absu.h"
#include "flight/absu_modes.h"
#include "flight/absu_panel.h"
#include "flight/absu_pitch.h"
#include "flight/absu_warnings.h"
#include "flight/air_instruments.h"
#include "flight/attitude.h"
#include "flight/autothrottle_panel.h"
#include "flight/breakers.h"
#include "flight/gyros.h"
#include "flight/panel_gauges.h"
#include "flight/radio_alt.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "gauge_list.h"
#include "navigation/heading.h"
#include "navigation/kursmp.h"
#include "navigation/nvu.h"
#include "power_feed.h"

namespace navcomplex {

// Lamp-test flag, 1 while the test runs; LampValue adds it to every lamp's flag, and
// LampTestButton draws it.
int32_t VK730_KONTR_LAMP = 0;
VK_PROBE(VK730_KONTR_LAMP);
// Countdown of LampTestUpdate calls left before the test ends; 0 when the test is idle.
int8_t LampTestTicks = 0;
VK_PROBE(LampTestTicks);
// Each board's power is BusPower as copied by its update function; LampValue lights a lamp only
// when this is exactly 1. The Lamp arrays hold one flag per lamp place, where nonzero is lit.
int32_t Tablo1Power = 0;
VK_PROBE(Tablo1Power);
int32_t Tablo1Lamp[14] = {};
VK_PROBE(Tablo1Lamp);
int32_t Tablo2Power = 0;
VK_PROBE(Tablo2Power);
int32_t Tablo2Lamp[6] = {};
VK_PROBE(Tablo2Lamp);
int32_t Tablo3Power = 0;
VK_PROBE(Tablo3Power);
int32_t Tablo3Lamp[5] = {};
VK_PROBE(Tablo3Lamp);
int32_t Tablo203Power = 0;
VK_PROBE(Tablo203Power);
int32_t Tablo203Lamp[5] = {};
VK_PROBE(Tablo203Lamp);
int32_t Tablo71Power = 0;
VK_PROBE(Tablo71Power);
int32_t Tablo71Lamp[2] = {};
VK_PROBE(Tablo71Lamp);
int32_t Tablo72Power = 0;
VK_PROBE(Tablo72Power);
int32_t Tablo72Lamp[2] = {};
VK_PROBE(Tablo72Lamp);
int32_t Tablo73Power = 0;
VK_PROBE(Tablo73Power);
int32_t Tablo73Lamp[2] = {};
VK_PROBE(Tablo73Lamp);
int32_t Tablo74Power = 0;
VK_PROBE(Tablo74Power);
int32_t Tablo74Lamp[2] = {};
VK_PROBE(Tablo74Lamp);
int32_t Tablo75Power = 0;
VK_PROBE(Tablo75Power);
int32_t Tablo75Lamp[2] = {};
VK_PROBE(Tablo75Lamp);
int32_t Tablo6aPower = 0;
VK_PROBE(Tablo6aPower);
int32_t Tablo6aLamp = 0;
VK_PROBE(Tablo6aLamp);
int32_t Tablo6abPower = 0;
VK_PROBE(Tablo6abPower);
int32_t Tablo6abLamp = 0;
VK_PROBE(Tablo6abLamp);
int32_t Tablo201Power = 0;
VK_PROBE(Tablo201Power);
int32_t Tablo201Lamp = 0;
VK_PROBE(Tablo201Lamp);

namespace {

// The lamp test lasts this many LampTestUpdate calls after the last press.
constexpr int8_t kLampTestHoldTicks = 20;
// Panel window identifiers that the Tablo_1 and Tablo_2 clicks toggle through
// kKeyPanelWindowToggle.
constexpr uint32_t kWindowTablo1 = 11500;
constexpr uint32_t kWindowTablo2 = 12400;

// The flag of a lamp lit by the lamp test only: nothing sets it.
int32_t TestOnly = 0;
VK_PROBE(TestOnly);

// Turns a condition into the 0/1 flag the lamp arrays hold.
int32_t Flag(bool condition) { return condition ? 1 : 0; }

// The bank lamps: lit with the autopilot powered when the bank is over the limit on that side or
// the monitor's test switch is off its middle.
void BoardFlags(int32_t lamps[5]) {
  // Any position of BkkTestSwitch other than 1 counts as "off its middle" and lights both bank
  // lamps.
  const bool testSwitchOff = BkkTestSwitch != 1;
  // The || binds before ?:, so the lamp takes AbsuPowered when either condition holds, else 0.
  // Lamp 4 below is the same rule written negated for the other side.
  lamps[0] = AbsuBankOverPos != 0 || testSwitchOff ? AbsuPowered : 0;
  // Go-around is not gated by AbsuPowered.
  lamps[1] = AbsuGoAroundLatched;
  // The product equals 1 only when both values are 1, for example 1*1; 1*0 or 0*1 gives 0.
  lamps[2] = Flag(Rv5m1BelowDh * AbsuPowered == 1);
  // Multiplying by AbsuBlinkPhase makes the lamp follow the blink phase while the warning is set
  // and the autopilot is powered.
  lamps[3] = AbsuSinkWarning * AbsuPowered * AbsuBlinkPhase;
  lamps[4] = AbsuBankOverNeg == 0 && !testSwitchOff ? 0 : AbsuPowered;
}

using namespace panels;

constexpr uint32_t kBmpTablo1 = 0x5600;
constexpr uint32_t kBmpTablo2 = 0x5601;
constexpr uint32_t kBmpTablo3 = 0x5602;
constexpr uint32_t kBmpTablo203 = 0x5603;
constexpr uint32_t kBmpTablo7x = 0x5604;
constexpr uint32_t kBmpTablo27x = 0x5605;
constexpr uint32_t kBmpTablo40 = 0x5606;
constexpr uint32_t kBmpKontrolLamp = 0x5607;
// For example, place 4 uses bitmap 0x5614.
constexpr uint32_t kBmpLamp = 0x5610;  // + the lamp's place on its board

// The reference template parameters bind each instantiation to one global. A callback that takes
// no data can then read the current power and flag on every draw.
template <int32_t& Power, int32_t& Flag>
double LampOf(sdk::ElementHeader*) {
  return LampValue(Power, Flag, VK730_KONTR_LAMP);
}
// Flags is deduced as a reference to a whole lamp array, and Index picks the element at compile
// time.
template <int32_t& Power, auto& Flags, int Index>
double LampOfItem(sdk::ElementHeader*) {
  return LampValue(Power, Flags[Index], VK730_KONTR_LAMP);
}

// The place chooses both the lamp's bitmap and, in LampOfItem, nothing else; the place numbers
// match the flag indices on the boards built here.
frame::ElementDef Lamp(int place, int32_t x, int32_t y, sdk::ElementCallback callback) {
  return Icon(kBmpLamp + static_cast<uint32_t>(place), x, y, callback, 1, kLit);
}

// Toggles the panel window and returns 1 to report the click as handled; Tablo2Click does the same
// with its own window.
int32_t Tablo1Click(sdk::PixPoint*, uint32_t) {
  frame::host::trigger_key_event(kKeyPanelWindowToggle, kWindowTablo1);
  return 1;
}
int32_t Tablo2Click(sdk::PixPoint*, uint32_t) {
  frame::host::trigger_key_event(kKeyPanelWindowToggle, kWindowTablo2);
  return 1;
}
// Each repeat of the held button calls this again, restarting the 20-tick hold.
int32_t LampTestClick(sdk::PixPoint*, uint32_t) {
  LampTestPress();
  return 1;
}
// Gives 0 while the test runs and -1 otherwise, the same two values LampValue returns.
double LampTestButton(sdk::ElementHeader*) { return VK730_KONTR_LAMP - 1.0; }

// A board of the first two lamp positions (the boards named 71 to 75 or 271 to 275).
template <int32_t& Power, int32_t& First, int32_t& Second>
frame::GaugeDef TwoLampBoard(const char* name, bool first27x) {
  // The 27x boards use other lamp positions than the 7x ones: place 0 sits at (10,5) instead of
  // (12,25), and place 1 at (83,22) instead of (85,8).
  const int32_t x1 = first27x ? 10 : 12, y1 = first27x ? 5 : 25;
  const int32_t x2 = first27x ? 83 : 85, y2 = first27x ? 22 : 8;
  return {
      .name = name,
      .sizeMm = 85,
      .elements = {Overlay(first27x ? kBmpTablo27x : kBmpTablo7x),
                   Lamp(0, x1, y1, frame::Shielded<LampOf<Power, First>>),
                   Lamp(1, x2, y2, frame::Shielded<LampOf<Power, Second>>)},
      .hasMouseTable = false,
  };
}
// Same layout as TwoLampBoard with first27x false, but it reads two elements of one array instead
// of two separate flags.
template <int32_t& Power, auto& Flags>
frame::GaugeDef TwoLampBoardOf(const char* name) {
  return {
      .name = name,
      .sizeMm = 85,
      .elements = {Overlay(kBmpTablo7x),
                   Lamp(0, 12, 25, frame::Shielded<LampOfItem<Power, Flags, 0>>),
                   Lamp(1, 85, 8, frame::Shielded<LampOfItem<Power, Flags, 1>>)},
      .hasMouseTable = false,
  };
}
template <int32_t& Power, int32_t& Flag>
frame::GaugeDef OneLampBoard(const char* name) {
  return {
      .name = name,
      .sizeMm = 40,
      .elements = {Overlay(kBmpTablo40), Lamp(0, 0, 0, frame::Shielded<LampOf<Power, Flag>>)},
      .hasMouseTable = false,
  };
}

}  // namespace

// Lit (0.0) only with power exactly 1 and a nonzero flag or lamp test. Power 1, flag 0 and test 1
// gives 0.0, while power 0 gives -1.0 whatever the flag.
double LampValue(int32_t power, int32_t flag, int32_t lampTest) {
  return power == 1 && flag + lampTest != 0 ? 0.0 : -1.0;
}

// Roll and pitch mode numbers choose the lamps; lamps 2, 4 and 9 each share two mode values.
void Tablo1Update() {
  Tablo1Power = BusPower;
  const int32_t roll = SORB_ap_kren_rezim, pitch = SORB_ap_tang_rezim;
  int32_t* l = Tablo1Lamp;
  l[0] = Flag(roll == 7);
  l[1] = Flag(roll == 3);
  l[2] = Flag(roll == 2 || roll == 8);
  // Roll mode 4 lights lamp 3 only while K58GpsSource is 0.
  l[3] = Flag(roll == 4 && K58GpsSource == 0);
  l[4] = Flag(roll == 5 || roll == 6);
  l[5] = MarkerOuter;
  l[6] = MarkerMiddle;
  l[7] = Flag(pitch == 6);
  l[8] = AT_ON;
  l[9] = Flag(pitch == 2 || pitch == 7);
  l[10] = Flag(pitch == 5);
  l[11] = Flag(pitch == 4);
  l[12] = Flag(pitch == 3);
  l[13] = MarkerInner;
}

void Tablo3Update() {
  Tablo3Power = BusPower;
  BoardFlags(Tablo3Lamp);
}

void Tablo2Update() {
  Tablo2Power = BusPower;
  // Lamps 0 here and on Tablo_71 blink with AbsuBlinkPhase; most other autopilot lamps are gated
  // by AbsuPowered instead.
  Tablo2Lamp[0] = AbsuSpeaker2Request2 * AbsuBlinkPhase;
  Tablo2Lamp[1] = AuaspAlphaWarn;
  Tablo2Lamp[2] = AuaspGWarn;
  Tablo2Lamp[3] = AbsuFlareActive;
  Tablo2Lamp[4] = 0;  // lit by the lamp test only
  Tablo2Lamp[5] = AbsuSpeaker2Request3;
}

void Tablo71Update() {
  Tablo71Power = BusPower;
  Tablo71Lamp[0] = AbsuGroundConfigLamp * AbsuBlinkPhase;
  Tablo71Lamp[1] = AbsuLamp71b;
}
void Tablo72Update() {
  Tablo72Power = BusPower;
  // Multiplying by AbsuPowered keeps these lamps dark without autopilot power even if the lamp
  // value is set.
  Tablo72Lamp[0] = AbsuRollOffLamp * AbsuPowered;
  Tablo72Lamp[1] = AbsuPitchOffLamp * AbsuPowered;
}
void Tablo73Update() {
  Tablo73Power = BusPower;
  Tablo73Lamp[0] = AbsuLamp73a * AbsuPowered;
  Tablo73Lamp[1] = AbsuApproachWarnLamp * AbsuBlinkPhase * AbsuPowered;
}
void Tablo74Update() {
  Tablo74Power = BusPower;
  Tablo74Lamp[0] = 0;  // lit by the lamp test only
  Tablo74Lamp[1] = AbsuLocDevLamp * AbsuPowered;
}
void Tablo75Update() {
  Tablo75Power = BusPower;
  Tablo75Lamp[0] = AbsuGlideDevLamp * AbsuPowered;
  Tablo75Lamp[1] = 0;  // lit by the lamp test only
}
void Tablo6aUpdate() {
  Tablo6aPower = BusPower;
  // Lit when the NVU is powered but its speed is not valid.
  Tablo6aLamp = Flag(NvuPowered == 1 && NvuSpeedValid == 0);
}
void Tablo6abUpdate() {
  Tablo6abPower = BusPower;
  // The lamp stays dark only while all four conditions hold, and any one of them failing lights
  // it.
  const bool quiet =
      AbsuPulse18 == 0 && BkkTestSwitch == 1 && Cgv3Failed == 0 && SORB_azs_mgv_k == 1;
  Tablo6abLamp = Flag(!quiet);
}
void Tablo201Update() {
  Tablo201Power = BusPower;
  // Lit while the BKK is unpowered.
  Tablo201Lamp = Flag(BkkPowered == 0);
}
void Tablo203Update() {
  Tablo203Power = BusPower;
  BoardFlags(Tablo203Lamp);
}

// Sets the test flag and restarts the countdown, so repeated presses extend the test rather than
// stacking it.
void LampTestPress() {
  VK730_KONTR_LAMP = 1;
  LampTestTicks = kLampTestHoldTicks;
}

void LampTestUpdate() {
  if (LampTestTicks > 0) {
    --LampTestTicks;
    // The flag clears on the call that takes the count to 0, so a press gives exactly 20 lit
    // update calls.
    if (LampTestTicks == 0) VK730_KONTR_LAMP = 0;
  }
}

sdk::GaugeHeader* Tablo1Gauge() {
  // The lambda runs once on the first call, and the static gauge then keeps the finished
  // definition for every later call.
  static const auto def = [] {
    frame::GaugeDef d{.name = "Tablo_1", .sizeMm = 80, .elements = {Overlay(kBmpTablo1)}};
    // The template arguments must be compile-time constants, so the fourteen callbacks are listed
    // here and the loop below only places them.
    static constexpr sdk::ElementCallback kLamps[14] = {
        frame::Shielded<LampOfItem<Tablo1Power, Tablo1Lamp, 0>>,
        frame::Shielded<LampOfItem<Tablo1Power, Tablo1Lamp, 1>>,
        frame::Shielded<LampOfItem<Tablo1Power, Tablo1Lamp, 2>>,
        frame::Shielded<LampOfItem<Tablo1Power, Tablo1Lamp, 3>>,
        frame::Shielded<LampOfItem<Tablo1Power, Tablo1Lamp, 4>>,
        frame::Shielded<LampOfItem<Tablo1Power, Tablo1Lamp, 5>>,
        frame::Shielded<LampOfItem<Tablo1Power, Tablo1Lamp, 6>>,
        frame::Shielded<LampOfItem<Tablo1Power, Tablo1Lamp, 7>>,
        frame::Shielded<LampOfItem<Tablo1Power, Tablo1Lamp, 8>>,
        frame::Shielded<LampOfItem<Tablo1Power, Tablo1Lamp, 9>>,
        frame::Shielded<LampOfItem<Tablo1Power, Tablo1Lamp, 10>>,
        frame::Shielded<LampOfItem<Tablo1Power, Tablo1Lamp, 11>>,
        frame::Shielded<LampOfItem<Tablo1Power, Tablo1Lamp, 12>>,
        frame::Shielded<LampOfItem<Tablo1Power, Tablo1Lamp, 13>>,
    };
    for (int i = 0; i < 14; ++i) {
      // Places 0..6 go in the left column (x 0) and 7..13 in the right (x 75), 45 apart; for
      // example, lamp 9 lands at (75, 90).
      d.elements.push_back(Lamp(i, i < 7 ? 0 : 75, (i % 7) * 45, kLamps[i]));
    }
    // The click area covers the top-left lamp cell (0,0, 70 by 45).
    d.mouse = {frame::MouseParent(),
               frame::MouseChild(0, 0, 70, 45, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                 frame::Shielded<Tablo1Click>),
               frame::MouseParentEnd()};
    return d;
  }();
  static frame::Gauge gauge(def);
  return gauge.header();
}

sdk::GaugeHeader* Tablo2Gauge() {
  // Three lamps per column, x 0 and 75, y 0, 45 and 90; the click area covers the top cell of the
  // right column.
  static frame::Gauge gauge({
      .name = "Tablo_2",
      .sizeMm = 80,
      .elements =
          {
              Overlay(kBmpTablo2),
              Lamp(0, 0, 0, frame::Shielded<LampOfItem<Tablo2Power, Tablo2Lamp, 0>>),
              Lamp(1, 0, 45, frame::Shielded<LampOfItem<Tablo2Power, Tablo2Lamp, 1>>),
              Lamp(2, 0, 90, frame::Shielded<LampOfItem<Tablo2Power, Tablo2Lamp, 2>>),
              Lamp(3, 75, 0, frame::Shielded<LampOfItem<Tablo2Power, Tablo2Lamp, 3>>),
              Lamp(4, 75, 45, frame::Shielded<LampOfItem<Tablo2Power, Tablo2Lamp, 4>>),
              Lamp(5, 75, 90, frame::Shielded<LampOfItem<Tablo2Power, Tablo2Lamp, 5>>),
          },
      .mouse = {frame::MouseParent(),
                frame::MouseChild(75, 0, 76, 45, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                  frame::Shielded<Tablo2Click>),
                frame::MouseParentEnd()},
  });
  return gauge.header();
}

sdk::GaugeHeader* Tablo3Gauge() {
  static frame::Gauge gauge({
      .name = "Tablo_3",
      .sizeMm = 160,
      .elements =
          {
              Overlay(kBmpTablo3),
              Lamp(0, 0, 45, frame::Shielded<LampOfItem<Tablo3Power, Tablo3Lamp, 0>>),
              Lamp(1, 75, 45, frame::Shielded<LampOfItem<Tablo3Power, Tablo3Lamp, 1>>),
              Lamp(2, 150, 20, frame::Shielded<LampOfItem<Tablo3Power, Tablo3Lamp, 2>>),
              Lamp(3, 220, 0, frame::Shielded<LampOfItem<Tablo3Power, Tablo3Lamp, 3>>),
              Lamp(4, 220, 45, frame::Shielded<LampOfItem<Tablo3Power, Tablo3Lamp, 4>>),
          },
      .hasMouseTable = false,
  });
  return gauge.header();
}

sdk::GaugeHeader* Tablo203Gauge() {
  static frame::Gauge gauge({
      .name = "Tablo_203",
      .sizeMm = 160,
      .elements =
          {
              Overlay(kBmpTablo203),
              Lamp(0, 6, 44, frame::Shielded<LampOfItem<Tablo203Power, Tablo203Lamp, 0>>),
              Lamp(1, 150, 45, frame::Shielded<LampOfItem<Tablo203Power, Tablo203Lamp, 1>>),
              Lamp(2, 109, 18, frame::Shielded<LampOfItem<Tablo203Power, Tablo203Lamp, 2>>),
              Lamp(4, 227, 47, frame::Shielded<LampOfItem<Tablo203Power, Tablo203Lamp, 4>>),
          },
      .hasMouseTable = false,
  });
  return gauge.header();
}

sdk::GaugeHeader* Tablo71Gauge() {
  // The fixed 7x positions apply to Tablo_71..75.
  static frame::Gauge gauge(TwoLampBoardOf<Tablo71Power, Tablo71Lamp>("Tablo_71"));
  return gauge.header();
}
sdk::GaugeHeader* Tablo72Gauge() {
  static frame::Gauge gauge(TwoLampBoardOf<Tablo72Power, Tablo72Lamp>("Tablo_72"));
  return gauge.header();
}
sdk::GaugeHeader* Tablo73Gauge() {
  static frame::Gauge gauge(TwoLampBoardOf<Tablo73Power, Tablo73Lamp>("Tablo_73"));
  return gauge.header();
}
sdk::GaugeHeader* Tablo74Gauge() {
  static frame::Gauge gauge(TwoLampBoardOf<Tablo74Power, Tablo74Lamp>("Tablo_74"));
  return gauge.header();
}
sdk::GaugeHeader* Tablo75Gauge() {
  static frame::Gauge gauge(TwoLampBoardOf<Tablo75Power, Tablo75Lamp>("Tablo_75"));
  return gauge.header();
}

// The boards whose flags the power feed forms.
#define VK_FED_BOARD(Fn, name, Power, First, Second, kind27x)                     \
  sdk::GaugeHeader* Fn() {                                                        \
    static frame::Gauge gauge(TwoLampBoard<Power, First, Second>(name, kind27x)); \
    return gauge.header();                                                        \
  }
// TestOnly fills a place that only the lamp test lights. On the 273 boards Lamp2 comes first, so
// it is drawn at place 0. The lowercase names are the gauge names the host looks up.
VK_FED_BOARD(Tablo271Gauge, "Tablo_271", Tablo271Power, TestOnly, Tablo271Lamp1, true)
VK_FED_BOARD(Tablo272Gauge, "Tablo_272", Tablo272Power, Tablo272Lamp1, Tablo272Lamp2, true)
VK_FED_BOARD(Tablo273Gauge, "Tablo_273", Tablo273Power, Tablo273Lamp2, Tablo273Lamp1, true)
VK_FED_BOARD(Tablo274Gauge, "Tablo_274", Tablo274Power, Tablo274Lamp1, TestOnly, true)
VK_FED_BOARD(Tablo275Gauge, "Tablo_275", Tablo275Power, TestOnly, Tablo275Lamp1, true)
VK_FED_BOARD(Tablonn71Gauge, "Tablonn_71", Tablonn71Power, Tablonn71Lamp1, Tablonn71Lamp2, false)
VK_FED_BOARD(Tablonn72Gauge, "Tablonn_72", Tablonn72Power, Tablonn72Lamp1, Tablonn72Lamp2, false)
VK_FED_BOARD(Tablonn73Gauge, "tablonn_73", Tablonn73Power, Tablonn73Lamp1, Tablonn73Lamp2, false)
VK_FED_BOARD(Tablonn74Gauge, "tablonn_74", Tablonn74Power, TestOnly, Tablonn74Lamp1, false)
VK_FED_BOARD(Tablonn75Gauge, "tablonn_75", Tablonn75Power, Tablonn75Lamp1, TestOnly, false)
VK_FED_BOARD(Tablonn271Gauge, "tablonn_271", Tablonn271Power, TestOnly, Tablonn271Lamp1, true)
VK_FED_BOARD(Tablonn272Gauge, "tablonn_272", Tablonn272Power, Tablonn272Lamp1, Tablonn272Lamp2,
             true)
VK_FED_BOARD(Tablonn273Gauge, "tablonn_273", Tablonn273Power, Tablonn273Lamp2, Tablonn273Lamp1,
             true)
VK_FED_BOARD(Tablonn274Gauge, "tablonn_274", Tablonn274Power, Tablonn274Lamp1, TestOnly, true)
VK_FED_BOARD(Tablonn275Gauge, "tablonn_275", Tablonn275Power, TestOnly, Tablonn275Lamp1, true)
#undef VK_FED_BOARD

sdk::GaugeHeader* Tablo6aGauge() {
  // Single-lamp boards, 40 mm, with the lamp at the board's origin.
  static frame::Gauge gauge(OneLampBoard<Tablo6aPower, Tablo6aLamp>("Tablo_6a"));
  return gauge.header();
}
sdk::GaugeHeader* Tablo6abGauge() {
  static frame::Gauge gauge(OneLampBoard<Tablo6abPower, Tablo6abLamp>("Tablo_6a_b"));
  return gauge.header();
}
sdk::GaugeHeader* Tablo201Gauge() {
  static frame::Gauge gauge(OneLampBoard<Tablo201Power, Tablo201Lamp>("Tablo_201"));
  return gauge.header();
}

// The lamp on this button shows the test state itself rather than a board flag.
sdk::GaugeHeader* KontrolLampGauge() {
  static frame::Gauge gauge({
      .name = "Kontrol_Lamp",
      .sizeMm = 20,
      .elements = {Overlay(kBmpKontrolLamp), Lamp(0, 0, 0, frame::Shielded<LampTestButton>)},
      .mouse = {frame::MouseParent(),
                frame::MouseChild(0, 0, 44, 43, sdk::kCursorHand, kLeftRepeat,
                                  frame::Shielded<LampTestClick>),
                frame::MouseParentEnd()},
  });
  return gauge.header();
}

}  // namespace navcomplex
