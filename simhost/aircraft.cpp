/*
 * Builds the aircraft object that modules read through raw byte offsets. The object buffer's word
 * 0 points to a block holding a record count and a pointer to four zeroed records, and another
 * word points to a steering record. Host's aircraft methods take the host mutex and forward to the
 * AircraftObject. SaveFlight stores the path under the lock, then builds the event data and runs
 * the callbacks after releasing it.
 */
#include "aircraft.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "sdk/panels.h"
#include "simhost/host.h"
#include "user_aircraft.h"

namespace simhost {

namespace {

// Pointer-width words at byte offsets of the buffers, copied, never cast.
void PutPointer(std::vector<unsigned char>& buffer, std::size_t offset, const void* p) {
  // Copying the pointer's bytes avoids an unaligned or type-punned store into the byte buffer; the
  // offset must leave sizeof(void*) bytes of room.
  std::memcpy(buffer.data() + offset, &p, sizeof p);
}

}  // namespace

// ---- AircraftObject -----------------------------------------------------------------------------

AircraftObject::AircraftObject() {
  // Word 0 points to a block with the record count and the record array; the word at byte 2072
  // points to the steering record.
  object_.assign(4096, 0);
  // The 16 extra bytes past the array offset leave room for the array pointer at that offset.
  block_.assign(sdk::kAircraftRecordArrayOffset + 16, 0);
  records_.assign(sdk::kAircraftRecordSize * 4, 0);
  steering_.assign(64, 0);
  PutPointer(object_, 0, block_.data());
  // Four records, matching the size records_ was given above.
  const uint32_t count = 4;
  std::memcpy(block_.data() + sdk::kAircraftRecordCountOffset, &count, sizeof count);
  PutPointer(block_, sdk::kAircraftRecordArrayOffset, records_.data());
  PutPointer(object_, sdk::kAircraftSteeringRecordOffset, steering_.data());
}

// While not present, null is handed out, but the buffers stay intact for when presence returns.
void* AircraftObject::Data() { return present_ ? object_.data() : nullptr; }

double AircraftObject::SteeringAngle() const {
  double v;
  std::memcpy(&v, steering_.data() + sdk::kSteeringAngleOffset, sizeof v);
  return v;
}

bool AircraftObject::RecordWord(uint32_t n, uint32_t offset, int32_t* value) const {
  const std::size_t count = records_.size() / sdk::kAircraftRecordSize;
  // The offset must leave four bytes inside the record: with a record size S, an offset of S-4 is
  // read, and S-3 is refused.
  if (n >= count || offset > sdk::kAircraftRecordSize - sizeof *value) return false;
  std::memcpy(value, records_.data() + n * sdk::kAircraftRecordSize + offset, sizeof *value);
  return true;
}

void AircraftObject::FillFlightInfo(void* buffer) const {
  auto* b = static_cast<unsigned char*>(buffer);
  std::memset(b, 0, sdk::kFlightInfoSize);
  // One byte is kept back, so the zeros from memset always terminate the path; a longer path is
  // cut to fit.
  const std::size_t room = sdk::kFlightInfoSize - sdk::kFlightInfoPathOffset - 1;
  const std::size_t n = std::min(room, flightPath_.size());
  std::memcpy(b + sdk::kFlightInfoPathOffset, flightPath_.data(), n);
}

// ---- Host: the aircraft and the current flight
// ----------------------------------------------------

void Host::SetAircraftPresent(bool present) {
  std::lock_guard lock(mutex_);
  aircraft_->SetPresent(present);
  userAircraft_->SetPresent(present);
}

double Host::SteeringAngle() const {
  std::lock_guard lock(mutex_);
  return aircraft_->SteeringAngle();
}

bool Host::AircraftRecordWord(uint32_t n, uint32_t offset, int32_t* value) const {
  std::lock_guard lock(mutex_);
  return aircraft_->RecordWord(n, offset, value);
}

void Host::SetFlightPath(const std::string& path) {
  std::lock_guard lock(mutex_);
  aircraft_->SetFlightPath(path);
}

const std::string& Host::flightPath() const {
  std::lock_guard lock(mutex_);
  return aircraft_->flightPath();
}

// The lock covers only the stored path. Callbacks run module code, and that code may call Host
// methods that take the same mutex.
void Host::SaveFlight(const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    lastSavedFlight_ = path;
  }
  // The event's data: the saved flight's path, zero-terminated, at byte 4.
  std::vector<char> data(
      std::max<std::size_t>(sdk::kFlightInfoSize, sdk::kFlightInfoPathOffset + path.size() + 1), 0);
  std::memcpy(data.data() + sdk::kFlightInfoPathOffset, path.data(), path.size());
  // The pointer refers to a local vector, so it is valid only for the duration of the callbacks.
  CallCallbacks(sdk::kCallbackEvent, sdk::kEventFlightSaved,
                reinterpret_cast<uintptr_t>(data.data()));
}

}  // namespace simhost
