// The simulator's aircraft configuration file, as the load planner reads it at start (empty
// weight and its centre of gravity) and writes the payload station into it. The write touches
// only the station lines: the weights read the same afterwards, and writing the same load again
// leaves the file byte for byte as it was.
#include "aircraft_file.h"
#include "fuzz_support.h"

namespace {

bool SameResult(const loadsheet::AircraftWeightsResult& a,
                const loadsheet::AircraftWeightsResult& b) {
  if (a.weights.has_value() != b.weights.has_value() || a.error != b.error) return false;
  if (!a.weights) return true;
  return a.weights->emptyWeightKg == b.weights->emptyWeightKg &&
         (a.weights->emptyCgMac == b.weights->emptyCgMac ||
          (a.weights->emptyCgMac != a.weights->emptyCgMac &&
           b.weights->emptyCgMac != b.weights->emptyCgMac));
}

// A small cabin: one row of two seats taken, a loaded hold and a checked crew seat.
loadsheet::TLoadModel SmallLoad() {
  loadsheet::TLoadModel model;
  loadsheet::TSeatRow row;
  row.seatCount = 2;
  row.seats = {{10, 20, false}, {10, 40, false}};
  row.arm = -3.5;
  model.rows.push_back(row);
  model.SeatMouseDown(0, 0, loadsheet::SeatButton::kRight);
  model.holds.push_back({500, 2000, 4.25});
  loadsheet::TEquipmentItem crew;
  crew.type = loadsheet::kPilots;
  crew.people = 1;
  crew.mass = 80;
  crew.checked = true;
  crew.arm = -12.0;
  model.equipment.push_back(crew);
  return model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteInput("Aircraft.cfg", fuzz::AsText(data, size));
  const loadsheet::AircraftWeightsResult before = loadsheet::ReadAircraftWeights(path);
  fuzz::Require(before.weights.has_value() != !before.error.empty(),
                "weights and an error together, or neither");

  static const loadsheet::TLoadModel load = SmallLoad();
  if (!loadsheet::WriteAircraftCfg(load, path).ok) return 0;
  fuzz::Require(SameResult(loadsheet::ReadAircraftWeights(path), before),
                "writing the station changed the weights read");
  const std::string written = fuzz::ReadWhole(path);
  fuzz::Require(loadsheet::WriteAircraftCfg(load, path).ok, "a second write failed");
  fuzz::Require(fuzz::ReadWhole(path) == written, "writing the same load again changed the file");
  return 0;
}
