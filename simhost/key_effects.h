// The simulator's own effect of the key events the modules send, one table: a key toggles the
// host option, or toggles or sets a token. Keys that are not in the table are only counted.
//
// State only: runs with the host's lock held and never calls a module.
#pragma once

#include <cstdint>
#include <span>

namespace simhost {

class SimState;
class KeyState;

enum class KeyEffectKind {
  kToggleOption,  // the host option of table 0x10
  kToggleToken,   // the token becomes 1 when it is 0, else 0
  kSetToken,      // the token takes the entry's value
  // One octal digit of a code the token holds as four 4-bit digits (the transponder's), the
  // digit at bit `value` (12 thousands .. 0 ones): up 7 wraps to 0, down 0 wraps to 7.
  kDigitUp,
  kDigitDown,
  kSetTokenToValue,  // the token takes the key's value (a BCD frequency word, a course)
  // An ADF frequency: the key's BCD32 value (digits T H tens U t in bits 28..31 down to 12..15)
  // becomes aircraft variables 480 = H x 256 + tens x 16 + U and 481 = T x 256 + t at the
  // receiver's index, held in `token`.
  kAdfFrequency,
  // Aircraft variable `token` at index 0 takes the entry's value.
  kSetAircraftVar,
  // Aircraft variable `token` at index 0 moves by the entry's value, held within 0..4 (the flaps
  // handle's one-step keys).
  kStepAircraftVar,
  // A momentary hold (the engine starters): the key sets the token to 1, and the token falls
  // back to 0 at the next tick that follows a tick without the key (ReleaseUnheldTokens).
  kHoldToken,
  // The altimeter setting: the key's value is hPa x 16; token `token` takes the hPa and token
  // `token` + 1 the same in inches of mercury.
  kAltimeterSetting,
};

struct KeyEffect {
  uint32_t key;
  KeyEffectKind kind;
  uint32_t token = 0;
  double value = 0.0;
};

std::span<const KeyEffect> KeyEffects();
// Applies the key's effect, when the table has one; `value` is the value the key was sent with.
void ApplyKeyEffect(uint32_t key, uint32_t value, SimState& state, KeyState& keys);
// At the start of each tick: every held token whose key was not sent since the previous tick
// drops to 0.
void ReleaseUnheldTokens(SimState& state, KeyState& keys);

}  // namespace simhost
