/*
 * Sums the load model into masses and moments. Each item adds mass × (arm + kArmOffset); the empty
 * aircraft adds its weight at its % MAC turned back into metres. CalculateBalance builds the
 * zero-fuel, take-off, take-off-without-passengers and landing centres of gravity from one running
 * total, so the order of its loops matters. Recalculate adds the weight limits and turns the
 * results into the window's texts.
 */
#include "balance.h"

#include <algorithm>
#include <cmath>

#include "messages.h"
#include "text.h"

namespace loadsheet {

namespace {

std::optional<double> CgOf(double moment, int64_t mass) {
  if (mass == 0) return std::nullopt;
  // E.g. moment 52850 and mass 20000 give 2.6425 m, which is 2.6425 / 5.285 × 100 = 50 % MAC.
  double cg = moment / static_cast<double>(mass) / kMacLength * 100.0;
  if (!std::isfinite(cg)) return std::nullopt;
  return cg;
}

}  // namespace

PayloadSums SumPayload(const TLoadModel& model) {
  PayloadSums sums;
  for (const TSeatRow& row : model.rows) sums.commercialLoad += row.mass;
  for (const TLoadItem& hold : model.holds) sums.commercialLoad += hold.mass;
  for (const TEquipmentItem& item : model.equipment) {
    if (item.checked) sums.equipmentMass += item.mass;
  }
  return sums;
}

std::array<int, 6> LandingFuelSplit(int r) {
  std::array<int, 6> s{};
  // Indexes follow the tank order given for LandingFuelSplit: 1, 2 left, 3 left, 4, 2 right, 3
  // right.
  if (r <= 0) return s;
  if (r <= 3300) {
    s[0] = r;
  } else if (r < 6800) {
    s[0] = 3300;
    // E.g. 5000 gives 3300 to tank 1 and 850 to each tank 3; with an odd remainder, such as 5001,
    // the extra kilogram is dropped.
    s[2] = s[5] = (r - 3300) / 2;
  } else if (r <= 21500) {
    s[0] = 3300;
    int x = r - 3300;
    // E.g. 10000: x = 6700 and q = 1675, so each tank 2 gets 800; y = 6700 - 1600 = 5100, so each
    // tank 3 gets 2550, and the shares add up to 10000.
    int q = x / 4;
    s[1] = s[4] = q - 875;
    int y = x - (2 * q - 1750);
    s[2] = s[5] = y / 2;
  } else {
    s[0] = 3300;
    s[2] = s[5] = 5425;
    // Tanks 3 are full at 5425 each. The rest fills tanks 2 up to 9500 each, and anything beyond
    // goes to tank 4, e.g. 40000 gives x = 25850, so 9500 to each tank 2 and 6850 to tank 4.
    int x = r - 3300 - 10850;
    if (x > 19000) {
      s[1] = s[4] = 9500;
      s[3] = x - 19000;
    } else {
      s[1] = s[4] = x / 2;
    }
  }
  return s;
}

BalanceResult CalculateBalance(const TLoadModel& model, int emptyWeight, double emptyCgMac,
                               int tripFuel) {
  BalanceResult result;
  int64_t mass = 0;
  double moment = 0.0;
  for (const TSeatRow& row : model.rows) {
    mass += row.mass;
    moment += row.mass * (row.arm + kArmOffset);
  }
  // Passenger totals are kept before anything else is added, for the take-off centre of gravity
  // without passengers.
  const int64_t passengerMass = mass;
  const double passengerMoment = moment;

  mass += emptyWeight;
  // No kArmOffset here: the % MAC already measures from the MAC's leading edge, e.g. 20 % gives
  // 1.057 m.
  moment += emptyWeight * (emptyCgMac * kMacLength / 100.0);

  for (const TLoadItem& hold : model.holds) {
    mass += hold.mass;
    moment += hold.mass * (hold.arm + kArmOffset);
  }
  for (const TEquipmentItem& item : model.equipment) {
    if (!item.checked) continue;
    // Crew and food are counted only for the result fields; every checked item still adds its mass
    // and moment below.
    if (item.type == kPilots) {
      result.pilotsNumber += item.people;
      result.pilotsMass += item.mass;
    } else if (item.type == kServiceCrew) {
      result.serviceNumber += item.people;
      result.serviceMass += item.mass;
    } else if (item.type == kFood) {
      result.foodMass += item.mass;
    }
    mass += item.mass;
    moment += item.mass * (item.arm + kArmOffset);
  }
  // Taken before any fuel is added.
  result.zeroFuelCg = CgOf(moment, mass);

  int64_t fuel = 0;
  double fuelMoment = 0.0;
  for (const TLoadItem& tank : model.tanks) {
    fuel += tank.mass;
    fuelMoment += tank.mass * (tank.arm + kArmOffset);
  }
  result.takeoffCg = CgOf(moment + fuelMoment, mass + fuel);
  result.cgWithFuelWithoutPassengers =
      CgOf(moment + fuelMoment - passengerMoment, mass + fuel - passengerMass);

  // The landing figure does not use the fuel in the tanks. It adds only the shares of fuel minus
  // trip fuel, at the arms of the first six tanks. With no fuel, or a trip fuel at least as large
  // as the fuel, it equals the zero-fuel figure.
  if (fuel != 0) {
    std::array<int, 6> shares = LandingFuelSplit(static_cast<int>(fuel) - tripFuel);
    for (size_t j = 0; j < model.tanks.size() && j < shares.size(); ++j) {
      mass += shares[j];
      moment += shares[j] * (model.tanks[j].arm + kArmOffset);
    }
  }
  result.landingCg = CgOf(moment, mass);
  return result;
}

int LimitTakeoffWeight(int tripFuel) {
  // Summed in 64 bits against overflow, e.g. trip fuel 5000 gives 85000, and 25000 is capped at
  // 100000.
  return static_cast<int>(
      std::min<int64_t>(static_cast<int64_t>(tripFuel) + kLimitTakeoffBase, kMaxTakeoffWeight));
}

WeightFigures Recalculate(const TLoadModel& model, int emptyWeight, double emptyCgMac, int tripFuel,
                          int totalFuel) {
  WeightFigures figures;
  const int64_t limitTakeoff = LimitTakeoffWeight(tripFuel);
  const PayloadSums sums = SumPayload(model);
  // E.g. a limit of 85000 with empty weight 40000, fuel 20000 and equipment 1000 leaves 24000,
  // which is clamped to 18000.
  const int64_t limitLoad = std::clamp<int64_t>(
      limitTakeoff - emptyWeight - totalFuel - sums.equipmentMass, 0, kMaxCommercialLoad);
  const int64_t load = sums.commercialLoad;

  figures.limitTakeoffWeight = limitTakeoff == 0 ? "" : std::to_string(limitTakeoff);
  figures.limitLoadWeight = limitLoad == 0 ? "" : std::to_string(limitLoad);
  figures.currentLoadWeight = std::to_string(load);
  figures.takeoffWeight =
      std::to_string(sums.equipmentMass + load + emptyWeight + static_cast<int64_t>(totalFuel));
  // The trip burns at most the fuel on board, as the landing centre of gravity counts it.
  const int64_t landingFuel = std::max<int64_t>(static_cast<int64_t>(totalFuel) - tripFuel, 0);
  figures.landingWeight = std::to_string(load + emptyWeight + sums.equipmentMass + landingFuel);
  figures.maxLoadWeight =
      limitLoad - load < 0 ? TextOr(kOverloadKey, kOverloadText) : std::to_string(limitLoad - load);

  figures.balance = CalculateBalance(model, emptyWeight, emptyCgMac, tripFuel);
  figures.macWithoutFuel = FormatCg(figures.balance.zeroFuelCg);
  figures.macWithFuel = FormatCg(figures.balance.takeoffCg);
  figures.macLanding = FormatCg(figures.balance.landingCg);
  return figures;
}

std::optional<double> ParseEmptyMac(std::string_view text) {
  std::string withPoints(text);
  // Every comma becomes a point, so "25,5" reads as 25.5.
  std::replace(withPoints.begin(), withPoints.end(), ',', '.');
  return ParseDecimal(withPoints);
}

std::string FormatCg(const std::optional<double>& cg) {
  // No centre of gravity gives an empty field.
  return cg ? FormatPlain(*cg, 15) : std::string();
}

}  // namespace loadsheet
