// The named cockpit variables that the virtual cockpit's animated parts and outside panel gauges
// read, and the module's side of the data exchanger: once per tick the module writes its
// instrument and switch values into the named variables and its slots, and reads the power and
// battery slots of the engineering-systems module, which its systems test on the next tick.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// The sources of the named variables and slots, each from its owner's header; the
// booster guard ABSU_BUST_KRY, the heading system's TksGa1Heading, TksGa2Heading, TksMk1Heading,
// TksMk2Heading and BusPower; host tokens 60 (on ground), 61 (indicated airspeed, knots), 318,
// 322 and 551.

// ---- owned
// --------------------------------------------------------------------------------------- Power
// inputs from the exchanger, 0 or 1, read at the end of a tick for the next: slot 109 (main DC
// power), 110, 111, 112, 113 (36 V AC buses 8, 7, 6, 5), 114, 115 (AC buses 2 and 0). A read the
// exchanger refuses (busy, inactive) keeps the previous value, 0 before any good read.
extern int32_t InDcPower;
extern int32_t InBus8Powered;
extern int32_t InBus7Powered;
extern int32_t InBus6Powered;
extern int32_t InBus5Powered;
extern int32_t InBus2Powered;
extern int32_t InBus0Powered;
extern int32_t InBatteryOn[4];           // slots 0..3, batteries 1..4, kept the same way
extern int32_t XchgAnyBatteryOn;         // 1 when any battery is on
extern int32_t XchgAbsuLatch;            // slot 88, latched on the ground with the engines running
extern int32_t KlappfensterLastWritten;  // side-window request last written, 0 at start
extern int32_t CockpitVarIds[75];        // ids of the named variables, in creation order

// ---- published ---------------------------------------------------------------------------------
// 75 named variables, created in this order (written each tick unless said otherwise):
// "NVU_V52_Z", "NVU_V52_S", "BUSTERCOVER", "SWITCH_BUSTER1" .. "3", "CUSTOM_BANK" and
// "CUSTOM_PITCH" (not written here), "Dir_gliss" (-28..0), "Dir_kurs" (0..28), "INDEX_BANK",
// "INDEX_GLISS" (-14.2..14.2), "INDEX_SPEED", "INDEX_KURS" (-16..16), "ROTATE_PITCH",
// "BLENK_KURS", "BLENK_GLISS", "BLENK_AG", "SLIP_BALL" (0), "NP", "NPZK", "NPZKINDEX", "NPZADKURS",
// "NPSTRELKA", "NPGLISS" (0..100), "NPKURS" (0..100), "NPK", "NPG", "NPKS", "CUSTOM_ALTITUDE",
// "CUSTOM_PRESSURE", "CUSTOM_UVIDALTITUDE", "CUSTOM_UVIDPRESSURE", "AT", "US", "RMI_KURS",
// "RMI_STRELKA1", "RMI_STRELKA2", "RMI_SWITCH1", "RMI_SWITCH2", "CustomCG" (0, 3, 6),
// "STABCOVER", "STAB_MANUAL" (0, 5, 10), "vbe_str_pos", "vbe_on", "PN5_SELECTOR",
// "PN5_PODGNAV", "PN5_PODGPOS", "PN5_DIRECT", "PU_TURN", "PU_STABKREN", "PU_STABPITCH",
// "KOLONKA_POS", "SHTURVAL_POS", "RV5_ALT_M", "RV5_INDEX_M", "RV5_BLENK", "AUASP_ALPHA",
// "AUASP_SEKTOR", "AUASP_N", "AUASP_N_P", "AUASP_N_M", "AZS_FARY_FUZ_REZIM",
// "AZS_FARY_KR_REZIM", "AZS_FARY_FUZ", "AZS_FARY_KR", "AZS_FARY_POL", "AZS_STOYKA",
// "AZS_STOYKA_UGOL", "AZS_STOYKA_KR", "AZS_STOYKA_UGOL_KR", "RV_5M_VC_LAMP", "AUASP_VC_LAMP",
// "KlappfensterAgree" (written when the request changes), "CUSTOM_EUP" (not written here).
// Exchanger slots written each tick: 27..40, 42..45, 47..50, 52..54, 56, 57, 59, 61, 62, 64,
// 65, 69, 87, 88, 89, 101 (frame/exchanger_slots.h names them).

// Creates the named variables and keeps their ids (module initialisation, through VcVarsInit).
void CockpitVarsCreate();
// Once per tick, held or not, after the systems and gauges of the tick: the spoiler handle token,
// the named variables, the bindings, the exchanger output, the exchanger input, the spoiler step.
void VcVarsUpdate();

// ---- formulas
// -------------------------------------------------------------------------------------
double DirGlissValue(double pitchCommand, bool glideAbsent, bool testActive);
double DirKursValue(double rollCommand, bool localizerAbsent, bool testActive);
double IndexGlissValue(double glideIndex);
double IndexSpeedValue(int32_t autothrottleOn, double speedIndex);
double IndexKursValue(double courseIndex);
double BlenkAgValue(int32_t indicatorOn, int32_t pulse, int32_t testSwitch, int32_t gyroFailed);
double NpGlissValue(double deviation);
double NpKursValue(double deviation);
// The airspeed indicator's reading of token 61: knots as km/h, within 125..1000.
double IndicatedAirspeed(double knots);
double AirspeedNeedleValue(double kmh);
double StabModeValue(int32_t selector);
double StabManualValue(int32_t position);
double LoadFactorNeedleValue(double g);
// Slot 57: 0, 1 or 2 when both landing-light selectors stand there, else -1.
double LandingLightsPosition(int32_t wing, int32_t fuselage);
// Slot 87: 1 when gyro 2 and both corrected headings each lie within 0.5 degree of gyro 1,
// compared the short way round, so 359.9 and 0.1 agree.
double HeadingsAgree(double gyro1, double gyro2, double mag1, double mag2);
// Slot 89: the band of token 318 x 5.5 / 16384.
double Token318Band(double token318);
// A power or battery slot's reading: the slot's value truncated, or, when the exchanger refused
// the read or the value is no integer, the previous reading.
int32_t PowerReading(double slotValue, int32_t previous);

}  // namespace navcomplex
