// The test bed for behaviour through the simulator stand-in: a gtest fixture that gives each test
// a fresh simhost::Host (its own temporary simulator folder and exchanger objects of its own) and
// loads the named modules afresh, as the simulator loads their libraries, and unloads them at the
// end. Tests then reach a module only as the simulator and the other modules do: ticks, probes,
// exchanger slots, gauges, tokens, variables, keys and flights.
//
//   class NavcomplexTest : public testbed::ModuleTest {
//    protected:
//     NavcomplexTest() : ModuleTest({"navcomplex"}) {}
//   };
//
// A helper that cannot do what it is asked adds a failure at the caller's line and answers a
// neutral value (NaN, nullopt, false, empty).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/state_file.h"
#include "simhost/host.h"

namespace testbed {

// The probe name of an array element, "Name[i]" (appended piece by piece: mingw's gcc warns on
// "Name[" + std::to_string(i)).
inline std::string Indexed(const std::string& name, std::size_t index) {
  std::string text = name;
  text += '[';
  text += std::to_string(index);
  text += ']';
  return text;
}

// Where a helper was called from, for its failures: filled in at the caller's line by default.
struct Where {
  Where(const char* file = __builtin_FILE(), int line = __builtin_LINE())
      : file(file), line(line) {}
  const char* file;
  int line;
};

class ModuleTest : public ::testing::Test {
 protected:
  // The modules each test starts with, loaded by name in this order.
  explicit ModuleTest(std::initializer_list<std::string> modules = {});
  ~ModuleTest() override;

  void SetUp() override;
  // Unloads what is still loaded, newest first, and expects that no module left callbacks,
  // handlers or published variables behind.
  void TearDown() override;

  simhost::Host& host() { return *host_; }

  // ---- modules -----------------------------------------------------------------------------
  bool Load(const std::string& module, Where where = {});
  bool Unload(const std::string& module, Where where = {});
  // Loads a copy of the module's library under another name: a second module of the same code,
  // with globals of its own, as a second copy of a DLL is to the simulator.
  bool LoadCopy(const std::string& module, const std::string& copy, Where where = {});

  // ---- time --------------------------------------------------------------------------------
  void Tick(int count = 1) { host_->Tick(count); }
  // The gate before a module's work, after the simulator's calls that ran nothing: a call without
  // an advance of the tick counter (token 1) runs nothing; an advance runs the work once, however
  // far the counter jumped; a fall runs nothing, and the next advance runs again. `runs` is the
  // module's probe that counts the runs of its work.
  void ExpectOneRunPerAdvancedTick(const std::string& module, const std::string& runs,
                                   Where where = {});

  // ---- probes ------------------------------------------------------------------------------
  double Probe(const std::string& module, const std::string& name, Where where = {});
  void SetProbe(const std::string& module, const std::string& name, double value, Where where = {});
  // A text global, read one character probe at a time ("Name[0]", "Name[1]", ...) to its end.
  std::string ProbeText(const std::string& module, const std::string& name, Where where = {});

  // ---- data exchanger ----------------------------------------------------------------------
  // What a module reads from the slot now; nullopt when no module holds the exchanger.
  std::optional<double> Slot(int slot);
  // Whether a write as one more module would make it was taken; nullopt when no module holds the
  // exchanger.
  std::optional<bool> WriteSlot(int slot, double value);
  void SetSlotBusy(int slot, bool busy, Where where = {});

  // ---- gauges ------------------------------------------------------------------------------
  bool OpenGauge(const std::string& gauge, Where where = {});
  simhost::ElementReading Element(const std::string& gauge, int index, Where where = {});
  std::string Tooltip(const std::string& gauge, const simhost::AreaRef& area, Where where = {});
  void Click(const std::string& gauge, const simhost::AreaRef& area,
             simhost::MouseEvent event = simhost::MouseEvent::kLeft, Where where = {});
  static simhost::AreaRef Area(int index) { return {false, index, 0, 0}; }
  static simhost::AreaRef Point(int x, int y) { return {true, 0, x, y}; }

  // ---- simulator state ---------------------------------------------------------------------
  double Token(uint32_t id) const { return host_->Token(id); }
  void SetToken(uint32_t id, double value) { host_->SetToken(id, value); }
  std::optional<double> Named(const std::string& name) const;
  void SetNamed(const std::string& name, double value) { host_->SetNamedValue(name, value); }
  // A variable published by name, read with its published type; nullopt when none is.
  std::optional<double> Published(const std::string& name) const;
  bool SetPublished(const std::string& name, double value) {
    return host_->SetPublishedValue(name, value);
  }
  void SendKey(uint32_t id, uint32_t value = 0) { host_->SendKey(id, value); }
  uint64_t KeyCount(uint32_t id) const { return host_->KeyCount(id); }
  std::optional<uint32_t> LastKey(uint32_t id) const;

  // ---- flights -----------------------------------------------------------------------------
  // A flight path as the simulator hands it: a relative one lies in the simulator folder.
  std::string FlightPath(const std::string& path) const;
  // The flight the simulator has open (what modules read at start-up).
  void SetFlight(const std::string& path) { host_->SetFlightPath(FlightPath(path)); }
  // The simulator saved the flight: the flight-saved event to every module.
  void SaveFlight(const std::string& path) { host_->SaveFlight(FlightPath(path)); }
  // The state file the save/load service keeps beside the flight.
  std::string StateFileOf(const std::string& flight) const;
  // SaveFlight, then what the flight's state file holds (a file that does not open: a failure).
  frame::StateValues SaveFlightAndRead(const std::string& flight, Where where = {});

  // ---- the simulator folder ----------------------------------------------------------------
  const std::string& Folder() const { return host_->folder(); }
  // The native path of a path below the folder (backslashes or slashes).
  std::string InFolder(const std::string& relative) const;
  // Whole files below the folder (or at an absolute path); folders on the way are made.
  void WriteFile(const std::string& path, const std::string& bytes, Where where = {}) const;
  std::string ReadFile(const std::string& path) const;
  bool FileExists(const std::string& path) const;
  // The names in a folder below the simulator folder ("" for the folder itself), sorted.
  std::vector<std::string> FolderEntries(const std::string& relative = "") const;

 private:
  std::string Native(const std::string& path) const;

  std::vector<std::string> startModules_;
  std::unique_ptr<simhost::Host> host_;
};

// Adds a failure located at `where`.
void Fail(const Where& where, const std::string& message);

}  // namespace testbed
