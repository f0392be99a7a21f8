// Traffic acquisition: the aircraft around the own one, from the simulator's traffic interface
// "ITrafficInfo" (the registered C callback of that name, asked for the interface of the same
// name). On request it lists the objects within a radius into fixed 992-byte records, refreshed
// at most every 2000 ms and cached in between. The list and its buffers are guarded by one lock;
// every caller runs on the simulator's thread.
//
// Reads from other systems: the simulator's traffic interface (outside input: every value and
// text it gives is checked or bounded here); tokens 71 and 72 (own latitude and longitude) in a
// multiplayer session.
// Owns: the interface, the variable and unit ids, the id and record buffers, the count and time
// of the last refresh.
// Publishes: the records to the threat logic (tcas_core), through TrafficList.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL tcasgauge {

// One object of the list, zero-filled before it is filled. Altitudes in m, speeds in km/h, the
// vertical velocity in m/s; texts zero-terminated within their 128 bytes.
struct TrafficRecord {
  double latitude;            // "PLANE LATITUDE", degrees
  double longitude;           // "PLANE LONGITUDE", degrees
  double unfilled;            // never filled (0)
  double heading;             // "PLANE HEADING DEGREES TRUE", degrees
  double combustion;          // "ENG COMBUSTION", 0 or 1
  char name[128];             // the object's name (multiplayer only)
  double indicatedAltitude;   // "INDICATED ALTITUDE", m
  double planeAltitude;       // "PLANE ALTITUDE" (multiplayer only), m
  double groundVelocity;      // "GROUND VELOCITY", km/h
  double airspeedTrue;        // "AIRSPEED TRUE", km/h
  double airspeedIndicated;   // "AIRSPEED INDICATED", km/h
  double mach;                // "AIRSPEED MACH"
  double velocityWorldY;      // "VELOCITY WORLD Y", m/s
  char title[128];            // "TITLE"
  char atcAirline[128];       // "ATC AIRLINE"
  char atcFlightNumber[128];  // "ATC FLIGHT NUMBER"
  char atcId[128];            // "ATC ID"
  char atcModel[128];         // "ATC MODEL"
  char atcType[128];          // "ATC TYPE"
};

static_assert(sizeof(TrafficRecord) == 992);
static_assert(offsetof(TrafficRecord, heading) == 24);
static_assert(offsetof(TrafficRecord, name) == 40);
static_assert(offsetof(TrafficRecord, indicatedAltitude) == 168);
static_assert(offsetof(TrafficRecord, planeAltitude) == 176);
static_assert(offsetof(TrafficRecord, velocityWorldY) == 216);
static_assert(offsetof(TrafficRecord, title) == 224);
static_assert(offsetof(TrafficRecord, atcId) == 608);
static_assert(offsetof(TrafficRecord, atcType) == 864);

inline constexpr uint32_t kTrafficRefreshMs = 2000;
inline constexpr std::size_t kTrafficInitialCapacity = 100;

// TrafficList's answers besides a count.
inline constexpr int32_t kTrafficNoInterface = -1;
inline constexpr int32_t kTrafficNoIdBuffer = -2;
inline constexpr int32_t kTrafficNoRecordBuffer = -3;

extern sdk::ITrafficInfo* TrafficInterface;  // null while the simulator gives none
extern int32_t TrafficCount;                 // records of the last refresh
extern uint32_t TrafficRefreshMs;            // millisecond clock at the last refresh
extern uint32_t TrafficRefreshes;            // refreshes since the module loaded

// Only its first call does anything (later calls answer as the first did): obtains the interface,
// looks up the variable and unit ids and makes the buffers for 100 objects. -1 without an
// interface.
int32_t TrafficOpen();
// The part of TrafficOpen after the interface is found: for the module's own tests, which hand
// it an interface of their own. 0, or -1 for a null interface.
int32_t TrafficOpenInterface(sdk::ITrafficInfo* traffic);
// The objects within the radius (m), at most `capacity` of them: the count, and the records in
// *records (an empty placeholder on failure). -1 without an interface, -2 or -3 when a buffer
// cannot be made.
int32_t TrafficList(double radiusMeters, int32_t capacity, const TrafficRecord** records);
// 1 during a multiplayer session; 0 without an interface.
int32_t TrafficIsMultiplayer();
// TrafficList and TrafficIsMultiplayer asked one after the other under one hold of the lock (the
// interface is asked what those two ask it, in the same order), with the count of every change of
// the records the list hands out (refreshes and closes): while it stands still, the same call
// answers the same records with the same contents.
struct TrafficListing {
  int32_t count;
  const TrafficRecord* records;
  bool multiplayer;
  uint32_t generation;
};
TrafficListing TrafficListAll(double radiusMeters, int32_t capacity);
// Forgets the interface and frees both buffers.
void TrafficClose();

}  // namespace tcasgauge
