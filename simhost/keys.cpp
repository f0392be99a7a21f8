#include "keys.h"

#include <algorithm>
#include <array>
#include <span>

#include "key_effects.h"
#include "panel_windows.h"
#include "simhost/host.h"
#include "state.h"
#include "text.h"

namespace simhost {

// ---- KeyState -----------------------------------------------------------------------------------

void KeyState::Record(uint32_t id, uint32_t value) {
  Stat& s = stats_[id];
  ++s.count;
  s.last = value;
  ++withValue_[{id, value}];
}

uint64_t KeyState::Count(uint32_t id) const {
  auto it = stats_.find(id);
  return it != stats_.end() ? it->second.count : 0;
}

uint64_t KeyState::CountWith(uint32_t id, uint32_t value) const {
  auto it = withValue_.find({id, value});
  return it != withValue_.end() ? it->second : 0;
}

bool KeyState::Last(uint32_t id, uint32_t* value) const {
  auto it = stats_.find(id);
  if (it == stats_.end()) return false;
  *value = it->second.last;
  return true;
}

bool KeyState::SentSinceLastAsked(uint32_t id) {
  const uint64_t now = Count(id);
  uint64_t& then = askedAt_[id];
  const bool sent = now != then;
  then = now;
  return sent;
}

void KeyState::AddHandler(const Handler& handler) { handlers_.push_back(handler); }

void KeyState::RemoveHandler(sdk::KeyEventHandler fn, void* userData) {
  auto it = std::find_if(handlers_.begin(), handlers_.end(),
                         [&](const Handler& k) { return k.fn == fn && k.userData == userData; });
  if (it != handlers_.end()) handlers_.erase(it);
}

bool KeyState::HasHandler(sdk::KeyEventHandler fn, void* userData) const {
  return std::any_of(handlers_.begin(), handlers_.end(),
                     [&](const Handler& k) { return k.fn == fn && k.userData == userData; });
}

int KeyState::DropHandlersOf(const Module* owner) {
  const auto before = handlers_.size();
  std::erase_if(handlers_, [&](const Handler& k) { return k.owner == owner; });
  return static_cast<int>(before - handlers_.size());
}

// ---- Host: key events and the host option
// --------------------------------------------------------

void Host::Deliver(uint32_t id, uint32_t value, const char* from) {
  // The handlers of this round, as they stand before the first is called. A few modules register
  // one each: the copy stays on the stack unless there are more.
  std::array<KeyState::Handler, 8> few;
  std::vector<KeyState::Handler> many;
  std::span<const KeyState::Handler> handlers;
  {
    std::lock_guard lock(mutex_);
    keys_->Record(id, value);
    ApplyKeyEffect(id, value, *state_, *keys_);
    windows_->ApplyKey(id, value);
    if (keyLog_) {
      keyLog_("key " + Hex(id) + " " + std::to_string(static_cast<int32_t>(value)) + " (" + from +
              ")");
    }
    const std::vector<KeyState::Handler>& all = keys_->handlers();
    if (all.size() <= few.size()) {
      std::copy(all.begin(), all.end(), few.begin());
      handlers = std::span(few.data(), all.size());
    } else {
      many = all;
      handlers = many;
    }
  }
  for (const KeyState::Handler& k : handlers) {
    // A handler removed by an earlier one in this round is not called. The module is entered
    // under the same lock (as Enter does).
    {
      std::lock_guard lock(mutex_);
      if (!keys_->HasHandler(k.fn, k.userData)) continue;
      activeStack_.push_back(k.owner);
    }
    k.fn(id, value, k.userData);
    Leave(k.owner);
  }
}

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
