// The air conditioning's save keys: a stem with the unit's number appended ("%s%i"). A restored
// value is taken only when the file holds a number within the field's range; otherwise the field
// keeps its value.
#pragma once

#include <cstdio>

#include "frame/convert.h"
#include "frame/save_load.h"

namespace engsystems {

inline void SkvKey(char (&key)[64], const char* stem, int number) {
  std::snprintf(key, sizeof key, "%s%i", stem, number);
}

inline void SkvSaveValue(frame::ISaveLoadS* service, const char* stem, int number, double value) {
  char key[64];
  SkvKey(key, stem, number);
  service->SetValue(key, value);
}

// An integer field within lo..hi, truncated toward zero.
template <typename Int>
void SkvLoadInt(frame::ISaveLoadS* service, const char* key, Int lo, Int hi, Int& out) {
  Int value = out;
  if (frame::LoadSavedValue(service, key, value) && value >= lo && value <= hi) out = value;
}

template <typename Int>
void SkvLoadInt(frame::ISaveLoadS* service, const char* stem, int number, Int lo, Int hi,
                Int& out) {
  char key[64];
  SkvKey(key, stem, number);
  SkvLoadInt(service, key, lo, hi, out);
}

// A double field: any finite value, or one within lo..hi.
inline void SkvLoadDouble(frame::ISaveLoadS* service, const char* key, double lo, double hi,
                          double& out) {
  double value = out;
  if (frame::LoadSavedValue(service, key, value) && value >= lo && value <= hi) out = value;
}

inline void SkvLoadDouble(frame::ISaveLoadS* service, const char* stem, int number, double lo,
                          double hi, double& out) {
  char key[64];
  SkvKey(key, stem, number);
  SkvLoadDouble(service, key, lo, hi, out);
}

}  // namespace engsystems
