// The owner side of the save/load service, linked into the navigation-complex module. Its
// containers live from library load to unload; the table is active from publication to
// withdrawal, and every operation does nothing while it is not.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "frame/host.h"
#include "frame/probe.h"
#include "frame/save_load.h"
#include "frame/state_file.h"

namespace frame {
namespace {

bool gActive = false;
bool gSaving = false;   // a save is asking its listeners
bool gLoading = false;  // a load is calling its listeners
std::vector<SaveLoadListener> gSaveListeners;
std::vector<SaveLoadListener> gLoadListeners;
StateValues gSaveValues;  // filled during a save only
StateValues gLoadValues;  // filled during a load only
// The flight's newest state, kept for the publication's life so that a module whose load
// listener comes later starts with it: what the last load read (the load at start, or one asked
// for), with what every save since gave for the flight laid over it, name by name as the file
// holds them. A name no save since has given (its module was away) keeps the value it had.
// Meaningful while gKeptFlight is not 0: the flight (FlightIdentity) those values belong to.
StateValues gKeptValues;
uint64_t gKeptFlight = 0;
extern ISaveLoadS gTable;

// 1 after a save whose state file could not be written (the previous file stays whole), 0 after
// one that wrote it. The simulator's save event answers nothing, so this is where it shows.
int32_t StateFileSaveFailed = 0;
VK_PROBE(StateFileSaveFailed);

// Calls each listener of the snapshot in registration order. A listener no longer in `live`
// (another one removed it in the meantime) is skipped, so a withdrawn listener is never called.
// A listener that throws has failed alone: the others are still called.
void CallListeners(const std::vector<SaveLoadListener>& snapshot,
                   const std::vector<SaveLoadListener>& live) {
  for (SaveLoadListener listener : snapshot) {
    if (listener == nullptr) continue;
    if (std::find(live.begin(), live.end(), listener) == live.end()) continue;
    try {
      listener(&gTable);
    } catch (...) {
    }
  }
}

void CallListeners(const std::vector<SaveLoadListener>& list) {
  const std::vector<SaveLoadListener> snapshot = list;
  CallListeners(snapshot, list);
}

// The named variable kSaveLoadAtStartName: 1 while the listeners take the load at start.
void SetAtStart(double value) {
  host::set_named_variable_value(host::register_named_variable(kSaveLoadAtStartName), value);
}

// The named variable kSaveLoadFlightName: the flight whose state the listeners are given or
// asked for, 0 for none.
void SetFlight(uint64_t flight) {
  host::set_named_variable_value(host::register_named_variable(kSaveLoadFlightName),
                                 static_cast<double>(flight));
}

// A number for the flight whose state file is at `path`, the same for every spelling of the path
// the simulator's file names take as one (letters in either case): a 64-bit FNV-1a hash of the
// path, cut to 52 bits so that the simulator's named variable, a double, holds it exactly, and 1
// added so that no flight is 0.
uint64_t FlightIdentity(const char* path) {
  if (path == nullptr || *path == '\0') return 0;
  uint64_t hash = 14695981039346656037ull;
  for (const char* c = path; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    hash ^= byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
    hash *= 1099511628211ull;
  }
  return (hash >> 12) + 1;
}

// The kept values to the listeners given (a copy: a listener may remove another from the list),
// as the load at start gives them.
void DeliverKeptValues(std::vector<SaveLoadListener> listeners) {
  gLoading = true;
  SetAtStart(1.0);
  SetFlight(gKeptFlight);
  try {
    gLoadValues = gKeptValues;
    CallListeners(listeners, gLoadListeners);
  } catch (...) {
  }
  gLoadValues.clear();
  SetFlight(0);
  SetAtStart(0.0);
  gLoading = false;
}

void ForgetKeptValues() {
  gKeptValues.clear();
  gKeptFlight = 0;
}

void RemoveAll(std::vector<SaveLoadListener>& list, SaveLoadListener listener) {
  list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

// The operations are called by other modules: nothing thrown leaves them. An operation that
// fails (memory exhausted) does what it had done so far and answers as for nothing found.

void VK_FSAPI AddSaveListener(SaveLoadListener listener) noexcept {
  try {
    if (gActive) gSaveListeners.push_back(listener);
  } catch (...) {
  }
}

void VK_FSAPI SetValue(const char* name, double value) noexcept {
  try {
    if (gActive && gSaving && name != nullptr) gSaveValues[name] = value;
  } catch (...) {
  }
}

// A save asked for by a save listener would empty the values of the save in progress and write
// its own file first; it is refused, and the save in progress writes the file. The values given
// for a flight become its newest state (kept for modules loaded later) whether or not the file
// could be written: they are what the modules held. A save that writes no file shows as failed.
void VK_FSAPI Save(const char* path) noexcept {
  if (!gActive || gSaving) return;
  gSaving = true;
  StateFileSaveFailed = 1;
  const uint64_t flight = FlightIdentity(path);
  SetFlight(flight);
  try {
    gSaveValues.clear();
    CallListeners(gSaveListeners);
    if (gActive && flight != 0) {
      MergeAsWritten(gSaveValues, gKeptValues);
      gKeptFlight = flight;
      if (WriteStateFile(path, gSaveValues)) StateFileSaveFailed = 0;
    }
  } catch (...) {
  }
  SetFlight(0);
  gSaveValues.clear();
  gSaving = false;
}

// A listener that comes after the flight's state was read or saved (its module was loaded later,
// or loaded again) is given the kept values at once, as the load at start gives them: every
// module starts with the flight's newest state, whenever the simulator loads it. Its module's
// client decides whether it takes them (SaveLoadClient::DeliverLoad).
void VK_FSAPI AddLoadListener(SaveLoadListener listener) noexcept {
  try {
    if (!gActive) return;
    gLoadListeners.push_back(listener);
    if (gKeptFlight != 0 && !gLoading && !gSaving) DeliverKeptValues({listener});
  } catch (...) {
  }
}

// Likewise a load asked for by a load listener would take away the values the later listeners
// of the load in progress read; it is refused. What it reads is the flight's newest state.
void VK_FSAPI Load(const char* path) noexcept {
  if (!gActive || gLoading) return;
  gLoading = true;
  try {
    gLoadValues.clear();
    if (path != nullptr && ReadStateFile(path, gLoadValues)) {
      gKeptValues = gLoadValues;
      gKeptFlight = FlightIdentity(path);
      SetFlight(gKeptFlight);
      CallListeners(gLoadListeners);
    }
  } catch (...) {
  }
  SetFlight(0);
  gLoadValues.clear();
  gLoading = false;
}

double VK_FSAPI GetValue(const char* name) noexcept {
  try {
    if (!gActive || name == nullptr) return kSaveValueMissing;
    auto it = gLoadValues.find(name);
    return it != gLoadValues.end() ? it->second : kSaveValueMissing;
  } catch (...) {
    return kSaveValueMissing;
  }
}

void VK_FSAPI RemoveSaveListener(SaveLoadListener listener) noexcept {
  if (gActive) RemoveAll(gSaveListeners, listener);
}

void VK_FSAPI RemoveLoadListener(SaveLoadListener listener) noexcept {
  if (gActive) RemoveAll(gLoadListeners, listener);
}

// Filled from library load, so an address taken before publication reaches operations that do
// nothing rather than null slots.
ISaveLoadS gTable = {AddSaveListener,    SetValue,          Save, AddLoadListener, Load, GetValue,
                     RemoveSaveListener, RemoveLoadListener};

// The table published under the service's name now, or null.
void* PublishedTable() {
  sdk::MODULE_VAR var = {};
  host::initialize_var_by_name(&var, kSaveLoadServiceName);
  return var.var_ptr;
}

}  // namespace

void SaveLoadServicePublish() {
  gActive = false;
  gSaving = gLoading = false;
  gTable = {AddSaveListener,    SetValue,          Save, AddLoadListener, Load, GetValue,
            RemoveSaveListener, RemoveLoadListener};
  gSaveListeners.clear();
  gLoadListeners.clear();
  ForgetKeptValues();
  // The clients registered with an earlier publication (this module before it was unloaded) are
  // in no list here: the count tells them to register again, whatever address the table has.
  // A count that is no small whole number (set from outside) starts again.
  const int32_t publications = host::register_named_variable(kSaveLoadPublicationsName);
  double count = host::get_named_variable_value(publications);
  if (!(count >= 0.0 && count < 1e9)) count = 0.0;
  host::set_named_variable_value(publications, count + 1.0);
  SetAtStart(0.0);
  SetFlight(0);
  host::register_var_by_name(&gTable, sdk::kVarTypePointer, kSaveLoadServiceName);
  gActive = true;
}

void SaveLoadServiceWithdraw() {
  if (gActive) {
    gSaveListeners.clear();
    gLoadListeners.clear();
    // The name may stand for another owner's table by now (a second copy of the module
    // published it later); that one stays published for the clients registered with it.
    if (PublishedTable() == &gTable) host::unregister_var_by_name(kSaveLoadServiceName);
  }
  gSaveValues.clear();
  gLoadValues.clear();
  ForgetKeptValues();
  gActive = false;
}

ISaveLoadS* SaveLoadServiceTable() { return &gTable; }

void SaveLoadServiceLoadAtStart(const char* path) {
  if (!gActive || gLoading || path == nullptr) return;
  StateValues read;
  try {
    if (!ReadStateFile(path, read)) return;
    gKeptValues = std::move(read);
    gKeptFlight = FlightIdentity(path);
  } catch (...) {
    ForgetKeptValues();
    return;
  }
  DeliverKeptValues(gLoadListeners);
}

void SaveLoadServiceNoteUnsavedFlight() { StateFileSaveFailed = 1; }

}  // namespace frame
