// Communication radios and intercom: the two VHF control heads ("COM_1_fr", "COM_2_fr") show
// the simulator's COM 1 and COM 2 frequencies and tune them through the simulator's radio keys
// while a battery feeds them; the intercom panel ("SPU_Pult") chooses the navigation station
// identifiers the crew hears and, at two positions, selects a radio through simulator keys.
#pragma once

#include <array>
#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ------------------------------------------------------------------
// XchgAnyBatteryOn (cockpit variables); the breakers SORB_azs_ukv_1, SORB_azs_ukv_2, the intercom
// switch SORB_fice_spu and the pointer switches SORB_azs_ark_vor_1, SORB_azs_ark_vor_2 (1 VOR,
// 0 ADF); KursMpPult1Power, KursMpPult2Power (VOR/ILS receivers); Adf1Powered, Adf2Powered,
// Adf1LoopNull, Adf2LoopNull (direction finders). Host tokens 23 and 870: the COM 1 and COM 2
// frequencies as four BCD digits (0x1802 is 118.02).

// ---- owned; none saved ------------------------------------------------------------------------
extern int32_t Com1Powered;  // 1: the radio's breaker and any battery on
extern int32_t Com2Powered;
// The frequency word as last read (a value that is no whole number keeps the previous one) and
// its digits d3, d2, d1, d0 with the fifth digit (5 after a last digit 2 or 7, else 0).
extern uint32_t Com1FrequencyBcd, Com2FrequencyBcd;
extern int32_t Com1Digits[5], Com2Digits[5];
extern int32_t Com1SwitchA, Com1SwitchB;  // only shown: A starts 1, B starts 0
extern int32_t Com2SwitchA, Com2SwitchB;
extern int8_t SpuSelector;  // six-position selector 0..5, starts 1
extern int32_t SpuToggle1;
extern int32_t SpuToggle2;

// ---- published: none. Key events: the radio knobs (COM 1 0x10064..0x10067, COM 2 0x10384,
// 0x10385, 0x10386, 0x10388), the intercom's identifiers 0x10137, 0x10138, 0x1013B, 0x10400 each
// tick, its selections 0x1039F (position 2) and 0x103A0 (position 0) each tick, and 0x10343 from
// toggle 1.

// Gauge group: the radios (after "USH_DB"), then the intercom (after the DME indicators).
void Com1FrUpdate();
void Com2FrUpdate();
void SpuPultUpdate();

sdk::GaugeHeader* Com1FrGauge();
sdk::GaugeHeader* Com2FrGauge();
sdk::GaugeHeader* SpuPultGauge();

// ---- formulas -----------------------------------------------------------------------------------
// The digits d3, d2, d1, d0 of a four-digit BCD word and the fifth digit.
std::array<int32_t, 5> ComDigits(uint32_t bcd);

// The intercom's identifier keys of one tick, with their values, in the order they are sent.
struct SpuInputs {
  int32_t power = 0;  // SORB_fice_spu
  int selector = 1;
  int32_t pointer1 = 0, pointer2 = 0;  // 1 VOR, 0 ADF
  int32_t nav1Power = 0, nav2Power = 0;
  int32_t adf1Powered = 0, adf2Powered = 0;
  int32_t adf1LoopNull = 0, adf2LoopNull = 0;
};
struct SpuKey {
  uint32_t key;
  uint32_t value;
};
// The four identifier keys (0x10137, 0x10138, 0x1013B, 0x10400), then 0x1039F or 0x103A0 when
// the selector stands at 2 or 0; `count` says how many of `keys` hold.
struct SpuKeys {
  std::array<SpuKey, 5> keys{};
  int count = 0;
};
SpuKeys SpuIdentifierKeys(const SpuInputs& in);

}  // namespace navcomplex
