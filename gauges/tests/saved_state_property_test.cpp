// Every saved key of every module, restored from damaged state files: each of a set of values
// (negative, small integers past most switches' positions, huge, not finite) written under every
// key of the module, the modules loaded with that flight and run for two seconds. Afterwards every
// value the module's probes reach is finite, every key it saves is within the range it declares,
// and every multi-frame image asks for a frame its picture has. A flight saved with the module's
// own values comes back unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/save_load.h"
#include "frame/state_file.h"
#include "frame/state_key.h"
#include "loader.h"
#include "module_checks.h"
#include "testbed.h"

namespace {

constexpr char kOwner[] = "navcomplex";  // holds the save/load service
constexpr char kFlight[] = "leg.flt";
constexpr int kLoadTick = 7;  // the owner loads the flight's state at its seventh tick
constexpr int kTicksAfterLoad = 36;

class SavedStateProperty : public testbed::ModuleTest,
                           public ::testing::WithParamInterface<std::string> {
 protected:
  SavedStateProperty() : ModuleTest({}) {}

  void SetUp() override {
    ModuleTest::SetUp();
    module_ = GetParam();
    SetFlight(kFlight);
    SetToken(342, 16208);  // the ambient pressure, 760 mm Hg in sixteenths of a hectopascal
  }

  std::vector<std::string> Modules() const {
    if (module_ == kOwner) return {kOwner};
    return {kOwner, module_};
  }
  // The modules loaded afresh with the flight, run to the tick after the load.
  void Start() {
    for (const std::string& m : Modules()) ASSERT_TRUE(Load(m));
    Tick(kLoadTick);
  }
  void Stop() {
    const auto modules = Modules();
    for (auto m = modules.rbegin(); m != modules.rend(); ++m) ASSERT_TRUE(Unload(*m));
  }
  std::string StateFile() const { return StateFileOf(kFlight); }
  frame::StateValues SaveAndRead(testbed::Where where = {}) {
    return SaveFlightAndRead(kFlight, where);
  }

  // A module's declared keys, from its catalogue (by default the module under test's).
  std::map<std::string, frame::KeyRange> Catalogue(const std::string& module = {}) {
    const modulecheck::LoadedLibrary library(module.empty() ? module_ : module);
    EXPECT_NE(library.handle(), nullptr) << "not loaded";
    std::vector<std::string> broken;
    const auto keys = modulecheck::DeclaredKeys(library.handle(), broken);
    for (const std::string& line : broken) ADD_FAILURE() << line;
    return keys;
  }

  // The keys the module saves, learnt from a save, a load of that save and a second save, so
  // that keys declared only by a restore are in the catalogue too. Every saved key of the module
  // declares a range.
  std::map<std::string, frame::KeyRange> LearnKeys(frame::StateValues& ownValues) {
    Start();
    Tick(12);
    frame::StateValues saved = SaveAndRead();
    Stop();
    Start();
    saved = SaveAndRead();
    const auto catalogue = Catalogue();
    Stop();
    std::map<std::string, frame::KeyRange> keys;
    std::set<std::string> owners;
    if (module_ != kOwner) {
      // The owner's own keys, from a save of the owner alone.
      EXPECT_TRUE(Load(kOwner));
      Tick(kLoadTick);
      for (const auto& [name, value] : SaveAndRead()) owners.insert(name);
      EXPECT_TRUE(Unload(kOwner));
    }
    for (const auto& [name, value] : saved) {
      if (owners.count(name) != 0) continue;
      const auto found = catalogue.find(name);
      EXPECT_NE(found, catalogue.end())
          << module_ << " saves " << name << " with no declared range";
      if (found == catalogue.end()) continue;
      keys.emplace(name, found->second);
      ownValues[name] = value;
    }
    return keys;
  }

  // The three properties of the module as it runs now; each broken one fails the test.
  void CheckProbesFinite(const std::string& context) {
    const modulecheck::LoadedLibrary library(module_);
    EXPECT_NE(library.handle(), nullptr) << "not loaded";
    Report(context, modulecheck::ProbesNotFinite(host(), library.handle(), module_));
  }
  void CheckKeysInRange(const std::map<std::string, frame::KeyRange>& keys,
                        const std::string& context) {
    Report(context, modulecheck::KeysOutOfRange(SaveAndRead(), keys));
  }
  void CheckImageFrames(const std::string& context) {
    const modulecheck::LoadedLibrary library(module_);
    EXPECT_NE(library.handle(), nullptr) << "not loaded";
    Report(context, modulecheck::FramesOutsidePictures(host(), library.handle()));
  }
  static void Report(const std::string& context, const std::vector<std::string>& broken) {
    for (const std::string& line : broken) ADD_FAILURE() << context << ": " << line;
  }

  std::string module_;
};

TEST_P(SavedStateProperty, DamagedValuesUnderEveryKeyLeaveTheModuleSound) {
  frame::StateValues own;
  const auto keys = LearnKeys(own);
  ASSERT_FALSE(keys.empty());
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double values[] = {-1, 2, 5, 7, 1e9, -1e9, 1e308, std::nan(""), kInf};
  for (double value : values) {
    std::ostringstream context;
    context << module_ << " with every key " << value;
    SCOPED_TRACE(context.str());
    // The state file's writer keeps what it is given; its reader drops what is not finite.
    frame::StateValues file;
    for (const auto& [name, range] : keys) file[name] = value;
    ASSERT_TRUE(frame::WriteStateFile(StateFile(), file));
    Start();
    Tick(kTicksAfterLoad);
    CheckProbesFinite(context.str());
    CheckKeysInRange(keys, context.str());
    CheckImageFrames(context.str());
    Stop();
  }
}

// Each key carries its range where it is saved, not only where it is restored: a flight saved
// before any was loaded holds only keys its modules declare.
TEST_P(SavedStateProperty, EveryKeyASaveWritesIsDeclaredByTheSave) {
  ASSERT_FALSE(FileExists(StateFile()));
  Start();
  Tick(12);
  const frame::StateValues saved = SaveAndRead();
  ASSERT_FALSE(saved.empty());
  std::map<std::string, frame::KeyRange> declared;
  for (const std::string& m : Modules()) declared.merge(Catalogue(m));
  for (const auto& [name, value] : saved) {
    EXPECT_NE(declared.find(name), declared.end()) << name << " saved with no declared range";
  }
  Stop();
}

TEST_P(SavedStateProperty, AFlightSavedWithTheModulesOwnValuesComesBackUnchanged) {
  frame::StateValues own;
  const auto keys = LearnKeys(own);
  ASSERT_FALSE(keys.empty());
  for (const auto& [name, value] : own) {
    EXPECT_TRUE(keys.at(name).Admits(value)) << name << " = " << value << " as saved";
  }
  ASSERT_TRUE(frame::WriteStateFile(StateFile(), own));
  for (const std::string& m : Modules()) ASSERT_TRUE(Load(m));
  Tick(kLoadTick);
  const frame::StateValues again = SaveAndRead();
  for (const auto& [name, value] : own) {
    const auto found = again.find(name);
    ASSERT_NE(found, again.end()) << name;
    EXPECT_EQ(found->second, value) << name;
  }
  Stop();
}

INSTANTIATE_TEST_SUITE_P(EveryModule, SavedStateProperty,
                         ::testing::Values("navcomplex", "engsystems", "tcasgauge", "soundgauge",
                                           "auxgauge"),
                         [](const auto& info) { return info.param; });

}  // namespace
