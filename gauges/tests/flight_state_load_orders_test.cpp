// The flight's saved state reaches every module whatever the order and timing of the simulator's
// loads: a module loaded up to a minute after the others, a module loaded again alone (before
// or after the navigation complex's load at its start, and before the navigation complex is
// loaded again), the navigation complex loaded again at any of the first ticks, and the
// service's publication count written from outside. Each case ends with a save of the flight,
// which must still hold what the flight's state file held for every module.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "frame/save_load.h"
#include "frame/state_file.h"
#include "kept_keys.h"
#include "testbed.h"

namespace {

using kept_keys::KeptKey;
using kept_keys::kKeptKeys;

constexpr char kFlight[] = "leg.flt";
constexpr char kOwner[] = "navcomplex";
// Past the navigation complex's load at its seventh tick and the engineering module's
// registration at its fourth run, counted from the last load of a case.
constexpr int kSettleTicks = 30;

struct Step {
  enum Kind { kLoad, kUnload, kTick, kCount } kind;
  std::string module;
  double value = 0.0;  // ticks, or the count written
};

Step LoadOf(const std::string& module) { return {Step::kLoad, module}; }
Step UnloadOf(const std::string& module) { return {Step::kUnload, module}; }
Step Ticks(int count) { return {Step::kTick, {}, static_cast<double>(count)}; }
Step CountWritten(double value) { return {Step::kCount, {}, value}; }

struct Case {
  std::string name;
  std::vector<Step> steps;
};

// gtest names a failing case by this.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Step> LoadAllBut(const std::string& left) {
  std::vector<Step> steps;
  for (const KeptKey& k : kKeptKeys) {
    if (k.module != left) steps.push_back(LoadOf(k.module));
  }
  return steps;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  auto add = [&](std::string name, std::vector<Step> steps) {
    cases.push_back({std::move(name), std::move(steps)});
  };
  for (const KeptKey& late : kKeptKeys) {
    // 5, 30 and 60 s after the others.
    for (int ticks : {90, 540, 1080}) {
      std::vector<Step> steps = LoadAllBut(late.module);
      steps.push_back(Ticks(ticks));
      steps.push_back(LoadOf(late.module));
      add(std::string(late.module) + "_late_" + std::to_string(ticks), steps);
    }
    // Loaded again alone, before and after the navigation complex's load at start.
    for (int ticks : {3, 30}) {
      std::vector<Step> steps = LoadAllBut("");
      for (Step s : {Ticks(ticks), UnloadOf(late.module), Ticks(5), LoadOf(late.module)}) {
        steps.push_back(s);
      }
      add(std::string(late.module) + "_reloaded_at_" + std::to_string(ticks), steps);
    }
    // Loaded again alone, then the navigation complex loaded again: before the module registered
    // with the service (its fourth call) and after.
    if (std::string(late.module) == kOwner) continue;
    for (int ticks : {2, 10}) {
      std::vector<Step> steps = LoadAllBut("");
      for (Step s : {Ticks(30), UnloadOf(late.module), LoadOf(late.module), Ticks(ticks),
                     UnloadOf(kOwner), LoadOf(kOwner)}) {
        steps.push_back(s);
      }
      add(std::string(late.module) + "_reloaded_then_owner_after_" + std::to_string(ticks), steps);
    }
  }
  // The auxiliary and traffic modules together, 5 s after the others.
  add("auxgauge_and_tcasgauge_late_90",
      {LoadOf("navcomplex"), LoadOf("engsystems"), LoadOf("soundgauge"), Ticks(90),
       LoadOf("auxgauge"), LoadOf("tcasgauge")});
  // The navigation complex loaded again at each of the first ticks, at once or 3 ticks later.
  for (int tick = 0; tick <= 10; ++tick) {
    for (int away : {0, 3}) {
      std::vector<Step> steps = LoadAllBut("");
      for (Step s : {Ticks(tick), UnloadOf(kOwner), Ticks(away), LoadOf(kOwner)}) {
        steps.push_back(s);
      }
      add("owner_reloaded_at_" + std::to_string(tick) + "_away_" + std::to_string(away), steps);
    }
  }
  // The publication count written from outside, before, at and after the load at start.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    int tick;
    double count;
  } writes[] = {{0, 7}, {4, nan}, {5, -1}, {6, 7}, {7, 1}, {10, 1e12}};
  for (const auto& w : writes) {
    std::vector<Step> steps = LoadAllBut("");
    steps.push_back(Ticks(w.tick));
    steps.push_back(CountWritten(w.count));
    add("count_written_at_" + std::to_string(w.tick), steps);
  }
  // Written before the load at start, and the navigation complex loaded again later.
  std::vector<Step> steps = LoadAllBut("");
  for (Step s : {Ticks(5), CountWritten(7), Ticks(15), UnloadOf(kOwner), LoadOf(kOwner)}) {
    steps.push_back(s);
  }
  add("count_written_then_owner_reloaded", steps);
  return cases;
}

class FlightStateLoadOrders : public testbed::ModuleTest,
                              public ::testing::WithParamInterface<Case> {
 protected:
  FlightStateLoadOrders() : ModuleTest({}) {}

  // The simulator opens a flight saved with each module's key in a position a fresh module does
  // not take.
  void SetUp() override {
    ModuleTest::SetUp();
    SetFlight(kFlight);
    frame::StateValues file;
    for (const KeptKey& k : kKeptKeys) file[k.key] = k.restored;
    ASSERT_TRUE(frame::WriteStateFile(StateFileOf(kFlight), file));
  }
};

TEST_P(FlightStateLoadOrders, EveryModuleStartsWithTheFlightsStateAndSavesIt) {
  for (const Step& step : GetParam().steps) {
    switch (step.kind) {
      case Step::kLoad:
        ASSERT_TRUE(Load(step.module));
        break;
      case Step::kUnload:
        ASSERT_TRUE(Unload(step.module));
        break;
      case Step::kTick:
        Tick(static_cast<int>(step.value));
        break;
      case Step::kCount:
        SetNamed(frame::kSaveLoadPublicationsName, step.value);
        break;
    }
  }
  Tick(kSettleTicks);
  frame::StateValues saved = SaveFlightAndRead(kFlight);
  for (const KeptKey& k : kKeptKeys) {
    const auto it = saved.find(k.key);
    ASSERT_NE(it, saved.end()) << k.key;
    EXPECT_EQ(it->second, k.restored) << k.key;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FlightStateLoadOrders, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.name;
                         });

}  // namespace
