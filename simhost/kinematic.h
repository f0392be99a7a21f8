// A small stand-in for the simulator's response to the controls, for closed-loop scenarios only
// (not a flight model): each tick the last aileron value (key event 0x1009F) rolls the aircraft
// and the last elevator value (0x1009E) pitches it; bank turns the heading in a coordinated turn
// at the indicated airspeed of token 61, held constant; pitch and airspeed give the vertical
// speed, which moves the altitude and the radio height. Positive bank turns left, positive pitch
// is nose down. The state is the tokens themselves, so a scenario that sets a token disturbs it.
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
  double radioHeight = 0.0;  // metres, not below 0
  double airspeedKnots = 0.0;
  double rollRate = 0.0;   // degrees per second, kept from tick to tick
  double pitchRate = 0.0;  // degrees per second, kept from tick to tick
};
struct KinematicMotion {
  double turnRate = 0.0;       // degrees per second, positive to the right (heading growing)
  double verticalSpeed = 0.0;  // metres per second, positive up
};

// One step of `seconds` with the last aileron and elevator values.
KinematicMotion KinematicStep(KinematicState& state, double aileron, double elevator,
                              double seconds);
// One tick on the host's tokens; `rates` holds the roll and pitch rates between ticks.
void KinematicTick(SimState& state, const KeyState& keys, double seconds, double rates[2]);

}  // namespace simhost
