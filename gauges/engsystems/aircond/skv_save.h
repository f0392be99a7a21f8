// The air conditioning's save keys: a stem with the unit's number appended ("%s%i"), or a whole
// name for the cabin's own keys. Each saved field is declared once with what it may hold, and both
// the save and the load go through that declaration: a restored value is taken only when the file
// holds one the field may hold; otherwise the field keeps its value.
#pragma once

#include <cstdint>
#include <cstdio>
#include <variant>

#include "frame/module_local.h"
#include "frame/save_load.h"
#include "frame/state_key.h"

namespace VK_MODULE_LOCAL engsystems {

// One saved field: its key's stem (or whole name), what it may hold and the unit's variable.
struct SkvField {
  const char* stem;
  frame::KeyRange range;
  std::variant<int32_t*, uint32_t*, double*> value;
};

inline void SkvKey(char (&key)[64], const char* stem, int number) {
  std::snprintf(key, sizeof key, "%s%i", stem, number);
}

// The field under `key`: written as it stands; restored when the file holds one of its values.
inline void SkvSave(frame::ISaveLoadS* service, const char* key, const SkvField& field) {
  std::visit(
      [&](auto* v) { frame::SaveStateKey(service, key, field.range, static_cast<double>(*v)); },
      field.value);
}
inline void SkvLoad(frame::ISaveLoadS* service, const char* key, const SkvField& field) {
  std::visit(
      [&](auto* v) {
        frame::RestoreStateKey(service, {key, field.range}, *v);
      },
      field.value);
}

// A unit's fields in the order they are written and read, under "<stem><number>".
template <typename Fields>
void SkvSaveFields(frame::ISaveLoadS* service, int number, const Fields& fields) {
  char key[64];
  for (const SkvField& f : fields) {
    SkvKey(key, f.stem, number);
    SkvSave(service, key, f);
  }
}
template <typename Fields>
void SkvLoadFields(frame::ISaveLoadS* service, int number, const Fields& fields) {
  char key[64];
  for (const SkvField& f : fields) {
    SkvKey(key, f.stem, number);
    SkvLoad(service, key, f);
  }
}

// The model's quantities whose owners give no range (pressures, rates, flows, cabin altitude):
// far beyond anything the model reaches, so only a damaged value is refused.
inline constexpr double kSkvModelLimit = 1e6;
// Air temperatures, degrees Celsius.
inline constexpr double kSkvTemperatureLow = -100.0, kSkvTemperatureHigh = 1000.0;
inline constexpr frame::KeyRange kSkvModelRange =
    frame::KeyRange::Finite(-kSkvModelLimit, kSkvModelLimit);
inline constexpr frame::KeyRange kSkvTemperature =
    frame::KeyRange::Finite(kSkvTemperatureLow, kSkvTemperatureHigh);
// A flap opening, percent.
inline constexpr frame::KeyRange kSkvFlapPercent = frame::KeyRange::Finite(0.0, 100.0);

}  // namespace engsystems
