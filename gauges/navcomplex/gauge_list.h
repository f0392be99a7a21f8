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
sdk::GaugeHeader* NvuV51PultGauge();
sdk::GaugeHeader* NvuV140PultGauge();
sdk::GaugeHeader* NvuV57PultGauge();
sdk::GaugeHeader* UgolKartyGauge();
sdk::GaugeHeader* Ip3PultGauge();
sdk::GaugeHeader* NvuTablo1Gauge();
sdk::GaugeHeader* NvuTablo1bGauge();
sdk::GaugeHeader* NvuTablo1cGauge();
sdk::GaugeHeader* NvuTablo1dGauge();
sdk::GaugeHeader* NvuTablo1eGauge();
sdk::GaugeHeader* NvuTablo1fGauge();
sdk::GaugeHeader* NvuTablo1gGauge();
sdk::GaugeHeader* NvuTabloSnsGauge();
sdk::GaugeHeader* RsbnPpdaGauge();
sdk::GaugeHeader* RsbnPultGauge();
sdk::GaugeHeader* RsbnPult2Gauge();
sdk::GaugeHeader* AzsRsbnVklGauge();
sdk::GaugeHeader* AzsRsbnVklMGauge();
sdk::GaugeHeader* AzsRsbnOpoznGauge();
sdk::GaugeHeader* AzsRsbnOpoznMGauge();
sdk::GaugeHeader* Ark151PultGauge();
sdk::GaugeHeader* Ark152PultGauge();

using GaugeHeaderFn = sdk::GaugeHeader* (*)();
sdk::GaugeHeader* JoyService2Gauge();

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
    // Navigation-computer control panels, plotter and annunciators.
    &NvuV51PultGauge,
    &NvuV140PultGauge,
    &NvuV57PultGauge,
    &UgolKartyGauge,
    &Ip3PultGauge,
    &NvuTablo1Gauge,
    &NvuTablo1bGauge,
    &NvuTablo1cGauge,
    &NvuTablo1dGauge,
    &NvuTablo1eGauge,
    &NvuTablo1fGauge,
    &NvuTablo1gGauge,
    &NvuTabloSnsGauge,
    // Short-range radio navigation.
    &RsbnPpdaGauge,
    &RsbnPultGauge,
    &RsbnPult2Gauge,
    &AzsRsbnVklGauge,
    &AzsRsbnVklMGauge,
    &AzsRsbnOpoznGauge,
    &AzsRsbnOpoznMGauge,
    // Automatic direction finders.
    &Ark151PultGauge,
    &Ark152PultGauge,
    // Joystick assignment panel.
    &JoyService2Gauge,
};

}  // namespace navcomplex
