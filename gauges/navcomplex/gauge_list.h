// Every gauge of the module, in the order of the linkage record.
#pragma once

#include <array>

#include "sdk/panels.h"

namespace navcomplex {

sdk::GaugeHeader* PkpSmoothGauge();
sdk::GaugeHeader* AzsAvarLightGauge();

using GaugeHeaderFn = sdk::GaugeHeader* (*)();

inline constexpr std::array kGaugeList = {
    &PkpSmoothGauge,
    &AzsAvarLightGauge,
};

}  // namespace navcomplex
