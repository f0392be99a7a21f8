// The services as the modules call them through their import tables. Each takes the host's lock
// only for the state it reads or changes; the key-event service calls the modules' handlers
// outside it.
#include "services.h"

#include <cstring>

#include "aircraft.h"
#include "frame/convert.h"
#include "keys.h"
#include "module.h"
#include "simhost/host.h"
#include "state.h"
#include "traffic.h"
#include "user_aircraft.h"
#include "weather.h"

namespace simhost {

namespace {

// Tokens the simulator supplies as an enumeration: the record holds an integer in the low bits
// of its value.
bool IsEnumerationToken(uint32_t id) { return id == 307; }

}  // namespace

// Each service is a plain static function that a module reaches through a raw pointer, so none of
// them holds a Host. Each one finds the host through Host::Current() by way of H().
struct Host::Services {
  static Host& H() { return *Host::Current(); }

  // These element-list services take their arguments and do nothing. ServiceTables puts
  // ElementList in five slots, and install and generate get their own empty functions only because
  // their signatures differ.
  static void VK_FSAPI ElementList(sdk::ElementHeader*) {}
  static void VK_FSAPI ElementListInstall(sdk::ElementHeader*, void*) {}
  static void VK_FSAPI ElementListGenerate(sdk::ElementHeader*, uint32_t) {}

  // The tokens not held in atomics, read under the lock (out of line, so the usual read stays
  // short).
  [[gnu::noinline]] static double LockedToken(Host& h, uint32_t id) {
    std::lock_guard lock(h.mutex_);
    // The read is noted inside the same locked section that returns the value, so the note and the
    // value stay together.
    h.state_->NoteTokenRead(id);
    return h.state_->Token(id);
  }

  // This one function fills both the InitializeVar and LookupVar slots. It fetches the token's
  // current value and moves the previous var_value into var_old.
  static void VK_FSAPI LookupVar(sdk::MODULE_VAR* v) {
    if (v == nullptr) return;
    Host& h = H();
    // The modules read a few hundred tokens a tick; most are read without the lock (see
    // SimState::IsLockFreeToken).
    double value;
    if (SimState::IsLockFreeToken(v->id)) {
      h.state_->NoteTokenRead(v->id);
      value = h.state_->LockFreeToken(v->id);
    } else {
      value = LockedToken(h, v->id);
    }
    v->var_old = v->var_value;
    // For the enumeration token, the double is truncated to int32. var_value is then zeroed and
    // the four integer bytes are copied into its first bytes. For example, 3.0 becomes n = 3
    // inside an otherwise zero double, not the double 3.0. n starts at 0, so it is defined
    // whatever CheckedTrunc does with it.
    if (IsEnumerationToken(v->id)) {
      int32_t n = 0;
      frame::CheckedTrunc(value, n);
      v->var_value = 0.0;
      std::memcpy(&v->var_value, &n, sizeof n);
    } else {
      v->var_value = value;
    }
  }

  static int32_t VK_FSAPI TriggerKeyEvent(uint32_t id, uint32_t value) {
    // Sent by the module being called (named in the key log).
    H().Deliver(id, value, nullptr);
    // The result is 0 in every case, so the module cannot tell whether any handler took the event.
    return 0;
  }

  // The simulator treats a key event sent either way alike.
  static void VK_FSAPI SendKeyEvent(uint32_t id, uint32_t value) { TriggerKeyEvent(id, value); }

  // A null name returns -1. Otherwise the result is always 0, even when Publish refuses, and only
  // a successful publish is logged. A module the host cannot identify is logged as "?".
  static int32_t VK_FSAPI RegisterVarByName(void* var, uint32_t type, const char* name) {
    if (name == nullptr) return -1;
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    Module* owner = h.CallingModule();
    if (h.state_->Publish(name, var, type, owner)) {
      h.Log(std::string(owner ? owner->name : "?") + ": published " + name);
    }
    return 0;
  }

  // A name that is found binds v to the published address and type, and reads the current value
  // only if the address is non-null. An unknown name clears the pointer and type and gives 0. In
  // both cases the earlier value moves into var_old.
  static void VK_FSAPI InitializeVarByName(sdk::MODULE_VAR* v, const char* name) {
    if (v == nullptr || name == nullptr) return;
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    const SimState::Published* p = h.state_->FindPublishedFor(name);
    double value = 0.0;
    if (p != nullptr) {
      v->var_ptr = p->address;
      v->var_type = p->type;
      if (p->address != nullptr) value = SimState::ReadPublishedValue(*p);
    } else {
      v->var_ptr = nullptr;
      v->var_type = 0;
    }
    v->var_old = v->var_value;
    v->var_value = value;
  }

  static void VK_FSAPI UnregisterVarByName(const char* name) {
    if (name == nullptr) return;
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    SimState::Published withdrawn;
    // Withdraw copies the removed record out, so the log line reads its owner and name from the
    // copy once the entry has left the state.
    if (h.state_->Withdraw(name, &withdrawn)) {
      h.Log(std::string(withdrawn.owner ? withdrawn.owner->name : "?") + ": withdrew " +
            withdrawn.name);
    }
  }

  // A null name returns -1. Otherwise the lock covers only the lookup in the name table, and later
  // reads by id take no lock.
  static int32_t VK_FSAPI CheckNamed(const char* name) {
    if (name == nullptr) return -1;
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    return h.state_->FindNamed(name);
  }

  static int32_t VK_FSAPI RegisterNamed(const char* name) {
    if (name == nullptr) return -1;
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    return h.state_->RegisterNamed(name);
  }

  // Named variables by id are read and set without the lock (SimState::NamedById).
  static double VK_FSAPI GetNamed(int32_t id) { return H().state_->NamedById(id); }

  // The typed forms ignore the third argument and read or write the value unchanged.
  static double VK_FSAPI GetNamedTyped(int32_t id, int32_t) { return GetNamed(id); }

  static void VK_FSAPI SetNamed(int32_t id, double value) { H().state_->SetNamedById(id, value); }

  static void VK_FSAPI SetNamedTyped(int32_t id, double value, int32_t) { SetNamed(id, value); }

  static int32_t VK_FSAPI PanelWindowToggle(uint32_t ident) {
    H().ToggleWindow(ident);
    // The window is toggled and 1 is returned every time.
    return 1;
  }

  static int32_t VK_FSAPI GetUnitsEnum(const char* units) {
    if (units == nullptr) return -1;
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    return h.state_->UnitsCodeFor(units);
  }

  // units is passed on as given, such as a code from GetUnitsEnum. Note that the arguments reach
  // AircraftVarIn in a different order: simvar, index, units.
  static double VK_FSAPI AircraftVarget(uint32_t simvar, int32_t units, uint32_t index) {
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    return h.state_->AircraftVarIn(simvar, index, units);
  }

  // No host lock is taken here. The lookup by name belongs entirely to TrafficInterface.
  static sdk::IPanelCCallback* VK_FSAPI GetRegisteredCCallback(const char* name) {
    return Host::TrafficInterface::Registered(name);
  }

  static void VK_FSAPI RegisterKeyHandler(sdk::KeyEventHandler fn, void* userData) {
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    // The record notes the calling module, but UnregisterKeyHandler removes entries by fn and
    // userData alone.
    h.keys_->AddHandler({fn, userData, h.CallingModule()});
  }

  static void VK_FSAPI UnregisterKeyHandler(sdk::KeyEventHandler fn, void* userData) {
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    h.keys_->RemoveHandler(fn, userData);
  }

  // The two trailing arguments are ignored, and no lock is taken at this level.
  static void VK_FSAPI RegisterCallback(uint32_t kind, sdk::HostCallback fn, uintptr_t, uintptr_t) {
    H().AddCallback(kind, fn);
  }

  static void VK_FSAPI UnregisterCallback(uint32_t kind, sdk::HostCallback fn, uintptr_t,
                                          uintptr_t) {
    H().RemoveCallback(kind, fn);
  }

  static uint32_t VK_FSAPI GetOptionState() {
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    return h.keys_->option() ? 1u : 0u;
  }

  // These getters hold the lock only while fetching the pointer. The module then uses the object
  // after the lock is released.
  static void* VK_FSAPI GetAircraftData() {
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    return h.aircraft_->Data();
  }

  static void* VK_FSAPI GetUserAircraft() {
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    return h.userAircraft_->Object();
  }

  static void* VK_FSAPI GetWeatherAt(const sdk::WeatherPosition* position, uint32_t) {
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    // At returns a const pointer, and the import slot returns a non-const void*. The second
    // argument is ignored.
    return const_cast<void*>(h.weather_->At(position));
  }

  static void VK_FSAPI GetFlightInfo(void* buffer) {
    // A null buffer returns without filling anything.
    if (buffer == nullptr) return;
    Host& h = H();
    std::lock_guard lock(h.mutex_);
    h.aircraft_->FillFlightInfo(buffer);
  }
};

// Each table is sized to its slot count and filled with null first, so any slot not assigned below
// stays null. Services are stored as untyped pointers, and the module casts them back to their
// known signatures.
ServiceTables::ServiceTables() {
  using S = Host::Services;
  panels_.assign(sdk::kPanelSlotCount, nullptr);
  auto put = [this](std::size_t slot, auto fn) { panels_[slot] = reinterpret_cast<void*>(fn); };
  put(sdk::kSlotElementListQuery, &S::ElementList);
  put(sdk::kSlotElementListInstall, &S::ElementListInstall);
  put(sdk::kSlotElementListInitialize, &S::ElementList);
  put(sdk::kSlotElementListUpdate, &S::ElementList);
  put(sdk::kSlotElementListGenerate, &S::ElementListGenerate);
  put(sdk::kSlotElementListPlot, &S::ElementList);
  put(sdk::kSlotElementListKill, &S::ElementList);
  // Initialising a variable and looking it up run the same code, LookupVar.
  put(sdk::kSlotInitializeVar, &S::LookupVar);
  put(sdk::kSlotTriggerKeyEvent, &S::TriggerKeyEvent);
  put(sdk::kSlotSendKeyEvent, &S::SendKeyEvent);
  put(sdk::kSlotRegisterVarByName, &S::RegisterVarByName);
  put(sdk::kSlotInitializeVarByName, &S::InitializeVarByName);
  put(sdk::kSlotLookupVar, &S::LookupVar);
  put(sdk::kSlotUnregisterVarByName, &S::UnregisterVarByName);
  put(sdk::kSlotCheckNamedVariable, &S::CheckNamed);
  put(sdk::kSlotRegisterNamedVariable, &S::RegisterNamed);
  put(sdk::kSlotGetNamedVariableValue, &S::GetNamed);
  put(sdk::kSlotGetNamedVariableTypedValue, &S::GetNamedTyped);
  put(sdk::kSlotSetNamedVariableValue, &S::SetNamed);
  put(sdk::kSlotSetNamedVariableTypedValue, &S::SetNamedTyped);
  put(sdk::kSlotPanelWindowToggle, &S::PanelWindowToggle);
  put(sdk::kSlotGetUnitsEnum, &S::GetUnitsEnum);
  put(sdk::kSlotAircraftVarget, &S::AircraftVarget);
  put(sdk::kSlotPanelGetRegisteredCCallback, &S::GetRegisteredCCallback);
  put(sdk::kSlotRegisterKeyEventHandler, &S::RegisterKeyHandler);
  put(sdk::kSlotUnregisterKeyEventHandler, &S::UnregisterKeyHandler);

  // The remaining tables each hold only one or two services.
  callbacks_.assign(sdk::kCallbackSlotCount, nullptr);
  callbacks_[sdk::kSlotHostRegisterCallback] = reinterpret_cast<void*>(&S::RegisterCallback);
  callbacks_[sdk::kSlotHostUnregisterCallback] = reinterpret_cast<void*>(&S::UnregisterCallback);
  option_.assign(sdk::kOptionSlotCount, nullptr);
  option_[sdk::kSlotHostGetOptionState] = reinterpret_cast<void*>(&S::GetOptionState);
  aircraft_.assign(sdk::kAircraftSlotCount, nullptr);
  aircraft_[sdk::kSlotHostGetAircraftData] = reinterpret_cast<void*>(&S::GetAircraftData);
  aircraft_[sdk::kSlotHostGetUserAircraft] = reinterpret_cast<void*>(&S::GetUserAircraft);
  flight_.assign(sdk::kFlightSlotCount, nullptr);
  flight_[sdk::kSlotHostGetFlightInfo] = reinterpret_cast<void*>(&S::GetFlightInfo);
  weather_.assign(sdk::kWeatherSlotCount, nullptr);
  weather_[sdk::kSlotHostGetWeatherAt] = reinterpret_cast<void*>(&S::GetWeatherAt);
}

// Walks the import entries until an entry with id 0 and a null table, or the end of the array.
// Each known id gets the data of its vector, which is not resized after construction. Any other id
// gets null.
void ServiceTables::FillImports(sdk::ImportTableRecord& imports) {
  for (sdk::ImportEntry& e : imports.entries) {
    if (e.id == 0 && e.table == nullptr) break;
    std::vector<void*>* table = nullptr;
    switch (e.id) {
      case sdk::kTablePanels:
        table = &panels_;
        break;
      case sdk::kTableCallbacks:
        table = &callbacks_;
        break;
      case sdk::kTableOption:
        table = &option_;
        break;
      case sdk::kTableAircraft:
        table = &aircraft_;
        break;
      case sdk::kTableFlight:
        table = &flight_;
        break;
      case sdk::kTableHostData:
        e.table = hostDataTable_;
        // Here continue is needed: falling through to the common assignment would overwrite the
        // host data table with null, because table is still null. The table stays null until
        // SetHostDataTable is called.
        continue;
      case sdk::kTableWeather:
        table = &weather_;
        break;
      default:
        break;
    }
    e.table = table != nullptr ? table->data() : nullptr;
  }
}

}  // namespace simhost
