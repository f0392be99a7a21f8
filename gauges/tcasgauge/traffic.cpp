#include "traffic.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "frame/host.h"
#include "frame/probe.h"
#include "platform/clock.h"
#include "tcas_formulas.h"

namespace tcasgauge {

sdk::ITrafficInfo* TrafficInterface = nullptr;
int32_t TrafficCount = 0;
VK_PROBE(TrafficCount);
uint32_t TrafficRefreshMs = 0;
VK_PROBE(TrafficRefreshMs);
uint32_t TrafficRefreshes = 0;
VK_PROBE(TrafficRefreshes);

namespace {

// The variables read, in the order of their ids below.
enum TrafficVariable {
  kVarLatitude,
  kVarLongitude,
  kVarHeading,
  kVarCombustion,
  kVarIndicatedAltitude,
  kVarPlaneAltitude,
  kVarGroundVelocity,
  kVarAirspeedTrue,
  kVarAirspeedIndicated,
  kVarMach,
  kVarVelocityWorldY,
  kVarTitle,
  kVarAtcAirline,
  kVarAtcFlightNumber,
  kVarAtcId,
  kVarAtcModel,
  kVarAtcType,
  kVarIsUserSim,
  kVariableCount,
};

constexpr const char* kVariableNames[kVariableCount] = {
    "PLANE LATITUDE",  "PLANE LONGITUDE",    "PLANE HEADING DEGREES TRUE",
    "ENG COMBUSTION",  "INDICATED ALTITUDE", "PLANE ALTITUDE",
    "GROUND VELOCITY", "AIRSPEED TRUE",      "AIRSPEED INDICATED",
    "AIRSPEED MACH",   "VELOCITY WORLD Y",   "TITLE",
    "ATC AIRLINE",     "ATC FLIGHT NUMBER",  "ATC ID",
    "ATC MODEL",       "ATC TYPE",           "IS USER SIM",
};

enum TrafficUnit { kUnitDegrees, kUnitBool, kUnitMeter, kUnitKmh, kUnitMach, kUnitMps, kUnitCount };

constexpr const char* kUnitNames[kUnitCount] = {
    "DEGREES", "BOOL", "METER", "KILOMETER PER HOUR", "MACH", "METER/SECOND",
};

constexpr int32_t kNoUnit = -1;  // what a text is read with

int32_t gVariableIds[kVariableCount];
int32_t gUnitIds[kUnitCount];
std::vector<uint32_t> gIds;
std::vector<TrafficRecord> gRecords;
bool gRefreshed = false;   // a list has been read since the interface was opened
uint32_t gGeneration = 0;  // TrafficListing's generation, under gLock
std::atomic<int32_t> gOpened{0};
std::mutex gLock;
const TrafficRecord kEmptyRecord{};

sdk::MODULE_VAR gOwnLatitude = {71, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR gOwnLongitude = {72, nullptr, 0, 0.0, 0.0};

// One number of the object, in the unit the table gives it. A read that fails or gives no finite
// number leaves `out` as it was.
bool ReadNumber(uint32_t object, TrafficVariable variable, TrafficUnit unit, double& out) {
  double value = 0.0;
  if (TrafficInterface->vtbl->GetValue(TrafficInterface, object, gVariableIds[variable],
                                       gUnitIds[unit], &value, sdk::kTrafficValueNumber) == 0) {
    return false;
  }
  if (!std::isfinite(value)) return false;
  out = value;
  return true;
}

// One text of the object into its 128-byte field, which ends terminated whatever the interface
// wrote into it.
bool ReadText(uint32_t object, TrafficVariable variable, char (&field)[sdk::kTrafficTextSize]) {
  const bool ok = TrafficInterface->vtbl->GetValue(TrafficInterface, object, gVariableIds[variable],
                                                   kNoUnit, field, sdk::kTrafficValueText) != 0;
  field[sdk::kTrafficTextSize - 1] = '\0';
  return ok;
}

// The name the interface gives the object (another player's, over the network), copied with
// bounds and terminated.
void ReadName(uint32_t object, char (&field)[sdk::kTrafficTextSize]) {
  const char* name = TrafficInterface->vtbl->GetObjectName(TrafficInterface, object);
  std::memset(field, 0, sizeof field);
  if (name != nullptr) std::memcpy(field, name, strnlen(name, sizeof field - 1));
}

// The user's own position, in thousandths of a degree rounded down, as the records' are compared.
void OwnPositionThousandths(double& lat, double& lon) {
  frame::host::lookup_var(&gOwnLatitude);
  frame::host::lookup_var(&gOwnLongitude);
  lat = std::floor(LatitudeFromToken(gOwnLatitude.var_value) * 1000.0);
  lon = std::floor(LongitudeFromToken(gOwnLongitude.var_value) * 1000.0);
}

// Fills the record of one listed object; false when it is left out of the list.
bool FillRecord(uint32_t object, bool multiplayer, double ownLat, double ownLon, TrafficRecord& r) {
  std::memset(&r, 0, sizeof r);
  if (!ReadNumber(object, kVarLatitude, kUnitDegrees, r.latitude) ||
      !ReadNumber(object, kVarLongitude, kUnitDegrees, r.longitude) ||
      !ReadNumber(object, kVarHeading, kUnitDegrees, r.heading)) {
    return false;
  }
  ReadText(object, kVarTitle, r.title);
  if (multiplayer) {
    // The user's own aircraft is in the session's list too, at the user's position.
    if (std::floor(r.latitude * 1000.0) == ownLat && std::floor(r.longitude * 1000.0) == ownLon) {
      return false;
    }
    ReadName(object, r.name);
    return ReadNumber(object, kVarPlaneAltitude, kUnitMeter, r.planeAltitude);
  }
  double isUser = 0.0;
  if (!ReadNumber(object, kVarIsUserSim, kUnitBool, isUser) || isUser != 0.0) return false;
  if (!ReadNumber(object, kVarCombustion, kUnitBool, r.combustion) ||
      !ReadNumber(object, kVarIndicatedAltitude, kUnitMeter, r.indicatedAltitude) ||
      !ReadNumber(object, kVarGroundVelocity, kUnitKmh, r.groundVelocity) ||
      !ReadNumber(object, kVarAirspeedTrue, kUnitKmh, r.airspeedTrue) ||
      !ReadNumber(object, kVarAirspeedIndicated, kUnitKmh, r.airspeedIndicated) ||
      !ReadNumber(object, kVarMach, kUnitMach, r.mach) ||
      !ReadNumber(object, kVarVelocityWorldY, kUnitMps, r.velocityWorldY)) {
    return false;
  }
  ReadText(object, kVarAtcAirline, r.atcAirline);
  ReadText(object, kVarAtcFlightNumber, r.atcFlightNumber);
  ReadText(object, kVarAtcId, r.atcId);
  ReadText(object, kVarAtcModel, r.atcModel);
  ReadText(object, kVarAtcType, r.atcType);
  return true;
}

}  // namespace

int32_t TrafficOpen() {
  int32_t expected = 0;
  if (!gOpened.compare_exchange_strong(expected, 1)) {
    return TrafficInterface != nullptr ? 0 : kTrafficNoInterface;
  }
  sdk::IPanelCCallback* callback =
      frame::host::panel_get_registered_c_callback(sdk::kTrafficInterfaceName);
  if (callback == nullptr || callback->vtbl == nullptr) return kTrafficNoInterface;
  auto* traffic = reinterpret_cast<sdk::ITrafficInfo*>(
      callback->vtbl->QueryInterface(callback, sdk::kTrafficInterfaceName));
  return TrafficOpenInterface(traffic);
}

int32_t TrafficOpenInterface(sdk::ITrafficInfo* traffic) {
  if (traffic == nullptr || traffic->vtbl == nullptr) return kTrafficNoInterface;
  std::lock_guard lock(gLock);
  for (int i = 0; i < kVariableCount; ++i) {
    gVariableIds[i] = traffic->vtbl->GetVariableId(traffic, kVariableNames[i]);
  }
  for (int i = 0; i < kUnitCount; ++i) {
    gUnitIds[i] = traffic->vtbl->GetUnitId(traffic, kUnitNames[i]);
  }
  gIds.assign(kTrafficInitialCapacity, 0);
  gRecords.assign(kTrafficInitialCapacity, TrafficRecord{});
  gRefreshed = false;
  ++gGeneration;
  TrafficCount = 0;
  TrafficInterface = traffic;
  return 0;
}

namespace {

// TrafficList with the lock held.
int32_t ListLocked(double radiusMeters, int32_t capacity, const TrafficRecord** records) {
  *records = &kEmptyRecord;
  if (TrafficInterface == nullptr) return kTrafficNoInterface;
  const uint32_t now = platform::TickCountMs();
  // The clock wraps after 49.7 days; the difference of two readings does not.
  if (gRefreshed && now - TrafficRefreshMs < kTrafficRefreshMs) {
    *records = TrafficCount > 0 ? gRecords.data() : &kEmptyRecord;
    return TrafficCount;
  }
  const std::size_t wanted = capacity > 0 ? static_cast<std::size_t>(capacity) : 0;
  try {
    if (gIds.size() < wanted) gIds.resize(wanted);
  } catch (const std::bad_alloc&) {
    return kTrafficNoIdBuffer;
  }
  const uint32_t listed = TrafficInterface->vtbl->ListObjects(
      TrafficInterface, radiusMeters, static_cast<uint32_t>(wanted), gIds.data());
  // The interface answers how many it wrote; never more than it was given room for.
  const std::size_t count = listed < wanted ? listed : wanted;
  try {
    if (gRecords.size() < count) gRecords.resize(count);
  } catch (const std::bad_alloc&) {
    return kTrafficNoRecordBuffer;
  }
  const bool multiplayer = TrafficInterface->vtbl->IsMultiplayer(TrafficInterface) != 0;
  double ownLat = 0.0, ownLon = 0.0;
  if (multiplayer) OwnPositionThousandths(ownLat, ownLon);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (FillRecord(gIds[i], multiplayer, ownLat, ownLon, gRecords[kept])) ++kept;
  }
  TrafficCount = static_cast<int32_t>(kept);
  TrafficRefreshMs = now;
  gRefreshed = true;
  ++TrafficRefreshes;
  ++gGeneration;
  if (kept > 0) *records = gRecords.data();
  return TrafficCount;
}

// TrafficIsMultiplayer with the lock held.
int32_t IsMultiplayerLocked() {
  if (TrafficInterface == nullptr) return 0;
  return TrafficInterface->vtbl->IsMultiplayer(TrafficInterface) != 0 ? 1 : 0;
}

}  // namespace

int32_t TrafficList(double radiusMeters, int32_t capacity, const TrafficRecord** records) {
  std::lock_guard lock(gLock);
  return ListLocked(radiusMeters, capacity, records);
}

int32_t TrafficIsMultiplayer() {
  std::lock_guard lock(gLock);
  return IsMultiplayerLocked();
}

TrafficListing TrafficListAll(double radiusMeters, int32_t capacity) {
  TrafficListing listing{};
  std::lock_guard lock(gLock);
  listing.count = ListLocked(radiusMeters, capacity, &listing.records);
  listing.multiplayer = IsMultiplayerLocked() != 0;
  listing.generation = gGeneration;
  return listing;
}

void TrafficClose() {
  std::lock_guard lock(gLock);
  TrafficInterface = nullptr;
  std::vector<uint32_t>().swap(gIds);
  std::vector<TrafficRecord>().swap(gRecords);
  TrafficCount = 0;
  gRefreshed = false;
  ++gGeneration;
}

}  // namespace tcasgauge
