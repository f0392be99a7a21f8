#include "fuel_calculator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace loadsheet {

namespace {

// Up to this total the tanks 2 and 3 share the fuel beyond tank 1; above it tanks 3 are full.
constexpr int64_t kSmallTotalFuel = 21500;
// Taken from each tank 2 share of a small total and given to the tanks 3.
constexpr int64_t kTank2Offset = 875;

int Truncated(double value) { return static_cast<int>(std::trunc(value)); }

int ToInt(int64_t value) {
  return static_cast<int>(
      std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

FuelResult CalculateFuel(double distanceKm, double levelM, double alternateKm) {
  FuelResult result;
  // Written so that a figure that is not a number fails too.
  if (distanceKm > kMaxDistance || !(distanceKm > 0.0)) {
    result.failedCheckKey = kDistanceCheckKey;
    return result;
  }
  if (levelM > kMaxLevel || !(levelM >= kMinLevel)) {
    result.failedCheckKey = kLevelCheckKey;
    return result;
  }
  if (!(alternateKm <= kMaxAlternate)) {
    result.failedCheckKey = kAlternateCheckKey;
    return result;
  }

  // The climb and the descent count the height above 3040 m in whole metres.
  const double aboveTransition = std::trunc(levelM - kTransitionLevel);
  const double t1 = kTransitionLevel / kClimbRate / 60.0;
  const double d1 = kLowSpeed / 60.0 * t1;
  const double t2 = aboveTransition / kClimbRate / 60.0;
  const double d2 = kHighSpeed / 60.0 * t2;
  const double climbFuel = (t1 + t2) * kClimbFuelFlow;

  const double t3 = aboveTransition / kDescentRate / 60.0;
  const double d3 = kHighSpeed / 60.0 * t3;
  const double t4 = kLastDescentSegment / kDescentRate / 60.0;
  const double d4 = kLowSpeed / 60.0 * t4;
  const double descentFuel = (t3 + t4) * kDescentFuelFlow;

  // A flight shorter than its climb and descent has a negative cruise, which still counts.
  const bool high = levelM >= kHighCruiseLevel;
  const double speed = high ? kHighCruiseSpeed : kLowCruiseSpeed;
  const double flow = high ? kHighCruiseFuelFlow : kLowCruiseFuelFlow;
  const double cruiseDistance = distanceKm - (d1 + d2) - (d3 + d4);
  const double cruiseMinutes = cruiseDistance / speed * 60.0;
  const double cruiseFuel = cruiseMinutes * flow;

  double reserve =
      alternateKm / kLowCruiseSpeed * 60.0 * kLowCruiseFuelFlow + descentFuel + climbFuel;
  if (reserve < kMinimumReserve) reserve = kMinimumReserve;
  const double trip = climbFuel + descentFuel + cruiseFuel + 500.0 + 600.0 + 600.0;
  const double minutes = t1 + t2 + t3 + t4 + cruiseMinutes + kExtraMinutes;

  FuelPlan plan;
  plan.tripFuel = Truncated(trip);
  plan.reserveFuel = Truncated(reserve);
  plan.totalFuel = Truncated(trip + reserve);
  plan.hours = Truncated(minutes / 60.0);
  plan.minutes = Truncated(minutes - 60.0 * plan.hours);
  result.plan = plan;
  return result;
}

TankFigures DistributeFuel(int totalFuel, const TankFigures& capacities) {
  enum { kTank1, kTank2Left, kTank3Left, kTank4, kTank2Right, kTank3Right };
  const int64_t total = std::max(totalFuel, 0);
  std::array<int64_t, 6> tanks{};
  // An amount halved between the two tanks of a pair; the odd kilogram goes to the left one.
  auto halve = [&tanks](int64_t amount, int left, int right) {
    tanks[right] = amount / 2;
    tanks[left] = amount - amount / 2;
  };
  // Tank 1 first, with no more than the total.
  tanks[kTank1] = std::clamp<int64_t>(capacities[kTank1], 0, total);
  const int64_t rest = total - tanks[kTank1];
  if (total <= kSmallTotalFuel) {
    const int64_t tank2Share = rest / 4 - kTank2Offset;
    if (tank2Share > 0) {
      tanks[kTank2Left] = tanks[kTank2Right] = tank2Share;
      const int64_t remaining = rest - 2 * tank2Share;
      tanks[kTank3Left] = tanks[kTank3Right] = remaining / 2;
      // Tanks 3 may be full here (21499 kg with the sample tanks): tank 2 takes the odd kilogram.
      tanks[kTank2Left] += remaining % 2;
    } else {
      // Too little beyond tank 1 for tank 2's share: tanks 3 take all of it.
      halve(rest, kTank3Left, kTank3Right);
    }
  } else if (rest < 2 * static_cast<int64_t>(capacities[kTank3Right])) {
    // A tank 1 so large that tanks 3 cannot both be filled: they share what is left.
    halve(rest, kTank3Left, kTank3Right);
  } else {
    tanks[kTank3Right] = capacities[kTank3Right];
    tanks[kTank3Left] = capacities[kTank3Left];
    const int64_t forTanks2 = rest - 2 * static_cast<int64_t>(capacities[kTank3Right]);
    if (forTanks2 > 2 * static_cast<int64_t>(capacities[kTank2Left])) {
      tanks[kTank2Right] = capacities[kTank2Right];
      tanks[kTank2Left] = capacities[kTank2Left];
      tanks[kTank4] = forTanks2 - 2 * static_cast<int64_t>(capacities[kTank2Right]);
    } else {
      halve(forTanks2, kTank2Left, kTank2Right);
    }
  }
  TankFigures figures{};
  for (size_t i = 0; i < tanks.size(); ++i) figures[i] = ToInt(tanks[i]);
  return figures;
}

}  // namespace loadsheet
