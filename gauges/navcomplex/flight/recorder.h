// Flight-data recorder: the control panel "MSRP_64_Pult" (two recording switches, the guarded
// fast-rate switch, the lamp test, four lamps and nine digit wheels) and the recorder, which
// writes a tab-separated log of 31 flight parameters into "\gauges\vk730m_cfg\MSRP\" below the
// simulator folder while both switches are on and the main DC power is present.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "frame/module_local.h"
#include "setup.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ----------------------------------------------------------------
// InDcPower (cockpit variables, slot 109); TksMk2Heading (heading system); AbsuAvgBank,
// AbsuAvgPitch (vertical gyros); UvoAltitude (altimeters, metres); AbsuRadioAltitude (radio
// altimeter 1, metres, 3000 without a height); AuaspAlpha, AuaspLoadFactor (angle-of-attack
// indicator, previous tick); KOLONKA_POS, SORB_lin_dps_met (pitch channel); AbsuElevatorToken,
// AbsuFlaps, AbsuVsMs, OnGround, AbsuGearHandleZero, UpsPercent (autopilot frame);
// SORB_ap_kren_rezim, SORB_ap_tang_rezim (autopilot modes); SORB_at_rezim (autothrottle panel);
// SpoilerLever (published variables); MarkerOuter, MarkerMiddle, MarkerInner (marker receiver);
// host tokens 1, 3, 4, 5, 61, 71, 72, 604, 626, 627, 638, 783, 784, 786, 795; "msrp_speed_min"
// and "msrp_one_file" of section "system" of "vk730_gau.cfg".

// ---- owned; the SORB_ values are saved with the flight under their own names ----------------
extern int32_t SORB_msrp_key_1;  // recording switches, 0/1
extern int32_t SORB_msrp_key_2;
extern int32_t SORB_msrp_key_3;   // guarded fast-rate switch
extern int8_t SORB_msrp_pult_n0;  // digit wheels 0..9, left to right
extern int8_t SORB_msrp_pult_n1;
extern int8_t SORB_msrp_pult_n2;
extern int8_t SORB_msrp_pult_n3;
extern int8_t SORB_msrp_pult_n4;
extern int8_t SORB_msrp_pult_n5;
extern int8_t SORB_msrp_pult_n6;
extern int8_t SORB_msrp_pult_n7;
extern int8_t SORB_msrp_pult_n8;

// Panel state, not saved.
extern int32_t MsrpCoverOpen;   // fast-rate switch cover, 0 closed / 1 open
extern int32_t MsrpCoverTimer;  // ticks until the cover closes by itself
extern int32_t MsrpTestTimer;   // ticks the lamp test still lights the lamps

// Configuration.
extern double MsrpSpeedMin;  // km/h; rows only above it (100)
extern int32_t MsrpOneFile;  // 1: every recording into "msrp.txt"; else one file per recording

// Recorder state, not saved.
extern int32_t MsrpFileOpen;              // 0/1
extern char MsrpFileName[kPathSize];      // the open (or last tried) log's path
extern int32_t MsrpPower;                 // copy of InDcPower made at the start of each update
extern int32_t MsrpActive;                // both switches on, log open and power present
extern int32_t MsrpPeriod;                // ticks between rows: 3, 9, 18 or 54
extern int32_t MsrpLowAltitude;           // low-altitude phase, 300/350 m hysteresis
extern int32_t MsrpSampleCounter;         // ticks counted towards the next row
extern int32_t MsrpRowDue;                // 0/1
extern double MsrpElapsed;                // simulation seconds since the log was opened
extern double MsrpLastSampleTime;         // simulation seconds of the last row
extern int32_t MsrpRowCount;              // rows since the headers were last written at the top
extern double MsrpTickPrevious;           // token 1 of the previous update
extern double MsrpSimTimePrevious;        // token 604 of the previous update
extern int32_t MsrpBlink15, MsrpBlink16;  // blink counters, modulo 15 and 16
extern int32_t MsrpLampA, MsrpLampB, MsrpPowerLamp;
extern int32_t MsrpHour, MsrpMinute, MsrpSecond;  // host clock, tokens 3, 4, 5 truncated
extern int64_t MsrpFileEnd;                       // bytes of the open log
extern int64_t MsrpWritePos;                      // where the next row goes

// ---- published: exchanger slot 28 (XchgMsrpRecording, written by the cockpit variables).

void MsrpInit();
// Once per tick in the system group, after the VOR/ILS receivers, before the instrument power
// feed.
void MsrpUpdate();
void MsrpClose();
// Once per tick in the gauge group: the cover and lamp-test timers.
void MsrpPultUpdate();

// ---- formulas --------------------------------------------------------------------------------
// The el_time field: the value with 22 significant digits in plain decimal, trailing zeros of
// the fraction dropped while the point stays, cut to 11 characters ("12.", "123.4500000",
// "0.055000000"). Written from the value's exact binary expansion, so every build gives the same
// characters.
std::string ElapsedText(double seconds);

// The values of one row, in column order.
struct MsrpRow {
  double elapsed = 0.0;
  int32_t hour = 0, minute = 0, second = 0;
  double heading = 0.0, bank = 0.0, pitch = 0.0, altBar = 0.0, altRadio = 0.0, iasKmh = 0.0,
         vs = 0.0, alpha = 0.0, ny = 0.0, column = 0.0, elevator = 0.0, trim = 0.0,
         stabilizer = 0.0, elevatorPos = 0.0, rudderPos = 0.0, flaps = 0.0, cog = 0.0, n1 = 0.0,
         n2 = 0.0, fuelFlow = 0.0, latitude = 0.0, longitude = 0.0;
  int32_t onGround = 0, apRoll = 0, apPitch = 0, at = 0, gear = 0, spoilers = 0, markers = 0;
};
// One row: 31 fields, each followed by a tab, then CR LF.
std::string MsrpRowText(const MsrpRow& row);
// The three header lines and the empty line after them, for wheels 0 to 8.
std::string MsrpHeaderText(const int8_t (&wheels)[9]);
// The base name of a per-recording log: wheels 4, 2, 3, 0, 1, 5, 6, 7, 8 as "%1d_%1d%1d_..."
std::string MsrpBaseName(const int8_t (&wheels)[9]);
// The row period in ticks by the first-match rule.
int32_t MsrpPeriodOf(int32_t fastSwitch, double radioAltitude, double iasKmh, int32_t lowAltitude,
                     double flaps);
// The low-altitude hysteresis: above 350 m off, below 300 m on, between kept.
int32_t MsrpLowAltitudeOf(double radioAltitude, int32_t previous);

}  // namespace navcomplex
