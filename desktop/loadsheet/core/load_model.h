// The load model: seat rows, cargo holds, fuel tanks and removable equipment of one cabin
// layout, and the seat and quick-fill operations that change it. Masses are whole kilograms,
// arms metres from the reference point 0.982 m ahead of the MAC's leading edge.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace loadsheet {

constexpr int kPassengerMass = 81;  // kg per occupied seat

struct TSeat {
  int x = 0;  // pixels within the cabin group box
  int y = 0;
  bool occupied = false;
};

struct TSeatRow {
  int seatCount = 0;
  int mass = 0;  // kPassengerMass per occupied seat
  double arm = 0.0;
  std::vector<TSeat> seats;
  bool business = false;
};

// A cargo hold or a fuel tank.
struct TLoadItem {
  int mass = 0;
  int capacity = 0;
  double arm = 0.0;
};

enum EquipmentType { kPilots = 10, kServiceCrew = 20, kFood = 30 };

struct TEquipmentItem {
  int type = 0;
  int people = 0;
  int mass = 0;
  bool checked = false;
  bool enabled = true;
  double arm = 0.0;
  std::string name;  // UTF-8, after translation
};

enum class SeatButton { kLeft, kRight };

// The quick-fill buttons "0%", "25%", "50%", "75%", "100%".
enum class QuickFill { kEmpty, kQuarter, kHalf, kThreeQuarters, kFull };

// The generator the quick fills draw from; the program uses the C library's, never seeded, so
// every run gives the same cabins in the same order.
using RandomSource = std::function<int()>;

struct TLoadModel {
  int numberSeat = 0;
  std::vector<TSeatRow> rows;
  std::vector<TLoadItem> holds;
  std::vector<TLoadItem> tanks;
  std::vector<TEquipmentItem> equipment;

  int OccupiedSeats() const;

  // Left: toggles the seat. Right: an occupied seat empties its whole row, an empty one fills
  // it. Returns false (and changes nothing) when the indexes name no seat.
  bool SeatMouseDown(int row, int seat, SeatButton button);

  void ApplyQuickFill(QuickFill fill, const RandomSource& random);

  // Setters for the window's controls; an index the layout does not have is ignored.
  bool SetHoldMass(int index, int mass);
  bool SetTankMass(int index, int mass);
  bool SetEquipmentChecked(int index, bool checked);

 private:
  void SetOccupied(TSeatRow& row, TSeat& seat, bool occupied);
};

}  // namespace loadsheet
