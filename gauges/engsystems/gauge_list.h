// Every gauge of the module, in the order of the linkage record. The gauges join with the
// systems that own them.
#pragma once

#include <array>

#include "apu/apu.h"
#include "electrical.h"
#include "fuel/fuel_panel.h"
#include "sdk/panels.h"

namespace engsystems {

using GaugeHeaderFn = sdk::GaugeHeader* (*)();

inline constexpr std::array<GaugeHeaderFn, 3> kGaugeList = {
    &ElecPanelGauge,
    &FuelPanelGauge,
    &ApuPanelGauge,
};

}  // namespace engsystems
