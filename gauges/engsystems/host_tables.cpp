#include "host_tables.h"

#include <cmath>
#include <cstring>

#include "frame/convert.h"
#include "frame/host.h"
#include "sdk/panels.h"

namespace engsystems {

double HostTankLastFinite[sdk::kUserAircraftTankCount] = {};

namespace {

template <typename T>
T Load(const void* base, std::size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const unsigned char*>(base) + offset, sizeof v);
  return v;
}

template <typename T>
void Store(void* base, std::size_t offset, T v) {
  std::memcpy(static_cast<unsigned char*>(base) + offset, &v, sizeof v);
}

void* LoadPointer(const void* base, std::size_t offset) {
  return base == nullptr ? nullptr : Load<void*>(base, offset);
}

bool Writable(double value) { return std::isfinite(value) && value > kHostRead; }

// The record and the systems record of the user aircraft's object `aircraft` (null: null).
void* UserRecordOf(const void* aircraft) {
  return LoadPointer(aircraft, sdk::kUserAircraftRecordOffset);
}
void* SystemsRecordOf(const void* aircraft) { return LoadPointer(UserRecordOf(aircraft), 0); }

// The user aircraft's systems record, or null.
void* SystemsRecord() { return SystemsRecordOf(HostGetUserAircraft()); }

// A field's value as the module takes it: finite, the last finite value read there otherwise.
double Finite(uint32_t record, std::size_t offset, double value) {
  return frame::host::FiniteValue(frame::ReaderKind::kRecordField, record, offset, value);
}

// A double field of the systems record: the old value as it stands (0.0 without a record), and
// the new one stored when it may be written.
double AccessDouble(void* record, std::size_t offset, double value) {
  if (record == nullptr) return 0.0;
  const double old = Load<double>(record, offset);
  if (Writable(value)) Store(record, offset, value);
  return old;
}

}  // namespace

void* HostGetUserAircraft() {
  sdk::ServiceTable table = frame::host::Table(sdk::kTableAircraft);
  if (table == nullptr) return nullptr;
  auto fn = reinterpret_cast<sdk::HostGetUserAircraftFn>(table[sdk::kSlotHostGetUserAircraft]);
  return fn != nullptr ? fn() : nullptr;
}

void* HostUserRecord() { return UserRecordOf(HostGetUserAircraft()); }

double HostFuelTankLbs(double value, uint32_t tank) {
  if (tank >= sdk::kUserAircraftTankCount) return 0.0;
  return FuelTankLbsIn(HostUserRecord(), value, tank);
}

namespace {

// The accessors below on the user aircraft's object `aircraft` as HostGetUserAircraft gave it:
// every pointer under it is loaded again at the point where the accessor loaded it, so a group
// of them that asks the simulator for the object once reads and writes what the single
// accessors did one after the other. They answer a field's old value as it stands: the public
// accessors make it finite where they answer it.
double ThrustParamAOn(const void* aircraft, double value) {
  return AccessDouble(SystemsRecordOf(aircraft), sdk::kSystemsThrustXOffset, value);
}

void EngineRecordsScaleOn(const void* aircraft, double factor, uint32_t count) {
  if (!std::isfinite(factor)) return;
  void* engines = LoadPointer(UserRecordOf(aircraft), sdk::kUserAircraftEnginesOffset);
  if (engines == nullptr) return;
  const uint32_t n = count < sdk::kEngineRecordCount ? count : sdk::kEngineRecordCount;
  for (uint32_t i = 0; i < n; ++i) {
    const std::size_t offset = i * sdk::kEngineRecordSize + sdk::kEngineRecordValueOffset;
    const double scaled = Load<double>(engines, offset) * factor;
    if (std::isfinite(scaled)) Store(engines, offset, scaled);
  }
}

double ThrustParamBOn(const void* aircraft, double value) {
  void* sys = SystemsRecordOf(aircraft);
  if (sys == nullptr) return 0.0;
  const double old = Load<double>(sys, sdk::kSystemsThrustUOffset);
  if (!Writable(value)) return old;
  // The engine records follow the field in proportion; from an old value of 0 (or one that is
  // not a number) there is no proportion, and they are left as they are.
  if (old != 0.0 && std::isfinite(old)) {
    EngineRecordsScaleOn(aircraft, value / old, static_cast<uint32_t>(sdk::kEngineRecordCount));
  }
  Store(sys, sdk::kSystemsThrustUOffset, value);
  return old;
}

}  // namespace

double HostThrustParamA(double value) {
  return Finite(kHostRecordSystems, sdk::kSystemsThrustXOffset,
                ThrustParamAOn(HostGetUserAircraft(), value));
}

double HostThrustParamB(double value) {
  return Finite(kHostRecordSystems, sdk::kSystemsThrustUOffset,
                ThrustParamBOn(HostGetUserAircraft(), value));
}

void HostThrustParamsWrite(double valueB, double valueA) {
  const void* aircraft = HostGetUserAircraft();
  ThrustParamBOn(aircraft, valueB);
  ThrustParamAOn(aircraft, valueA);
}

void HostEngineRecordsScale(double factor, uint32_t count) {
  EngineRecordsScaleOn(HostGetUserAircraft(), factor, count);
}

double RunwayFrictionAccess(double value) {
  void* sys = SystemsRecord();
  if (sys == nullptr) return 0.0;
  const double old = Finite(kHostRecordSystems, sdk::kSystemsFrictionOffset,
                            Load<float>(sys, sdk::kSystemsFrictionOffset));
  const float narrowed = static_cast<float>(value);
  if (Writable(value) && std::isfinite(narrowed)) {
    Store(sys, sdk::kSystemsFrictionOffset, narrowed);
  }
  return old;
}

void* HostHydraulicBlock() {
  return LoadPointer(HostUserRecord(), sdk::kUserAircraftHydraulicOffset);
}

bool HostWeatherAt(double latitudeM, double longitudeTurns, double altitudeM, WeatherSample* out) {
  sdk::ServiceTable table = frame::host::Table(sdk::kTableWeather);
  if (table == nullptr || out == nullptr) return false;
  auto fn = reinterpret_cast<sdk::HostGetWeatherAtFn>(table[sdk::kSlotHostGetWeatherAt]);
  if (fn == nullptr) return false;

  // Latitude and altitude in metres x 2^32; the longitude's fraction of a turn x 2^64, taken
  // within one turn (so any whole number of turns gives the same place).
  constexpr double k2To32 = 4294967296.0;
  constexpr double k2To64 = 18446744073709551616.0;
  sdk::WeatherPosition position{};
  if (!std::isfinite(longitudeTurns)) return false;
  const double turn = longitudeTurns - std::floor(longitudeTurns);  // 0 <= turn < 1
  uint64_t longitude = 0;
  if (!frame::CheckedTrunc(turn * k2To64, longitude)) longitude = 0;  // only when turn rounds to 1
  if (!frame::CheckedTrunc(latitudeM * k2To32, position.latitude) ||
      !frame::CheckedTrunc(altitudeM * k2To32, position.altitude)) {
    return false;
  }
  position.longitude = static_cast<int64_t>(longitude);

  const void* record = fn(&position, sdk::kWeatherQueryFlags);
  if (record == nullptr) return false;
  const void* air = LoadPointer(record, sdk::kWeatherAirOffset);
  if (air == nullptr) return false;
  WeatherSample s;
  // Each field finite, as the other readers' values are (the air part's offsets keyed apart).
  constexpr std::size_t kAirPart = 0x10000;
  auto field = [](const void* base, std::size_t offset, std::size_t key) {
    return static_cast<float>(Finite(kHostRecordWeather, key, Load<float>(base, offset)));
  };
  s.pressureMbar = field(record, sdk::kWeatherPressureOffset, sdk::kWeatherPressureOffset);
  s.temperature =
      field(air, sdk::kWeatherTemperatureOffset, kAirPart + sdk::kWeatherTemperatureOffset);
  s.dewPoint = field(air, sdk::kWeatherDewPointOffset, kAirPart + sdk::kWeatherDewPointOffset);
  if (const void* precipitation = LoadPointer(record, sdk::kWeatherPrecipitationOffset)) {
    s.precipitationKind = Load<int32_t>(precipitation, sdk::kPrecipitationKindOffset);
    s.precipitationIntensity = Load<int32_t>(precipitation, sdk::kPrecipitationIntensityOffset);
  }
  *out = s;
  return true;
}

uint32_t HostGetHostStateValue() {
  sdk::ServiceTable table = frame::host::Table(sdk::kTableHostData);
  const void* block = LoadPointer(table, sdk::kHostDataStateBlockOffset);
  if (block == nullptr) return 0;
  return Load<uint32_t>(block, sdk::kHostStateWordOffset);
}

}  // namespace engsystems
