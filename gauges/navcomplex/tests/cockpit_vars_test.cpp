// The formulas of the named cockpit variables and the exchanger slots, at their thresholds.
#include "cockpit_vars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "frame/exchanger.h"
#include "frame/host.h"
#include "input/button_commands.h"

namespace navcomplex {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(CockpitVars, DirectorBarsLieOnTheirRangesAndParkWithoutSignal) {
  struct Case {
    double command;
    bool absent, test;
    double gliss, kurs;
  } cases[] = {
      {0.0, false, false, -14.0, 14.0},
      {100.0, false, false, -28.0, 28.0},  // full scale one way
      {-100.0, false, false, 0.0, 0.0},    // and the other
      {5.0, false, false, -22.167075, 16.916665},
      {100.0, true, false, 0.0, 0.0},   // signal absent: parked
      {-100.0, false, true, 0.0, 0.0},  // the autothrottle panel's test: parked too
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DirGlissValue(c.command, c.absent, c.test), c.gliss, 1e-4) << c.command;
    EXPECT_NEAR(DirKursValue(c.command, c.absent, c.test), c.kurs, 1e-4) << c.command;
  }
}

TEST(CockpitVars, DeviationIndicesAreScaledAndClamped) {
  EXPECT_DOUBLE_EQ(IndexGlissValue(10.0), -1.525);
  EXPECT_DOUBLE_EQ(IndexGlissValue(-1000.0), 14.2);
  EXPECT_DOUBLE_EQ(IndexGlissValue(1000.0), -14.2);
  EXPECT_DOUBLE_EQ(IndexKursValue(10.0), -1.75);
  EXPECT_DOUBLE_EQ(IndexKursValue(-1000.0), 16.0);
  EXPECT_DOUBLE_EQ(IndexKursValue(1000.0), -16.0);
}

TEST(CockpitVars, SpeedIndexShowsOnlyWhileTheAutothrottleIsOn) {
  struct Case {
    int32_t on;
    double index, want;
  } cases[] = {
      {0, 30.0, 0.0},  {2, 30.0, 0.0},  {1, 30.0, 7.2},      {1, -30.0, -7.2},
      {1, 60.0, 14.4}, {1, 61.0, 14.4}, {1, -1000.0, -14.4},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(IndexSpeedValue(c.on, c.index), c.want, 1e-12) << c.on << " " << c.index;
  }
}

TEST(CockpitVars, AttitudeFlagHidesOnlyWhenAllFourHold) {
  EXPECT_EQ(BlenkAgValue(1, 0, 1, 0), 0.0);
  EXPECT_EQ(BlenkAgValue(0, 0, 1, 0), 1.0);  // indicator off
  EXPECT_EQ(BlenkAgValue(1, 1, 1, 0), 1.0);  // alignment pulse
  EXPECT_EQ(BlenkAgValue(1, 0, 0, 0), 1.0);  // test switch off its middle
  EXPECT_EQ(BlenkAgValue(1, 0, 2, 0), 1.0);
  EXPECT_EQ(BlenkAgValue(1, 0, 1, 1), 1.0);  // gyro failed
}

TEST(CockpitVars, SituationIndicatorDeviationsNeverLeaveTheirScale) {
  EXPECT_DOUBLE_EQ(NpGlissValue(0.0), 56.0);
  EXPECT_DOUBLE_EQ(NpGlissValue(17.0), 61.0);
  EXPECT_DOUBLE_EQ(NpGlissValue(-1000.0), 0.0);
  EXPECT_DOUBLE_EQ(NpGlissValue(1000.0), 100.0);
  EXPECT_DOUBLE_EQ(NpKursValue(0.0), 50.0);
  EXPECT_DOUBLE_EQ(NpKursValue(-50.0), 0.0);
  EXPECT_DOUBLE_EQ(NpKursValue(-51.0), 0.0);
  EXPECT_DOUBLE_EQ(NpKursValue(50.0), 100.0);
  EXPECT_DOUBLE_EQ(NpKursValue(51.0), 100.0);
}

TEST(CockpitVars, AirspeedNeedleReadsKnotsWithinTheDial) {
  EXPECT_DOUBLE_EQ(IndicatedAirspeed(0.0), 125.0);
  EXPECT_DOUBLE_EQ(IndicatedAirspeed(100.0), 185.2);
  EXPECT_DOUBLE_EQ(IndicatedAirspeed(1000.0), 1000.0);
  EXPECT_DOUBLE_EQ(AirspeedNeedleValue(125.0), 0.0);
  EXPECT_DOUBLE_EQ(AirspeedNeedleValue(1000.0), 350.0);
}

TEST(CockpitVars, SelectorPositionsMapToTheModelsAnimation) {
  EXPECT_EQ(StabModeValue(0), 0.0);
  EXPECT_EQ(StabModeValue(1), 3.0);
  EXPECT_EQ(StabModeValue(2), 6.0);
  EXPECT_EQ(StabManualValue(0), 0.0);
  EXPECT_EQ(StabManualValue(1), 5.0);
  EXPECT_EQ(StabManualValue(2), 10.0);
  EXPECT_EQ(LoadFactorNeedleValue(1.0), 90.0);
  EXPECT_EQ(LoadFactorNeedleValue(-1.0), 180.0);
  EXPECT_EQ(LoadFactorNeedleValue(-2.0), 180.0);
  EXPECT_EQ(LoadFactorNeedleValue(3.0), 0.0);
  EXPECT_EQ(LoadFactorNeedleValue(4.0), 0.0);
}

TEST(CockpitVars, LandingLightPositionOnlyWhenBothSelectorsAgree) {
  EXPECT_EQ(LandingLightsPosition(0, 0), 0.0);
  EXPECT_EQ(LandingLightsPosition(1, 1), 1.0);
  EXPECT_EQ(LandingLightsPosition(2, 2), 2.0);
  EXPECT_EQ(LandingLightsPosition(1, 2), -1.0);
  EXPECT_EQ(LandingLightsPosition(2, 0), -1.0);
}

TEST(CockpitVars, HeadingsAgreeTheShortWayRound) {
  struct Case {
    double g1, g2, m1, m2;
    double agree;
  } cases[] = {
      {100.0, 100.5, 99.5, 100.0, 1.0},  {100.0, 100.51, 100.0, 100.0, 0.0},
      {100.0, 100.0, 99.49, 100.0, 0.0}, {100.0, 100.0, 100.0, 100.6, 0.0},
      {359.9, 0.1, 359.8, 0.3, 1.0},   // across north
      {0.1, 359.9, 360.2, -0.2, 1.0},  // headings not wrapped into 0..360
      {0.1, 359.0, 0.1, 0.1, 0.0},       {kNaN, 0.0, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HeadingsAgree(c.g1, c.g2, c.m1, c.m2), c.agree)
        << c.g1 << " " << c.g2 << " " << c.m1 << " " << c.m2;
  }
}

TEST(CockpitVars, Token318FallsIntoItsBands) {
  constexpr double kPerUnit = 16384.0 / 5.5;  // token value for x = 1
  struct Case {
    double x;
    double band;
  } cases[] = {
      {0.0, 0.0},  {0.49, 0.0}, {0.5, 1.0},   {1.99, 1.0},  {2.0, 2.0},
      {3.99, 2.0}, {4.0, 3.0},  {100.0, 3.0}, {-0.01, 3.0},
  };
  for (const Case& c : cases) EXPECT_EQ(Token318Band(c.x * kPerUnit), c.band) << c.x;
  EXPECT_EQ(Token318Band(kNaN), 3.0);
}

TEST(CockpitVars, ARefusedPowerReadKeepsThePreviousReading) {
  struct Case {
    double slot;
    int32_t previous, want;
  } cases[] = {
      {1.0, 0, 1},
      {0.0, 1, 0},
      {frame::kExchangerBusy, 1, 1},  // busy or inactive: kept
      {frame::kExchangerBusy, 0, 0},
      {kNaN, 1, 1},
      {1e12, 0, 0},
      {0.9, 1, 0},  // truncated toward zero
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PowerReading(c.slot, c.previous), c.want) << c.slot << " " << c.previous;
  }
}

std::vector<std::pair<int32_t, double>> gWrites;
void VK_FSAPI RecordWrite(int32_t id, double value) { gWrites.emplace_back(id, value); }
void VK_FSAPI NoLookup(sdk::MODULE_VAR*) {}

// The update writes the named variables through the service it takes once: with the service, the
// every-tick variables in the order of their ids and the side-window request only when it changed;
// without the table or the slot, nothing, and the request counts as written all the same (as after
// calls that did nothing), so a service that comes back writes only a later change.
TEST(CockpitVars, NamedVariablesAreWrittenInOrderThroughTheServiceTakenOnce) {
  const sdk::ImportTableRecord saved = ImportTable;
  int32_t ids[75];
  std::copy(std::begin(CockpitVarIds), std::end(CockpitVarIds), ids);
  for (int32_t i = 0; i < 75; ++i) CockpitVarIds[i] = 1000 + i;
  std::vector<void*> panels(sdk::kPanelSlotCount, nullptr);
  panels[sdk::kSlotLookupVar] = reinterpret_cast<void*>(&NoLookup);
  const struct {
    const char* what;
    bool table;
    bool slot;
  } cases[] = {{"service", true, true}, {"empty slot", true, false}, {"no table", false, false}};
  // The side-window request at each update.
  const int32_t requests[] = {0, 1, 1, 0, 0, 1};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    panels[sdk::kSlotSetNamedVariableValue] =
        c.slot ? reinterpret_cast<void*>(&RecordWrite) : nullptr;
    for (sdk::ImportEntry& e : ImportTable.entries) {
      if (e.id == sdk::kTablePanels) e.table = c.table ? panels.data() : nullptr;
    }
    KlappfensterLastWritten = 0;
    int32_t last = 0;
    for (int32_t request : requests) {
      SideWindowRequest = request;
      gWrites.clear();
      VcVarsUpdate();
      EXPECT_EQ(KlappfensterLastWritten, request);
      if (!c.slot) {
        EXPECT_TRUE(gWrites.empty());
        continue;
      }
      // Every variable but the two written by gauge callbacks, the request and the shared one.
      std::vector<int32_t> expected;
      for (int32_t i = 0; i < 73; ++i) {
        if (i != 6 && i != 7) expected.push_back(1000 + i);
      }
      if (request != last) expected.push_back(1000 + 73);
      ASSERT_EQ(gWrites.size(), expected.size()) << request;
      for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(gWrites[k].first, expected[k]);
      if (request != last) {
        EXPECT_EQ(gWrites.back().second, static_cast<double>(request));
      }
      last = request;
    }
  }
  SideWindowRequest = 0;
  KlappfensterLastWritten = 0;
  std::copy(std::begin(ids), std::end(ids), CockpitVarIds);
  ImportTable = saved;
}

}  // namespace
}  // namespace navcomplex
