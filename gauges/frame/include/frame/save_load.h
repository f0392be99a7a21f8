// The save/load service that keeps the state of every gauge module with the simulator's saved
// flights. The navigation-complex module owns it and publishes its operation table under the
// name "PtrToISaveLoadS" (type 38, the published address being the table itself); the other
// modules bind the name, register a save and a load listener, and withdraw them when they are
// unloaded. Every operation and listener is called on the simulator's thread with the stdcall
// convention of the panels interface. No operation lets an exception out, and a listener that
// throws does not stop the others.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/convert.h"
#include "frame/host.h"
#include "sdk/panels.h"

namespace frame {

struct ISaveLoadS;

// A listener gets the table's address; its result is ignored (the modules' listeners return 0).
using SaveLoadListener = int32_t(VK_FSAPI*)(ISaveLoadS* service);

// The published table. The first six slots are the operations every module uses; the two after
// them withdraw listeners, so a module that is unloaded is never called again.
struct ISaveLoadS {
  // Appends a listener to the save list (duplicates allowed).
  void(VK_FSAPI* AddSaveListener)(SaveLoadListener listener);
  // Stores a value under a name for the save in progress (outside a save it is dropped); a later
  // value of the name replaces it.
  void(VK_FSAPI* SetValue)(const char* name, double value);
  // Asks every save listener for its values and, when the path is not null or empty, writes
  // them all to that file. A save asked for during a save (by a listener) does nothing.
  void(VK_FSAPI* Save)(const char* path);
  // Appends a listener to the load list (duplicates allowed). After a load at start that read
  // the flight's state file (SaveLoadServiceLoadAtStart), calls the new listener at once with
  // that load's values, as that load would have.
  void(VK_FSAPI* AddLoadListener)(SaveLoadListener listener);
  // Reads the file and calls every load listener; when the file does not open (or is refused,
  // see ReadStateFile), none is called. A load asked for during a load does nothing.
  void(VK_FSAPI* Load)(const char* path);
  // The value the load in progress read under exactly that name, or kSaveValueMissing.
  double(VK_FSAPI* GetValue)(const char* name);
  // Remove every registration of the listener from the save or the load list.
  void(VK_FSAPI* RemoveSaveListener)(SaveLoadListener listener);
  void(VK_FSAPI* RemoveLoadListener)(SaveLoadListener listener);
};

static_assert(sizeof(ISaveLoadS) == 8 * sizeof(void*));
static_assert(offsetof(ISaveLoadS, GetValue) == 5 * sizeof(void*));
static_assert(offsetof(ISaveLoadS, RemoveLoadListener) == 7 * sizeof(void*));

inline constexpr char kSaveLoadServiceName[] = "PtrToISaveLoadS";
// What GetValue answers for a name the file did not hold; a reader then keeps its own value.
inline constexpr double kSaveValueMissing = -73737373737373.0;
// Appended to the saved flight's path to name the state file beside it.
inline constexpr char kStateFileSuffix[] = ".qv730msave";

// For load listeners: takes the value the file held under the name into `out`. A name the file
// did not hold leaves `out` as it was; so does, for an integer, a value that is not finite or
// outside the integer's range (the one checked conversion of outside doubles).
inline bool LoadSavedValue(ISaveLoadS* service, const char* name, double& out) {
  const double value = service->GetValue(name);
  if (value == kSaveValueMissing) return false;
  out = value;
  return true;
}

template <typename Int>
bool LoadSavedValue(ISaveLoadS* service, const char* name, Int& out) {
  const double value = service->GetValue(name);
  return value != kSaveValueMissing && CheckedTrunc(value, out);
}

// ---- owner side (the navigation-complex module) ------------------------------------------------

// Makes the service active with empty listener lists, counts the publication in the named
// variable kSaveLoadPublicationsName and publishes the table.
void SaveLoadServicePublish();
// Empties the lists, withdraws the name while it still stands for this table, and makes every
// operation do nothing.
void SaveLoadServiceWithdraw();
// The table the owner publishes (its operations do nothing while the service is inactive).
ISaveLoadS* SaveLoadServiceTable();
// The load the owner makes when it starts, of the flight the simulator has open: reads the file
// once, as Load does, and calls every load listener with the named variable kSaveLoadAtStartName
// at 1 meanwhile. The values read are kept until the service is withdrawn or published again,
// and a load listener added later is given them (AddLoadListener), so a module loaded after the
// owner's start starts with the flight's state too. A client whose module has held the flight's
// state since its own load has newer state than the file and leaves such a load alone (see
// SaveLoadClient); a load asked for otherwise (Load) reaches every client.
void SaveLoadServiceLoadAtStart(const char* path);

// ---- client side (every other module) ----------------------------------------------------------

// The simulator's named variable that counts the service's publications. The owner adds one each
// time it publishes the table, so a client sees a reloaded owner (whose fresh lists hold nothing
// of it) even where the new table has the old one's address.
inline constexpr char kSaveLoadPublicationsName[] = "VK730M_SAVELOAD_PUBLICATIONS";
// The simulator's named variable that is 1 while load listeners take the owner's load at its
// start (or its values given to a listener added later), 0 otherwise.
inline constexpr char kSaveLoadAtStartName[] = "VK730M_SAVELOAD_AT_START";

// A module's binding to the service: the table found by name, and the listeners it registered.
// The simulator loads and unloads modules in any order, so a client keeps looking for the service
// while it is not registered with the one published now, and registers again with a service
// published anew. Every module starts with the flight's saved state once: it takes the owner's
// load at start (or those values given to it when it registers later) until it has held the
// flight's state, that is until a load reached it or a save asked it for its values; from then
// on its own state is the newer one, and it leaves the load at start of an owner loaded again
// alone. A load asked for otherwise reaches it always. The service calls the module's listeners
// through the client: one client a module.
class SaveLoadClient {
 public:
  // Looks the table up by name while the listeners are not registered.
  void Bind();
  // Registers the save and load listeners with the table published now, unless they are
  // registered with that publication already: every call while the service is published anew or
  // not found. Registered, and the service not published since, as on every call of a module's
  // life but a few, it is one read of the publication count by its id, here in the caller.
  void Follow(SaveLoadListener save, SaveLoadListener load) {
    if (registeredWith_ != nullptr && host::named_variable_bits(publicationsId_) == publication_) {
      return;
    }
    Register(save, load);
  }
  // Withdraws the registered listeners from the service, when the service that took them is
  // still published. Called at module deinitialisation.
  void Remove();
  // The schedule the modules' periodic callbacks share, called on every call: calls 1 to 3 bind,
  // from call 4 on the listeners follow the service (Follow).
  void Schedule(uint32_t call, SaveLoadListener save, SaveLoadListener load) {
    if (call >= 4) {
      Follow(save, load);
    } else if (call >= 1) {
      Bind();
    }
  }

  ISaveLoadS* table() const { return table_; }
  bool registered() const { return registeredWith_ != nullptr; }

  // What the listeners the client registers for its module's do: call them, but for a load at
  // start once the module has held the flight's state; both mark that it has.
  int32_t DeliverLoad(ISaveLoadS* service);
  int32_t DeliverSave(ISaveLoadS* service);

 private:
  // Follow's registration with the table published now; the count's bits are taken as it stands
  // (anyone may set the simulator's named variables, and every value compares equal to itself).
  void Register(SaveLoadListener save, SaveLoadListener load);

  ISaveLoadS* table_ = nullptr;
  ISaveLoadS* registeredWith_ = nullptr;
  SaveLoadListener save_ = nullptr;
  SaveLoadListener load_ = nullptr;
  int32_t publicationsId_ = -1;  // the count's named variable, taken when registering
  uint64_t publication_ = 0;     // the count's bits when the listeners were registered
  // Since the module was loaded a load reached its load listener, or a save its save listener:
  // its state is the flight's, or grew from it.
  bool heldFlightState_ = false;
};

}  // namespace frame
