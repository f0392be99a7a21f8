// The autopilot's tuning panels: "ABSU_PanOtl" (the working coefficients and tuning constants
// scaled in place), "AP_Service" (the coefficient table edited one channel at a time, reloaded
// and saved), "AP_Service_Icon", "ABSU_analog_test" (control wheel and column inputs) and
// "ABSU_demo" (pitch trim, elevator command and column position).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

// ---- read from other systems ----------------------------------------------------------------
// ApGainTable, the working coefficients, the tuning constants, AbsuGainReloadLampTicks (autopilot
// frame); AbsuWheelCopy, AbsuColumnCopy (control wheel and column as the autopilot last copied
// them); SORB_lin_dps_met, AbsuElevatorCmd (pitch channel); KOLONKA_POS (column position).

// ---- owned, none of it saved ----------------------------------------------------------------
extern int8_t ApServiceChannel;         // channel shown on "AP_Service", 0..11
extern int32_t ApServiceHeaderRefresh;  // 1: the next update rebuilds the header text
extern char ApServiceHeader[66];        // the header text of the channel shown
extern int32_t ApServiceSaveRequest;    // 1: the next update saves the table
extern int32_t ApServiceSaveLampTicks;  // 18 after a save that completed, down by one per tick
extern double PanOtlCounter;            // a free value on "ABSU_PanOtl", 0.0 at load
// Spare values of "ABSU_PanOtl", shown and scaled there only (100, 100, 100, 10000, 250, 40).
extern double PanOtlSpare[6];
extern int32_t AbsuDemoVisible;  // 1: "ABSU_demo" shows its strip

// ---- published: key events 0x103CB and 0x103CC (open and close panel window 12800) -----------
inline constexpr uint32_t kKeyPanelWindowOpen = 0x103CB;
inline constexpr uint32_t kKeyPanelWindowClose = 0x103CC;
inline constexpr uint32_t kApServiceWindow = 12800;

// Once per tick in the gauge group.
void ApServiceUpdate();

// ---- formulas --------------------------------------------------------------------------------
// The header text of a channel 0..11 (65 characters); empty for any other.
const char* ApServiceHeaderText(int channel);
// A value truncated toward zero for an integer display, held to the 32-bit range (0 when not a
// number).
int32_t DisplayInt(double value);
// The table as the coefficient file holds it: 80 little-endian doubles, channel-major.
std::string GainFileBytes(std::span<const double> table);

}  // namespace navcomplex
