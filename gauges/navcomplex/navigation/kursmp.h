// VOR/ILS receivers and DME: the simulator's two NAV radios tuned by key events from the two
// KursMP panels, their signal, localizer, glideslope and marker flags gated by the receivers'
// power, the course selectors, and the simulator's DME distances smoothed for two distance
// displays (ISD_1, ISD_2) and two DME indicators (DME, DME_2P), each crew side choosing DME 1,
// the short-range navigation range or DME 2.
#pragma once

#include <array>
#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// InDcPower, InBus5Powered, InBus6Powered (exchanger, cockpit variables); BusPower (heading
// system); the receiver breakers SORB_azs_kurs_mp1, SORB_azs_kurs_mp2; RsbnRange (m) and
// RsbnRangeMissing (short-range navigation). Host tokens 24 and 27 (NAV frequencies, BCD), 31 and
// 35 (DME distances, NM, -1.0 without one), 40, 50 (course deviations), 41 (glideslope
// deviation), 42 and 51 (bit 1: tuned to a localizer), 43 and 52 (1 TO, 2 FROM, 0 no signal), 44
// and 53 (glideslope available), 45 and 54 (courses of the selectors), 59 and 550 (VOR
// bearings), 354 (marker: 1 outer, 2 middle, 3 inner), 551 (speed) and 604 (simulation seconds).

// ---- owned; the SORB_ values are saved with the flight under their own names ------------------
// Receivers, refreshed every tick (0/1 unless said).
extern int32_t KursMp1Powered;            // InDcPower, InBus5Powered and the receiver 1 breaker
extern int32_t KursMp2Powered;            // InDcPower, InBus6Powered and the receiver 2 breaker
extern int32_t Nav1Token42, Nav2Token51;  // the last readable values of tokens 42 and 51
extern int8_t Nav1IsLocalizer, Nav2IsLocalizer;
extern int32_t Nav1Token43, Nav2Token52;  // tokens 43 and 52: 1 TO, 2 FROM
extern int32_t Nav1SignalValid, Nav2SignalValid;
extern int32_t Nav1VorValid, Nav2VorValid, Nav1LocValid;
extern int32_t Nav1Token44Flag, Nav1Token44On, Nav2Token53Flag;  // glideslope available
extern int32_t MarkerBeacon;  // token 354 as last read: 0 none, 1 outer, 2 middle, 3 inner
extern int32_t MarkerOuter;
extern int32_t MarkerMiddle;
extern int32_t MarkerInner;
extern double Nav1Token, Nav2Token;            // course deviations, tokens 40 and 50
extern double Nav1GlideToken;                  // glideslope deviation, token 41
extern double Nav1VorBearing, Nav2VorBearing;  // degrees; kept without a VOR signal
extern int32_t NavBearingPower;                // BusPower at the end of the previous tick
// DME: distances (m; the raw token without one) and their validity.
extern double Dme1Distance, Dme2Distance;
extern int32_t Dme1Valid, Dme2Valid;
// Per crew side: selected distance and validity, shown distance (m, never below 1.0), the last
// selected distance, the per-tick rate (-5..5) and catch-up (-550..550) and the ticks since the
// selected distance last changed.
extern double DmeCaptSelDistance, DmeCopSelDistance;
extern int32_t DmeCaptSelValid, DmeCopSelValid;
extern double DmeCaptShown, DmeCopShown;
extern double DmeCaptLastSel, DmeCopLastSel;
extern double DmeCaptRate, DmeCopRate;
extern double DmeCaptCatchUp, DmeCopCatchUp;
extern int32_t DmeCaptTicks, DmeCopTicks;
extern double DmeGroundSpeed;         // token 551 x 1.09728
extern int32_t DmeIntegrateFlag;      // 0 after a tick in which token 604 did not move
extern double DmeSimSecondsPrevious;  // token 604 (s) as read at the previous tick
// Panels: NAV 1 frequency as four digits (1050: 110.50 MHz; not saved), NAV 2's (saved), the
// change flags, the panel keys (0/1).
extern uint32_t Nav1PanelFrequency;
extern uint32_t SORB_kurs_pult_chastota_2;
extern int32_t Nav1FreqChanged, Nav2FreqChanged;
extern int32_t SORB_kurs_mp_pult1_key_vor;
extern int32_t SORB_kurs_mp_pult1_key_avto;  // locks the frequency knobs
extern int32_t SORB_kurs_mp_pult1_key_km;    // 1 km, 0 nautical miles on the distance displays
extern int32_t SORB_kurs_mp_pult2_key_vor;
extern int32_t SORB_kurs_mp_pult2_key_avto;
extern int32_t SORB_kurs_mp_pult2_key_km;
extern int32_t SORB_kurs_mp_selekt_key_rsbn;  // selector panel keys, 0/1 (images only)
extern int32_t SORB_kurs_mp_selekt_key_den;
extern int32_t SORB_kurs_mp_selekt_key_marsh;
extern int32_t KursMpPult1Power, KursMpPult2Power;      // BusPower x the receiver breaker
extern int32_t Nav1PanelDigits[4], Nav2PanelDigits[4];  // thousands, hundreds, tens, units
// Course selectors: the courses read back from tokens 45 and 54 (degrees) and their drums
// (hundreds, tens, units).
extern int32_t Obs1Course, Obs2Course;
extern int32_t Obs1Drums[3], Obs2Drums[3];
// Distance displays and indicators: each side's source (0 DME 1, 1 RSBN, 2 DME 2), the DME
// indicator's unit switch (1 km, 0 NM), the digits (hundreds, tens, units, tenths; 10 blank),
// the unit lamps, the values shown and the drums of DME_2P (tenths first).
extern int32_t SORB_azs_dme_1_2;
extern int32_t SORB_azs_dme_1_2_2p;
extern int32_t DmeKmSwitch;
extern int32_t Isd1Digits[4], Isd2Digits[4];
extern int32_t Isd1KmUnit, Isd2KmUnit;  // 1 km, 0 NM
extern int32_t DmeValue, DmeBlank, DmeDigits[4];
extern int32_t Dme2pValue, Dme2pBlank, Dme2pDrums[4];

// ---- published: nothing by name; the flags above are read by the indicators, the autopilot, the
// annunciators, the recorder and the marker tones.

// Key events sent: NAV 1 and 2 frequencies (BCD), courses of selectors 1 and 2.
inline constexpr uint32_t kKeyNav1Frequency = 0x100AC;
inline constexpr uint32_t kKeyNav2Frequency = 0x100AD;
inline constexpr uint32_t kKeyNav1Course = 0x100B4;
inline constexpr uint32_t kKeyNav2Course = 0x100B5;

// System group, after the heading system and the direction finders.
void KursMpUpdate();
// Gauge group, in this order.
void KursMpPult1Update();
void KursMpPult2Update();
void Isd1Update();
void Isd2Update();
void KursMpZpu1Update();
void KursMpZpu2Update();
void DmeUpdate();
void Dme2pUpdate();

// ---- formulas -----------------------------------------------------------------------------------
// A panel frequency of four decimal digits as the simulator's BCD word (1050 -> 0x1050), and
// back.
uint32_t FrequencyToBcd(int32_t frequency);
int32_t BcdToFrequency(uint32_t bcd);
// The knob steps of a panel frequency: +-1 MHz within 108..117, +-0.05 within .00...95 without a
// carry; the frequency unchanged where a step stops.
int32_t FrequencyStep(int32_t frequency, int megahertz, int hundredths);
// A course selector's step of `delta` degrees: 359 + 1 is 360, 360 + 1 is 1, 0 - 1 is 359.
int32_t CourseStep(int32_t course, int32_t delta);
// One tick of a crew side's distance smoothing over its state.
struct DmeSmoothing {
  double& selected;
  int32_t& valid;
  double& shown;
  double& lastSelected;
  double& rate;
  double& catchUp;
  int32_t& ticks;
};
void DmeSmoothStep(const DmeSmoothing& s, double groundSpeed, int32_t integrate);
// The digits of a distance display for v tenths-of-a-thousand units (metres for km): hundreds,
// tens, units and tenths.
std::array<int32_t, 4> DistanceDigits(int64_t v);

sdk::GaugeHeader* KursMpPult1Gauge();
sdk::GaugeHeader* KursMpPult2Gauge();
sdk::GaugeHeader* Isd1Gauge();
sdk::GaugeHeader* Isd2Gauge();
sdk::GaugeHeader* KursMpSelectGauge();
sdk::GaugeHeader* KursMpZpu1Gauge();
sdk::GaugeHeader* KursMpZpu2Gauge();
sdk::GaugeHeader* DmeGauge();
sdk::GaugeHeader* Dme2pGauge();
sdk::GaugeHeader* AzsDme1Dme2Gauge();
sdk::GaugeHeader* AzsDme1Dme2VGauge();
sdk::GaugeHeader* AzsDme1Dme22pGauge();
sdk::GaugeHeader* AzsDme1Dme22pVGauge();

}  // namespace navcomplex
