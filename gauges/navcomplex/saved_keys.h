// A key of the panel state: a save name, the global it stands for, stored as a double, and what
// it may hold. Integers are stored exactly; values that are not finite are not saved.
//
// On load a key the file lacks, or a value that is not finite or outside the key's range, leaves
// the global as it is; an integer then takes the value exactly (a range of positions admits whole
// numbers only). So nothing read from a file shows a frame, picks a row or indexes an array
// outside what its owner has.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <variant>

#include "frame/module_local.h"
#include "frame/save_load.h"
#include "frame/state_key.h"

namespace VK_MODULE_LOCAL navcomplex {

inline constexpr bool kNotRestored = false;

struct SavedKey {
  using Value = std::variant<double*, int32_t*, int8_t*, uint32_t*>;
  // The range is part of every declaration: a key cannot be added without one.
  constexpr SavedKey(const char* name, Value value, frame::KeyRange range, bool restored = true)
      : name(name), value(value), range(range), restored(restored) {}

  const char* name;
  Value value;
  frame::KeyRange range;
  // False for a key that is saved but never taken back.
  bool restored;
};

// The value a key is saved with.
inline double SavedValueOf(const SavedKey& k) {
  return std::visit([](auto* v) { return static_cast<double>(*v); }, k.value);
}

inline void SaveKeys(frame::ISaveLoadS* service, std::span<const SavedKey> keys) {
  for (const SavedKey& k : keys) {
    const double value = SavedValueOf(k);
    if (std::isfinite(value)) frame::SaveStateKey(service, {k.name, k.range}, value);
  }
}

// Takes one key back from the load in progress; false when the global kept its value.
inline bool LoadKey(frame::ISaveLoadS* service, const SavedKey& k) {
  return std::visit(
      [&](auto* v) {
        return frame::RestoreStateKey(service, {k.name, k.range}, *v);
      },
      k.value);
}

// Every restored key of the table.
inline void LoadKeys(frame::ISaveLoadS* service, std::span<const SavedKey> keys) {
  for (const SavedKey& k : keys) {
    if (k.restored) LoadKey(service, k);
  }
}

}  // namespace navcomplex
