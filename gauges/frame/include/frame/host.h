// Calls into the service tables that the simulator put into the module's import table. Every call
// reads the table's cell at the time of the call; a table or slot the simulator did not fill makes
// the call do nothing and answer 0 (or null, or -1 where -1 means "none").
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/last_finite.h"
#include "sdk/panels.h"

// Each module defines and exports its own import table with VK_IMPORT_TABLE, which lists the
// panels table first: the panel services below read that entry's table directly.
extern "C" sdk::ImportTableRecord ImportTable;

// Defines the module's import table (inside its extern "C" block): the panels table, then the
// module's other entries and the closing {0, nullptr} pair.
#define VK_IMPORT_TABLE(...) \
  VK_EXPORTED sdk::ImportTableRecord ImportTable = {{{sdk::kTablePanels, nullptr}, __VA_ARGS__}}

namespace frame::host {

// The table with that id in the import table, or null.
sdk::ServiceTable Table(uint32_t id);

// The memory of the keyed readers below (see frame/last_finite.h): the module's own, fresh at
// each load, kept by the simulator's thread alone (a reader on a thread of the module's own asks
// the services straight and converts what it reads with frame::CheckedTrunc).
namespace detail {
extern KeyedMemory Keyed;
}  // namespace detail

// A token record just refreshed by the simulator, as module code takes it: a value that is no
// number is replaced by var_old, the record's last finite value (0 before the first, or when the
// simulator left none there). The simulator moves the value a record held into var_old at each
// lookup, and that value was itself made finite by the lookup before, so the memory costs no store:
// the modules refresh a few hundred records a tick. Finite exactly when the exponent's bits are
// not all ones, tested on the value's high word alone (sign, exponent and the top of the
// fraction), no constant to keep across the lookups' calls. A high word below 0x7FF00000 is a
// positive finite number (or +0): most tokens are, and for them the test is one comparison of
// the word in memory with an immediate. A negative value takes the full test after it.
inline void KeepFiniteToken(sdk::MODULE_VAR* var) {
  static_assert(std::endian::native == std::endian::little);
  uint32_t high;
  std::memcpy(&high, reinterpret_cast<const unsigned char*>(&var->var_value) + 4, sizeof high);
  if (high >= 0x7FF00000u && !std::isfinite(var->var_value)) [[unlikely]] {
    var->var_value = std::isfinite(var->var_old) ? var->var_old : 0.0;
  }
}
// Any other value from outside, under its reader's key (frame/last_finite.h): `value` when it is
// finite, else the last finite value read under the key (0 before the first).
inline double FiniteValue(ReaderKind kind, uint32_t id, uint64_t detail, double value) {
  return detail::Keyed.Keep(ReaderKey(kind, id), detail, value);
}

// The panels table, or null. VK_IMPORT_TABLE puts it first, so it is read from there without
// comparing ids (a table with nothing filled in answers null there too).
inline sdk::ServiceTable PanelsTable() { return ImportTable.entries[0].table; }

// The panel service in `slot` as a `Fn`, or null.
template <typename Fn>
inline Fn PanelService(std::size_t slot) {
  sdk::ServiceTable t = PanelsTable();
  return t != nullptr ? reinterpret_cast<Fn>(t[slot]) : nullptr;
}

// Panel services.
void element_list_query(sdk::ElementHeader* element);
void element_list_install(sdk::ElementHeader* element, void* resource);
void element_list_initialize(sdk::ElementHeader* element);
void element_list_update(sdk::ElementHeader* element);
void element_list_generate(sdk::ElementHeader* element, uint32_t phase);
void element_list_plot(sdk::ElementHeader* element);
void element_list_kill(sdk::ElementHeader* element);
void initialize_var(sdk::MODULE_VAR* var);
// The services a module calls many times a tick are inline, so that each costs the table reads
// and the service's own call.
inline void trigger_key_event(uint32_t eventId, uint32_t value) {
  if (auto fn = PanelService<sdk::TriggerKeyEventFn>(sdk::kSlotTriggerKeyEvent)) fn(eventId, value);
}
void send_key_event(uint32_t eventId, uint32_t value);
// Publishes storage of the module's own by name; a module's variables go through Publish below.
void register_var_by_name(void* var, uint32_t type, const char* name);
// A variable the module publishes by name, as its table of them lists it: name, type code and
// storage. A double is published only as a frame::PublishedDouble, so that every read the module
// makes of it, wherever it is made, keeps its last finite value; 32-bit integers as they are.
struct PublishedVariable {
  PublishedVariable(const char* n, uint32_t t, PublishedDouble* v) : name(n), type(t), address(v) {}
  PublishedVariable(const char* n, uint32_t t, int32_t* v) : name(n), type(t), address(v) {}
  PublishedVariable(const char* n, uint32_t t, uint32_t* v) : name(n), type(t), address(v) {}
  const char* name;
  uint32_t type;
  void* address;
};
inline void Publish(const PublishedVariable& v) { register_var_by_name(v.address, v.type, v.name); }
inline void initialize_var_by_name(sdk::MODULE_VAR* var, const char* name) {
  if (auto fn = PanelService<sdk::InitializeVarByNameFn>(sdk::kSlotInitializeVarByName))
    fn(var, name);
}
// Refreshes a token record; its value is always finite (KeepFiniteToken). Without the service
// the record is left as it is.
inline void lookup_var(sdk::MODULE_VAR* var) {
  if (auto fn = PanelService<sdk::LookupVarFn>(sdk::kSlotLookupVar)) {
    fn(var);
    KeepFiniteToken(var);
  }
}
// The lookup service taken once for a group of lookups, called as lookup_var calls it. Without the
// service it holds a stand-in that leaves every record as it is, so that a caller may call it
// without testing it first; it then tests false (and equal to nullptr).
class TokenLookup {
 public:
  TokenLookup() : fn_(PanelService<sdk::LookupVarFn>(sdk::kSlotLookupVar)) {
    if (fn_ == nullptr) fn_ = &Unserved;
  }
  explicit operator bool() const { return fn_ != &Unserved; }
  bool operator==(std::nullptr_t) const { return fn_ == &Unserved; }
  // Refreshes `var`, or leaves it as it is without the service; its value is finite afterwards
  // (a record the simulator never refreshed holds its own finite initial value).
  void operator()(sdk::MODULE_VAR* var) const {
    fn_(var);
    KeepFiniteToken(var);
  }

 private:
  static void VK_FSAPI Unserved(sdk::MODULE_VAR*) {}
  sdk::LookupVarFn fn_;
};
inline TokenLookup LookupService() { return TokenLookup(); }
void unregister_var_by_name(const char* name);
int32_t check_named_variable(const char* name);
int32_t register_named_variable(const char* name);
// Named variables' values are finite (FiniteValue under the id and units).
double get_named_variable_value(int32_t id);
// The bits of a named variable's value as the simulator holds it, unchecked: only for telling
// whether a count changed (the save/load client), never a value to compute with.
inline uint64_t named_variable_bits(int32_t id) {
  if (auto fn = PanelService<sdk::GetNamedVariableValueFn>(sdk::kSlotGetNamedVariableValue)) {
    return std::bit_cast<uint64_t>(fn(id));
  }
  return 0;
}
double get_named_variable_typed_value(int32_t id, int32_t units);
inline void set_named_variable_value(int32_t id, double value) {
  if (auto fn = PanelService<sdk::SetNamedVariableValueFn>(sdk::kSlotSetNamedVariableValue)) {
    fn(id, value);
  }
}
void set_named_variable_typed_value(int32_t id, double value, int32_t units);
int32_t panel_window_toggle(uint32_t ident);
int32_t get_units_enum(const char* unitsName);
// An aircraft variable's value, always finite (FiniteValue under its id, units and index); 0
// without the service.
inline double aircraft_varget(uint32_t simvar, int32_t units, uint32_t index) {
  if (auto fn = PanelService<sdk::AircraftVargetFn>(sdk::kSlotAircraftVarget)) {
    const uint64_t detail = (static_cast<uint64_t>(static_cast<uint32_t>(units)) << 32) | index;
    return FiniteValue(ReaderKind::kAircraftVariable, simvar, detail, fn(simvar, units, index));
  }
  return 0.0;
}
sdk::IPanelCCallback* panel_get_registered_c_callback(const char* name);
void register_key_event_handler(sdk::KeyEventHandler handler, void* userData);
void unregister_key_event_handler(sdk::KeyEventHandler handler, void* userData);

// Private tables.
void HostRegisterCallback(uint32_t kind, sdk::HostCallback callback);
void HostUnregisterCallback(uint32_t kind, sdk::HostCallback callback);
uint32_t HostGetOptionState();
void* HostGetAircraftData();
void HostGetFlightInfo(void* buffer);

}  // namespace frame::host
