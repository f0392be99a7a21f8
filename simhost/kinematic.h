// A small stand-in for the simulator's response to the controls, for closed-loop scenarios only
// (not a flight model): each tick the last aileron value (key event 0x1009F) rolls the aircraft
// and the last elevator value (0x1009E) pitches it; bank turns the heading in a coordinated turn
// at the indicated airspeed of token 61 (held as set, or following the thrust levers); pitch and
// airspeed give the vertical speed, which moves the altitude; the heading, the airspeed and the
// wind move the position over a flat ground, and the height above it follows. Positive bank turns
// left, positive pitch is nose down. The state is the tokens themselves, so a scenario that sets
// a token disturbs it.
//
// State only: runs with the host's lock held and never calls a module.
#pragma once

#include <cstdint>

namespace simhost {

class SimState;
class KeyState;

inline constexpr double kKinematicRollRate = 10.0;  // degrees per second at a full aileron value
inline constexpr double kKinematicPitchRate = 3.0;  // degrees per second at a full elevator value
inline constexpr double kKinematicFullAxis = 16384.0;
// The roll and pitch rates follow the controls with this time constant, seconds.
inline constexpr double kKinematicRateLag = 0.5;

struct KinematicState {
  double bank = 0.0;     // degrees, -180..180, positive left
  double pitch = 0.0;    // degrees, positive nose down
  double heading = 0.0;  // degrees 0..360
  double altitudeFeet = 0.0;
  double airspeedKnots = 0.0;
  double rollRate = 0.0;   // degrees per second, kept from tick to tick
  double pitchRate = 0.0;  // degrees per second, kept from tick to tick
};
struct KinematicMotion {
  double turnRate = 0.0;       // degrees per second, positive to the right (heading growing)
  double verticalSpeed = 0.0;  // metres per second, positive up
};

// The thrust levers' answer: the indicated airspeed settles on
// kKinematicIdleKnots + (kKinematicFullKnots - kKinematicIdleKnots) x the mean lever (0..1) with a
// first-order lag of kKinematicSpeedLag seconds.
inline constexpr double kKinematicIdleKnots = 110.0;
inline constexpr double kKinematicFullKnots = 370.0;
inline constexpr double kKinematicSpeedLag = 8.0;

// What the world adds to the motion: the wind (blowing from `windFrom` degrees true at
// `windKnots`), the flat ground's elevation in metres, whether the speed answers the levers, and
// the angle of attack: `attack` degrees, at every speed when `attackKnots` is 0, else at
// `attackKnots` and growing as the square of attackKnots / airspeed (the lift of a constant
// weight).
// The simulator's static pressure (token 342, hPa x 16) at an altitude under a weather whose
// pressure is `seaLevelHpa`: the standard atmosphere's profile, 15 degrees C at 0 m falling 6.5
// degrees a kilometre up to 11,000 m, isothermal above.
inline constexpr uint32_t kStaticPressureToken = 342;
double StaticPressureToken(double seaLevelHpa, double metres);

struct KinematicWorld {
  double windFrom = 0.0;
  double windKnots = 0.0;
  double groundElevation = 0.0;
  bool levers = false;
  double attack = 0.0;
  double attackKnots = 0.0;
  // With a weather record, its pressure (hPa): the static pressure follows the altitude.
  bool weather = false;
  double weatherHpa = 0.0;
};

// The angle of attack at `knots` of airspeed, degrees (0 below 1 knot).
double KinematicAttack(const KinematicWorld& world, double knots);

// The speed the levers (tokens 558, 568, 578, 0..1) settle on, knots.
double KinematicLeverSpeed(double lever1, double lever2, double lever3);
// One step of the position: north and east ground velocity (m/s) from the true heading, the
// horizontal part of the true airspeed and the wind; the new latitude and longitude in degrees.
struct GroundMotion {
  double north = 0.0, east = 0.0;  // m/s
};
GroundMotion KinematicGroundVelocity(double headingDegrees, double horizontalKnots,
                                     double windFrom, double windKnots);
void KinematicMove(double& latitude, double& longitude, const GroundMotion& ground,
                   double seconds);

// One step of `seconds` with the last aileron and elevator values; the flight path lies `attack`
// degrees below the pitch.
KinematicMotion KinematicStep(KinematicState& state, double aileron, double elevator,
                              double seconds, double attack = 0.0);
// One tick on the host's tokens; `rates` holds the roll and pitch rates between ticks.
void KinematicTick(SimState& state, const KeyState& keys, const KinematicWorld& world,
                   double seconds, double rates[2]);

}  // namespace simhost
