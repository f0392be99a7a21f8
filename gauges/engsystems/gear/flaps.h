// The flaps: five positions (0 retracted .. 4 fully extended), set by the engineer's flaps lever,
// by the navigation complex's flap commands or by the simulator's own flap keys. The gate lets
// the flaps move only with DC power and hydraulic pressure in system 1 or 2; otherwise the lever is
// held or the simulator's flaps are pushed back. It drives the simulator's flaps with the flap
// keys, which the crew-voice module hears as well.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr int32_t kFlapsNoEvent = 0x10000;         // no command, no event; never sent
inline constexpr int32_t kFlapsPositionEvent0 = 0x1003B;  // position p: 0x1003B + 2 p
inline constexpr int32_t kFlapsExtendOne = 0x100DE;       // lever + 1
inline constexpr int32_t kFlapsRetractOne = 0x100DF;      // lever - 1
inline constexpr int32_t kFlapsPositions = 5;
inline constexpr int32_t kFlapsStepDelayTicks = 4;
inline constexpr double kFlapsGatePressure = 100.0;

// ---- read from other systems ------------------------------------------------------------------
// Input stage: FlapsHandleIndex (aircraft variable 95, "Number"), SimToken907 (flap angle, deg),
//   SimToken326 (spoilers), tokens 641 and 679 (reversers of engines 1 and 3).
// Navigation complex: FlapsCommand ("FlapsCmdFSUToEQ"), LampTestActive ("VK730_KONTR_LAMP").
// Electrical: MainDcPower and MainDcPowerPrevious. Published pressures HYDRO_SET_1_P, _2_P.
// Master update: Blink9; it keeps FlapsLeverPrevious and FlapsHandleIndexPrevious at the end of
//   the tick and sets lever and index from the simulator at the first run of start-up phase 1.

// ---- owned (not saved: after a load the lever follows the simulator's flaps)
// ---------------------
extern int32_t FlapsLever;  // 0..4
extern int32_t FlapsLeverPrevious;
extern int32_t FlapsHandleIndexPrevious;
extern int32_t FlapsStoredEvent;   // K: the flap event sent while it differs from the flaps
extern int32_t FlapsDelayedEvent;  // a one-step event waiting for its delay
extern int32_t FlapsDelay;         // ticks
extern int32_t FlapsBlocked;       // DC power went off; cleared at lever 0 or 4

// ---- published: the flap keys (value 0).

// After the clock and the vibration model, before the hydraulics.
void FlapsUpdate();
// The gate alone (FlapsUpdate runs it first).
void FlapsCommandGate();
// The flap key of a position 0..4.
constexpr int32_t FlapsPositionEvent(int32_t p) { return kFlapsPositionEvent0 + 2 * p; }
// The position 0..4 of a position event; -1 for any other event.
int32_t FlapsEventPosition(int32_t event);
// Lamps: the flaps between detents, and the leading-edge flaps' lamp (steady or blinking).
bool FlapsBetweenDetents(double angle);
int32_t LeadingFlapsLampFor(double angle, bool blink);

// ---- gauges
// --------------------------------------------------------------------------------------
sdk::GaugeHeader* FlapsLeverGauge();
sdk::GaugeHeader* FlapsSpoilersLampsGauge();
sdk::GaugeHeader* LeadingFlapsLampGauge();

}  // namespace engsystems
