// The save/load service through the stand-in: the navigation complex owns and publishes it, the
// serviceclient test module binds it, registers its listeners and calls its table as any module
// may (serviceclient.h), and the simulator saves and opens flights.
#include "frame/save_load.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "frame/state_file.h"
#include "group_member.h"
#include "serviceclient.h"
#include "testbed.h"

namespace frame {
namespace {

namespace fs = std::filesystem;
using namespace serviceclient;

constexpr char kOwner[] = "navcomplex";
constexpr char kClient[] = "serviceclient";

// The owner and the client loaded afresh; the simulator has the flight "leg.flt" of the
// simulator folder open.
class SaveLoadTestBase : public testbed::ModuleTest {
 protected:
  SaveLoadTestBase() : ModuleTest({kOwner, kClient}) {}

  void SetUp() override {
    ModuleTest::SetUp();
    SetFlight("leg.flt");
  }

  double Client(const std::string& probe, testbed::Where where = {}) {
    return Probe(kClient, probe, where);
  }
  // The client makes one call of the service's table at its next periodic call.
  void Do(Action action) {
    SetProbe(kClient, "Action", action);
    Tick();
  }
  std::string StateFile(const std::string& flight = "leg.flt") const {
    return FlightPath(flight) + kStateFileSuffix;
  }
  // What the file holds under the client's names: the owner's own panel state (its keys begin
  // "SORB_" or "two_ark_") is left out.
  StateValues Saved(const std::string& flight = "leg.flt") const {
    StateValues values;
    ReadStateFile(StateFile(flight), values);
    std::erase_if(values, [](const auto& entry) {
      return entry.first.starts_with("SORB_") || entry.first.starts_with("two_ark_");
    });
    return values;
  }
};

// The client's own listeners stay unregistered, so only the listeners a test adds are called.
// Seven ticks: the owner has made its start-up load (the flight has no state file yet) and
// registered its own listeners, which keep nothing yet.
class SaveLoadService : public SaveLoadTestBase {
 protected:
  void SetUp() override {
    SaveLoadTestBase::SetUp();
    if (HasFatalFailure()) return;
    SetProbe(kClient, "AutoRegister", 0);
    Tick(7);
    ASSERT_EQ(Client("Bound"), 1.0);
  }
};

// The client as the other modules are: bound during its first three calls, listeners registered
// from its fourth with the service published now.
class SaveLoadClient : public SaveLoadTestBase {};

TEST_F(SaveLoadService, ItsOwnerPublishesTheTableItselfWhileLoaded) {
  EXPECT_TRUE(Published(kSaveLoadServiceName).has_value());
  EXPECT_EQ(Client("PublishedType"), sdk::kVarTypePointer);
  // The client reaches the operations through the published address itself.
  Do(kAddSaveA);
  Do(kSave);
  EXPECT_EQ(Client("CallLog"), 1.0);
  Unload(kOwner);
  EXPECT_FALSE(Published(kSaveLoadServiceName).has_value());
  Tick();
  EXPECT_EQ(Client("PublishedType"), 0.0);
}

TEST_F(SaveLoadService, ASaveAsksEveryListenerInOrderAndWritesOneFile) {
  Do(kAddSaveA);
  Do(kAddSaveNull);  // skipped
  Do(kAddSaveB);
  Do(kAddSaveA);  // registered twice: called twice
  Do(kSave);
  EXPECT_EQ(Client("CallLog"), 121.0);
  // The last value of a name wins: SaveA ran again after SaveB.
  EXPECT_EQ(Saved(), (StateValues{{"A_value", 1.5}, {"B_value", -2.0}, {"shared", 1.0}}));
  // Nothing but the state file was left beside the flight.
  for (const std::string& name : FolderEntries()) {
    if (name.find("leg.flt") != std::string::npos) {
      EXPECT_EQ(name, "leg.flt.qv730msave");
    }
  }
}

TEST_F(SaveLoadService, ASaveWithoutAPathCallsTheListenersAndWritesNothing) {
  Do(kAddSaveA);
  Do(kSaveEmptyPath);
  Do(kSaveNullPath);
  EXPECT_EQ(Client("CallLog"), 11.0);
  EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(SaveLoadService, ValuesSetOutsideASaveAreDiscarded) {
  Do(kSetValueOutside);
  Do(kAddSaveB);
  Do(kSave);
  EXPECT_EQ(Saved(), (StateValues{{"B_value", -2.0}, {"shared", 2.0}}));
  Do(kSave);  // and values of one save do not reach the next
  EXPECT_EQ(Saved().size(), 2u);
}

TEST_F(SaveLoadService, ALoadCallsItsListenersAfterReadingAndOnlyWhenTheFileOpens) {
  for (Action a : {kAddSaveA, kAddSaveB, kAddLoadA, kAddLoadB, kSave}) Do(a);
  SetProbe(kClient, "CallLog", 0);

  SetFlight("missing.flt");
  Do(kLoad);
  Do(kLoadNullPath);
  EXPECT_EQ(Client("CallLog"), 0.0);

  SetFlight("leg.flt");
  Do(kLoad);
  EXPECT_EQ(Client("CallLog"), 45.0);
  EXPECT_EQ(Client("LoadedA"), 1.5);
  EXPECT_EQ(Client("LoadedShared"), 2.0);
  // Values exist only while the listeners run.
  Do(kGetValueOutside);
  EXPECT_EQ(Client("OutsideValue"), kSaveValueMissing);
}

TEST_F(SaveLoadService, ARemovedListenerIsNeverCalledAgain) {
  for (Action a : {kAddSaveA, kAddSaveB, kAddSaveB, kAddLoadA}) Do(a);
  Do(kRemoveSaveB);  // every registration of it
  Do(kRemoveLoadA);
  Do(kRemoveLoadB);  // never registered: nothing happens
  Do(kSave);
  Do(kLoad);
  EXPECT_EQ(Client("CallLog"), 1.0);

  // Removed by an earlier listener of the same save: not called in that save either.
  SetProbe(kClient, "CallLog", 0);
  Do(kAddSaveRemovingB);
  Do(kAddSaveB);
  Do(kSaveEmptyPath);
  EXPECT_EQ(Client("CallLog"), 13.0);
}

TEST_F(SaveLoadService, AnOwnerLoadedAgainStartsWithEmptyLists) {
  Do(kAddSaveA);
  SaveFlight("leg.flt");
  EXPECT_EQ(Client("CallLog"), 1.0);
  Unload(kOwner);
  Load(kOwner);
  Tick(7);
  SaveFlight("leg.flt");
  EXPECT_EQ(Client("CallLog"), 1.0);
  EXPECT_TRUE(Saved().empty());
}

// Each case: what the file holds under the client's three names (nothing when absent), and what
// its integer, unsigned and double variables hold after a load that started them at 5.
TEST_F(SaveLoadService, LoadedValuesTakeOnlyWhatFitsTheirVariables) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    std::optional<double> saved;
    double count, word, value;
  } cases[] = {
      {"a fraction, cut toward zero", 7.9, 7, 7, 7.9},
      {"negative: not for the unsigned", -2.5, -2, 5, -2.5},
      {"the largest 32-bit integer", 2147483647.0, 2147483647.0, 2147483647.0, 2147483647.0},
      {"just above it", 2147483648.0, 5, 2147483648.0, 2147483648.0},
      {"the largest unsigned", 4294967295.0, 5, 4294967295.0, 4294967295.0},
      {"just above that", 4294967296.0, 5, 5, 4294967296.0},
      {"huge", 1e20, 5, 5, 1e20},
      {"not a number", std::nan(""), 5, 5, 5},
      {"infinite", kInf, 5, 5, 5},
      {"minus infinite", -kInf, 5, 5, 5},
      {"absent", std::nullopt, 5, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StateValues file = {{"other", 1.0}};
    if (c.saved) {
      for (const char* name : {"CLIENT_count", "CLIENT_word", "CLIENT_value"})
        file[name] = *c.saved;
    }
    ASSERT_TRUE(WriteStateFile(StateFile(), file));
    for (const char* probe : {"Count", "Word", "Value"}) SetProbe(kClient, probe, 5);
    SetProbe(kClient, "AutoRegister", 1);  // the client's own load listener
    Tick();
    Do(kLoad);
    EXPECT_EQ(Client("Count"), c.count);
    EXPECT_EQ(Client("Word"), c.word);
    EXPECT_EQ(Client("Value"), c.value);
  }
}

TEST_F(SaveLoadService, AStateFileOverTheLimitIsNotLoaded) {
  Do(kAddLoadA);
  std::string bytes(kStateFileMaxBytes + 1, '\0');
  bytes.replace(0, 7, "A_value");
  WriteFile(StateFile(), bytes);
  Do(kLoad);
  EXPECT_EQ(Client("CallLog"), 0.0);
  bytes.pop_back();  // at the limit it is read
  WriteFile(StateFile(), bytes);
  Do(kLoad);
  EXPECT_EQ(Client("CallLog"), 4.0);
  EXPECT_EQ(Client("LoadedA"), 0.0);
}

// A listener added after the owner's load at start read the flight's state file is given that
// load's values at once, alone, as that load gave them; one added after a load at start that found
// no file is given nothing.
TEST_F(SaveLoadService, AListenerAddedAfterTheLoadAtStartIsGivenThatLoadsValues) {
  Do(kAddLoadA);  // the fixture's load at start found no file
  EXPECT_EQ(Client("CallLog"), 0.0);

  Unload(kClient);
  Unload(kOwner);
  ASSERT_TRUE(WriteStateFile(StateFile(), {{"A_value", 1.5}, {"shared", 3.0}}));
  Load(kOwner);
  Load(kClient);
  SetProbe(kClient, "AutoRegister", 0);
  Tick(7);  // the owner's load at start, no listener of the client's yet
  ASSERT_TRUE(WriteStateFile(StateFile(), {{"A_value", 9.0}}));  // the file changed since
  Do(kAddLoadA);
  EXPECT_EQ(Client("CallLog"), 4.0);
  EXPECT_EQ(Client("LoadedA"), 1.5);
  EXPECT_EQ(Named(kSaveLoadAtStartName), 0.0);
  Do(kAddLoadB);
  EXPECT_EQ(Client("CallLog"), 45.0);
  EXPECT_EQ(Client("LoadedShared"), 3.0);
  Do(kGetValueOutside);
  EXPECT_EQ(Client("OutsideValue"), kSaveValueMissing);
  // A load asked for reads the file as it is now, for every listener.
  Do(kLoad);
  EXPECT_EQ(Client("CallLog"), 4545.0);
  EXPECT_EQ(Client("LoadedA"), 9.0);
}

TEST_F(SaveLoadClient, BindsDuringItsFirstCallsAndRegistersOnceFromItsFourth) {
  Unload(kClient);
  Unload(kOwner);
  Load(kClient);
  Tick();  // call 1: no service published yet
  EXPECT_EQ(Client("Bound"), 0.0);
  Load(kOwner);
  Tick();  // call 2
  EXPECT_EQ(Client("Bound"), 1.0);
  Tick();
  EXPECT_EQ(Client("Registered"), 0.0);
  Tick(3);  // calls 4 to 6
  EXPECT_EQ(Client("Registered"), 1.0);
  SaveFlight("leg.flt");
  EXPECT_EQ(Client("SaveCalls"), 1.0);  // registered once

  // Unloaded, the client has withdrawn its listeners: a save calls only what is loaded.
  Unload(kClient);
  SaveFlight("leg.flt");
  EXPECT_EQ(Saved().count("CLIENT_value"), 0u);
}

// The simulator loads modules as their panels open: the owner may come long after the client.
TEST_F(SaveLoadClient, AClientLoadedBeforeTheServiceRegistersOnceItIsPublished) {
  Unload(kClient);
  Unload(kOwner);
  Load(kClient);
  Tick(20);
  EXPECT_EQ(Client("Bound"), 0.0);
  EXPECT_EQ(Client("Registered"), 0.0);
  Load(kOwner);
  Tick();
  EXPECT_EQ(Client("Bound"), 1.0);
  EXPECT_EQ(Client("Registered"), 1.0);
  SaveFlight("leg.flt");
  EXPECT_EQ(Client("SaveCalls"), 1.0);
  EXPECT_EQ(Saved().count("CLIENT_value"), 1u);
}

// An owner unloaded and loaded again starts with empty lists, often with its table at the old
// address: the client registers again with it, once, however many ticks passed between (none
// too), and its values go with the flight and come back from it.
TEST_F(SaveLoadClient, RegistersOnceAgainWithAnOwnerLoadedAgain) {
  Tick(6);
  ASSERT_EQ(Client("Registered"), 1.0);
  uint32_t saves = 0;
  for (int ticksBetween : {10, 0, 1, 0}) {
    SCOPED_TRACE(ticksBetween);
    Unload(kOwner);
    Tick(ticksBetween);
    Load(kOwner);
    Tick(8);  // past the owner's start-up load
    EXPECT_EQ(Client("Registered"), 1.0);
    SetProbe(kClient, "Value", 10.0 + ticksBetween);
    SaveFlight("leg.flt");
    EXPECT_EQ(Client("SaveCalls"), ++saves);  // called once: registered once
    EXPECT_EQ(Saved()["CLIENT_value"], 10.0 + ticksBetween);
    SetProbe(kClient, "Value", 1);
    Do(kLoad);
    EXPECT_EQ(Client("Value"), 10.0 + ticksBetween);
  }
}

// The owner's load at its start brings back the state of the flight the simulator opened. A
// client whose module has held the flight's state since it was loaded (it took a load, or gave
// its values to a save) has newer state than the file: it keeps it through the load at start of
// an owner loaded again, and a load asked for later still reaches it.
TEST_F(SaveLoadClient, AClientThatHeldTheFlightsStateKeepsItThroughAnOwnerLoadedAgain) {
  for (bool bySave : {true, false}) {
    SCOPED_TRACE(bySave ? "held by a save" : "held by the load at start");
    Unload(kClient);
    Unload(kOwner);
    if (bySave) {
      fs::remove(StateFile());
    } else {
      ASSERT_TRUE(WriteStateFile(StateFile(), {{"CLIENT_value", 5.0}}));
    }
    Load(kOwner);
    Load(kClient);
    Tick(8);
    if (bySave) {
      EXPECT_EQ(Client("LoadCalls"), 0.0);
      SetProbe(kClient, "Value", 5);
      SaveFlight("leg.flt");
    }
    EXPECT_EQ(Client("Value"), 5.0);
    SetProbe(kClient, "Value", 8);
    const double loads = Client("LoadCalls");
    for (int ticksBetween : {10, 0}) {
      SCOPED_TRACE(ticksBetween);
      Unload(kOwner);
      Tick(ticksBetween);
      Load(kOwner);
      Tick(10);  // past the owner's load at start
      ASSERT_EQ(Client("Registered"), 1.0);
      EXPECT_EQ(Client("LoadCalls"), loads);
      EXPECT_EQ(Client("Value"), 8.0);
    }
    Do(kLoad);
    EXPECT_EQ(Client("Value"), 5.0);
    EXPECT_EQ(Named(kSaveLoadAtStartName), 0.0);
  }
}

// Every client that has not held the flight's state takes the owner's load at start, once,
// however the owner's reloads and outside writes of the publication count fall around it: the
// owner loaded again before or after its load at start (the client registered with the first
// owner or not), the count written before or after it.
TEST_F(SaveLoadClient, EveryClientStartsWithTheFlightsStateOnce) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const struct Case {
    int tick;
    bool ownerReloaded;  // otherwise the count written
    double count;
  } cases[] = {
      {0, true, 0},   {2, true, 0},  {4, true, 0},  {5, true, 0},     {6, true, 0},
      {7, true, 0},   {8, true, 0},  {10, true, 0}, {0, false, 7},    {3, false, kNaN},
      {5, false, -1}, {6, false, 7}, {7, false, 1}, {8, false, 1e12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ownerReloaded ? "owner loaded again" : "count written") +
                 " at tick " + std::to_string(c.tick));
    Unload(kClient);
    Unload(kOwner);
    ASSERT_TRUE(WriteStateFile(StateFile(), {{"CLIENT_value", 5.0}}));
    Load(kOwner);
    Load(kClient);
    Tick(c.tick);
    if (c.ownerReloaded) {
      Unload(kOwner);
      Load(kOwner);
    } else {
      SetNamed(kSaveLoadPublicationsName, c.count);
    }
    Tick(12);
    EXPECT_EQ(Client("LoadCalls"), 1.0);
    EXPECT_EQ(Client("Value"), 5.0);
    SaveFlight("leg.flt");
    EXPECT_EQ(Saved()["CLIENT_value"], 5.0);
  }
}

// The simulator loads a module when a panel names one of its gauges: a client that registers
// after the owner's load at start is given that load's values as it registers, even when a save
// made while it was away holds nothing of it. Once it has them, a count moved from outside
// (registering again) gives it nothing more, and the owner loaded again leaves its state alone.
TEST_F(SaveLoadClient, AClientRegisteredAfterTheLoadAtStartIsGivenTheFlightsState) {
  ASSERT_TRUE(WriteStateFile(StateFile(), {{"CLIENT_value", 5.0}}));
  Unload(kClient);
  Unload(kOwner);
  Load(kOwner);
  Tick(8);  // the owner's load at start, the client away
  SaveFlight("leg.flt");
  ASSERT_TRUE(Saved().empty());
  for (int late : {0, 90}) {
    SCOPED_TRACE(late);
    Tick(late);
    Load(kClient);
    Tick(3);
    EXPECT_EQ(Client("LoadCalls"), 0.0);
    Tick();  // call 4: registered, and given the values
    EXPECT_EQ(Client("LoadCalls"), 1.0);
    EXPECT_EQ(Client("Value"), 5.0);
    EXPECT_EQ(Named(kSaveLoadAtStartName), 0.0);
    SetProbe(kClient, "Value", 8);
    SetNamed(kSaveLoadPublicationsName, 7);
    Tick(2);
    Unload(kOwner);
    Load(kOwner);
    Tick(10);
    EXPECT_EQ(Client("LoadCalls"), 1.0);
    EXPECT_EQ(Client("Value"), 8.0);
    SaveFlight("leg.flt");
    EXPECT_EQ(Saved()["CLIENT_value"], 8.0);
    ASSERT_TRUE(WriteStateFile(StateFile(), {{"CLIENT_value", 5.0}}));
    Unload(kClient);
    Unload(kOwner);
    Load(kOwner);
    Tick(8);
  }
}

// A client loaded again starts with the flight's newest state: what the last save of the flight
// gave, not what the flight's state file held when the owner started (nor a value set since and
// not saved); and a save made while it was away, which holds nothing of it, leaves it that state.
TEST_F(SaveLoadClient, AClientLoadedAgainStartsWithWhatTheLastSaveGave) {
  for (bool fileAtStart : {true, false}) {
    SCOPED_TRACE(fileAtStart ? "the flight had a state file" : "the flight had none");
    Unload(kClient);
    Unload(kOwner);
    if (fileAtStart) {
      ASSERT_TRUE(WriteStateFile(StateFile(), {{"CLIENT_value", 5.0}}));
    } else {
      fs::remove(StateFile());
    }
    Load(kOwner);
    Load(kClient);
    Tick(8);
    EXPECT_EQ(Client("Value"), fileAtStart ? 5.0 : 0.0);
    SetProbe(kClient, "Value", 8);
    SaveFlight("leg.flt");
    SetProbe(kClient, "Value", 9);
    for (bool savedWhileAway : {false, true}) {
      SCOPED_TRACE(savedWhileAway ? "saved while it was away" : "loaded again at once");
      Unload(kClient);
      if (savedWhileAway) SaveFlight("leg.flt");
      Load(kClient);
      Tick(4);
      EXPECT_EQ(Client("LoadCalls"), 1.0);
      EXPECT_EQ(Client("Value"), 8.0);
    }
    SaveFlight("leg.flt");
    EXPECT_EQ(Saved()["CLIENT_value"], 8.0);
  }
}

// The simulator opens another flight and loads the owner again: a client that holds the flight it
// left takes the state of the flight opened, whether it gave its values to a save of the flight
// it left or took them from its load; and the flight it left, opened again, comes back to it.
// Another flight with no state file leaves it as it is, as a load that finds no file does.
TEST_F(SaveLoadClient, AClientTakesTheStateOfAnotherFlightOpened) {
  ASSERT_TRUE(WriteStateFile(StateFile("other.flt"), {{"CLIENT_value", 7.0}}));
  for (bool bySave : {true, false}) {
    SCOPED_TRACE(bySave ? "held by a save" : "held by the load at start");
    Unload(kClient);
    Unload(kOwner);
    ASSERT_TRUE(WriteStateFile(StateFile(), {{"CLIENT_value", 5.0}}));
    SetFlight("leg.flt");
    Load(kOwner);
    Load(kClient);
    Tick(8);
    ASSERT_EQ(Client("Value"), 5.0);
    if (bySave) {
      SetProbe(kClient, "Value", 6);
      SaveFlight("leg.flt");
    }
    const double left = bySave ? 6.0 : 5.0;
    const struct {
      const char* flight;
      double value;
    } opened[] = {{"other.flt", 7.0}, {"leg.flt", left}, {"new.flt", left}};
    for (const auto& o : opened) {
      SCOPED_TRACE(o.flight);
      SetFlight(o.flight);
      Unload(kOwner);
      Load(kOwner);
      Tick(10);
      EXPECT_EQ(Client("Value"), o.value);
    }
  }
}

// Anyone may set the simulator's named variables: a publication count that moves without a new
// service neither registers the listeners twice nor loses them.
TEST_F(SaveLoadClient, APublicationCountSetFromOutsideRegistersNothingTwice) {
  Tick(6);
  ASSERT_EQ(Client("Registered"), 1.0);
  for (double count : {7.0, std::numeric_limits<double>::quiet_NaN(), -1.0}) {
    SetNamed(kSaveLoadPublicationsName, count);
    Tick(2);
  }
  SaveFlight("leg.flt");
  EXPECT_EQ(Client("SaveCalls"), 1.0);
  // A reload after a count that is no whole number is still seen.
  Unload(kOwner);
  Load(kOwner);
  Tick();
  SaveFlight("leg.flt");
  EXPECT_EQ(Client("SaveCalls"), 2.0);
}

TEST_F(SaveLoadClient, NeverCallsAServiceWhoseOwnerWasUnloaded) {
  // Unloaded between binding and registration: nothing is registered (a call would reach a
  // library that is gone).
  Tick(2);
  ASSERT_EQ(Client("Bound"), 1.0);
  Unload(kOwner);
  Tick(3);
  EXPECT_EQ(Client("Registered"), 0.0);

  // Unloaded after registration: the client's withdrawal at its own unload leaves it alone.
  Load(kOwner);
  Unload(kClient);
  Load(kClient);
  Tick(4);
  ASSERT_EQ(Client("Registered"), 1.0);
  Unload(kOwner);
  Unload(kClient);
}

// A save that fails (here a state file nobody may write: read-only on Windows) keeps the previous
// state file whole, and the next start restores what it holds.
TEST_F(SaveLoadClient, ASaveThatFailsLeavesThePreviousStateFileWhole) {
  Tick(6);
  SetProbe(kClient, "Value", 5);
  SaveFlight("leg.flt");
  EXPECT_EQ(Probe(kOwner, "StateFileSaveFailed"), 0.0);
  const std::string before = ReadFile(StateFile());
  ASSERT_FALSE(before.empty());
  const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(StateFile(), readOnly);
  SetProbe(kClient, "Value", 6);
  SaveFlight("leg.flt");
  EXPECT_EQ(Client("SaveCalls"), 2.0);
  EXPECT_EQ(ReadFile(StateFile()), before);
  EXPECT_EQ(Probe(kOwner, "StateFileSaveFailed"), 1.0);
  fs::permissions(StateFile(), fs::perms::owner_write, fs::perm_options::add);
  for (const std::string& name : FolderEntries()) {
    if (name.find("leg.flt") != std::string::npos) {
      EXPECT_EQ(name, "leg.flt.qv730msave");
    }
  }
  Unload(kClient);
  Unload(kOwner);
  Load(kOwner);
  Load(kClient);
  Tick(7);  // the owner's start-up load
  EXPECT_EQ(Client("LoadCalls"), 1.0);
  EXPECT_EQ(Client("Value"), 5.0);
}

#ifndef _WIN32
// The simulator folder and the flight's state file belong to the account that installed the
// simulator and are shared with a group: a member of the group saves the flight, in a folder with
// or without the sticky bit, and the state file holds the new state and stays the owner's, in the
// group, with its mode; so the owner, who is not in the group, saves the flight again after.
TEST_F(SaveLoadClient, AGroupMemberSavesAStateFileAnotherUserOwns) {
  using namespace platform::test;
  if (!CanActAsGroupMember()) GTEST_SKIP() << "only root can hand files to another user";
  Tick(6);
  for (const mode_t folderMode : {0775, 01775, 03775}) {
    SCOPED_TRACE(folderMode);
    SetProbe(kClient, "Value", 5);
    SaveFlight("leg.flt");
    ASSERT_TRUE(ShareWithGroup(Folder(), folderMode));
    ASSERT_TRUE(ShareWithGroup(StateFile(), 0664));
    auto saveWith = [&](double value) {
      return [this, value]() -> std::string {
        SetProbe(kClient, "Value", value);
        SaveFlight("leg.flt");
        return Probe(kOwner, "StateFileSaveFailed") == 0.0 ? "" : "the save failed";
      };
    };
    const std::optional<std::string> failed = RunAsGroupMember(Folder(), saveWith(6));
    if (!failed) GTEST_SKIP() << "cannot act as another user here";
    EXPECT_EQ(*failed, "");
    EXPECT_EQ(Saved()["CLIENT_value"], 6.0);
    EXPECT_EQ(OwnerOf(StateFile()), (FileOwner{kFileOwner, kSharedGroup}));
    EXPECT_EQ(fs::status(StateFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::group_write | fs::perms::others_read);
    EXPECT_EQ(RunAsFileOwner(Folder(), saveWith(7)), std::optional<std::string>(""));
    EXPECT_EQ(Saved()["CLIENT_value"], 7.0);
    EXPECT_EQ(OwnerOf(StateFile()), (FileOwner{kFileOwner, kSharedGroup}));
    for (const std::string& name : FolderEntries()) {
      if (name.find("leg.flt") != std::string::npos) {
        EXPECT_EQ(name, "leg.flt.qv730msave");
      }
    }
    ASSERT_TRUE(fs::remove(StateFile()));
  }
}
#endif

TEST_F(SaveLoadClient, KeepsItsValuesWithTheFlightUnderNamesCutToThirtyCharacters) {
  Tick(6);
  SetProbe(kClient, "Value", 42.5);
  SetProbe(kClient, "LongValue", -3.25);
  SaveFlight("leg.flt");
  SetProbe(kClient, "Value", 1);
  SetProbe(kClient, "LongValue", 1);
  Do(kLoad);
  EXPECT_EQ(Client("LoadCalls"), 1.0);
  EXPECT_EQ(Client("Value"), 42.5);
  EXPECT_EQ(Client("LongValue"), -3.25);  // read under the name as the file holds it
  // GetValue answers "missing" for every name the file does not hold as asked.
  EXPECT_EQ(Client("LongFullValue"), kSaveValueMissing);
  EXPECT_EQ(Client("AbsentValue"), kSaveValueMissing);
  EXPECT_EQ(Client("NullNameValue"), kSaveValueMissing);
}

TEST_F(SaveLoadClient, ASaveStartedByASaveListenerIsRefusedAndTheSaveGoesOn) {
  Tick(6);
  SetProbe(kClient, "Value", 42.5);
  SetProbe(kClient, "NestedSave", 1);
  SaveFlight("leg.flt");
  EXPECT_EQ(Client("SaveCalls"), 1.0);
  EXPECT_EQ(Saved()["CLIENT_value"], 42.5);
}

TEST_F(SaveLoadClient, AListenerThatThrowsDoesNotStopTheSave) {
#if defined(_WIN32) && defined(__i386__)
  // Each 32-bit DLL carries its own unwinder, so an exception cannot travel from the client's
  // DLL into the owner's at all; there every module shields its own listeners.
  GTEST_SKIP() << "exceptions do not cross 32-bit DLLs";
#endif
  Tick(6);
  Do(kAddSaveA);  // after the client's own listener
  SetProbe(kClient, "Value", 42.5);
  SetProbe(kClient, "ThrowInSave", 1);
  SaveFlight("leg.flt");
  EXPECT_EQ(Client("SaveCalls"), 1.0);
  EXPECT_EQ(Client("CallLog"), 1.0);
  const StateValues saved = Saved();
  EXPECT_EQ(saved.count("A_value"), 1u);
  EXPECT_EQ(saved.count("CLIENT_value"), 1u);  // stored before it threw
}

// A second copy of the owner published the name over the first; the first one, unloaded, leaves
// the name to the second, so the client registered with the second withdraws its listeners
// there when it goes, and a later save never calls it.
TEST_F(SaveLoadClient, AnOwnerWithdrawsTheNameOnlyWhileItStandsForItsOwnTable) {
  Unload(kClient);
  LoadCopy(kOwner, "navcomplex_copy");
  Load(kClient);
  Tick(7);
  ASSERT_EQ(Client("Registered"), 1.0);
  Unload(kOwner);
  EXPECT_TRUE(Published(kSaveLoadServiceName).has_value());
  Unload(kClient);
  SaveFlight("leg.flt");
  EXPECT_TRUE(FileExists(StateFile()));
  EXPECT_EQ(Saved().count("CLIENT_value"), 0u);
}

// The state file of a flight whose path is as long as the module takes (the state file's path
// 259 characters) is written whole: its temporary file fits wherever the state file does. The
// flight lies in the system's temporary folder, whose path is short on POSIX, so the state file's
// name is near the 255 characters a name may have there.
TEST_F(SaveLoadClient, TheStateFileOfTheLongestFlightPathIsSaved) {
  constexpr std::size_t kLongestStateFile = 259;
  const fs::path folder = fs::temp_directory_path();
  const std::string prefix = (folder / "vk").string() + std::to_string(std::random_device()());
  const std::size_t tail = std::string(kStateFileSuffix).size() + 4;  // and ".flt"
  if (prefix.size() + tail >= kLongestStateFile) GTEST_SKIP() << "temporary folder too deep";
  const std::string flight =
      prefix + std::string(kLongestStateFile - tail - prefix.size(), 'f') + ".flt";
  ASSERT_EQ(StateFile(flight).size(), kLongestStateFile);
  Tick(6);
  SetProbe(kClient, "Value", 42.5);
  SaveFlight(flight);
  const StateValues saved = Saved(flight);
  // Whatever the temporary file was named, it began with the flight's name or a dot before it.
  const std::string own = fs::path(prefix).filename().string();
  std::vector<fs::path> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(own) || name.starts_with("." + own)) left.push_back(entry.path());
  }
  std::error_code ec;
  for (const fs::path& path : left) fs::remove(path, ec);
  EXPECT_EQ(saved.count("CLIENT_value"), 1u);
  EXPECT_EQ(left, std::vector<fs::path>{fs::path(StateFile(flight))});
}

}  // namespace
}  // namespace frame
