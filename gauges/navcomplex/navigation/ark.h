// Automatic direction finders: two receivers, each with its control panel ("ARK15_1_Pult",
// "ARK15_2_Pult") of two preset channels on digit wheels, a channel switch, a mode knob (off,
// compass, antenna, loop) and a loop button. Once per tick the simulator's ADF 1 and ADF 2 are
// kept on the working channel of each panel and each needle angle is formed from the bearing to
// the station: a slow wander without a station, a small oscillation with one, turned by hand
// with the loop button, and in loop mode a flag while the loop stands on the station.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// Power: InDcPower, InBus7Powered (receiver 1), InBus5Powered (receiver 2), read from the
// exchanger at the end of the previous tick. Host tokens 1 (tick counter) and 604 (simulation
// time, s); aircraft variables 486 "radian" (ADF bearing), 480 and 481 "Frequency BCD16" (ADF
// frequency and its extension), 485 "number" (ADF signal), index 1 and 2.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int8_t SORB_ark_1_vkl;  // mode: 0 off, 1 compass, 2 antenna, 3 loop
extern int8_t SORB_ark_2_vkl;
extern int32_t SORB_t_ark_1_key;  // channel switch: 0 left, 1 right
extern int32_t SORB_t_ark_2_key;
extern int8_t two_ark_1_pult_left_dig_s;   // panel 1 left 414.0 kHz: hundreds 1..16
extern int8_t two_ark_1_pult_left_dig_d;   // tens 0..9
extern int8_t two_ark_1_pult_left_dig_0;   // units and tenths 0..95, steps of 5
extern int8_t two_ark_1_pult_left_dig_dr;  // tenths digit, recomputed every tick
extern int8_t two_ark_1_pult_right_dig_s;  // panel 1 right 200.0 kHz
extern int8_t two_ark_1_pult_right_dig_d;
extern int8_t two_ark_1_pult_right_dig_0;
extern int8_t two_ark_1_pult_right_dig_dr;
extern int8_t two_ark_2_pult_left_dig_s;  // panel 2 left 368.0 kHz
extern int8_t two_ark_2_pult_left_dig_d;
extern int8_t two_ark_2_pult_left_dig_0;
extern int8_t two_ark_2_pult_left_dig_dr;
extern int8_t two_ark_2_pult_right_dig_s;  // panel 2 right 410.0 kHz
extern int8_t two_ark_2_pult_right_dig_d;
extern int8_t two_ark_2_pult_right_dig_0;
extern int8_t two_ark_2_pult_right_dig_dr;
extern int32_t Ark1LoopButton;  // not saved: 1 while the loop button is held
extern int32_t Ark2LoopButton;
// Not saved. The channels in tenths of a kilohertz (1699.5 kHz is 16995) and as the BCD32 word
// the tuning key carries (digits T H tens U t in bits 28..31 down to 12..15), left then right.
extern int32_t Ark1ChannelDecimal[2], Ark2ChannelDecimal[2];
extern uint32_t Ark1ChannelBcd[2], Ark2ChannelBcd[2];
// The simulator's frequency words as last read (aircraft variables 480 and 481, 0..0xFFFF); a
// value that is not a whole number in that range keeps the previous one.
extern int32_t Adf1HostFrequencyWord, Adf1HostFrequencyExt;
extern int32_t Adf2HostFrequencyWord, Adf2HostFrequencyExt;
extern double Adf1Signal, Adf2Signal;  // the simulator's ADF signal
extern double ArkSimSeconds;           // token 604 as read this tick
extern int64_t ArkTick;                // token 1 as read this tick (a refused value keeps it)
extern double Adf1NeedleState;         // degrees, 0 at load; wanders unbounded in compass mode
extern double Adf2NeedleState;

// ---- published ----------------------------------------------------------------------------------
extern int32_t Adf1Powered;  // 1: DC power, bus 7 and the panel 1 mode at least 1
extern int32_t Adf2Powered;  // 1: DC power, bus 5 and the panel 2 mode at least 1
extern double Adf1Bearing;   // the simulator's bearing to the tuned station, degrees 0..360
extern double Adf2Bearing;
extern int32_t Adf1HostFrequency;  // tenths of a kilohertz, decoded from the simulator
extern int32_t Adf2HostFrequency;
extern int32_t Adf1PanelFrequency;  // tenths of a kilohertz, the panel's working channel
extern int32_t Adf2PanelFrequency;
extern double Adf1Needle;  // degrees, read by the bearing indicators
extern double Adf2Needle;
extern int32_t Adf1LoopNull;  // loop mode: 1 within 10 degrees of the bearing or its reciprocal
extern int32_t Adf2LoopNull;

// System group, after the heading system and before the VOR/ILS receivers.
void ArkUpdate();

sdk::GaugeHeader* Ark151PultGauge();
sdk::GaugeHeader* Ark152PultGauge();

// ---- formulas -----------------------------------------------------------------------------------
// A channel's frequency from its wheels (hundreds 1..16, tens 0..9, units 0..95): in tenths of a
// kilohertz and as the BCD32 tuning word.
int32_t ArkDecimalFrequency(int hundreds, int tens, int units);
uint32_t ArkBcd32Frequency(int hundreds, int tens, int units);
// The simulator's frequency word and extension (aircraft variables 480, 481) in tenths of a kHz.
int32_t AdfHostDecimalFrequency(int32_t word, int32_t extension);
// The wheels' steps: hundreds 16 <-> 1, tens 9 <-> 0, units by 5 with 95 <-> 0.
int ArkHundredsStep(int hundreds, int step);
int ArkTensStep(int tens, int step);
int ArkUnitsStep(int units, int step);
// The needle's wander without a station (receiver 1 or 2 at tick k) and its oscillation on a
// station (at simulation time t, s).
double ArkWander(int receiver, int64_t k);
double ArkOscillation(int receiver, double t);
// The loop stands within 10 degrees of the bearing or of its reciprocal.
bool ArkLoopOnStation(double needle, double bearing);

struct AdfStep {
  double needle = 0.0;
  int32_t loopNull = 0;
};
// One tick of a working receiver's needle in mode 1..3 (other modes leave it as it is).
AdfStep AdfNeedleStep(int mode, AdfStep now, double bearing, double signal, bool loopHeld,
                      double wander, double oscillation);

}  // namespace navcomplex
