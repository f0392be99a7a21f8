// The flight's saved state reaches every module whatever the order and timing of the simulator's
// loads: a module loaded up to a minute after the others, a module loaded again alone (before
// or after the navigation complex's load at its start, and before the navigation complex is
// loaded again), the navigation complex loaded again at any of the first ticks, and the
// service's publication count written from outside. A module loaded again after the crew saved
// the flight starts with what they saved; and when the simulator opens another flight, every
// module takes that flight's state, whichever modules come back and in whatever order. Each case
// ends with a save of the flight open then, which must hold what the crew saved last: what the
// flight's state file held, or what the crew set and saved.
#include <gtest/gtest.h>

#include <initializer_list>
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

// The flight the simulator has open at first: its state file holds every kept key's restored
// value. Another flight, saved with the values the crew sets; and a new one, never saved.
constexpr char kFlight[] = "leg.flt";
constexpr char kOtherFlight[] = "other.flt";
constexpr char kNewFlight[] = "new.flt";
constexpr char kOwner[] = "navcomplex";
// Past the navigation complex's load at its seventh tick and the engineering module's
// registration at its fourth run, counted from the last load of a case.
constexpr int kSettleTicks = 30;

struct Step {
  enum Kind { kLoad, kUnload, kTick, kCount, kCrewSets, kSave, kOpen } kind;
  std::string name;    // the module, or the flight
  double value = 0.0;  // ticks, or the count written
};

Step LoadOf(const std::string& module) { return {Step::kLoad, module}; }
Step UnloadOf(const std::string& module) { return {Step::kUnload, module}; }
Step Ticks(int count) { return {Step::kTick, {}, static_cast<double>(count)}; }
Step CountWritten(double value) { return {Step::kCount, {}, value}; }
// The crew sets every kept key to its other value (KeptKey::set).
Step CrewSets() { return {Step::kCrewSets, {}, 0.0}; }
// The simulator saves the flight to that path, which is then the flight it has open.
Step SaveAs(const std::string& flight) { return {Step::kSave, flight}; }
// The simulator opens that flight (the modules it loads from now on read it).
Step Open(const std::string& flight) { return {Step::kOpen, flight}; }

struct Case {
  std::string name;
  std::vector<Step> steps;
  bool crewValues = false;  // the last save must hold the crew's values, not the restored ones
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

std::vector<Step> Then(std::vector<Step> steps, std::initializer_list<Step> more) {
  steps.insert(steps.end(), more);
  return steps;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  auto add = [&](std::string name, std::vector<Step> steps, bool crewValues = false) {
    cases.push_back({std::move(name), std::move(steps), crewValues});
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

  // The crew set every kept key and saved the flight; then a module is unloaded and loaded again
  // alone (or two of them, at once or half a minute later): it starts with what the crew saved.
  const std::vector<Step> crewSaved =
      Then(LoadAllBut(""), {Ticks(30), CrewSets(), Ticks(2), SaveAs(kFlight)});
  for (const KeptKey& k : kKeptKeys) {
    add(std::string("crew_saved_then_") + k.module + "_reloaded",
        Then(crewSaved, {UnloadOf(k.module), Ticks(5), LoadOf(k.module)}), true);
  }
  for (int ticks : {5, 540}) {
    add("crew_saved_then_auxgauge_and_tcasgauge_reloaded_after_" + std::to_string(ticks),
        Then(crewSaved, {UnloadOf("auxgauge"), UnloadOf("tcasgauge"), Ticks(ticks),
                         LoadOf("auxgauge"), LoadOf("tcasgauge")}),
        true);
  }
  // Saved under another flight's name, which the simulator then has open.
  add("crew_saved_as_new_flight_then_auxgauge_and_tcasgauge_reloaded",
      Then(LoadAllBut(""),
           {Ticks(30), CrewSets(), Ticks(2), SaveAs(kNewFlight), UnloadOf("auxgauge"),
            UnloadOf("tcasgauge"), Ticks(5), LoadOf("auxgauge"), LoadOf("tcasgauge")}),
      true);

  // Another flight (never saved, or saved with the crew's values) flown and saved, or only
  // opened; then this flight opened with only the navigation complex loaded again: every module
  // takes this flight's state, not the one it flew.
  const struct {
    const char* flight;
    bool saved;
  } before[] = {{kNewFlight, true}, {kOtherFlight, true}, {kOtherFlight, false}};
  for (const auto& b : before) {
    std::vector<Step> steps = {Open(b.flight)};
    for (const Step& s : LoadAllBut("")) steps.push_back(s);
    steps.push_back(Ticks(30));
    if (b.saved) steps.push_back(SaveAs(b.flight));
    add(std::string("after_") + (b.flight == kNewFlight ? "a_new" : "another") + "_flight" +
            (b.saved ? "_saved" : "") + "_this_one_opened_with_the_owner_reloaded",
        Then(steps, {Open(kFlight), UnloadOf(kOwner), LoadOf(kOwner)}));
  }
  // This flight flown and saved, then the crew opens another one saved with their values: a
  // module loaded again in the meantime, 0 to 90 ticks before the navigation complex is loaded
  // again (it registers with the navigation complex of the flight left, when that one is still
  // there at its fourth call), takes the flight opened, as the others do.
  for (const KeptKey& k : kKeptKeys) {
    if (std::string(k.module) == kOwner) continue;
    for (int ticks : {0, 3, 4, 10, 90}) {
      add("other_flight_opened_" + std::string(k.module) + "_reloaded_" + std::to_string(ticks) +
              "_ticks_before_the_owner",
          Then(LoadAllBut(""), {Ticks(30), SaveAs(kFlight), Open(kOtherFlight), UnloadOf(k.module),
                                LoadOf(k.module), Ticks(ticks), UnloadOf(kOwner), LoadOf(kOwner)}),
          true);
    }
  }
  return cases;
}

class FlightStateLoadOrders : public testbed::ModuleTest,
                              public ::testing::WithParamInterface<Case> {
 protected:
  FlightStateLoadOrders() : ModuleTest({}) {}

  // The simulator opens a flight saved with each module's key in a position a fresh module does
  // not take; another flight was saved with the values the crew sets.
  void SetUp() override {
    ModuleTest::SetUp();
    SetFlight(kFlight);
    frame::StateValues file, other;
    for (const KeptKey& k : kKeptKeys) {
      file[k.key] = k.restored;
      other[k.key] = k.set;
    }
    ASSERT_TRUE(frame::WriteStateFile(StateFileOf(kFlight), file));
    ASSERT_TRUE(frame::WriteStateFile(StateFileOf(kOtherFlight), other));
  }
};

TEST_P(FlightStateLoadOrders, EveryModuleStartsWithTheFlightsStateAndSavesIt) {
  std::string flight = kFlight;
  for (const Step& step : GetParam().steps) {
    switch (step.kind) {
      case Step::kLoad:
        ASSERT_TRUE(Load(step.name));
        break;
      case Step::kUnload:
        ASSERT_TRUE(Unload(step.name));
        break;
      case Step::kTick:
        Tick(static_cast<int>(step.value));
        break;
      case Step::kCount:
        SetNamed(frame::kSaveLoadPublicationsName, step.value);
        break;
      case Step::kCrewSets:
        for (const KeptKey& k : kKeptKeys) SetProbe(k.module, k.probe, k.set);
        break;
      case Step::kSave:
        flight = step.name;
        SetFlight(flight);
        SaveFlight(flight);
        break;
      case Step::kOpen:
        flight = step.name;
        SetFlight(flight);
        break;
    }
  }
  Tick(kSettleTicks);
  frame::StateValues saved = SaveFlightAndRead(flight);
  for (const KeptKey& k : kKeptKeys) {
    const auto it = saved.find(k.key);
    ASSERT_NE(it, saved.end()) << k.key;
    EXPECT_EQ(it->second, GetParam().crewValues ? k.set : k.restored) << k.key;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FlightStateLoadOrders, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.name;
                         });

}  // namespace
