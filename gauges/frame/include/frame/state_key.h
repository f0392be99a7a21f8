// The keys a module keeps with a saved flight, each with what it may hold. A key is declared once,
// with its range beside its name, and both the save and the restore go through that declaration:
//
//   constexpr frame::StateKey kCoverKey{"bEngineStartPanelCover", frame::kSwitch};
//   frame::SaveStateKey(service, kCoverKey, bEngineStartPanelCover);
//   frame::RestoreStateKey(service, kCoverKey, bEngineStartPanelCover);
//
// A restore applies the file's value only when it is finite and one the key may hold; otherwise
// the current value stays, as it does for a key the file lacks. What a save writes is the value as
// it stands (the state file's format is the service's); a published double as its module reads it
// (PublishedDouble), its last finite value whatever another writer left in its storage.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>

#include "frame/convert.h"
#include "frame/last_finite.h"
#include "frame/save_load.h"

namespace frame {

// What a saved key may hold: the whole positions low..high of a control (a switch 0..1, a
// three-way switch 0..2, a selector 0..N), possibly only some of them (a switch whose middle
// position springs back is never left there), or any finite value in low..high (a knob, a setting,
// a quantity within its physical range).
class KeyRange {
 public:
  static constexpr KeyRange Positions(double low, double high) {
    return KeyRange(low, high, true, kAllStops);
  }
  // Positions 0..63 of which only those listed are kept.
  static constexpr KeyRange Stops(std::initializer_list<int> stops) {
    uint64_t mask = 0;
    int low = 63, high = 0;
    for (int s : stops) {
      mask |= uint64_t{1} << s;
      if (s < low) low = s;
      if (s > high) high = s;
    }
    return KeyRange(low, high, true, mask >> low);
  }
  static constexpr KeyRange Finite(double low, double high) {
    return KeyRange(low, high, false, kAllStops);
  }
  // A range from the parts its accessors answer (as a catalogue line carries them).
  static constexpr KeyRange FromParts(double low, double high, bool whole, uint64_t stops) {
    return KeyRange(low, high, whole, whole ? stops : kAllStops);
  }

  constexpr double low() const { return low_; }
  constexpr double high() const { return high_; }
  constexpr bool whole() const { return whole_; }
  // Bit i: position low + i is one the key may hold (every bit set when all are).
  constexpr uint64_t stops() const { return stops_; }

  // A value not finite, outside low..high or, for positions, not a whole position it keeps.
  constexpr bool Admits(double value) const {
    if (!(value >= low_ && value <= high_)) return false;  // NaN fails here too
    if (!whole_) return true;
    // Within low..high the value fits a 64-bit integer when the range itself does.
    const double offset = value - low_;
    if (offset >= 18446744073709551616.0) return false;
    const auto steps = static_cast<uint64_t>(offset);
    if (static_cast<double>(steps) != offset) return false;
    return stops_ == kAllStops || (steps < 64 && ((stops_ >> steps) & 1) != 0);
  }

  friend constexpr bool operator==(const KeyRange&, const KeyRange&) = default;

 private:
  static constexpr uint64_t kAllStops = ~uint64_t{0};
  constexpr KeyRange(double low, double high, bool whole, uint64_t stops)
      : low_(low), high_(high), whole_(whole), stops_(stops) {}

  double low_;
  double high_;
  bool whole_;
  uint64_t stops_;
};

// A switch or a flag: off 0, on 1.
inline constexpr KeyRange kSwitch = KeyRange::Positions(0, 1);
// A counter of ticks or a 32-bit word.
inline constexpr KeyRange kWord = KeyRange::Positions(0, 4294967295.0);

struct StateKey {
  const char* name;
  KeyRange range;
};

// Records the key's range in the module's catalogue of saved keys (a later declaration of the
// same name replaces it). Saves and restores declare their keys themselves; a module declares
// ahead only keys whose names it makes at run time.
void DeclareStateKey(const std::string& name, const KeyRange& range);
// The declared range of a name, or null when the module declares none.
const KeyRange* DeclaredStateKey(const std::string& name);

// Stores the value under the key for the save in progress and declares the key.
void SaveStateKey(ISaveLoadS* service, const StateKey& key, double value);
void SaveStateKey(ISaveLoadS* service, const std::string& name, const KeyRange& range,
                  double value);

// The load in progress: the value under the key when the file holds one the key may hold.
bool RestoreStateValue(ISaveLoadS* service, const StateKey& key, double& out);
bool RestoreStateValue(ISaveLoadS* service, const std::string& name, const KeyRange& range,
                       double& out);

// Takes the key's value into `out` when the file holds one the key may hold and `out`'s type can
// hold it; otherwise `out` stays as it is. True when `out` was set.
template <typename T>
bool RestoreStateKey(ISaveLoadS* service, const StateKey& key, T& out) {
  double value = 0.0;
  if (!RestoreStateValue(service, key, value)) return false;
  if constexpr (std::is_same_v<T, bool>) {
    out = value != 0.0;
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return CheckedTrunc(value, out);
  } else if constexpr (std::is_same_v<T, float>) {
    if (std::fabs(value) > FLT_MAX) return false;
    out = static_cast<float>(value);
    return true;
  } else {
    static_assert(std::is_same_v<T, double> || std::is_same_v<T, PublishedDouble>,
                  "a saved key holds a number");
    out = value;
    return true;
  }
}

// A configuration value: the number the text holds, when it holds one whole number (blanks around
// it allowed) that the key may hold; otherwise the key's default.
double ReadConfigNumber(const char* text, const KeyRange& range, double fallback);
// The key of [section] in the INI file `file` (profile rules) read by ReadConfigNumber; a missing
// file, section or key, or an empty value, gives the default as well.
double ReadConfigKey(const char* section, const char* key, const KeyRange& range, double fallback,
                     const char* file);

// The catalogue as text, one key a line: "name<TAB>low<TAB>high<TAB>whole<TAB>stops", the
// numbers with 17 significant digits, stops in hexadecimal.
std::string StateKeyCatalogue();
// Reads one catalogue line back; false when it is not one.
bool ParseStateKeyLine(const std::string& line, std::string& name, KeyRange& range);

}  // namespace frame

// Exported by every module that saves state: writes the catalogue (StateKeyCatalogue) into
// `buffer` when it fits, zero-terminated, and answers its length without the terminator. For the
// stand-in's tests; the simulator never calls it.
VK_MODULE_EXPORT int32_t VkStateKeys(char* buffer, int32_t size);
