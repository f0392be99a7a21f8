/*
 * Builds the TCAS control panel gauge, eight circuit-breaker gauges and a test readout, and keeps
 * the panel's state in probed globals. Mouse functions change those globals directly, or send the
 * simulator key events for the code digits. The new code comes back only through TcasPanelUpdate,
 * which reads the transponder variable each tick and splits it into digits. The panel gauge's
 * callback passes each service, with the kept picture and TcasPanelDraw, to PictureService.
 * TcasPanelDraw paints the display from these globals and the threat logic's mode and counters.
 */
#include "tcas_panel.h"

#include <algorithm>
#include <cstdio>

#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/kept_format.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "tcas_config.h"
#include "tcas_core.h"
#include "tcas_display.h"

namespace tcasgauge {

int32_t tcas_pult_key = 0;
VK_PROBE(tcas_pult_key);
int32_t tcas_perekl_prav_pos = 0;
VK_PROBE(tcas_perekl_prav_pos);
int32_t tcas_perekl_prav_pos_old = 0;
VK_PROBE(tcas_perekl_prav_pos_old);
int32_t tcas_rezim_per = 0;
VK_PROBE(tcas_rezim_per);
// All four breakers start at 1, on.
int32_t azs_var_1 = 1;
VK_PROBE(azs_var_1);
int32_t azs_var_2 = 1;
VK_PROBE(azs_var_2);
int32_t azs_proc = 1;
VK_PROBE(azs_proc);
int32_t azs_otv = 1;
VK_PROBE(azs_otv);
// Starts at index 3, the last entry of kRangesNm, 15 nm.
int32_t TcasRangeIndex = 3;
VK_PROBE(TcasRangeIndex);
int32_t TcasWindowMode = 0;
VK_PROBE(TcasWindowMode);
int32_t TcasFlMode = 0;
VK_PROBE(TcasFlMode);
int32_t TcasFlCounter = 0;
VK_PROBE(TcasFlCounter);
int32_t TcasIdentTicks = 0;
VK_PROBE(TcasIdentTicks);
int32_t TcasTransponderSelector = 0;
VK_PROBE(TcasTransponderSelector);
// Written only by TransponderDigits; a digit can read up to 15 if the simulator's word holds it.
int32_t TcasCodeDigit[4] = {};
VK_PROBE(TcasCodeDigit);
int32_t TcasTransponderCode = 0;
VK_PROBE(TcasTransponderCode);

namespace {

// Bitmap resource ids.
constexpr uint32_t kBmpPult = 0x3000;
constexpr uint32_t kBmpDigTest = 0x3001;
constexpr uint32_t kBmpBreaker = 0x3010;
constexpr uint32_t kBmpBreakerSwitch = 0x3011;
constexpr uint32_t kBmpBreakerM = 0x3012;
constexpr uint32_t kBmpBreakerSwitchM = 0x3013;

// Needs kRangeIndexMax + 1 entries, since RangeNm clamps its index to 0..kRangeIndexMax before
// indexing.
constexpr double kRangesNm[] = {3.0, 5.0, 10.0, 15.0};

constexpr platform::Rgb kPanelColour{252, 88, 45};
// The draw lambdas scale by these: at the full 406-pixel width, unit 88 becomes 88 * 406 / 203 =
// 176 pixels.
constexpr int32_t kPanelUnitsX = 203, kPanelUnitsY = 124;
constexpr int32_t kPanelWidth = 406, kPanelHeight = 248;  // two pixels a unit

// Token 38, the transponder code; lookup_var refreshes var_value on each TcasPanelUpdate.
sdk::MODULE_VAR gTransponderVar = {38, nullptr, 0, 0.0, 0.0};

// The range, altitude-window and flight-level controls act only in these two modes.
bool TrafficMode() { return TcasMode == 6 || TcasMode == 7; }
bool TestMode() { return TcasMode == kSelectorTest; }

// ---- the panel's mouse functions -----------------------------------------------------------

int32_t PanelRangeDown(sdk::PixPoint*, uint32_t) {
  // Stops at index 0, 3 nm; outside modes 6 and 7 a click changes nothing.
  if (TrafficMode() && TcasRangeIndex > 0) --TcasRangeIndex;
  return 1;
}

int32_t PanelRangeUp(sdk::PixPoint*, uint32_t) {
  if (TrafficMode() && TcasRangeIndex < kRangeIndexMax) ++TcasRangeIndex;
  return 1;
}

// Left: the altitude window normal, above, below in turn (in mode 6 or 7); right: the power key.
int32_t WindowOrPower(sdk::PixPoint*, uint32_t flags) {
  // The right-click flag is tested first, so a call carrying both flags only toggles power.
  if ((flags & sdk::kMouseRightSingle) != 0) {
    tcas_pult_key = tcas_pult_key != 0 ? 0 : 1;
  } else if ((flags & sdk::kMouseLeftSingle) != 0 && TrafficMode()) {
    // Cycles 0, 1, 2, 0: normal, above, below.
    TcasWindowMode = (TcasWindowMode + 1) % 3;
  }
  return 1;
}

int32_t SelectorDown(sdk::PixPoint*, uint32_t) {
  // Stops at 1, test; these buttons never set 0.
  if (tcas_perekl_prav_pos > 1) --tcas_perekl_prav_pos;
  return 1;
}

int32_t SelectorUp(sdk::PixPoint*, uint32_t) {
  // Stops at kSelectorMax, 7.
  if (tcas_perekl_prav_pos < kSelectorMax) ++tcas_perekl_prav_pos;
  return 1;
}

// Every call while the button is worked counts two, up to the full count that turns the mode on.
int32_t FlightLevelButton(sdk::PixPoint*, uint32_t) {
  // Once flight-level mode is on, calls are ignored and the counter stays at its full value.
  if (!TrafficMode() || TcasFlMode != 0) return 1;
  TcasFlCounter += 2;
  // With a full count of 100 and steps of 2, the 50th call turns the mode on; the clamp holds the
  // counter at exactly 100.
  if (TcasFlCounter >= kFlCounterFull) {
    TcasFlCounter = kFlCounterFull;
    TcasFlMode = 1;
  }
  return 1;
}

int32_t IdentButton(sdk::PixPoint*, uint32_t) {
  // Each press restarts the count at 360 ticks rather than adding to it; modes 0 and 1 ignore it.
  if (TcasMode > 1) TcasIdentTicks = kIdentTicks;
  return 1;
}

int32_t ReloadButton(sdk::PixPoint*, uint32_t) {
  // Only raises the flag; the reload is left to the code that reads TcasConfigReloadDue.
  TcasConfigReloadDue = 1;
  return 1;
}

int32_t TransponderSelector(sdk::PixPoint*, uint32_t) {
  // Toggles between 0 and 1, only in modes above 1.
  if (TcasMode > 1) TcasTransponderSelector = TcasTransponderSelector != 0 ? 0 : 1;
  return 1;
}

// A code knob: up while the digit is below 7, down while it is above 0; the simulator changes
// its code, read back on the next tick.
template <int Digit>
int32_t DigitUp(sdk::PixPoint*, uint32_t) {
  // The test uses the digit read on the last tick, so two clicks before the next TcasPanelUpdate
  // both see the same digit; this keeps each digit that starts in 0..7 within 0..7.
  if (TcasCodeDigit[Digit] < 7) frame::host::trigger_key_event(kKeyDigitUp[Digit], 0);
  return 1;
}

template <int Digit>
int32_t DigitDown(sdk::PixPoint*, uint32_t) {
  if (TcasCodeDigit[Digit] > 0) frame::host::trigger_key_event(kKeyDigitDown[Digit], 0);
  return 1;
}

// The handler of DigTest's two areas.
int32_t Nothing(sdk::PixPoint*, uint32_t) { return 1; }

// The panel display's picture, kept between its frames: its texts are drawn again only when they
// change.
platform::KeptPicture gPanelPicture;

// All display drawing goes through TcasPanelDraw via PictureService.
void PanelCallback(sdk::GaugeHeader* gauge, int32_t service, uintptr_t) {
  PictureService(gauge, service, gPanelPicture, TcasPanelDraw);
}

// ---- the test readout ----------------------------------------------------------------------

double Readout(sdk::ElementHeader* e, double value) {
  // The element is one of DigTestGauge's string elements, whose buffer size comes from its
  // textSize.
  auto* text = reinterpret_cast<sdk::StringElement*>(e);
  if (text->text != nullptr && text->text_size > 0) {
    // snprintf cuts the text to text_size including its terminator: 1234.5 becomes "1234.5000" in
    // a 32-byte buffer.
    std::snprintf(text->text, text->text_size, "%5.4f", value);
  }
  return value;
}

double SlotAltitudeReadout(sdk::ElementHeader* e) { return Readout(e, TcasSlotAltitude[0]); }
double PressureAltitudeReadout(sdk::ElementHeader* e) { return Readout(e, TcasPressureAltFt); }
double CorrectionReadout(sdk::ElementHeader* e) { return Readout(e, TcasAltCorrection); }

double ModeReadout(sdk::ElementHeader* e) {
  auto* text = reinterpret_cast<sdk::StringElement*>(e);
  if (text->text != nullptr && text->text_size > 0) {
    std::snprintf(text->text, text->text_size, "%1d", TcasMode);
  }
  // The element's value is the mode itself, beside its text.
  return TcasMode;
}

// A breaker's switch shows frame `OnFrame` while on and 0 while off.
template <int32_t* Breaker, int OnFrame>
double BreakerFrame(sdk::ElementHeader*) {
  // OnFrame is 2 for the first set of gauges and 1 for the "_m" set.
  return *Breaker != 0 ? OnFrame : 0.0;
}

// A left click toggles the breaker.
template <int32_t* Breaker>
int32_t BreakerToggle(sdk::PixPoint*, uint32_t) {
  *Breaker = *Breaker != 0 ? 0 : 1;
  return 1;
}

// One breaker gauge (15 mm): its housing, the switch in frames 0 to OnFrame, and one 30 x 65
// area at its corner that toggles it.
template <int32_t* Breaker, int OnFrame>
sdk::GaugeHeader* BreakerGauge(const char* name, const char* tooltip) {
  // An OnFrame of 1 picks the M bitmaps.
  const bool mSet = OnFrame == 1;
  // Static per template instance: each breaker and frame pair builds its gauge on the first call,
  // and the name and tooltip of later calls are not used.
  static frame::Gauge gauge({
      .name = name,
      .sizeMm = 15,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = mSet ? kBmpBreakerM : kBmpBreaker},
              {.kind = sdk::kElementIcon,
               .bitmap = mSet ? kBmpBreakerSwitchM : kBmpBreakerSwitch,
               .callback = frame::Shielded<BreakerFrame<Breaker, OnFrame>>,
               .pictures = OnFrame + 1},
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseTooltip(tooltip),
              frame::MouseChild(0, 0, 30, 65, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<BreakerToggle<Breaker>>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

}  // namespace

void TcasPanelRelease() { gPanelPicture.Forget(); }

// Outside the range the nearest end is used: -1 gives 3 nm, 9 gives 15 nm.
double RangeNm(int32_t rangeIndex) { return kRangesNm[std::clamp(rangeIndex, 0, kRangeIndexMax)]; }

// Each 4-bit field is one digit: word 0x1200 gives digits 1, 2, 0, 0 and code 1200; a field above
// 9 still counts, so 0x00A0 gives code 100.
void TransponderDigits(uint32_t word, int32_t (&digits)[4], int32_t& code) {
  digits[0] = static_cast<int32_t>((word >> 12) & 0xF);
  digits[1] = static_cast<int32_t>((word >> 8) & 0xF);
  digits[2] = static_cast<int32_t>((word >> 4) & 0xF);
  digits[3] = static_cast<int32_t>(word & 0xF);
  code = 1000 * digits[0] + 100 * digits[1] + 10 * digits[2] + digits[3];
}

void TcasPanelUpdate() {
  // Must run before the split so var_value holds this tick's code.
  frame::host::lookup_var(&gTransponderVar);
  TransponderDigits(frame::TruncToWord(gTransponderVar.var_value), TcasCodeDigit,
                    TcasTransponderCode);
}

void TcasPanelDraw(platform::DrawingSurface& s, int32_t width, int32_t height) {
  // The background is painted even when unpowered, so a stopped system shows a blank display.
  s.FillRect(0, 0, width, height, kColourBackground);
  if (TcasWorking == 0) return;
  // At 406 x 248, u(88) is 176 and v(70) is 140.
  const auto u = [&](double units) { return static_cast<int32_t>(units * width / kPanelUnitsX); };
  const auto v = [&](double units) { return static_cast<int32_t>(units * height / kPanelUnitsY); };
  const bool test = TestMode();
  // At 248 x 406 this is a 35-pixel-high, 20-pixel-wide bold font.
  s.SetFont({"Arial Bold", height / 7, width / 20, 700});
  s.SetTextColour(kPanelColour);
  s.SetTextBackground(kColourTextBackground, true);

  // In test mode every legend, range and mode label is drawn at once.
  if (TcasMode == 7 || test) s.Text(u(2), v(70), "TA/RA");
  if (TcasMode == 6) s.Text(u(2), v(70), "TA ONLY");
  // Each range label's x in panel units, indexed by TcasRangeIndex.
  constexpr struct {
    int32_t x;
    const char* text;
  } kRanges[] = {{88, "3"}, {104, "5"}, {119, "10"}, {147, "15"}};
  for (int32_t i = 0; i <= kRangeIndexMax; ++i) {
    if (test || TcasRangeIndex == i) s.Text(u(kRanges[i].x), v(70), kRanges[i].text);
  }

  if (TcasMode == 2 || test) s.Text(u(5), v(96), "SBY");
  if (TcasMode == 3 || test) s.Text(u(48), v(96), "ON");
  if (TcasMode == 4 || test) s.Text(u(82), v(96), "ALT");
  if (TcasMode == 5 || test) s.Text(u(125), v(96), "VFR");
  // Shown while the ident counter set by IdentButton is above zero.
  if (TcasIdentTicks > 0 || test) s.Text(u(168), v(96), "IDT");

  if (TcasMode > 0) {
    static frame::KeptFormat<int32_t> testSelector("R%d");
    static frame::KeptFormat<int32_t> selector("   %d");
    // Transponder 0 or 1 shows as 1 or 2, with an R prefix in test mode.
    s.Text(u(30), v(17), (test ? testSelector : selector).Text(TcasTransponderSelector + 1));
    if (test) s.Text(u(20), v(40), "FL2");
  }

  if (TrafficMode() || test) {
    // u(3) rounds to 0 when the width is below 68 pixels, so the pen is held to at least one
    // pixel.
    s.SetPen(kPanelColour, std::max(u(3), 1));
    // Window mode 2, below, hides the up chevron; mode 1, above, hides the down chevron; mode 0
    // shows both.
    if (TcasWindowMode != 2 || test) {
      const platform::DrawPoint up[] = {{u(172), v(77)}, {u(178), v(70)}, {u(184), v(77)}};
      s.Polyline(up, 3);
    }
    if (TcasWindowMode != 1 || test) {
      const platform::DrawPoint down[] = {{u(172), v(82)}, {u(178), v(88)}, {u(184), v(82)}};
      s.Polyline(down, 3);
    }
  }

  // The code is drawn only in modes above 1, or in test.
  if (TcasMode > 1 || test) {
    s.SetFont(
        {"quartz", static_cast<int32_t>(height / 2.3), static_cast<int32_t>(width / 6.5), 400});
    int32_t shown = TcasTransponderCode;
    // Shows 8888 while TcasTestTicks is above kTestTicks minus kTestCodeTicks, then the own flight
    // level.
    if (test) shown = TcasTestTicks > kTestTicks - kTestCodeTicks ? 8888 : TcasOwnFl;
    // Zero-padded to four places: code 700 shows as "0700".
    static frame::KeptFormat<int32_t> code("%04d");
    s.Text(u(65), v(10), code.Text(shown));
  }
}

// The panel: its face, the display's drawing element, and its areas in the order of the panel's
// controls: range down and up, the window button (left) that is also the power key (right), the
// selector down and up, the flight-level button (every call counts, pressed, held or released),
// ident, reload, the transponder selector, and the four code knobs up and down.
sdk::GaugeHeader* TcasPultGauge() {
  // Built once; element 1 is the 406 x 248 drawing surface that owns its bitmap and receives the
  // display.
  static frame::Gauge gauge(
      {
          .name = "TCAS_Pult",
          .sizeMm = 160,
          .elements =
              {
                  {.kind = sdk::kElementStatic, .bitmap = kBmpPult},
                  {.kind = sdk::kElementStatic,
                   .x = 0,
                   .y = 0,
                   .flags = sdk::kImageOwnBitmap,
                   .surfaceWidth = kPanelWidth,
                   .surfaceHeight = kPanelHeight},
              },
          .mouse =
              {
                  frame::MouseParent(),
                  frame::MouseChild(2, 220, 45, 45, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                    frame::Shielded<PanelRangeDown>),
                  frame::MouseChild(94, 220, 45, 45, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                    frame::Shielded<PanelRangeUp>),
                  frame::MouseChild(48, 220, 45, 45, sdk::kCursorHand,
                                    sdk::kMouseLeftSingle | sdk::kMouseRightSingle,
                                    frame::Shielded<WindowOrPower>),
                  frame::MouseChild(160, 220, 45, 60, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                    frame::Shielded<SelectorDown>),
                  frame::MouseChild(264, 220, 36, 60, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                    frame::Shielded<SelectorUp>),
                  frame::MouseChild(207, 227, 56, 60, sdk::kCursorHand, 0xA0220000,
                                    frame::Shielded<FlightLevelButton>),
                  frame::MouseChild(248, 118, 30, 45, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                    frame::Shielded<IdentButton>),
                  frame::MouseChild(0, 0, 30, 30, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                    frame::Shielded<ReloadButton>),
                  frame::MouseChild(121, 269, 30, 30, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                    frame::Shielded<TransponderSelector>),
                  frame::MouseChild(89, 0, 26, 57, sdk::kCursorUpArrow, sdk::kMouseLeftSingle,
                                    frame::Shielded<DigitUp<0>>),
                  frame::MouseChild(89, 93, 26, 40, sdk::kCursorDownArrow, sdk::kMouseLeftSingle,
                                    frame::Shielded<DigitDown<0>>),
                  frame::MouseChild(121, 0, 26, 57, sdk::kCursorUpArrow, sdk::kMouseLeftSingle,
                                    frame::Shielded<DigitUp<1>>),
                  frame::MouseChild(121, 93, 26, 40, sdk::kCursorDownArrow, sdk::kMouseLeftSingle,
                                    frame::Shielded<DigitDown<1>>),
                  frame::MouseChild(152, 0, 26, 57, sdk::kCursorUpArrow, sdk::kMouseLeftSingle,
                                    frame::Shielded<DigitUp<2>>),
                  frame::MouseChild(152, 93, 26, 40, sdk::kCursorDownArrow, sdk::kMouseLeftSingle,
                                    frame::Shielded<DigitDown<2>>),
                  frame::MouseChild(184, 0, 26, 57, sdk::kCursorUpArrow, sdk::kMouseLeftSingle,
                                    frame::Shielded<DigitUp<3>>),
                  frame::MouseChild(184, 93, 26, 40, sdk::kCursorDownArrow, sdk::kMouseLeftSingle,
                                    frame::Shielded<DigitDown<3>>),
                  frame::MouseParentEnd(),
              },
          .callback = frame::Shielded<PanelCallback>,
      });
  return gauge.header();
}

// Raw values for tests: the first slot's pressure altitude, the own pressure altitude and the
// altitude correction (ft, "%5.4f"), and the effective mode ("%1d"); its two areas do nothing.
sdk::GaugeHeader* DigTestGauge() {
  // Built once; the three altitude texts have 32-byte buffers and the mode text 8.
  static frame::Gauge gauge({
      .name = "DigTest",
      .sizeMm = 160,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpDigTest},
              {.kind = sdk::kElementString,
               .x = 10,
               .y = 10,
               .callback = frame::Shielded<SlotAltitudeReadout>,
               .textSize = 32},
              {.kind = sdk::kElementString,
               .x = 10,
               .y = 40,
               .callback = frame::Shielded<PressureAltitudeReadout>,
               .textSize = 32},
              {.kind = sdk::kElementString,
               .x = 10,
               .y = 70,
               .callback = frame::Shielded<CorrectionReadout>,
               .textSize = 32},
              {.kind = sdk::kElementString,
               .x = 10,
               .y = 100,
               .callback = frame::Shielded<ModeReadout>,
               .textSize = 8},
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(0, 0, 100, 100, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Nothing>),
              frame::MouseChild(100, 0, 100, 100, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Nothing>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

// The first set shows frame 2 when on, the second ("_m") frame 1.
sdk::GaugeHeader* AzsVar1Gauge() {
  // Shares azs_var_1 with AzsVar1mGauge, so both gauges show and toggle the same breaker.
  return BreakerGauge<&azs_var_1, 2>("TCAS_AZS_VAR_1", "TCAS_var_1");
}
sdk::GaugeHeader* AzsVar2Gauge() {
  return BreakerGauge<&azs_var_2, 2>("TCAS_AZS_VAR_2", "TCAS_var_2");
}
sdk::GaugeHeader* AzsProcGauge() {
  return BreakerGauge<&azs_proc, 2>("TCAS_AZS_Proc", "TCAS_Proc");
}
sdk::GaugeHeader* AzsOtvGauge() { return BreakerGauge<&azs_otv, 2>("TCAS_AZS_OTV", "TCAS_otv"); }
// Same breaker as AzsVar1Gauge; only the switch's on frame and bitmaps differ.
sdk::GaugeHeader* AzsVar1mGauge() {
  return BreakerGauge<&azs_var_1, 1>("TCAS_AZS_VAR_1_m", "TCAS_var_1_m");
}
sdk::GaugeHeader* AzsVar2mGauge() {
  return BreakerGauge<&azs_var_2, 1>("TCAS_AZS_VAR_2_m", "TCAS_var_2_m");
}
sdk::GaugeHeader* AzsProcmGauge() {
  return BreakerGauge<&azs_proc, 1>("TCAS_AZS_Proc_m", "TCAS_Proc_m");
}
sdk::GaugeHeader* AzsOtvmGauge() {
  return BreakerGauge<&azs_otv, 1>("TCAS_AZS_OTV_m", "TCAS_otv_m");
}

}  // namespace tcasgauge
