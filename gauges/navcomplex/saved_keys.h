// A key of the panel state: a save name and the global it stands for, stored as a double. Integers
// are stored exactly (8-bit values sign-extended, the unsigned one as unsigned); values that are
// not finite are not saved.
//
// On load a key the file lacks, or a value that is not finite or (for an integer) outside its
// 32-bit range, leaves the global as it is. An integer takes the double truncated toward zero, an
// 8-bit value the low 8 bits of that integer; a value that picks a frame, a table row or an array
// entry is then held to its owner's range, so nothing read from a file indexes outside it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <variant>

#include "frame/save_load.h"

namespace navcomplex {

struct SavedKey {
  const char* name;
  std::variant<double*, int32_t*, int8_t*, uint32_t*> value;
  // An integer's range after loading (the whole type when not given).
  int32_t low = std::numeric_limits<int32_t>::min();
  int32_t high = std::numeric_limits<int32_t>::max();
  // False for a key that is saved but never taken back.
  bool restored = true;
};

// The value a key is saved with.
inline double SavedValueOf(const SavedKey& k) {
  if (auto* d = std::get_if<double*>(&k.value)) return **d;
  if (auto* i = std::get_if<int32_t*>(&k.value)) return **i;
  if (auto* b = std::get_if<int8_t*>(&k.value)) return **b;
  return *std::get<uint32_t*>(k.value);
}

inline void SaveKeys(frame::ISaveLoadS* service, std::span<const SavedKey> keys) {
  for (const SavedKey& k : keys) {
    const double value = SavedValueOf(k);
    if (std::isfinite(value)) service->SetValue(k.name, value);
  }
}

// Takes one key back from the load in progress; false when the global kept its value.
inline bool LoadKey(frame::ISaveLoadS* service, const SavedKey& k) {
  if (auto* d = std::get_if<double*>(&k.value)) {
    double value = 0.0;
    if (!frame::LoadSavedValue(service, k.name, value) || !std::isfinite(value)) return false;
    **d = value;
    return true;
  }
  if (auto* u = std::get_if<uint32_t*>(&k.value))
    return frame::LoadSavedValue(service, k.name, **u);
  int32_t value = 0;
  if (!frame::LoadSavedValue(service, k.name, value)) return false;
  if (auto* b = std::get_if<int8_t*>(&k.value)) {
    const int8_t low8 = static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint32_t>(value)));
    **b = static_cast<int8_t>(std::clamp<int32_t>(low8, k.low, k.high));
  } else {
    *std::get<int32_t*>(k.value) = std::clamp(value, k.low, k.high);
  }
  return true;
}

// Every restored key of the table.
inline void LoadKeys(frame::ISaveLoadS* service, std::span<const SavedKey> keys) {
  for (const SavedKey& k : keys) {
    if (k.restored) LoadKey(service, k);
  }
}

}  // namespace navcomplex
