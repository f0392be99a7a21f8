// The weather that table 0x1C's slot 7 answers at any position: one record with its air and
// precipitation parts, as byte buffers at the offsets of sdk/panels.h, or none. The stand-in has
// one weather everywhere; it remembers the last position asked.
//
// State only: every member runs with the host's lock held and never calls a module.
#pragma once

#include <vector>

#include "sdk/panels.h"
#include "simhost/host.h"

namespace simhost {

class WeatherRecord {
 public:
  WeatherRecord();
  WeatherRecord(const WeatherRecord&) = delete;
  WeatherRecord& operator=(const WeatherRecord&) = delete;

  void Set(const Host::WeatherReport& report);
  void Clear() { present_ = false; }
  // The record for a position (null: none), remembering the position.
  const void* At(const sdk::WeatherPosition* position);
  bool asked() const { return asked_; }
  const sdk::WeatherPosition& lastPosition() const { return lastPosition_; }

 private:
  bool present_ = false;
  bool asked_ = false;
  sdk::WeatherPosition lastPosition_{};
  std::vector<unsigned char> record_, air_, precipitation_;
};

}  // namespace simhost
