#include "kinematic.h"

#include <algorithm>
#include <cmath>

#include "keys.h"
#include "simhost/host.h"
#include "state.h"

namespace simhost {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kGravity = 9.81;  // m/s2
constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;
constexpr double kFeetPerMetre = 1.0 / 0.3048;
constexpr double kVelocityTokenPerKmh = 1.0 / 0.911;  // tokens 551 and 552
constexpr double kTurnRateTokenPerDegree = 128.0;     // token 70
constexpr uint32_t kKeyElevator = 0x1009E;
constexpr uint32_t kKeyAileron = 0x1009F;

double Wrap360(double degrees) {
  degrees = std::fmod(degrees, 360.0);
  return degrees < 0.0 ? degrees + 360.0 : degrees;
}
double Wrap180(double degrees) {
  degrees = Wrap360(degrees);
  return degrees > 180.0 ? degrees - 360.0 : degrees;
}
// A key event's value as the signed axis value it carries.
double AxisOf(const KeyState& keys, uint32_t id) {
  uint32_t word = 0;
  if (!keys.Last(id, &word)) return 0.0;
  return static_cast<double>(static_cast<int32_t>(word));
}

}  // namespace

KinematicMotion KinematicStep(KinematicState& s, double aileron, double elevator, double seconds) {
  KinematicMotion m;
  const double follow = std::min(1.0, seconds / kKinematicRateLag);
  s.rollRate += (aileron / kKinematicFullAxis * kKinematicRollRate - s.rollRate) * follow;
  s.pitchRate += (elevator / kKinematicFullAxis * kKinematicPitchRate - s.pitchRate) * follow;
  s.bank = Wrap180(s.bank + s.rollRate * seconds);
  s.pitch = std::clamp(s.pitch + s.pitchRate * seconds, -89.0, 89.0);
  const double speed = s.airspeedKnots * kMetresPerSecondPerKnot;
  if (speed > 1.0) {
    // A left bank turns left: the heading falls.
    m.turnRate = -kGravity * std::tan(s.bank / kDegreesPerRadian) / speed * kDegreesPerRadian;
  }
  s.heading = Wrap360(s.heading + m.turnRate * seconds);
  m.verticalSpeed = -speed * std::sin(s.pitch / kDegreesPerRadian);  // nose down descends
  s.altitudeFeet += m.verticalSpeed * seconds * kFeetPerMetre;
  s.radioHeight = std::max(0.0, s.radioHeight + m.verticalSpeed * seconds);
  return m;
}

void KinematicTick(SimState& state, const KeyState& keys, double seconds, double rates[2]) {
  KinematicState s;
  s.bank = Wrap180(state.Token(79));
  s.pitch = state.Token(77);
  s.heading = state.Token(86);
  s.altitudeFeet = state.Token(74);
  s.radioHeight = state.Token(614);
  s.airspeedKnots = state.Token(61);
  s.rollRate = rates[0];
  s.pitchRate = rates[1];
  const KinematicMotion m =
      KinematicStep(s, AxisOf(keys, kKeyAileron), AxisOf(keys, kKeyElevator), seconds);
  rates[0] = s.rollRate;
  rates[1] = s.pitchRate;
  state.SetToken(77, s.pitch);
  state.SetToken(79, Wrap360(s.bank));
  state.SetToken(86, s.heading);
  state.SetToken(81, s.heading);  // no magnetic variation
  state.SetToken(70, m.turnRate * kTurnRateTokenPerDegree);
  state.SetToken(65, m.verticalSpeed * 256.0);
  state.SetToken(556, m.verticalSpeed * kFeetPerMetre);
  state.SetToken(74, s.altitudeFeet);
  state.SetToken(614, s.radioHeight);
  state.SetToken(551, s.airspeedKnots * 1.852 * kVelocityTokenPerKmh);
  state.SetToken(552, 0.0);
}

void Host::SetKinematic(bool on) {
  std::lock_guard lock(mutex_);
  kinematic_ = on;
  kinematicRates_[0] = kinematicRates_[1] = 0.0;
}

bool Host::kinematic() const {
  std::lock_guard lock(mutex_);
  return kinematic_;
}

}  // namespace simhost
