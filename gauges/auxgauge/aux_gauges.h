// The auxiliary module's gauges other than PPS (fire_panel.h): the elapsed-time counter, the
// cabin-pressure setter, the SSOS unit, the panel-window toggles, the breakers, the transponder
// control unit SO72, the water, drain-heating and tail-signal lamps and checks, the light strip,
// the crew messages and the brake-temperature display. They show the top panel's state
// (top_panel.h) and change it through their mouse functions.
//
// Reads from other systems: the snapshot (token 38 for the transponder digits, token 641 for
// "test").
// Owns (0/1 unless said):
//   ItvCover             the counter buttons' cover, 1 (closed) at load
//   ItvButton[4]         the counter's buttons held: hours tens, hours units, minutes tens, units
//   ItvClicked           the counter buttons' shared played-click flag
//   SO72Switch           the transponder unit's switch (nothing else reads it)
//   SO72TestButton       its test button held
//   SsosButton[3]        the SSOS buttons held        SsosClicked[3]   their played clicks
//   WaterCheckButton     DrainCheckButton             TailCheckButton[2]   check buttons held
//   WaterCheckClicked    DrainCheckClicked            TailCheckClicked[2]
// Publishes: panel_window_toggle of 1271, 11240, 11241, 12100 and 12200; send_key_event
// 0x10073 to 0x10076 (transponder digits).
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL auxgauge {

inline constexpr uint32_t kKeyXpndrThousandsInc = 0x10073;  // then hundreds, tens, ones

extern int32_t ItvCover;
extern int32_t ItvButton[4];
extern int32_t ItvClicked;
extern int32_t SO72Switch;
extern int32_t SO72TestButton;
extern int32_t SsosButton[3];
extern int32_t SsosClicked[3];
extern int32_t WaterCheckButton, WaterCheckClicked;
extern int32_t DrainCheckButton, DrainCheckClicked;
extern int32_t TailCheckButton[2], TailCheckClicked[2];

sdk::GaugeHeader* ItvGauge();
sdk::GaugeHeader* AzsItvGauge();
sdk::GaugeHeader* ZadArdGauge();
sdk::GaugeHeader* SsosLampGauge();
sdk::GaugeHeader* SsosBtn1Gauge();
sdk::GaugeHeader* SsosBtn2Gauge();
sdk::GaugeHeader* SsosBtn3Gauge();
sdk::GaugeHeader* EngRTogglGauge();
sdk::GaugeHeader* ZadSrdTogglGauge();
sdk::GaugeHeader* EngOverTogglGauge();
sdk::GaugeHeader* AzsWingLightsGauge();
sdk::GaugeHeader* AzsArdHeatGauge();
sdk::GaugeHeader* AzsDoorHeatGauge();
sdk::GaugeHeader* AzsGearVentGauge();
sdk::GaugeHeader* So72Gauge();
sdk::GaugeHeader* AzsWaterLevelGauge();
sdk::GaugeHeader* AzsWaterPump1Gauge();
sdk::GaugeHeader* AzsWaterPump2Gauge();
sdk::GaugeHeader* WaterLamp0Gauge();
sdk::GaugeHeader* WaterLamp14Gauge();
sdk::GaugeHeader* WaterLamp12Gauge();
sdk::GaugeHeader* WaterLamp1Gauge();
sdk::GaugeHeader* WaterLevelCheckGauge();
sdk::GaugeHeader* AzsSlivHeatGauge();
sdk::GaugeHeader* SlivHeatCheckBtnGauge();
sdk::GaugeHeader* SlivHeatLampGauge();
sdk::GaugeHeader* AzsThvostSignalGauge();
sdk::GaugeHeader* ThvostCheck1Gauge();
sdk::GaugeHeader* ThvostCheck2Gauge();
sdk::GaugeHeader* ThvostLampGauge();
sdk::GaugeHeader* BiLampGauge();
sdk::GaugeHeader* MessagesGauge();
sdk::GaugeHeader* TestGauge();

// ---- plain functions ---------------------------------------------------------------------------

// The setter's step for a click on an arrow (down: -1; up: +1), left or right button: the new
// setting, or the old one where the step is not allowed.
float SetterStep(float setting, int direction, bool right);
// Digit `place` (0 thousands .. 3 ones) of a transponder code of four 4-bit digits.
int32_t TransponderDigit(double code, int place);

}  // namespace auxgauge
