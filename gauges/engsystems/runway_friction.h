// The runway friction factor the module writes into the simulator's aircraft record: from the
// sampled weather a surface friction percent (by precipitation, its intensity and a temperature
// band), turned into a factor and bent by the ground speed. Plain functions over their inputs.
#pragma once

#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL engsystems {

// Surface friction by temperature band (0..9), single precision: dry, rain and snow of
// intensities 1..6.
extern const float FrictionDry[10];
extern const float FrictionRain[6][10];
extern const float FrictionSnow[6][10];
// The factor for percents 30, 35, ... 80 and one more entry above.
extern const float FrictionScale[12];

// Band of a temperature in deg C: below -20 0, below -10 1, below -5 2, below -2 3, below 0 4,
// below 2 5, below 5 6, below 10 7, below 20 8, otherwise 9.
int32_t TemperatureBand(int32_t temperature);

// The table's friction x 100 for the weather, into *percent; false (percent untouched) for rain
// or snow of an intensity outside 1..6.
bool SurfaceFrictionPercentFor(bool rain, bool snow, int32_t intensity, int32_t temperature,
                               int32_t* percent);
// Icing: the dew point within 3 degrees of the temperature, and the temperature -6..0.
bool IcingFor(int32_t temperature, int32_t dewPoint);
// Strong precipitation: rain of intensity 5 or more, or such snow at -2 deg C or warmer.
bool StrongPrecipitationFor(bool rain, bool snow, int32_t intensity, int32_t temperature);
// The factor of a surface friction percent: 0.03 below 30, else FrictionScale interpolated in
// steps of a fifth between its entries, 80 and more at FrictionScale[10].
double FrictionOfPercent(int32_t percent);
// The factor written to the simulator, 0..1: the percent's factor, 0.03 in icing or in strong
// precipitation between 160 and 220 km/h, replaced at 70 km/h and below by the slow-roll value,
// plus the speed band's addition (v <= 20: 0.13, <= 70: 0.11, <= 130: 0.08).
double RunwayFrictionFor(int32_t percent, bool icing, bool strongPrecipitation,
                         double groundSpeedKmh);

}  // namespace engsystems
