// The short-range navigation station file as the navigation complex reads it at its first tick:
// the bytes become "rsbn_dat.cfg", every key "rsbn_1" to "rsbn_255" is read into the station
// table, and a row changes only for a record that holds its three commas and two stars within
// the 48 characters read, with every value in its range (numbers read as decimal prefixes). The same bytes as one value: the record parser
// reads no further than its 48 characters (the value sits in a block of exactly its size) and
// leaves its output alone when it skips the record.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frame/decimal.h"
#include "fuzz_support.h"
#include "navigation/rsbn_stations.h"
#include "platform/profile.h"

namespace {

constexpr double kUntouched = 73737373.0;
constexpr std::size_t kValueChars = 48;

// Three commas and two stars within the characters the parser reads.
bool HasSeparators(const char* text) {
  const std::size_t length = strnlen(text, kValueChars);
  const auto commas = std::count(text, text + length, ',');
  const auto stars = std::count(text, text + length, '*');
  return commas >= 3 && stars >= 2;
}

// A station's values within their ranges: channel, latitude, longitude, elevation.
bool InRange(double channel, double latitude, double longitude, double elevation) {
  return channel >= 0.0 && channel <= 99.0 && latitude >= -90.0 && latitude <= 90.0 &&
         longitude >= -180.0 && longitude <= 180.0 && elevation >= -500.0 && elevation <= 9000.0;
}

void CheckOneValue(const uint8_t* data, size_t size) {
  std::vector<char> value(data, data + size);
  value.push_back('\0');
  navcomplex::StationRecord record;
  record.channel = kUntouched;
  const bool read = navcomplex::ParseStationRecord(value.data(), record);
  if (!read) {
    fuzz::Require(record.channel == kUntouched && record.latitude == 0.0 &&
                      record.longitude == 0.0 && record.elevation == 0.0,
                  "a skipped record changed the output");
    return;
  }
  fuzz::Require(HasSeparators(value.data()), "a record without its separators was read");
  fuzz::Require(record.channel == frame::DecimalPrefix(value.data()),
                "the channel is not the decimal number at the start");
  fuzz::Require(InRange(record.channel, record.latitude, record.longitude, record.elevation),
                "a value outside its range was read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckOneValue(data, size);

  const std::string path = fuzz::WriteInput("rsbn_dat.cfg", fuzz::AsText(data, size));
  static double table[navcomplex::kRsbnStations][4];
  for (auto& row : table) std::fill(std::begin(row), std::end(row), kUntouched);
  navcomplex::ReadStationTable(path.c_str(), table);
  for (int i = 0; i < navcomplex::kRsbnStations; ++i) {
    const double* row = table[i];
    if (std::all_of(row, row + 4, [](double v) { return v == kUntouched; })) continue;
    char value[kValueChars + 1] = {};
    const std::string key = "rsbn_" + std::to_string(i + 1);
    platform::GetProfileString("rsbn", key.c_str(), "-2", value, sizeof value, path.c_str());
    fuzz::Require(HasSeparators(value), "a row was filled from a record without its separators");
    fuzz::Require(frame::DecimalPrefix(value) != -2.0, "a row was filled from a -2 value");
    fuzz::Require(row[0] == frame::DecimalPrefix(value), "a row's channel is not its record's");
    fuzz::Require(InRange(row[0], row[1], row[2], row[3]), "a row holds a value out of range");
  }
  return 0;
}
