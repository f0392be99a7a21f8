// Every gauge of the module, in the order of the linkage record.
#pragma once

#include <array>

#include "sdk/panels.h"

namespace navcomplex {

sdk::GaugeHeader* PkpSmoothGauge();
sdk::GaugeHeader* AzsAvarLightGauge();
sdk::GaugeHeader* VirtNavGauge();
sdk::GaugeHeader* AzsDissPitGauge();
sdk::GaugeHeader* AzsDissSushaGauge();
sdk::GaugeHeader* AzsDissRezimGauge();
sdk::GaugeHeader* SvsControlGauge();
sdk::GaugeHeader* AzsSvsPitGauge();
sdk::GaugeHeader* AzsSvsObogrGauge();
sdk::GaugeHeader* UsvpGauge();
sdk::GaugeHeader* NvuV52Pult1Gauge();
sdk::GaugeHeader* NvuV52Pult2Gauge();
sdk::GaugeHeader* NvuV52DopPultGauge();

using GaugeHeaderFn = sdk::GaugeHeader* (*)();

inline constexpr std::array kGaugeList = {
    &PkpSmoothGauge,
    &AzsAvarLightGauge,
    // Route files and data-entry panel.
    &VirtNavGauge,
    // Doppler and air-data sensors, and the speed indicator.
    &AzsDissPitGauge,
    &AzsDissSushaGauge,
    &AzsDissRezimGauge,
    &SvsControlGauge,
    &AzsSvsPitGauge,
    &AzsSvsObogrGauge,
    &UsvpGauge,
    // Navigation-computer coordinate counters.
    &NvuV52Pult1Gauge,
    &NvuV52Pult2Gauge,
    &NvuV52DopPultGauge,
};

}  // namespace navcomplex
