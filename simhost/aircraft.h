// The aircraft object (table 0x19) and the flight information (table 0x2C) as the simulator
// hands them out: byte buffers with pointer-width words at the offsets the modules read.
//
// State only: every member runs with the host's lock held and never calls a module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace simhost {

class AircraftObject {
 public:
  AircraftObject();
  AircraftObject(const AircraftObject&) = delete;
  AircraftObject& operator=(const AircraftObject&) = delete;

  // The object's address, or null while the simulator gives none.
  void* Data();
  void SetPresent(bool present) { present_ = present; }
  double SteeringAngle() const;  // radians, as the steering record holds it
  // The 32-bit integer at `offset` of aircraft record `n`; false outside the records.
  bool RecordWord(uint32_t n, uint32_t offset, int32_t* value) const;

  const std::string& flightPath() const { return flightPath_; }
  void SetFlightPath(const std::string& path) { flightPath_ = path; }
  // Fills the simulator's flight-information record: zeros, and the current flight's path.
  void FillFlightInfo(void* buffer) const;

 private:
  bool present_ = true;
  std::vector<unsigned char> object_, block_, records_, steering_;
  std::string flightPath_;
};

}  // namespace simhost
