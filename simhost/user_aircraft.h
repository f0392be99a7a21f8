// The user aircraft as table 0x19's slot 28 hands it out: an object whose word at byte 40 is its
// record, whose word 0 is the systems record; the record holds the fuel tanks and the words to
// the engine records and the hydraulic block. Byte buffers with pointer-width words, at the
// offsets of sdk/panels.h.
//
// State only: every member runs with the host's lock held and never calls a module.
#pragma once

#include <vector>

#include "simhost/host.h"

namespace simhost {

class UserAircraft {
 public:
  UserAircraft();
  UserAircraft(const UserAircraft&) = delete;
  UserAircraft& operator=(const UserAircraft&) = delete;

  // The object's address, or null while the simulator gives none.
  void* Object();
  void SetPresent(bool present) { present_ = present; }
  // A field as it stands in memory; false when the index is outside the field's range.
  bool Value(Host::AircraftField field, int index, double* value) const;
  bool SetValue(Host::AircraftField field, int index, double value);

 private:
  // The buffer and byte offset of a field; false for an index outside its range.
  bool Locate(Host::AircraftField field, int index, const unsigned char** at) const;

  bool present_ = true;
  std::vector<unsigned char> object_, record_, systems_, engines_, hydraulic_;
};

}  // namespace simhost
