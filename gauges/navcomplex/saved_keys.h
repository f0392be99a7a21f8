// A system's keys of the panel state as a table: each key names one global, stored as a double.
// On load an integer takes the double truncated toward zero, an 8-bit value the low 8 bits of that
// integer; a key the file lacks, or a value that is not finite or does not fit, leaves the global
// as it is. Values that are not finite are not saved.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <variant>

#include "frame/save_load.h"

namespace navcomplex {

struct SavedKey {
  const char* name;
  std::variant<double*, int32_t*, int8_t*> value;
};

inline void SaveKeys(frame::ISaveLoadS* service, std::span<const SavedKey> keys) {
  for (const SavedKey& k : keys) {
    double value = 0.0;
    if (auto* d = std::get_if<double*>(&k.value)) value = **d;
    if (auto* i = std::get_if<int32_t*>(&k.value)) value = **i;
    if (auto* b = std::get_if<int8_t*>(&k.value)) value = **b;
    if (std::isfinite(value)) service->SetValue(k.name, value);
  }
}

inline void LoadKeys(frame::ISaveLoadS* service, std::span<const SavedKey> keys) {
  for (const SavedKey& k : keys) {
    if (auto* d = std::get_if<double*>(&k.value)) {
      double value = 0.0;
      if (frame::LoadSavedValue(service, k.name, value) && std::isfinite(value)) **d = value;
    } else if (auto* i = std::get_if<int32_t*>(&k.value)) {
      frame::LoadSavedValue(service, k.name, **i);
    } else if (auto* b = std::get_if<int8_t*>(&k.value)) {
      int64_t value = 0;
      if (frame::LoadSavedValue(service, k.name, value)) {
        **b = static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint64_t>(value) & 0xFF));
      }
    }
  }
}

}  // namespace navcomplex
