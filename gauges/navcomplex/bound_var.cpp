/*
 * Out-of-line members of the bound variable and handler: a refresh through the simulator's lookup
 * service, and a call made only while the latest refresh found an address.
 */
#include "bound_var.h"

#include "frame/host.h"

namespace navcomplex {

void BoundVariable::Reset() {
  record_ = {};
  wasBound_ = false;
}

BoundVariable::State BoundVariable::Refresh() {
  return Refresh(
      frame::host::PanelService<sdk::InitializeVarByNameFn>(sdk::kSlotInitializeVarByName));
}

bool BoundHandler::Call(int32_t control, int32_t action, int32_t value) const {
  void* address = binding_.address();
  if (address == nullptr) return false;
  reinterpret_cast<PublishedHandler>(address)(control, action, value);
  return true;
}

}  // namespace navcomplex
