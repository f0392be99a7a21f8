// The fuel calculator: trip fuel, reserve, total fuel and flight time from the flight distance,
// the cruise level and the distance to the alternate, and the spread of a total over the six
// tanks. Times are minutes, distances km, levels m, fuel kg.
#pragma once

#include <array>
#include <optional>

namespace loadsheet {

// Climb and descent: rates in m/s with the fuel flow in kg/min, speeds in km/h below and above
// 3040 m; the descent ends at 900 m, so its last segment is 2140 m.
constexpr double kClimbRate = 12.0;
constexpr double kClimbFuelFlow = 184.5;
constexpr double kDescentRate = 7.0;
constexpr double kDescentFuelFlow = 42.58;
constexpr double kTransitionLevel = 3040.0;
constexpr double kLowSpeed = 460.0;
constexpr double kHighSpeed = 550.0;
constexpr double kLastDescentSegment = 2140.0;
// Cruise: at 9090 m or above, and below (the flight to the alternate too).
constexpr double kHighCruiseLevel = 9090.0;
constexpr double kHighCruiseSpeed = 980.0;
constexpr double kHighCruiseFuelFlow = 73.34;
constexpr double kLowCruiseSpeed = 920.0;
constexpr double kLowCruiseFuelFlow = 84.87;
constexpr double kMinimumReserve = 5000.0;
constexpr double kTripAllowances = 500.0 + 600.0 + 600.0;
constexpr double kExtraMinutes = 10.0;
// Inputs the calculator accepts.
constexpr double kMaxDistance = 5000.0;
constexpr double kMinLevel = 900.0;
constexpr double kMaxLevel = 11600.0;
constexpr double kMaxAlternate = 1500.0;
// The most fuel the tanks take: tank 1, both tanks 2 and 3 full, and tank 4.
constexpr int kMaxTotalFuel = 39750;

// The "#" keys of the language file that name a failed check.
constexpr int kDistanceCheckKey = 151;
constexpr int kLevelCheckKey = 152;
constexpr int kAlternateCheckKey = 153;
constexpr int kTotalFuelCheckKey = 154;

struct FuelPlan {
  int tripFuel = 0;
  int reserveFuel = 0;
  int totalFuel = 0;
  int hours = 0;
  int minutes = 0;
};

// Either the key of the first check that fails (distance, level, alternate, in this order) or
// the plan, every figure truncated toward zero.
struct FuelResult {
  int failedCheckKey = 0;  // 0 when the plan is there
  std::optional<FuelPlan> plan;
};

// A distance above 0 and at most 5000 km, a level from 900 to 11600 m and an alternate of at most
// 1500 km pass; a figure that is not a number fails its check.
FuelResult CalculateFuel(double distanceKm, double levelM, double alternateKm);

// Tanks in the layout's order: 1, 2 left, 3 left, 4, 2 right, 3 right.
using TankFigures = std::array<int, 6>;

// The total spread over the tanks from their capacities; the tanks together always hold the
// total, no more and no less (within their capacities). Tank 1 is filled first, up to the total.
// Up to 21500 kg: a quarter of the rest less 875 kg in each tank 2 and what remains halved into
// the tanks 3, tank 4 empty; when the rest is below 3500 kg (a total below tank 1 + 3500 kg, 6800
// kg with the sample's 3300 kg tank 1) that share would be negative: tank 2 then gets 0 and the
// tanks 3 share the rest. Above 21500 kg: tanks 3 full (or sharing what tank 1 leaves, when that
// is less), the rest halved into the tanks 2 up to their capacity, and what they cannot take into
// tank 4. A halved amount gives its odd kilogram to the left tank; in the small pattern the odd
// kilogram goes to tank 2 left, since the tanks 3 may just be full.
TankFigures DistributeFuel(int totalFuel, const TankFigures& capacities);

}  // namespace loadsheet
