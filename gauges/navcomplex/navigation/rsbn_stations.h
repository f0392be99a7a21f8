// The short-range navigation station file "\gauges\ZDR_RSBN_CFG\rsbn_dat.cfg": an INI file whose
// section "rsbn" holds keys "rsbn_1" to "rsbn_255", each value a beacon
// "channel,latdeg*latmin100,londeg*lonmin100,elevation" (minutes × 100, elevation in metres),
// for example 27,55*4530,37*2710,180 for channel 27 at 55° 45.30′, 37° 27.10′, 180 m.
//
// This is where the file's text enters the module: at most 48 characters of a value are read,
// each number as its longest decimal prefix (no hexadecimal, "inf" or "nan"; 0 when there is
// none), and a record that lacks one of its separators or holds a value outside its range is
// skipped, so its row of the table stays as it was: channel 0..99, latitude -90..90, longitude
// -180..180 (degrees), elevation -500..9,000 m.
#pragma once

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL navcomplex {

inline constexpr int kRsbnStations = 255;

struct StationRecord {
  double channel = 0.0, latitude = 0.0, longitude = 0.0, elevation = 0.0;
};

// One station value; false, leaving `out`, when the record is skipped.
bool ParseStationRecord(const char* text, StationRecord& out);

// Reads every key of the file at `path` into its row (channel, latitude, longitude in degrees,
// elevation in m): key "rsbn_N" into row N - 1. A key that is missing or reads as -2, and a
// record that is skipped, leave their row as it was.
void ReadStationTable(const char* path, double (&table)[kRsbnStations][4]);

}  // namespace navcomplex
