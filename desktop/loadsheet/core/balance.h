// Weights, limits and centre of gravity of the load planner. Moment arms are the stored arm
// + 0.982 m; a centre of gravity in % MAC is (moment / mass) / 5.285 × 100.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "load_model.h"

namespace loadsheet {

constexpr double kArmOffset = 0.982;       // m from the reference point to the MAC's leading edge
constexpr double kMacLength = 5.285;       // m
constexpr int kMaxTakeoffWeight = 100000;  // kg
constexpr int kLimitTakeoffBase = 80000;   // kg, plus the trip fuel
constexpr int kMaxCommercialLoad = 18000;  // kg
// Shown when the commercial load is too high: the language's text of kOverloadKey, this word
// when the language has none.
constexpr const char* kOverloadText = "Перегруз";
constexpr int kOverloadKey = 314;

struct PayloadSums {
  int64_t commercialLoad = 0;  // seats and cargo holds
  int64_t equipmentMass = 0;   // checked equipment
};
PayloadSums SumPayload(const TLoadModel& model);

// Centres of gravity in % MAC. Each is empty when its mass is zero or the result is not finite,
// so a plane with no weight at all shows no figure instead of a division by zero.
struct BalanceResult {
  std::optional<double> takeoffCg;
  std::optional<double> zeroFuelCg;
  std::optional<double> landingCg;
  std::optional<double> cgWithFuelWithoutPassengers;
  int pilotsMass = 0;
  int pilotsNumber = 0;
  int serviceMass = 0;
  int serviceNumber = 0;
  int foodMass = 0;
};
BalanceResult CalculateBalance(const TLoadModel& model, int emptyWeight, double emptyCgMac,
                               int tripFuel);

// The landing fuel R spread over tanks 1, 2 left, 3 left, 4, 2 right, 3 right. Below 6800 kg,
// where the regular pattern would give tank 2 negative shares, tank 1 fills first (up to
// 3300 kg) and the rest goes to tanks 3; no fuel at all (R <= 0) gives empty tanks.
std::array<int, 6> LandingFuelSplit(int landingFuel);

// Limit take-off weight: 80000 kg plus the trip fuel, at most 100000 kg.
int LimitTakeoffWeight(int tripFuel);

// The texts of the main window's read-only result fields. totalFuel is the fuel in the tanks;
// the landing weight keeps what is left of it after the trip fuel (nothing below zero fuel).
struct WeightFigures {
  std::string limitTakeoffWeight;  // empty when 0
  std::string limitLoadWeight;     // empty when 0
  std::string currentLoadWeight;
  std::string takeoffWeight;
  std::string landingWeight;
  std::string maxLoadWeight;   // remaining commercial load, or kOverloadText
  std::string macWithoutFuel;  // empty when not defined
  std::string macWithFuel;
  std::string macLanding;
  BalanceResult balance;
};
WeightFigures Recalculate(const TLoadModel& model, int emptyWeight, double emptyCgMac, int tripFuel,
                          int totalFuel);

// The empty-weight centre of gravity as typed: a decimal comma is read as a point.
std::optional<double> ParseEmptyMac(std::string_view text);

// Centres of gravity as the window shows them: up to 15 significant digits, in plain decimals
// (never an exponent, so that the empty-weight figure reads back as typed).
std::string FormatCg(const std::optional<double>& cg);

}  // namespace loadsheet
