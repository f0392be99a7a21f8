/*
 * Builds the user aircraft as linked byte buffers and reads and writes its fields. The constructor
 * sizes each buffer to reach just past its farthest field and zeroes it. It then writes the
 * addresses of the record, systems, engines and hydraulic buffers into the words that point to
 * them. Locate turns a field and an index into an address inside those buffers; Value and SetValue
 * copy through it, as a float for friction and a double otherwise. The Host members take the
 * host's lock around each access.
 */
#include "user_aircraft.h"

#include <cstring>

#include "sdk/panels.h"

namespace simhost {

namespace {

void PutPointer(std::vector<unsigned char>& buffer, std::size_t offset, const void* p) {
  // memcpy writes the pointer's own bytes at any offset without needing alignment; the buffer must
  // already reach offset + sizeof p.
  std::memcpy(buffer.data() + offset, &p, sizeof p);
}

}  // namespace

// ---- UserAircraft -------------------------------------------------------------------------------

UserAircraft::UserAircraft() {
  // Every buffer is sized before any address is taken and never resized, so the stored data()
  // addresses stay valid. Copying is deleted for the same reason, since a copy would point into
  // the original's buffers.
  object_.assign(sdk::kUserAircraftRecordOffset + sizeof(void*), 0);
  record_.assign(sdk::kUserAircraftHydraulicOffset + sizeof(void*), 0);
  systems_.assign(sdk::kSystemsThrustUOffset + sizeof(double), 0);
  engines_.assign(sdk::kEngineRecordCount * sdk::kEngineRecordSize, 0);
  hydraulic_.assign(sdk::kHydraulicPressureOffsets[2] + sizeof(double), 0);
  PutPointer(object_, sdk::kUserAircraftRecordOffset, record_.data());
  PutPointer(record_, 0, systems_.data());
  PutPointer(record_, sdk::kUserAircraftEnginesOffset, engines_.data());
  PutPointer(record_, sdk::kUserAircraftHydraulicOffset, hydraulic_.data());
}

// The buffers exist whether or not the aircraft is present; only the address handed out is
// withheld.
void* UserAircraft::Object() { return present_ ? object_.data() : nullptr; }

bool UserAircraft::Locate(Host::AircraftField field, int index, const unsigned char** at) const {
  using F = Host::AircraftField;
  switch (field) {
    case F::kTank:
      if (index < 0 || index >= static_cast<int>(sdk::kUserAircraftTankCount)) return false;
      *at = record_.data() + sdk::kUserAircraftTankOffsets[index];
      return true;
    case F::kEngineRecord:
      if (index < 0 || index >= static_cast<int>(sdk::kEngineRecordCount)) return false;
      *at = engines_.data() + index * sdk::kEngineRecordSize + sdk::kEngineRecordValueOffset;
      return true;
    case F::kThrustU:
      *at = systems_.data() + sdk::kSystemsThrustUOffset;
      return true;
    case F::kThrustX:
      *at = systems_.data() + sdk::kSystemsThrustXOffset;
      return true;
    case F::kHydraulic:
      // Hydraulic indexes count from 1: index 3 reads kHydraulicPressureOffsets[2], the last
      // offset the buffer was sized for.
      if (index < 1 || index > 3) return false;
      *at = hydraulic_.data() + sdk::kHydraulicPressureOffsets[index - 1];
      return true;
    case F::kFriction:
      *at = systems_.data() + sdk::kSystemsFrictionOffset;
      return true;
  }
  // Reached only for a field value the switch does not name.
  return false;
}

bool UserAircraft::Value(Host::AircraftField field, int index, double* value) const {
  const unsigned char* at = nullptr;
  if (!Locate(field, index, &at)) return false;
  if (field == Host::AircraftField::kFriction) {
    // Friction is stored as a float and widened on read; SetValue narrows it again, dropping
    // precision beyond a float's.
    float f;
    std::memcpy(&f, at, sizeof f);
    *value = f;
  } else {
    std::memcpy(value, at, sizeof *value);
  }
  return true;
}

bool UserAircraft::SetValue(Host::AircraftField field, int index, double value) {
  const unsigned char* at = nullptr;
  if (!Locate(field, index, &at)) return false;
  // Locate is const and yields a const address; SetValue is not const, so writing into its own
  // buffers through that address is allowed.
  auto* target = const_cast<unsigned char*>(at);
  if (field == Host::AircraftField::kFriction) {
    const float f = static_cast<float>(value);
    std::memcpy(target, &f, sizeof f);
  } else {
    std::memcpy(target, &value, sizeof value);
  }
  return true;
}

// ---- Host: the user aircraft --------------------------------------------------------------------

bool Host::UserAircraftValue(AircraftField field, int index, double* value) const {
  std::lock_guard lock(mutex_);
  return userAircraft_->Value(field, index, value);
}

bool Host::SetUserAircraftValue(AircraftField field, int index, double value) {
  std::lock_guard lock(mutex_);
  return userAircraft_->SetValue(field, index, value);
}

}  // namespace simhost
