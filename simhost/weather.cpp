/*
 * Builds the weather record as byte buffers and writes a report into them; the Host members set,
 * clear and query it under the host's lock. The record holds the air buffer's address from
 * construction, and per report either the precipitation buffer's address or null. At hands out the
 * record while a report is set and remembers the last non-null position asked. SetWeather also
 * passes the pressure to the host's world and to the static pressure token.
 */
#include "weather.h"

#include <cstring>

#include "kinematic.h"
#include "state.h"

namespace simhost {

namespace {

template <typename T>
void Put(std::vector<unsigned char>& buffer, std::size_t offset, T v) {
  std::memcpy(buffer.data() + offset, &v, sizeof v);
}

}  // namespace

// ---- WeatherRecord ------------------------------------------------------------------------------

WeatherRecord::WeatherRecord() {
  record_.assign(sdk::kWeatherRecordSize, 0);
  air_.assign(sdk::kWeatherDewPointOffset + sizeof(float), 0);
  precipitation_.assign(sdk::kPrecipitationIntensityOffset + sizeof(int32_t), 0);
  // The air buffer is never resized, so this address stays valid for the record's life.
  Put<const void*>(record_, sdk::kWeatherAirOffset, air_.data());
}

void WeatherRecord::Set(const Host::WeatherReport& report) {
  present_ = true;
  Put(record_, sdk::kWeatherPressureOffset, static_cast<float>(report.pressureMbar));
  Put(air_, sdk::kWeatherTemperatureOffset, static_cast<float>(report.temperature));
  Put(air_, sdk::kWeatherDewPointOffset, static_cast<float>(report.dewPoint));
  // Without precipitation the record's word to it is null.
  const bool precipitates = report.precipitation != 0;
  Put<const void*>(record_, sdk::kWeatherPrecipitationOffset,
                   precipitates ? precipitation_.data() : nullptr);
  // Kind and intensity are written even when the word is null, so the buffer always holds the last
  // report.
  Put(precipitation_, sdk::kPrecipitationKindOffset, report.precipitation);
  Put(precipitation_, sdk::kPrecipitationIntensityOffset, report.intensity);
}

const void* WeatherRecord::At(const sdk::WeatherPosition* position) {
  if (position != nullptr) {
    // A null position leaves both the last position and asked_ as they were.
    asked_ = true;
    lastPosition_ = *position;
  }
  return present_ ? record_.data() : nullptr;
}

// ---- Host: the weather --------------------------------------------------------------------------

void Host::SetWeather(const WeatherReport& report) {
  std::lock_guard lock(mutex_);
  weather_->Set(report);
  // The static pressure at the aircraft's altitude (token 73) under this weather; the kinematic
  // aircraft keeps it following its altitude.
  world_->weather = true;
  world_->weatherHpa = report.pressureMbar;
  state_->SetToken(kStaticPressureToken,
                   StaticPressureToken(report.pressureMbar, state_->Token(73)));
}

void Host::ClearWeather() {
  std::lock_guard lock(mutex_);
  // Clearing leaves the static pressure token at its last value.
  weather_->Clear();
  world_->weather = false;
}

bool Host::LastWeatherPosition(sdk::WeatherPosition* position) const {
  std::lock_guard lock(mutex_);
  // position must point to storage; it is written only once At has seen a non-null position.
  if (!weather_->asked()) return false;
  *position = weather_->lastPosition();
  return true;
}

}  // namespace simhost
