#include "navigation/rsbn_stations.h"

#include <cstring>
#include <string>

#include "frame/decimal.h"
#include "platform/profile.h"

namespace navcomplex {

namespace {

constexpr std::size_t kValueChars = 48;

// What a station of the table can be: a channel the short-range panel's two selectors can set
// (tens and units), a position on the globe (longitudes as the receiver's one-turn wrap takes
// them), and an elevation between the lowest dry land and above the highest summit, in metres.
constexpr double kChannelMax = 99.0;
constexpr double kLatitudeLimit = 90.0;
constexpr double kLongitudeLimit = 180.0;
constexpr double kElevationMin = -500.0;
constexpr double kElevationMax = 9000.0;

bool Within(double value, double low, double high) { return value >= low && value <= high; }

// The number after the first remaining separator `sep` of `text`, which is blanked so that the
// next search for the same separator finds the one after it.
bool NextField(char* text, char sep, double& value) {
  char* at = std::strchr(text, sep);
  if (at == nullptr) return false;
  *at = ' ';
  value = frame::DecimalPrefix(at + 1);
  return true;
}

}  // namespace

bool ParseStationRecord(const char* text, StationRecord& out) {
  char value[kValueChars + 1] = {};
  std::strncpy(value, text, kValueChars);
  StationRecord r;
  r.channel = frame::DecimalPrefix(value);
  double latDeg = 0.0, latMin = 0.0, lonDeg = 0.0, lonMin = 0.0;
  if (!NextField(value, ',', latDeg) || !NextField(value, '*', latMin) ||
      !NextField(value, ',', lonDeg) || !NextField(value, '*', lonMin) ||
      !NextField(value, ',', r.elevation)) {
    return false;
  }
  r.latitude = latDeg + latMin / 100.0 / 60.0;
  r.longitude = lonDeg + lonMin / 100.0 / 60.0;
  // Comparisons that a NaN fails: an infinity or an overflowed sum is refused with the rest.
  if (!Within(r.channel, 0.0, kChannelMax) ||
      !Within(r.latitude, -kLatitudeLimit, kLatitudeLimit) ||
      !Within(r.longitude, -kLongitudeLimit, kLongitudeLimit) ||
      !Within(r.elevation, kElevationMin, kElevationMax)) {
    return false;
  }
  out = r;
  return true;
}

void ReadStationTable(const char* path, double (&table)[kRsbnStations][4]) {
  for (int i = 1; i <= kRsbnStations; ++i) {
    char value[kValueChars + 1] = {};
    const std::string key = "rsbn_" + std::to_string(i);
    platform::GetProfileString("rsbn", key.c_str(), "-2", value, sizeof value, path);
    if (frame::DecimalPrefix(value) == -2.0) continue;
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
