// Gear lever, stabilizer and trim: the gear lever (captain's and co-pilot's copies) that asks the
// simulator for gear up or down and shows the direction of travel, the stabilizer preset selector,
// the guarded manual stabilizer control with its spring-loaded switch, the yaw-damper switch and
// the flaps, trim-neutral and stabilizer-moving lamps.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// Tokens 331 (gear handle) and 333 (gear position), 0..16383; tokens 785 and 787 (trims, tested
// for near zero); BusPower; AbsuFlaps (degrees); SORB_lin_dps_met (trim mechanism position);
// AbsuBlinkPhase; VK730_KONTR_LAMP. SORB_stab_pos_zad, SORB_absu_zad_stab and
// SORB_absu_zad_stab_ruchn are the stabilizer setting's.

// ---- owned; the SORB_ values are saved with the flight under their own names -------------------
extern int32_t SORB_absu_dempf_rp;  // yaw-damper switch
extern int8_t StabManualTimer;      // not saved: manual stabilizer switch countdown, ticks
extern int32_t GearLeverTicks;      // not saved: ticks before the lever returns to neutral
extern int32_t TabloTrimPower, TabloTrimLamp;  // not saved: flaps extended above 10 degrees
extern int32_t TabloTrimBPower;
extern int32_t TabloStabPower, TabloStabLamp;  // not saved: stabilizer moving
extern int8_t TabloStabTicks;                  // not saved: ticks the moving lamp stays on
extern double TabloStabPrevious;               // not saved: the position at the last update

// ---- published --------------------------------------------------------------------------------
extern int32_t GearLeverPos;     // lever picture: 0, 1 neutral or 2; "PP_SOUND_GEAR" is it minus 1
extern int8_t STAB_MANUAL;       // manual stabilizer spring switch: 2 down, 1 neutral, 0 up
extern int32_t TabloTrimBLamp1;  // trim-neutral flags, 0/1
extern int32_t TabloTrimBLamp2;
extern int32_t TabloTrimBLamp3;
// Exchanger slot 63: 1.0 while the "Tablo_Trim" lamp is drawn lit, 0.0 while drawn dark, kept
// while not drawn. The trim-neutral flags go to slots 31 to 33 with the cockpit variables.

// Gauge group: the lever after the autothrottle panel; the others after the boards "Tablo_201"
// and "Tablo_203", in this order.
void GearKranUpdate();
void StabManualUpdate();
void TabloTrimUpdate();
void TabloTrimBUpdate();
void TabloStabUpdate();

// The gear lever's picture from the handle minus the position: it shows the direction of travel
// while they differ by more than 5 and returns to neutral (1) `kGearLeverHoldTicks` ticks after
// they came within 5.
inline constexpr int32_t kGearLeverHoldTicks = 700;
void GearLeverStep(double handleMinusPosition, int32_t& lever, int32_t& ticks);

// The manual stabilizer control, shared by the panel, the virtual-cockpit icon and the joystick.
// A move (`down` true: the upper area) while the control is on sets the spring switch and its
// timer and moves the position 65, held within 0..16384.
void StabManualMove(bool down);
// A right click: toggles the control; turned off, the spring switch returns to neutral.
void StabManualToggle();

// Near zero as the trim lamps test it: strictly within the band.
inline bool WithinBand(double value, double band) { return value > -band && value < band; }

}  // namespace navcomplex
