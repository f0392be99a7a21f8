/*
 * Turns joystick command states into cockpit variable changes, simulator key events and panel
 * handler calls, once per update. Each command number n has entries in JoyCmdState,
 * JoyCmdPrevious, JoyCmdAssigned and JoyCmdSwitch. Changed compares state with previous, and Seen
 * copies state into previous so that an edge acts only once; each group therefore reads its edges
 * before it marks them seen. ButtonCommandsUpdate runs the groups in a fixed order, and the two
 * panel handlers are bound again through Refresh on every update. JoyNvuSchislCommand and
 * JoyVbe1PressureCommands are separate entry points that the update does not call.
 */
#include "input/button_commands.h"

#include <algorithm>
#include <cmath>

#include "bound_var.h"
#include "flight/absu_panel.h"
#include "flight/absu_warnings.h"
#include "flight/altimeters.h"
#include "flight/attitude.h"
#include "flight/autothrottle.h"
#include "flight/autothrottle_panel.h"
#include "flight/breakers.h"
#include "flight/gear_trim.h"
#include "flight/lights.h"
#include "flight/radio_alt.h"
#include "flight/stabilizer.h"
#include "frame/convert.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "input/joystick.h"
#include "navigation/air_data.h"
#include "navigation/ark.h"
#include "navigation/doppler.h"
#include "navigation/heading.h"
#include "navigation/heading_panels.h"
#include "navigation/indicators.h"
#include "navigation/kursmp.h"
#include "navigation/nvu_panels.h"
#include "navigation/rsbn.h"
#include "throttle.h"

namespace navcomplex {

// 0 or 1, written only by SideWindow from command 61: a switch sets it to the command level, a
// push button flips it on each press.
int32_t SideWindowRequest = 0;
VK_PROBE(SideWindowRequest);

// Countdown set to 2 while any look command is at 1; after release it reaches 0 on the second
// update and Views then sends the return key once.
int8_t JoyViewReturnTicks = 0;
VK_PROBE(JoyViewReturnTicks);
// Per-button counts of updates held, used for repeat timing; each counter is reset on release by
// the function that owns it.
int32_t JoyLatIncCount = 0;
VK_PROBE(JoyLatIncCount);
int32_t JoyLatDecCount = 0;
VK_PROBE(JoyLatDecCount);
int32_t JoyCourseIncCount = 0;
VK_PROBE(JoyCourseIncCount);
int32_t JoyCourseDecCount = 0;
VK_PROBE(JoyCourseDecCount);
int32_t JoyAltIncCount = 0;
VK_PROBE(JoyAltIncCount);
int32_t JoyAltDecCount = 0;
VK_PROBE(JoyAltDecCount);
int32_t JoyVbePressureIncCount = 0;
VK_PROBE(JoyVbePressureIncCount);
int32_t JoyVbePressureDecCount = 0;
VK_PROBE(JoyVbePressureDecCount);
// Mirrors whether the handler's Refresh succeeded on the latest update; 0 until then.
int32_t JoyApuHandlerBound = 0;
VK_PROBE(JoyApuHandlerBound);
int32_t JoyStartHandlerBound = 0;
VK_PROBE(JoyStartHandlerBound);

// Raw copies of commands 57..60 (level, assignment, switch type) written on every update by Gear;
// no edge is taken or marked seen here.
int32_t GEAR_KEY_TOGGLE = 0;
VK_PROBE(GEAR_KEY_TOGGLE);
int32_t GEAR_KEY_UP = 0;
VK_PROBE(GEAR_KEY_UP);
int32_t GEAR_KEY_ZERO = 0;
VK_PROBE(GEAR_KEY_ZERO);
int32_t GEAR_KEY_DOWN = 0;
VK_PROBE(GEAR_KEY_DOWN);
int32_t GEAR_KEY_UP_ON = 0;
VK_PROBE(GEAR_KEY_UP_ON);
int32_t GEAR_KEY_DOWN_ON = 0;
VK_PROBE(GEAR_KEY_DOWN_ON);
int32_t GEAR_KEY_UP_SWITCH = 0;
VK_PROBE(GEAR_KEY_UP_SWITCH);
int32_t GEAR_KEY_DOWN_SWITCH = 0;
VK_PROBE(GEAR_KEY_DOWN_SWITCH);
// Holds the key of the flap command that rose this update, or kNoFlapCommand (65536, its initial
// value) when none did.
int32_t FlapsCmdFSUToEQ = 65536;
VK_PROBE(FlapsCmdFSUToEQ);
// Set by DuctValve every update: 0 down held, 1 up held, 2 neither, 3 when either command of the
// pair is unassigned.
uint32_t LeftDuctValveSw = 0;
VK_PROBE(LeftDuctValveSw);
uint32_t RightDuctValveSw = 0;
VK_PROBE(RightDuctValveSw);
// Ventilation replaces the starting 2 with the command level, or a push flips it: from 2 a press
// gives 1.
uint32_t GearVentilationSw = 2;  // not operated yet
VK_PROBE(GearVentilationSw);

namespace {

// Written to FlapsCmdFSUToEQ whenever no flap command rose.
constexpr int32_t kNoFlapCommand = 0x10000;
constexpr uint32_t kKeyAltimeterSetting = 0x101F8;  // hectopascals x 16

// The engineering module's handlers, bound again every update: one that was withdrawn is never
// called.
BoundHandler JoyApuHandlerVar("HAPUSwAndBtns");
BoundHandler JoyStartHandlerVar("HStrtESwAndBtns");

// Held, Rise, Fall and Changed are false for unassigned commands; IsSwitch and Seen ignore
// assignment.
bool Assigned(int32_t n) { return JoyCmdAssigned[n] == 1; }
bool Held(int32_t n) { return Assigned(n) && JoyCmdState[n] == 1; }
bool Rise(int32_t n) { return Assigned(n) && JoyRising(n); }
bool Fall(int32_t n) { return Assigned(n) && JoyFalling(n); }
bool Changed(int32_t n) { return Assigned(n) && JoyCmdState[n] != JoyCmdPrevious[n]; }
bool IsSwitch(int32_t n) { return JoyCmdSwitch[n] == 1; }
void Seen(int32_t n) { JoyCmdPrevious[n] = JoyCmdState[n]; }
// Sends the event to the host with value 0 unless one is given.
void Key(uint32_t id, uint32_t value = 0) { frame::host::trigger_key_event(id, value); }

// True when no command of First..Last differs from its value when last seen (no edge among them).
template <int32_t First, int32_t Last>
bool Unchanged() {
  // The XOR of each state/previous pair is nonzero only where they differ, so one OR gathers the
  // whole run. For example, states {1,0} against previous {1,1} give 0|1 = 1, which returns false.
  // Assignment is not checked, so an unassigned command that changed also counts. When this
  // returns true, skipping Seen loses nothing.
  static_assert(0 <= First && First <= Last && Last < kJoyCommands);
  uint32_t differ = 0;
  for (int32_t n = First; n <= Last; ++n) {
    differ |= static_cast<uint32_t>(JoyCmdState[n] ^ JoyCmdPrevious[n]);
  }
  return differ == 0;
}

// A three-position switch worked by a pair of commands: a rising edge sets the end position, a
// falling edge returns to the middle. Without an edge nothing acts and Seen would store the value
// already held, so it returns at once.
template <typename T>
void Spring(int32_t n, T& variable, int rising, int falling) {
  // With Spring(83, v, 0, 1), a press sets v to 0 and a release sets it to 1. An unassigned
  // command still has its previous updated without acting.
  const int32_t state = JoyCmdState[n];
  const int32_t previous = JoyCmdPrevious[n];
  if (state == previous) return;
  if (Assigned(n)) variable = static_cast<T>(state > previous ? rising : falling);
  JoyCmdPrevious[n] = state;
}

// A switch that follows its command: rising edge 1, falling edge 0.
template <typename T>
void Follow(int32_t n, T& variable) {
  Spring(n, variable, 1, 0);
}

// A guarded power switch that follows its command on any change: on with the guard closed, off
// with it open.
void Guarded(int32_t n, int32_t& sw, int32_t& guard) {
  // For example, level 1 gives sw 1 and guard 0, and level 0 gives sw 0 and guard 1. The command
  // is marked seen whether or not it changed.
  if (Changed(n)) {
    sw = JoyCmdState[n];
    guard = JoyCmdState[n] == 1 ? 0 : 1;
  }
  Seen(n);
}

// These commands act on level, not edges: each update while held sends the key again, and nothing
// here is marked seen. With axis 3 active, band is 8192 × gain: at gain 0.5 the band is 4096, so
// 5000 sends only 0x100B8, -5000 only 0x100B9, and values inside the band send both.
void TrimsAndBrakes() {
  if (Held(5)) Key(0x102E4);
  if (Held(6)) Key(0x102E5);
  if (Held(7)) {
    if (JoyAxisActive[3] != 1) {
      Key(0x10034);
    } else {
      const double r = JoyAxisValue[3];
      const double band = 8192.0 * JoyAxisGain[3];
      if (r > band) {
        Key(0x100B8);
      } else if (r < -band) {
        Key(0x100B9);
      } else {
        Key(0x100B8);
        Key(0x100B9);
      }
    }
  }
  if (Held(8)) Key(0x100B8);
  if (Held(9)) Key(0x100B9);
}

// any counts an unassigned command at level 1 too, which keeps the return countdown armed without
// sending a look key. Only the lowest held command is sent.
void Views() {
  static constexpr uint32_t kLookKeys[8] = {0x100C6, 0x10140, 0x10088, 0x10141,
                                            0x100C7, 0x1013F, 0x10087, 0x1013E};
  bool any = false;
  for (int32_t n = 10; n <= 17; ++n) any = any || JoyCmdState[n] == 1;
  if (any) {
    JoyViewReturnTicks = 2;
    for (int32_t n = 10; n <= 17; ++n) {
      if (Held(n)) {
        Key(kLookKeys[n - 10]);
        break;
      }
    }
  } else if (JoyViewReturnTicks > 0) {
    if (--JoyViewReturnTicks == 0) Key(0x1036F);
  }
}

// While 54 is held, each throttle whose servo reads below 500 is set to 0. Only a switch-type 54
// acts on release.
void Reverse() {
  if (Held(54)) {
    if (AtServo1 < 500.0) ThrottleSet(0x101AE, 0.0);
    if (AtServo3 < 500.0) ThrottleSet(0x101B8, 0.0);
  }
  if (IsSwitch(54) && Fall(54)) {
    ThrottleSet(0x1011C, 0.0);
    ThrottleSet(0x1011E, 0.0);
  }
  Seen(54);
}

// A push button flips the variable on each press and clears the guard variable. A switch sets the
// variable to the command level on every update, not only on a change. Command 30 also sets its
// guard variable to the opposite of the switch.
void NoseWheel() {
  if (Assigned(29)) {
    if (!IsSwitch(29)) {
      if (Rise(29)) {
        SORB_azs_koleso_on = SORB_azs_koleso_on == 0 ? 1 : 0;
        SORB_azs_koleso_on_kry = 0;
      }
    } else {
      SORB_azs_koleso_on = JoyCmdState[29];
    }
  }
  Seen(29);
  if (Assigned(30)) {
    if (!IsSwitch(30)) {
      if (Rise(30)) {
        AZS_KOLESO = AZS_KOLESO == 0 ? 1 : 0;
        SORB_azs_koleso_kry = AZS_KOLESO == 1 ? 0 : 1;
      }
    } else {
      AZS_KOLESO = JoyCmdState[30];
      SORB_azs_koleso_kry = JoyCmdState[30] == 1 ? 0 : 1;
    }
  }
  Seen(30);
}

// Cleared first so that a flap key lasts one update. The table order sets the priority, and every
// command is marked seen even after the break, so a second rise in the same update is dropped
// rather than delayed.
void Flaps() {
  static constexpr struct {
    int32_t command;
    int32_t key;
  } kFlaps[] = {{19, 0x1003B}, {20, 0x1003D}, {21, 0x1003F}, {22, 0x10041},
                {23, 0x10043}, {55, 0x100DF}, {56, 0x100DE}};
  FlapsCmdFSUToEQ = kNoFlapCommand;
  for (const auto& f : kFlaps) {
    if (Rise(f.command)) {
      FlapsCmdFSUToEQ = f.key;
      break;
    }
  }
  for (const auto& f : kFlaps) Seen(f.command);
}

// The consumers of these values do their own edge handling.
void Gear() {
  GEAR_KEY_TOGGLE = JoyCmdState[60];
  GEAR_KEY_UP = JoyCmdState[57];
  GEAR_KEY_ZERO = JoyCmdState[58];
  GEAR_KEY_DOWN = JoyCmdState[59];
  GEAR_KEY_UP_ON = JoyCmdAssigned[57];
  GEAR_KEY_DOWN_ON = JoyCmdAssigned[59];
  GEAR_KEY_UP_SWITCH = JoyCmdSwitch[57];
  GEAR_KEY_DOWN_SWITCH = JoyCmdSwitch[59];
}

// A two-state light switch: push button toggles, switch follows on a change.
void LightToggle(int32_t n, int32_t& variable) {
  // A push button flips on each press, while a switch takes the new level only when it changes.
  if (!IsSwitch(n) && Rise(n)) variable = variable == 0 ? 1 : 0;
  if (IsSwitch(n) && Changed(n)) variable = JoyCmdState[n];
  Seen(n);
}

// A landing-light selector worked by a landing command (push: 1 becomes 2, anything else 1;
// switch: 2 / 1) and a taxi command (push: 0 becomes 1, anything else 0; switch: 0 / 1). Both
// push-button rows run before the switch rows.
void LightSelector(int32_t landing, int32_t taxi, int8_t& selector) {
  // Order matters: with the selector at 1 and both push buttons pressed together, landing makes it
  // 2 and taxi then makes it 0.
  if (!IsSwitch(landing) && Rise(landing)) selector = selector == 1 ? 2 : 1;
  if (!IsSwitch(taxi) && Rise(taxi)) selector = selector == 0 ? 1 : 0;
  if (IsSwitch(landing) && Changed(landing)) selector = JoyCmdState[landing] == 1 ? 2 : 1;
  if (IsSwitch(taxi) && Changed(taxi)) selector = JoyCmdState[taxi] == 1 ? 0 : 1;
  Seen(landing);
  Seen(taxi);
}

void Lights() {
  // Every light command acts on an edge only.
  if (Unchanged<62, 68>()) return;
  LightToggle(62, SORB_azs_fary_k);
  LightToggle(63, SORB_azs_fary_f);
  LightSelector(64, 65, SORB_azs_fary_rezim_k);
  LightSelector(66, 67, SORB_azs_fary_rezim_f);
  LightToggle(68, SORB_azs_fary_pol);
}

// STAB_MANUAL is set to 1 only when command 69 itself has just left manual mode at 0. Command 70
// pushes step the setting down to no lower than 0, and command 71 pushes step it up to no higher
// than 2; as switches they set 0 or 2 while on and 1 while off.
void ManualStabilizer() {
  bool acted = false;
  if (!IsSwitch(69) && Rise(69)) {
    SORB_absu_zad_stab_ruchn = SORB_absu_zad_stab_ruchn == 0 ? 1 : 0;
    acted = true;
  }
  if (IsSwitch(69) && Changed(69)) {
    SORB_absu_zad_stab_ruchn = JoyCmdState[69];
    acted = true;
  }
  if (acted && SORB_absu_zad_stab_ruchn == 0) STAB_MANUAL = 1;
  Seen(69);
  if (!IsSwitch(70) && Rise(70) && SORB_absu_zad_stab > 0) --SORB_absu_zad_stab;
  if (IsSwitch(70) && Changed(70)) SORB_absu_zad_stab = JoyCmdState[70] == 1 ? 0 : 1;
  Seen(70);
  if (!IsSwitch(71) && Rise(71) && SORB_absu_zad_stab < 2) ++SORB_absu_zad_stab;
  if (IsSwitch(71) && Changed(71)) SORB_absu_zad_stab = JoyCmdState[71] == 1 ? 2 : 1;
  Seen(71);
  // Manual moves happen only on updates where JoyTickAdvanced() is true, and only in manual mode.
  // Both directions can act in one update.
  const bool moving = JoyTickAdvanced() && SORB_absu_zad_stab_ruchn == 1;
  if (Held(72) && moving) StabManualMove(true);
  if (Held(73) && moving) StabManualMove(false);
}

// Command 74 wins over 75. When neither is held but one is assigned, the switch returns to the
// middle position 1 on every update.
void TestSwitches() {
  if (Held(74)) {
    SORB_azs_bkk_test_kry = 1;
    BkkTestSwitch = 2;
  } else if (Held(75)) {
    SORB_azs_bkk_test_kry = 1;
    BkkTestSwitch = 0;
  } else if (Assigned(74) || Assigned(75)) {
    SORB_azs_bkk_test_kry = 0;
    BkkTestSwitch = 1;
  }
  // The guarded switches act only on a change of their command: without an edge in the run,
  // each would only store the value already seen.
  if (!Unchanged<76, 80>()) {
    Guarded(76, SORB_azs_bkk_pit, SORB_azs_bkk_pit_kry);
    Guarded(77, AZS_SAU_STU, SORB_azs_sau_stu_kry);
    Guarded(78, SORB_azs_pkp_l, SORB_azs_pkp_l_kry);
    Guarded(79, SORB_azs_pkp_p, SORB_azs_pkp_p_kry);
    Guarded(80, SORB_azs_mgv_k, SORB_azs_mgv_k_kry);
  }
  if (Held(81)) {
    AuaspTestTimer = 16;
    AuaspTestSwitch = 2;
  } else if (Held(82)) {
    AuaspTestTimer = 16;
    AuaspTestSwitch = 0;
  } else if ((Assigned(81) || Assigned(82)) && AuaspTestSwitch != 1) {
    AuaspTestTimer = 0;
    AuaspTestSwitch = 1;
  }
  if (Unchanged<83, 86>()) return;
  // 83 and 84 share one variable: a press sets 0 or 2, and a release of either sets it back to 1.
  Spring(83, SORB_azs_dme_1_2, 0, 1);
  Spring(84, SORB_azs_dme_1_2, 2, 1);
  Spring(85, SORB_diss_azs_rezim, 2, 1);
  Spring(86, SORB_diss_azs_rezim, 0, 1);
}

// Table entry i follows command 87 + i, so the order of entries is the command mapping.
void Breakers() {
  // Static: the addresses are constants, so the table is not built again on every update.
  static int32_t* const kFollowing[] = {&SORB_azs_vbe_1,
                                        &SORB_azs_vbe_2,
                                        &SORB_azs_auasp,
                                        &SORB_azs_uvid,
                                        &SORB_azs_eup,
                                        &SORB_azs_ga1_vkl,
                                        &SORB_azs_ga2_vkl,
                                        &SORB_azs_tks_obogrev,
                                        &SORB_azs_tks_korr_bgmk_o,
                                        &SORB_azs_tks_korr_bgmk_k,
                                        &SORB_azs_tks_pnp_gmk_left,
                                        &SORB_azs_tks_pnp_gmk_right,
                                        &SORB_svs_azs_vkl,
                                        &SORB_svs_azs_obogr,
                                        &SORB_azs_kurs_mp1,
                                        &SORB_azs_kurs_mp2,
                                        &SORB_azs_rsbn,
                                        &SORB_azs_rsbn_opozn,
                                        &SORB_rv_5m_num1_azs_rv,
                                        &SORB_rv_5m_num2_azs_rv,
                                        &SORB_azs_ukv_1,
                                        &SORB_azs_ukv_2,
                                        &SORB_azs_tks_arret_o,
                                        &SORB_azs_tks_arret_k,
                                        &SORB_azs_ark_1,
                                        &SORB_azs_ark_2,
                                        &SORB_fice_spu,
                                        &SORB_fice_sgs,
                                        &SORB_fice_sd75_1,
                                        &SORB_fice_sd75_2,
                                        &SORB_fice_mars,
                                        &SORB_diss_azs_vkl,
                                        &SORB_diss_suscha_vkl,
                                        &SORB_fice_vent_l,
                                        &SORB_fice_vent_p,
                                        &SORB_azs_dek_1,
                                        &SORB_azs_dek_2,
                                        &SORB_azs_dek_3};
  // Ties the table length to the range 87..124 used in the loop.
  static_assert(sizeof kFollowing / sizeof kFollowing[0] == 124 - 87 + 1);
  // Most updates move none of these breakers: one comparison of the block then stands for the
  // 38 edge tests, each of which would return at once.
  if (!Unchanged<87, 124>()) {
    for (int32_t n = 87; n <= 124; ++n) Follow(n, *kFollowing[n - 87]);
  }
  // Pitot heat: the simulator's switch follows the command.
  if ((Rise(26) && JoyPitotHeatState == 0) || (Fall(26) && JoyPitotHeatState == 1)) {
    Key(0x10142);
  }
  Seen(26);
  Follow(27, SORB_azs_ark_vor_1);
  Follow(28, SORB_azs_ark_vor_2);
  // The same for the next run: each of these acts only on an edge of its command.
  if (Unchanged<125, 138>()) return;
  Spring(125, SORB_fice_obogr_1, 2, 1);
  Spring(126, SORB_fice_obogr_1, 0, 1);
  Spring(127, SORB_fice_obogr_2, 2, 1);
  Spring(128, SORB_fice_obogr_2, 0, 1);
  Spring(129, SORB_fice_obogr_3, 2, 1);
  Spring(130, SORB_fice_obogr_3, 0, 1);
  Follow(131, ABSU_BUST_1_KEY);
  Follow(132, ABSU_BUST_2_KEY);
  Follow(133, ABSU_BUST_3_KEY);
  Follow(134, ABSU_BUST_KRY);
  Follow(135, SORB_ark_1_vkl);
  Follow(136, SORB_t_ark_1_key);
  Follow(137, SORB_ark_2_vkl);
  Follow(138, SORB_t_ark_2_key);
}

// Both edges of 139 open the power cover and restart its 320-tick timer. The display is set to 9
// only when bus 113 is powered. A release also clears the trigger, AT_ON, the display and the
// speaker ticks.
void Autothrottle() {
  // Each of these commands acts on an edge only.
  if (Unchanged<139, 142>()) return;
  if (Rise(139)) {
    SORB_at_podg_key = 1;
    AtPowerCoverOpen = 1;
    AtCoverOpenTicks = 320;
    if (AbsuBus113Powered != 0) SORB_at_podg_dig = 9;
  }
  if (Fall(139)) {
    SORB_at_podg_key = 0;
    AtPowerCoverOpen = 1;
    AtCoverOpenTicks = 320;
    SORB_at_podg_trig = 0;
    AT_ON = 0;
    SORB_at_podg_dig = 0;
    AbsuSpeakerTicks = 0;
  }
  Seen(139);
  Follow(140, SORB_at_usi_key);
  // A press sets the mode to -1 and a release sets it back to 0.
  Spring(141, SORB_tks_pult_rezim, -1, 0);
  Follow(142, SORB_tks_pult_korr_agr);
}

// Latitude set buttons: a step at once, then at every third update from the 18th held on.
void LatitudeButton(int32_t n, int32_t& count, bool room, double step) {
  // Takes a step when the previous level was 0, then once count passes 17 at every multiple of 3
  // (18, 21, 24, ...). When room is false, nothing steps and the count stays frozen. room is
  // checked before the step, so the final step is not clamped.
  if (Held(n) && room) {
    ++count;
    if (JoyCmdPrevious[n] == 0 || (count > 17 && count % 3 == 0)) SORB_tks_schirota_zad += step;
    TksLatitudeWindowTicks = 90;
  }
  if (Assigned(n) && JoyCmdState[n] == 0) count = 0;
  Seen(n);
}

// A press steps by first at once. Updates 2..6 do nothing, and from count 7 the step is later on
// every update: for example +0.1, then +0.5 each update. The step is applied only when the panel
// mode is 0, to the GA 1 error when the correction unit is 1 or the GA 2 error when it is 0.
void CourseButton(int32_t n, int32_t& count, int8_t pressed, double first, double later) {
  if (Held(n)) {
    ++count;
    TksCorrButtonPressed = pressed;
    TksCorrButtonTicks = 12;
    double step = 0.0;
    if (JoyCmdPrevious[n] == 0) {
      step = first;
    } else if (count > 6) {
      step = later;
    }
    if (step != 0.0 && SORB_tks_pult_rezim == 0) {
      if (SORB_tks_pult_korr_agr == 1) SORB_tks_ga_1_error += step;
      if (SORB_tks_pult_korr_agr == 0) SORB_tks_ga_2_error += step;
    }
  }
  if (Fall(n)) {
    count = 0;
    TksCorrButtonPressed = 0;
    TksCorrButtonTicks = 0;
  }
  Seen(n);
}

void HeadingPanel() {
  LatitudeButton(143, JoyLatIncCount, SORB_tks_schirota_zad < 90.0, 1.0);
  LatitudeButton(144, JoyLatDecCount, SORB_tks_schirota_zad > -90.0, -1.0);
  CourseButton(145, JoyCourseIncCount, 1, 0.1, 0.5);
  CourseButton(146, JoyCourseDecCount, -1, -0.1, -0.5);
  // Both values are set only on updates where JoyTickAdvanced() is true.
  if (Held(147) && JoyTickAdvanced()) {
    TksAlignButton = 120;
    TksAlignTicks = 18;
  }
}

// In feet mode the unit is 304.8 and the top is 41 such units; otherwise the unit is 100 and the
// top is 120 of them. For example, in feet mode with VbeKnobStep 1 a press from 0 gives 304.8.
// Repeats come at even counts from 8.
void AltitudeButton(int32_t n, int32_t& count, double sign) {
  if (Held(n) && Vbe1Powered == 1) {
    ++count;
    VbePressureKnobTicks = 10;
    VbeAltitudeKnobTicks = 60;
    if (JoyCmdPrevious[n] == 0 || (count > 6 && count % 2 == 0)) {
      const bool feet = Vbe1Toggle == 1;
      const double unit = feet ? 304.8 : 100.0;
      const double top = feet ? 12496.8 : 12000.0;
      Vbe1AltitudeSelect = std::clamp(Vbe1AltitudeSelect + sign * VbeKnobStep * unit, 0.0, top);
    }
  }
  // The count starts again on a release, assigned or powered or not.
  if (JoyFalling(n)) count = 0;
  Seen(n);
}

// These three edges are marked seen even when unpowered, so a press made without power is dropped.
void Altimeter() {
  AltitudeButton(148, JoyAltIncCount, 1.0);
  AltitudeButton(149, JoyAltDecCount, -1.0);
  if (Vbe1Powered == 1) {
    if (Rise(150)) Vbe1AltitudeSelect = 0.0;
    if (Rise(153)) Vbe1Pressure = 1013;
    if (Rise(154)) Vbe1Toggle = Vbe1Toggle == 0 ? 1 : 0;
  }
  Seen(150);
  Seen(153);
  Seen(154);
}

// Each held update moves the value by 0.5; nothing here clamps or wraps it.
void SituationIndicator() {
  if (SORB_key_pnp_zk_sel == 0) {
    if (Held(155)) SORB_pnp_l_kurs_zad -= 0.5;
    if (Held(156)) SORB_pnp_l_kurs_zad += 0.5;
  }
  if (AZS_SAU_STU == 1) {
    if (Held(157)) SORB_absu_pnp_l_zpu -= 0.5;
    if (Held(158)) SORB_absu_pnp_l_zpu += 0.5;
  }
}

void SideWindow() {
  if (Assigned(61)) {
    if (IsSwitch(61)) {
      SideWindowRequest = JoyCmdState[61];
    } else if (Rise(61)) {
      SideWindowRequest = SideWindowRequest == 0 ? 1 : 0;
    }
  }
  Seen(61);
}

// Steps of 1 up to 100 and 5 above it. Decrement from 110: 105, 100, 99, then down by 1 to 0,
// where it stops. Increment from 98: 99, 100, 105, then by 5 up to 750, where it stops.
void RadioAltimeter() {
  double& h = SORB_rv_5m_num1_warn_alt;
  if (Held(159)) {
    if (h > 0.0 && h < 101.0) h -= 1.0;
    if (h > 100.0) h -= 5.0;
  }
  if (Held(160)) {
    if (h > 99.0 && h < 750.0) h += 5.0;
    if (h < 100.0) h += 1.0;
  }
}

// Both buttons can act in one update. The position is clamped to 520..806, but the key is sent
// only above 712. For example, 760 × 1.333224 × 16 = 16212.004 is passed through TruncToWord.
void UvoSetting() {
  for (const int32_t n : {161, 162}) {
    if (!Held(n)) continue;
    UvoKnobTicks1 = 10;
    UvoKnobTicks2 = 60;
    const double step = UvoKnobStep * 0.5;
    if (n == 161) SORB_uvo_koh_zad_pos = std::max(SORB_uvo_koh_zad_pos - step, 520.0);
    if (n == 162) SORB_uvo_koh_zad_pos = std::min(SORB_uvo_koh_zad_pos + step, 806.0);
    if (SORB_uvo_koh_zad_pos > 712.0 && SORB_uvo_koh_zad_pos < 812.0) {
      Key(kKeyAltimeterSetting, frame::TruncToWord(SORB_uvo_koh_zad_pos * 1.333224 * 16.0));
    }
  }
}

// The down command is checked last, so it overrides up, and an unassigned command of either pair
// gives 3.
uint32_t DuctValve(int32_t up, int32_t down) {
  uint32_t value = 2;
  if (!Assigned(up)) {
    value = 3;
  } else if (Held(up)) {
    value = 1;
  }
  if (!Assigned(down)) {
    value = 3;
  } else if (Held(down)) {
    value = 0;
  }
  return value;
}

void Ventilation() {
  LeftDuctValveSw = DuctValve(163, 164);
  RightDuctValveSw = DuctValve(165, 166);
  if (Assigned(167)) {
    if (IsSwitch(167)) {
      GearVentilationSw = static_cast<uint32_t>(JoyCmdState[167]);
    } else if (Rise(167)) {
      GearVentilationSw = GearVentilationSw == 1 ? 0 : 1;
    }
  }
  Seen(167);
}

// A panel control worked through a handler: push button once per press (action 0), switch on any
// change (action 1 with the state).
void HandlerToggle(const BoundHandler& handler, int32_t n, int32_t control) {
  // Calls the handler with control, action and state.
  if (!IsSwitch(n)) {
    if (Rise(n)) handler.Call(control, 0, 0);
  } else if (Changed(n)) {
    handler.Call(control, 1, JoyCmdState[n]);
  }
  Seen(n);
}

// A press-and-release control: one control on the press, another on the release.
void HandlerButton(const BoundHandler& handler, int32_t n, int32_t pressed, int32_t released) {
  // A negative released value means no call is made on release; 170 and 171 share release control
  // 3.
  if (Rise(n)) handler.Call(pressed, 0, 0);
  if (released >= 0 && Fall(n)) handler.Call(released, 0, 0);
  Seen(n);
}

void ApuPanel() {
  // When unbound, this returns before any Seen, so an edge made meanwhile keeps its old previous
  // value and acts once the handler is bound again.
  JoyApuHandlerBound = JoyApuHandlerVar.Refresh() ? 1 : 0;
  if (JoyApuHandlerBound == 0) return;
  // The handler is called on edges only: without one nothing is called and nothing changes.
  if (Unchanged<168, 176>()) return;
  const BoundHandler& h = JoyApuHandlerVar;
  HandlerToggle(h, 168, 0);
  HandlerToggle(h, 169, 1);
  HandlerButton(h, 170, 2, 3);
  HandlerButton(h, 171, 4, 3);
  HandlerButton(h, 172, 5, 6);
  HandlerButton(h, 173, 7, 8);
  HandlerToggle(h, 174, 9);
  HandlerToggle(h, 175, 10);
  HandlerToggle(h, 176, 11);
}

void EngineStartPanel() {
  // Works as ApuPanel does for commands 177..188.
  JoyStartHandlerBound = JoyStartHandlerVar.Refresh() ? 1 : 0;
  if (JoyStartHandlerBound == 0) return;
  if (Unchanged<177, 188>()) return;
  const BoundHandler& h = JoyStartHandlerVar;
  HandlerToggle(h, 177, 0);
  HandlerToggle(h, 178, 1);
  HandlerButton(h, 179, 2, -1);
  HandlerToggle(h, 180, 3);
  HandlerToggle(h, 181, 4);
  HandlerToggle(h, 182, 5);
  HandlerButton(h, 183, 6, 7);
  HandlerButton(h, 184, 8, 9);
  HandlerButton(h, 185, 10, 11);
  HandlerButton(h, 186, 12, 13);
  HandlerButton(h, 187, 14, 15);
  HandlerToggle(h, 188, 16);
}

// The view commands call no handler, so they act whether the engine start panel's is bound or not.
void ViewModes() {
  if (Unchanged<189, 190>()) return;
  for (const auto& [n, key] : {std::pair<int32_t, uint32_t>{189, 0x1001F}, {190, 0x100D5}}) {
    // A push button sends the key on each press, while a switch sends it on any change.
    if ((!IsSwitch(n) && Rise(n)) || (IsSwitch(n) && Changed(n))) Key(key);
    Seen(n);
  }
}

}  // namespace

// Both bound flags read 0 until the next update's Refresh.
void ButtonCommandsInit() {
  JoyApuHandlerVar.Reset();
  JoyStartHandlerVar.Reset();
  JoyApuHandlerBound = 0;
  JoyStartHandlerBound = 0;
}

// The order sets which group sees a shared variable last; for example, Breakers' Follow(131..134)
// runs after TestSwitches.
void ButtonCommandsUpdate() {
  TrimsAndBrakes();
  Views();
  if (Rise(18)) Key(0x10035);  // spoilers
  Seen(18);
  Reverse();
  NoseWheel();
  Flaps();
  Gear();
  Lights();
  ManualStabilizer();
  TestSwitches();
  Breakers();
  Autothrottle();
  HeadingPanel();
  Altimeter();
  SituationIndicator();
  SideWindow();
  RadioAltimeter();
  UvoSetting();
  Ventilation();
  ApuPanel();
  EngineStartPanel();
  ViewModes();
}

// A switch follows the command level. A push button only sets 1 while held and never clears it. No
// edge is marked seen here.
void JoyNvuSchislCommand() {
  if (!Assigned(53)) return;
  if (IsSwitch(53)) {
    SORB_nvu_v51_key_scisl = JoyCmdState[53];
  } else if (JoyCmdState[53] == 1) {
    SORB_nvu_v51_key_scisl = 1;
  }
}

// Pressure steps at once and again at counts 9, 12, 15 and so on, clamped to 700..1080. The key is
// sent only above 948 as the pressure × 16: for example 1013 sends 16208.
void JoyVbe1PressureCommands() {
  for (const int32_t n : {151, 152}) {
    int32_t& count = n == 151 ? JoyVbePressureIncCount : JoyVbePressureDecCount;
    if (Held(n) && Vbe1Powered == 1) {
      ++count;
      VbePressureKnobTicks = 10;
      if (JoyCmdPrevious[n] == 0 || (count > 6 && count % 3 == 0)) {
        Vbe1Pressure = n == 151 ? std::min(Vbe1Pressure + VbeKnobStep, 1080)
                                : std::max(Vbe1Pressure - VbeKnobStep, 700);
        if (Vbe1Pressure > 948 && Vbe1Pressure < 1083) {
          Key(kKeyAltimeterSetting, static_cast<uint32_t>(Vbe1Pressure * 16));
        }
      }
    }
    if (Fall(n)) count = 0;
    Seen(n);
  }
}

}  // namespace navcomplex
