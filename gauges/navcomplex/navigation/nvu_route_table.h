// The navigation computer's route file as the route calculator writes it: exactly 4,096 bytes, 16
// rows of 32 little-endian IEEE doubles, row r and column c at byte (32 x r + c) x 8. Row 0 holds
// the number of route points (column 0) and the route's fork in degrees (column 1); column j of
// rows 1 to 10 holds leg j (1 to 31): start Z (km), length (km), desired track (degrees,
// departure reference), beacon Z and S (km), beacon map angle (degrees), beacon flag, turn
// anticipation (km), a spare value and the beacon's channel. The rest is 0.0.
//
// Decoding is the one place where the file's bytes enter the module: a file shorter than 4,096
// bytes, or one with a value outside its range, is refused whole, so a route is never mixed with
// what an earlier read left behind. The ranges are what the route calculator can write: the
// point count 0 or more; the fork within the fork setter's -180..180 degrees; tracks 0..360
// degrees; lengths 0..20,001.6 km and start Z, beacon Z and S and the spare within +-20,001.6 km
// (half a great circle at 1.852 km a minute of arc); the map angle within +-720 degrees; the
// beacon flag 0 or 1; the turn anticipation a whole number of km whose preset (km / 5) is a
// position of the turn-preset selector, -1..5; the channel 0..99.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

inline constexpr std::size_t kRouteFileBytes = 4096;
inline constexpr int kRouteRows = 16;
inline constexpr int kRouteColumns = 32;
inline constexpr int kRouteLegs = 31;  // legs 1 to 31; index 0 is never filled
inline constexpr double kRouteMaxKm = 20001.6;
inline constexpr double kRouteForkLimit = 180.0;
inline constexpr double kRouteMapAngleLimit = 720.0;
inline constexpr int32_t kTurnPresetMin = -1;
inline constexpr int32_t kTurnPresetMax = 5;
inline constexpr int32_t kRouteChannelMax = 99;

// One leg of the tables: doubles in km and degrees as the file holds them; the integer columns
// truncated toward zero.
struct RouteLeg {
  double startZ = 0.0;
  double length = 0.0;
  double track = 0.0;
  double beaconZ = 0.0;
  double beaconS = 0.0;
  double beaconMapAngle = 0.0;
  int32_t beaconFlag = 0;
  int32_t turnAnticipation = 0;
  double spare = 0.0;
  int32_t beaconChannel = 0;
};

struct RouteTable {
  int32_t pointCount = 1;  // 1 until a file is read
  double fork = 0.0;
  RouteLeg legs[kRouteLegs + 1] = {};
};

// The value of row r, column c of a file's bytes (the caller gives at least 4,096 bytes).
double RouteFileValue(const unsigned char* bytes, int row, int column);
// Decodes the file's bytes into *table; false, with *table untouched, when they are not a whole
// route file. Bytes after the first 4,096 are not read.
bool DecodeRouteFile(const unsigned char* bytes, std::size_t size, RouteTable* table);

}  // namespace navcomplex
