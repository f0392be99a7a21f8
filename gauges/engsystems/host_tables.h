// The simulator's undocumented tables as this module uses them: the user aircraft's record (fuel
// tanks, engine records, hydraulic block, runway friction, the two engine-data doubles), the
// weather at a position and the host state word. Fields are reached by copying at their byte
// offsets (sdk/panels.h); every address the simulator hands out is tested before use, and nothing
// that is not finite is ever written into the simulator's memory.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "frame/host.h"
#include "frame/last_finite.h"
#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

// The records whose fields the accessors read, as their readers' keys name them: a field's old
// value that is no number reads as the last finite value read there (frame::host::FiniteValue;
// the fuel tanks, read a dozen times a tick, each with a slot of its own).
inline constexpr uint32_t kHostRecordSystems = 1;  // the user aircraft's systems record
inline constexpr uint32_t kHostRecordWeather = 2;  // the weather record (air part at + 0x10000)

// Passing this (or less) to an accessor reads the field without writing it.
inline constexpr double kHostRead = -1000000.0;

// The simulator's object of the user aircraft, or null.
void* HostGetUserAircraft();

// The user aircraft's record (the object's pointer at its record offset), or null.
void* HostUserRecord();

// Each accessor answers the field's old value (0.0 without a record; a finite number always) and
// then writes `value` when it is finite and greater than kHostRead.
// The last finite quantity read from each host tank (FuelTankLbsIn).
extern double HostTankLastFinite[sdk::kUserAircraftTankCount];
// Fuel quantity of host tank 0..7 in pounds; another index reads 0.0 and writes nothing.
double HostFuelTankLbs(double value, uint32_t tank);
// HostFuelTankLbs on a record fetched once with HostUserRecord for a group of tank accesses that
// has no call into the simulator between them (null: 0.0, nothing written).
// Inline: the fuel tick reads and writes its tanks through it a dozen times, each with a constant
// tank, so the index test and (for a read) the write test drop out where it is used.
inline double FuelTankLbsIn(void* userRecord, double value, uint32_t tank) {
  if (tank >= sdk::kUserAircraftTankCount || userRecord == nullptr) return 0.0;
  unsigned char* const field =
      static_cast<unsigned char*>(userRecord) + sdk::kUserAircraftTankOffsets[tank];
  double old;
  std::memcpy(&old, field, sizeof old);
  if (std::isfinite(value) && value > kHostRead) std::memcpy(field, &value, sizeof value);
  return frame::KeepFinite(old, HostTankLastFinite[tank]);
}
// The engine-data double at byte 0x341 of the systems record.
double HostThrustParamA(double value);
// The engine-data double at byte 0x4A4 of the systems record. Before it is written, the first
// three engine records are rescaled by new / old (HostEngineRecordsScale); the rescale is skipped
// while the old value is 0 or not finite.
double HostThrustParamB(double value);
// HostThrustParamB(valueB) and then HostThrustParamA(valueA), with the user aircraft's object
// asked for once (nothing between the two calls into the simulator).
void HostThrustParamsWrite(double valueB, double valueA);
// Multiplies the double at byte 32 of the first `count` (at most 3) engine records by `factor`;
// a product that is not finite is not written.
void HostEngineRecordsScale(double factor, uint32_t count);
// The runway friction factor (a float, 0..1) of the systems record.
double RunwayFrictionAccess(double value);
// The block of the three hydraulic pressure doubles (at bytes 0, 16, 32), or null.
void* HostHydraulicBlock();

// One weather sample, as the weather record gives it.
struct WeatherSample {
  float pressureMbar = 0.0f;
  float temperature = 0.0f;       // deg C
  float dewPoint = 0.0f;          // deg C
  int32_t precipitationKind = 0;  // 0 none, 1 rain, 2 snow, another value as the record holds it
  int32_t precipitationIntensity = 0;  // 0..5 as the record holds it
};
// The weather at latitude (metres), longitude (fraction of a turn) and altitude (metres). False
// when the simulator gives no record (or a record without its air part), or the position is not
// finite.
bool HostWeatherAt(double latitudeM, double longitudeTurns, double altitudeM, WeatherSample* out);

// The host state word of table 0x02; 0 when the table or its block is missing.
uint32_t HostGetHostStateValue();

}  // namespace engsystems
