#include "bound_var.h"

#include "frame/host.h"

namespace navcomplex {

void BoundVariable::Reset() {
  record_ = {};
  wasBound_ = false;
}

BoundVariable::State BoundVariable::Refresh() {
  // A fresh record for each lookup: the simulator leaves the address null for a name nobody
  // publishes, so an address from an earlier lookup never survives a withdrawal.
  record_ = {};
  frame::host::initialize_var_by_name(&record_, name_);
  const bool bound = record_.var_ptr != nullptr;
  const State state = !bound ? State::kAbsent : wasBound_ ? State::kBound : State::kJustBound;
  wasBound_ = bound;
  return state;
}

bool BoundHandler::Call(int32_t control, int32_t action, int32_t value) const {
  void* address = binding_.address();
  if (address == nullptr) return false;
  reinterpret_cast<PublishedHandler>(address)(control, action, value);
  return true;
}

}  // namespace navcomplex
