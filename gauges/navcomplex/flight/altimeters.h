// Barometric altimeters: the electronic altimeters "VBE_1" (with its virtual-cockpit copy
// "VBE_VC") and "VBE_2" with their counters, preselect, alert lamp and (VBE_1 only) aural alert;
// their breakers "AZS_VBE_1_M" and "AZS_VBE_2_M"; "UVID_F" in feet; the mechanical altimeters
// "UVO" and "UVO_2P" in metres, whose update also gives the standard-pressure altitude.
#pragma once

#include <array>
#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// InDcPower (cockpit variables); SvsPowered, SvsTestButton (air data); SORB_azs_uvid (breakers);
// BusPower (heading system). Host tokens 1 (tick), 74 (indicated altitude, metres with the unit
// setting 2, else feet), 335 (unit setting), 75 (altimeter setting, hPa), 76 (the same in inches
// of mercury).

// ---- owned; the SORB_ values are saved with the flight under their own names ------------------
extern double SORB_koh_zad_pos;      // UVID pressure setting, hPa 693..1074
extern double SORB_uvo_koh_zad_pos;  // UVO pressure setting, mm Hg 520..806
extern int32_t SORB_azs_vbe_1;       // VBE_1 breaker
extern int32_t SORB_azs_vbe_2;       // VBE_2 breaker
// Not saved. The host values of this tick.
extern int64_t HostTick;        // token 1 whole
extern double HostAltitude;     // token 74
extern int32_t HostUnits;       // token 335 whole; 2 altitudes in metres
extern double HostKohlsmanMb;   // token 75, hPa
extern double UvoHostPressure;  // token 76 x 25.4, mm Hg
// VBE_1 (shared with "VBE_VC").
extern int32_t Vbe1Pressure;       // pressure setting, hPa 700..1080
extern double Vbe1AltitudeSelect;  // preselect, metres 0..12000 (0..12496.8 in feet mode)
extern int32_t Vbe1Toggle;         // units: 0 metres, 1 feet
extern int32_t Vbe1Dim;            // face: 0 bright, 1 dim
extern int32_t Vbe1Powered;        // breaker and DC power
extern double Vbe1Altitude;        // indicated altitude for the own setting, metres
extern double Vbe1Displayed;       // displayed altitude, display units
extern int32_t Vbe1Reading;        // counter reading: |displayed| rounded to 5 m or 15 ft
extern int32_t Vbe1ShowFlag;       // 1 while the displayed altitude is 0 or above
// Counter faces from the units up: 0..9 digits, 10 minus, 11 three bars, 255 not drawn.
extern uint8_t Vbe1AltitudeFaces[5], Vbe1PreselectFaces[5], Vbe1PressureFaces[4];
extern int8_t VbeAlertLamp;  // 0 steady face, -1 not drawn
extern int32_t VbePreselectShown;
extern int32_t VbeBlinkPhase, VbeBlinkCounter;   // 9-tick blink: phase 1 for counts 5..8
extern int32_t VbeInsideLatch, VbeOutsideLatch;  // aural alert latches
extern int32_t VbeAlertTicks;  // aural alert countdown, ticks (sound 2 while above 0)
// Knob acceleration of VBE_1's two knobs: step 1 or 5, countdowns (ticks) and repeat counter.
extern int8_t VbeKnobStep;
extern int32_t VbePressureKnobTicks, VbeAltitudeKnobTicks, VbeKnobRepeat;
// VBE_2: the same under its own names, without the aural alert.
extern int32_t Vbe2Pressure;
extern double Vbe2AltitudeSelect;
extern int32_t Vbe2Toggle, Vbe2Dim, Vbe2Powered;
extern double Vbe2Altitude, Vbe2Displayed;
extern int32_t Vbe2Reading, Vbe2ShowFlag;
extern uint8_t Vbe2AltitudeFaces[5], Vbe2PreselectFaces[5], Vbe2PressureFaces[4];
extern int8_t Vbe2AlertLamp;
extern int32_t Vbe2PreselectShown, Vbe2BlinkPhase, Vbe2BlinkCounter;
extern int8_t Vbe2KnobStep;
extern int32_t Vbe2PressureKnobTicks, Vbe2AltitudeKnobTicks, Vbe2KnobRepeat;
// UVID_F.
extern double CUSTOM_UVIDALTITUDE;  // feet
extern int8_t UvidFKnobStep;
extern int32_t UvidFKnobTicks1, UvidFKnobTicks2, UvidFKnobRepeat;
extern int32_t UvidPressureDrums[4], UvidAltitudeDrums[4];  // 0..999 each, from the lowest
// UVO and UVO_2P.
extern double UvoIndicated;     // metres for the UVO setting
extern double UvoAltitude;      // metres for 760 mm Hg: the autopilot's and recorder's altitude
extern double UvoTestAltitude;  // test ramp, metres 0..12000
extern double UvoNeedleAngle;   // degrees
extern double Uvo2pAltitude;    // metres
extern int8_t UvoKnobStep;
extern int32_t UvoKnobTicks1, UvoKnobTicks2, UvoKnobRepeat;
extern int32_t UvoPressureDrums[3], UvoAltitudeDrums[4], Uvo2pAltitudeDrums[4];

// ---- published --------------------------------------------------------------------------------
extern double CUSTOM_ALTITUDE;  // UvoNeedleAngle + 90: named variable and exchanger slot 50
extern double vbe_str_pos;      // VBE_1 needle, 0..360, while a panel shows VBE_1
// Key event 0x101F8 (the simulator's altimeter setting, hPa x 16) from VBE_1 and UVO; "vbe_on",
// "CUSTOM_UVIDALTITUDE", "CUSTOM_UVIDPRESSURE", "CUSTOM_PRESSURE" (cockpit variables).

// Module initialisation: the simulator starts with VBE_1's 1013 hPa.
void Vbe1Init();
// Gauge group: Vbe1Update, Vbe2Update after the course-receiver panels; UvidFUpdate, UvoUpdate,
// Uvo2pUpdate after the radio panels.
void Vbe1Update();
void Vbe2Update();
void UvidFUpdate();
void UvoUpdate();
void Uvo2pUpdate();

sdk::GaugeHeader* Vbe1Gauge();
sdk::GaugeHeader* Vbe2Gauge();
sdk::GaugeHeader* VbeVcGauge();
sdk::GaugeHeader* AzsVbe1Gauge();
sdk::GaugeHeader* AzsVbe2Gauge();
sdk::GaugeHeader* UvidFGauge();
sdk::GaugeHeader* UvoGauge();
sdk::GaugeHeader* Uvo2pGauge();

// ---- formulas -----------------------------------------------------------------------------------
inline constexpr uint8_t kFaceMinus = 10;
inline constexpr uint8_t kFaceBars = 11;
inline constexpr uint8_t kFaceBlank = 255;

// The counter reading of a displayed altitude truncated toward zero: its absolute value rounded to
// the nearest 5 (metres) or 15 (feet).
int32_t CounterReading(int32_t truncated, double displayed, bool feet);
// The altitude counter's faces, units first.
std::array<uint8_t, 5> AltitudeFaces(int32_t reading, bool positive);
// The pressure counter's faces, units first; a leading 0 is not drawn.
std::array<uint8_t, 4> PressureFaces(int32_t pressure);
// The preselect counter's faces, units first, from the preselect in metres.
std::array<uint8_t, 5> PreselectFaces(double select, bool feet);
// The alert lamp and whether the preselect shows, for a preselect and a difference d =
// altitude - preselect (metres).
struct AlertLampState {
  int8_t lamp;
  bool preselectShown;
};
AlertLampState AlertLamp(double select, double d, int32_t altitudeKnobTicks, int32_t blinkPhase);
// Drum values 0..999 from the lowest; a higher drum rolls with the lowest one across its 900..999.
template <std::size_t N>
std::array<int32_t, N> DrumValues(int64_t value);
// One tick of a knob's acceleration.
void KnobAcceleration(int32_t& ticks1, int32_t& ticks2, int32_t& repeat, int8_t& step);

}  // namespace navcomplex
