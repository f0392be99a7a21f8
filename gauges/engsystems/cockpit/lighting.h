// The cockpit lighting switches "Podsvet_Pan", "Podsvet_Gau" and "Podsvet_PanKVS". With DC power
// the master update's lighting step turns them into the panel-lighting, gauge-lighting and third
// lighting flags that every gauge of the module reads, and the simulator's panel light follows.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

// ---- read from other systems: nothing; the gauges only toggle their switches.

// ---- owned (off at every module load, not saved) ----------------------------------------------
// The engineer's panel flood lights, the gauge lights, the second panel's lights.
extern int32_t LightSwitchFlood, LightSwitchGauge, LightSwitchPanel;

// ---- published: through the lighting step, QV_PANEL_LIGHT, QV_GAUGE_LIGHT and PanelLight3.

sdk::GaugeHeader* PodsvetPanGauge();
sdk::GaugeHeader* PodsvetGauGauge();
sdk::GaugeHeader* PodsvetPanKvsGauge();

}  // namespace engsystems
