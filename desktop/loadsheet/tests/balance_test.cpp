#include "balance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "messages.h"

namespace loadsheet {
namespace {

// Arms chosen so that the moment arm is a round share of the MAC: arm + 0.982 = k × 0.05285.
TLoadModel BalanceModel() {
  TLoadModel model;
  TSeatRow full{6, 486, 4.303, std::vector<TSeat>(6, TSeat{0, 0, true}), false};  // 100 % MAC
  TSeatRow half{4, 162, -0.4535, {{0, 0, true}, {0, 0, true}, {}, {}}, true};     // 10 % MAC
  model.rows = {full, half};
  model.holds = std::vector<TLoadItem>(7);
  model.holds[0] = {1000, 1200, 0.33925};  // 25 % MAC
  model.holds[4] = {500, 1500, 1.66};
  const double tankArms[] = {0.6, 1.2, 2.0, 0.2, 1.2, 2.0};
  const int tankMasses[] = {3300, 7925, 5425, 0, 7925, 5425};
  for (int j = 0; j < 6; ++j) model.tanks.push_back({tankMasses[j], 9500, tankArms[j]});
  model.equipment = {
      {kPilots, 3, 240, true, false, -10.0, "Pilots"},
      {kServiceCrew, 4, 280, true, true, 2.0, "Cabin crew"},
      {kFood, 0, 150, true, true, 3.0, "Food"},
      {40, 0, 100, false, true, 5.0, "Spare wheel"},
  };
  return model;
}

TEST(LoadsheetBalance, CentresOfGravityInPercentMac) {
  // Empty weight 50000 kg at 20 % MAC; 30000 kg of fuel, trip fuel 8500 kg, so 21500 kg land.
  BalanceResult result = CalculateBalance(BalanceModel(), 50000, 20.0, 8500);
  ASSERT_TRUE(result.zeroFuelCg && result.takeoffCg && result.landingCg);
  EXPECT_EQ(FormatCg(result.zeroFuelCg), "20.568056609525");
  EXPECT_EQ(FormatCg(result.takeoffCg), "29.6039183891235");
  EXPECT_EQ(FormatCg(result.landingCg), "28.267723836683");
  EXPECT_EQ(FormatCg(result.cgWithFuelWithoutPassengers), "29.2262055878109");
  // The zero-fuel figure as a weighted mean of the items' positions in % MAC.
  const double zeroFuel =
      (486 * 100.0 + 162 * 10.0 + 50000 * 20.0 + 1000 * 25.0 + 500 * (1.66 + 0.982) / 0.05285 +
       240 * (-10 + 0.982) / 0.05285 + 280 * 2.982 / 0.05285 + 150 * 3.982 / 0.05285) /
      52818.0;
  EXPECT_NEAR(*result.zeroFuelCg, zeroFuel, 1e-9);

  EXPECT_EQ(result.pilotsNumber, 3);
  EXPECT_EQ(result.pilotsMass, 240);
  EXPECT_EQ(result.serviceNumber, 4);
  EXPECT_EQ(result.serviceMass, 280);
  EXPECT_EQ(result.foodMass, 150);
}

TEST(LoadsheetBalance, WithoutFuelTheLandingCgIsTheZeroFuelCg) {
  TLoadModel model = BalanceModel();
  for (TLoadItem& tank : model.tanks) tank.mass = 0;
  BalanceResult result = CalculateBalance(model, 50000, 20.0, 8500);
  EXPECT_EQ(result.landingCg, result.zeroFuelCg);
  EXPECT_EQ(result.takeoffCg, result.zeroFuelCg);
}

TEST(LoadsheetBalance, NoMassGivesNoCentreOfGravity) {
  TLoadModel empty;
  empty.holds = std::vector<TLoadItem>(7);
  empty.tanks = std::vector<TLoadItem>(6);
  BalanceResult result = CalculateBalance(empty, 0, 25.0, 0);
  EXPECT_FALSE(result.zeroFuelCg);
  EXPECT_FALSE(result.takeoffCg);
  EXPECT_FALSE(result.landingCg);
  EXPECT_FALSE(result.cgWithFuelWithoutPassengers);

  WeightFigures figures = Recalculate(empty, 0, 25.0, 0, 0);
  EXPECT_EQ(figures.macWithoutFuel, "");
  EXPECT_EQ(figures.macWithFuel, "");
  EXPECT_EQ(figures.macLanding, "");

  // Only passengers, empty weight 0: defined, and the plane without passengers has no CG.
  TLoadModel seats = BalanceModel();
  seats.holds.clear();
  seats.tanks.clear();
  seats.equipment.clear();
  result = CalculateBalance(seats, 0, 25.0, 0);
  EXPECT_TRUE(result.zeroFuelCg && std::isfinite(*result.zeroFuelCg));
  EXPECT_FALSE(result.cgWithFuelWithoutPassengers);
}

TEST(LoadsheetBalance, LandingFuelSplit) {
  struct Case {
    int landingFuel;
    std::array<int, 6> shares;  // tanks 1, 2 left, 3 left, 4, 2 right, 3 right
  };
  const Case cases[] = {
      {21500, {3300, 3675, 5425, 0, 3675, 5425}},
      {30000, {3300, 7925, 5425, 0, 7925, 5425}},
      {40000, {3300, 9500, 5425, 6850, 9500, 5425}},
      {6800, {3300, 0, 1750, 0, 0, 1750}},
      {5000, {3300, 0, 850, 0, 0, 850}},
      {1000, {1000, 0, 0, 0, 0, 0}},
      {0, {0, 0, 0, 0, 0, 0}},
      {-500, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::array<int, 6> shares = LandingFuelSplit(c.landingFuel);
    EXPECT_EQ(shares, c.shares) << c.landingFuel;
    int sum = 0;
    for (int s : shares) {
      EXPECT_GE(s, 0) << c.landingFuel;
      sum += s;
    }
    if (c.landingFuel > 0) {
      EXPECT_NEAR(sum, c.landingFuel, 1) << c.landingFuel;
    }
  }
}

TEST(LoadsheetBalance, LimitsAndWeights) {
  EXPECT_EQ(LimitTakeoffWeight(25000), 100000);
  EXPECT_EQ(LimitTakeoffWeight(12000), 92000);

  WeightFigures figures = Recalculate(BalanceModel(), 50000, 20.0, 8500, 30000);
  EXPECT_EQ(figures.limitTakeoffWeight, "88500");
  EXPECT_EQ(figures.limitLoadWeight, "7830");  // 88500 - 50000 - 30000 - 670
  EXPECT_EQ(figures.currentLoadWeight, "2148");
  EXPECT_EQ(figures.maxLoadWeight, "5682");
  EXPECT_EQ(figures.takeoffWeight, "82818");
  EXPECT_EQ(figures.landingWeight, "74318");
  EXPECT_EQ(figures.macWithoutFuel, "20.568056609525");
  EXPECT_EQ(figures.macWithFuel, "29.6039183891235");
  EXPECT_EQ(figures.macLanding, "28.267723836683");

  // Without a trip fuel the limit is 80000 kg; a light plane is capped at 18000 kg.
  figures = Recalculate(BalanceModel(), 40000, 20.0, 0, 0);
  EXPECT_EQ(figures.limitTakeoffWeight, "80000");
  EXPECT_EQ(figures.limitLoadWeight, "18000");
}

TEST(LoadsheetBalance, OverloadText) {
  // 88500 - 60000 - 30000 - 670 < 0: the limit shows empty and any load is an overload.
  WeightFigures figures = Recalculate(BalanceModel(), 60000, 20.0, 8500, 30000);
  EXPECT_EQ(figures.limitLoadWeight, "");
  EXPECT_EQ(figures.maxLoadWeight, "Перегруз");
  // Exactly at the limit is no overload.
  figures = Recalculate(BalanceModel(), 88500 - 30000 - 670 - 2148, 20.0, 8500, 30000);
  EXPECT_EQ(figures.limitLoadWeight, "2148");
  EXPECT_EQ(figures.maxLoadWeight, "0");

  // The word comes from the language; a language without it keeps the built-in one.
  SetMessageLookup([](int key) { return key == kOverloadKey ? std::string("Overload") : ""; });
  EXPECT_EQ(Recalculate(BalanceModel(), 60000, 20.0, 8500, 30000).maxLoadWeight, "Overload");
  SetMessageLookup([](int) { return std::string(); });
  EXPECT_EQ(Recalculate(BalanceModel(), 60000, 20.0, 8500, 30000).maxLoadWeight, "Перегруз");
  SetMessageLookup(nullptr);
}

// The trip burns at most the fuel on board: with less fuel than the trip takes the plane lands
// at its zero-fuel weight, as the landing centre of gravity (no fuel left) counts it.
TEST(LoadsheetBalance, LandingWeightKeepsNoLessThanZeroFuel) {
  const int zeroFuel = 50000 + 670 + 2148;
  const struct {
    int tripFuel;
    int totalFuel;
    int landing;
  } cases[] = {
      {8500, 30000, zeroFuel + 21500}, {8500, 8501, zeroFuel + 1}, {8500, 8500, zeroFuel},
      {8500, 2000, zeroFuel},          {8500, 0, zeroFuel},
  };
  for (const auto& c : cases) {
    const WeightFigures figures = Recalculate(BalanceModel(), 50000, 20.0, c.tripFuel, c.totalFuel);
    EXPECT_EQ(figures.landingWeight, std::to_string(c.landing)) << c.totalFuel;
    EXPECT_EQ(figures.takeoffWeight, std::to_string(zeroFuel + c.totalFuel)) << c.totalFuel;
  }
}

TEST(LoadsheetBalance, EmptyMacAcceptsADecimalComma) {
  EXPECT_EQ(ParseEmptyMac("25,5"), 25.5);
  EXPECT_EQ(ParseEmptyMac("25.5"), 25.5);
  EXPECT_FALSE(ParseEmptyMac("abc"));
  EXPECT_FALSE(ParseEmptyMac(""));
}

}  // namespace
}  // namespace loadsheet
