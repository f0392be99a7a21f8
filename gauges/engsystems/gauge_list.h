// Every gauge of the module, in the order of the linkage record. The gauges join with the
// systems that own them.
#pragma once

#include <array>

#include "electrical.h"
#include "sdk/panels.h"

namespace engsystems {

using GaugeHeaderFn = sdk::GaugeHeader* (*)();

inline constexpr std::array<GaugeHeaderFn, 1> kGaugeList = {
    &ElecPanelGauge,
};

}  // namespace engsystems
