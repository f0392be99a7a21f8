// Autothrottle panel "AT_Pult" and throttle quadrant "RUD": the guarded power switch and channel
// selector, the engine channel switches, the engage button, the airspeed source switch and wheel,
// the flight-director and channel-lamp tests, the status lamps, the right situation indicator's
// mode selector; the three throttle levers, the spoiler lever and the joystick lever marker.
// The panel only sets state; the autothrottle law (autothrottle.h) acts on it.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ----------------------------------------------------------------
// SORB_absu_podg_nav, SORB_absu_podg_pos (control panel), AbsuPowered, AbsuGoAroundLatched
// (mode logic); SORB_at_podg_trig, SORB_at_kanal_1, SORB_at_kanal_2, AbsuBus113Powered, AtServo1
// (autothrottle); RUD_1_POS .. RUD_3_POS (throttle); SpoilerLever (published variables).

// ---- owned; the SORB_ values are saved with the flight under their own names ----------------
extern int32_t
    AT_ON;  // autothrottle engaged; saved as SORB_at_on (never restored), published "AT_ON"
extern int32_t SORB_at_podg_key;  // autothrottle power switch
extern int8_t SORB_at_kanal_key;  // channel selector: 0 lower, 1 middle, 2 upper
extern int32_t SORB_at_g1;        // engine channel switches, 0/1
extern int32_t SORB_at_g2;
extern int32_t SORB_at_g3;
extern int8_t SORB_at_rezim;        // mode 0..4
extern int32_t SORB_at_usi_key;     // airspeed source: 1 the captain's indicator, 0 the copilot's
extern double SORB_at_usi_ind_pos;  // captain's selected speed, km/h 125..1000
extern double SORB_at_usi_2p_ind_pos;  // copilot's selected speed
extern int8_t SORB_pnp_p_perekl;       // right situation-indicator mode selector 0..4
extern int8_t SORB_stu_control_dig;    // flight-director test countdown, ticks
extern int8_t SORB_at_control_dig;     // channel-lamp test countdown, ticks
extern int8_t SORB_at_control_dig_1;   // channel-lamp test hold counter 0..101

// Working state, not saved.
extern int32_t AtPowerCoverOpen;    // power switch cover, 1 open
extern int32_t AtChannelCoverOpen;  // channel selector cover, 1 open
extern int32_t AtCoverOpenTicks;    // ticks either cover has been open; both close after 360
extern int32_t AtChannelLampsOff;   // channel-lamp test held long enough: AT channel lamps out
extern int8_t AtIasWheelImage;      // 0 turned down, 1 at rest, 2 turned up
extern int8_t AtIasWheelTicks;      // ticks until the wheel shows at rest
extern int32_t AtPanelOffRequest;   // the engage button disengaged: the chime at the next update

// ---- published: AtOffSignal (the engage button's disengage chime); AbsuSpeakerTicks cleared by
// the power switch.
extern int32_t AtTestActive;  // the flight-director test running, 0/1

// Once per tick in the gauge group.
void AtPultUpdate();
// The highest of the three lever positions; of equal values the first of levers 1, 2, 3.
double RudLeverMax();

// ---- formulas --------------------------------------------------------------------------------
// A throttle lever's slider offset in pixels. Levers 1 and 3 (`reverseLever`): -10 for the
// reverse command (exactly -1.0), never below -18; lever 2 never below 0.
double RudLeverPixels(double position, bool reverseLever);
// The three levers after a click on the throttle area: from the highest, by `step`, 0..16383.
double RudLeversAfter(double highest, double step);

sdk::GaugeHeader* AtPultGauge();
sdk::GaugeHeader* RudGauge();

}  // namespace navcomplex
