/*
 * Wraps the host's service tables: Table finds a table by id in ImportTable, Slot casts one entry
 * of a table to a function type, and each wrapper fetches its function with PanelService or Slot.
 * A function is called only when found; otherwise the wrapper does nothing or returns a fixed
 * answer, -1 for the variable lookups, 0 for the numeric and enum queries and null for pointers.
 * Variable reads pass their results through FiniteValue, and a variable the host initialized
 * passes through KeepFiniteToken.
 */
#include "frame/host.h"

namespace frame::host {
namespace {

template <typename Fn>
Fn Slot(uint32_t table, std::size_t slot) {
  // A table that is not in the import list gives a null function, so callers only test the
  // pointer.
  sdk::ServiceTable t = Table(table);
  if (t == nullptr) return nullptr;
  return reinterpret_cast<Fn>(t[slot]);
}

}  // namespace

namespace detail {
KeyedMemory Keyed;
}  // namespace detail

sdk::ServiceTable Table(uint32_t id) {
  // The id is compared first (the closing 0, 0 pair matches only id 0 and then answers null, as
  // the end of the list does), so the panels table, asked for most and standing first, is found
  // after one comparison.
  for (const sdk::ImportEntry& e : ImportTable.entries) {
    if (e.id == id) return e.table;
    if (e.id == 0 && e.table == nullptr) break;
  }
  return nullptr;
}

// The void form calls only when the function was found; the value form returns the call's result,
// or `none` when it was not found.
#define VK_CALL_VOID(type, slot, ...) \
  if (auto fn = PanelService<sdk::type>(sdk::slot)) fn(__VA_ARGS__)
#define VK_CALL_VALUE(type, slot, none, ...)                                \
  if (auto fn = PanelService<sdk::type>(sdk::slot)) return fn(__VA_ARGS__); \
  return none

void element_list_query(sdk::ElementHeader* e) {
  VK_CALL_VOID(ElementListFn, kSlotElementListQuery, e);
}
void element_list_install(sdk::ElementHeader* e, void* r) {
  VK_CALL_VOID(ElementListInstallFn, kSlotElementListInstall, e, r);
}
void element_list_initialize(sdk::ElementHeader* e) {
  VK_CALL_VOID(ElementListFn, kSlotElementListInitialize, e);
}
void element_list_update(sdk::ElementHeader* e) {
  VK_CALL_VOID(ElementListFn, kSlotElementListUpdate, e);
}
void element_list_generate(sdk::ElementHeader* e, uint32_t phase) {
  VK_CALL_VOID(ElementListGenerateFn, kSlotElementListGenerate, e, phase);
}
void element_list_plot(sdk::ElementHeader* e) {
  VK_CALL_VOID(ElementListFn, kSlotElementListPlot, e);
}
void element_list_kill(sdk::ElementHeader* e) {
  VK_CALL_VOID(ElementListFn, kSlotElementListKill, e);
}
void initialize_var(sdk::MODULE_VAR* v) {
  if (auto fn = PanelService<sdk::InitializeVarFn>(sdk::kSlotInitializeVar)) {
    fn(v);
    // The token check runs only after the host has initialized the variable; without the service
    // the variable is left untouched.
    KeepFiniteToken(v);
  }
}
void send_key_event(uint32_t id, uint32_t value) {
  VK_CALL_VOID(SendKeyEventFn, kSlotSendKeyEvent, id, value);
}
void register_var_by_name(void* var, uint32_t type, const char* name) {
  VK_CALL_VOID(RegisterVarByNameFn, kSlotRegisterVarByName, var, type, name);
}
void unregister_var_by_name(const char* name) {
  VK_CALL_VOID(UnregisterVarByNameFn, kSlotUnregisterVarByName, name);
}
int32_t check_named_variable(const char* name) {
  // -1 answers both a missing service and, from the host, whatever -1 means there, so callers
  // cannot tell the two apart.
  VK_CALL_VALUE(CheckNamedVariableFn, kSlotCheckNamedVariable, -1, name);
}
int32_t register_named_variable(const char* name) {
  VK_CALL_VALUE(RegisterNamedVariableFn, kSlotRegisterNamedVariable, -1, name);
}
double get_named_variable_value(int32_t id) {
  if (auto fn = PanelService<sdk::GetNamedVariableValueFn>(sdk::kSlotGetNamedVariableValue)) {
    // The untyped read passes all ones where the typed read passes its units, so the two kinds of
    // reads of one variable are told apart.
    return FiniteValue(ReaderKind::kNamedVariable, static_cast<uint32_t>(id), ~uint64_t{0}, fn(id));
  }
  // Without the service the answer is a plain 0.0, not passed through FiniteValue.
  return 0.0;
}
double get_named_variable_typed_value(int32_t id, int32_t units) {
  if (auto fn =
          PanelService<sdk::GetNamedVariableTypedValueFn>(sdk::kSlotGetNamedVariableTypedValue)) {
    return FiniteValue(ReaderKind::kNamedVariable, static_cast<uint32_t>(id),
                       static_cast<uint32_t>(units), fn(id, units));
  }
  return 0.0;
}
void set_named_variable_typed_value(int32_t id, double value, int32_t units) {
  VK_CALL_VOID(SetNamedVariableTypedValueFn, kSlotSetNamedVariableTypedValue, id, value, units);
}
int32_t panel_window_toggle(uint32_t ident) {
  VK_CALL_VALUE(PanelWindowToggleFn, kSlotPanelWindowToggle, 0, ident);
}
int32_t get_units_enum(const char* unitsName) {
  VK_CALL_VALUE(GetUnitsEnumFn, kSlotGetUnitsEnum, 0, unitsName);
}
sdk::IPanelCCallback* panel_get_registered_c_callback(const char* name) {
  VK_CALL_VALUE(PanelGetRegisteredCCallbackFn, kSlotPanelGetRegisteredCCallback, nullptr, name);
}
void register_key_event_handler(sdk::KeyEventHandler handler, void* userData) {
  VK_CALL_VOID(RegisterKeyEventHandlerFn, kSlotRegisterKeyEventHandler, handler, userData);
}
void unregister_key_event_handler(sdk::KeyEventHandler handler, void* userData) {
  VK_CALL_VOID(UnregisterKeyEventHandlerFn, kSlotUnregisterKeyEventHandler, handler, userData);
}

#undef VK_CALL_VOID
#undef VK_CALL_VALUE

void HostRegisterCallback(uint32_t kind, sdk::HostCallback callback) {
  if (auto fn =
          Slot<sdk::HostRegisterCallbackFn>(sdk::kTableCallbacks, sdk::kSlotHostRegisterCallback)) {
    // Registering passes the kind, the callback and two zeros; unregistering below uses the same
    // function type and arguments and differs only in its slot.
    fn(kind, callback, 0, 0);
  }
}

void HostUnregisterCallback(uint32_t kind, sdk::HostCallback callback) {
  if (auto fn = Slot<sdk::HostRegisterCallbackFn>(sdk::kTableCallbacks,
                                                  sdk::kSlotHostUnregisterCallback)) {
    fn(kind, callback, 0, 0);
  }
}

uint32_t HostGetOptionState() {
  if (auto fn = Slot<sdk::HostGetOptionStateFn>(sdk::kTableOption, sdk::kSlotHostGetOptionState)) {
    return fn();
  }
  // 0 stands for no options when the option table or its slot is missing.
  return 0;
}

void* HostGetAircraftData() {
  if (auto fn =
          Slot<sdk::HostGetAircraftDataFn>(sdk::kTableAircraft, sdk::kSlotHostGetAircraftData)) {
    return fn();
  }
  // Null when the aircraft table or its slot is missing, so callers must test the pointer before
  // reading through it.
  return nullptr;
}

void HostGetFlightInfo(void* buffer) {
  // Without the service the buffer is left as the caller passed it.
  if (auto fn = Slot<sdk::HostGetFlightInfoFn>(sdk::kTableFlight, sdk::kSlotHostGetFlightInfo)) {
    fn(buffer);
  }
}

}  // namespace frame::host
