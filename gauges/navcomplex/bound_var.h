// Variables and handlers that another module or an outside add-on publishes by name, as this
// module binds them. The publisher owns the storage and may withdraw the name (its module unloads,
// the add-on stops) while this module runs on, so a binding is looked up again on every refresh
// and used only while the name stands: a withdrawn name reads as absent and its reader falls back
// to its default, instead of reading storage that is gone or calling code that is unloaded.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL navcomplex {

// The handlers the gauge modules publish to one another: handler(control, action, value), three
// 32-bit arguments, no result, in the calling convention of the panels interface.
using PublishedHandler = void(VK_FSAPI*)(int32_t control, int32_t action, int32_t value);

class BoundVariable {
 public:
  enum class State {
    kAbsent,     // nobody publishes the name
    kJustBound,  // published now, absent at the previous refresh: read from the next one
    kBound,      // published now and at the previous refresh
  };

  explicit BoundVariable(const char* name) : name_(name) {}

  // Forgets the binding (module initialisation).
  void Reset();
  // Asks the simulator for the name (initialize_var_by_name) and tells what it found.
  State Refresh();
  // The same through the service `initialize`, taken once by a caller that refreshes several
  // bindings in a row; null (the simulator did not fill the slot) finds nothing.
  State Refresh(sdk::InitializeVarByNameFn initialize) {
    // A fresh record for each lookup: the simulator leaves the address null for a name nobody
    // publishes, so an address from an earlier lookup never survives a withdrawal.
    record_ = {};
    if (initialize != nullptr) initialize(&record_, name_);
    const bool bound = record_.var_ptr != nullptr;
    const State state = !bound ? State::kAbsent : wasBound_ ? State::kBound : State::kJustBound;
    wasBound_ = bound;
    return state;
  }
  // Copies the published storage into `out`, as many bytes as `out` has, while the name stands
  // at the latest refresh; false (and `out` unchanged) otherwise. A floating value that is no
  // number leaves `out` as it is: the last finite value read, or the copy's default.
  template <typename T>
  bool Read(T& out) const {
    static_assert(std::is_arithmetic_v<T>);
    if (record_.var_ptr == nullptr) return false;
    T value;
    std::memcpy(&value, record_.var_ptr, sizeof value);
    if constexpr (std::is_floating_point_v<T>) {
      if (!std::isfinite(value)) return true;
    }
    out = value;
    return true;
  }
  // The published address at the latest refresh, or null.
  void* address() const { return record_.var_ptr; }
  const char* name() const { return name_; }

 private:
  const char* name_;
  sdk::MODULE_VAR record_{};
  bool wasBound_ = false;
};

// A copy of a published value that stands in for it in this module: the value read at each
// refresh while the name stands, its default while it does not. On the refresh that finds the
// name anew the copy is left as it is; the value is first read at the next refresh.
template <typename T>
void RefreshCopy(BoundVariable& binding, T& copy, T defaultValue) {
  RefreshCopy(binding, copy, defaultValue, binding.Refresh());
}

// The same for a binding already refreshed, with the state its refresh told.
template <typename T>
void RefreshCopy(BoundVariable& binding, T& copy, T defaultValue, BoundVariable::State state) {
  switch (state) {
    case BoundVariable::State::kAbsent:
      copy = defaultValue;
      break;
    case BoundVariable::State::kJustBound:
      break;
    case BoundVariable::State::kBound:
      binding.Read(copy);
      break;
  }
}

// A published handler: callable only while its name stands at the latest refresh.
class BoundHandler {
 public:
  explicit BoundHandler(const char* name) : binding_(name) {}

  void Reset() { binding_.Reset(); }
  // Looks the name up again; true while it is published.
  bool Refresh() { return binding_.Refresh() != BoundVariable::State::kAbsent; }
  bool Refresh(sdk::InitializeVarByNameFn initialize) {
    return binding_.Refresh(initialize) != BoundVariable::State::kAbsent;
  }
  bool bound() const { return binding_.address() != nullptr; }
  // Calls the handler when it is bound; false when it is not (nothing is called).
  bool Call(int32_t control, int32_t action, int32_t value) const;

 private:
  BoundVariable binding_;
};

}  // namespace navcomplex
