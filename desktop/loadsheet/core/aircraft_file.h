// The simulator's aircraft configuration file: the empty weight and its centre of gravity read
// at start, and the payload station written back. The file is the user's: a write changes only
// the station lines and replaces the file whole, or leaves it untouched and reports why.
#pragma once

#include <optional>
#include <string>

#include "load_model.h"

namespace loadsheet {

constexpr const char* kWeightSection = "WEIGHT_AND_BALANCE";
constexpr double kPoundsToKg = 0.453001153;
constexpr float kKgToPounds = 2.2075f;  // held in single precision, as the station weight uses it

struct AircraftWeights {
  int emptyWeightKg = 0;
  double emptyCgMac = 0.0;  // % MAC
};

struct AircraftWeightsResult {
  std::optional<AircraftWeights> weights;
  std::string error;
};

// `empty_weight` (pounds) and the longitudinal part of `empty_weight_CG_position` (feet, the text
// before the first comma, or the whole text without a comma) from [WEIGHT_AND_BALANCE]. A missing
// section, key or value, an empty weight that is not above 0 kg and a position that is not a
// number are refused with a message that names them: nothing is computed from them.
AircraftWeightsResult ReadAircraftWeights(const std::string& path);

// Empty-weight centre of gravity in % MAC from its longitudinal position in feet.
double CgMacFromPosition(double feet);

// The value of `station_load.0` for the payload (seats, holds and checked equipment):
// weight in pounds, longitudinal position in feet, "0,0,Weight". With no payload mass the
// position is undefined and the station is written as "0,0,0,0,Weight".
std::string StationLoadValue(const TLoadModel& model);

struct WriteResult {
  bool ok = false;
  std::string error;
};

// Writes `station_load.0` into [WEIGHT_AND_BALANCE] and removes every `station_load.N` with
// N >= 1 from that section; everything else in the file stays byte for byte.
WriteResult WriteAircraftCfg(const TLoadModel& model, const std::string& path);

}  // namespace loadsheet
