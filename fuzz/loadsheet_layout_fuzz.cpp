// The load planner's cabin layouts ("cfg/*.cfg"), as the program reads them: the title for the
// layout list, then the whole layout when it is chosen. A layout that is accepted keeps every
// bound the reader promises, and the window's operations on it (every seat filled, every hold
// and tank full, every item of equipment checked, the figures and the aircraft station worked
// out) stay within their integers.
#include <cmath>
#include <cstdlib>

#include "aircraft_file.h"
#include "balance.h"
#include "fuzz_support.h"
#include "ini_file.h"
#include "language.h"
#include "layout.h"
#include "text.h"

namespace {

using loadsheet::TLoadItem;
using loadsheet::TLoadModel;

// Checks the bounds on an accepted layout. Because at least kRequiredHolds holds and
// kRequiredTanks tanks are required here, LoadEverything can index those first entries without a
// size check.
void CheckBounds(const TLoadModel& model) {
  fuzz::Require(model.holds.size() >= loadsheet::kRequiredHolds, "too few holds accepted");
  fuzz::Require(model.tanks.size() >= loadsheet::kRequiredTanks, "too few tanks accepted");
  for (const auto& row : model.rows) {
    fuzz::Require(row.seatCount >= 0 && row.seatCount <= loadsheet::kMaxSeatsPerRow,
                  "a seat count out of range");
    fuzz::Require(row.seats.size() == static_cast<size_t>(row.seatCount),
                  "a row's seats and its count differ");
    fuzz::Require(std::fabs(row.arm) <= loadsheet::kMaxArm, "a row arm out of range");
    for (const auto& seat : row.seats) {
      fuzz::Require(std::abs(seat.x) <= loadsheet::kMaxSeatCoordinate &&
                        std::abs(seat.y) <= loadsheet::kMaxSeatCoordinate,
                    "a seat position out of range");
    }
  }
  // Holds and tanks are both vectors of TLoadItem, so one loop checks the capacity and arm of
  // each.
  for (const auto* items : {&model.holds, &model.tanks}) {
    for (const TLoadItem& item : *items) {
      fuzz::Require(item.capacity >= 0 && item.capacity <= loadsheet::kMaxLayoutMass,
                    "a capacity out of range");
      fuzz::Require(std::fabs(item.arm) <= loadsheet::kMaxArm, "a hold or tank arm out of range");
    }
  }
  for (const auto& item : model.equipment) {
    fuzz::Require(item.mass >= 0 && item.mass <= loadsheet::kMaxLayoutMass,
                  "an equipment mass out of range");
    fuzz::Require(item.people >= 0 && item.people <= loadsheet::kMaxPeoplePerItem,
                  "an equipment crew out of range");
    fuzz::Require(std::fabs(item.arm) <= loadsheet::kMaxArm, "an equipment arm out of range");
    fuzz::Require(loadsheet::IsValidUtf8(item.name), "an equipment name that is not UTF-8");
  }
}

// The window's heaviest case: every control at its maximum.
void LoadEverything(TLoadModel& model) {
  // Left-clicks every seat of every row, using the row and seat counts of the layout as read.
  for (size_t r = 0; r < model.rows.size(); ++r) {
    for (size_t s = 0; s < model.rows[r].seats.size(); ++s) {
      model.SeatMouseDown(static_cast<int>(r), static_cast<int>(s), loadsheet::SeatButton::kLeft);
    }
  }
  // Right-clicks at row index -1 and at rows.size(), one step past each end of the rows. This
  // makes the model's click handling meet an index out of range on both sides.
  model.SeatMouseDown(-1, 0, loadsheet::SeatButton::kRight);
  model.SeatMouseDown(static_cast<int>(model.rows.size()), 0, loadsheet::SeatButton::kRight);
  model.ApplyQuickFill(loadsheet::QuickFill::kFull, [] { return 0; });
  // Fills only the first kRequiredHolds holds, which CheckBounds has proved exist. Extra holds
  // keep their mass as loaded.
  for (int i = 0; i < loadsheet::kRequiredHolds; ++i) {
    model.SetHoldMass(i, model.holds[static_cast<size_t>(i)].capacity);
  }
  for (int i = 0; i < loadsheet::kRequiredTanks; ++i) {
    model.SetTankMass(i, model.tanks[static_cast<size_t>(i)].capacity);
  }
  // Checks each item of equipment by its position, so an empty equipment list makes no calls.
  for (size_t i = 0; i < model.equipment.size(); ++i) {
    model.SetEquipmentChecked(static_cast<int>(i), true);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteInput("cfg/layout.cfg", fuzz::AsText(data, size));
  const loadsheet::Language language;
  const loadsheet::TranslateFn translate = [&language](const std::string& text) {
    return language.TranslateText(text);
  };

  std::string error;
  // The title comes from a separate load of the same file. A file that IniFile cannot load is
  // skipped here but still goes to ReadLayoutFile below.
  if (const std::optional<loadsheet::IniFile> file = loadsheet::IniFile::Load(path, &error)) {
    fuzz::Require(loadsheet::IsValidUtf8(loadsheet::ReadLayoutTitle(*file)),
                  "a layout title that is not UTF-8");
  }

  loadsheet::LayoutResult result = loadsheet::ReadLayoutFile(path, translate);
  // A refusal is accepted only with an error message; the bounds and load checks run only on an
  // accepted layout.
  if (!result.layout) {
    fuzz::Require(!result.error.empty(), "a layout refused without a message");
    return 0;
  }
  TLoadModel& model = result.layout->model;
  CheckBounds(model);
  LoadEverything(model);
  // Adds up the masses of the required tanks after LoadEverything filled them. Each tank holds its
  // capacity, and each capacity is at most kMaxLayoutMass.
  int tankFuel = 0;
  for (int i = 0; i < loadsheet::kRequiredTanks; ++i) {
    tankFuel += model.tanks[static_cast<size_t>(i)].mass;
  }
  // Works out the figures and the aircraft station on the fully loaded model, using fixed figures
  // and the summed tank fuel.
  loadsheet::Recalculate(model, 45000, 20.0, 8000, tankFuel);
  loadsheet::StationLoadValue(model);
  return 0;
}
