// The simulator's panel windows as the modules open and close them: with `panel_window_toggle`
// and with key events 0x103CA (toggle), 0x103CB (open) and 0x103CC (close), each carrying the
// window's ident. The panel configuration that defines the windows is not the stand-in's, so a
// window is only an ident with its open flag (closed at first) and the count of its toggles.
//
// State only: every member runs with the host's lock held and never calls a module.
#pragma once

#include <cstdint>
#include <map>

namespace simhost {

class PanelWindows {
 public:
  static constexpr uint32_t kKeyToggle = 0x103CA;
  static constexpr uint32_t kKeyOpen = 0x103CB;
  static constexpr uint32_t kKeyClose = 0x103CC;

  void Toggle(uint32_t ident) {
    Window& w = windows_[ident];
    ++w.toggles;
    w.open = !w.open;
  }
  void SetOpen(uint32_t ident, bool open) { windows_[ident].open = open; }
  // A key event: the three window keys act on the window named by the value; others do nothing.
  void ApplyKey(uint32_t id, uint32_t value) {
    if (id == kKeyToggle) Toggle(value);
    if (id == kKeyOpen) SetOpen(value, true);
    if (id == kKeyClose) SetOpen(value, false);
  }
  bool Open(uint32_t ident) const {
    const auto it = windows_.find(ident);
    return it != windows_.end() && it->second.open;
  }
  uint64_t Toggles(uint32_t ident) const {
    const auto it = windows_.find(ident);
    return it != windows_.end() ? it->second.toggles : 0;
  }

 private:
  struct Window {
    bool open = false;
    uint64_t toggles = 0;
  };
  std::map<uint32_t, Window> windows_;
};

}  // namespace simhost
