// The engine thrust model: the simulator flies the engines with its own model, which this step
// bends towards the aircraft's once per tick. It forwards the crew's throttle levers to the
// simulator, limited above N2 78 % so that N2 stays under a limit that falls in cold, dense air;
// it turns a lever below zero into the reverse command of engines 1 and 3; and it rescales two
// values of the simulator's engine data, so that thrust follows outside temperature, pressure and
// speed, and a second value follows the highest N2.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr uint32_t kKeyThrottle[3] = {0x1011C, 0x1011D, 0x1011E};  // value: lever units
inline constexpr uint32_t kKeyReverse1 = 0x101AE;
inline constexpr uint32_t kKeyReverse3 = 0x101B8;
inline constexpr double kLeverTop = 16384.0;        // throttle units, either way
inline constexpr double kLimitedAboveN2 = 78.0;     // %
inline constexpr double kThrustStepGround = 140.0;  // a tick
inline constexpr double kThrustStepAirborne = 7.0;  // a tick
inline constexpr double kLimitOffsetStep = 0.01;    // G a tick

// ---- read from other systems ------------------------------------------------------------------
// Input stage: N2Engine1..3, MaxN2 (%), OutsideAirTemp (deg C), AltitudeAvg and GroundElevation
//   (m), OnGround, GroundSpeedKmh. Master update: AmbientPressureMmHg, WeatherPressureMmHg and
//   WeatherTemperatureFloat (0 before the first sample). Shared variables: ThrottleCommand1..3
//   ("RUD_n_POS"). Core init: ThrustBaseB1, ThrustBaseB2.

// ---- owned --------------------------------------------------------------------------------------
extern double ThrustLever[3];     // throttle units, -16384..16384, as last accepted
extern double ThrustLimitOffset;  // G, % of N2, smoothed
extern double ThrustN2Limit;      // L, %
extern double ThrustLeverLimit;   // K, throttle units
extern double ThrustWanted;       // S
extern double ThrustApplied;      // U, written into the engine data; starts at B1
extern double ThrustSecondValue;  // X = B2 x W
extern int32_t ThrustLastKey;     // the last key event sent
// The developer gauge's tuning: an offset added to S, and stepping switched off (U = S).
extern double ThrustTuneOffset;
extern int32_t ThrustSteppingOff;

// ---- published: key events 0x1011C..0x1011E, 0x101AE, 0x101B8 every tick; the two engine-data
// fields of the simulator (U at 0x4A4 with the engine records rescaled, X at 0x341).

// U from the simulator's own base, B1 (core init, after B1 is read).
void ThrustInit();
void EngineThrustLimit();

// ---- formulas -----------------------------------------------------------------------------------
// The N2 limit's target offset F from the weather (Pw mm Hg, Tw deg C) and the heights (m).
double ThrustLimitTarget(double pw, double tw, double altitudeM, double groundM);
// G moved one step towards F.
double ThrustLimitStep(double g, double f);
// The lever limit K in throttle units for the N2 limit L (%).
double ThrustLeverLimitFor(double n2Limit);
// The lever forwarded: limited to K only at N2 78 % or more.
double ThrottleCommandFor(double lever, double leverLimit, double n2);
// The wanted thrust S from B1, ambient temperature (deg C), static pressure (mm Hg), speed (km/h),
// the highest N2 (%) and F.
double ThrustWantedFor(double b1, double temperature, double pressureMmHg, double speedKmh,
                       double maxN2, double f);
// U moved one step towards S.
double ThrustStepFor(double u, double s, double step);
// W from the highest N2.
double ThrustSecondFactor(double maxN2);

}  // namespace engsystems
