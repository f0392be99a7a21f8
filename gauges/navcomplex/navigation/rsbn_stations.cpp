#include "navigation/rsbn_stations.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/profile.h"

namespace navcomplex {

namespace {

constexpr std::size_t kValueChars = 48;

// The number after the first remaining separator `sep` of `text`, which is blanked so that the
// next search for the same separator finds the one after it.
bool NextField(char* text, char sep, double& value) {
  char* at = std::strchr(text, sep);
  if (at == nullptr) return false;
  *at = ' ';
  value = std::strtod(at + 1, nullptr);
  return true;
}

}  // namespace

bool ParseStationRecord(const char* text, StationRecord& out) {
  char value[kValueChars + 1] = {};
  std::strncpy(value, text, kValueChars);
  StationRecord r;
  r.channel = std::strtod(value, nullptr);
  double latDeg = 0.0, latMin = 0.0, lonDeg = 0.0, lonMin = 0.0;
  if (!NextField(value, ',', latDeg) || !NextField(value, '*', latMin) ||
      !NextField(value, ',', lonDeg) || !NextField(value, '*', lonMin) ||
      !NextField(value, ',', r.elevation)) {
    return false;
  }
  r.latitude = latDeg + latMin / 100.0 / 60.0;
  r.longitude = lonDeg + lonMin / 100.0 / 60.0;
  for (double v : {r.channel, r.latitude, r.longitude, r.elevation}) {
    if (!std::isfinite(v)) return false;
  }
  out = r;
  return true;
}

void ReadStationTable(const char* path, double (&table)[kRsbnStations][4]) {
  for (int i = 1; i <= kRsbnStations; ++i) {
    char value[kValueChars + 1] = {};
    const std::string key = "rsbn_" + std::to_string(i);
    platform::GetProfileString("rsbn", key.c_str(), "-2", value, sizeof value, path);
    if (std::strtod(value, nullptr) == -2.0) continue;
    StationRecord record;
    if (!ParseStationRecord(value, record)) continue;
    double(&row)[4] = table[i - 1];
    row[0] = record.channel;
    row[1] = record.latitude;
    row[2] = record.longitude;
    row[3] = record.elevation;
  }
}

}  // namespace navcomplex
