/*
 * Holds the heading system's cockpit panel state and builds the gauges that show and change it:
 * the TKS control panel, nine two-position breakers, the USH-3 dual heading indicator and the two
 * KM5 variation panels. Mouse handlers write panel variables such as mode, latitude, consumer,
 * unit under correction, variations and breakers, which the heading system reads; element
 * callbacks read heading outputs back for drawing. Each tick, TksPultUpdate runs down the button
 * and window timers, TksGaPowerUpdate copies the gyro breakers, and Ush3Update copies headings
 * into the indicator's own variables. Each gauge factory builds its gauge once and stores a
 * pointer that its pre-update callback uses to hide or show readout elements by fixed element
 * index.
 */
#include "navigation/heading_panels.h"

#include <algorithm>
#include <cstdio>

#include "flight/panel_gauges.h"
#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "navigation/doppler.h"
#include "navigation/heading.h"

namespace navcomplex {

using namespace panels;

// Mode selector position, -1, 0 or +1; SetMode writes it and ModeFrame shows it as frames 0 to 2.
int8_t SORB_tks_pult_rezim = 0;
VK_PROBE(SORB_tks_pult_rezim);
// Unit under correction: 1 makes CorrectionButton act on unit 1, and any other value makes it act
// on unit 2.
int32_t SORB_tks_pult_korr_agr = 0;
VK_PROBE(SORB_tks_pult_korr_agr);
// Consumer switch; Ush3Mode compares it with the unit under correction.
int32_t SORB_tks_pult_potreb = 1;
VK_PROBE(SORB_tks_pult_potreb);
int32_t SORB_tks_pult_ist_schir = 1;
VK_PROBE(SORB_tks_pult_ist_schir);
// Set latitude in degrees, which the latitude knob steps by 1 within -90..90.
double SORB_tks_schirota_zad = 52.0;
VK_PROBE(SORB_tks_schirota_zad);
int32_t SORB_azs_ga1_vkl = 0;
VK_PROBE(SORB_azs_ga1_vkl);
int32_t SORB_azs_ga2_vkl = 0;
VK_PROBE(SORB_azs_ga2_vkl);
int32_t SORB_azs_tks_korr_bgmk_o = 0;
VK_PROBE(SORB_azs_tks_korr_bgmk_o);
int32_t SORB_azs_tks_korr_bgmk_k = 0;
VK_PROBE(SORB_azs_tks_korr_bgmk_k);
int32_t SORB_azs_tks_arret_o = 0;
VK_PROBE(SORB_azs_tks_arret_o);
int32_t SORB_azs_tks_arret_k = 0;
VK_PROBE(SORB_azs_tks_arret_k);
int32_t SORB_azs_tks_obogrev = 0;
VK_PROBE(SORB_azs_tks_obogrev);
int32_t SORB_azs_tks_pnp_gmk_left = 0;
VK_PROBE(SORB_azs_tks_pnp_gmk_left);
int32_t SORB_azs_tks_pnp_gmk_right = 0;
VK_PROBE(SORB_azs_tks_pnp_gmk_right);
// Variations of panels 1 and 2, which VariationStep keeps in -175..175.
double SORB_km5_v1_sklon = 0.0;
VK_PROBE(SORB_km5_v1_sklon);
double SORB_km5_v2_sklon = 0.0;
VK_PROBE(SORB_km5_v2_sklon);
// Alignment multiplier: 1 at rest, and kAlignFactor for kAlignTicks ticks after a press.
int8_t TksAlignButton = 1;
VK_PROBE(TksAlignButton);
int16_t TksAlignTicks = 0;
VK_PROBE(TksAlignTicks);
// Correction button state, -1, 0 or +1, held for kCorrButtonTicks ticks after each press so the
// button frame stays down.
int8_t TksCorrButtonPressed = 0;
VK_PROBE(TksCorrButtonPressed);
int16_t TksCorrButtonTicks = 0;
VK_PROBE(TksCorrButtonTicks);
// Ticks left before the latitude readout hides again.
int16_t TksLatitudeWindowTicks = 0;
VK_PROBE(TksLatitudeWindowTicks);
// Copies of the gyro breakers, made by TksGaPowerUpdate.
int32_t TksGa1PowerSwitch = 0;
VK_PROBE(TksGa1PowerSwitch);
int32_t TksGa2PowerSwitch = 0;
VK_PROBE(TksGa2PowerSwitch);
// USH-3 state: the readout window toggle, the mode lamp frame, and copies of the four headings,
// power and drift angle that Ush3Update fills.
int32_t Ush3ReadoutOn = 0;
VK_PROBE(Ush3ReadoutOn);
int8_t Ush3ModeIndicator = 1;
VK_PROBE(Ush3ModeIndicator);
double Ush3Ga1Heading = 0.0;
VK_PROBE(Ush3Ga1Heading);
double Ush3Ga2Heading = 0.0;
VK_PROBE(Ush3Ga2Heading);
double Ush3Mk1Heading = 0.0;
VK_PROBE(Ush3Mk1Heading);
double Ush3Mk2Heading = 0.0;
VK_PROBE(Ush3Mk2Heading);
int32_t Ush3Power = 0;
VK_PROBE(Ush3Power);
double Ush3Drift = 0.0;
VK_PROBE(Ush3Drift);
// KM5 window and host-variation line toggles, one pair per panel.
int32_t Km5Window1 = 0;
VK_PROBE(Km5Window1);
int32_t Km5HostLine1 = 0;
VK_PROBE(Km5HostLine1);
int32_t Km5Window2 = 0;
VK_PROBE(Km5Window2);
int32_t Km5HostLine2 = 0;
VK_PROBE(Km5HostLine2);
// Needle angles are kept between ticks, so a needle stays where it was when power drops; heading 0
// gives -90.
double Km5Needle1 = -90.0;
VK_PROBE(Km5Needle1);
double Km5Needle2 = -90.0;
VK_PROBE(Km5Needle2);

namespace {

// The comments give 90 ticks for 5 s and 18 for 1 s, which is 18 ticks a second.
constexpr int16_t kLatitudeWindowTicks = 90;  // 5 s
constexpr int16_t kCorrButtonTicks = 12;
constexpr int16_t kAlignTicks = 18;  // 1 s
// Slew-rate multiplier applied while the alignment button is held.
constexpr int8_t kAlignFactor = 120;

}  // namespace

// Steps by exactly one degree but never past a pole: an up step at 90 or a down step at -90
// returns the value unchanged.
double LatitudeStep(double latitude, int direction) {
  if (direction < 0 && latitude > -90.0) return latitude - 1.0;
  if (direction > 0 && latitude < 90.0) return latitude + 1.0;
  return latitude;
}

// Adds the step, then clamps: 174.5 plus 2.0 gives 175, not 176.5.
double VariationStep(double variation, double delta) {
  return std::clamp(variation + delta, -175.0, 175.0);
}

// Mode lamp frame: when consumer and unit under correction match, mode -1 gives 0 and mode +1
// gives 2; every other case gives 1, e.g. consumer 1 with unit 2 gives 1 in any mode.
int8_t Ush3Mode(int mode, int32_t consumer, int32_t underCorrection) {
  if (consumer == underCorrection && mode == -1) return 0;
  if (consumer == underCorrection && mode == 1) return 2;
  return 1;
}

// Runs each tick. When a timer reaches zero it restores its button: the correction state goes back
// to 0 and the alignment multiplier back to 1. The latitude window count only runs down, and
// TksGaugeCallback reads it.
void TksPultUpdate() {
  if (TksCorrButtonTicks > 0 && --TksCorrButtonTicks == 0) TksCorrButtonPressed = 0;
  if (TksAlignTicks > 0 && --TksAlignTicks == 0) TksAlignButton = 1;
  if (TksLatitudeWindowTicks > 0) --TksLatitudeWindowTicks;
}

// Copies each gyro breaker to the switch value that the heading system and the KM5 needles read.
void TksGaPowerUpdate() {
  TksGa1PowerSwitch = SORB_azs_ga1_vkl;
  TksGa2PowerSwitch = SORB_azs_ga2_vkl;
}

// Copies the heading system's outputs into the indicator's own variables, which the USH-3 element
// callbacks draw.
void Ush3Update() {
  Ush3Ga1Heading = TksGa1Heading;
  Ush3Ga2Heading = TksGa2Heading;
  Ush3Mk1Heading = TksMk1Heading;
  Ush3Mk2Heading = TksMk2Heading;
  Ush3Power = BusPower;
  // While DissFailed is nonzero the drift angle keeps its last value instead of following the
  // unit.
  if (DissFailed == 0) Ush3Drift = DissDriftAngle;
  Ush3ModeIndicator = Ush3Mode(SORB_tks_pult_rezim, SORB_tks_pult_potreb, SORB_tks_pult_korr_agr);
}

// ---- gauges -------------------------------------------------------------------------------------

namespace {

// Bitmap resource identifiers; the +1, +2 and +3 offsets used below pick the bitmaps next to them.
constexpr uint32_t kBmpTks = 0x2320;
constexpr uint32_t kBmpLight = 0x2321;
constexpr uint32_t kBmpTksLamp = 0x2322;
constexpr uint32_t kBmpTksSwitch = 0x2323;
constexpr uint32_t kBmpTksKnob = 0x2324;
constexpr uint32_t kBmpTksScale = 0x2325;
constexpr uint32_t kBmpAzs = 0x2326;
constexpr uint32_t kBmpUsh3 = 0x2327;
constexpr uint32_t kBmpUsh3Needle = 0x2328;
constexpr uint32_t kBmpUsh3Mode = 0x2329;
constexpr uint32_t kBmpWindow = 0x232A;
constexpr uint32_t kBmpKm5 = 0x232B;
constexpr uint32_t kBmpKm5Needle = 0x232C;

constexpr int32_t kServicePreUpdate = 6;  // the panel service called before the gauge draws

// A lit string element at x, y whose callback writes its text, with textSize 16.
frame::ElementDef Text(int32_t x, int32_t y, sdk::ElementCallback callback) {
  return {.kind = sdk::kElementString,
          .x = x,
          .y = y,
          .flags = kLit,
          .callback = callback,
          .textSize = 16};
}
// Writes a value into a text element with the format it shows.
void Print(sdk::ElementHeader* e, const char* format, double value) {
  // The element is read as a string element. snprintf truncates to the buffer size and terminates
  // the text, and a null or empty buffer is left untouched.
  auto* text = reinterpret_cast<sdk::StringElement*>(e);
  if (text->text != nullptr && text->text_size > 0) {
    std::snprintf(text->text, text->text_size, format, value);
  }
}
// Writes an integer right-aligned in three columns: 52 prints " 52" and -90 prints "-90".
void PrintInt(sdk::ElementHeader* e, int value) {
  auto* text = reinterpret_cast<sdk::StringElement*>(e);
  if (text->text != nullptr && text->text_size > 0) {
    std::snprintf(text->text, text->text_size, "%3d", value);
  }
}

// ---- "TKS_Pult"

frame::Gauge* TksGauge = nullptr;
// Index of the latitude text in the TKS_Pult element list; if that element moves, the readout no
// longer hides.
constexpr std::size_t kTksReadout = 1;

// The cast truncates toward zero, so 52.7 shows 52 and -0.5 shows 0; the function returns the
// integer it printed.
double LatitudeReadout(sdk::ElementHeader* e) {
  // The set latitude stays within -90..90, so its integer part is a small int.
  const int whole = static_cast<int>(std::clamp(SORB_tks_schirota_zad, -90.0, 90.0));
  PrintInt(e, whole);
  return whole;
}
// Frame 0 lights the lamp when the bus is powered and unit 1 has failed or reached its bank limit;
// otherwise the lamp is kDark.
double FailureLamp1(sdk::ElementHeader*) {
  return BusPower == 1 && (TksGa1Failed == 1 || TksGa1BankLimit == 1) ? 0.0 : kDark;
}
// The same test for unit 2.
double FailureLamp2(sdk::ElementHeader*) {
  return BusPower == 1 && (TksGa2Failed == 1 || TksGa2BankLimit == 1) ? 0.0 : kDark;
}
// Shows frame 2 when the source switch is 1 and frame 0 otherwise.
double LatitudeSourceFrame(sdk::ElementHeader*) { return SORB_tks_pult_ist_schir == 1 ? 2 : 0; }
// Mode -1, 0, +1 maps to frames 0, 1, 2; CorrButtonFrame maps the button state the same way.
double ModeFrame(sdk::ElementHeader*) { return SORB_tks_pult_rezim + 1; }
double CorrButtonFrame(sdk::ElementHeader*) { return TksCorrButtonPressed + 1; }
// These switch values serve directly as frames of the two-frame icons.
double ConsumerFrame(sdk::ElementHeader*) { return SORB_tks_pult_potreb; }
double UnderCorrectionFrame(sdk::ElementHeader*) { return SORB_tks_pult_korr_agr; }
// The knob turns 5 degrees and the scale 1.5 degrees per degree of latitude, so 52 gives 260 and
// 78.
double LatitudeKnobAngle(sdk::ElementHeader*) { return SORB_tks_schirota_zad * 5.0; }
double LatitudeScaleAngle(sdk::ElementHeader*) { return SORB_tks_schirota_zad * 1.5; }

// Before each draw, shows the latitude readout only while at least two ticks of its window remain,
// so it disappears about 88 ticks after the last press.
void TksGaugeCallback(sdk::GaugeHeader*, int32_t serviceId, uintptr_t) {
  if (serviceId != kServicePreUpdate || TksGauge == nullptr) return;
  frame::SetHidden(TksGauge->element(kTksReadout), TksLatitudeWindowTicks < 2);
}

// Each click or repeat steps the latitude and restarts the 90-tick window so the new value shows.
template <int Direction>
int32_t LatitudeKnob(sdk::PixPoint*, uint32_t) {
  SORB_tks_schirota_zad = LatitudeStep(SORB_tks_schirota_zad, Direction);
  TksLatitudeWindowTicks = kLatitudeWindowTicks;
  return 1;
}
// Each click or repeat holds the button frame for kCorrButtonTicks ticks. It changes the heading
// only in mode 0, where it adds 0.1 degree per step to the selected unit's accumulated error, or
// 1.5 with the right button; three right-button repeats on the + side add 4.5.
template <int Sign>
int32_t CorrectionButton(sdk::PixPoint*, uint32_t flags) {
  TksCorrButtonPressed = Sign;
  TksCorrButtonTicks = kCorrButtonTicks;
  if (SORB_tks_pult_rezim == 0) {
    // A reference, so the addition writes unit 1's or unit 2's saved error directly.
    double& error = SORB_tks_pult_korr_agr == 1 ? SORB_tks_ga_1_error : SORB_tks_ga_2_error;
    error += Sign * (RightButton(flags) ? 1.5 : 0.1);
  }
  return 1;
}
template <int Mode>
int32_t SetMode(sdk::PixPoint*, uint32_t) {
  SORB_tks_pult_rezim = Mode;
  return 1;
}
// Sets the multiplier and restarts its 18-tick countdown. Holding the button keeps refreshing it,
// so the multiplier lasts until about a second after release.
int32_t AlignButton(sdk::PixPoint*, uint32_t) {
  TksAlignButton = kAlignFactor;
  TksAlignTicks = kAlignTicks;
  return 1;
}
// Opens the readout window without changing the latitude.
int32_t ShowLatitude(sdk::PixPoint*, uint32_t) {
  TksLatitudeWindowTicks = kLatitudeWindowTicks;
  return 1;
}

// ---- two-position switches

template <int32_t& Value>
double SwitchFrame(sdk::ElementHeader*) {
  // Shows frame 1 only for the value 1; any other value shows frame 0.
  return Value == 1 ? 1 : 0;
}

// One breaker gauge: a two-frame icon, plus a 32 by 69 click area with a tooltip that toggles
// Value.
template <int32_t& Value>
frame::GaugeDef SwitchDef(const char* name, const char* tooltip) {
  return {
      .name = name,
      .sizeMm = 15,
      .elements = {Icon(kBmpAzs, 0, 0, frame::Shielded<SwitchFrame<Value>>, 2)},
      .mouse =
          {
              frame::MouseParent(0, 0, 32, 69),
              frame::MouseTooltip(tooltip),
              frame::MouseChild(0, 0, 32, 69, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Toggle<Value>>),
              frame::MouseParentEnd(),
          },
  };
}

// ---- "USH-3"

frame::Gauge* Ush3GaugePtr = nullptr;
// Element index of the readout window; the window and the four heading texts after it hide
// together.
constexpr std::size_t kUsh3Window = 6;  // the window, then its four texts

// Each needle angle is the heading less 90, wrapped once into 0..360: heading 30 gives 300.
double Ush3Needle1(sdk::ElementHeader*) { return Wrap360(Ush3Ga1Heading - 90.0); }
// The track needle adds the stored drift angle to unit 1's heading: heading 100 with drift 5 gives
// 15.
double Ush3TrackNeedle(sdk::ElementHeader*) { return Wrap360(Ush3Ga1Heading + Ush3Drift - 90.0); }
double Ush3Needle2(sdk::ElementHeader*) { return Wrap360(Ush3Ga2Heading - 90.0); }
// The mode lamp shows Ush3Mode's frame only while the indicator has power.
double Ush3ModeFrame(sdk::ElementHeader*) { return Ush3Power == 1 ? Ush3ModeIndicator : kDark; }
template <double& Heading>
double Ush3Text(sdk::ElementHeader* e) {
  Print(e, "%3.1f", Heading);
  return Heading;
}

// Before each draw, hides elements 6 to 10 unless the readout toggle is 1; the elementCount bound
// keeps the loop inside a shorter element list.
void Ush3GaugeCallback(sdk::GaugeHeader*, int32_t serviceId, uintptr_t) {
  if (serviceId != kServicePreUpdate || Ush3GaugePtr == nullptr) return;
  for (std::size_t i = kUsh3Window; i < kUsh3Window + 5 && i < Ush3GaugePtr->elementCount(); ++i) {
    frame::SetHidden(Ush3GaugePtr->element(i), Ush3ReadoutOn != 1);
  }
}

// ---- "KM5_1", "KM5_2"

// One variation panel: its variation, the power switch copy of its gyro unit, its window and
// host-variation line, its heading needle.
struct Km5Panel {
  // References into the panel's globals, so writing through any copy of Km5Panel writes the
  // globals.
  double& variation;
  int32_t& powerSwitch;
  int32_t& window;
  int32_t& hostLine;
  double& needle;
};
// Panel 1 binds the first set of globals; any other Panel binds the second.
template <int Panel>
Km5Panel Km5() {
  if constexpr (Panel == 1) {
    return {SORB_km5_v1_sklon, TksGa1PowerSwitch, Km5Window1, Km5HostLine1, Km5Needle1};
  } else {
    return {SORB_km5_v2_sklon, TksGa2PowerSwitch, Km5Window2, Km5HostLine2, Km5Needle2};
  }
}

frame::Gauge* Km5Gauges[2] = {};
// Element index of the window; the set-variation text follows at 5 and the host-variation text at
// 6.
constexpr std::size_t kKm5Window = 4;  // the window, the set variation, the host variation

template <int Panel>
double Km5HeadingNeedle(sdk::ElementHeader*) {
  const Km5Panel p = Km5<Panel>();
  // The needle follows the sensor only while bus power and the panel's gyro breaker copy are both
  // 1; otherwise it holds its last angle.
  if (BusPower * p.powerSwitch == 1) p.needle = MagSensorHeading - 90.0;
  return p.needle;
}
template <int Panel>
double Km5VariationNeedle(sdk::ElementHeader*) {
  return Km5<Panel>().variation - 90.0;
}
template <int Panel>
double Km5VariationText(sdk::ElementHeader* e) {
  Print(e, "%3.1f", Km5<Panel>().variation);
  return Km5<Panel>().variation;
}
double Km5HostText(sdk::ElementHeader* e) {
  Print(e, "%3.1f", HostMagVariation);
  return HostMagVariation;
}

template <int Panel>
void Km5GaugeCallback(sdk::GaugeHeader*, int32_t serviceId, uintptr_t) {
  // Panel 1 or 2 selects slot 0 or 1, which the gauge factory fills.
  frame::Gauge* gauge = Km5Gauges[Panel - 1];
  if (serviceId != kServicePreUpdate || gauge == nullptr) return;
  const Km5Panel p = Km5<Panel>();
  // The window and the set variation show while the window is open; the host line also needs its
  // own toggle.
  frame::SetHidden(gauge->element(kKm5Window), p.window != 1);
  frame::SetHidden(gauge->element(kKm5Window + 1), p.window != 1);
  frame::SetHidden(gauge->element(kKm5Window + 2), p.window != 1 || p.hostLine != 1);
}

template <int Panel>
int32_t Km5WindowToggle(sdk::PixPoint*, uint32_t) {
  const Km5Panel p = Km5<Panel>();
  // Closing the window also clears the host line, so the host line is off when the window reopens.
  p.window = p.window == 1 ? 0 : 1;
  if (p.window == 0) p.hostLine = 0;
  return 1;
}
template <int Panel>
int32_t Km5HostLineToggle(sdk::PixPoint*, uint32_t) {
  const Km5Panel p = Km5<Panel>();
  // The host line toggles only while the window is open.
  if (p.window == 1) p.hostLine = p.hostLine == 1 ? 0 : 1;
  return 1;
}
template <int Panel, int Sign>
int32_t Km5VariationKnob(sdk::PixPoint*, uint32_t flags) {
  const Km5Panel p = Km5<Panel>();
  // Steps by 0.1 degree, or 2.0 with the right button, clamped to -175..175.
  p.variation = VariationStep(p.variation, Sign * (RightButton(flags) ? 2.0 : 0.1));
  return 1;
}

template <int Panel>
frame::GaugeDef Km5Def(const char* name) {
  using sdk::kCursorDownArrow, sdk::kCursorUpArrow, sdk::kCursorHand;
  return {
      .name = name,
      .sizeMm = 100,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpKm5},
              Icon(kBmpLight, 0, 0, frame::Shielded<Zero>, 1),
              KnobNeedle(kBmpKm5Needle, 150, 150, frame::Shielded<Km5HeadingNeedle<Panel>>),
              KnobNeedle(kBmpKm5Needle + 1, 150, 150, frame::Shielded<Km5VariationNeedle<Panel>>),
              Icon(kBmpWindow, 110, 190, frame::Shielded<Zero>, 1),
              Text(120, 195, frame::Shielded<Km5VariationText<Panel>>),
              Text(120, 215, frame::Shielded<Km5HostText>),
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(110, 110, 75, 75, kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Km5WindowToggle<Panel>>),
              frame::MouseChild(22, 60, 24, 24, kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Km5HostLineToggle<Panel>>),
              frame::MouseChild(204, 237, 25, 45, kCursorDownArrow, kBothRepeat,
                                frame::Shielded<Km5VariationKnob<Panel, -1>>),
              frame::MouseChild(232, 237, 25, 45, kCursorUpArrow, kBothRepeat,
                                frame::Shielded<Km5VariationKnob<Panel, 1>>),
              frame::MouseParentEnd(),
          },
      .callback = frame::Shielded<Km5GaugeCallback<Panel>>,
  };
}

}  // namespace

// Builds the gauge once, on the first call, with the latitude text at index 1 right after the
// background. The pointer is stored on every call so that TksGaugeCallback can reach that element.
sdk::GaugeHeader* TksPultGauge() {
  using sdk::kCursorDownArrow, sdk::kCursorUpArrow, sdk::kCursorHand;
  static frame::Gauge gauge(
      {
          .name = "TKS_Pult",
          .sizeMm = 150,
          .elements =
              {
                  {.kind = sdk::kElementStatic, .bitmap = kBmpTks},
                  Text(135, 221, frame::Shielded<LatitudeReadout>),
                  Icon(kBmpLight, 0, 0, frame::Shielded<Zero>, 1),
                  Icon(kBmpTksLamp, 220, 180, frame::Shielded<Zero>, 1),
                  Icon(kBmpTksLamp + 1, 225, 185, frame::Shielded<FailureLamp1>, 1, kLit),
                  Icon(kBmpTksLamp + 1, 255, 185, frame::Shielded<FailureLamp2>, 1, kLit),
                  Icon(kBmpTksSwitch, 25, 56, frame::Shielded<LatitudeSourceFrame>, 3),
                  Icon(kBmpTksSwitch + 1, 116, 53, frame::Shielded<ModeFrame>, 3),
                  Icon(kBmpTksSwitch + 2, 130, 123, frame::Shielded<CorrButtonFrame>, 3),
                  Icon(kBmpTksSwitch + 3, 19, 120, frame::Shielded<ConsumerFrame>, 2),
                  Icon(kBmpTksSwitch + 3, 273, 120, frame::Shielded<UnderCorrectionFrame>, 2),
                  KnobNeedle(kBmpTksKnob, 270, 68, frame::Shielded<LatitudeKnobAngle>),
                  {.kind = sdk::kElementSprite,
                   .bitmap = kBmpTksScale,
                   .x = 270,
                   .y = 120,
                   .flags = kImage,
                   .callbackAngle = frame::Shielded<LatitudeScaleAngle>},
              },
          .mouse =
              frame::InGaugePixels({
                  frame::MouseParent(),
                  frame::MouseParent(242, 42, 55, 53),
                  frame::MouseTooltip("TKS Latitude Knob"),
                  frame::MouseChild(242, 42, 26, 53, kCursorDownArrow, kLeftRepeat,
                                    frame::Shielded<LatitudeKnob<-1>>),
                  frame::MouseChild(274, 42, 26, 53, kCursorUpArrow, kLeftRepeat,
                                    frame::Shielded<LatitudeKnob<1>>),
                  frame::MouseParentEnd(),
                  frame::MouseChild(130, 123, 30, 40, kCursorDownArrow, kBothRepeat,
                                    frame::Shielded<CorrectionButton<-1>>),
                  frame::MouseChild(165, 123, 30, 40, kCursorUpArrow, kBothRepeat,
                                    frame::Shielded<CorrectionButton<1>>),
                  frame::MouseParent(116, 53, 95, 40),
                  frame::MouseTooltip("TKS Mode Selector"),
                  frame::MouseChild(116, 53, 30, 40, kCursorDownArrow, sdk::kMouseLeftSingle,
                                    frame::Shielded<SetMode<-1>>),
                  frame::MouseChild(148, 53, 30, 40, kCursorHand, sdk::kMouseLeftSingle,
                                    frame::Shielded<SetMode<0>>),
                  frame::MouseChild(181, 53, 30, 40, kCursorUpArrow, sdk::kMouseLeftSingle,
                                    frame::Shielded<SetMode<1>>),
                  frame::MouseParentEnd(),
                  frame::MouseChild(25, 56, 50, 35, kCursorHand, sdk::kMouseLeftSingle,
                                    frame::Shielded<Toggle<SORB_tks_pult_ist_schir>>),
                  frame::MouseParent(19, 120, 35, 50),
                  frame::MouseTooltip("TKS User Switch"),
                  frame::MouseChild(19, 120, 35, 50, kCursorHand, sdk::kMouseLeftSingle,
                                    frame::Shielded<Toggle<SORB_tks_pult_potreb>>),
                  frame::MouseParentEnd(),
                  frame::MouseParent(273, 120, 35, 50),
                  frame::MouseTooltip("TKS Main/Control selector"),
                  frame::MouseChild(273, 120, 35, 50, kCursorHand, sdk::kMouseLeftSingle,
                                    frame::Shielded<Toggle<SORB_tks_pult_korr_agr>>),
                  frame::MouseParentEnd(),
                  frame::MouseParent(143, 175, 40, 40),
                  frame::MouseTooltip("TKS Alignment Button"),
                  frame::MouseChild(143, 175, 40, 40, kCursorHand, kLeftRepeat,
                                    frame::Shielded<AlignButton>),
                  frame::MouseParentEnd(),
                  frame::MouseChild(135, 221, 54, 30, kCursorHand, kLeftRepeat,
                                    frame::Shielded<ShowLatitude>),
                  frame::MouseParentEnd(),
              }),
          .callback = frame::Shielded<TksGaugeCallback>,
      });
  TksGauge = &gauge;
  return gauge.header();
}

// Each breaker factory builds its static gauge once from SwitchDef; breakers have no callback, so
// no pointer is stored.
sdk::GaugeHeader* AzsGa1VklGauge() {
  static frame::Gauge gauge(
      SwitchDef<SORB_azs_ga1_vkl>("AZS_GA1_VKL", "TKS Course System N1 Power"));
  return gauge.header();
}
sdk::GaugeHeader* AzsGa2VklGauge() {
  static frame::Gauge gauge(
      SwitchDef<SORB_azs_ga2_vkl>("AZS_GA2_VKL", "TKS Course System N2 Power"));
  return gauge.header();
}
sdk::GaugeHeader* AzsKorrBgmk1Gauge() {
  static frame::Gauge gauge(
      SwitchDef<SORB_azs_tks_korr_bgmk_o>("AZS_Korr_BGMK_1", "BGMK-2 N1 Power"));
  return gauge.header();
}
sdk::GaugeHeader* AzsKorrBgmk2Gauge() {
  static frame::Gauge gauge(
      SwitchDef<SORB_azs_tks_korr_bgmk_k>("AZS_Korr_BGMK_2", "BGMK-2 N2 Power"));
  return gauge.header();
}
sdk::GaugeHeader* AzsArretGa1Gauge() {
  static frame::Gauge gauge(
      SwitchDef<SORB_azs_tks_arret_o>("AZS_Arret_GA_1", "Main Gyro Bank Stab"));
  return gauge.header();
}
sdk::GaugeHeader* AzsArretGa2Gauge() {
  static frame::Gauge gauge(
      SwitchDef<SORB_azs_tks_arret_k>("AZS_Arret_GA_2", "Standby Gyro Bank Stab"));
  return gauge.header();
}
sdk::GaugeHeader* AzsObogrevGaGauge() {
  static frame::Gauge gauge(
      SwitchDef<SORB_azs_tks_obogrev>("AZS_Obogrev_GA", "TKS Heating Switch"));
  return gauge.header();
}
sdk::GaugeHeader* AzsPnpLeftGmkGauge() {
  static frame::Gauge gauge(
      SwitchDef<SORB_azs_tks_pnp_gmk_left>("AZS_PNP_Left_GMK", "Left HSI mode switch"));
  return gauge.header();
}
sdk::GaugeHeader* AzsPnpRightGmkGauge() {
  static frame::Gauge gauge(
      SwitchDef<SORB_azs_tks_pnp_gmk_right>("AZS_PNP_Right_GMK", "Right HSI mode switch"));
  return gauge.header();
}

// After the one-time build, stores the pointer that Ush3GaugeCallback uses. The six elements
// before the window put it at index 6.
sdk::GaugeHeader* Ush3Gauge() {
  static frame::Gauge gauge({
      .name = "USH-3",
      .sizeMm = 150,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpUsh3},
              Icon(kBmpLight, 0, 0, frame::Shielded<Zero>, 1),
              KnobNeedle(kBmpUsh3Needle, 222, 222, frame::Shielded<Ush3Needle1>),
              KnobNeedle(kBmpUsh3Needle + 1, 222, 222, frame::Shielded<Ush3TrackNeedle>),
              KnobNeedle(kBmpUsh3Needle + 2, 222, 222, frame::Shielded<Ush3Needle2>),
              Icon(kBmpUsh3Mode, 200, 300, frame::Shielded<Ush3ModeFrame>, 3, kLit),
              Icon(kBmpWindow, 210, 145, frame::Shielded<Zero>, 1),
              Text(221, 155, frame::Shielded<Ush3Text<Ush3Ga1Heading>>),
              Text(221, 187, frame::Shielded<Ush3Text<Ush3Ga2Heading>>),
              Text(221, 219, frame::Shielded<Ush3Text<Ush3Mk1Heading>>),
              Text(221, 251, frame::Shielded<Ush3Text<Ush3Mk2Heading>>),
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(147, 143, 150, 150, sdk::kCursorDownArrow, kLeftRepeat,
                                frame::Shielded<Toggle<Ush3ReadoutOn>>),
              frame::MouseParentEnd(),
          },
      .callback = frame::Shielded<Ush3GaugeCallback>,
  });
  Ush3GaugePtr = &gauge;
  return gauge.header();
}

// Stores slot 0 for Km5GaugeCallback<1>; Km52Gauge fills slot 1 in the same way.
sdk::GaugeHeader* Km51Gauge() {
  static frame::Gauge gauge(Km5Def<1>("KM5_1"));
  Km5Gauges[0] = &gauge;
  return gauge.header();
}

sdk::GaugeHeader* Km52Gauge() {
  static frame::Gauge gauge(Km5Def<2>("KM5_2"));
  Km5Gauges[1] = &gauge;
  return gauge.header();
}

}  // namespace navcomplex
