/*
 * Runs the autopilot's mode logic as a chain of per-update steps that share the global mode,
 * engagement and signal variables. AbsuPowerUpdate clears the one-update event signals and works
 * out the power. The request functions, called by joystick commands here or by panel clicks, write
 * the selected modes (SORB_stu_*) and the channel flags. The power-up, disconnect, degradation and
 * go-around rules then cut these back. AbsuEngagedModesUpdate turns them into the engaged modes
 * (SORB_ap_*). Edge detection relies on the Edge calls in AbsuModeRequestsUpdate running before
 * AbsuLateralRequestsUpdate copies the joystick states into AbsuJoyPrevious.
 */
#include "absu_modes.h"

#include <algorithm>
#include <cmath>

#include "cockpit_vars.h"
#include "flight/absu.h"
#include "flight/absu_panel.h"
#include "flight/absu_pitch.h"
#include "flight/absu_roll.h"
#include "flight/absu_warnings.h"
#include "flight/autothrottle.h"
#include "flight/autothrottle_panel.h"
#include "flight/boosters.h"
#include "flight/radio_alt.h"
#include "frame/convert.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "input/joystick.h"
#include "input/joystick_file.h"
#include "module.h"
#include "navigation/air_data.h"
#include "navigation/heading.h"
#include "navigation/indicators.h"
#include "navigation/kursmp.h"
#include "navigation/nvu.h"
#include "sdk/panels.h"

namespace navcomplex {

// 0/1. PoweredRose and PoweredFell compare it with AbsuPoweredPrevious to find the single update
// in which power changed.
int32_t AbsuPowered = 0;
VK_PROBE(AbsuPowered);

int32_t AP_KREN_ON = 0;
VK_PROBE(AP_KREN_ON);
VK_PROBE_NAMED("SORB_ap_kren_on", AP_KREN_ON);  // the name it is saved under
int32_t AP_TANG_ON = 0;
VK_PROBE(AP_TANG_ON);
VK_PROBE_NAMED("SORB_ap_tang_on", AP_TANG_ON);  // the name it is saved under
int32_t SORB_ap_rysk_on = 0;
VK_PROBE(SORB_ap_rysk_on);
int8_t SORB_ap_kren_rezim = 0;
VK_PROBE(SORB_ap_kren_rezim);
int8_t SORB_ap_tang_rezim = 0;
VK_PROBE(SORB_ap_tang_rezim);
int8_t SORB_stu_kren_rezim = 0;
VK_PROBE(SORB_stu_kren_rezim);
int8_t SORB_stu_tang_rezim = 0;
VK_PROBE(SORB_stu_tang_rezim);

// Starts at 1, so the handle counts as centred until AbsuPultUpdate first writes it.
int32_t AbsuTurnHandleCentred = 1;
VK_PROBE(AbsuTurnHandleCentred);
int32_t AbsuFlareActive = 0;
VK_PROBE(AbsuFlareActive);
int32_t AbsuRollOverrideTicks = 0;
VK_PROBE(AbsuRollOverrideTicks);
int32_t AbsuPitchOverrideTicks = 0;
VK_PROBE(AbsuPitchOverrideTicks);
int32_t AbsuBrakeRearmed = 0;
VK_PROBE(AbsuBrakeRearmed);
int32_t AbsuBrakeValue = 0;
VK_PROBE(AbsuBrakeValue);
int32_t AbsuOuterMarkerPassed = 0;
VK_PROBE(AbsuOuterMarkerPassed);
int32_t AbsuGoAroundArmed = 0;
VK_PROBE(AbsuGoAroundArmed);
int32_t AbsuGoAroundLatched = 0;
VK_PROBE(AbsuGoAroundLatched);
// Only indices 1 and up are written, by the copy loop at the end of AbsuLateralRequestsUpdate.
int32_t AbsuJoyPrevious[kAbsuJoyCommands] = {};
VK_PROBE(AbsuJoyPrevious);

int32_t AbsuDisconnectSignal = 0;
VK_PROBE(AbsuDisconnectSignal);
int32_t AbsuRollOffSignal = 0;
VK_PROBE(AbsuRollOffSignal);
int32_t AbsuPitchOffSignal = 0;
VK_PROBE(AbsuPitchOffSignal);
int32_t AbsuBoosterLossSignal = 0;
VK_PROBE(AbsuBoosterLossSignal);
int32_t AbsuPitchModeLostSignal = 0;
VK_PROBE(AbsuPitchModeLostSignal);
int32_t AbsuLocLostSignal = 0;
VK_PROBE(AbsuLocLostSignal);
int32_t AtOffSignal = 0;
VK_PROBE(AtOffSignal);
int32_t AtChannelLossSignal = 0;
VK_PROBE(AtChannelLossSignal);

namespace {

constexpr int32_t kOverrideTicks = 60;  // updates of engagement before an override counts
// The truncated brake value must be strictly above this, so 100 itself does not disconnect.
constexpr int32_t kBrakeThreshold = 100;
constexpr double kMeanGlideVs = -3.5;  // m/s

// Filled by lookup_var on each Disconnects call; only var_value is read.
sdk::MODULE_VAR BrakeVar = {322, nullptr, 0, 0.0, 0.0};

bool Powered() { return AbsuPowered != 0; }
bool PoweredRose() { return AbsuPowered != 0 && AbsuPoweredPrevious == 0; }
bool PoweredFell() { return AbsuPowered == 0 && AbsuPoweredPrevious != 0; }
// Each flag is summed as 0 or 1 to count the working actuator channels, e.g. 1+0+1 = 2.
int PitchChannels() { return AbsuPitchChan1 + AbsuPitchChan2 + AbsuPitchChan3; }
int BankChannels() { return AbsuBankChan1 + AbsuBankChan2 + AbsuBankChan3; }
bool HandleCentred() { return AbsuTurnHandleCentred != 0; }
bool ApproachSwitchOn() { return SORB_absu_pult_key_p_pos == 1; }

// A joystick command as the mode logic sees it: assigned and pressed, or rising against its own
// memory of the previous update.
bool Held(int32_t n) { return JoyCmdAssigned[n] == 1 && JoyCmdState[n] == 1; }
// Stays true for the whole update in which the press happens, because AbsuJoyPrevious is refreshed
// only after every Edge call of that update.
bool Edge(int32_t n) { return JoyCmdAssigned[n] == 1 && JoyCmdState[n] > AbsuJoyPrevious[n]; }

void LampOn() { SORB_absu_pult_lamp_sbr_pr = 1; }
void LampOff() { SORB_absu_pult_lamp_sbr_pr = 0; }

// Sets the selected and engaged modes together, so a rule takes effect in this update before the
// mode table runs again.
void RollModes(int8_t mode) {
  SORB_stu_kren_rezim = mode;
  SORB_ap_kren_rezim = mode;
}
void PitchModes(int8_t mode) {
  SORB_stu_tang_rezim = mode;
  SORB_ap_tang_rezim = mode;
}

// The six warning lamps that command 1 and the flare's start put out.
void ClearWarningLamps() {
  AbsuLamp73a = 0;
  AbsuRollOffLamp = 0;
  AbsuPitchOffLamp = 0;
  AbsuLocDevLamp = 0;
  AbsuGlideDevLamp = 0;
  AbsuApproachWarnLamp = 0;
}

// D1, and the brake's disconnect.
void Disconnect() {
  AP_KREN_ON = 0;
  AP_TANG_ON = 0;
  // If either channel is in go-around (roll 8 or pitch 7), both selected modes drop to ready.
  // Other selected modes stay as they are.
  if (SORB_stu_kren_rezim == 8 || SORB_stu_tang_rezim == 7) {
    SORB_stu_kren_rezim = 1;
    SORB_stu_tang_rezim = 1;
  }
  AbsuFlareActive = 0;
  PnpLeftToggle = 0;
  AbsuDisconnectSignal = 1;
}

// D1 and the brake disconnect act only while one of these is set; PnpLeftToggle is the armed
// landing.
bool EngagedOrFlaring() {
  return AP_KREN_ON != 0 || AP_TANG_ON != 0 || AbsuFlareActive != 0 || PnpLeftToggle != 0;
}

// R11: the five panel switches from commands 38 to 42.
void SwitchCommand(int32_t n, int32_t& value, int32_t* armed) {
  if (JoyCmdAssigned[n] != 1) return;
  // The armed flag is copied only when the key changes. A rule that clears the arming therefore
  // stays in force while a held switch keeps the key at 1.
  const int32_t before = value;
  value = SwitchCommandValue(value, JoyCmdSwitch[n], JoyCmdState[n], AbsuJoyPrevious[n]);
  if (armed != nullptr && value != before) *armed = value;
}

// How many throttle levers stand above 0.98 (the autothrottle's flags of the previous update).
int GoAroundLeversHigh() {
  return (AtLeverHigh1 != 0 ? 1 : 0) + (AtLeverHigh2 != 0 ? 1 : 0) + (AtLeverHigh3 != 0 ? 1 : 0);
}

// The three 144-update alert counters and the speaker counter of the warnings.
void ClearAlertCounters() {
  AbsuBoosterAlertTicks = 0;
  AbsuLocAlertTicks = 0;
  AbsuPitchAlertTicks = 0;
  AbsuSpeakerTicks = 0;
}

// The rules of block 7 after the requests, in their order: P4 to D2 ...
void PowerUp() {
  // P4.
  if (PoweredRose()) {
    // On the power's rise, only channels at 0 are raised to ready, and only the roll channel
    // lights the cancel lamp.
    if (SORB_stu_kren_rezim == 0) {
      SORB_stu_kren_rezim = 1;
      LampOn();
    }
    if (SORB_stu_tang_rezim == 0) SORB_stu_tang_rezim = 1;
  }
  // D1.
  if (Held(1) && EngagedOrFlaring()) Disconnect();
  // D2.
  if (!Powered()) {
    // Repeated on every unpowered update, so no request can leave a mode or channel set while
    // power is off. The autothrottle (AT_ON) is cleared too.
    SORB_ap_rysk_on = 0;
    SORB_stu_kren_rezim = 0;
    SORB_stu_tang_rezim = 0;
    AP_KREN_ON = 0;
    AP_TANG_ON = 0;
    SORB_absu_podg_nav = 0;
    SORB_absu_podg_pos = 0;
    AT_ON = 0;
  }
}

// D4 to D8, after the autothrottle's bus power (D3).
void Disconnects() {
  // D4: the brakes.
  frame::host::lookup_var(&BrakeVar);
  int32_t brake = 0;
  // If the conversion fails, the value from the previous update is kept.
  if (frame::CheckedTrunc(BrakeVar.var_value, brake)) AbsuBrakeValue = brake;
  // A brake disconnect happens once per application. For example, a value of 150 disconnects and
  // clears the rearm flag. Holding 150 does nothing more; the value must fall to 0 before another
  // disconnect can happen.
  if (AbsuBrakeValue == 0) AbsuBrakeRearmed = 1;
  if (AbsuBrakeValue > kBrakeThreshold && AbsuBrakeRearmed == 1 && brake_ap_off == 1 &&
      EngagedOrFlaring()) {
    Disconnect();
    AbsuBrakeRearmed = 0;
  }
  // D5: the override of the wheel and the column.
  if (AP_KREN_ON == 0) {
    AbsuRollOverrideTicks = 0;
  } else if (SORB_stu_kren_rezim > 1) {
    AbsuRollOverrideTicks = std::min(AbsuRollOverrideTicks + 1, kOverrideTicks);
  }
  // For example, absu_otkl_per 10 gives a threshold of 1638.4 axis units. A roll override turns
  // the channel off but leaves its modes as they are.
  if (AP_KREN_ON != 0 &&
      OverrideOf(JoyAxisActive[1], AbsuRollOverrideTicks, AbsuWheelFiltered, absu_otkl_per)) {
    AP_KREN_ON = 0;
    AbsuRollOffSignal = 1;
  }
  if (AP_TANG_ON == 0) {
    AbsuPitchOverrideTicks = 0;
  } else if (SORB_stu_tang_rezim > 1) {
    AbsuPitchOverrideTicks = std::min(AbsuPitchOverrideTicks + 1, kOverrideTicks);
  }
  // Unlike the roll override, a pitch override also drops both pitch modes to ready.
  if (AP_TANG_ON != 0 &&
      OverrideOf(JoyAxisActive[2], AbsuPitchOverrideTicks, AbsuColumnFiltered, absu_otkl_per)) {
    PitchModes(1);
    AP_TANG_ON = 0;
    AbsuPitchOffSignal = 1;
  }
  // D6: command 1 acknowledges the warnings.
  if (Held(1)) {
    ClearAlertCounters();
    ClearWarningLamps();
  }
  // D7: a channel whose switch is off does not stay engaged.
  if (Powered()) {
    // Only checked while powered; D2 already clears everything when unpowered.
    if (AP_KREN_ON != 0 && SORB_absu_pult_key_kren == 0) {
      AP_KREN_ON = 0;
      AbsuRollOffSignal = 1;
    }
    if (AP_TANG_ON != 0 && SORB_absu_pult_key_tang == 0) {
      AP_TANG_ON = 0;
      AbsuPitchOffSignal = 1;
    }
  }
  // D8.
  if (PoweredFell()) {
    // Runs only in the update of the fall. It also resets the alert counters, which D2 does not
    // touch.
    SORB_stu_kren_rezim = 0;
    SORB_stu_tang_rezim = 0;
    AP_KREN_ON = 0;
    AP_TANG_ON = 0;
    SORB_absu_podg_nav = 0;
    SORB_absu_podg_pos = 0;
    ClearAlertCounters();
  }
}

// The rules run in order, and each one sees the modes the earlier ones left. For example, G10
// zeroes a pitch mode before G12 tests it for being above 1.
void Degradations() {
  // G1.
  if (SORB_ap_kren_rezim == 3 && AP_KREN_ON == 0) {
    SORB_ap_kren_rezim = 2;
    LampOn();
  }
  // G2: the bank target is the heading hold for the rest of this update; the mode table sets 4
  // again while the navigation modes stay armed.
  if (SORB_ap_kren_rezim == 4 && AP_KREN_ON != 0 &&
      ((NvuSpeedValid == 0 && K58SelGot == 0) || SORB_absu_podg_nav == 0)) {
    SORB_ap_kren_rezim = 2;
  }
  // G3, G4.
  if (AP_KREN_ON != 0 &&
      ((SORB_ap_kren_rezim == 5 && Nav1VorValid == 0) ||
       (SORB_ap_kren_rezim == 6 && Nav2VorValid == 0) ||
       ((SORB_ap_kren_rezim == 5 || SORB_ap_kren_rezim == 6) && SORB_absu_podg_nav == 0))) {
    RollModes(2);
    LampOn();
  }
  // G5 to G7: the air-data modes.
  const bool airDataLost =
      (SORB_ap_tang_rezim == 5 || SORB_ap_tang_rezim == 3) && (AP_TANG_ON == 0 || SvsPowered == 0);
  const bool speedLost = SORB_ap_tang_rezim == 4 && AP_TANG_ON == 0;
  if (airDataLost || speedLost) {
    PitchModes(1);
    AP_TANG_ON = 0;
    AbsuPitchOffLamp = 1;
    AbsuPitchModeLostSignal = 1;
  }
  // G8, G9: no booster.
  if (AP_TANG_ON != 0 && AbsuAnyBoosterOn == 0) {
    PitchModes(1);
    AP_TANG_ON = 0;
    AbsuPitchOffLamp = 1;
    AbsuBoosterLossSignal = 1;
  }
  if (AP_KREN_ON != 0 && AbsuAnyBoosterOn == 0) {
    RollModes(1);
    AP_KREN_ON = 0;
    AbsuRollOffLamp = 1;
    AbsuBoosterLossSignal = 1;
  }
  // G10, G11: no actuator channel.
  if (SORB_ap_tang_rezim > 0 && PitchChannels() == 0) {
    AbsuPitchOffLamp = 1;
    AbsuDisconnectSignal = 1;
    PitchModes(0);
    AP_TANG_ON = 0;
  }
  if (SORB_stu_kren_rezim > 0 && BankChannels() == 0) {
    AbsuRollOffLamp = 1;
    AbsuDisconnectSignal = 1;
    RollModes(0);
    AP_KREN_ON = 0;
  }
  // G12, G13: fewer than two actuator channels.
  if (SORB_ap_tang_rezim > 1 && PitchChannels() < 2) {
    if (AP_TANG_ON != 0) {
      AbsuPitchOffLamp = 1;
      AbsuDisconnectSignal = 1;
    }
    PitchModes(1);
    AP_TANG_ON = 0;
  }
  if (SORB_stu_kren_rezim > 1 && BankChannels() < 2) {
    if (AP_KREN_ON != 0) {
      AbsuRollOffLamp = 1;
      AbsuDisconnectSignal = 1;
    }
    RollModes(1);
    AP_KREN_ON = 0;
  }
  // G14.
  if (SORB_ap_tang_rezim == 6) {
    if (MarkerOuter == 1) AbsuOuterMarkerPassed = 1;
  } else {
    AbsuOuterMarkerPassed = 0;
  }
  // G15: the glide slope lost.
  if (SORB_ap_tang_rezim == 6 && AP_TANG_ON != 0 &&
      (SORB_absu_podg_pos == 0 || Nav1LocValid == 0 || Nav1Token44On == 0 ||
       (Rv1Valid == 0 && AbsuOuterMarkerPassed != 0))) {
    PitchModes(1);
    AP_TANG_ON = 0;
    AbsuPitchOffLamp = 1;
    LampOn();
    AbsuPitchModeLostSignal = 1;
    if (SORB_ap_kren_rezim == 7) {
      RollModes(1);
      AP_KREN_ON = 0;
      AbsuRollOffLamp = 1;
      AbsuLocLostSignal = 1;
    }
  }
  // G16: the localizer lost.
  if (SORB_ap_kren_rezim == 7 && AP_KREN_ON != 0 &&
      (SORB_absu_podg_pos == 0 || Nav1LocValid == 0)) {
    RollModes(2);
    LampOn();
  }
}

void GoAroundAndHandle() {
  // GA1.
  AbsuGoAroundArmed = SORB_absu_pult_key_kren == 1 && SORB_absu_pult_key_tang == 1 &&
                              SORB_absu_podg_pos == 1 && SORB_stu_kren_rezim == 7 &&
                              SORB_stu_tang_rezim == 6 && AbsuGoAroundLatched == 0
                          ? 1
                          : 0;
  // GA2.
  if (AbsuGoAroundArmed == 1 && GoAroundLeversHigh() >= 2) {
    AP_KREN_ON = 1;
    AP_TANG_ON = 1;
    SORB_stu_kren_rezim = 8;
    SORB_stu_tang_rezim = 7;
    AbsuGoAroundLatched = 1;
  }
  // GA3.
  if (SORB_stu_tang_rezim != 7 || AP_KREN_ON == 0 || AP_TANG_ON == 0 || SORB_absu_podg_pos == 0) {
    AbsuGoAroundLatched = 0;
  }
  // H1: the turn handle away from centre ends the lateral modes above 2.
  if (!HandleCentred() && SORB_ap_kren_rezim > 2) {
    RollModes(2);
    LampOn();
    if (SORB_ap_tang_rezim == 6) SORB_stu_tang_rezim = 2;
  }
}

}  // namespace

int32_t AbsuPowerOf(int32_t dcPower, int32_t bus5, int32_t switchNow, int32_t switchBefore,
                    int32_t powered) {
  // Because an unchanged switch returns `powered`, a power loss with the switch left on gives 0
  // again once power returns. The switch must fall and rise before the result is 1.
  if (dcPower == 0 || bus5 == 0) return 0;
  if (switchNow > switchBefore) return 1;
  if (switchNow < switchBefore) return 0;
  return powered;
}

int32_t SwitchCommandValue(int32_t value, int32_t isSwitch, int32_t state, int32_t previous) {
  if (isSwitch == 1) return state;
  // For a push button: value 1 with state going 0 to 1 gives 0; with no rise the value is kept.
  if (state > previous) return value == 0 ? 1 : 0;
  return value;
}

int8_t EngagedRollMode(int8_t selected, int8_t engaged, int32_t channelOn, int32_t navArmed,
                       int32_t approachArmed) {
  const bool on = channelOn != 0;
  // Mode 8 is flown as 2. Mode 4 without the channel or the navigation arming keeps `engaged`,
  // e.g. 2 after G2. Values outside 0 and 2 to 8 give 1.
  switch (selected) {
    case 0:
      return 0;
    case 2:
    case 3:
      return on ? selected : 1;
    case 4:
      return on && navArmed == 1 ? 4 : engaged;
    case 5:
    case 6:
      return on ? (navArmed == 1 ? selected : 2) : 1;
    case 7:
      return on ? (approachArmed == 1 ? 7 : 2) : 1;
    case 8:
      return 2;
    default:
      return 1;
  }
}

int8_t EngagedPitchMode(int8_t selected, int32_t channelOn, int32_t approachArmed) {
  const bool on = channelOn != 0;
  switch (selected) {
    case 0:
      return 0;
    case 2:
    case 3:
    case 4:
    case 5:
      return on ? selected : 1;
    case 6:
      return on ? (approachArmed == 1 ? 6 : 2) : 1;
    case 7:
      // Go-around stays engaged whatever the channel flag says.
      return 7;
    default:
      return 1;
  }
}

bool OverrideOf(int32_t axisAssigned, int32_t ticks, double filtered, double otklPer) {
  return axisAssigned != 0 && ticks >= kOverrideTicks &&
         std::fabs(filtered) > OverrideThreshold(otklPer);
}

bool GlideCaptureDue(double flaps, int8_t selectedRoll, int32_t isLocalizer, int32_t glideFlag,
                     double deviation) {
  // All bounds are strict: flaps of exactly 35 or a deviation of 0 or 15 do not capture.
  return flaps > 35.0 && selectedRoll == 7 && isLocalizer == 1 && glideFlag == 1 &&
         deviation > 0.0 && deviation < 15.0;
}

bool LandingAborts(double glideDeviation, double locDeviation, double vsMs, int8_t atMode) {
  // For example, a vertical speed of -6 m/s aborts even with both deviations at 0.
  return std::fabs(glideDeviation) >= 45.0 || std::fabs(locDeviation) >= 15.0 || vsMs <= -5.5 ||
         atMode != 2;
}

void AbsuRequestPitchHold(int8_t mode) {
  // Does nothing while the pitch channel is off.
  if (AP_TANG_ON != 0) SORB_stu_tang_rezim = mode;
}

void AbsuRequestEngageBySwitches() {
  if (SORB_absu_pult_key_kren == 1) {
    if (SORB_stu_kren_rezim < 2) SORB_stu_kren_rezim = 2;
    AP_KREN_ON = 1;
  }
  if (SORB_absu_pult_key_tang == 1) {
    if (SORB_stu_tang_rezim < 2) SORB_stu_tang_rezim = 2;
    AP_TANG_ON = 1;
  }
}

void AbsuRequestStabMaster() {
  if (SORB_absu_pult_key_kren == 1 && SORB_stu_kren_rezim < 2) SORB_stu_kren_rezim = 2;
  AP_KREN_ON = 1;
  if (SORB_absu_pult_key_tang == 1 && SORB_stu_tang_rezim < 2) SORB_stu_tang_rezim = 2;
  AP_TANG_ON = 1;
}

void AbsuRequestModeCancel() {
  // Glide slope and go-around go back to pitch hold. Any roll mode above ready goes to 2,
  // go-around included. Roll at ready only lights the lamp, and roll at 0 is left alone. The PNP
  // mode is set to 5 in every case.
  if (SORB_stu_tang_rezim == 6 || SORB_stu_tang_rezim == 7) {
    SORB_stu_tang_rezim = 2;
    LampOn();
  }
  if (SORB_stu_kren_rezim > 1) {
    SORB_stu_kren_rezim = 2;
    LampOn();
  } else if (SORB_stu_kren_rezim == 1) {
    LampOn();
  }
  SORB_pnp_l_rezim = 5;
}

void AbsuRequestLocalizer() {
  // Needs the approach switch key itself, not the SORB_absu_podg_pos arming.
  if (HandleCentred() && Nav1IsLocalizer == 1 && Nav1SignalValid == 1 && ApproachSwitchOn()) {
    SORB_stu_kren_rezim = 7;
    LampOff();
  }
}

void AbsuRequestGlideslope(bool resetMeanVs, bool captureStep) {
  // Unlike the lateral requests, it does not need the turn handle centred.
  if (Nav1IsLocalizer == 1 && Nav1Token44Flag == 1 && ApproachSwitchOn()) {
    SORB_stu_tang_rezim = 6;
    LampOff();
    if (resetMeanVs) SORB_absu_glis_vy_sr = kMeanGlideVs;
    if (captureStep) SORB_absu_glis_tang_sr += AbsuGlideCaptureStep;
  }
}

void AbsuRequestHeadingSelect() {
  if (HandleCentred() && AP_KREN_ON != 0) {
    SORB_stu_kren_rezim = 3;
    LampOff();
  }
}

void AbsuRequestNvu() {
  // NVU mode cannot be selected while the approach switch is on.
  if (HandleCentred() && !ApproachSwitchOn() && (NvuSpeedValid != 0 || K58SelGot != 0)) {
    SORB_stu_kren_rezim = 4;
    LampOff();
    SORB_pnp_l_rezim = 3;
  }
}

void AbsuRequestNavCapture(int receiver) {
  if (HandleCentred() && !ApproachSwitchOn()) {
    // Receiver 2 gives roll mode 6 and PNP mode 2; any other value gives 5 and 1.
    SORB_stu_kren_rezim = receiver == 2 ? 6 : 5;
    LampOff();
    SORB_pnp_l_rezim = receiver == 2 ? 2 : 1;
  }
}

void AbsuPowerUpdate() {
  // The events of the previous update are over.
  AbsuDisconnectSignal = 0;
  AbsuRollOffSignal = 0;
  AbsuPitchOffSignal = 0;
  AbsuBoosterLossSignal = 0;
  AbsuPitchModeLostSignal = 0;
  AbsuLocLostSignal = 0;
  AtOffSignal = 0;
  AtChannelLossSignal = 0;

  AbsuPowered =
      AbsuPowerOf(InDcPower, InBus5Powered, AZS_SAU_STU, AbsuPowerSwitchPrevious, AbsuPowered);
  // A negative id means the host variable was not found, and nothing is published.
  if (SauStuElecOnVarId >= 0) {
    frame::host::set_named_variable_value(SauStuElecOnVarId, static_cast<double>(AbsuPowered));
  }
  // The modes are still nonzero here, because D2 and D8 run later in block 7.
  if (InDcPower == 1 && PoweredFell() && (SORB_stu_kren_rezim != 0 || SORB_stu_tang_rezim != 0)) {
    AbsuDisconnectSignal = 1;
  }
}

void AbsuModeRequestsUpdate() {
  // The requests of the joystick, in rule order.
  if (Edge(32)) AbsuRequestPitchHold(5);
  if (Edge(33)) AbsuRequestPitchHold(3);
  if (Edge(34)) AbsuRequestPitchHold(4);
  if (Edge(31)) AbsuRequestEngageBySwitches();
  if (Held(35)) AbsuRequestModeCancel();
  if (Held(36)) AbsuRequestLocalizer();
  // Held, the command keeps the mode and the mean vertical speed; the capture step comes once a
  // press, on its first update, as the panel's button gives it once a click.
  if (Held(37)) AbsuRequestGlideslope(true, Edge(37));
}

void AbsuLateralRequestsUpdate() {
  if (Held(44)) AbsuRequestHeadingSelect();
  if (Held(45)) AbsuRequestNvu();
  if (Held(46)) AbsuRequestNavCapture(1);
  if (Held(47)) AbsuRequestNavCapture(2);
  SwitchCommand(38, SORB_absu_pult_key_p_nav, &SORB_absu_podg_nav);
  SwitchCommand(39, SORB_absu_pult_key_p_pos, &SORB_absu_podg_pos);
  SwitchCommand(40, SORB_absu_pult_key_str, nullptr);
  SwitchCommand(41, SORB_absu_pult_key_kren, nullptr);
  SwitchCommand(42, SORB_absu_pult_key_tang, nullptr);
  // Must come after every Edge call of this update. Otherwise the next update sees no rise.
  for (int32_t n = 1; n < kAbsuJoyCommands; ++n) AbsuJoyPrevious[n] = JoyCmdState[n];
}

void AbsuPowerUpRulesUpdate() { PowerUp(); }

void AbsuDisconnectRulesUpdate() {
  Disconnects();
  Degradations();
}

void AbsuGoAroundRulesUpdate() { GoAroundAndHandle(); }

void AbsuGlideCaptureUpdate() {
  if (!GlideCaptureDue(AbsuFlaps, SORB_stu_kren_rezim, Nav1IsLocalizer, Nav1Token44Flag,
                       Nav1GlideToken)) {
    return;
  }
  // The capture step is added only on the update that enters mode 6, not while the mode stays at
  // 6.
  if (SORB_stu_tang_rezim != 6) SORB_absu_glis_tang_sr += AbsuGlideCaptureStep;
  SORB_absu_glis_vy_sr = kMeanGlideVs;
  SORB_stu_tang_rezim = 6;
  LampOff();
}

void AbsuLandingUpdate() {
  // The landing arming is cleared unless localizer, glide slope and autothrottle mode 2 are all
  // engaged.
  if (!(SORB_ap_kren_rezim == 7 && SORB_ap_tang_rezim == 6 && SORB_at_rezim == 2)) {
    PnpLeftToggle = 0;
  }
  // Below 30 m the landing is either aborted (go-around thrust) or the flare starts, with both
  // channels off and both modes at ready. Either way the arming clears, so this check runs once.
  if (PnpLeftToggle != 0 && AbsuRadioAltitude < 30.0) {
    if (LandingAborts(Nav1GlideToken, Nav1Token, AbsuVsMs, SORB_at_rezim)) {
      AbsuFlareActive = 0;
      PnpLeftToggle = 0;
      SORB_at_rezim = 3;  // go-around thrust
    } else {
      AbsuFlareActive = 1;
      PnpLeftToggle = 0;
      AP_KREN_ON = 0;
      AP_TANG_ON = 0;
      SORB_stu_kren_rezim = 1;
      SORB_stu_tang_rezim = 1;
      LampOn();
      ClearWarningLamps();
    }
  }
  // Idle thrust is set on every flaring update below 5 m.
  if (AbsuFlareActive != 0 && AbsuRadioAltitude < 5.0) SORB_at_rezim = 4;  // idle
}

void AbsuEngagedModesUpdate() {
  // Runs after the rules, so their degradations reach the engaged modes. Passing the engaged roll
  // mode lets mode 4 keep the value G2 left.
  SORB_ap_kren_rezim = EngagedRollMode(SORB_stu_kren_rezim, SORB_ap_kren_rezim, AP_KREN_ON,
                                       SORB_absu_podg_nav, SORB_absu_podg_pos);
  SORB_ap_tang_rezim = EngagedPitchMode(SORB_stu_tang_rezim, AP_TANG_ON, SORB_absu_podg_pos);
}

void AbsuPowerUpChime() {
  // Tied to the same power rise that P4 uses to raise modes from 0.
  if (PoweredRose() && (SORB_stu_kren_rezim != 0 || SORB_stu_tang_rezim != 0)) {
    AbsuDisconnectSignal = 1;
  }
}

}  // namespace navcomplex
