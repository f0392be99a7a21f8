/*
 * Builds the autopilot's power-switch gauge and its control panel gauge, and runs the panel's
 * per-update logic. Mouse handlers change the panel's switch globals, or call the mode requests of
 * the mode logic directly at click time. The lamps, needles and state icons read the selected and
 * engaged mode globals each time they are drawn. AbsuPultUpdate moves the turn handle from the
 * joystick's turn axis and commands, steps the pitch wheel, and runs the alignment cover and pulse
 * timers. It also sets AbsuTurnHandleCentred, which the mode requests check. Each gauge is built
 * once, on the first call of its accessor.
 */
#include "absu_panel.h"

#include <algorithm>
#include <vector>

#include "flight/absu.h"
#include "flight/absu_modes.h"
#include "flight/panel_gauges.h"
#include "frame/exchanger_slots.h"
#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "input/joystick.h"
#include "input/joystick_file.h"
#include "module.h"

namespace navcomplex {

using namespace panels;

// Turn handle position in degrees: whole-degree steps within ±30 from clicks, or any value from
// the filtered axis. 0.0 means centred.
double PU_TURN = 0.0;
VK_PROBE(PU_TURN);
// 1 while the alignment pulse counter is running, 0 otherwise.
int32_t AbsuPulse18 = 0;
VK_PROBE(AbsuPulse18);

double AbsuTurnAxisScaled = 0.0;
VK_PROBE(AbsuTurnAxisScaled);
// Lags AbsuTurnAxisScaled, and gives PU_TURN while the turn-handle command is held.
double AbsuTurnAxisFiltered = 0.0;
VK_PROBE(AbsuTurnAxisFiltered);
int32_t AbsuAlignCoverOpen = 0;
VK_PROBE(AbsuAlignCoverOpen);
int32_t AbsuAlignCoverTicks = 0;
VK_PROBE(AbsuAlignCoverTicks);
int32_t AbsuAlignPulseTicks = 0;
VK_PROBE(AbsuAlignPulseTicks);
// The handle command's state in the previous update; a fall from 1 to 0 recentres the handle.
int32_t AbsuTurnCommandPrevious = 0;
VK_PROBE(AbsuTurnCommandPrevious);
// The last frame drawn; ChannelStateFrame keeps it when selected is 1 and the channel is engaged.
int32_t AbsuRollStateFrame = 0;
VK_PROBE(AbsuRollStateFrame);
int32_t AbsuPitchStateFrame = 0;
VK_PROBE(AbsuPitchStateFrame);

int32_t AZS_SAU_STU = 0;
VK_PROBE(AZS_SAU_STU);
VK_PROBE_NAMED("SORB_azs_sau_stu", AZS_SAU_STU);  // the name it is saved under
// Starts at 1, the value under which a left click toggles the power switch.
int32_t SORB_azs_sau_stu_kry = 1;
VK_PROBE(SORB_azs_sau_stu_kry);
int32_t SORB_absu_pult_key_kren = 0;
VK_PROBE(SORB_absu_pult_key_kren);
int32_t SORB_absu_pult_key_tang = 0;
VK_PROBE(SORB_absu_pult_key_tang);
int32_t SORB_absu_pult_key_p_nav = 0;
VK_PROBE(SORB_absu_pult_key_p_nav);
// Arming flag that panel and joystick toggles copy from the key. Mode rules can clear it on their
// own.
int32_t SORB_absu_podg_nav = 0;
VK_PROBE(SORB_absu_podg_nav);
int32_t SORB_absu_pult_key_p_pos = 0;
VK_PROBE(SORB_absu_pult_key_p_pos);
int32_t SORB_absu_podg_pos = 0;
VK_PROBE(SORB_absu_podg_pos);
int32_t SORB_absu_pult_key_str = 0;
VK_PROBE(SORB_absu_pult_key_str);
int32_t SORB_absu_pult_key_bolt = 0;
VK_PROBE(SORB_absu_pult_key_bolt);
int32_t SORB_absu_pult_kolpak_n = 0;
VK_PROBE(SORB_absu_pult_kolpak_n);
int32_t SORB_absu_pult_lamp_sbr_pr = 0;
VK_PROBE(SORB_absu_pult_lamp_sbr_pr);
int32_t SORB_absu_pult_lamp_stab = 0;
VK_PROBE(SORB_absu_pult_lamp_stab);
int8_t SORB_absu_pult_perekl = 0;
VK_PROBE(SORB_absu_pult_perekl);
double SORB_absu_pult_tang_zad = 0.0;
VK_PROBE(SORB_absu_pult_tang_zad);

namespace {

constexpr int32_t kCmdTurnHandle = 24;
constexpr int32_t kCmdAlign = 43;
constexpr int32_t kCmdWheelDown = 48;
constexpr int32_t kCmdWheelUp = 49;
constexpr int32_t kTurnAxis = 8;
constexpr double kTurnAxisDegrees = 0.001831;  // the full axis about 30 degrees
constexpr double kTurnAxisLag = 0.35;
constexpr double kWheelLimit = 17.0;     // degrees
constexpr double kJoyWheelStep = 0.003;  // x "ap_tang_speed" per update
// The pulse lasts 18 updates; an open cover closes by itself after 360.
constexpr int32_t kAlignPulseTicks = 18;
constexpr int32_t kAlignCoverCloseTicks = 360;

constexpr uint32_t kBmpSauStu = 29029;
constexpr uint32_t kBmpSauStuSwitch = 29104;
constexpr uint32_t kBmpSauStuCover = 29125;

// Called every update while command 43 is held, so the pulse stays at 18 until the command is
// released.
void StartAlignment() {
  AbsuAlignCoverOpen = 1;
  AbsuAlignPulseTicks = kAlignPulseTicks;
  AbsuAlignCoverTicks = 0;
}

double PowerSwitchFrame(sdk::ElementHeader*) { return AZS_SAU_STU == 1 ? 1.0 : 0.0; }
double PowerCoverFrame(sdk::ElementHeader*) { return SORB_azs_sau_stu_kry; }

// Right click: the cover opens or closes, and closing it puts the switch on. Left click with the
// cover open: the switch toggles.
int32_t PowerSwitchArea(sdk::PixPoint*, uint32_t flags) {
  // A right click closes or opens the cover, and closing it forces the switch on. A left click
  // toggles the switch only while the cover flag is 1.
  if ((flags & sdk::kMouseRightSingle) != 0) {
    SORB_azs_sau_stu_kry = SORB_azs_sau_stu_kry == 1 ? 0 : 1;
    if (SORB_azs_sau_stu_kry == 0) AZS_SAU_STU = 1;
  } else if ((flags & sdk::kMouseLeftSingle) != 0 && SORB_azs_sau_stu_kry == 1) {
    AZS_SAU_STU = AZS_SAU_STU == 1 ? 0 : 1;
  }
  return 1;
}

frame::GaugeDef AzsSauStuDef() {
  return {
      .name = "AZS_SAU_STU",
      .sizeMm = 15,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpSauStu},
              {.kind = sdk::kElementIcon,
               .bitmap = kBmpSauStuSwitch,
               .flags = kImage,
               .callback = frame::Shielded<PowerSwitchFrame>,
               .pictures = 2},
              {.kind = sdk::kElementIcon,
               .bitmap = kBmpSauStuCover,
               .flags = kImage,
               .callback = frame::Shielded<PowerCoverFrame>,
               .pictures = 2},
          },
      .mouse =
          {
              frame::MouseParent(0, 0, 50, 85),
              frame::MouseTooltip("Autopilot CAY/CTY System Power"),
              frame::MouseChild(0, 0, 50, 85, sdk::kCursorHand,
                                sdk::kMouseLeftSingle | sdk::kMouseRightSingle,
                                frame::Shielded<PowerSwitchArea>),
              frame::MouseParentEnd(),
          },
  };
}

// ---- "ABSU_Pult"

constexpr double kTurnLimit = 30.0;
// The pitch wheel's step per panel click, passed with the area's sign to AbsuPitchWheelStep.
constexpr double kWheelClick = 0.075;
constexpr uint32_t kLeftRelease = sdk::kMouseLeftSingle | sdk::kMouseLeftRelease;
constexpr uint32_t kBothClicks = sdk::kMouseLeftSingle | sdk::kMouseRightSingle;

// 0.0 draws the lit picture, and kDark is returned when the lamp is off.
double Lamp(bool lit) { return lit ? 0.0 : kDark; }
template <int Mode>
double RollModeLamp(sdk::ElementHeader*) {
  return Lamp(SORB_stu_kren_rezim == Mode);
}
template <int Mode>
double PitchModeLamp(sdk::ElementHeader*) {
  return Lamp(SORB_stu_tang_rezim == Mode);
}
double CancelLamp(sdk::ElementHeader*) {
  // Lit only with both selected modes nonzero and the cancel-lamp flag set.
  return Lamp(SORB_stu_kren_rezim != 0 && SORB_stu_tang_rezim != 0 &&
              SORB_absu_pult_lamp_sbr_pr == 1);
}
double StabLamp(sdk::ElementHeader*) { return Lamp(AP_KREN_ON == 1 || AP_TANG_ON == 1); }
// 0 while the cover is open, -1 while it is closed.
double AlignCover(sdk::ElementHeader*) { return AbsuAlignCoverOpen - 1.0; }
double TurbulenceCover(sdk::ElementHeader*) { return SORB_absu_pult_kolpak_n - 1.0; }
template <int32_t& Key>
double SwitchFrame(sdk::ElementHeader*) {
  return Key;
}
double TurbulenceSwitch(sdk::ElementHeader*) {
  // The switch shows its state only while the cover flag is 1.
  return SORB_absu_pult_kolpak_n == 1 ? SORB_absu_pult_key_bolt : kDark;
}
// -4 per degree of the handle, e.g. 30 degrees gives -120.
double TurnNeedle(sdk::ElementHeader*) { return -4.0 * PU_TURN; }
double TurnDetent(sdk::ElementHeader*) {
  // Lit while the handle is centred and the joystick's handle command is not held.
  return Lamp(AbsuTurnHandleCentred == 1 && !JoyHeld(kCmdTurnHandle));
}
// Selector position 0 gives -45, 1 gives 0, and 2 gives 45.
double SelectorNeedle(sdk::ElementHeader*) { return SORB_absu_pult_perekl * 45.0 - 45.0; }

// A channel's state frame: 0 unpowered, 1 ready with the channel off, 2 engaged; otherwise the
// frame stays.
int32_t ChannelStateFrame(int32_t selected, int32_t engaged, int32_t frame) {
  if (selected == 0) return 0;
  if (engaged == 0) return 1;
  if (selected > 1) return 2;
  return frame;
}
double RollState(sdk::ElementHeader*) {
  AbsuRollStateFrame = ChannelStateFrame(SORB_stu_kren_rezim, AP_KREN_ON, AbsuRollStateFrame);
  return AbsuRollStateFrame;
}
// Drawn after the roll state: slot 46 tells whether both channels stand ready, only while the
// panel is shown.
double PitchState(sdk::ElementHeader*) {
  AbsuPitchStateFrame = ChannelStateFrame(SORB_stu_tang_rezim, AP_TANG_ON, AbsuPitchStateFrame);
  Exchanger.PublishSlot(frame::xchg::XchgAbsuPanelLamp,
                      AbsuPitchStateFrame == 1 && AbsuRollStateFrame == 1 ? 1.0 : 0.0);
  return AbsuPitchStateFrame;
}

bool LeftClick(uint32_t flags) { return (flags & sdk::kMouseLeftSingle) != 0; }
bool RightClick(uint32_t flags) { return (flags & sdk::kMouseRightSingle) != 0; }

template <void (*Request)()>
int32_t Button(sdk::PixPoint*, uint32_t flags) {
  if (LeftClick(flags)) Request();
  return 1;
}
void NavCapture1() { AbsuRequestNavCapture(1); }
void NavCapture2() { AbsuRequestNavCapture(2); }
// Each panel click adds the capture step and leaves the mean vertical speed unchanged.
void Glideslope() { AbsuRequestGlideslope(false, true); }
void MachHold() { AbsuRequestPitchHold(3); }
void IasHold() { AbsuRequestPitchHold(4); }
void AltitudeHold() { AbsuRequestPitchHold(5); }

// A right click toggles the cover. A left click with the cover open restarts the pulse and the
// cover's close timer.
int32_t AlignButton(sdk::PixPoint*, uint32_t flags) {
  if (RightClick(flags)) {
    AbsuAlignCoverOpen = AbsuAlignCoverOpen == 1 ? 0 : 1;
  } else if (LeftClick(flags) && AbsuAlignCoverOpen == 1) {
    AbsuAlignPulseTicks = kAlignPulseTicks;
    AbsuAlignCoverTicks = 0;
  }
  return 1;
}

// Closing the cover turns the turbulence switch off; a left click toggles it only with the cover
// flag at 1.
int32_t TurbulenceButton(sdk::PixPoint*, uint32_t flags) {
  if (RightClick(flags)) {
    SORB_absu_pult_kolpak_n = SORB_absu_pult_kolpak_n == 1 ? 0 : 1;
    if (SORB_absu_pult_kolpak_n == 0) SORB_absu_pult_key_bolt = 0;
  } else if (LeftClick(flags) && SORB_absu_pult_kolpak_n == 1) {
    SORB_absu_pult_key_bolt = SORB_absu_pult_key_bolt == 1 ? 0 : 1;
  }
  return 1;
}

template <int32_t& Key, int32_t* Armed>
int32_t ToggleSwitch(sdk::PixPoint*, uint32_t flags) {
  if (LeftClick(flags)) {
    Key = Key == 1 ? 0 : 1;
    if (Armed != nullptr) *Armed = Key;
  }
  return 1;
}

// Centring ends any engaged lateral mode of 3 or more, dropping it to stabilisation. An engaged
// glide slope drops to pitch hold in the selected mode only. AbsuTurnHandleCentred follows at the
// next AbsuPultUpdate.
int32_t TurnCentre(sdk::PixPoint*, uint32_t flags) {
  if (!LeftClick(flags)) return 1;
  PU_TURN = 0.0;
  if (SORB_ap_kren_rezim >= 3) {
    SORB_ap_kren_rezim = 2;
    SORB_stu_kren_rezim = 2;
    SORB_absu_pult_lamp_sbr_pr = 1;
    if (SORB_ap_tang_rezim == 6) SORB_stu_tang_rezim = 2;
  }
  return 1;
}

template <int Step>
int32_t TurnStep(sdk::PixPoint*, uint32_t flags) {
  if (!LeftClick(flags)) return 1;
  if (Step > 0 && PU_TURN < kTurnLimit) PU_TURN += 1.0;
  if (Step < 0 && PU_TURN > -kTurnLimit) PU_TURN -= 1.0;
  return 1;
}

template <int8_t Position>
int32_t SelectorArea(sdk::PixPoint*, uint32_t flags) {
  if (LeftClick(flags)) SORB_absu_pult_perekl = Position;
  return 1;
}

template <int Sign>
int32_t WheelArea(sdk::PixPoint*, uint32_t flags) {
  if (LeftClick(flags)) AbsuPitchWheelStep(Sign * kWheelClick);
  return 1;
}

// A needle element at the given position; the flags default to none.
frame::ElementDef Needle(uint32_t bitmap, int32_t x, int32_t y, sdk::ElementCallback callback,
                         uint32_t flags = 0) {
  return {.kind = sdk::kElementNeedle,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .flags = flags,
          .callback = callback};
}

// One button area with its own tooltip box.
void Tipped(std::vector<frame::MouseDef>& m, const char* tip, int32_t x, int32_t y, int32_t w,
            int32_t h, uint32_t flags, sdk::MouseFunction f, int32_t cursor = sdk::kCursorHand) {
  m.push_back(frame::MouseParent(x, y, w, h));
  m.push_back(frame::MouseTooltip(tip));
  m.push_back(frame::MouseChild(x, y, w, h, cursor, flags, f));
  m.push_back(frame::MouseParentEnd());
}

frame::GaugeDef AbsuPultDef() {
  using frame::Shielded;
  const auto up = sdk::kCursorUpArrow;
  const auto down = sdk::kCursorDownArrow;
  const uint32_t left = sdk::kMouseLeftSingle;
  std::vector<frame::MouseDef> m;
  // Outer parent area around all the panel's areas, closed just before the gauge is returned.
  m.push_back(frame::MouseParent());
  Tipped(m, "Heading Select Mode", 5, 16, 36, 28, left, Shielded<Button<AbsuRequestHeadingSelect>>);
  Tipped(m, "AP Mode Cancellation", 109, 16, 36, 28, left, Shielded<Button<AbsuRequestModeCancel>>);
  Tipped(m, "NVU Mode", 5, 54, 36, 28, left, Shielded<Button<AbsuRequestNvu>>);
  Tipped(m, "NAV1 Capture Mode", 56, 54, 36, 28, left, Shielded<Button<NavCapture1>>);
  Tipped(m, "NAV2 Capture Mode", 109, 54, 36, 28, left, Shielded<Button<NavCapture2>>);
  Tipped(m, "Localizer Mode", 5, 158, 36, 28, left, Shielded<Button<AbsuRequestLocalizer>>);
  Tipped(m, "Glideslope Mode", 109, 158, 36, 28, left, Shielded<Button<Glideslope>>);
  Tipped(m, "Mach Hold Mode (Pitch)", 5, 252, 36, 28, left, Shielded<Button<MachHold>>);
  Tipped(m, "IAS Hold Mode (Pitch)", 56, 252, 36, 28, left, Shielded<Button<IasHold>>);
  Tipped(m, "Altitude Hold Mode", 109, 252, 36, 28, left, Shielded<Button<AltitudeHold>>);
  Tipped(m, "AP STAB Master Switch", 77, 284, 28, 22, left,
         Shielded<Button<AbsuRequestStabMaster>>);
  Tipped(m, "Vertical Gyro fast alignment", 65, 212, 20, 32, kBothClicks | sdk::kMouseLeftRelease,
         Shielded<AlignButton>);
  Tipped(m, "Turbulence", 65, 365, 22, 26, kBothClicks, Shielded<TurbulenceButton>);
  Tipped(m, "NAV Mode Master Switch", 24, 122, 22, 26, left,
         Shielded<ToggleSwitch<SORB_absu_pult_key_p_nav, &SORB_absu_podg_nav>>);
  Tipped(m, "Approach Mode Master Switch", 102, 122, 22, 26, left,
         Shielded<ToggleSwitch<SORB_absu_pult_key_p_pos, &SORB_absu_podg_pos>>);
  Tipped(m, "Flight Director Switch", 62, 168, 22, 26, left,
         Shielded<ToggleSwitch<SORB_absu_pult_key_str, nullptr>>);
  Tipped(m, "AP Bank Channel", 25, 371, 22, 26, left,
         Shielded<ToggleSwitch<SORB_absu_pult_key_kren, nullptr>>);
  Tipped(m, "AP Pitch Channel", 102, 371, 22, 26, left,
         Shielded<ToggleSwitch<SORB_absu_pult_key_tang, nullptr>>);
  m.push_back(frame::MouseParent(10, 294, 60, 60));
  m.push_back(frame::MouseTooltip("Turn Handle"));
  m.push_back(
      frame::MouseChild(31, 295, 20, 30, sdk::kCursorHand, kLeftRelease, Shielded<TurnCentre>));
  // The down cursor steps the handle by +1 and the up cursor by -1.
  m.push_back(frame::MouseChild(0, 325, 39, 30, down, kLeftRelease, Shielded<TurnStep<1>>));
  m.push_back(frame::MouseChild(46, 325, 39, 30, up, kLeftRelease, Shielded<TurnStep<-1>>));
  m.push_back(frame::MouseParentEnd());
  m.push_back(frame::MouseParent(53, 17, 41, 30));
  m.push_back(frame::MouseTooltip("left/right HSI"));
  m.push_back(frame::MouseChild(53, 17, 20, 30, down, left, Shielded<SelectorArea<0>>));
  m.push_back(frame::MouseChild(76, 17, 20, 30, up, left, Shielded<SelectorArea<2>>));
  m.push_back(frame::MouseParentEnd());
  m.push_back(frame::MouseParent(114, 294, 25, 55));
  m.push_back(frame::MouseTooltip("Attitude Pitch Wheel"));
  m.push_back(frame::MouseChild(115, 325, 30, 30, up, kLeftRelease, Shielded<WheelArea<-1>>));
  m.push_back(frame::MouseChild(115, 288, 30, 30, down, kLeftRelease, Shielded<WheelArea<1>>));
  m.push_back(frame::MouseParentEnd());
  m.push_back(frame::MouseParentEnd());
  // Elements are drawn in list order, so RollState runs before PitchState, which reads its frame.
  return {
      .name = "ABSU_Pult",
      .sizeMm = 96,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = 5280},
              Icon(5285, 0, 0, Shielded<Zero>, 1, kLit),
              Icon(5296, 5, 16, Shielded<RollModeLamp<3>>, 1, kLit),
              Icon(5301, 109, 16, Shielded<CancelLamp>, 1, kLit),
              Icon(5312, 5, 54, Shielded<RollModeLamp<4>>, 1, kLit),
              Icon(5317, 56, 54, Shielded<RollModeLamp<5>>, 1, kLit),
              Icon(5328, 109, 54, Shielded<RollModeLamp<6>>, 1, kLit),
              Icon(5333, 5, 158, Shielded<RollModeLamp<7>>, 1, kLit),
              Icon(5344, 109, 158, Shielded<PitchModeLamp<6>>, 1, kLit),
              Icon(5349, 5, 252, Shielded<PitchModeLamp<3>>, 1, kLit),
              Icon(5360, 56, 252, Shielded<PitchModeLamp<4>>, 1, kLit),
              Icon(5365, 109, 252, Shielded<PitchModeLamp<5>>, 1, kLit),
              Icon(5392, 77, 284, Shielded<StabLamp>, 1, kLit),
              Icon(5397, 57, 202, Shielded<AlignCover>, 1),
              Icon(5408, 57, 352, Shielded<TurbulenceCover>, 1),
              Icon(5413, 31, 119, Shielded<SwitchFrame<SORB_absu_pult_key_p_nav>>, 2),
              Icon(5413, 110, 119, Shielded<SwitchFrame<SORB_absu_pult_key_p_pos>>, 2),
              Icon(5413, 69, 164, Shielded<SwitchFrame<SORB_absu_pult_key_str>>, 2),
              Icon(5413, 32, 368, Shielded<SwitchFrame<SORB_absu_pult_key_kren>>, 2),
              Icon(5413, 71, 368, Shielded<TurbulenceSwitch>, 2),
              Icon(5413, 110, 368, Shielded<SwitchFrame<SORB_absu_pult_key_tang>>, 2),
              Needle(5440, 40, 323, Shielded<TurnNeedle>),
              Needle(5445, 40, 323, Shielded<TurnNeedle>, kLit),  // its lit layer
              Icon(5456, 38, 284, Shielded<TurnDetent>, 1),
              Needle(5477, 74, 35, Shielded<SelectorNeedle>),
              Icon(5461, 5, 208, Shielded<RollState>, 3),
              Icon(5461, 105, 208, Shielded<PitchState>, 3),
          },
      .mouse = frame::InGaugePixels(m),
  };
}

}  // namespace

// For example, 16.95 + 0.075 is clamped to 17. Any engaged pitch mode above pitch hold drops to 2
// in both the selected and engaged mode.
void AbsuPitchWheelStep(double step) {
  SORB_absu_pult_tang_zad = std::clamp(SORB_absu_pult_tang_zad + step, -kWheelLimit, kWheelLimit);
  if (SORB_ap_tang_rezim > 2) {
    SORB_ap_tang_rezim = 2;
    SORB_stu_tang_rezim = 2;
  }
}

void AbsuPultUpdate() {
  // Scales the turn axis lag; a value of 0 freezes the filter.
  const double r = AbsuSimRunning;
  if (JoyHeld(kCmdAlign)) StartAlignment();

  AbsuTurnAxisScaled = JoyAxisValue[kTurnAxis] * kTurnAxisDegrees;
  // With r at 1, each update closes 35% of the gap: from 0 toward 10, the filter gives 3.5, then
  // 5.775.
  AbsuTurnAxisFiltered += (AbsuTurnAxisScaled - AbsuTurnAxisFiltered) * kTurnAxisLag * r;
  const int32_t turnCommand = JoyHeld(kCmdTurnHandle) ? 1 : 0;
  // While the handle command is held with the axis active, the handle follows the filter. The roll
  // override count restarts, so after release 60 more updates pass before an override counts.
  if (turnCommand == 1 && JoyAxisActive[kTurnAxis] != 0) {
    PU_TURN = AbsuTurnAxisFiltered;
    AbsuRollOverrideTicks = 0;
  }
  // Releasing the command recentres the handle.
  if (turnCommand < AbsuTurnCommandPrevious) PU_TURN = 0.0;
  AbsuTurnCommandPrevious = turnCommand;

  // Step per held update: 0.003 x ap_tang_speed, e.g. 0.006 for a speed of 2.
  const double joyStep = kJoyWheelStep * ap_tang_speed;
  if (JoyHeld(kCmdWheelUp) && SORB_absu_pult_tang_zad < kWheelLimit) AbsuPitchWheelStep(joyStep);
  if (JoyHeld(kCmdWheelDown) && SORB_absu_pult_tang_zad > -kWheelLimit) {
    AbsuPitchWheelStep(-joyStep);
  }

  // Only an exact 0.0 counts as centred, as set by centring, release or symmetric clicks.
  AbsuTurnHandleCentred = PU_TURN == 0.0 ? 1 : 0;

  // The ticks count only while the cover is open; the cover closes on the 361st update.
  if (AbsuAlignCoverOpen == 1) {
    if (++AbsuAlignCoverTicks > kAlignCoverCloseTicks) {
      AbsuAlignCoverOpen = 0;
      AbsuAlignCoverTicks = 0;
    }
  } else {
    AbsuAlignCoverTicks = 0;
  }

  // AbsuPulse18 stays 1 for 18 updates after the last alignment start.
  if (AbsuAlignPulseTicks >= 1) {
    --AbsuAlignPulseTicks;
    AbsuPulse18 = 1;
  } else {
    AbsuPulse18 = 0;
  }
}

// Built on the first call; later calls return the same header.
sdk::GaugeHeader* AbsuPultGauge() {
  static frame::Gauge gauge(AbsuPultDef());
  return gauge.header();
}

sdk::GaugeHeader* AzsSauStuGauge() {
  static frame::Gauge gauge(AzsSauStuDef());
  return gauge.header();
}

}  // namespace navcomplex
