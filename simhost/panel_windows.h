// The simulator's panel windows as the modules toggle them with panel_window_toggle: how many
// times each window ident was toggled. The panel configuration that defines the windows is not
// the stand-in's, so a toggle only counts.
//
// State only: every member runs with the host's lock held and never calls a module.
#pragma once

#include <cstdint>
#include <map>

namespace simhost {

class PanelWindows {
 public:
  void Toggle(uint32_t ident) { ++toggles_[ident]; }
  uint64_t Toggles(uint32_t ident) const {
    const auto it = toggles_.find(ident);
    return it != toggles_.end() ? it->second : 0;
  }

 private:
  std::map<uint32_t, uint64_t> toggles_;
};

}  // namespace simhost
