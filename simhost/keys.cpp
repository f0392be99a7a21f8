/*
 * Keeps the key events' statistics and handlers in KeyState and delivers each event through the
 * Host. Record updates the per-id table and moves a finished run of one value into the (id, value)
 * table only when the value changes, so CountWith adds the stored runs and the live one. Deliver
 * records the event and applies its simulator and panel-window effects under the lock, and copies
 * the handler list there. It then calls each handler without the lock, checking first that an
 * earlier handler in the round did not remove it.
 */
#include "keys.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <span>

#include "key_effects.h"
#include "module.h"
#include "panel_windows.h"
#include "simhost/host.h"
#include "state.h"
#include "text.h"

namespace simhost {

// ---- KeyState -----------------------------------------------------------------------------------

const KeyState::Stat* KeyState::Find(uint32_t id) const {
  // Linear probing from the hashed slot. The table is a power of two and never more than half
  // full, so the mask wraps the index and an unused slot always ends the search.
  for (std::size_t i = SlotOf(id, stats_.size());; i = (i + 1) & (stats_.size() - 1)) {
    const Stat& s = stats_[i];
    if (!s.used) return nullptr;
    if (s.id == id) return &s;
  }
}

KeyState::Stat& KeyState::FindOrAdd(uint32_t id) {
  for (std::size_t i = SlotOf(id, stats_.size());; i = (i + 1) & (stats_.size() - 1)) {
    Stat& s = stats_[i];
    if (s.used && s.id == id) return s;
    if (s.used) continue;
    // Growth is checked only when an empty slot would be claimed: with 64 slots, the 33rd id
    // doubles the table to 128 before it is stored.
    if ((statCount_ + 1) * 2 > stats_.size()) {
      std::vector<Stat> old(stats_.size() * 2);
      old.swap(stats_);
      for (const Stat& o : old) {
        if (!o.used) continue;
        std::size_t j = SlotOf(o.id, stats_.size());
        while (stats_[j].used) j = (j + 1) & (stats_.size() - 1);
        stats_[j] = o;
      }
      // `s` pointed into the table just swapped away, so the search restarts on the doubled table,
      // where it finds room without growing again.
      return FindOrAdd(id);
    }
    ++statCount_;
    s.used = true;
    s.id = id;
    return s;
  }
}

void KeyState::AddWithValue(uint64_t key, uint64_t sends) {
  for (std::size_t i = ValueSlotOf(key, withValue_.size());;
       i = (i + 1) & (withValue_.size() - 1)) {
    ValueCount& v = withValue_[i];
    if (v.count != 0 && v.key == key) {
      v.count += sends;
      return;
    }
    // A zero count marks an empty slot, so `sends` must be at least one; Record only passes a
    // nonzero run.
    if (v.count != 0) continue;
    if ((withValueCount_ + 1) * 2 > withValue_.size()) {
      std::vector<ValueCount> old(withValue_.size() * 2);
      old.swap(withValue_);
      for (const ValueCount& o : old) {
        if (o.count == 0) continue;
        std::size_t j = ValueSlotOf(o.key, withValue_.size());
        while (withValue_[j].count != 0) j = (j + 1) & (withValue_.size() - 1);
        withValue_[j] = o;
      }
      AddWithValue(key, sends);
      return;
    }
    ++withValueCount_;
    v.key = key;
    v.count = sends;
    return;
  }
}

void KeyState::Record(uint32_t id, uint32_t value) {
  Stat& s = FindOrAdd(id);
  // Sends of values 5, 5 and 7 leave lastRun 2 with last 5; the 7 moves those 2 sends under (id,
  // 5), and the run restarts at 1 with last 7, for a count of 3.
  if (s.lastRun != 0 && s.last != value) {
    AddWithValue(ValueKey(id, s.last), s.lastRun);
    s.lastRun = 0;
  }
  ++s.count;
  ++s.lastRun;
  s.last = value;
}

uint64_t KeyState::Count(uint32_t id) const {
  const Stat* s = Find(id);
  return s != nullptr ? s->count : 0;
}

uint64_t KeyState::CountWith(uint32_t id, uint32_t value) const {
  const uint64_t key = ValueKey(id, value);
  uint64_t n = 0;
  for (std::size_t i = ValueSlotOf(key, withValue_.size());;
       i = (i + 1) & (withValue_.size() - 1)) {
    const ValueCount& v = withValue_[i];
    if (v.count == 0) break;
    if (v.key == key) {
      n = v.count;
      break;
    }
  }
  const Stat* s = Find(id);
  // For that example, CountWith(id, 5) is 2 from the value table, and CountWith(id, 7) is 0 from
  // the table plus the live run of 1.
  if (s != nullptr && s->last == value) n += s->lastRun;
  return n;
}

bool KeyState::Last(uint32_t id, uint32_t* value) const {
  const Stat* s = Find(id);
  if (s == nullptr) return false;
  *value = s->last;
  return true;
}

bool KeyState::SentSinceLastAsked(uint32_t id) {
  const uint64_t now = Count(id);
  // A new entry starts at 0, so the first question is true only if the event was ever sent.
  uint64_t& then = askedAt_[id];
  const bool sent = now != then;
  then = now;
  return sent;
}

void KeyState::AddHandler(const Handler& handler) {
  handlers_.push_back(handler);
  // Any change moves the version, which Deliver compares against the version it saw when it copied
  // the handlers.
  ++handlersVersion_;
}

void KeyState::RemoveHandler(sdk::KeyEventHandler fn, void* userData) {
  auto it = std::find_if(handlers_.begin(), handlers_.end(),
                         [&](const Handler& k) { return k.fn == fn && k.userData == userData; });
  if (it != handlers_.end()) {
    handlers_.erase(it);
    ++handlersVersion_;
  }
}

bool KeyState::HasHandler(sdk::KeyEventHandler fn, void* userData) const {
  return std::any_of(handlers_.begin(), handlers_.end(),
                     [&](const Handler& k) { return k.fn == fn && k.userData == userData; });
}

int KeyState::DropHandlersOf(const Module* owner) {
  const auto before = handlers_.size();
  std::erase_if(handlers_, [&](const Handler& k) { return k.owner == owner; });
  // The version moves only when something was removed.
  if (handlers_.size() != before) ++handlersVersion_;
  return static_cast<int>(before - handlers_.size());
}

// ---- Host: key events and the host option
// --------------------------------------------------------

void Host::Deliver(uint32_t id, uint32_t value, const char* from) {
  // The handlers of this round, as they stand before the first is called. A few modules register
  // one each: the copy stays on the stack unless there are more.
  // Raw room: handlers are plain records, copied in below without being cleared first.
  constexpr std::size_t kFew = 8;
  alignas(KeyState::Handler) std::byte room[sizeof(KeyState::Handler) * kFew];
  KeyState::Handler* const few = reinterpret_cast<KeyState::Handler*>(room);
  static_assert(std::is_trivially_copyable_v<KeyState::Handler> &&
                std::is_trivially_destructible_v<KeyState::Handler>);
  std::vector<KeyState::Handler> many;
  std::span<const KeyState::Handler> handlers;
  uint64_t version = 0;
  {
    // All state changes are made in one hold of the lock, before any handler runs, so handlers see
    // the event's effects already applied.
    std::lock_guard lock(mutex_);
    keys_->Record(id, value);
    ApplyKeyEffect(id, value, *state_, *keys_);
    windows_->ApplyKey(id, value);
    if (keyLog_) {
      if (from == nullptr) {
        const Module* m = CallingModule();
        from = m != nullptr ? m->name.c_str() : "module";
      }
      // The value is printed as signed, so a negative axis value is logged with its minus sign.
      keyLog_("key " + Hex(id) + " " + std::to_string(static_cast<int32_t>(value)) + " (" + from +
              ")");
    }
    const std::vector<KeyState::Handler>& all = keys_->handlers();
    version = keys_->handlersVersion();
    // Up to eight handlers are copied into the stack room; more are copied into a vector.
    if (all.size() <= kFew) {
      std::uninitialized_copy(all.begin(), all.end(), few);
      handlers = std::span<const KeyState::Handler>(few, all.size());
    } else {
      many = all;
      handlers = many;
    }
  }
  // Leaving one module and entering the next take the lock once.
  Module* inside = nullptr;
  bool entered = false;
  for (const KeyState::Handler& k : handlers) {
    {
      std::lock_guard lock(mutex_);
      // A handler removed by an earlier one in this round is not called (none was while the
      // handlers are as they were copied).
      if (keys_->handlersVersion() != version && !keys_->HasHandler(k.fn, k.userData)) {
        // A skipped handler still leaves the module entered for the one before it, so that module
        // does not stay entered across the skip.
        if (entered) LeaveLocked(inside);
        entered = false;
        continue;
      }
      SwitchLocked(inside, entered, k.owner);
    }
    // The lock is released here, so a handler may add or remove handlers; the version check
    // catches that for the rest of the round.
    k.fn(id, value, k.userData);
  }
  if (entered) Leave(inside);
}

// The log names "simulator" as the sender, rather than the calling module.
void Host::SendKey(uint32_t id, uint32_t value) { Deliver(id, value, "simulator"); }

uint64_t Host::KeyCount(uint32_t id) const {
  std::lock_guard lock(mutex_);
  return keys_->Count(id);
}

uint64_t Host::KeySentCount(uint32_t id, uint32_t value) const {
  std::lock_guard lock(mutex_);
  return keys_->CountWith(id, value);
}

bool Host::LastKey(uint32_t id, uint32_t* value) const {
  std::lock_guard lock(mutex_);
  return keys_->Last(id, value);
}

bool Host::Option() const {
  std::lock_guard lock(mutex_);
  return keys_->option();
}

void Host::SetOption(bool on) {
  std::lock_guard lock(mutex_);
  keys_->SetOption(on);
}

}  // namespace simhost
