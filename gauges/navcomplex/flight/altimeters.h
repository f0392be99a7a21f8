// Barometric altimeters: the pressure settings, the electronic altimeters' breakers and the
// altitude-alert countdown (the altimeters join later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern double SORB_koh_zad_pos;      // UVID pressure setting, hPa 693..1074
extern double SORB_uvo_koh_zad_pos;  // UVO pressure setting, mm Hg 520..806
extern int32_t SORB_azs_vbe_1;       // VBE_1 breaker
extern int32_t SORB_azs_vbe_2;       // VBE_2 breaker
extern int32_t VbeAlertTicks;        // not saved: VBE_1 altitude-alert countdown, ticks
extern double UvoAltitude;           // not saved: altitude for 760 mm Hg, metres

// ---- published: none until the model lands (published names are given above).

extern int32_t VbePressureKnobTicks;  // VBE_1 pressure knob countdown, ticks
extern int32_t VbeAltitudeKnobTicks;  // VBE_1 altitude knob countdown, ticks
extern int8_t VbeKnobStep;  // VBE_1 knob step, 1 or 5
extern double Vbe1AltitudeSelect;  // VBE_1 preselected altitude, metres 0..12000 (0..12496.8 in feet)
extern int32_t Vbe1Toggle;  // VBE_1 units: 0 metres, 1 feet
extern int32_t Vbe1Pressure;  // VBE_1 pressure setting, hPa 700..1080
extern int32_t UvoKnobTicks1;  // UVO knob countdowns, ticks
extern int32_t UvoKnobTicks2;
extern int8_t UvoKnobStep;  // UVO knob step, 1 or 5

}  // namespace navcomplex
