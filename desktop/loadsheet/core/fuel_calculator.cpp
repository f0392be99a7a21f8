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
  const int64_t total = totalFuel;
  std::array<int64_t, 6> tanks{};
  tanks[kTank1] = capacities[kTank1];
  if (total <= kSmallTotalFuel) {
    const int64_t rest = total - capacities[kTank1];
    const int64_t quarter = rest / 4;
    tanks[kTank2Left] = tanks[kTank2Right] = quarter - kTank2Offset;
    const int64_t remaining = rest - (2 * quarter - 2 * kTank2Offset);
    tanks[kTank3Left] = tanks[kTank3Right] = remaining / 2;
  } else {
    tanks[kTank3Right] = capacities[kTank3Right];
    tanks[kTank3Left] = capacities[kTank3Left];
    const int64_t rest =
        total - capacities[kTank1] - 2 * static_cast<int64_t>(capacities[kTank3Right]);
    if (rest > 2 * static_cast<int64_t>(capacities[kTank2Left])) {
      tanks[kTank2Right] = capacities[kTank2Right];
      tanks[kTank2Left] = capacities[kTank2Left];
      tanks[kTank4] = rest - 2 * static_cast<int64_t>(capacities[kTank2Right]);
    } else {
      tanks[kTank2Left] = tanks[kTank2Right] = rest / 2;
    }
  }
  TankFigures figures{};
  for (size_t i = 0; i < tanks.size(); ++i) figures[i] = ToInt(tanks[i]);
  return figures;
}

}  // namespace loadsheet
