/*
 * Moves the aircraft each tick with a simple kinematic model rather than forces. KinematicTick
 * reads the attitude, heading, altitude, airspeed and position from tokens. It steps them by the
 * aileron and elevator key values, and writes back the attitude, turn rate, vertical speed,
 * position, static pressure and ground-velocity tokens. The roll and pitch rates live in the
 * caller's `rates` array between ticks, since no token holds them. When levers are on, the
 * throttle keys set the lever tokens, which pull the airspeed toward a lever speed. The Host
 * setters change the world's settings under the lock.
 */
#include "kinematic.h"

#include <algorithm>
#include <cmath>

#include "keys.h"
#include "radio.h"
#include "simhost/host.h"
#include "state.h"

namespace simhost {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kGravity = 9.81;  // m/s2
constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;
constexpr double kFeetPerMetre = 1.0 / 0.3048;
constexpr double kTurnRateTokenPerDegree = 128.0;     // token 70
constexpr uint32_t kKeyElevator = 0x1009E;
constexpr uint32_t kKeyAileron = 0x1009F;

constexpr double kFeetPerSecondPerMetre = kFeetPerMetre;
constexpr double kLatitudeTokenPerDegree = 40007000.0 / 360.0;        // token 71
constexpr double kLongitudeTokenPerDegree = 281474976710656.0 / 360.0;  // token 72
constexpr double kElevationTokenPerMetre = 256.0;                      // token 2
// A key event's value as the signed axis value it carries.
double AxisOf(const KeyState& keys, uint32_t id) {
  uint32_t word = 0;
  // A key never sent reads as a centred axis, 0. The word is reinterpreted as signed, so
  // 0xFFFFC000 gives -16384.
  if (!keys.Last(id, &word)) return 0.0;
  return static_cast<double>(static_cast<int32_t>(word));
}

}  // namespace

KinematicMotion KinematicStep(KinematicState& s, double aileron, double elevator, double seconds,
                              double attack) {
  KinematicMotion m;
  // A first-order lag: a step of half the lag closes half the gap to the target rate. The cap at 1
  // makes a step longer than the lag land on the target instead of overshooting it.
  const double follow = std::min(1.0, seconds / kKinematicRateLag);
  s.rollRate += (aileron / kKinematicFullAxis * kKinematicRollRate - s.rollRate) * follow;
  s.pitchRate += (elevator / kKinematicFullAxis * kKinematicPitchRate - s.pitchRate) * follow;
  s.bank = Wrap180(s.bank + s.rollRate * seconds);
  s.pitch = std::clamp(s.pitch + s.pitchRate * seconds, -89.0, 89.0);
  const double speed = s.airspeedKnots * kMetresPerSecondPerKnot;
  // Below 1 m/s (about 1.9 knots), the turn rate stays 0, which avoids dividing by a near-zero
  // speed.
  if (speed > 1.0) {
    // A left bank turns left: the heading falls.
    m.turnRate = -kGravity * std::tan(s.bank / kDegreesPerRadian) / speed * kDegreesPerRadian;
  }
  s.heading = Wrap360(s.heading + m.turnRate * seconds);
  // The flight path: the pitch (positive nose down) less the angle of attack; nose down descends.
  m.verticalSpeed = -speed * std::sin((s.pitch + attack) / kDegreesPerRadian);
  s.altitudeFeet += m.verticalSpeed * seconds * kFeetPerMetre;
  return m;
}

double StaticPressureToken(double seaLevelHpa, double metres) {
  constexpr double kSeaLevelKelvin = 288.15;
  constexpr double kLapseRate = 0.0065;     // kelvin per metre
  constexpr double kExponent = 5.255877;    // g / (R x lapse rate)
  constexpr double kTropopause = 11000.0;   // metres
  constexpr double kScaleHeight = 6341.62;  // metres: R x 216.65 K / g
  const double h = std::min(metres, kTropopause);
  // The standard-atmosphere pressure up to the tropopause, and an exponential decay above it. With
  // 1013.25 hPa at 1000 m, the factor is 0.8870, giving 898.7 hPa, returned as 14379 in the units
  // of hPa x 16.
  double hpa = seaLevelHpa * std::pow(1.0 - kLapseRate * h / kSeaLevelKelvin, kExponent);
  if (metres > kTropopause) hpa *= std::exp(-(metres - kTropopause) / kScaleHeight);
  return hpa * 16.0;
}

double KinematicAttack(const KinematicWorld& world, double knots) {
  // Lift goes with the square of the speed, so the attack falls with its inverse square: 4 degrees
  // at 80 attackKnots becomes 1 degree at 160 knots. With attackKnots 0 or less, the angle is
  // fixed.
  if (knots < 1.0) return 0.0;
  if (world.attackKnots <= 0.0) return world.attack;
  const double ratio = world.attackKnots / knots;
  return world.attack * ratio * ratio;
}

double KinematicLeverSpeed(double lever1, double lever2, double lever3) {
  // The clamped mean of the three levers maps linearly from idle to full knots, so a mean of 0.5
  // gives the midpoint.
  const double mean = std::clamp((lever1 + lever2 + lever3) / 3.0, 0.0, 1.0);
  return kKinematicIdleKnots + (kKinematicFullKnots - kKinematicIdleKnots) * mean;
}

GroundMotion KinematicGroundVelocity(double headingDegrees, double horizontalKnots,
                                     double windFrom, double windKnots) {
  const double h = headingDegrees / kDegreesPerRadian;
  const double w = windFrom / kDegreesPerRadian;
  const double air = horizontalKnots * kMetresPerSecondPerKnot;
  const double wind = windKnots * kMetresPerSecondPerKnot;
  // The wind blows from `windFrom`: it carries the aircraft the opposite way.
  return {air * std::cos(h) - wind * std::cos(w), air * std::sin(h) - wind * std::sin(w)};
}

void KinematicMove(double& latitude, double& longitude, const GroundMotion& ground,
                   double seconds) {
  // A flat-earth step for small distances. The east step is scaled by 1 / cos of the
  // already-updated latitude, floored at 1e-6 so it never divides by zero near a pole.
  latitude += ground.north * seconds / kEarthRadiusMetres * kDegreesPerRadian;
  const double c = std::max(1e-6, std::cos(latitude / kDegreesPerRadian));
  longitude += ground.east * seconds / (kEarthRadiusMetres * c) * kDegreesPerRadian;
  latitude = std::clamp(latitude, -89.9, 89.9);
  longitude = Wrap180(longitude);
}

void KinematicTick(SimState& state, const KeyState& keys, const KinematicWorld& world,
                   double seconds, double rates[2]) {
  // The levers run first, so the airspeed read below already includes this tick's pull toward the
  // lever speed.
  if (world.levers) {
    // The throttle keys (0..16384) set the simulator's lever positions, 0..1.
    constexpr uint32_t kThrottleKeys[3] = {0x1011C, 0x1011D, 0x1011E};
    constexpr uint32_t kLeverTokens[3] = {558, 568, 578};
    for (int e = 0; e < 3; ++e) {
      uint32_t word = 0;
      // A throttle key never sent leaves its lever token as it was.
      if (keys.Last(kThrottleKeys[e], &word)) {
        state.SetToken(kLeverTokens[e],
                       std::clamp(static_cast<int32_t>(word) / kKinematicFullAxis, 0.0, 1.0));
      }
    }
    const double target =
        KinematicLeverSpeed(state.Token(558), state.Token(568), state.Token(578));
    const double speed = state.Token(61);
    // The airspeed follows the target with the same first-order lag as the rates, using
    // kKinematicSpeedLag.
    state.SetToken(61, speed + (target - speed) * std::min(1.0, seconds / kKinematicSpeedLag));
  }
  KinematicState s;
  // The bank token holds 0..360 (written back with Wrap360); the step works in -180..180.
  s.bank = Wrap180(state.Token(79));
  s.pitch = state.Token(77);
  s.heading = state.Token(86);
  s.altitudeFeet = state.Token(74);
  s.airspeedKnots = state.Token(61);
  s.rollRate = rates[0];
  s.pitchRate = rates[1];
  const double attack = KinematicAttack(world, s.airspeedKnots);
  const KinematicMotion m =
      KinematicStep(s, AxisOf(keys, kKeyAileron), AxisOf(keys, kKeyElevator), seconds, attack);
  rates[0] = s.rollRate;
  rates[1] = s.pitchRate;
  state.SetToken(77, s.pitch);
  state.SetToken(79, Wrap360(s.bank));
  state.SetToken(86, s.heading);
  state.SetToken(81, s.heading);  // no magnetic variation
  state.SetToken(70, m.turnRate * kTurnRateTokenPerDegree);
  // Token 65 takes the vertical speed in m/s x 256, and token 556 takes it in feet per second.
  state.SetToken(65, m.verticalSpeed * 256.0);
  state.SetToken(556, m.verticalSpeed * kFeetPerMetre);
  state.SetToken(74, s.altitudeFeet);
  // The position: the true airspeed is the indicated one (no density correction), its
  // horizontal part (along the flight path) along the heading, plus the wind.
  const double altitude = s.altitudeFeet / kFeetPerMetre;
  // Only the cosine of the flight-path angle moves the aircraft over the ground.
  const double horizontal = s.airspeedKnots * std::cos((s.pitch + attack) / kDegreesPerRadian);
  const GroundMotion ground =
      KinematicGroundVelocity(s.heading, horizontal, world.windFrom, world.windKnots);
  double latitude = state.Token(71) / kLatitudeTokenPerDegree;
  double longitude = state.Token(72) / kLongitudeTokenPerDegree;
  KinematicMove(latitude, longitude, ground, seconds);
  state.SetToken(71, latitude * kLatitudeTokenPerDegree);
  state.SetToken(72, longitude * kLongitudeTokenPerDegree);
  state.SetToken(73, altitude);
  if (world.weather) {
    state.SetToken(kStaticPressureToken, StaticPressureToken(world.weatherHpa, altitude));
  }
  state.SetToken(2, world.groundElevation * kElevationTokenPerMetre);
  // The height above the ground never goes below 0.
  state.SetToken(614, std::max(0.0, altitude - world.groundElevation));
  // The ground velocity in the aircraft's axes (along the heading and to its right) and north
  // and east, feet per second.
  const double h = s.heading / kDegreesPerRadian;
  // Projects the ground velocity onto the heading and its right. At heading 90, `along` is the
  // east part and `across` is minus the north part.
  const double along = ground.north * std::cos(h) + ground.east * std::sin(h);
  const double across = -ground.north * std::sin(h) + ground.east * std::cos(h);
  state.SetToken(551, along * kFeetPerSecondPerMetre);
  state.SetToken(552, across * kFeetPerSecondPerMetre);
  state.SetToken(554, ground.north * kFeetPerSecondPerMetre);
  state.SetToken(555, ground.east * kFeetPerSecondPerMetre);
}

void Host::SetKinematic(bool on, bool levers) {
  std::lock_guard lock(mutex_);
  kinematic_ = on;
  world_->levers = on && levers;
  // The carried rates are cleared, so the next switch-on starts from rest.
  kinematicRates_[0] = kinematicRates_[1] = 0.0;
  // Switched off, the aircraft stands still: no ground velocity is left for the receivers and
  // the navigation to integrate.
  if (!on) {
    for (uint32_t token : {551u, 552u, 554u, 555u}) state_->SetToken(token, 0.0);
  }
}

void Host::SetWind(double fromDegrees, double knots) {
  std::lock_guard lock(mutex_);
  world_->windFrom = Wrap360(fromDegrees);
  world_->windKnots = knots;
}

void Host::SetAttack(double degrees, double knots) {
  std::lock_guard lock(mutex_);
  world_->attack = degrees;
  world_->attackKnots = knots;
}

void Host::SetGroundElevation(double metres) {
  std::lock_guard lock(mutex_);
  world_->groundElevation = metres;
}

bool Host::AddStation(const std::vector<std::string>& words, std::string* error) {
  Station station;
  // The station is parsed without the lock; a malformed line adds nothing and returns false.
  if (!ParseStation(words, &station, error)) return false;
  std::lock_guard lock(mutex_);
  stations_->Add(station);
  return true;
}

bool Host::kinematic() const {
  std::lock_guard lock(mutex_);
  return kinematic_;
}

}  // namespace simhost
