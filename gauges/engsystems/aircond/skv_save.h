// The air conditioning's save keys: a stem with the unit's number appended ("%s%i"). A restored
// value is taken only when the file holds a number within the field's range; otherwise the field
// keeps its value.
#pragma once

#include <cstdio>

#include "frame/save_load.h"
#include "frame/state_key.h"

namespace engsystems {

inline void SkvKey(char (&key)[64], const char* stem, int number) {
  std::snprintf(key, sizeof key, "%s%i", stem, number);
}

inline void SkvSaveValue(frame::ISaveLoadS* service, const char* stem, int number, double value) {
  char key[64];
  SkvKey(key, stem, number);
  service->SetValue(key, value);
}

// An integer field: one of the positions lo..hi.
template <typename Int>
void SkvLoadInt(frame::ISaveLoadS* service, const char* key, Int lo, Int hi, Int& out) {
  frame::RestoreStateKey(service, {key, frame::KeyRange::Positions(lo, hi)}, out);
}

template <typename Int>
void SkvLoadInt(frame::ISaveLoadS* service, const char* stem, int number, Int lo, Int hi,
                Int& out) {
  char key[64];
  SkvKey(key, stem, number);
  SkvLoadInt(service, key, lo, hi, out);
}

// A double field within lo..hi.
inline void SkvLoadDouble(frame::ISaveLoadS* service, const char* key, double lo, double hi,
                          double& out) {
  frame::RestoreStateKey(service, {key, frame::KeyRange::Finite(lo, hi)}, out);
}

// The model's quantities whose owners give no range (pressures, rates, flows, cabin altitude):
// far beyond anything the model reaches, so only a damaged value is refused.
inline constexpr double kSkvModelLimit = 1e6;
// Air temperatures, degrees Celsius.
inline constexpr double kSkvTemperatureLow = -100.0, kSkvTemperatureHigh = 1000.0;

inline void SkvLoadDouble(frame::ISaveLoadS* service, const char* stem, int number, double lo,
                          double hi, double& out) {
  char key[64];
  SkvKey(key, stem, number);
  SkvLoadDouble(service, key, lo, hi, out);
}

}  // namespace engsystems
