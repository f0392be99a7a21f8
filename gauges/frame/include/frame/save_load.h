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
  // Appends a listener to the load list (duplicates allowed). Once the flight's state has been
  // read or saved, calls the new listener at once with the flight's newest state, as the load
  // at start would have (SaveLoadServiceLoadAtStart).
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
// at 1 meanwhile. The service keeps the flight's newest state until it is withdrawn or published
// again: what this load or a load asked for (Load) read last, with what each save since gave for
// its flight laid over it. A load listener added later is given that state (AddLoadListener), so
// a module loaded after the owner's start, or loaded again, starts with the flight's newest
// state too. A client whose module has held the same flight's state since its own load has that
// state or a newer one and leaves such a delivery alone; one that holds another flight's state,
// or none, takes it (see SaveLoadClient). A load asked for (Load) reaches every client.
void SaveLoadServiceLoadAtStart(const char* path);
// A flight save the owner could not hand to the service (no state file can be named for the
// flight): it shows as a save that failed (the probe StateFileSaveFailed), as one the service
// could not write.
void SaveLoadServiceNoteUnsavedFlight();

// ---- client side (every other module) ----------------------------------------------------------

// The simulator's named variable that counts the service's publications. The owner adds one each
// time it publishes the table, so a client sees a reloaded owner (whose fresh lists hold nothing
// of it) even where the new table has the old one's address.
inline constexpr char kSaveLoadPublicationsName[] = "VK730M_SAVELOAD_PUBLICATIONS";
// The simulator's named variable that is 1 while load listeners take the owner's load at its
// start (or the flight's newest state given to a listener added later), 0 otherwise.
inline constexpr char kSaveLoadAtStartName[] = "VK730M_SAVELOAD_AT_START";
// The simulator's named variable that, while a load or a save calls its listeners, names the
// flight whose state they are given or asked for (a number the service makes of the state file's
// path, the same for every spelling the simulator's file names take as one); 0 otherwise, and
// during a save that names no file.
inline constexpr char kSaveLoadFlightName[] = "VK730M_SAVELOAD_FLIGHT";

// A module's binding to the service: the table found by name, and the listeners it registered.
// The simulator loads and unloads modules in any order, so a client keeps looking for the service
// while it is not registered with the one published now, and registers again with a service
// published anew. Every module starts with the state of the flight being opened: it takes the
// owner's load at start (or the flight's newest state given to it when it registers later)
// unless it holds that flight's state already, that is unless a load of that flight reached it
// or a save of that flight asked it for its values since the module was loaded; its own state
// is then the same or newer, and it leaves the load at start of an owner loaded again alone. A
// delivery at start of another flight (the simulator opened another one) it takes. A load asked
// for otherwise reaches it always. The service calls the module's listeners through the client:
// one client a module.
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
  // start of the flight whose state the module holds; both mark which flight's state it holds.
  int32_t DeliverLoad(ISaveLoadS* service);
  int32_t DeliverSave(ISaveLoadS* service);

 private:
  // The flight the load or save in progress is of (kSaveLoadFlightName), 0 for none.
  static uint64_t DeliveredFlight();
  // Follow's registration with the table published now; the count's bits are taken as it stands
  // (anyone may set the simulator's named variables, and every value compares equal to itself).
  void Register(SaveLoadListener save, SaveLoadListener load);

  ISaveLoadS* table_ = nullptr;
  ISaveLoadS* registeredWith_ = nullptr;
  SaveLoadListener save_ = nullptr;
  SaveLoadListener load_ = nullptr;
  int32_t publicationsId_ = -1;  // the count's named variable, taken when registering
  uint64_t publication_ = 0;     // the count's bits when the listeners were registered
  // The flight (the bits of kSaveLoadFlightName) whose state the module holds: that of the last
  // load that reached its load listener, or save that asked its save listener, since the module
  // was loaded; its state is that flight's, or grew from it. 0: none yet.
  uint64_t heldFlight_ = 0;
};

}  // namespace frame
