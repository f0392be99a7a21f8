// Key events as the simulator keeps them: how often each was sent and its last value, the
// handlers modules registered for them, and the host option of table 0x10 (key event 0x10025
// toggles it, key_effects.cpp).
//
// State only: every member runs with the host's lock held and never calls a module (the host
// calls the handlers, outside its lock).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sdk/panels.h"

namespace simhost {

struct Module;

class KeyState {
 public:
  struct Handler {
    sdk::KeyEventHandler fn = nullptr;
    void* userData = nullptr;
    Module* owner = nullptr;
  };

  // Counts and remembers the event.
  void Record(uint32_t id, uint32_t value);
  uint64_t Count(uint32_t id) const;
  // How many times the event was sent with exactly that value.
  uint64_t CountWith(uint32_t id, uint32_t value) const;
  bool Last(uint32_t id, uint32_t* value) const;
  // Whether the event was sent since the previous question about it (or ever, the first time).
  bool SentSinceLastAsked(uint32_t id);

  bool option() const { return option_; }
  void SetOption(bool on) { option_ = on; }

  void AddHandler(const Handler& handler);
  void RemoveHandler(sdk::KeyEventHandler fn, void* userData);
  bool HasHandler(sdk::KeyEventHandler fn, void* userData) const;
  const std::vector<Handler>& handlers() const { return handlers_; }
  // Drops the module's handlers; how many there were.
  int DropHandlersOf(const Module* owner);

 private:
  struct Stat {
    uint64_t count = 0;
    uint32_t last = 0;
  };
  // Every key event a module sends is recorded: hashed, as a tick sends a few dozen.
  struct IdValueHash {
    std::size_t operator()(const std::pair<uint32_t, uint32_t>& k) const {
      return std::hash<uint64_t>()((uint64_t{k.first} << 32) | k.second);
    }
  };
  std::unordered_map<uint32_t, Stat> stats_;
  std::unordered_map<std::pair<uint32_t, uint32_t>, uint64_t, IdValueHash> withValue_;
  std::vector<Handler> handlers_;
  std::map<uint32_t, uint64_t> askedAt_;  // the count at the last SentSinceLastAsked
  bool option_ = false;
};

}  // namespace simhost
