// Every gauge of the module, in the order of the linkage record.
#pragma once

#include <array>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL soundgauge {

// The check-card sheet and the information window; their elements and mouse areas come with the
// checklist.
sdk::GaugeHeader* Vk730CheckCardsGauge();
sdk::GaugeHeader* Vk730InfoGauge();

using GaugeHeaderFn = sdk::GaugeHeader* (*)();

inline constexpr std::array kGaugeList = {&Vk730CheckCardsGauge, &Vk730InfoGauge};

}  // namespace soundgauge
