/*
 * Changes to seat occupancy and row mass go through SetOccupied only, so each row's mass stays
 * kPassengerMass times its occupied seats as long as nothing else writes them. Seat clicks and
 * quick fills both use SetOccupied. The hold, tank and equipment setters check the index first and
 * return false when the layout has no such item.
 */
#include "load_model.h"

namespace loadsheet {

namespace {

template <typename T>
bool InRange(const std::vector<T>& items, int index) {
  return index >= 0 && static_cast<size_t>(index) < items.size();
}

}  // namespace

int TLoadModel::OccupiedSeats() const {
  int count = 0;
  for (const TSeatRow& row : rows) {
    for (const TSeat& seat : row.seats) count += seat.occupied ? 1 : 0;
  }
  return count;
}

void TLoadModel::SetOccupied(TSeatRow& row, TSeat& seat, bool occupied) {
  // When the state does not change, the mass is left alone, so repeating a state cannot count a
  // passenger twice.
  if (seat.occupied == occupied) return;
  seat.occupied = occupied;
  row.mass += occupied ? kPassengerMass : -kPassengerMass;
}

bool TLoadModel::SeatMouseDown(int rowIndex, int seatIndex, SeatButton button) {
  if (!InRange(rows, rowIndex) || !InRange(rows[rowIndex].seats, seatIndex)) return false;
  TSeatRow& row = rows[rowIndex];
  TSeat& seat = row.seats[seatIndex];
  if (button == SeatButton::kLeft) {
    SetOccupied(row, seat, !seat.occupied);
  } else {
    // The clicked seat decides: if it is empty, the whole row is filled; if it is occupied, the
    // whole row is emptied.
    bool fill = !seat.occupied;
    for (TSeat& other : row.seats) SetOccupied(row, other, fill);
  }
  return true;
}

void TLoadModel::ApplyQuickFill(QuickFill fill, const RandomSource& random) {
  bool full = fill == QuickFill::kFull;
  for (TSeatRow& row : rows) {
    for (TSeat& seat : row.seats) SetOccupied(row, seat, full);
  }
  // Partial fills start from an empty cabin and draw one number per seat in row order. At 25% a
  // seat with r = 8 is taken, since 8 % 4 == 0. At 75% a seat is taken unless r % 4 == 0.
  if (fill == QuickFill::kEmpty || fill == QuickFill::kFull) return;
  for (TSeatRow& row : rows) {
    for (TSeat& seat : row.seats) {
      int r = random();
      bool take = fill == QuickFill::kQuarter ? r % 4 == 0
                  : fill == QuickFill::kHalf  ? r % 2 == 0
                                              : r % 4 != 0;
      if (take) SetOccupied(row, seat, true);
    }
  }
}

bool TLoadModel::SetHoldMass(int index, int mass) {
  if (!InRange(holds, index)) return false;
  // The mass is stored as given; it is not checked against the hold's capacity.
  holds[index].mass = mass;
  return true;
}

bool TLoadModel::SetTankMass(int index, int mass) {
  if (!InRange(tanks, index)) return false;
  tanks[index].mass = mass;
  return true;
}

bool TLoadModel::SetEquipmentChecked(int index, bool checked) {
  // A disabled item cannot be toggled and reports false.
  if (!InRange(equipment, index) || !equipment[index].enabled) return false;
  equipment[index].checked = checked;
  return true;
}

}  // namespace loadsheet
