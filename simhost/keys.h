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
  // Moves on whenever a handler is added or removed.
  uint64_t handlersVersion() const { return handlersVersion_; }
  // Drops the module's handlers; how many there were.
  int DropHandlersOf(const Module* owner);

 private:
  // What is kept of one key event. The count of its latest value's run of sends is kept here and
  // moved into the counts by value only when another value comes, so the usual event, sent
  // again with the value it had, is counted in this table alone.
  struct Stat {
    uint32_t id = 0;
    bool used = false;
    uint32_t last = 0;
    uint64_t count = 0;
    uint64_t lastRun = 0;  // sends with `last` since the value last changed
  };
  const Stat* Find(uint32_t id) const;
  Stat& FindOrAdd(uint32_t id);
  static std::size_t SlotOf(uint32_t id, std::size_t capacity) {
    return static_cast<std::size_t>((id * 0x9E3779B1u) >> 8) & (capacity - 1);
  }
  // The ids seen so far, open addressing in a table of a power of two that is never more than
  // half full.
  std::vector<Stat> stats_ = std::vector<Stat>(64);
  std::size_t statCount_ = 0;
  // Sends by id and value, for every value but the runs still in stats_: open addressing by
  // the id and value as one key, in a table of a power of two that is never more than half
  // full. A slot with no sends is empty (a run moved here is at least one send).
  struct ValueCount {
    uint64_t key = 0;  // id in the high half, value in the low
    uint64_t count = 0;
  };
  static uint64_t ValueKey(uint32_t id, uint32_t value) { return (uint64_t{id} << 32) | value; }
  static std::size_t ValueSlotOf(uint64_t key, std::size_t capacity) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & (capacity - 1);
  }
  void AddWithValue(uint64_t key, uint64_t sends);
  std::vector<ValueCount> withValue_ = std::vector<ValueCount>(64);
  std::size_t withValueCount_ = 0;
  std::vector<Handler> handlers_;
  uint64_t handlersVersion_ = 0;
  std::map<uint32_t, uint64_t> askedAt_;  // the count at the last SentSinceLastAsked
  bool option_ = false;
};

}  // namespace simhost
