// The panel windows' share of the Host facade.
#include "panel_windows.h"

#include "simhost/host.h"

namespace simhost {

void Host::ToggleWindow(uint32_t ident) {
  std::lock_guard lock(mutex_);
  windows_->Toggle(ident);
}

uint64_t Host::WindowToggles(uint32_t ident) const {
  std::lock_guard lock(mutex_);
  return windows_->Toggles(ident);
}

bool Host::WindowOpen(uint32_t ident) const {
  std::lock_guard lock(mutex_);
  return windows_->Open(ident);
}

}  // namespace simhost
