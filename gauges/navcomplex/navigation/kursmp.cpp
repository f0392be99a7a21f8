/*
 * Keeps the two course receivers and their panels, distance displays and course setters in step
 * with the simulator. KursMpUpdate runs once per tick: it derives receiver power, reads the
 * simulator tokens through one lookup, and sets the marker, localizer, signal and glideslope
 * flags. It also reads the DME distances, picks a captain's and a copilot's distance source and
 * smooths each through DmeSmoothStep. The panel, ISD, DME and course-setter updates then turn
 * those values into digits and drums, rewriting them only when their RowKey reports a new value.
 * Mouse callbacks change the frequency, course, key and selector state that the next updates send
 * to the simulator or display.
 */
#include "navigation/kursmp.h"

#include <algorithm>
#include <cmath>

#include "cockpit_vars.h"
#include "flight/breakers.h"
#include "flight/panel_gauges.h"
#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "navigation/drums.h"
#include "navigation/heading.h"
#include "navigation/rsbn.h"
#include "tick_tokens.h"

namespace navcomplex {

using namespace panels;

// Receiver power needs DC power, its own bus (5 for the first receiver, 6 for the second) and its
// breaker; KursMpUpdate rewrites both every tick.
int32_t KursMp1Powered = 0;
VK_PROBE(KursMp1Powered);
int32_t KursMp2Powered = 0;
VK_PROBE(KursMp2Powered);
// Raw code tokens of the two receivers; only bit 1 is used, as the localizer flag (a code of 2 or
// 3 means localizer).
int32_t Nav1Token42 = 0;
VK_PROBE(Nav1Token42);
int32_t Nav2Token51 = 0;
VK_PROBE(Nav2Token51);
int8_t Nav1IsLocalizer = 0;
VK_PROBE(Nav1IsLocalizer);
int8_t Nav2IsLocalizer = 0;
VK_PROBE(Nav2IsLocalizer);
// To/from tokens (1 TO, 2 FROM); any nonzero value makes the receiver's signal valid while it is
// powered.
int32_t Nav1Token43 = 0;
VK_PROBE(Nav1Token43);
int32_t Nav2Token52 = 0;
VK_PROBE(Nav2Token52);
int32_t Nav1SignalValid = 0;
VK_PROBE(Nav1SignalValid);
int32_t Nav2SignalValid = 0;
VK_PROBE(Nav2SignalValid);
int32_t Nav1VorValid = 0;
VK_PROBE(Nav1VorValid);
int32_t Nav2VorValid = 0;
VK_PROBE(Nav2VorValid);
int32_t Nav1LocValid = 0;
VK_PROBE(Nav1LocValid);
// Glideslope flags are the simulator flag times receiver power, so an unpowered receiver always
// shows 0.
int32_t Nav1Token44Flag = 0;
VK_PROBE(Nav1Token44Flag);
int32_t Nav1Token44On = 0;
VK_PROBE(Nav1Token44On);
int32_t Nav2Token53Flag = 0;
VK_PROBE(Nav2Token53Flag);
// The raw marker token; 1, 2 and 3 light the outer, middle and inner lamps, and only while
// receiver 1 is powered.
int32_t MarkerBeacon = 0;
VK_PROBE(MarkerBeacon);
int32_t MarkerOuter = 0;
VK_PROBE(MarkerOuter);
int32_t MarkerMiddle = 0;
VK_PROBE(MarkerMiddle);
int32_t MarkerInner = 0;
VK_PROBE(MarkerInner);
double Nav1Token = 0.0;
VK_PROBE(Nav1Token);
double Nav2Token = 0.0;
VK_PROBE(Nav2Token);
double Nav1GlideToken = 0.0;
VK_PROBE(Nav1GlideToken);
double Nav1VorBearing = 0.0;
VK_PROBE(Nav1VorBearing);
double Nav2VorBearing = 0.0;
VK_PROBE(Nav2VorBearing);
// A copy of BusPower taken as the last step of KursMpUpdate, so the VOR bearing gate in the next
// tick sees the bus state of the tick before.
int32_t NavBearingPower = 0;
VK_PROBE(NavBearingPower);
// Metres while the matching Dme valid flag is 1; otherwise the raw nautical-mile value, which is
// -1.0 when the simulator has no distance.
double Dme1Distance = 0.0;
VK_PROBE(Dme1Distance);
double Dme2Distance = 0.0;
VK_PROBE(Dme2Distance);
int32_t Dme1Valid = 0;
VK_PROBE(Dme1Valid);
int32_t Dme2Valid = 0;
VK_PROBE(Dme2Valid);
// The distance each side's selector picked; with the RSBN position (1) only the valid flag drops
// to 0 and the distance keeps its last value.
double DmeCaptSelDistance = 0.0;
VK_PROBE(DmeCaptSelDistance);
double DmeCopSelDistance = 0.0;
VK_PROBE(DmeCopSelDistance);
int32_t DmeCaptSelValid = 0;
VK_PROBE(DmeCaptSelValid);
int32_t DmeCopSelValid = 0;
VK_PROBE(DmeCopSelValid);
// Shown distances start at 1.0, the same floor DmeSmoothStep holds them to.
double DmeCaptShown = 1.0;
VK_PROBE(DmeCaptShown);
double DmeCopShown = 1.0;
VK_PROBE(DmeCopShown);
// Smoothing state per side: the last distinct selected distance, the per-tick rate and catch-up,
// and the ticks since the selected distance last changed (never below 1, because it is used as a
// divisor).
double DmeCaptLastSel = 0.0;
VK_PROBE(DmeCaptLastSel);
double DmeCopLastSel = 0.0;
VK_PROBE(DmeCopLastSel);
double DmeCaptRate = 0.0;
VK_PROBE(DmeCaptRate);
double DmeCopRate = 0.0;
VK_PROBE(DmeCopRate);
double DmeCaptCatchUp = 0.0;
VK_PROBE(DmeCaptCatchUp);
double DmeCopCatchUp = 0.0;
VK_PROBE(DmeCopCatchUp);
int32_t DmeCaptTicks = 1;
VK_PROBE(DmeCaptTicks);
int32_t DmeCopTicks = 1;
VK_PROBE(DmeCopTicks);
// Scaled simulator speed; in this code it only enters DmeSmoothStep, where a zero value makes
// every tick recompute the rates.
double DmeGroundSpeed = 0.0;
VK_PROBE(DmeGroundSpeed);
// Starts at 1 so the first tick integrates; from then on it is 1 only when the simulation time
// moved during the previous tick.
int32_t DmeIntegrateFlag = 1;
VK_PROBE(DmeIntegrateFlag);
double DmeSimSecondsPrevious = 0.0;
VK_PROBE(DmeSimSecondsPrevious);
// Four-digit panel frequencies whose top two digits FrequencyStep treats as the megahertz part;
// the initial digit arrays below spell out the same values.
uint32_t Nav1PanelFrequency = 1050;
VK_PROBE(Nav1PanelFrequency);
uint32_t SORB_kurs_pult_chastota_2 = 1390;
VK_PROBE(SORB_kurs_pult_chastota_2);
int32_t Nav1FreqChanged = 0;
VK_PROBE(Nav1FreqChanged);
int32_t Nav2FreqChanged = 0;
VK_PROBE(Nav2FreqChanged);
// Panel keys: a nonzero avto key blocks the frequency knobs, and km 0 makes the ISD divide the
// distance by kKmPerNm.
int32_t SORB_kurs_mp_pult1_key_vor = 1;
VK_PROBE(SORB_kurs_mp_pult1_key_vor);
int32_t SORB_kurs_mp_pult1_key_avto = 0;
VK_PROBE(SORB_kurs_mp_pult1_key_avto);
int32_t SORB_kurs_mp_pult1_key_km = 1;
VK_PROBE(SORB_kurs_mp_pult1_key_km);
int32_t SORB_kurs_mp_pult2_key_vor = 1;
VK_PROBE(SORB_kurs_mp_pult2_key_vor);
int32_t SORB_kurs_mp_pult2_key_avto = 0;
VK_PROBE(SORB_kurs_mp_pult2_key_avto);
int32_t SORB_kurs_mp_pult2_key_km = 1;
VK_PROBE(SORB_kurs_mp_pult2_key_km);
int32_t SORB_kurs_mp_selekt_key_rsbn = 0;
VK_PROBE(SORB_kurs_mp_selekt_key_rsbn);
int32_t SORB_kurs_mp_selekt_key_den = 0;
VK_PROBE(SORB_kurs_mp_selekt_key_den);
int32_t SORB_kurs_mp_selekt_key_marsh = 0;
VK_PROBE(SORB_kurs_mp_selekt_key_marsh);
int32_t KursMpPult1Power = 0;
VK_PROBE(KursMpPult1Power);
int32_t KursMpPult2Power = 0;
VK_PROBE(KursMpPult2Power);
// Rewritten by PanelUpdate from the tuned frequency whenever it moves.
int32_t Nav1PanelDigits[4] = {1, 0, 5, 0};
VK_PROBE(Nav1PanelDigits);
int32_t Nav2PanelDigits[4] = {1, 3, 9, 0};
VK_PROBE(Nav2PanelDigits);
// Course-setter values are read back from the simulator's OBS tokens after each drum refresh.
int32_t Obs1Course = 0;
VK_PROBE(Obs1Course);
int32_t Obs2Course = 0;
VK_PROBE(Obs2Course);
int32_t Obs1Drums[3] = {};
VK_PROBE(Obs1Drums);
int32_t Obs2Drums[3] = {};
VK_PROBE(Obs2Drums);
// Distance-source selectors: 0 DME 1, 1 RSBN, 2 DME 2; the selector gauges write only these three
// values.
int32_t SORB_azs_dme_1_2 = 0;
VK_PROBE(SORB_azs_dme_1_2);
int32_t SORB_azs_dme_1_2_2p = 0;
VK_PROBE(SORB_azs_dme_1_2_2p);
// 1 shows the DME distance as is with the km lamp; 0 divides it by kKmPerNm and lights the other
// lamp.
int32_t DmeKmSwitch = 1;
VK_PROBE(DmeKmSwitch);
// Digit value 10 is the blank frame that IsdUpdate writes when it has no source; the ISD digit
// icons have 11 frames.
int32_t Isd1Digits[4] = {10, 10, 10, 10};
VK_PROBE(Isd1Digits);
int32_t Isd2Digits[4] = {10, 10, 10, 10};
VK_PROBE(Isd2Digits);
int32_t Isd1KmUnit = 1;
VK_PROBE(Isd1KmUnit);
int32_t Isd2KmUnit = 1;
VK_PROBE(Isd2KmUnit);
// Hold the last shown value while the display is blank, so the digits keep it when the source
// comes back with a conversion that fails.
int32_t DmeValue = 0;
VK_PROBE(DmeValue);
int32_t DmeBlank = 1;
VK_PROBE(DmeBlank);
int32_t DmeDigits[4] = {};
VK_PROBE(DmeDigits);
int32_t Dme2pValue = 0;
VK_PROBE(Dme2pValue);
int32_t Dme2pBlank = 1;
VK_PROBE(Dme2pBlank);
int32_t Dme2pDrums[4] = {};
VK_PROBE(Dme2pDrums);

namespace {

// Simulator tokens; each read looks the token up again and takes var_value from the same struct.
sdk::MODULE_VAR Nav1FrequencyVar = {24, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Nav2FrequencyVar = {27, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Dme1Var = {31, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Dme2Var = {35, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Nav1CdiVar = {40, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Nav1GsiVar = {41, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Nav1CodesVar = {42, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Nav1ToFromVar = {43, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Nav1GsFlagVar = {44, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Nav1ObsVar = {45, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Nav2CdiVar = {50, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Nav2CodesVar = {51, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Nav2ToFromVar = {52, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Nav2GsFlagVar = {53, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Nav2ObsVar = {54, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Nav2RadialVar = {59, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR MarkerVar = {354, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR Nav1RadialVar = {550, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR SpeedVar = {551, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR SimSecondsVar = {604, nullptr, 0, 0.0, 0.0};

constexpr double kMetresPerNm = 1852.0;
constexpr double kKmPerNm = 1.852;

// Refreshes var_value in place through the host, then returns it.
double Read(sdk::MODULE_VAR& var) {
  frame::host::lookup_var(&var);
  return var.var_value;
}
// The same through a getter an update took once from the panels table for a group of reads;
// none (an empty slot) leaves the token's value as it was, as the wrapper would.
double Read(frame::host::TokenLookup lookup, sdk::MODULE_VAR& var) {
  lookup(&var);
  return var.var_value;
}

// An integer token: a value the checked conversion refuses leaves `out` as it was.
template <typename Int>
void ReadInt(sdk::MODULE_VAR& var, Int& out) {
  // A refused conversion (no number, out of range) leaves the previous integer in place.
  frame::CheckedTrunc(Read(var), out);
}
template <typename Int>
void ReadInt(frame::host::TokenLookup lookup, sdk::MODULE_VAR& var, Int& out) {
  frame::CheckedTrunc(Read(lookup, var), out);
}

int32_t Flag(bool condition) { return condition ? 1 : 0; }

// A DME's distance in metres and its validity: not valid at the simulator's -1.0 or without the
// receiver's power, and then the raw value.
void ReadDme(frame::host::TokenLookup lookup, sdk::MODULE_VAR& var, int32_t powered,
             double& distance, int32_t& valid) {
  // With DME valid, 2.0 nm becomes 3704 m; -1.0 or an unpowered receiver leaves valid at 0 and the
  // raw number.
  const double nm = Read(lookup, var);
  valid = Flag(nm != -1.0 && powered != 0);
  distance = valid == 1 ? nm * kMetresPerNm : nm;
}

}  // namespace

// Packs each decimal digit into a nibble after clamping to 0..9999; for example 1050 becomes
// 0x1050 and 1390 becomes 0x1390.
uint32_t FrequencyToBcd(int32_t frequency) {
  const uint32_t f = static_cast<uint32_t>(std::clamp(frequency, 0, 9999));
  return (f / 1000) << 12 | (f / 100 % 10) << 8 | (f / 10 % 10) << 4 | f % 10;
}

// Unpacks four nibbles as decimal digits, the reverse of FrequencyToBcd: 0x1390 gives 1390.
int32_t BcdToFrequency(uint32_t bcd) {
  return static_cast<int32_t>((bcd >> 12 & 0xF) * 1000 + (bcd >> 8 & 0xF) * 100 +
                              (bcd >> 4 & 0xF) * 10 + (bcd & 0xF));
}

// Applies at most one step, checked in order: a megahertz step first, else a hundredths step of 5.
// For example 1050 with +1 MHz gives 1150, and 1095 with +1 hundredth stays 1095 at its stop.
int32_t FrequencyStep(int32_t frequency, int megahertz, int hundredths) {
  const int32_t mhz = frequency / 100;
  const int32_t fraction = frequency % 100;
  // The megahertz part may rise to 17 and fall to 8; 1750 +1 MHz is refused and returned
  // unchanged.
  if (megahertz > 0 && mhz < 17) return frequency + 100;
  if (megahertz < 0 && mhz > 8) return frequency - 100;
  if (hundredths > 0 && fraction < 95) return frequency + 5;
  if (hundredths < 0 && fraction >= 5) return frequency - 5;
  return frequency;
}

// Wraps by one 360 at most and lets 360 itself stand: 359+1 gives 360, 360+1 gives 1, and 5-10
// gives 355.
int32_t CourseStep(int32_t course, int32_t delta) {
  int32_t next = course + delta;
  if (next < 0) next += 360;
  if (next > 360) next -= 360;
  return next;
}

// Moves one side's shown distance a tick toward the selected distance, writing the results back
// through the fields of s. When the selected value changes, the rate is that change spread over
// the ticks it took. For example, a change from 10000 to 10012 after 4 ticks gives a rate of 3,
// and a shown value of 9900 gets a catch-up of (10012-9900)/4 = 28, so the shown value becomes
// 9931.
void DmeSmoothStep(const DmeSmoothing& s, double groundSpeed, int32_t integrate) {
  // A distance that is no number leaves the shown distance and its rates where they were.
  if (!std::isfinite(s.selected)) return;
  const double d = s.selected - s.lastSelected;
  // A standing ground speed makes every tick recompute. Otherwise an unchanged selected distance
  // keeps the old rate, so the shown value goes on moving between distance updates.
  if (d != 0.0 || groundSpeed == 0.0) {
    // The valid multiplier zeroes both terms for an invalid source. The rate is clamped to ±5 and
    // the catch-up to ±550 per tick.
    s.rate = std::clamp(d / s.ticks * s.valid, -5.0, 5.0);
    s.catchUp = std::clamp((s.selected - s.shown) / s.ticks * s.valid, -550.0, 550.0);
    s.lastSelected = s.selected;
    s.ticks = 1;
  }
  // The catch-up closes the gap to the selected distance and no more: limited to what is left
  // of the gap, and nothing once the shown distance has reached it (the rate goes on).
  const double gap = s.selected - s.shown;
  double catchUp = s.catchUp * s.valid * integrate;
  // A catch-up pointing away from the gap, or a gap of zero, adds nothing; one larger than the gap
  // adds only the gap.
  if (catchUp * gap <= 0.0) {
    catchUp = 0.0;
  } else if (std::abs(catchUp) > std::abs(gap)) {
    catchUp = gap;
  }
  // Neither term moves the value while integrate is 0 (simulation time standing); the result never
  // drops below 1.0.
  s.shown = std::max(s.shown + catchUp + s.rate * s.valid * integrate, 1.0);
  // Saturates instead of overflowing when the selected distance stands still for a very long time.
  if (s.ticks < INT32_MAX) ++s.ticks;
  // A negative selected distance, such as the raw -1.0 of a missing DME, clears the rates so the
  // next ticks do not keep moving the value.
  if (s.selected < 0.0) s.rate = s.catchUp = 0.0;
}

// The digits for hundred-thousands down to hundreds, after dropping millions: 123456 gives
// {1,2,3,4}, and 1234567 gives {2,3,4,5}.
std::array<int32_t, 4> DistanceDigits(int64_t v) {
  return {static_cast<int32_t>(v % 1000000 / 100000), static_cast<int32_t>(v % 100000 / 10000),
          static_cast<int32_t>(v % 10000 / 1000), static_cast<int32_t>(v % 1000 / 100)};
}

void KursMpUpdate() {
  // One lookup getter serves all of this tick's token reads.
  const auto lookup = frame::host::LookupService();
  KursMp1Powered = Flag(InDcPower != 0 && InBus5Powered != 0 && SORB_azs_kurs_mp1 != 0);
  KursMp2Powered = Flag(InDcPower != 0 && InBus6Powered != 0 && SORB_azs_kurs_mp2 != 0);

  ReadInt(lookup, Nav1CodesVar, Nav1Token42);
  ReadInt(lookup, Nav2CodesVar, Nav2Token51);
  ReadInt(lookup, MarkerVar, MarkerBeacon);
  // Only the first receiver's power gates the marker lamps.
  MarkerOuter = Flag(KursMp1Powered != 0 && MarkerBeacon == 1);
  MarkerMiddle = Flag(KursMp1Powered != 0 && MarkerBeacon == 2);
  MarkerInner = Flag(KursMp1Powered != 0 && MarkerBeacon == 3);
  Nav1IsLocalizer = static_cast<int8_t>(Nav1Token42 >> 1 & 1);
  Nav2IsLocalizer = static_cast<int8_t>(Nav2Token51 >> 1 & 1);

  ReadInt(lookup, Nav1ToFromVar, Nav1Token43);
  // Validity is the receiver's power flag itself, so it is 0 while unpowered even with a to/from
  // signal.
  Nav1SignalValid = Nav1Token43 != 0 ? KursMp1Powered : 0;
  ReadInt(lookup, Nav2ToFromVar, Nav2Token52);
  Nav2SignalValid = Nav2Token52 != 0 ? KursMp2Powered : 0;

  // Power times the simulator flag; if the conversion fails the flag keeps its previous value.
  frame::CheckedTrunc(KursMp1Powered * Read(lookup, Nav1GsFlagVar), Nav1Token44Flag);
  frame::CheckedTrunc(KursMp2Powered * Read(lookup, Nav2GsFlagVar), Nav2Token53Flag);

  ReadDme(lookup, Dme1Var, KursMp1Powered, Dme1Distance, Dme1Valid);
  ReadDme(lookup, Dme2Var, KursMp2Powered, Dme2Distance, Dme2Valid);

  Nav1Token = Read(lookup, Nav1CdiVar);
  Nav2Token = Read(lookup, Nav2CdiVar);
  Nav1GlideToken = Read(lookup, Nav1GsiVar);

  // The bearings follow only a VOR signal with the bus powered at the end of the last tick.
  const double radial1 = Read(lookup, Nav1RadialVar);
  // A localizer or a lost signal leaves the last bearing standing rather than zeroing it.
  if (Nav1SignalValid == 1 && Nav1IsLocalizer == 0 && NavBearingPower == 1) {
    Nav1VorBearing = radial1;
  }
  const double radial2 = Read(lookup, Nav2RadialVar);
  if (Nav2SignalValid == 1 && Nav2IsLocalizer == 0 && NavBearingPower == 1) {
    Nav2VorBearing = radial2;
  }

  Nav1VorValid = Flag(Nav1SignalValid == 1 && Nav1IsLocalizer == 0);
  Nav2VorValid = Flag(Nav2SignalValid == 1 && Nav2IsLocalizer == 0);
  Nav1LocValid = Flag(Nav1SignalValid == 1 && Nav1IsLocalizer == 1);
  Nav1Token44On = Flag(Nav1Token44Flag == 1);

  // Captain's source: DME 1 or DME 2 whatever the receiver is tuned to; RSBN keeps the distance.
  if (SORB_azs_dme_1_2 == 0) {
    DmeCaptSelDistance = Dme1Distance;
    DmeCaptSelValid = Dme1Valid;
  } else if (SORB_azs_dme_1_2 == 2) {
    DmeCaptSelDistance = Dme2Distance;
    DmeCaptSelValid = Dme2Valid;
  } else {
    // With the RSBN position the captain's selected distance keeps its last value; only validity
    // drops, which freezes the smoothing.
    DmeCaptSelValid = 0;
  }

  // The speed token times a fixed factor.
  DmeGroundSpeed = Read(lookup, SpeedVar) * 1.09728;

  // Uses the integrate flag set at the end of the previous tick, so a tick after standing
  // simulation time does not move the shown distance.
  DmeSmoothStep({DmeCaptSelDistance, DmeCaptSelValid, DmeCaptShown, DmeCaptLastSel, DmeCaptRate,
                 DmeCaptCatchUp, DmeCaptTicks},
                DmeGroundSpeed, DmeIntegrateFlag);

  // Copilot's source: a DME only while its receiver is not on a localizer.
  if (SORB_azs_dme_1_2_2p == 0 && Nav1IsLocalizer == 0) {
    DmeCopSelDistance = Dme1Distance;
    DmeCopSelValid = Dme1Valid;
  } else if (SORB_azs_dme_1_2_2p == 2 && Nav2IsLocalizer == 0) {
    DmeCopSelDistance = Dme2Distance;
    DmeCopSelValid = Dme2Valid;
  } else {
    DmeCopSelValid = 0;
  }

  DmeSmoothStep({DmeCopSelDistance, DmeCopSelValid, DmeCopShown, DmeCopLastSel, DmeCopRate,
                 DmeCopCatchUp, DmeCopTicks},
                DmeGroundSpeed, DmeIntegrateFlag);

  // While the simulation time stands still (a paused simulator still ticks) the shown distances
  // stand too; the next tick integrates again once the time has moved.
  TakeSimSeconds(SimSecondsVar);
  const double simSeconds = SimSecondsVar.var_value;
  // Compares with the time stored last tick; the first tick compares against 0.0.
  DmeIntegrateFlag = Flag(simSeconds != DmeSimSecondsPrevious);
  DmeSimSecondsPrevious = simSeconds;

  // Taken last so that the VOR bearing gate above uses the previous tick's bus state.
  NavBearingPower = BusPower;
}

// ---- panels -------------------------------------------------------------------------------------

namespace {

// One NAV panel: its frequency, change flag, power, breaker, keys, display digits, key event and
// the token it reads back.
// The rows only their own updates write.
RowKey Panel1Digits;
// Each update rewrites its digits or drums only when its row reports that the watched value moved.
RowKey Panel2Digits;
RowKey Zpu1Drums;
RowKey Zpu2Drums;
RowKey DmeRow;
RowKey Dme2pRow;

// References to one NAV panel's globals, so the same update, knob and digit code serves both
// panels.
struct NavPanel {
  uint32_t& frequency;
  int32_t& changed;
  int32_t& power;
  int32_t& breaker;
  int32_t& keyAvto;
  int32_t (&digits)[4];
  uint32_t event;
  sdk::MODULE_VAR& token;
  RowKey& digitsWorked;
};

// Builds fresh references on each call; the bound globals hold all state.
NavPanel Panel1() {
  return {Nav1PanelFrequency,
          Nav1FreqChanged,
          KursMpPult1Power,
          SORB_azs_kurs_mp1,
          SORB_kurs_mp_pult1_key_avto,
          Nav1PanelDigits,
          kKeyNav1Frequency,
          Nav1FrequencyVar,
          Panel1Digits};
}
NavPanel Panel2() {
  return {SORB_kurs_pult_chastota_2,
          Nav2FreqChanged,
          KursMpPult2Power,
          SORB_azs_kurs_mp2,
          SORB_kurs_mp_pult2_key_avto,
          Nav2PanelDigits,
          kKeyNav2Frequency,
          Nav2FrequencyVar,
          Panel2Digits};
}

// The pending change is sent before the read-back. Otherwise the read-back would overwrite a knob
// turn with the old tuned frequency, and the event would send that old value.
void PanelUpdate(const NavPanel& p) {
  // The panel is powered only with both the bus and its breaker at 1.
  p.power = BusPower * p.breaker;
  if (p.changed == 1) {
    frame::host::trigger_key_event(p.event, FrequencyToBcd(static_cast<int32_t>(p.frequency)));
    p.changed = 0;
  }
  // The panel shows what the simulator is tuned to.
  uint32_t bcd = 0;
  // If the token does not convert, the frequency keeps the panel's own value.
  if (frame::CheckedTrunc(Read(p.token), bcd))
    p.frequency = static_cast<uint32_t>(BcdToFrequency(bcd));
  // 1390 gives digits {1,3,9,0}; an unchanged frequency leaves the digits as they are.
  if (!p.digitsWorked.Moved(p.frequency)) return;
  p.digits[0] = p.frequency / 1000 % 10;
  p.digits[1] = p.frequency / 100 % 10;
  p.digits[2] = p.frequency / 10 % 10;
  p.digits[3] = p.frequency % 10;
}

// Turns the knob only on a powered panel with the avto key off. The changed flag makes the next
// PanelUpdate send the new frequency.
void KnobTurn(const NavPanel& p, int megahertz, int hundredths) {
  if (p.power != 1 || p.keyAvto != 0) return;
  // A knob at its stop changes nothing and sends nothing.
  const auto next = static_cast<uint32_t>(
      FrequencyStep(static_cast<int32_t>(p.frequency), megahertz, hundredths));
  if (next == p.frequency) return;
  p.frequency = next;
  p.changed = 1;
}

// One distance display: its source selector, the side's validity and shown distance, its
// panel's power and the digits and unit lamp it shows.
struct DistanceDisplay {
  int32_t& selector;
  int32_t& valid;
  double& shown;
  int32_t& power;
  int32_t& breaker;
  int32_t (&digits)[4];
  int32_t& kmUnit;
};

// Shows the selected DME distance, the RSBN range, or blanks. The km key comes from panel 1 for
// selector 0 and panel 2 for selector 2, whatever display this is. A blank source sets all digits
// to 10 and keeps the unit lamp. A value that fails conversion or is negative leaves the old
// digits.
void IsdUpdate(const DistanceDisplay& d) {
  d.power = BusPower * d.breaker;
  double value = 0.0;
  bool blank = true;
  if ((d.selector == 0 || d.selector == 2) && d.valid == 1) {
    const int32_t km = d.selector == 0 ? SORB_kurs_mp_pult1_key_km : SORB_kurs_mp_pult2_key_km;
    // With the km key off the distance is divided by kKmPerNm; for example 18520 gives 10000.
    value = d.shown / (km == 0 ? kKmPerNm : 1.0);
    d.kmUnit = km == 0 ? 0 : 1;
    blank = false;
  } else if (d.selector == 1 && RsbnRangeMissing == 0) {
    value = RsbnRange;
    d.kmUnit = 1;
    blank = false;
  }
  int64_t v = 0;
  if (blank) {
    for (int32_t& digit : d.digits) digit = 10;
  } else if (frame::CheckedTrunc(value, v) && v >= 0) {
    const std::array<int32_t, 4> digits = DistanceDigits(v);
    std::copy(digits.begin(), digits.end(), d.digits);
  }
}

// A DME indicator's value: the side's shown distance or the RSBN range (m); false when blank.
bool DmeIndicatorValue(int32_t selector, int32_t valid, double shown, int32_t& value) {
  if ((selector == 0 || selector == 2) && valid == 1) return frame::CheckedTrunc(shown, value);
  if (selector == 1 && RsbnRangeMissing == 0) return frame::CheckedTrunc(RsbnRange, value);
  return false;
}

// Refreshes the drums from the course before reading the token, so a course change from the
// simulator reaches the drums on the next call. The first three DrumValues of course×100 go in
// reverse order.
void ZpuUpdate(int32_t& course, int32_t (&drums)[3], sdk::MODULE_VAR& token, RowKey& worked) {
  if (worked.Moved(course)) {
    const std::array<int32_t, 5> d = DrumValues(static_cast<int64_t>(course) * 100);
    drums[0] = d[2];
    drums[1] = d[1];
    drums[2] = d[0];
  }
  ReadInt(token, course);
}

}  // namespace

void KursMpPult1Update() { PanelUpdate(Panel1()); }
void KursMpPult2Update() { PanelUpdate(Panel2()); }

// Pairs the captain's selector and smoothed distance with panel 1's power and breaker; Isd2Update
// pairs the copilot's side with panel 2.
void Isd1Update() {
  IsdUpdate({SORB_azs_dme_1_2, DmeCaptSelValid, DmeCaptShown, KursMpPult1Power, SORB_azs_kurs_mp1,
             Isd1Digits, Isd1KmUnit});
}
void Isd2Update() {
  IsdUpdate({SORB_azs_dme_1_2_2p, DmeCopSelValid, DmeCopShown, KursMpPult2Power, SORB_azs_kurs_mp2,
             Isd2Digits, Isd2KmUnit});
}

void KursMpZpu1Update() { ZpuUpdate(Obs1Course, Obs1Drums, Nav1ObsVar, Zpu1Drums); }
void KursMpZpu2Update() { ZpuUpdate(Obs2Course, Obs2Drums, Nav2ObsVar, Zpu2Drums); }

void DmeUpdate() {
  // Starts from the last value, so a failed conversion shows the previous distance.
  int32_t value = DmeValue;
  DmeBlank = DmeIndicatorValue(SORB_azs_dme_1_2, DmeCaptSelValid, DmeCaptShown, value) ? 0 : 1;
  if (DmeBlank == 0) {
    // The km switch at 0 divides and truncates: 18520 becomes 10000.
    if (DmeKmSwitch == 0) value = static_cast<int32_t>(value / kKmPerNm);
    DmeValue = value;
  }
  // Negative values show as zero digits; the digits change only when the clamped value moves.
  const int32_t shown = std::max(DmeValue, 0);
  if (!DmeRow.Moved(shown)) return;
  const std::array<int32_t, 4> digits = DistanceDigits(shown);
  std::copy(digits.begin(), digits.end(), DmeDigits);
}

// The copilot's DME shows the distance unconverted on four drums, the first four of DrumValues; a
// blank source keeps the last value and raises the no-data flag.
void Dme2pUpdate() {
  int32_t value = Dme2pValue;
  Dme2pBlank = DmeIndicatorValue(SORB_azs_dme_1_2_2p, DmeCopSelValid, DmeCopShown, value) ? 0 : 1;
  if (Dme2pBlank == 0) Dme2pValue = value;
  if (!Dme2pRow.Moved(Dme2pValue)) return;
  const std::array<int32_t, 5> drums = DrumValues(Dme2pValue);
  std::copy(drums.begin(), drums.begin() + 4, Dme2pDrums);
}

// ---- gauges -------------------------------------------------------------------------------------

namespace {

constexpr uint32_t kBmpPult = 0x2300;
constexpr uint32_t kBmpLight = 0x2301;
constexpr uint32_t kBmpKey = 0x2302;
constexpr uint32_t kBmpDigit = 0x2303;
constexpr uint32_t kBmpIsd = 0x2304;
constexpr uint32_t kBmpUnitLamp = 0x2305;
constexpr uint32_t kBmpSelect = 0x2306;
constexpr uint32_t kBmpLamp = 0x2307;
constexpr uint32_t kBmpZpu = 0x2308;
constexpr uint32_t kBmpDrum = 0x2309;
constexpr uint32_t kBmpDme = 0x230A;
constexpr uint32_t kBmpDme2p = 0x230B;
constexpr uint32_t kBmpNoData = 0x230C;
constexpr uint32_t kBmpSelector = 0x230D;
constexpr uint32_t kBmpSelectorV = 0x230E;

// A mouse callback that stores a fixed value; returning 1 reports the click handled.
template <int32_t& Value, int32_t To>
int32_t SetTo(sdk::PixPoint*, uint32_t) {
  Value = To;
  return 1;
}
// Accepts a click in areas that have no action.
int32_t Nothing(sdk::PixPoint*, uint32_t) { return 1; }

frame::ElementDef Drum(int32_t x, int32_t y, sdk::ElementCallback callback) {
  return MovingDrum(kBmpDrum, x, y, callback);
}

// ---- "KursMP_Pult_1", "KursMP_Pult_2"

template <bool Second>
NavPanel PanelOf() {
  // References are rebuilt for every callback, so the digits always read the current globals.
  return Second ? Panel2() : Panel1();
}
template <bool Second, int Index>
double PanelDigit(sdk::ElementHeader*) {
  // An unpowered panel shows dark digits. Index -1 is a leading digit that always shows 1, ahead
  // of the four frequency digits.
  const NavPanel p = PanelOf<Second>();
  if (p.power != 1) return kDark;
  return Index < 0 ? 1.0 : p.digits[Index];
}
template <bool Second, int Megahertz, int Hundredths>
int32_t Knob(sdk::PixPoint*, uint32_t) {
  KnobTurn(PanelOf<Second>(), Megahertz, Hundredths);
  return 1;
}

template <bool Second, int32_t& KeyVor, int32_t& KeyAvto, int32_t& KeyKm>
frame::GaugeDef NavPanelDef(const char* name) {
  using sdk::kCursorDownArrow, sdk::kCursorUpArrow, sdk::kCursorHand;
  // An extra light icon with the hidden flag set; it stays in the element list but is not drawn.
  frame::ElementDef hidden = Icon(kBmpLight, 0, 0, frame::Shielded<Zero>, 1);
  hidden.flags |= sdk::kImageHidden;
  // Frequency knobs repeat while held; the three small areas at the bottom accept clicks and
  // change nothing.
  return {
      .name = name,
      .sizeMm = 150,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpPult},
              Icon(kBmpLight, 0, 0, frame::Shielded<Zero>, 1),
              hidden,
              Icon(kBmpKey, 61, 73, frame::Shielded<ValueOf<KeyVor>>, 2),
              Icon(kBmpKey, 310, 73, frame::Shielded<ValueOf<KeyAvto>>, 2),
              Icon(kBmpKey, 178, 132, frame::Shielded<ValueOf<KeyKm>>, 2),
              Icon(kBmpDigit, 120, 100, frame::Shielded<PanelDigit<Second, -1>>, 10, kLit),
              Icon(kBmpDigit, 140, 100, frame::Shielded<PanelDigit<Second, 0>>, 10, kLit),
              Icon(kBmpDigit, 160, 100, frame::Shielded<PanelDigit<Second, 1>>, 10, kLit),
              Icon(kBmpDigit, 190, 100, frame::Shielded<PanelDigit<Second, 2>>, 10, kLit),
              Icon(kBmpDigit, 210, 100, frame::Shielded<PanelDigit<Second, 3>>, 10, kLit),
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(77, 165, 40, 65, kCursorUpArrow, kLeftRepeat,
                                frame::Shielded<Knob<Second, 1, 0>>),
              frame::MouseChild(33, 165, 40, 65, kCursorDownArrow, kLeftRepeat,
                                frame::Shielded<Knob<Second, -1, 0>>),
              frame::MouseChild(322, 165, 40, 65, kCursorUpArrow, kLeftRepeat,
                                frame::Shielded<Knob<Second, 0, 1>>),
              frame::MouseChild(278, 165, 40, 65, kCursorDownArrow, kLeftRepeat,
                                frame::Shielded<Knob<Second, 0, -1>>),
              frame::MouseChild(61, 73, 28, 46, kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Toggle<KeyVor>>),
              frame::MouseChild(310, 73, 28, 46, kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Toggle<KeyAvto>>),
              frame::MouseChild(178, 132, 46, 28, kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Toggle<KeyKm>>),
              frame::MouseChild(139, 205, 35, 35, kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Nothing>),
              frame::MouseChild(184, 205, 35, 35, kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Nothing>),
              frame::MouseChild(229, 205, 35, 35, kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Nothing>),
              frame::MouseParentEnd(),
          },
  };
}

// ---- "ISD_1", "ISD_2"

template <int32_t& Power, int32_t& KmUnit, int Unit>
double UnitLamp(sdk::ElementHeader*) {
  // Frame 0 lights the lamp; the km lamp tests unit 1 and the other lamp unit 0.
  return Power == 1 && KmUnit == Unit ? 0.0 : kDark;
}
template <int32_t& Power, auto& Digits, int Index>
double IsdDigit(sdk::ElementHeader*) {
  // Digit frames come straight from the array, including the blank frame 10.
  return Power == 1 ? Digits[Index] : kDark;
}

template <int32_t& Power, auto& Digits, int32_t& KmUnit>
frame::GaugeDef IsdDef(const char* name) {
  return {
      .name = name,
      .sizeMm = 80,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpIsd},
              Icon(kBmpUnitLamp, 20, 60, frame::Shielded<UnitLamp<Power, KmUnit, 1>>, 1, kLit),
              Icon(kBmpUnitLamp + 1, 20, 60, frame::Shielded<UnitLamp<Power, KmUnit, 0>>, 1, kLit),
              Icon(kBmpDigit, 40, 20, frame::Shielded<IsdDigit<Power, Digits, 0>>, 11, kLit),
              Icon(kBmpDigit, 60, 20, frame::Shielded<IsdDigit<Power, Digits, 1>>, 11, kLit),
              Icon(kBmpDigit, 80, 20, frame::Shielded<IsdDigit<Power, Digits, 2>>, 11, kLit),
              Icon(kBmpDigit, 105, 20, frame::Shielded<IsdDigit<Power, Digits, 3>>, 11, kLit),
              Icon(kBmpLight, 0, 0, frame::Shielded<Zero>, 1),
          },
      .hasMouseTable = false,
  };
}

// ---- "KursMP_Select"

double SelectLamp(bool condition, int32_t power) { return condition && power == 1 ? 0.0 : kDark; }
// Each lamp lights only on a powered panel: signal valid, or the glideslope flag, for its
// receiver.
double Nav1SignalLamp(sdk::ElementHeader*) {
  return SelectLamp(Nav1SignalValid == 1, KursMpPult1Power);
}
double Nav1GlideLamp(sdk::ElementHeader*) {
  return SelectLamp(Nav1Token44Flag == 1, KursMpPult1Power);
}
double Nav2SignalLamp(sdk::ElementHeader*) {
  return SelectLamp(Nav2SignalValid == 1, KursMpPult2Power);
}
double Nav2GlideLamp(sdk::ElementHeader*) {
  return SelectLamp(Nav2Token53Flag == 1, KursMpPult2Power);
}

// ---- "KursMP_ZPU1", "KursMP_ZPU2"

template <int32_t& Course, uint32_t Event, int Sign>
int32_t CourseKnob(sdk::PixPoint*, uint32_t flags) {
  // A right click steps 10 degrees, otherwise 1, and the new course is sent at once. For example
  // 355 +10 gives 5. The next ZpuUpdate reads the course back from the token.
  const int32_t step = (flags & sdk::kMouseRightSingle) != 0 ? 10 : 1;
  Course = CourseStep(Course, Sign * step);
  frame::host::trigger_key_event(Event, static_cast<uint32_t>(Course));
  return 1;
}

template <int32_t& Course, auto& Drums, uint32_t Event>
frame::GaugeDef ZpuDef(const char* name) {
  using sdk::kCursorDownArrow, sdk::kCursorUpArrow;
  return {
      .name = name,
      .sizeMm = 150,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpZpu},
              Icon(kBmpLight, 0, 0, frame::Shielded<Zero>, 1),
              Drum(120, 90, frame::Shielded<ItemOf<Drums, 0>>),
              Drum(150, 90, frame::Shielded<ItemOf<Drums, 1>>),
              Drum(180, 90, frame::Shielded<ItemOf<Drums, 2>>),
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(264, 68, 50, 65, kCursorDownArrow, kBothRepeat,
                                frame::Shielded<CourseKnob<Course, Event, -1>>),
              frame::MouseChild(318, 68, 50, 65, kCursorUpArrow, kBothRepeat,
                                frame::Shielded<CourseKnob<Course, Event, 1>>),
              frame::MouseParentEnd(),
          },
  };
}

// ---- "DME"

template <int Index>
double DmeDigit(sdk::ElementHeader*) {
  // Frame 0 with no bus power, 1 when blank, otherwise the digit shifted by 2 and capped at frame
  // 11.
  if (BusPower == 0) return 0.0;
  if (DmeBlank == 1) return 1.0;
  return std::min(DmeDigits[Index] + 2, 11);
}
// The two unit lamps use different lit frames (1 and 2); frame 0 is off.
double DmeNmLamp(sdk::ElementHeader*) { return BusPower == 1 && DmeKmSwitch == 0 ? 1.0 : 0.0; }
double DmeKmLamp(sdk::ElementHeader*) { return BusPower == 1 && DmeKmSwitch == 1 ? 2.0 : 0.0; }

// ---- "DME_2P"

double NoDataFlag(sdk::ElementHeader*) { return Dme2pBlank == 1 ? 0.0 : kDark; }

// ---- distance-source selectors

template <int32_t& Value>
double SelectorFrame(sdk::ElementHeader*) {
  // The horizontal selector shows frame 0, 1 or 2 as the selector value.
  return Value;
}
template <int32_t& Value>
double SelectorFrameV(sdk::ElementHeader*) {
  // The vertical bitmap's frames run the other way: value 0 shows frame 2.
  return 2 - Value;
}

template <int32_t& Value, bool Vertical>
frame::GaugeDef SelectorDef(const char* name) {
  using sdk::kCursorDownArrow, sdk::kCursorUpArrow, sdk::kCursorHand;
  // The click areas keep their size but turn sideways for the vertical selector.
  const int32_t w = Vertical ? 30 : 20;
  const int32_t h = Vertical ? 20 : 30;
  // Three areas side by side, or one above the other.
  constexpr int32_t kOffsets[3] = {0, 22, 45};
  // Places area k at offset 0, 22 or 45 along the selector's long side.
  const auto at = [&](int k) {
    return Vertical ? std::pair{0, kOffsets[k]} : std::pair{kOffsets[k], 0};
  };
  return {
      .name = name,
      .sizeMm = 33,
      .elements = {Icon(
          Vertical ? kBmpSelectorV : kBmpSelector, 0, 0,
          Vertical ? frame::Shielded<SelectorFrameV<Value>> : frame::Shielded<SelectorFrame<Value>>,
          3)},
      .mouse =
          {
              frame::MouseParent(0, 0, Vertical ? 30 : 65, Vertical ? 65 : 30),
              frame::MouseTooltip("DME1-RSBN-DME2 Switch"),
              frame::MouseChild(at(0).first, at(0).second, w, h, kCursorDownArrow,
                                sdk::kMouseLeftSingle, frame::Shielded<SetTo<Value, 0>>),
              frame::MouseChild(at(1).first, at(1).second, w, h, kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<SetTo<Value, 1>>),
              frame::MouseChild(at(2).first, at(2).second, w, h, kCursorUpArrow,
                                sdk::kMouseLeftSingle, frame::Shielded<SetTo<Value, 2>>),
              frame::MouseParentEnd(),
          },
  };
}

}  // namespace

// Each gauge is built once, on the first call, and later calls return the same header.
sdk::GaugeHeader* KursMpPult1Gauge() {
  static frame::Gauge gauge(
      NavPanelDef<false, SORB_kurs_mp_pult1_key_vor, SORB_kurs_mp_pult1_key_avto,
                  SORB_kurs_mp_pult1_key_km>("KursMP_Pult_1"));
  return gauge.header();
}

sdk::GaugeHeader* KursMpPult2Gauge() {
  static frame::Gauge gauge(
      NavPanelDef<true, SORB_kurs_mp_pult2_key_vor, SORB_kurs_mp_pult2_key_avto,
                  SORB_kurs_mp_pult2_key_km>("KursMP_Pult_2"));
  return gauge.header();
}

sdk::GaugeHeader* Isd1Gauge() {
  static frame::Gauge gauge(IsdDef<KursMpPult1Power, Isd1Digits, Isd1KmUnit>("ISD_1"));
  return gauge.header();
}

sdk::GaugeHeader* Isd2Gauge() {
  static frame::Gauge gauge(IsdDef<KursMpPult2Power, Isd2Digits, Isd2KmUnit>("ISD_2"));
  return gauge.header();
}

sdk::GaugeHeader* KursMpSelectGauge() {
  // Built on every call, but the static gauge copies it only on the first call.
  frame::ElementDef hidden = Icon(kBmpLight, 0, 0, frame::Shielded<Zero>, 1);
  hidden.flags |= sdk::kImageHidden;
  static frame::Gauge gauge({
      .name = "KursMP_Select",
      .sizeMm = 150,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpSelect},
              Icon(kBmpLight, 0, 0, frame::Shielded<Zero>, 1),
              hidden,
              Icon(kBmpLamp, 110, 20, frame::Shielded<Nav1SignalLamp>, 1, kLit),
              Icon(kBmpLamp, 150, 20, frame::Shielded<Nav1GlideLamp>, 1, kLit),
              Icon(kBmpLamp, 190, 20, frame::Shielded<Nav2SignalLamp>, 1, kLit),
              Icon(kBmpLamp, 230, 20, frame::Shielded<Nav2GlideLamp>, 1, kLit),
              Icon(kBmpKey, 325, 82, frame::Shielded<ValueOf<SORB_kurs_mp_selekt_key_rsbn>>, 2),
              Icon(kBmpKey, 72, 82, frame::Shielded<ValueOf<SORB_kurs_mp_selekt_key_marsh>>, 2),
              Icon(kBmpKey, 250, 82, frame::Shielded<ValueOf<SORB_kurs_mp_selekt_key_den>>, 2),
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(325, 82, 30, 60, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Toggle<SORB_kurs_mp_selekt_key_rsbn>>),
              frame::MouseChild(72, 82, 30, 60, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Toggle<SORB_kurs_mp_selekt_key_marsh>>),
              frame::MouseChild(250, 82, 30, 60, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<Toggle<SORB_kurs_mp_selekt_key_den>>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

sdk::GaugeHeader* KursMpZpu1Gauge() {
  static frame::Gauge gauge(ZpuDef<Obs1Course, Obs1Drums, kKeyNav1Course>("KursMP_ZPU1"));
  return gauge.header();
}

sdk::GaugeHeader* KursMpZpu2Gauge() {
  static frame::Gauge gauge(ZpuDef<Obs2Course, Obs2Drums, kKeyNav2Course>("KursMP_ZPU2"));
  return gauge.header();
}

sdk::GaugeHeader* DmeGauge() {
  static frame::Gauge gauge({
      .name = "DME",
      .sizeMm = 100,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpDme},
              Icon(kBmpDigit, 60, 120, frame::Shielded<DmeDigit<0>>, 12, kLit),
              Icon(kBmpDigit, 90, 120, frame::Shielded<DmeDigit<1>>, 12, kLit),
              Icon(kBmpDigit, 120, 120, frame::Shielded<DmeDigit<2>>, 12, kLit),
              Icon(kBmpDigit, 155, 120, frame::Shielded<DmeDigit<3>>, 12, kLit),
              Icon(kBmpUnitLamp, 74, 190, frame::Shielded<DmeNmLamp>, 2, kLit),
              Icon(kBmpUnitLamp + 1, 160, 190, frame::Shielded<DmeKmLamp>, 3, kLit),
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(74, 226, 85, 27, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<SetTo<DmeKmSwitch, 0>>),
              frame::MouseChild(74, 263, 85, 27, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                frame::Shielded<SetTo<DmeKmSwitch, 1>>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

// The drums run right to left: element 0, the first drum value, sits furthest right.
sdk::GaugeHeader* Dme2pGauge() {
  static frame::Gauge gauge({
      .name = "DME_2P",
      .sizeMm = 100,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpDme2p},
              Icon(kBmpLight, 0, 0, frame::Shielded<Zero>, 1),
              Drum(170, 120, frame::Shielded<ItemOf<Dme2pDrums, 0>>),
              Drum(140, 120, frame::Shielded<ItemOf<Dme2pDrums, 1>>),
              Drum(110, 120, frame::Shielded<ItemOf<Dme2pDrums, 2>>),
              Drum(80, 120, frame::Shielded<ItemOf<Dme2pDrums, 3>>),
              Icon(kBmpNoData, 100, 180, frame::Shielded<NoDataFlag>, 1),
          },
      .hasMouseTable = false,
  });
  return gauge.header();
}

// Four selector gauges share two selector values: both orientations of the captain's selector
// write SORB_azs_dme_1_2, and both of the copilot's write SORB_azs_dme_1_2_2p.
sdk::GaugeHeader* AzsDme1Dme2Gauge() {
  static frame::Gauge gauge(SelectorDef<SORB_azs_dme_1_2, false>("AZS_DME1_DME2"));
  return gauge.header();
}

sdk::GaugeHeader* AzsDme1Dme2VGauge() {
  static frame::Gauge gauge(SelectorDef<SORB_azs_dme_1_2, true>("AZS_DME1_DME2_V"));
  return gauge.header();
}

sdk::GaugeHeader* AzsDme1Dme22pGauge() {
  static frame::Gauge gauge(SelectorDef<SORB_azs_dme_1_2_2p, false>("AZS_DME1_DME2_2P"));
  return gauge.header();
}

sdk::GaugeHeader* AzsDme1Dme22pVGauge() {
  static frame::Gauge gauge(SelectorDef<SORB_azs_dme_1_2_2p, true>("AZS_DME1_DME2_2P_V"));
  return gauge.header();
}

}  // namespace navcomplex
