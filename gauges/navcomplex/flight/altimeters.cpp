/*
 * Drives the barometric altimeters: the two electronic VBE altimeters with digit counters, a
 * preselect alert lamp and an aural alert, and the drum altimeters UVID_F, UVO and UVO_2P. Each
 * update reads the host's altitude, units and pressure setting through the panels lookup, corrects
 * the altitude by the gap between the instrument's own setting and the host's, and stores the
 * result in probed globals that the draw callbacks only read. Vbe1Update must run before
 * Vbe2Update, which reuses the host values and tick it read, and UvoUpdate before Uvo2pUpdate,
 * which reuses UvoHostPressure. Only VBE_1 and UVO send their settings to the simulator.
 */
#include "altimeters.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "cockpit_vars.h"
#include "flight/breakers.h"
#include "flight/instrument_gauges.h"
#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "input/button_commands.h"
#include "navigation/air_data.h"
#include "navigation/drums.h"
#include "navigation/heading.h"
#include "tick_tokens.h"

namespace navcomplex {

// UVID_F's pressure setting, hPa; its knob keeps it within 693..1074.
double SORB_koh_zad_pos = 1013.0;
VK_PROBE(SORB_koh_zad_pos);
// UVO's pressure setting, mmHg, kept within 520..806 by its knob; UVO_2P reads the same setting.
double SORB_uvo_koh_zad_pos = 760.0;
VK_PROBE(SORB_uvo_koh_zad_pos);
int32_t SORB_azs_vbe_1 = 0;
VK_PROBE(SORB_azs_vbe_1);
int32_t SORB_azs_vbe_2 = 0;
VK_PROBE(SORB_azs_vbe_2);
// Set only in Vbe1Update; both blink counters advance once per change of this value.
int64_t HostTick = 0;
VK_PROBE(HostTick);
// Token 74 in the host's units; HostUnits 2 is taken as metres, anything else as feet.
double HostAltitude = 0.0;
VK_PROBE(HostAltitude);
int32_t HostUnits = 0;
VK_PROBE(HostUnits);
// Token 75, the host's setting in hPa, compared with each instrument's own setting.
double HostKohlsmanMb = 1013.0;
VK_PROBE(HostKohlsmanMb);
// Token 76 times 25.4, the host's setting in mmHg, refreshed only by UvoUpdate.
double UvoHostPressure = 760.0;
VK_PROBE(UvoHostPressure);

// Knob range 700..1080; reset to 1013 whenever the instrument is unpowered.
int32_t Vbe1Pressure = 1013;
VK_PROBE(Vbe1Pressure);
// The preselect is held in metres in both unit modes: one feet step adds 304.8 m.
double Vbe1AltitudeSelect = 0.0;
VK_PROBE(Vbe1AltitudeSelect);
int32_t Vbe1Toggle = 0;
VK_PROBE(Vbe1Toggle);
int32_t Vbe1Dim = 0;
VK_PROBE(Vbe1Dim);
int32_t Vbe1Powered = 0;
VK_PROBE(Vbe1Powered);
double Vbe1Altitude = 0.0;
VK_PROBE(Vbe1Altitude);
// The corrected altitude in the shown units; Vbe1Altitude holds the same value in metres.
double Vbe1Displayed = 0.0;
VK_PROBE(Vbe1Displayed);
// The magnitude of the shown altitude rounded to 5 m or 15 ft; the sign lives in Vbe1ShowFlag.
int32_t Vbe1Reading = 0;
VK_PROBE(Vbe1Reading);
int32_t Vbe1ShowFlag = 0;
VK_PROBE(Vbe1ShowFlag);
// Faces from the units place up; the preselect row has five, the pressure row four.
uint8_t Vbe1AltitudeFaces[5] = {};
VK_PROBE(Vbe1AltitudeFaces);
uint8_t Vbe1PreselectFaces[5] = {};
VK_PROBE(Vbe1PreselectFaces);
uint8_t Vbe1PressureFaces[4] = {};
VK_PROBE(Vbe1PressureFaces);
// -1 dark, 0 lit; during the blink band it alternates between the two with VbeBlinkPhase.
int8_t VbeAlertLamp = -1;
VK_PROBE(VbeAlertLamp);
int32_t VbePreselectShown = 0;
VK_PROBE(VbePreselectShown);
int32_t VbeBlinkPhase = 0;
VK_PROBE(VbeBlinkPhase);
// Runs 0..8 and wraps; the phase is 1 on counts 5..8.
int32_t VbeBlinkCounter = 0;
VK_PROBE(VbeBlinkCounter);
// The two latches arm the aural alert: one is set inside the 60 m band, the other beyond 150 m.
int32_t VbeInsideLatch = 0;
VK_PROBE(VbeInsideLatch);
int32_t VbeOutsideLatch = 0;
VK_PROBE(VbeOutsideLatch);
// Counts down from 18 after an alert starts.
int32_t VbeAlertTicks = 0;
VK_PROBE(VbeAlertTicks);
// 1 normally, 5 after a knob has been held long enough (see KnobAcceleration).
int8_t VbeKnobStep = 1;
VK_PROBE(VbeKnobStep);
// Set to 10 by each knob step and counted down per update; while above 0 the knob counts as held.
int32_t VbePressureKnobTicks = 0;
VK_PROBE(VbePressureKnobTicks);
// Set to 60 by a preselect step; while above 0 the preselect digits stay shown inside the 60 m
// band.
int32_t VbeAltitudeKnobTicks = 0;
VK_PROBE(VbeAltitudeKnobTicks);
int32_t VbeKnobRepeat = 0;
VK_PROBE(VbeKnobRepeat);

// VBE_2 mirrors VBE_1's state but has no aural alert latches and sends nothing.
int32_t Vbe2Pressure = 1013;
VK_PROBE(Vbe2Pressure);
double Vbe2AltitudeSelect = 0.0;
VK_PROBE(Vbe2AltitudeSelect);
int32_t Vbe2Toggle = 0;
VK_PROBE(Vbe2Toggle);
int32_t Vbe2Dim = 0;
VK_PROBE(Vbe2Dim);
int32_t Vbe2Powered = 0;
VK_PROBE(Vbe2Powered);
double Vbe2Altitude = 0.0;
VK_PROBE(Vbe2Altitude);
double Vbe2Displayed = 0.0;
VK_PROBE(Vbe2Displayed);
int32_t Vbe2Reading = 0;
VK_PROBE(Vbe2Reading);
int32_t Vbe2ShowFlag = 0;
VK_PROBE(Vbe2ShowFlag);
uint8_t Vbe2AltitudeFaces[5] = {};
VK_PROBE(Vbe2AltitudeFaces);
uint8_t Vbe2PreselectFaces[5] = {};
VK_PROBE(Vbe2PreselectFaces);
uint8_t Vbe2PressureFaces[4] = {};
VK_PROBE(Vbe2PressureFaces);
int8_t Vbe2AlertLamp = -1;
VK_PROBE(Vbe2AlertLamp);
int32_t Vbe2PreselectShown = 0;
VK_PROBE(Vbe2PreselectShown);
int32_t Vbe2BlinkPhase = 0;
VK_PROBE(Vbe2BlinkPhase);
int32_t Vbe2BlinkCounter = 0;
VK_PROBE(Vbe2BlinkCounter);
int8_t Vbe2KnobStep = 1;
VK_PROBE(Vbe2KnobStep);
int32_t Vbe2PressureKnobTicks = 0;
VK_PROBE(Vbe2PressureKnobTicks);
int32_t Vbe2AltitudeKnobTicks = 0;
VK_PROBE(Vbe2AltitudeKnobTicks);
int32_t Vbe2KnobRepeat = 0;
VK_PROBE(Vbe2KnobRepeat);

// UVID_F's corrected altitude in feet, held at its last value while the UVID breaker is off.
double CUSTOM_UVIDALTITUDE = 0.0;
VK_PROBE(CUSTOM_UVIDALTITUDE);
int8_t UvidFKnobStep = 1;
VK_PROBE(UvidFKnobStep);
int32_t UvidFKnobTicks1 = 0;
VK_PROBE(UvidFKnobTicks1);
int32_t UvidFKnobTicks2 = 0;
VK_PROBE(UvidFKnobTicks2);
int32_t UvidFKnobRepeat = 0;
VK_PROBE(UvidFKnobRepeat);
int32_t UvidPressureDrums[4] = {};
VK_PROBE(UvidPressureDrums);
int32_t UvidAltitudeDrums[4] = {};
VK_PROBE(UvidAltitudeDrums);

// Metres at UVO's own setting; UvoAltitude below is the same altitude at 760 mmHg.
double UvoIndicated = 0.0;
VK_PROBE(UvoIndicated);
double UvoAltitude = 0.0;
VK_PROBE(UvoAltitude);
// The test sweep's altitude, metres 0..12000.
double UvoTestAltitude = 0.0;
VK_PROBE(UvoTestAltitude);
double UvoNeedleAngle = 0.0;
VK_PROBE(UvoNeedleAngle);
double Uvo2pAltitude = 0.0;
VK_PROBE(Uvo2pAltitude);
int8_t UvoKnobStep = 1;
VK_PROBE(UvoKnobStep);
int32_t UvoKnobTicks1 = 0;
VK_PROBE(UvoKnobTicks1);
int32_t UvoKnobTicks2 = 0;
VK_PROBE(UvoKnobTicks2);
int32_t UvoKnobRepeat = 0;
VK_PROBE(UvoKnobRepeat);
int32_t UvoPressureDrums[3] = {};
VK_PROBE(UvoPressureDrums);
int32_t UvoAltitudeDrums[4] = {};
VK_PROBE(UvoAltitudeDrums);
int32_t Uvo2pAltitudeDrums[4] = {};
VK_PROBE(Uvo2pAltitudeDrums);
// The UVO needle angle without its -90 shift, i.e. the shown metres x 0.36.
double CUSTOM_ALTITUDE = 0.0;
VK_PROBE(CUSTOM_ALTITUDE);
// VBE_1's needle angle within 0..360 for the virtual cockpit, written while VBE_1's panel draws.
double vbe_str_pos = 0.0;
VK_PROBE(vbe_str_pos);

// ---- formulas -----------------------------------------------------------------------------------

namespace {
// Both feet-per-metre factors are used in VbeStep: a rounded one for the conversion, the exact
// foot for the return to metres.
constexpr double kFeetPerMetre = 3.2808;
constexpr double kMetresPerFoot = 0.3048;
constexpr double kMetresPerHpa = 9.00074;  // altitude per hPa of setting near the ground
constexpr double kMetresPerMmHg = 12.0;
constexpr double kFeetPerHpa = 29.527559;
constexpr double kPreselectOff = 295.0;  // metres: at or below, no alert
// Updates for which the aural alert stays set.
constexpr int32_t kAlertSoundTicks = 18;
constexpr int32_t kKnobRepeatForFast = 90;  // ticks held before the step becomes 5
constexpr int8_t kFastStep = 5;

// The decimal digits of value from the units up, each as value / place % 10 (a negative value gives
// the byte of a negative remainder). Dividing the quotient by 10 at each place gives the same
// quotient as dividing by the place (both truncate), by a constant divisor.
template <std::size_t N>
void PlaceDigits(int64_t value, std::array<uint8_t, N>& f) {
  // For example value 1234 with N 5 gives {4,3,2,1,0}; places above the number come out 0.
  for (std::size_t i = 0; i < N; ++i, value /= 10) f[i] = static_cast<uint8_t>(value % 10);
}
}  // namespace

// Rounds the reading to the counter's step of 5 m or 15 ft; the result is never negative, since
// the sign is shown apart.
int32_t CounterReading(int32_t truncated, double displayed, bool feet) {
  const int32_t step = feet ? 15 : 5;
  const double half = feet ? 7.5 : 2.5;
  // Worked in 64 bits: the magnitude of INT32_MIN and a rounding up near INT32_MAX do not fit in
  // 32; such a reading stops at the largest multiple of the step that does.
  const int64_t magnitude = truncated < 0 ? -int64_t{truncated} : int64_t{truncated};
  int64_t r = magnitude - magnitude % step;
  // Rounding up compares the untruncated value with the step below: metres, 1237.8 truncates to
  // 1237, r 1235, and 2.8 over the step exceeds 2.5, so the reading is 1240; 1237.4 stays at 1235.
  if (std::fabs(displayed) - static_cast<double>(r) > half) r += step;
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  if (r > kMax) r = kMax - kMax % step;
  return static_cast<int32_t>(r);
}

// Blanks the places above the number and puts bars in the top place below 1000; a negative reading
// gets a minus just above its highest digit. For example 45 gives {5,4,blank,blank,bars} and -45
// gives {5,4,minus,blank,bars}; from 10000 up all five places keep their digits.
std::array<uint8_t, 5> AltitudeFaces(int32_t reading, bool positive) {
  std::array<uint8_t, 5> f{};
  PlaceDigits(reading, f);
  if (positive) {
    if (reading < 10) {
      f[4] = kFaceBars, f[3] = f[2] = f[1] = kFaceBlank;
    } else if (reading < 100) {
      f[4] = kFaceBars, f[3] = f[2] = kFaceBlank;
    } else if (reading < 1000) {
      f[4] = kFaceBars, f[3] = kFaceBlank;
    } else if (reading < 10000) {
      f[4] = kFaceBlank;
    }
  } else {
    if (reading < 10) {
      f[4] = kFaceBars, f[3] = f[2] = kFaceBlank, f[1] = kFaceMinus;
    } else if (reading < 100) {
      f[4] = kFaceBars, f[3] = kFaceBlank, f[2] = kFaceMinus;
    } else if (reading < 1000) {
      f[4] = kFaceBars, f[3] = kFaceMinus;
    } else if (reading < 10000) {
      f[4] = kFaceMinus;
    }
  }
  return f;
}

// Blanks only a leading zero in the thousands place: 987 gives {7,8,9,blank}, 1013 gives
// {3,1,0,1}.
std::array<uint8_t, 4> PressureFaces(int32_t pressure) {
  std::array<uint8_t, 4> f{};
  PlaceDigits(pressure, f);
  if (f[3] == 0) f[3] = kFaceBlank;
  return f;
}

// The metre preselect is shown in whole feet or metres, rounded to 1000 ft or 100 m; a remainder
// of exactly half rounds down. For example 350 m gives 300, and 3048 m in feet gives 10000 ft; a
// value that does not truncate shows 0. Below 100 only two digits remain, so 0 shows as two zeros.
std::array<uint8_t, 5> PreselectFaces(double select, bool feet) {
  int64_t v = 0;
  const int64_t step = feet ? 1000 : 100;
  if (!frame::CheckedTrunc(feet ? select / kMetresPerFoot : select, v)) v = 0;
  const int64_t remainder = v % step;
  v -= remainder;
  if (remainder > step / 2) v += step;
  std::array<uint8_t, 5> f{};
  PlaceDigits(v, f);
  if (v < 100) {
    f[4] = f[3] = f[2] = kFaceBlank;
  } else if (v < 1000) {
    f[4] = f[3] = kFaceBlank;
  } else if (v < 10000) {
    f[4] = kFaceBlank;
  }
  return f;
}

// Gives the lamp image and whether the preselect digits are shown, from d = altitude - preselect
// in metres. A preselect of 295 m or less, or d strictly within 60 m, keeps the lamp dark; inside
// that band the digits show only while the altitude knob timer runs. At 150 m or more either way
// the lamp is steady; between, it blinks with the phase.
AlertLampState AlertLamp(double select, double d, int32_t altitudeKnobTicks, int32_t blinkPhase) {
  if (select <= kPreselectOff) return {-1, true};
  if (d > -60.0 && d < 60.0) return {-1, altitudeKnobTicks != 0};
  if (d >= 150.0 || d <= -150.0) return {0, true};
  return {static_cast<int8_t>(blinkPhase - 1), true};
}

// The lowest drum takes the three lowest places (0..999) and each higher drum its digit times 100.
// For example 9950 gives {950,900,0,...}; the roll of 50 then lifts the second drum to 950 and,
// since it stood at 9, the third to 50, giving {950,950,50}. 1950 gives {950,150,0}.
template <std::size_t N>
std::array<int32_t, N> DrumValues(int64_t value) {
  std::array<int32_t, N> d{};
  if (value >= 0) {
    // At or above 0, (value % 10p - value % p) / (p / 100) below is the digit of p times 100:
    // taken here by successive unsigned divisions, which need no sign fix.
    auto v = static_cast<uint64_t>(value);
    d[0] = static_cast<int32_t>(v % 1000u);
    v /= 1000u;
    for (std::size_t i = 1; i < N; ++i) {
      d[i] = static_cast<int32_t>(v % 10u) * 100;
      v /= 10u;
    }
  } else {
    // A negative value gives the negative truncated remainders of each place.
    int64_t place = 1000;
    d[0] = static_cast<int32_t>(value % 1000);
    for (std::size_t i = 1; i < N; ++i) {
      d[i] = static_cast<int32_t>((value % (place * 10) - value % place) / (place / 100));
      place *= 10;
    }
  }
  // A higher drum rolls with the lowest while every drum between them stands at 9.
  if (d[0] > 900) {
    const int32_t roll = d[0] - 900;
    for (std::size_t i = 1; i < N; ++i) {
      const bool between = i == 1 || d[i - 1] == 900 + roll;  // the one below stood at 9 too
      if (!between) break;
      d[i] += roll;
    }
  }
  return d;
}
template std::array<int32_t, 3> DrumValues<3>(int64_t);
template std::array<int32_t, 4> DrumValues<4>(int64_t);

// Run once per update. The knob handlers set ticks1 to 10 at each step, so a held knob keeps it
// above 0 and repeat climbs; after 90 such updates the step becomes 5 and repeat stays at 91. Ten
// updates without a step bring ticks1 to 0 and put the step back to 1. ticks2 is only counted down
// here.
void KnobAcceleration(int32_t& ticks1, int32_t& ticks2, int32_t& repeat, int8_t& step) {
  if (ticks1 > 0) --ticks1;
  if (ticks2 > 0) --ticks2;
  if (ticks1 < 1) {
    repeat = 0;
    step = 1;
  } else if (++repeat > kKnobRepeatForFast) {
    repeat = kKnobRepeatForFast + 1;
    step = kFastStep;
  }
}

// ---- the electronic altimeters ------------------------------------------------------------------

namespace {

constexpr uint32_t kKeyAltimeterSetting = 0x101F8;  // hPa x 16
// The standard setting the right click and an unpowered instrument return to.
constexpr int32_t kStandardHpa = 1013;
constexpr int32_t kKnobPressureTicks = 10;
constexpr int32_t kKnobAltitudeTicks = 60;

// Token 1, the tick counter taken by Vbe1Update.
sdk::MODULE_VAR TickVar = {1, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR AltitudeVar = {74, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR UnitsVar = {335, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR KohlsmanVar = {75, nullptr, 0, 0.0, 0.0};
// Token 76, read as inches and turned into mmHg by UvoUpdate.
sdk::MODULE_VAR KohlsmanInchesVar = {76, nullptr, 0, 0.0, 0.0};

// Sends the simulator a setting in hPa x 16; a value that is no whole number in range sends
// nothing.
void SendSetting(double hpaX16) {
  uint32_t value = 0;
  if (frame::CheckedTrunc(hpaX16, value)) {
    frame::host::trigger_key_event(kKeyAltimeterSetting, value);
  }
}

// Binds one electronic altimeter's probed globals by reference, so VbeStep, BlinkStep, the draw
// callbacks and the knobs serve both instruments; lastTick and the face cache live only in the
// struct.
struct Vbe {
  int32_t& breaker;
  int32_t& pressure;
  double& select;
  int32_t& toggle;
  int32_t& dim;
  int32_t& powered;
  double& altitude;
  double& displayed;
  int32_t& reading;
  int32_t& showFlag;
  uint8_t (&altitudeFaces)[5];
  uint8_t (&preselectFaces)[5];
  uint8_t (&pressureFaces)[4];
  int8_t& lamp;
  int32_t& preselectShown;
  int32_t& blinkPhase;
  int32_t& blinkCounter;
  int8_t& knobStep;
  int32_t& pressureKnobTicks;
  int32_t& altitudeKnobTicks;
  int32_t& knobRepeat;
  // The HostTick at which the blink counter last advanced.
  int64_t lastTick;
  bool sends;  // VBE_1 tells the simulator its setting and sounds the alert
  // The inputs the three face rows were last worked from (only this step writes the faces): an
  // input that did not move leaves its row as it stands.
  bool facesWorked = false;
  int32_t facesReading = 0;
  int32_t facesShowFlag = 0;
  int32_t facesPressure = 0;
  // Compared by bit pattern, so any change of the double's bits, even between 0.0 and -0.0,
  // redraws the row.
  uint64_t facesSelectBits = 0;
  bool facesFeet = false;
};

// VBE_1: it sends its setting and owns the aural alert and the virtual cockpit needle.
Vbe Vbe1{SORB_azs_vbe_1,
         Vbe1Pressure,
         Vbe1AltitudeSelect,
         Vbe1Toggle,
         Vbe1Dim,
         Vbe1Powered,
         Vbe1Altitude,
         Vbe1Displayed,
         Vbe1Reading,
         Vbe1ShowFlag,
         Vbe1AltitudeFaces,
         Vbe1PreselectFaces,
         Vbe1PressureFaces,
         VbeAlertLamp,
         VbePreselectShown,
         VbeBlinkPhase,
         VbeBlinkCounter,
         VbeKnobStep,
         VbePressureKnobTicks,
         VbeAltitudeKnobTicks,
         VbeKnobRepeat,
         0,
         true};
// VBE_2 with its own globals; it sends nothing.
Vbe Vbe2{SORB_azs_vbe_2,
         Vbe2Pressure,
         Vbe2AltitudeSelect,
         Vbe2Toggle,
         Vbe2Dim,
         Vbe2Powered,
         Vbe2Altitude,
         Vbe2Displayed,
         Vbe2Reading,
         Vbe2ShowFlag,
         Vbe2AltitudeFaces,
         Vbe2PreselectFaces,
         Vbe2PressureFaces,
         Vbe2AlertLamp,
         Vbe2PreselectShown,
         Vbe2BlinkPhase,
         Vbe2BlinkCounter,
         Vbe2KnobStep,
         Vbe2PressureKnobTicks,
         Vbe2AltitudeKnobTicks,
         Vbe2KnobRepeat,
         0,
         false};

// The getter an update took once from the panels table; none (an empty slot) leaves a token's
// value as it was, as the wrapper would.
frame::host::TokenLookup Lookup() { return frame::host::LookupService(); }
void Read(frame::host::TokenLookup lookup, sdk::MODULE_VAR& var) {
  lookup(&var);
}

void ReadHostAltitude(frame::host::TokenLookup lookup) {
  Read(lookup, AltitudeVar);
  HostAltitude = AltitudeVar.var_value;
  Read(lookup, UnitsVar);
  frame::CheckedTrunc(UnitsVar.var_value, HostUnits);
}

// Steps 2 to 9 and 11 of an electronic altimeter's update.
void VbeStep(Vbe& v) {
  // Counted down first, so a knob step made since the last update still counts as held when the
  // lamp state is chosen below.
  KnobAcceleration(v.pressureKnobTicks, v.altitudeKnobTicks, v.knobRepeat, v.knobStep);
  v.powered = v.breaker == 1 && InDcPower != 0 ? 1 : 0;
  // Unpowered, the instrument drops to standard state: no preselect, metres, bright, 1013 hPa.
  if (v.powered == 0) {
    v.select = 0.0;
    v.toggle = 0;
    v.dim = 0;
    v.pressure = kStandardHpa;
  }
  const bool feet = v.toggle == 1;
  double shown = HostAltitude;
  // The host altitude is converted into the shown units when they differ from the host's.
  if (feet && HostUnits == 2) shown *= kFeetPerMetre;
  if (!feet && HostUnits != 2) shown *= kMetresPerFoot;
  // Each hPa the instrument's setting exceeds the host's raises the reading 9.00074 m: 1023
  // against 1013 gives +90.0 m, or about +295.3 ft.
  const double correction = (v.pressure - HostKohlsmanMb) * kMetresPerHpa;
  if (feet) {
    shown += correction * kFeetPerMetre;
    // Altitude is kept in metres in both modes, so the alert compares it with the metre preselect.
    v.altitude = shown * kMetresPerFoot;
  } else {
    shown += correction;
    v.altitude = shown;
  }
  v.displayed = shown;
  int32_t truncated = 0;
  // A shown altitude that does not fit 32 bits leaves the previous reading.
  if (frame::CheckedTrunc(shown, truncated)) v.reading = CounterReading(truncated, shown, feet);
  v.showFlag = shown >= 0.0 ? 1 : 0;
  // The first run draws all three rows; later a row is redrawn only when its own inputs changed.
  const bool fresh = !v.facesWorked;
  if (fresh || v.reading != v.facesReading || v.showFlag != v.facesShowFlag) {
    const auto altitudeFaces = AltitudeFaces(v.reading, v.showFlag == 1);
    std::copy(altitudeFaces.begin(), altitudeFaces.end(), v.altitudeFaces);
    v.facesReading = v.reading;
    v.facesShowFlag = v.showFlag;
  }
  if (fresh || v.pressure != v.facesPressure) {
    const auto pressureFaces = PressureFaces(v.pressure);
    std::copy(pressureFaces.begin(), pressureFaces.end(), v.pressureFaces);
    v.facesPressure = v.pressure;
  }
  const uint64_t selectBits = std::bit_cast<uint64_t>(v.select);
  // The preselect row also depends on the units, so a units toggle redraws it.
  if (fresh || selectBits != v.facesSelectBits || feet != v.facesFeet) {
    const auto preselectFaces = PreselectFaces(v.select, feet);
    std::copy(preselectFaces.begin(), preselectFaces.end(), v.preselectFaces);
    v.facesSelectBits = selectBits;
    v.facesFeet = feet;
  }
  v.facesWorked = true;
  const AlertLampState lamp =
      AlertLamp(v.select, v.altitude - v.select, v.altitudeKnobTicks, v.blinkPhase);
  v.lamp = lamp.lamp;
  v.preselectShown = lamp.preselectShown ? 1 : 0;
}

// One count per new HostTick: nine counts make a cycle, dark for five and lit for four in the
// blink band.
void BlinkStep(Vbe& v) {
  if (HostTick != v.lastTick) {
    v.blinkCounter = (v.blinkCounter + 1) % 9;
    v.lastTick = HostTick;
  }
  v.blinkPhase = v.blinkCounter >= 5 ? 1 : 0;
}

}  // namespace

// Gives the simulator VBE_1's stored setting at start.
void Vbe1Init() { SendSetting(Vbe1Pressure * 16.0); }

// Reads the tick, altitude, units and host setting that VbeStep uses; Vbe2Update reuses them.
void Vbe1Update() {
  TakeTickCounter(TickVar);
  frame::CheckedTrunc(TickVar.var_value, HostTick);
  const frame::host::TokenLookup lookup = Lookup();
  ReadHostAltitude(lookup);
  Read(lookup, KohlsmanVar);
  HostKohlsmanMb = KohlsmanVar.var_value;
  VbeStep(Vbe1);
  // The aural alert: approaching the preselect (entering the 150 m band) and leaving the 60 m
  // band after having been inside it.
  const double d = Vbe1Altitude - Vbe1AltitudeSelect;
  // A preselect of 295 m or less clears both latches and stops the sound.
  if (Vbe1AltitudeSelect <= kPreselectOff) {
    VbeAlertTicks = VbeInsideLatch = VbeOutsideLatch = 0;
  } else {
    // Traced climbing to a preselect of 3000 m: at d -200 the outer latch sets; at d -140 the
    // alert sounds and that latch clears; at d -50 the inner latch sets; at d +70 the alert sounds
    // again.
    if (d > -60.0 && d < 60.0) VbeInsideLatch = 1;
    if (d > 150.0 || d < -150.0) VbeOutsideLatch = 1;
    if ((d > 60.0 || d < -60.0) && VbeInsideLatch == 1) {
      VbeAlertTicks = kAlertSoundTicks;
      VbeInsideLatch = 0;
    }
    if (d > -150.0 && d < 150.0 && VbeOutsideLatch == 1) {
      VbeAlertTicks = kAlertSoundTicks;
      VbeOutsideLatch = 0;
    }
    // Counted down in the same update that sets it, so a new alert leaves 17.
    if (VbeAlertTicks > 0) --VbeAlertTicks;
  }
  BlinkStep(Vbe1);
  // Runs after BlinkStep, so its changes reach the faces at the next update.
  JoyVbe1PressureCommands();  // the joystick's pressure setting acts after the altimeter's step
}

// Uses the host values and tick that Vbe1Update read this update; no alert and no sending.
void Vbe2Update() {
  VbeStep(Vbe2);
  BlinkStep(Vbe2);
}

// ---- UVID_F, UVO, UVO_2P ------------------------------------------------------------------------

namespace {

// The rows only their own updates write.
RowKey UvidPressureWorked;
RowKey UvidAltitudeWorked;
RowKey UvoPressureWorked;
RowKey UvoAltitudeWorked;
RowKey Uvo2pAltitudeWorked;

template <std::size_t N>
void CounterDrums(int64_t v, int32_t (&drums)[N], RowKey& worked) {
  // The drums are rewritten only when the row key reports that the value moved.
  if (!worked.Moved(v)) return;
  const auto d = DrumValues<N>(v);
  std::copy(d.begin(), d.end(), drums);
}

// The drums of an altitude: tenths, plus 1000000 when negative. A value that is no whole number
// in range keeps the drums.
template <std::size_t N>
void AltitudeDrums(double altitude, int32_t (&drums)[N], RowKey& worked) {
  int64_t v = 0;
  if (!frame::CheckedTrunc(altitude * 10.0, v)) return;
  // A negative altitude shows as a complement: -12.3 gives -123 tenths, then 999877, so the four
  // drums read {877,900,900,900}.
  if (v < 0) v += 1000000;
  CounterDrums(v, drums, worked);
}
// Hundredths of the setting: 1013.5 hPa gives 101350, i.e. {350,100,0,100}, the lowest drum
// halfway from 3 to 4.
template <std::size_t N>
void SettingDrums(double setting, int32_t (&drums)[N], RowKey& worked) {
  int64_t v = 0;
  if (!frame::CheckedTrunc(setting * 100.0, v)) return;
  CounterDrums(v, drums, worked);
}

double HostAltitudeMetres() { return HostAltitude * (HostUnits == 2 ? 1.0 : kMetresPerFoot); }

}  // namespace

// The knob timers run always; the altitude follows the host only with the UVID breaker on.
void UvidFUpdate() {
  KnobAcceleration(UvidFKnobTicks1, UvidFKnobTicks2, UvidFKnobRepeat, UvidFKnobStep);
  if (SORB_azs_uvid == 1) {
    const frame::host::TokenLookup lookup = Lookup();
    ReadHostAltitude(lookup);
    Read(lookup, KohlsmanVar);
    HostKohlsmanMb = KohlsmanVar.var_value;
    // In feet: a host in metres is converted, and each hPa of setting above the host's adds
    // 29.527559 ft, so 1003 against 1013 gives about -295 ft.
    CUSTOM_UVIDALTITUDE = HostAltitude * (HostUnits == 2 ? 3.28084 : 1.0) +
                          (SORB_koh_zad_pos - HostKohlsmanMb) * kFeetPerHpa;
  }
  SettingDrums(SORB_koh_zad_pos, UvidPressureDrums, UvidPressureWorked);
  AltitudeDrums(CUSTOM_UVIDALTITUDE, UvidAltitudeDrums, UvidAltitudeWorked);
}

// The host setting is read every update, powered or not, since UVO_2P and the shown altitude use
// it.
void UvoUpdate() {
  constexpr double kTestTop = 12000.0;  // metres
  constexpr double kTestRate = 100.0;   // metres per tick
  KnobAcceleration(UvoKnobTicks1, UvoKnobTicks2, UvoKnobRepeat, UvoKnobStep);
  const frame::host::TokenLookup lookup = Lookup();
  Read(lookup, KohlsmanInchesVar);
  UvoHostPressure = KohlsmanInchesVar.var_value * 25.4;
  if (SvsPowered == 1) {
    ReadHostAltitude(lookup);
    const double metres = HostAltitudeMetres();
    UvoIndicated = (SORB_uvo_koh_zad_pos - UvoHostPressure) * kMetresPerMmHg + metres;
    // The same altitude at the standard 760 mmHg, which the test sweep is taken against.
    UvoAltitude = (760.0 - UvoHostPressure) * kMetresPerMmHg + metres;
    // Held, the test climbs 100 m per update to 12000; released, it falls by 100 while above 90,
    // then snaps to 0: from 250 it goes 150, 50, 0.
    if (SvsTestButton == 1) {
      UvoTestAltitude = std::min(UvoTestAltitude + kTestRate, kTestTop);
    } else if (UvoTestAltitude > 90.0) {
      UvoTestAltitude -= kTestRate;
    } else {
      UvoTestAltitude = 0.0;
    }
  }
  SettingDrums(SORB_uvo_koh_zad_pos, UvoPressureDrums, UvoPressureWorked);
  // While the button is held or the sweep is still above 10 m, the test altitude less the
  // standard-pressure correction is shown.
  const double shown = SvsTestButton == 1 || UvoTestAltitude > 10.0
                           ? UvoTestAltitude - (760.0 - UvoHostPressure) * kMetresPerMmHg
                           : UvoIndicated;
  AltitudeDrums(shown, UvoAltitudeDrums, UvoAltitudeWorked);
  // One turn per 1000 m, shifted by -90.
  UvoNeedleAngle = shown * 0.36 - 90.0;
  CUSTOM_ALTITUDE = UvoNeedleAngle + 90.0;
}

// Uses UVO's setting and the host pressure UvoUpdate read; unpowered it holds its last altitude.
void Uvo2pUpdate() {
  if (SvsPowered == 1) {
    ReadHostAltitude(Lookup());
    Uvo2pAltitude =
        (SORB_uvo_koh_zad_pos - UvoHostPressure) * kMetresPerMmHg + HostAltitudeMetres();
  }
  AltitudeDrums(Uvo2pAltitude, Uvo2pAltitudeDrums, Uvo2pAltitudeWorked);
}

// ---- gauges -------------------------------------------------------------------------------------

namespace {

using namespace instruments;

constexpr uint32_t kBmpVbe = 0x5400;
constexpr uint32_t kBmpVbeFace = 0x5401;
constexpr uint32_t kBmpVbeLamp = 0x5402;
constexpr uint32_t kBmpVbeDigit = 0x5403;
constexpr uint32_t kBmpVbeDigitLarge = 0x5404;
constexpr uint32_t kBmpVbeNeedle = 0x5405;
constexpr uint32_t kBmpAzsVbe = 0x5406;
constexpr uint32_t kBmpAzsVbeSwitch = 0x5407;
constexpr uint32_t kBmpUvid = 0x5408;
constexpr uint32_t kBmpDrum = 0x5409;
constexpr uint32_t kBmpUvidCover = 0x540A;
constexpr uint32_t kBmpAltNeedle = 0x540B;
constexpr uint32_t kBmpUvidFlag = 0x540C;
constexpr uint32_t kBmpUvo = 0x540D;
constexpr uint32_t kBmpUvoCover = 0x540E;

// The needle's index in VbeDef's element list: background 0, face 1, lamp 2, preselect 3..7,
// altitude 8..12, pressure 13..16, needle 17.
constexpr int kVbeNeedleElement = 17;

// The face: four variants for units and brightness; not drawn unpowered.
template <Vbe& V>
double FaceImage(sdk::ElementHeader*) {
  // Image toggle + 2 x dim, 0..3: feet and dimmed gives 3; -1 hides it.
  return V.powered == 1 ? V.toggle + 2.0 * V.dim : -1.0;
}
template <Vbe& V>
double LampImage(sdk::ElementHeader*) {
  if (V.powered != 1 || V.lamp == -1) return -1.0;
  return V.lamp + V.toggle + 2.0 * V.dim;
}
template <Vbe& V>
double DrumImage(uint8_t face) {
  if (V.powered != 1 || face == kFaceBlank) return -1.0;
  return face + 12.0 * V.toggle + 24.0 * V.dim;
}
template <Vbe& V, int I>
double AltitudeDigit(sdk::ElementHeader*) {
  return DrumImage<V>(V.altitudeFaces[I]);
}
template <Vbe& V, int I>
double PressureDigit(sdk::ElementHeader*) {
  return DrumImage<V>(V.pressureFaces[I]);
}
template <Vbe& V, int I>
double PreselectDigit(sdk::ElementHeader*) {
  return V.preselectShown == 1 ? DrumImage<V>(V.preselectFaces[I]) : -1.0;
}
// Brings an angle in by one turn at most: -100 gives 260, 400 gives 40.
double Turn(double degrees) {
  if (degrees < 0.0) return degrees + 360.0;
  if (degrees > 360.0) return degrees - 360.0;
  return degrees;
}
template <Vbe& V>
double VbeNeedle(sdk::ElementHeader*) {
  // One turn per 1000 units, brought toward 0..360 by one turn either way (the drawing turns
  // the needle modulo a full turn).
  const double angle = V.reading * 0.36;
  // VBE_1's needle position for the virtual cockpit moves only while a panel draws it.
  if (V.sends) vbe_str_pos = Turn(angle);
  // For a reading of 1250 the angle is 450: the panel needle gets 360 and vbe_str_pos gets 90.
  return Turn(angle - 90.0);
}

// Set when the gauge is built; until then the callback does nothing.
frame::Gauge* Vbe1GaugePtr = nullptr;
frame::Gauge* Vbe2GaugePtr = nullptr;

template <Vbe& V, frame::Gauge*& G>
void VbeGaugeCallback(sdk::GaugeHeader*, int32_t serviceId, uintptr_t) {
  if (serviceId != sdk::kServicePreUpdate || G == nullptr) return;
  // Before each update, hides the needle unless the instrument is powered and its altitude is not
  // negative.
  frame::SetHidden(G->element(kVbeNeedleElement), !(V.powered == 1 && V.showFlag == 1));
}

// The pressure knob: left turns (by the knob step), right sets 1013.
template <Vbe& V, int Direction>
int32_t PressureKnob(sdk::PixPoint*, uint32_t flags) {
  if ((flags & sdk::kMouseRightSingle) != 0) {
    V.pressure = kStandardHpa;
    if (V.sends) SendSetting(kStandardHpa * 16.0);
    return 1;
  }
  // Each step keeps the knob counted as held, so a long turn speeds up to 5 hPa a step.
  V.pressureKnobTicks = kKnobPressureTicks;
  V.pressure = std::clamp(V.pressure + Direction * V.knobStep, 700, 1080);
  // Only VBE_1 sends, and only from 949 up, since the clamp stops at 1080; 1013 sends 16208.
  if (V.sends && V.pressure > 948 && V.pressure < 1083) SendSetting(V.pressure * 16.0);
  return 1;
}

// The preselect knob: left turns by 100 m or 1000 ft a step, right sets 0.
template <Vbe& V, int Direction>
int32_t PreselectKnob(sdk::PixPoint*, uint32_t flags) {
  if ((flags & sdk::kMouseRightSingle) != 0) {
    V.select = 0.0;
    return 1;
  }
  // Both timers: one drives the acceleration, the other keeps the preselect digits shown for 60
  // updates.
  V.pressureKnobTicks = kKnobPressureTicks;
  V.altitudeKnobTicks = kKnobAltitudeTicks;
  const bool feet = V.toggle == 1;
  // The feet top is 41 steps of 1000 ft in metres; a fast step moves 500 m or 5000 ft.
  const double top = feet ? 12496.8 : 12000.0;
  V.select = std::clamp(V.select + Direction * V.knobStep * (feet ? 304.8 : 100.0), 0.0, top);
  return 1;
}

template <Vbe& V>
int32_t DimToggle(sdk::PixPoint*, uint32_t) {
  V.dim = V.dim == 0 ? 1 : 0;
  return 1;
}
template <Vbe& V>
int32_t UnitsToggle(sdk::PixPoint*, uint32_t) {
  V.toggle = V.toggle == 0 ? 1 : 0;
  return 1;
}
template <Vbe& V>
double PressureTip(double) {
  return V.pressure;
}

frame::ElementDef Digit(uint32_t bitmap, int32_t x, int32_t y, sdk::ElementCallback value) {
  return Icon(bitmap, x, y, value, 48, kLit);
}

// Elements: background, face, alert lamp, preselect counter (5), altitude counter (5, the two
// leading ones larger), pressure counter (4), needle. Counters left to right.
template <Vbe& V>
frame::GaugeDef VbeDef(const char* name, bool needle, sdk::GaugeCallback callback) {
  using sdk::kCursorDownArrow, sdk::kCursorUpArrow, sdk::kCursorHand;
  constexpr uint32_t kKnobFlags = kBothRepeat;
  frame::GaugeDef def =
      {
          .name = name,
          .sizeMm = 150,
          .elements =
              {
                  Overlay(kBmpVbe),
                  Icon(kBmpVbeFace, 0, 0, frame::Shielded<FaceImage<V>>, 4, kLit),
                  Icon(kBmpVbeLamp, 30, 240, frame::Shielded<LampImage<V>>, 4, kLit),
                  Digit(kBmpVbeDigit, 110, 60, frame::Shielded<PreselectDigit<V, 4>>),
                  Digit(kBmpVbeDigit, 135, 60, frame::Shielded<PreselectDigit<V, 3>>),
                  Digit(kBmpVbeDigit, 160, 60, frame::Shielded<PreselectDigit<V, 2>>),
                  Digit(kBmpVbeDigit, 185, 60, frame::Shielded<PreselectDigit<V, 1>>),
                  Digit(kBmpVbeDigit, 210, 60, frame::Shielded<PreselectDigit<V, 0>>),
                  Digit(kBmpVbeDigitLarge, 90, 140, frame::Shielded<AltitudeDigit<V, 4>>),
                  Digit(kBmpVbeDigitLarge, 125, 140, frame::Shielded<AltitudeDigit<V, 3>>),
                  Digit(kBmpVbeDigit, 165, 145, frame::Shielded<AltitudeDigit<V, 2>>),
                  Digit(kBmpVbeDigit, 190, 145, frame::Shielded<AltitudeDigit<V, 1>>),
                  Digit(kBmpVbeDigit, 215, 145, frame::Shielded<AltitudeDigit<V, 0>>),
                  Digit(kBmpVbeDigit, 135, 230, frame::Shielded<PressureDigit<V, 3>>),
                  Digit(kBmpVbeDigit, 160, 230, frame::Shielded<PressureDigit<V, 2>>),
                  Digit(kBmpVbeDigit, 185, 230, frame::Shielded<PressureDigit<V, 1>>),
                  Digit(kBmpVbeDigit, 210, 230, frame::Shielded<PressureDigit<V, 0>>),
              },
          .mouse =
              frame::InGaugePixels({
                  frame::MouseParent(),
                  frame::MouseChild(23, 20, 45, 45, kCursorHand, sdk::kMouseLeftSingle,
                                    frame::Shielded<DimToggle<V>>),
                  frame::MouseChild(308, 9, 40, 40, kCursorHand, sdk::kMouseLeftSingle,
                                    frame::Shielded<UnitsToggle<V>>),
                  frame::MouseParent(309, 293, 60, 45),
                  frame::MouseTooltip("%1!4d!", {{.numeric = frame::Shielded<PressureTip<V>>}}),
                  frame::MouseChild(309, 293, 26, 48, kCursorDownArrow, kKnobFlags,
                                    frame::Shielded<PressureKnob<V, -1>>),
                  frame::MouseChild(335, 293, 26, 48, kCursorUpArrow, kKnobFlags,
                                    frame::Shielded<PressureKnob<V, 1>>),
                  frame::MouseParentEnd(),
                  frame::MouseChild(1, 293, 30, 45, kCursorDownArrow, kKnobFlags,
                                    frame::Shielded<PreselectKnob<V, -1>>),
                  frame::MouseChild(31, 293, 30, 45, kCursorUpArrow, kKnobFlags,
                                    frame::Shielded<PreselectKnob<V, 1>>),
                  frame::MouseParentEnd(),
              }),
          .callback = callback,
      };
  // Without a needle the list ends at element 16, as for VBE_VC.
  if (needle) {
    def.elements.push_back(
        KnobNeedle(kBmpVbeNeedle, 180, 180, frame::Shielded<VbeNeedle<V>>, 5, 120));
  }
  return def;
}

template <int32_t& Breaker>
frame::GaugeDef AzsVbeDef(const char* name, int32_t width, int32_t height) {
  return {
      .name = name,
      .sizeMm = 25,
      .elements =
          {
              Overlay(kBmpAzsVbe),
              Icon(kBmpAzsVbeSwitch, 0, 0, frame::Shielded<FlagImage<Breaker>>, 2),
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(0, 0, width, height, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<ToggleFlag<Breaker>>),
              frame::MouseParentEnd(),
          },
  };
}

// The mechanical altimeters' needles carry the simulator's failure code 7 in their records.
frame::ElementDef AltimeterNeedle(sdk::ElementCallback angle) {
  frame::ElementDef d = KnobNeedle(kBmpAltNeedle, 150, 150, angle, 5, 100);
  d.failure = true;
  return d;
}

frame::ElementDef Drum(int32_t x, int32_t y, sdk::ElementCallback value) {
  return {.kind = sdk::kElementMoving,
          .bitmap = kBmpDrum,
          .x = x,
          .y = y,
          .flags = kPanelLit,
          .callback = value};
}
template <int32_t* Drums, int I>
double DrumValue(sdk::ElementHeader*) {
  return Drums[I];
}

// One turn per 1000 ft, shifted by -90.
double UvidNeedle(sdk::ElementHeader*) { return CUSTOM_UVIDALTITUDE * 0.36 - 90.0; }
double UvidFlag(sdk::ElementHeader*) {
  // Hidden while the altitude is within -20..60000; beyond it shown only when BusPower times the
  // breaker is 1.
  if (CUSTOM_UVIDALTITUDE >= -20.0 && CUSTOM_UVIDALTITUDE <= 60000.0) return -1.0;
  return BusPower * SORB_azs_uvid == 1 ? 0.0 : -1.0;
}
double UvoNeedle(sdk::ElementHeader*) { return UvoNeedleAngle; }
double Uvo2pNeedle(sdk::ElementHeader*) { return Uvo2pAltitude * 0.36 - 90.0; }

template <int Direction>
int32_t UvidKnob(sdk::PixPoint*, uint32_t) {
  UvidFKnobTicks1 = kKnobPressureTicks;
  UvidFKnobTicks2 = kKnobAltitudeTicks;
  // 0.5 hPa a step, 2.5 when fast; UVID_F sends nothing.
  SORB_koh_zad_pos = std::clamp(SORB_koh_zad_pos + Direction * 0.5 * UvidFKnobStep, 693.0, 1074.0);
  return 1;
}
template <int Direction>
int32_t UvoKnob(sdk::PixPoint*, uint32_t) {
  UvoKnobTicks1 = kKnobPressureTicks;
  UvoKnobTicks2 = kKnobAltitudeTicks;
  // 0.5 mmHg a step, 2.5 when fast.
  SORB_uvo_koh_zad_pos =
      std::clamp(SORB_uvo_koh_zad_pos + Direction * 0.5 * UvoKnobStep, 520.0, 806.0);
  // Sent only above 712 mmHg, as hPa x 16: 760 gives about 16212.
  if (SORB_uvo_koh_zad_pos > 712.0 && SORB_uvo_koh_zad_pos < 812.0) {
    SendSetting(SORB_uvo_koh_zad_pos * 1.333224 * 16.0);
  }
  return 1;
}
// hPa to inches of mercury for the tooltip; the two UVO tips turn mmHg into mb and inches.
double UvidTip(double) { return SORB_koh_zad_pos * 0.029536; }
double UvoTipMb(double) { return SORB_uvo_koh_zad_pos * 1.332895; }
double UvoTipInches(double) { return SORB_uvo_koh_zad_pos * 0.03937; }

// Elements: background, pressure drums and altitude drums (highest first), cover, needle.
template <int32_t* AltitudeDrumValues>
frame::GaugeDef UvoDef(const char* name, sdk::ElementCallback needle, bool knob) {
  frame::GaugeDef def = {
      .name = name,
      .sizeMm = 100,
      .elements =
          {
              Overlay(kBmpUvo),
              Drum(110, 190, frame::Shielded<DrumValue<UvoPressureDrums, 2>>),
              Drum(130, 190, frame::Shielded<DrumValue<UvoPressureDrums, 1>>),
              Drum(150, 190, frame::Shielded<DrumValue<UvoPressureDrums, 0>>),
              Drum(100, 80, frame::Shielded<DrumValue<AltitudeDrumValues, 3>>),
              Drum(120, 80, frame::Shielded<DrumValue<AltitudeDrumValues, 2>>),
              Drum(140, 80, frame::Shielded<DrumValue<AltitudeDrumValues, 1>>),
              Drum(160, 80, frame::Shielded<DrumValue<AltitudeDrumValues, 0>>),
              Overlay(kBmpUvoCover),
              AltimeterNeedle(needle),
          },
      .mouse = {},
  };
  // Only UVO has the knob; UVO_2P shows UVO's pressure drums with no mouse table.
  if (knob) {
    def.mouse = frame::InGaugePixels({
        frame::MouseParent(),
        frame::MouseParent(239, 238, 50, 45),
        frame::MouseTooltip(
            "%1!4.1f! MB    %2!2.2f! IN HG",
            {{.numeric = frame::Shielded<UvoTipMb>}, {.numeric = frame::Shielded<UvoTipInches>}}),
        frame::MouseChild(239, 238, 25, 45, sdk::kCursorDownArrow, kLeftRepeat,
                          frame::Shielded<UvoKnob<-1>>),
        frame::MouseChild(268, 238, 25, 45, sdk::kCursorUpArrow, kLeftRepeat,
                          frame::Shielded<UvoKnob<1>>),
        frame::MouseParentEnd(),
        frame::MouseParentEnd(),
    });
  } else {
    def.hasMouseTable = false;
  }
  return def;
}

}  // namespace

sdk::GaugeHeader* Vbe1Gauge() {
  // Built once on the first call; the pointer lets the callback find the needle element.
  static frame::Gauge gauge(
      VbeDef<Vbe1>("VBE_1", true, frame::Shielded<VbeGaugeCallback<Vbe1, Vbe1GaugePtr>>));
  Vbe1GaugePtr = &gauge;
  return gauge.header();
}
sdk::GaugeHeader* Vbe2Gauge() {
  static frame::Gauge gauge(
      VbeDef<Vbe2>("VBE_2", true, frame::Shielded<VbeGaugeCallback<Vbe2, Vbe2GaugePtr>>));
  Vbe2GaugePtr = &gauge;
  return gauge.header();
}
sdk::GaugeHeader* VbeVcGauge() {
  // A virtual cockpit view of VBE_1's state without the needle or a callback.
  static frame::Gauge gauge(VbeDef<Vbe1>("VBE_VC", false, nullptr));
  return gauge.header();
}
sdk::GaugeHeader* AzsVbe1Gauge() {
  static frame::Gauge gauge(AzsVbeDef<SORB_azs_vbe_1>("AZS_VBE_1_M", 40, 70));
  return gauge.header();
}
sdk::GaugeHeader* AzsVbe2Gauge() {
  static frame::Gauge gauge(AzsVbeDef<SORB_azs_vbe_2>("AZS_VBE_2_M", 30, 65));
  return gauge.header();
}

// Elements: background, pressure drums (4) and altitude drums (4), highest first, cover, needle,
// flag.
sdk::GaugeHeader* UvidFGauge() {
  static frame::Gauge gauge({
      .name = "UVID_F",
      .sizeMm = 100,
      .elements =
          {
              Overlay(kBmpUvid),
              Drum(100, 200, frame::Shielded<DrumValue<UvidPressureDrums, 3>>),
              Drum(120, 200, frame::Shielded<DrumValue<UvidPressureDrums, 2>>),
              Drum(140, 200, frame::Shielded<DrumValue<UvidPressureDrums, 1>>),
              Drum(160, 200, frame::Shielded<DrumValue<UvidPressureDrums, 0>>),
              Drum(100, 80, frame::Shielded<DrumValue<UvidAltitudeDrums, 3>>),
              Drum(120, 80, frame::Shielded<DrumValue<UvidAltitudeDrums, 2>>),
              Drum(140, 80, frame::Shielded<DrumValue<UvidAltitudeDrums, 1>>),
              Drum(160, 80, frame::Shielded<DrumValue<UvidAltitudeDrums, 0>>),
              Overlay(kBmpUvidCover),
              AltimeterNeedle(frame::Shielded<UvidNeedle>),
              Icon(kBmpUvidFlag, 60, 120, frame::Shielded<UvidFlag>, 1),
          },
      .mouse =
          frame::InGaugePixels({
              frame::MouseParent(),
              frame::MouseParent(103, 257, 75, 65),
              frame::MouseTooltip("%1!2.2f! IN HG", {{.numeric = frame::Shielded<UvidTip>}}),
              frame::MouseChild(103, 257, 35, 65, sdk::kCursorDownArrow, kLeftRepeat,
                                frame::Shielded<UvidKnob<-1>>),
              frame::MouseChild(143, 257, 35, 65, sdk::kCursorUpArrow, kLeftRepeat,
                                frame::Shielded<UvidKnob<1>>),
              frame::MouseParentEnd(),
              frame::MouseParentEnd(),
          }),
  });
  return gauge.header();
}

sdk::GaugeHeader* UvoGauge() {
  static frame::Gauge gauge(UvoDef<UvoAltitudeDrums>("UVO", frame::Shielded<UvoNeedle>, true));
  return gauge.header();
}
sdk::GaugeHeader* Uvo2pGauge() {
  static frame::Gauge gauge(
      UvoDef<Uvo2pAltitudeDrums>("UVO_2P", frame::Shielded<Uvo2pNeedle>, false));
  return gauge.header();
}

}  // namespace navcomplex
