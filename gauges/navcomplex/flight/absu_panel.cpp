#include "absu_panel.h"

#include <algorithm>

#include "flight/absu.h"
#include "flight/absu_modes.h"
#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "input/joystick.h"
#include "input/joystick_file.h"
#include "shared_state.h"

namespace navcomplex {

double AbsuTurnAxisScaled = 0.0;
VK_PROBE(AbsuTurnAxisScaled);
double AbsuTurnAxisFiltered = 0.0;
VK_PROBE(AbsuTurnAxisFiltered);
int32_t AbsuAlignCoverOpen = 0;
VK_PROBE(AbsuAlignCoverOpen);
int32_t AbsuAlignCoverTicks = 0;
VK_PROBE(AbsuAlignCoverTicks);
int32_t AbsuAlignPulseTicks = 0;
VK_PROBE(AbsuAlignPulseTicks);
int32_t AbsuTurnCommandPrevious = 0;
VK_PROBE(AbsuTurnCommandPrevious);

int32_t AZS_SAU_STU = 0;
VK_PROBE(AZS_SAU_STU);
VK_PROBE_NAMED("SORB_azs_sau_stu", AZS_SAU_STU);  // the name it is saved under
int32_t SORB_azs_sau_stu_kry = 1;
VK_PROBE(SORB_azs_sau_stu_kry);
int32_t SORB_absu_pult_key_kren = 0;
VK_PROBE(SORB_absu_pult_key_kren);
int32_t SORB_absu_pult_key_tang = 0;
VK_PROBE(SORB_absu_pult_key_tang);
int32_t SORB_absu_pult_key_p_nav = 0;
VK_PROBE(SORB_absu_pult_key_p_nav);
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
constexpr int32_t kAlignPulseTicks = 18;
constexpr int32_t kAlignCoverCloseTicks = 360;

constexpr uint32_t kBmpSauStu = 29029;
constexpr uint32_t kBmpSauStuSwitch = 29104;
constexpr uint32_t kBmpSauStuCover = 29125;
constexpr uint32_t kImage = sdk::kImageUseTransparency | sdk::kImageUseErase;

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

}  // namespace

void AbsuPitchWheelStep(double step) {
  SORB_absu_pult_tang_zad = std::clamp(SORB_absu_pult_tang_zad + step, -kWheelLimit, kWheelLimit);
  if (SORB_ap_tang_rezim > 2) {
    SORB_ap_tang_rezim = 2;
    SORB_stu_tang_rezim = 2;
  }
}

void AbsuPultUpdate() {
  const double r = AbsuSimRunning;
  if (JoyHeld(kCmdAlign)) StartAlignment();

  AbsuTurnAxisScaled = JoyAxisValue[kTurnAxis] * kTurnAxisDegrees;
  AbsuTurnAxisFiltered += (AbsuTurnAxisScaled - AbsuTurnAxisFiltered) * kTurnAxisLag * r;
  const int32_t turnCommand = JoyHeld(kCmdTurnHandle) ? 1 : 0;
  if (turnCommand == 1 && JoyAxisActive[kTurnAxis] != 0) {
    PU_TURN = AbsuTurnAxisFiltered;
    AbsuRollOverrideTicks = 0;
  }
  if (turnCommand < AbsuTurnCommandPrevious) PU_TURN = 0.0;
  AbsuTurnCommandPrevious = turnCommand;

  const double joyStep = kJoyWheelStep * ap_tang_speed;
  if (JoyHeld(kCmdWheelUp) && SORB_absu_pult_tang_zad < kWheelLimit) AbsuPitchWheelStep(joyStep);
  if (JoyHeld(kCmdWheelDown) && SORB_absu_pult_tang_zad > -kWheelLimit) {
    AbsuPitchWheelStep(-joyStep);
  }

  AbsuTurnHandleCentred = PU_TURN == 0.0 ? 1 : 0;

  if (AbsuAlignCoverOpen == 1) {
    if (++AbsuAlignCoverTicks > kAlignCoverCloseTicks) {
      AbsuAlignCoverOpen = 0;
      AbsuAlignCoverTicks = 0;
    }
  } else {
    AbsuAlignCoverTicks = 0;
  }

  if (AbsuAlignPulseTicks >= 1) {
    --AbsuAlignPulseTicks;
    AbsuPulse18 = 1;
  } else {
    AbsuPulse18 = 0;
  }
}

sdk::GaugeHeader* AzsSauStuGauge() {
  static frame::Gauge gauge(AzsSauStuDef());
  return gauge.header();
}

}  // namespace navcomplex
