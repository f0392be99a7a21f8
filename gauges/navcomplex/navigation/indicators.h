// Situation and bearing indicators: the captain's and the copilot's horizontal situation
// indicators (PNP_Left, PNP_right) with their heading cards, course arrows, deviation and
// glideslope bars, flags, set-heading indexes, drift needles and desired-track counters; the key
// that makes one set heading the master of the other; the two course/bearing indicators (IKU,
// IKU_2P) and the two-needle bearing indicator USH_DB. Each has a per-tick update in the gauge
// group; the element callbacks only read what the updates computed. Angles are degrees.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// Heading system: BusPower, TksGa1Heading, TksGa2Heading, TksMk1Heading, TksMk2Heading,
// TksGa1Failed, TksGa2Failed, HostMagneticHeading, K58SelGot, GPS_N1_LBU, GPS_N1_PU_DELTA;
// K58GpsSource. Panels: TksGa1PowerSwitch, TksGa2PowerSwitch; the power feed's PnpLeftGmkMode,
// PnpRightGmkMode. Receivers: Nav1SignalValid, Nav2SignalValid, Nav1IsLocalizer,
// Nav2IsLocalizer, Nav1Token44Flag, Nav1Token, Nav2Token, Nav1GlideToken, Nav1VorBearing,
// Nav2VorBearing, Nav1Token43, Nav2Token52 (1 TO, 2 FROM), the breakers SORB_azs_kurs_mp1,
// SORB_azs_kurs_mp2, SORB_azs_ark_vor_1, SORB_azs_ark_vor_2. Direction finders: Adf1Needle,
// Adf2Needle. Navigation computer: NvuSpeedValid, NvuPowered, NvuCurrentZ (m), NvuTrackRelGyro.
// Doppler: DissFailed, DissDriftAngle. Autopilot: AbsuPowered, AbsuHsiDeviation,
// SORB_absu_pult_perekl (0 the captain's HSI, 2 the copilot's), SORB_stu_kren_rezim,
// SORB_absu_podg_pos; the copilot's selector SORB_pnp_p_perekl (0..4).

// ---- owned; the SORB_ values are saved with the flight under their own names ------------------
// Captain's HSI. NP, NPK, NPG, NPKS, NPKURS, NPGLISS, NPZKINDEX and NPSTRELKA are published as
// named variables by the cockpit variables (the deviations rescaled).
extern int32_t PnpLeftPowered;      // BusPower x the gyro unit 1 power switch copy
extern double PnpLeftHeading;       // the heading input (kept while unpowered)
extern double NP;                   // card
extern double PnpLeftCourseArrow;   // course arrow
extern double PnpLeftCourseTarget;  // what the arrow slews to
extern int32_t NPK, NPG, NPKS;      // course, glideslope and course-system flags (1 shown)
extern double NPKURS, NPGLISS;      // course and glideslope deviations
extern double PnpLeftDrift;         // drift shown
extern double SORB_pnp_l_kurs_zad;  // set heading 0..360
extern double SORB_absu_pnp_l_zpu;  // desired track 0..360
extern int8_t SORB_pnp_l_rezim;     // mode 0..5 (see the source table in the cpp)
extern int32_t PnpLeftToggle;       // the top-left button's toggle; the autopilot clears it
extern double PnpLeftCourseError;   // NP - set heading, -180..180
extern double PnpLeftHeadingError;  // heading - desired track, -180..180
extern double NPZKINDEX;            // set-heading index angle 0..360
extern double NPSTRELKA;            // course arrow angle on the card 0..360
extern int32_t PnpLeftZpuDrums[3];  // desired-track drums: units, tens, hundreds
extern int32_t PnpAuxCounter;       // the second counter's value (37)
extern int32_t PnpAuxDrums[3];      // its drums
// Copilot's HSI, the same set (nothing published).
extern int32_t PnpRightPowered;
extern double PnpRightHeading;
extern double PnpRightCard;
extern double PnpRightCourseArrow;
extern double PnpRightCourseTarget;
extern int32_t PnpRightCourseFlag, PnpRightGsFlag, PnpRightKsFlag;
extern double PnpRightCourseDev, PnpRightGsDev;
extern double PnpRightDrift;
extern double SORB_pnp_p_kurs_zad;
extern double SORB_absu_pnp_p_zpu;
extern int8_t PnpRightMode;  // from the selector SORB_pnp_p_perekl: 0..4 give 5, 3, 1, 2, 0
extern double PnpRightCourseError;
extern double PnpRightHeadingError;
extern double PnpRightIndexAngle;
extern double PnpRightArrowAngle;
extern int32_t PnpRightZpuDrums[3];
// The master set heading: 0 the captain's, 1 the copilot's.
extern int32_t SORB_key_pnp_zk_sel;
// Bearing indicators: cards and needles (degrees), needle sources (1 VOR, 0 ADF).
extern double RMI_KURS, RMI_STRELKA1, RMI_STRELKA2;
extern int32_t SORB_iku_left_key;
extern int32_t SORB_iku_right_key;
extern double Iku2pCard, Iku2pNeedle1, Iku2pNeedle2;
extern int32_t SORB_iku_2p_left_key;
extern int32_t SORB_iku_2p_right_key;
extern double UshDbCardSet;  // not wrapped
extern double UshDbNeedle1, UshDbNeedle2;

// ---- published: the captain's values above as named variables (by the cockpit variables).

// Gauge group, each at its place.
void PnpLeftUpdate();
void PnpRightUpdate();
void IkuUpdate();
void Iku2pUpdate();
void UshDbUpdate();

// ---- formulas -----------------------------------------------------------------------------------
// One tick of a card or course arrow toward `target`: it snaps within 4 degrees, else moves 2.5
// degrees times `powered` the short way. A target that is no number leaves it where it is.
double SlewToward(double angle, double target, int32_t powered);
// The copilot's mode for a selector position: 0, 1, 2, 3, 4 give 5, 3, 1, 2, 0.
int8_t CopilotMode(int selector);
// A set heading or desired track stepped by `delta`, brought back into 0..360 by one 360.
double KnobAngleStep(double angle, double delta);

sdk::GaugeHeader* PnpLeftGauge();
sdk::GaugeHeader* PnpRightGauge();
sdk::GaugeHeader* KeyPnpZkSelGauge();
sdk::GaugeHeader* IkuGauge();
sdk::GaugeHeader* Iku2pGauge();
sdk::GaugeHeader* UshDbGauge();

}  // namespace navcomplex
