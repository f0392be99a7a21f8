/*
 * Works out the runway's friction from the weather and the ground speed. Temperature picks one of
 * ten bands. The band and the precipitation pick a surface percent from the tables, and that
 * percent is interpolated on FrictionScale. The result is then adjusted for icing, strong
 * precipitation and speed, and clamped to 0..1.
 */
#include "runway_friction.h"

#include <algorithm>

namespace engsystems {

// Indexed by TemperatureBand; used when there is neither rain nor snow.
const float FrictionDry[10] = {0.6f, 0.6f, 0.6f, 0.55f, 0.5f, 0.55f, 0.6f, 0.7f, 0.8f, 0.8f};

// Row is intensity - 1 (1..6), column is the temperature band. Rain takes precedence over snow
// when both are set.
const float FrictionRain[6][10] = {
    {0.3f, 0.3f, 0.3f, 0.3f, 0.5f, 0.55f, 0.55f, 0.6f, 0.65f, 0.65f},
    {0.3f, 0.3f, 0.3f, 0.3f, 0.45f, 0.5f, 0.5f, 0.55f, 0.6f, 0.65f},
    {0.3f, 0.3f, 0.3f, 0.3f, 0.4f, 0.45f, 0.45f, 0.5f, 0.55f, 0.55f},
    {0.25f, 0.25f, 0.25f, 0.25f, 0.3f, 0.4f, 0.4f, 0.45f, 0.5f, 0.5f},
    {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.3f, 0.3f, 0.4f, 0.45f, 0.45f},
    {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.3f},
};

const float FrictionSnow[6][10] = {
    {0.55f, 0.55f, 0.5f, 0.45f, 0.45f, 0.5f, 0.6f, 0.7f, 0.6f, 0.6f},
    {0.5f, 0.5f, 0.45f, 0.4f, 0.4f, 0.45f, 0.5f, 0.6f, 0.6f, 0.6f},
    {0.45f, 0.4f, 0.4f, 0.35f, 0.35f, 0.4f, 0.45f, 0.5f, 0.6f, 0.6f},
    {0.4f, 0.35f, 0.35f, 0.3f, 0.3f, 0.35f, 0.4f, 0.45f, 0.6f, 0.6f},
    {0.35f, 0.3f, 0.3f, 0.25f, 0.25f, 0.3f, 0.3f, 0.4f, 0.6f, 0.6f},
    {0.35f, 0.3f, 0.3f, 0.25f, 0.25f, 0.3f, 0.3f, 0.4f, 0.6f, 0.6f},
};

// One entry for each 5 percent from 30 percent up.
const float FrictionScale[12] = {0.08f, 0.12f,  0.16f, 0.17f,  0.18f, 0.19f,
                                 0.2f,  0.225f, 0.25f, 0.275f, 0.3f,  0.55f};

// Each bound is exclusive. For example, -3 gives band 3 and 0 gives band 5.
int32_t TemperatureBand(int32_t t) {
  if (t < -20) return 0;
  if (t < -10) return 1;
  if (t < -5) return 2;
  if (t < -2) return 3;
  if (t < 0) return 4;
  if (t < 2) return 5;
  if (t < 5) return 6;
  if (t < 10) return 7;
  if (t < 20) return 8;
  return 9;
}

bool SurfaceFrictionPercentFor(bool rain, bool snow, int32_t intensity, int32_t temperature,
                               int32_t* percent) {
  const int32_t band = TemperatureBand(temperature);
  float value = FrictionDry[band];
  if (rain || snow) {
    // A bad intensity returns false and leaves *percent unwritten.
    if (intensity < 1 || intensity > 6) return false;
    value = rain ? FrictionRain[intensity - 1][band] : FrictionSnow[intensity - 1][band];
  }
  // The product in single precision, as the tables are (0.7 gives 70, not 69); the store rounds
  // it to a float on every build, x87 included.
  const float product = 100.0f * value;
  *percent = static_cast<int32_t>(product);
  return true;
}

// The subtraction is done in 64 bits so extreme inputs cannot overflow.
bool IcingFor(int32_t temperature, int32_t dewPoint) {
  return static_cast<int64_t>(temperature) - dewPoint <= 3 && temperature >= -6 && temperature <= 0;
}

bool StrongPrecipitationFor(bool rain, bool snow, int32_t intensity, int32_t temperature) {
  return (rain && intensity >= 5) || (snow && intensity >= 5 && temperature >= -2);
}

// Linear interpolation between 5-percent steps, capped at 80. For example, 47 gives x = 17, i = 3,
// step 2, so 0.17 + 0.01 / 5 * 2 = 0.174. 80 and above give 0.3.
double FrictionOfPercent(int32_t percent) {
  if (percent < 30) return 0.03;
  const int32_t x = std::min(percent, 80) - 30;
  const int32_t i = x / 5;
  const int32_t step = x % 5;
  if (step == 0) return FrictionScale[i];
  return FrictionScale[i] +
         (static_cast<double>(FrictionScale[i + 1]) - FrictionScale[i]) / 5.0 * step;
}

double RunwayFrictionFor(int32_t percent, bool icing, bool strongPrecipitation,
                         double groundSpeedKmh) {
  const double v = groundSpeedKmh;
  double f = FrictionOfPercent(percent);
  // At 70 km/h or below, the next line's speed value replaces this 0.03.
  if (icing || (strongPrecipitation && v > 160.0 && v < 220.0)) f = 0.03;
  // Rolling slowly the wheels hold whatever the surface.
  if (v <= 70.0) f = v < 30.0 ? 0.3 : (0.6000000238418579 + (70.0 - v) * 0.01) * 0.3;
  // At 100 km/h with 60 percent, 0.2 + 0.08 gives 0.28. Speeds above 130 km/h get no bonus.
  if (v > 70.0 && v <= 130.0) {
    f += 0.08f;
  } else if (v > 20.0 && v <= 70.0) {
    f += 0.11f;
  } else if (v <= 20.0) {
    f += 0.13;
  }
  return std::clamp(f, 0.0, 1.0);
}

}  // namespace engsystems
