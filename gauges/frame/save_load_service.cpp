// The owner side of the save/load service, linked into the navigation-complex module. Its
// containers live from library load to unload; the table is active from publication to
// withdrawal, and every operation does nothing while it is not.
#include <algorithm>
#include <string>
#include <vector>

#include "frame/host.h"
#include "frame/save_load.h"
#include "frame/state_file.h"

namespace frame {
namespace {

bool gActive = false;
std::vector<SaveLoadListener> gSaveListeners;
std::vector<SaveLoadListener> gLoadListeners;
StateValues gSaveValues;  // filled during a save only
StateValues gLoadValues;  // filled during a load only
extern ISaveLoadS gTable;

// Calls each listener of a snapshot of the list in registration order. A listener that another
// one removed in the meantime is skipped, so a withdrawn listener is never called.
void CallListeners(const std::vector<SaveLoadListener>& list) {
  const std::vector<SaveLoadListener> snapshot = list;
  for (SaveLoadListener listener : snapshot) {
    if (listener == nullptr) continue;
    if (std::find(list.begin(), list.end(), listener) == list.end()) continue;
    listener(&gTable);
  }
}

void RemoveAll(std::vector<SaveLoadListener>& list, SaveLoadListener listener) {
  list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void VK_FSAPI AddSaveListener(SaveLoadListener listener) {
  if (gActive) gSaveListeners.push_back(listener);
}

void VK_FSAPI SetValue(const char* name, double value) {
  if (gActive && name != nullptr) gSaveValues[name] = value;
}

void VK_FSAPI Save(const char* path) {
  if (!gActive) return;
  gSaveValues.clear();
  CallListeners(gSaveListeners);
  if (gActive && path != nullptr && *path != '\0') WriteStateFile(path, gSaveValues);
  gSaveValues.clear();
}

void VK_FSAPI AddLoadListener(SaveLoadListener listener) {
  if (gActive) gLoadListeners.push_back(listener);
}

void VK_FSAPI Load(const char* path) {
  if (!gActive) return;
  gLoadValues.clear();
  if (path != nullptr && ReadStateFile(path, gLoadValues)) CallListeners(gLoadListeners);
  gLoadValues.clear();
}

double VK_FSAPI GetValue(const char* name) {
  if (!gActive || name == nullptr) return kSaveValueMissing;
  auto it = gLoadValues.find(name);
  return it != gLoadValues.end() ? it->second : kSaveValueMissing;
}

void VK_FSAPI RemoveSaveListener(SaveLoadListener listener) {
  if (gActive) RemoveAll(gSaveListeners, listener);
}

void VK_FSAPI RemoveLoadListener(SaveLoadListener listener) {
  if (gActive) RemoveAll(gLoadListeners, listener);
}

// Filled from library load, so an address taken before publication reaches operations that do
// nothing rather than null slots.
ISaveLoadS gTable = {AddSaveListener,    SetValue,          Save, AddLoadListener, Load, GetValue,
                     RemoveSaveListener, RemoveLoadListener};

}  // namespace

void SaveLoadServicePublish() {
  gActive = false;
  gTable = {AddSaveListener,    SetValue,          Save, AddLoadListener, Load, GetValue,
            RemoveSaveListener, RemoveLoadListener};
  gSaveListeners.clear();
  gLoadListeners.clear();
  host::register_var_by_name(&gTable, sdk::kVarTypePointer, kSaveLoadServiceName);
  gActive = true;
}

void SaveLoadServiceWithdraw() {
  if (gActive) {
    gSaveListeners.clear();
    gLoadListeners.clear();
    host::unregister_var_by_name(kSaveLoadServiceName);
  }
  gSaveValues.clear();
  gLoadValues.clear();
  gActive = false;
}

ISaveLoadS* SaveLoadServiceTable() { return &gTable; }

}  // namespace frame
