// Every gauge of the module, in the order of the linkage record.
#pragma once

#include <array>

#include "aux_gauges.h"
#include "fire_panel.h"
#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL auxgauge {

using GaugeHeaderFn = sdk::GaugeHeader* (*)();

// Each position is a slot in Linkage.gauges. module.cpp fills slot i from entry i, ends the list
// with a null after the last entry, and hands entry 0, PpsGauge, to SetGenericRoutineGauge.
inline constexpr std::array kGaugeList = {
    &PpsGauge,           &ItvGauge,
    &AzsItvGauge,        &ZadArdGauge,
    &SsosLampGauge,      &SsosBtn1Gauge,
    &SsosBtn2Gauge,      &SsosBtn3Gauge,
    &EngRTogglGauge,     &ZadSrdTogglGauge,
    &EngOverTogglGauge,  &AzsWingLightsGauge,
    &AzsArdHeatGauge,    &AzsDoorHeatGauge,
    &AzsGearVentGauge,   &So72Gauge,
    &AzsWaterLevelGauge, &AzsWaterPump1Gauge,
    &AzsWaterPump2Gauge, &WaterLamp0Gauge,
    &WaterLamp14Gauge,   &WaterLamp12Gauge,
    &WaterLamp1Gauge,    &WaterLevelCheckGauge,
    &AzsSlivHeatGauge,   &SlivHeatCheckBtnGauge,
    &SlivHeatLampGauge,  &AzsThvostSignalGauge,
    &ThvostCheck1Gauge,  &ThvostCheck2Gauge,
    &ThvostLampGauge,    &BiLampGauge,
    &MessagesGauge,      &TestGauge,
};
// The linkage record is sized by kGaugeList.size(), and this check pins the count at 34, so it
// must change with any gauge added or removed.
static_assert(kGaugeList.size() == 34);

}  // namespace auxgauge
