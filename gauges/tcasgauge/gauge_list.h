// Every gauge of the module, in the order of the linkage record.
#pragma once

#include <array>

#include "frame/module_local.h"
#include "sdk/panels.h"
#include "tcas_display.h"
#include "tcas_panel.h"

namespace VK_MODULE_LOCAL tcasgauge {

using GaugeHeaderFn = sdk::GaugeHeader* (*)();

inline constexpr std::array kGaugeList = {
    &Iva81aGauge,   &Iva81a2pGauge, &Iva81aVcGauge, &Iva81aDopGauge, &TcasPultGauge,
    &AzsVar1Gauge,  &AzsVar2Gauge,  &AzsProcGauge,  &AzsOtvGauge,    &AzsVar1mGauge,
    &AzsVar2mGauge, &AzsProcmGauge, &AzsOtvmGauge,  &DigTestGauge,
};

}  // namespace tcasgauge
