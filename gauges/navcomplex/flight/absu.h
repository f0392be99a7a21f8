// The autopilot computer's frame: its start-up, the order of the blocks of one update, the
// coefficient file "ap_k.dat" with the working coefficients and tuning constants, the automatic
// panel opening, the timing of an update, the simulation-time check and the input signals with
// their speed and Mach conditioning and rate signals. The mode logic, the laws, the autothrottle,
// the warnings and the stabilizer join their places in AbsuUpdate as they are built.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "flight/absu_gains.h"
#include "frame/convert.h"
#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ----------------------------------------------------------------
// UvoAltitude (barometric altimeters, metres), TksGpkHeading (heading system, degrees, previous
// tick), SvsOutput2 (air data, the Mach number as delivered), AbsuAvgBank and AbsuAvgPitch
// (vertical gyros, previous update), AZS_SAU_STU, AbsuPowered and BusPower (kept for the edge
// detection of the next update); host tokens 1, 60, 61, 65, 69, 77, 79, 86, 103, 317, 318, 331,
// 556, 604, 868 and 907; "panel_auto" and "ups_percent" of section "system" of "vk730_gau.cfg".

// ---- owned ------------------------------------------------------------------------------------
// The coefficient file's image: 16 channel records of 5 doubles; channel c, column k is entry
// 5c + k. Zero at load; filled by AbsuInit and by every successful reload.
extern double ApGainTable[kGainTableSize];

// The 32 working coefficients the laws read, one per named cell of the table (channel, column):
// roll 0, pitch 1, yaw damper 2 (columns 0..3: kp, kd, ki, limit), altitude 3, speed and Mach 4,
// glide slope 5 (kp, kd, ki), VOR 6, navigation computer 7 (kp, kd), heading 8 (kp, kd, ki),
// localizer 9 (kp, kd), manual pitch damper 11 (x_ny_1, met_ny_0). Built-in values at load.
extern double kren_kp, kren_kd, kren_ki, el_ogr;
extern double tang_kp, tang_kd, tang_ki, rv_ogr;
extern double rysk_kp, rysk_kd, rysk_ki, rp_ogr;
extern double ap_h_kp, ap_h_kd, ap_h_ki;
extern double ap_v_kp, ap_v_kd, ap_v_ki;
extern double ap_gl_kp, ap_gl_kd, ap_gl_ki;
extern double ap_vor_kp, ap_vor_kd;
extern double ap_nvu_kp, ap_nvu_kd;
extern double ap_kurs_kp, ap_kurs_kd, ap_kurs_ki;
extern double ap_zah_kp, ap_zah_kd;
extern double x_ny_1, met_ny_0;

// Tuning constants: changed only by the tuning panel, never stored in the file.
extern double AbsuFlareVsGain;     // 35
extern double AbsuFlareAccelGain;  // 40
extern double AbsuFlarePitchLag;   // 40
extern double AbsuSpeedLeadGain;   // 100
extern double AbsuSpeedRateLag;    // 150
extern double AbsuGlideVsLag;      // 200
extern double AtSpeedErrorGain;    // 300
extern double AtLeverLag;          // 80
inline constexpr double AbsuGlideCaptureStep = 2.0;

extern int32_t AbsuGainReloadRequest;    // 1: the next update reads the file again
extern int32_t AbsuGainApplyRequest;     // 1: the next update copies the table into use
extern int32_t AbsuGainReloadLampTicks;  // 18 after a reload, down by one per update
extern int32_t AbsuPanelAutoCountdown;   // 35 or 0 after init, down by one per update
extern double UpsPercent;                // "ups_percent", for the UPS indicator and recorder

// Timing: the step of this update in seconds (0.055 after a stall above 1 s or a step of 0 or
// less) and the high-resolution counter of the previous update.
extern double AbsuDt;
extern int64_t AbsuCounterPrevious;
// 1 while simulation time moves (token 604 changed since the previous update), 0 when paused.
extern int32_t AbsuSimRunning;
extern double AbsuSimSecondsPrevious;
extern double AbsuTickValue;  // token 1 as read this update

// Input signals of this update.
extern int32_t OnGround;            // token 60, 0/1
extern double AbsuGroundHeading;    // token 86, degrees
extern double AbsuVsGlide;          // token 65 / 256, m/s
extern double AbsuVsMs;             // token 556 x 0.3048, m/s
extern double AbsuFlareVs;          // AbsuVsMs x cos(host pitch of the previous update)
extern double AbsuAltitude;         // UvoAltitude, metres
extern double AbsuGyroHeading;      // TksGpkHeading, degrees
extern double AbsuHostBank;         // token 79, degrees -180..180
extern double AbsuBank;             // AbsuAvgBank of the previous update, degrees
extern double AbsuPitch;            // AbsuAvgPitch of the previous update, degrees
extern double AbsuMach;             // SvsOutput2
extern double AbsuIasKmh;           // token 61 x 1.852, km/h
extern double AbsuYawInput;         // token 69, the yaw damper's input
extern double AbsuHostPitch;        // token 77, degrees
extern int32_t AbsuGearHandleZero;  // 1 when token 331 reads 0.0
extern int32_t AbsuToken868Flag;    // token 868 truncated
extern double AbsuFlaps;            // token 907, degrees
extern double AbsuXchg89Value;      // token 318
extern double AbsuElevatorToken;    // token 317

// Speed and Mach conditioning.
extern double AbsuMachTurb, AbsuMachFiltered, AbsuMachLead;
extern double AbsuIasFiltered, AbsuIasTurb, AbsuIasLead;

// Rate signals; each input kept from the previous update, each rate kept while its input stands.
extern double AbsuRollRate;         // -150..150
extern double AbsuPitchRate;        // -50..50
extern double AbsuPitchRateRaw;     // degrees per second, -10..10
extern double AbsuVsRate;           // -50..50
extern double AbsuVsRateRaw;        // unclamped
extern double AbsuVsAccelLagged;    // 0.1 x AbsuVsRateRaw, lagged
extern double AbsuIasRateRaw;       // -100..100
extern double AbsuIasRate;          // lagged
extern double AbsuIasTurbRateRaw;   // -100..100
extern double AbsuIasTurbRate;      // lagged
extern double AbsuMachRateRaw;      // -0.15..0.15
extern double AbsuMachRate;         // lagged
extern double AbsuMachTurbRateRaw;  // -0.15..0.15
extern double AbsuMachTurbRate;     // lagged
extern double AbsuRollRateInput, AbsuPitchRateInput, AbsuVsRateInput, AbsuIasRateInput,
    AbsuIasTurbRateInput, AbsuMachRateInput, AbsuMachTurbRateInput;

// Values of the previous update for edge detection: the tick counter, the autopilot power
// switch, the autopilot power flag and the bus power flag.
extern double AbsuTickPrevious;
extern int32_t AbsuPowerSwitchPrevious;
extern int32_t AbsuPoweredPrevious;
extern int32_t AbsuBusPowerPrevious;

// ---- published --------------------------------------------------------------------------------
// Key events: 0x103CA (panel windows), 0x100FF (the simulator's own autopilot off), 0x100AA
// (stabilizer, 0 at init); the key events of the laws go out through AbsuSendAxisKey.

inline constexpr uint32_t kKeyPanelWindowToggle = 0x103CA;
inline constexpr uint32_t kKeySimAutopilotOff = 0x100FF;
inline constexpr uint32_t kKeyElevator = 0x1009E;
inline constexpr uint32_t kKeyAileron = 0x1009F;
inline constexpr uint32_t kKeyRudder = 0x100A0;
inline constexpr uint32_t kKeyStabilizer = 0x100AA;

// Module initialisation.
void AbsuInit();
// Once per tick in the system group, after the navigation computer and short-range navigation,
// before the heading system.
void AbsuUpdate();

// Sends a key event whose value is a double, truncated toward zero; a value that is not finite
// or does not fit a 32-bit integer is not sent. False when nothing went out.
bool AbsuSendAxisKey(uint32_t eventId, double value);

// ---- formulas --------------------------------------------------------------------------------
// The step of an update from the counter difference: above 1 s, 0 or less, or not a number,
// 0.055 s.
double AbsuStep(int64_t counts, int64_t frequency);
// "panel_auto" as read: its text converted as a decimal number and truncated; 1 gives the
// countdown 35, anything else 0.
int32_t PanelAutoCountdownOf(const char* text);
// The panel-opening idents in the order of opening.
inline constexpr std::array<uint32_t, 7> kAutoPanelWindows = {50,    11600, 12000, 11200,
                                                              11400, 12500, 12600};
// One difference rate: (now - before) x gain / dt, clamped to +-limit.
double DifferenceRate(double now, double before, double gain, double dt, double limit);
// One lag step: value moves by (target - value) x fraction; a step that gives no finite value
// keeps the value.
inline double LagStep(double value, double target, double fraction) {
  return frame::FiniteOr(value + (target - value) * fraction, value);
}

}  // namespace navcomplex
