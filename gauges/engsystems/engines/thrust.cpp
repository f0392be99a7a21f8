/*
 * Runs the engine thrust step once per tick. Weather and height set a target offset for the N2
 * limit. That offset is smoothed and turned into an N2 limit and a lever limit. Valid throttle
 * commands are accepted, capped when an engine's N2 is high, and sent to the simulator as key
 * events. A wanted thrust is then built from the base value, ambient conditions, speed and highest
 * N2, and the applied value approaches it in fixed steps. The applied value and a second value
 * scaled by the highest N2 are written back. ThrustInit must run before the first
 * EngineThrustLimit so that the stepped value starts from B1.
 */
#include "engines/thrust.h"

#include <algorithm>
#include <cmath>

#include "core_init.h"
#include "frame/convert.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "host_tables.h"
#include "master_update.h"
#include "shared_vars.h"
#include "sim_inputs.h"

namespace engsystems {

double ThrustLever[3] = {};
VK_PROBE(ThrustLever);
double ThrustLimitOffset = 0.0;
VK_PROBE(ThrustLimitOffset);
double ThrustN2Limit = 98.0;
VK_PROBE(ThrustN2Limit);
double ThrustLeverLimit = 0.0;
VK_PROBE(ThrustLeverLimit);
double ThrustWanted = 0.0;
VK_PROBE(ThrustWanted);
double ThrustApplied = 0.0;
VK_PROBE(ThrustApplied);
double ThrustSecondValue = 0.0;
VK_PROBE(ThrustSecondValue);
int32_t ThrustLastKey = 0;
VK_PROBE(ThrustLastKey);
double ThrustTuneOffset = 0.0;
VK_PROBE(ThrustTuneOffset);
int32_t ThrustSteppingOff = 0;
VK_PROBE(ThrustSteppingOff);

namespace {

// These per-engine pointers let the loops read engine n's N2 and throttle command by index.
const double* const kN2[] = {&N2Engine1, &N2Engine2, &N2Engine3};
const double* const kCommand[] = {&ThrottleCommand1, &ThrottleCommand2, &ThrottleCommand3};

void Key(uint32_t id, uint32_t value) {
  // Only the last key sent in a tick stays recorded.
  ThrustLastKey = static_cast<int32_t>(id);
  frame::host::trigger_key_event(id, value);
}

// The floor of the limit offset by the weather's temperature.
double LimitFloor(double tw) {
  // The floor is continuous across its bands: both formulas give 3.0 at -35 and 3.5 at -60. For
  // example, -10 °C gives 12·3/37 ≈ 0.97 and -45 °C gives 3.2.
  if (tw > 2.0) return 0.0;
  if (tw > -35.0) return (2.0 - tw) * 3.0 / 37.0;
  if (tw >= -60.0) return (-35.0 - tw) * 0.5 / 25.0 + 3.0;
  return 3.5;
}

// The navigation complex's lever; a value that is not a lever position keeps the last one.
void AcceptLevers() {
  for (int n = 0; n < 3; ++n) {
    const double v = *kCommand[n];
    // NaN, infinity, or a value beyond ±16384 leaves ThrustLever[n] unchanged, so the last
    // accepted position keeps being forwarded.
    if (std::isfinite(v) && v >= -kLeverTop && v <= kLeverTop) ThrustLever[n] = v;
  }
}

void ForwardLevers() {
  for (int n = 0; n < 3; ++n) {
    const double lever = ThrustLever[n];
    if (lever >= 0.0) {
      const double command = ThrottleCommandFor(lever, ThrustLeverLimit, *kN2[n]);
      uint32_t units = 0;
      // If the command cannot be truncated to unsigned, the key is sent with 0.
      if (!frame::CheckedTrunc(command, units)) units = 0;
      Key(kKeyThrottle[n], units);
    } else if (n == 0) {
      Key(kKeyReverse1, 0);
    } else if (n == 2) {
      Key(kKeyReverse3, 0);
    } else {
      // Engine 2 has no reverser: its lever below zero is idle.
      Key(kKeyThrottle[1], 0);
    }
  }
}

}  // namespace

// ---- formulas -----------------------------------------------------------------------------------

double ThrustLimitTarget(double pw, double tw, double altitudeM, double groundM) {
  // Worked case with Pw 760 and Tw -20: a ≈ 28.73, bq = 15.12 and c ≈ 8.30, which stays above the
  // floor of 1.78.
  const double a = (pw - 620.0) * 34.0 / 150.0 - 3.0;
  const double bq = (pw - 620.0) * 5.7 / 150.0 + 9.8;
  double c = bq / (a + 60.0) * (a - tw);
  c = std::max(c, LimitFloor(tw));
  c = std::max(c, 0.0);
  // With the ground at 0, c = 8.30 gives e = 3627.5 m. At an altitude of 1000 m the result is
  // about 6.70, and at or above e it is 2.5.
  const double e = std::fabs(c - 2.5) * 7500.0 / 12.0 + groundM;
  if (e <= altitudeM) return 2.5;
  return c + (2.5 - c) * (altitudeM - groundM) / e;
}

double ThrustLimitStep(double g, double f) {
  // G moves at most 0.01 a tick and stops once within one step of F, so it settles near F rather
  // than exactly on it.
  if (f - g > kLimitOffsetStep) return g + kLimitOffsetStep;
  if (f - g < -kLimitOffsetStep) return g - kLimitOffsetStep;
  return g;
}

double ThrustLeverLimitFor(double n2Limit) {
  // Continuous at 89.2, where both branches give 0.7 × 16391. An N2 limit of 98 gives 16391, and
  // 60.5 gives 0.
  if (n2Limit >= 89.2) return ((n2Limit - 89.2) * 0.3 / 8.8 + 0.7) * 16391.0;
  return (n2Limit - 60.5) * 0.7 / 28.7 * 16391.0;
}

double ThrottleCommandFor(double lever, double leverLimit, double n2) {
  return n2 >= kLimitedAboveN2 ? std::min(lever, leverLimit) : lever;
}

double ThrustWantedFor(double b1, double temperature, double pressureMmHg, double speedKmh,
                       double maxN2, double f) {
  // The slope of m depends on whether the raw F is at least 0.05. At 15 °C, m is 1.065 on the
  // first branch and 0.9375 on the second.
  const double m = f >= 0.05 ? -temperature * 0.009 + 1.2 : -temperature * 0.0055 + 1.02;
  const double mp = m * ((pressureMmHg - 760.0) * 0.0008 + 1.0);
  const double q = temperature >= 15.0 ? 1.67 - (temperature - 15.0) * 0.3 / 15.0 : 1.67;
  double r = 1.0;
  if (maxN2 < 72.0) {
    r = 0.83;
  } else if (maxN2 <= 74.0) {
    r = maxN2 * 0.085 - 5.29;
  }
  // Below 1 km/h, B1 is returned unmodified. From 20 to 70 km/h the factor falls from q to 1; with
  // q = 1.67, 45 km/h gives 1.335.
  if (speedKmh < 1.0) return b1;
  if (speedKmh < 20.0) return b1 * mp * q;
  if (speedKmh < 70.0) return ((70.0 - speedKmh) * (q - 1.0) / 50.0 + 1.0) * b1 * mp;
  return b1 * mp * r;
}

double ThrustStepFor(double u, double s, double step) {
  // With a step of 140, U = 100 and S = 400 give 240. A gap no larger than one step leaves U
  // unchanged.
  if (s - u > step) return u + step;
  if (s - u < -step) return u - step;
  return u;
}

double ThrustSecondFactor(double maxN2) {
  if (maxN2 < 62.0) return 0.6;
  // W rises linearly from 0.6 at 62 % to 1.0 at 70 %; 66 % gives 0.8.
  if (maxN2 <= 70.0) return (maxN2 - 62.0) * 0.05 + 0.6;
  return 1.0;
}

// ---- the step -----------------------------------------------------------------------------------

void ThrustInit() { ThrustApplied = ThrustBaseB1; }

void EngineThrustLimit() {
  const double pw = WeatherPressureMmHg;
  const double tw = WeatherTemperatureFloat;
  // The limit uses the weather values, while the wanted thrust below uses OutsideAirTemp and the
  // ambient pressure.
  const double f = ThrustLimitTarget(pw, tw, AltitudeAvg, GroundElevation);
  ThrustLimitOffset = ThrustLimitStep(ThrustLimitOffset, f);
  ThrustN2Limit = 98.0 - ThrustLimitOffset;
  // The lever limit is set before ForwardLevers, so this tick's commands are capped by it.
  ThrustLeverLimit = ThrustLeverLimitFor(ThrustN2Limit);

  AcceptLevers();
  ForwardLevers();

  ThrustWanted =
      ThrustWantedFor(ThrustBaseB1, OutsideAirTemp, AmbientPressureMmHg, GroundSpeedKmh, MaxN2, f) +
      ThrustTuneOffset;
  if (ThrustSteppingOff != 0) {
    ThrustApplied = ThrustWanted;
  } else {
    const double step = OnGround != 0 ? kThrustStepGround : kThrustStepAirborne;
    ThrustApplied = ThrustStepFor(ThrustApplied, ThrustWanted, step);
  }
  ThrustSecondValue = ThrustBaseB2 * ThrustSecondFactor(MaxN2);
  HostThrustParamsWrite(ThrustApplied, ThrustSecondValue);
}

}  // namespace engsystems
