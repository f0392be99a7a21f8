/*
 * Builds the virtual-cockpit icon gauges. Each is a function-local static frame::Gauge, built on
 * the first call, whose mouse areas call small handlers wrapped in frame::Shielded. Most handlers
 * are templates bound at compile time to a global reference, a position or a step, so one body
 * serves many areas and writes the same globals the 2D controls use. The altimeter knobs instead
 * forward the click to the UVO and VBE_1 panel gauges' own mouse functions, which are found by
 * walking those gauges' mouse tables. VC_ICON_1's callback pushes bank and pitch into two named
 * variables whose ids it looks up lazily.
 */
#include "vc_icons.h"

#include <algorithm>

#include "flight/absu_modes.h"
#include "flight/absu_panel.h"
#include "flight/attitude.h"
#include "flight/breakers.h"
#include "flight/gear_trim.h"
#include "flight/lights.h"
#include "flight/panel_gauges.h"
#include "flight/radio_alt.h"
#include "flight/stabilizer.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "gauge_list.h"
#include "input/button_commands.h"
#include "navigation/indicators.h"
#include "power_feed.h"

namespace navcomplex {

// Stays -1 while check_named_variable keeps returning -1, and AttitudeOut retries the lookup on
// each call until an id comes back.
int32_t CustomBankVarId = -1;
VK_PROBE(CustomBankVarId);
int32_t CustomPitchVarId = -1;
VK_PROBE(CustomPitchVarId);

namespace {

using namespace panels;
using sdk::kCursorDownArrow, sdk::kCursorHand, sdk::kCursorUpArrow;

// Areas with these flags answer a single left or right click, and the handlers tell the two apart
// with RightButton.
constexpr uint32_t kLeftRight = sdk::kMouseLeftSingle | sdk::kMouseRightSingle;
constexpr uint32_t kBmpIcon = 0x5900;  // + the icon's number
// PU_TURN moves only while strictly inside ±30, so from 0 with unit steps it stops at exactly 30
// or -30.
constexpr double kTurnHandleLimit = 30.0;

// Any nonzero value flips to 0, so a switch holding 2 turns off in one click.
int32_t Flip(int32_t v) { return v == 0 ? 1 : 0; }
// Undoes a single overshoot only, which is enough because the knob steps are at most 5 degrees.
// 360 is kept as is, 361 becomes 1 and -0.5 becomes 359.5.
double Wrap360(double v) {
  if (v < 0.0) return v + 360.0;
  if (v > 360.0) return v - 360.0;
  return v;
}

// "VC_ICON_1" before it is drawn: the attitude for the virtual cockpit's model.
void AttitudeOut(sdk::GaugeHeader*, int32_t service, uintptr_t) {
  // Every service id other than 6 returns at once.
  if (service != 6) return;
  if (CustomBankVarId == -1) CustomBankVarId = frame::host::check_named_variable("CUSTOM_BANK");
  if (CustomPitchVarId == -1) CustomPitchVarId = frame::host::check_named_variable("CUSTOM_PITCH");
  if (CustomBankVarId != -1) frame::host::set_named_variable_value(CustomBankVarId, AdiLeftBank);
  // Pitch gets the offset and the clamp through VcPitch, while bank goes out unchanged.
  if (CustomPitchVarId != -1) {
    frame::host::set_named_variable_value(CustomPitchVarId,
                                          VcPitch(SORB_pkp_l_tang_dop, AdiLeftPitch));
  }
}

int32_t SideWindowClick(sdk::PixPoint*, uint32_t flags) {
  // A left click requests 1 and a right click 0; only the request variable is written here.
  SideWindowRequest = RightButton(flags) ? 0 : 1;
  return 1;
}

// Any button sets the selector. The CG areas give 0, 1, 2 from top to bottom, and a change is what
// StabilizerUpdate latches as a selector change.
template <int8_t Position>
int32_t PresetClick(sdk::PixPoint*, uint32_t) {
  SORB_absu_zad_stab = Position;
  return 1;
}

template <bool Down>
int32_t StabManualClick(sdk::PixPoint*, uint32_t flags) {
  // A right click toggles the manual control; a left click moves it, with Down true for the upper
  // half of STABMANUAL.
  if (RightButton(flags)) {
    StabManualToggle();
  } else {
    StabManualMove(Down);
  }
  return 1;
}

// The arming switches: the armed flag takes the switch's new value.
template <int32_t& Key, int32_t& Armed>
int32_t ArmToggle(sdk::PixPoint*, uint32_t) {
  Key = Flip(Key);
  Armed = Key;
  return 1;
}
template <int32_t& Key>
int32_t FlipKey(sdk::PixPoint*, uint32_t) {
  Key = Flip(Key);
  return 1;
}
template <int Step>
int32_t TurnHandle(sdk::PixPoint*, uint32_t) {
  if (Step > 0 && PU_TURN < kTurnHandleLimit) PU_TURN += Step;
  if (Step < 0 && PU_TURN > -kTurnHandleLimit) PU_TURN += Step;
  return 1;
}

// The left situation indicator's course, while it is powered and its course is set here.
template <int Sign>
int32_t CourseKnob(sdk::PixPoint*, uint32_t flags) {
  if (PnpLeftPowered != 1 || SORB_key_pnp_zk_sel != 0) return 1;
  // A left click steps 0.5 degree and a right click 3, times Sign. For example, 359.5 plus 3 gives
  // 362.5, which wraps to 2.5. A click that fails the guard above is swallowed and still returns
  // 1.
  SORB_pnp_l_kurs_zad = Wrap360(SORB_pnp_l_kurs_zad + Sign * (RightButton(flags) ? 3.0 : 0.5));
  return 1;
}
template <int Sign>
int32_t TrackKnob(sdk::PixPoint*, uint32_t flags) {
  if (AbsuPowered != 1) return 1;
  // Steps 1 degree on a left click and 5 on a right click, only while the autopilot is powered.
  // For example, 2 minus 5 gives -3, which wraps to 357.
  SORB_absu_pnp_l_zpu = Wrap360(SORB_absu_pnp_l_zpu + Sign * (RightButton(flags) ? 5.0 : 1.0));
  return 1;
}

// The altimeters' knobs act through the panel gauge's own mouse function, so the knob's steps,
// acceleration and right click are the panel's: the `n`th child area of the gauge's mouse table.
sdk::MouseFunction ChildFunction(sdk::GaugeHeader* gauge, int n) {
  // Walks the table up to kMouseEnd, counting only kMouseChild entries, so n = 2 returns the third
  // child's function. A null gauge, a null table or too few children give nullptr.
  if (gauge == nullptr) return nullptr;
  for (const sdk::MouseRect* r = gauge->mouse_rect; r != nullptr && r->kind != sdk::kMouseEnd;
       ++r) {
    if (r->kind == sdk::kMouseChild && n-- == 0) return r->mouse_function;
  }
  return nullptr;
}
template <sdk::GaugeHeader* (*Gauge)(), int Child>
int32_t PanelKnob(sdk::PixPoint* point, uint32_t flags) {
  // Static, so the lookup runs once per template instance, on its first click, and the result is
  // kept even when it is nullptr. In that case every click is swallowed and returns 1.
  static const sdk::MouseFunction function = ChildFunction(Gauge(), Child);
  return function != nullptr ? function(point, flags) : 1;
}
// "VBE_1": its areas after the dimmer and the units switch; "UVO": its knob.
constexpr int kVbePressureDown = 2, kVbePressureUp = 3, kVbePreselectDown = 4, kVbePreselectUp = 5;
// The order of the child areas in those panel gauges' mouse tables fixes these indices. Reordering
// those areas changes what the VC_ICON_2 knobs do.
constexpr int kUvoKnobDown = 0, kUvoKnobUp = 1;

template <int8_t& Selector, int8_t Position>
int32_t LightSelector(sdk::PixPoint*, uint32_t) {
  // Only assigns the position. Within each selector column of VC_ICON_3, positions 2, 1, 0 run
  // from top to bottom.
  Selector = Position;
  return 1;
}
template <int Index>
int32_t BoosterClick(sdk::PixPoint*, uint32_t flags) {
  // A right click on any of the three areas works the one booster guard; a left click works switch
  // Index 0, 1 or 2.
  if (RightButton(flags)) {
    BoosterGuardClick();
  } else {
    BoosterSwitchClick(Index);
  }
  return 1;
}
// The first radio altimeter's decision-height knob.
template <int Direction>
int32_t DecisionHeight(sdk::PixPoint*, uint32_t) {
  SORB_rv_5m_num1_warn_alt = Direction < 0 ? DecisionHeightDown(SORB_rv_5m_num1_warn_alt)
                                           : DecisionHeightUp(SORB_rv_5m_num1_warn_alt);
  return 1;
}
template <int32_t& Extended>
int32_t LandingLightPosition(sdk::PixPoint*, uint32_t) {
  LandingLightPositionToggle(Extended);
  return 1;
}
int32_t SteeringClick(sdk::PixPoint*, uint32_t flags) {
  // Only the right-button flag is passed on; the shared switch rule decides what each click does.
  SteeringSwitchClick(RightButton(flags));
  return 1;
}
int32_t RangeClick(sdk::PixPoint*, uint32_t flags) {
  SteeringRangeClick(RightButton(flags));
  return 1;
}

// Every argument goes unchanged to frame::MouseChild.
frame::MouseDef Area(int32_t x, int32_t y, int32_t w, int32_t h, int32_t cursor, uint32_t flags,
                     sdk::MouseFunction f) {
  return frame::MouseChild(x, y, w, h, cursor, flags, f);
}

}  // namespace

// The offset is scaled by 0.1, then the pitch and a fixed 1.5 are added, and the sum is clamped.
// Offset 20 with pitch 3 gives 2 + 3 + 1.5 = 6.5; pitch 45 gives 40.
double VcPitch(double pitchOffset, double pitch) {
  return std::clamp(pitchOffset * 0.1 + pitch + 1.5, -40.0, 40.0);
}

// Each factory builds its gauge once, on the first call, and returns the same header on every
// later call.
sdk::GaugeHeader* FortOpenGauge() {
  static frame::Gauge gauge({
      .name = "FortOpen",
      .sizeMm = 20,
      .elements = {Overlay(kBmpIcon)},
      .mouse = {frame::MouseParent(),
                Area(0, 0, 20, 20, kCursorHand, kLeftRight, frame::Shielded<SideWindowClick>),
                frame::MouseParentEnd()},
  });
  return gauge.header();
}

sdk::GaugeHeader* CgGauge() {
  static frame::Gauge gauge({
      .name = "CG",
      .sizeMm = 20,
      .elements = {Overlay(kBmpIcon + 1)},
      .mouse = {frame::MouseParent(),
                Area(0, 0, 20, 6, kCursorDownArrow, kLeftRight, frame::Shielded<PresetClick<0>>),
                Area(0, 7, 20, 6, kCursorHand, kLeftRight, frame::Shielded<PresetClick<1>>),
                Area(0, 14, 20, 6, kCursorUpArrow, kLeftRight, frame::Shielded<PresetClick<2>>),
                frame::MouseParentEnd()},
  });
  return gauge.header();
}

sdk::GaugeHeader* StabManualIconGauge() {
  static frame::Gauge gauge({
      .name = "STABMANUAL",
      .sizeMm = 20,
      .elements = {Overlay(kBmpIcon + 2)},
      .mouse = {frame::MouseParent(),
                Area(0, 0, 20, 10, kCursorDownArrow, kBothRepeat,
                     frame::Shielded<StabManualClick<true>>),
                Area(0, 10, 20, 10, kCursorUpArrow, kBothRepeat,
                     frame::Shielded<StabManualClick<false>>),
                frame::MouseParentEnd()},
  });
  return gauge.header();
}

// The two arming areas set the switch and its armed flag together, while the three FlipKey areas
// flip only their key.
sdk::GaugeHeader* VcIcon1Gauge() {
  static frame::Gauge gauge({
      .name = "VC_ICON_1",
      .sizeMm = 40,
      .elements = {Overlay(kBmpIcon + 3)},
      .mouse =
          {
              frame::MouseParent(),
              Area(1, 1, 18, 18, kCursorHand, kSingle,
                   frame::Shielded<ArmToggle<SORB_absu_pult_key_p_nav, SORB_absu_podg_nav>>),
              Area(21, 1, 18, 18, kCursorHand, kSingle,
                   frame::Shielded<ArmToggle<SORB_absu_pult_key_p_pos, SORB_absu_podg_pos>>),
              Area(1, 21, 18, 18, kCursorHand, kSingle,
                   frame::Shielded<FlipKey<SORB_absu_pult_key_str>>),
              Area(21, 21, 18, 18, kCursorHand, kSingle,
                   frame::Shielded<FlipKey<SORB_absu_pult_key_kren>>),
              Area(21, 41, 18, 19, kCursorHand, kSingle,
                   frame::Shielded<FlipKey<SORB_absu_pult_key_tang>>),
              Area(1, 41, 8, 19, kCursorDownArrow, kLeftRepeat, frame::Shielded<TurnHandle<1>>),
              Area(11, 41, 8, 19, kCursorUpArrow, kLeftRepeat, frame::Shielded<TurnHandle<-1>>),
              frame::MouseParentEnd(),
          },
      .callback = frame::Shielded<AttitudeOut>,
  });
  return gauge.header();
}

// In each pair the left area steps down and the right steps up. The UVO and VBE_1 pairs pass the
// click and its flags on to the panel gauge's own child areas.
sdk::GaugeHeader* VcIcon2Gauge() {
  static frame::Gauge gauge({
      .name = "VC_ICON_2",
      .sizeMm = 40,
      .elements = {Overlay(kBmpIcon + 4)},
      .mouse =
          {
              frame::MouseParent(),
              Area(1, 1, 8, 18, kCursorHand, kSingle, frame::Shielded<FlipKey<SORB_iku_left_key>>),
              Area(11, 1, 8, 18, kCursorHand, kSingle, frame::Shielded<FlipKey<SORB_iku_right_key>>),
              Area(21, 1, 8, 18, kCursorDownArrow, kLeftRepeat,
                   frame::Shielded<PanelKnob<UvoGauge, kUvoKnobDown>>),
              Area(31, 1, 8, 18, kCursorUpArrow, kLeftRepeat,
                   frame::Shielded<PanelKnob<UvoGauge, kUvoKnobUp>>),
              Area(21, 21, 8, 18, kCursorDownArrow, kBothRepeat,
                   frame::Shielded<PanelKnob<Vbe1Gauge, kVbePressureDown>>),
              Area(31, 21, 8, 18, kCursorUpArrow, kBothRepeat,
                   frame::Shielded<PanelKnob<Vbe1Gauge, kVbePressureUp>>),
              Area(1, 21, 8, 18, kCursorDownArrow, kBothRepeat,
                   frame::Shielded<PanelKnob<Vbe1Gauge, kVbePreselectDown>>),
              Area(11, 21, 8, 18, kCursorUpArrow, kBothRepeat,
                   frame::Shielded<PanelKnob<Vbe1Gauge, kVbePreselectUp>>),
              Area(1, 41, 8, 18, kCursorDownArrow, kBothRepeat, frame::Shielded<CourseKnob<-1>>),
              Area(11, 41, 8, 18, kCursorUpArrow, kBothRepeat, frame::Shielded<CourseKnob<1>>),
              Area(21, 41, 8, 18, kCursorDownArrow, kBothRepeat, frame::Shielded<TrackKnob<-1>>),
              Area(31, 41, 8, 18, kCursorUpArrow, kBothRepeat, frame::Shielded<TrackKnob<1>>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

// Columns 0 and 11 are the two light selectors, 2 at the top; the remaining columns carry the
// boosters, the decision height, the landing-light extension and the nose-wheel switches.
sdk::GaugeHeader* VcIcon3Gauge() {
  static frame::Gauge gauge(
      {
          .name = "VC_ICON_3",
          .sizeMm = 43,
          .elements = {Overlay(kBmpIcon + 5)},
          .mouse =
              {
                  frame::MouseParent(),
                  Area(0, 0, 10, 10, kCursorUpArrow, kSingle,
                       frame::Shielded<LightSelector<SORB_azs_fary_rezim_f, 2>>),
                  Area(0, 11, 10, 10, kCursorHand, kSingle,
                       frame::Shielded<LightSelector<SORB_azs_fary_rezim_f, 1>>),
                  Area(0, 22, 10, 10, kCursorDownArrow, kSingle,
                       frame::Shielded<LightSelector<SORB_azs_fary_rezim_f, 0>>),
                  Area(11, 0, 10, 10, kCursorUpArrow, kSingle,
                       frame::Shielded<LightSelector<SORB_azs_fary_rezim_k, 2>>),
                  Area(11, 11, 10, 10, kCursorHand, kSingle,
                       frame::Shielded<LightSelector<SORB_azs_fary_rezim_k, 1>>),
                  Area(11, 22, 10, 10, kCursorDownArrow, kSingle,
                       frame::Shielded<LightSelector<SORB_azs_fary_rezim_k, 0>>),
                  Area(22, 0, 10, 10, kCursorHand, kLeftRight, frame::Shielded<BoosterClick<0>>),
                  Area(33, 0, 10, 10, kCursorHand, kLeftRight, frame::Shielded<BoosterClick<1>>),
                  Area(44, 0, 10, 10, kCursorHand, kLeftRight, frame::Shielded<BoosterClick<2>>),
                  Area(22, 11, 10, 10, kCursorDownArrow, kLeftRepeat,
                       frame::Shielded<DecisionHeight<-1>>),
                  Area(33, 11, 10, 10, kCursorUpArrow, kLeftRepeat,
                       frame::Shielded<DecisionHeight<1>>),
                  Area(22, 22, 10, 10, kCursorHand, kSingle,
                       frame::Shielded<LandingLightPosition<SORB_azs_fary_k>>),
                  Area(33, 22, 10, 10, kCursorHand,
                       kSingle, frame::Shielded<LandingLightPosition<SORB_azs_fary_f>>),
                  Area(44, 11, 10, 10, kCursorHand, kBothRepeat, frame::Shielded<SteeringClick>),
                  Area(44, 22, 10, 10, kCursorHand, kBothRepeat, frame::Shielded<RangeClick>),
                  frame::MouseParentEnd(),
              },
      });
  return gauge.header();
}

}  // namespace navcomplex
