// The traffic displays: the four vertical-speed and traffic indicators "IVA_81A" (captain),
// "IVA_81A_2P" (second pilot), "IVA_81A_VC" (virtual cockpit) and "IVA_81A_Dop" (additional display
// in its own panel window), 160 mm each. Their tables are here; the picture they draw and their
// marks and mouse areas join with the display's drawing.
//
// Reads from other systems: nothing yet.
// Owns:
//   TcasTrafficFlag1, TcasTrafficFlag2   the captain's and the second pilot's traffic flags (0/1),
//                                        both on at load; the threat logic turns both on whenever
//                                        a TA or RA is present in mode 6 or 7
// Publishes: nothing yet.
#pragma once

#include <cstdint>

#include "sdk/panels.h"

namespace tcasgauge {

extern int32_t TcasTrafficFlag1;
extern int32_t TcasTrafficFlag2;

sdk::GaugeHeader* Iva81aGauge();
sdk::GaugeHeader* Iva81a2pGauge();
sdk::GaugeHeader* Iva81aVcGauge();
sdk::GaugeHeader* Iva81aDopGauge();

}  // namespace tcasgauge
