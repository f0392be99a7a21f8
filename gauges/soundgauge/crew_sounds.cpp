#include "crew_sounds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/exchanger.h"
#include "frame/exchanger_slots.h"
#include "frame/state_key.h"
#include "leading_int.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/profile.h"

namespace soundgauge {

std::atomic<bool> RearmRequest{false};

namespace {

// The saved call-out count: at most the call-outs a file can give.
constexpr frame::KeyRange kCountRange = frame::KeyRange::Positions(0, kMaxReplies);

// The keyboard hook of the object, for passing calls on.
std::atomic<void*> gCrewHook{nullptr};

// Ctrl+Shift+R going down asks the watcher for a re-arm; every call is passed on.
intptr_t CrewKeyboardHook(int32_t code, uintptr_t key, intptr_t flags) {
  try {
    const bool goingDown = (static_cast<uint32_t>(flags) & 0x80000000u) == 0;
    if (code == platform::kHookAction && goingDown && key == kRearmKey &&
        platform::IsKeyDown(platform::kVkShift) && platform::IsKeyDown(platform::kVkControl)) {
      RearmRequest = true;
    }
    return platform::CallNextKeyboardHook(gCrewHook.load(), code, key, flags);
  } catch (...) {
    return 0;
  }
}

std::string SavedKey(int item, const char* name) {
  char key[64];
  std::snprintf(key, sizeof key, "CrewR%d_%s", item, name);
  return key;
}

}  // namespace

void ParseReplyLine(std::string_view line, std::string_view waveFolder, CrewReply* reply) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t bar = line.find('|', start);
    const std::size_t end = bar == std::string_view::npos ? line.size() : bar;
    if (end > start) fields.push_back(line.substr(start, end - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  auto field = [&](std::size_t n) -> const std::string_view* {
    return n <= fields.size() ? &fields[n - 1] : nullptr;
  };
  auto number = [&](std::size_t n, int32_t none) {
    const std::string_view* f = field(n);
    return f != nullptr ? LeadingInt(*f) : none;
  };
  reply->number = number(1, 0);
  reply->wave[0] = '\0';
  if (const std::string_view* name = field(2)) {
    const std::size_t need = waveFolder.size() + 1 + name->size() + 4;
    if (!waveFolder.empty() && need < kPathSize) {
      std::snprintf(reply->wave, kPathSize, "%.*s\\%.*s.wav", static_cast<int>(waveFolder.size()),
                    waveFolder.data(), static_cast<int>(name->size()), name->data());
    }
  }
  for (CheckCondition& c : reply->conditions) c = CheckCondition{};
  reply->conditionCount = 0;
  if (const std::string_view* text = field(3)) {
    reply->conditionCount = ParseConditions(*text, reply->conditions);
  }
  reply->prerequisite = number(4, -1);
  reply->pauseMs = number(5, 0);
  reply->blockTimeMs = number(6, -1);
  reply->repeat = number(7, 0) == 1;
  reply->toggleSlot = number(8, -1);
  if (reply->toggleSlot < 0 || reply->toggleSlot >= frame::xchg::kSlotCount) {
    reply->toggleSlot = -1;
  }
  reply->toggleDelayMs = number(9, 0);
  reply->onChange = number(10, 0) == 1;
}

CCrewSounds::CCrewSounds(const char* relativeIniPath) : CBaseSoundClass(relativeIniPath) {
  speaking_ = platform::NamedEvent::OpenOrCreate(frame::SharedObjectName(kSpeakingEventName));
  LoadItems();
  hook_ = platform::InstallKeyboardHook(&CrewKeyboardHook);
  gCrewHook = hook_;
  watcher_ = platform::Thread::Start([this] { Watcher(); });
}

CCrewSounds::~CCrewSounds() {
  if (hook_ != nullptr) platform::RemoveKeyboardHook(hook_);
  gCrewHook = nullptr;
  // The ending is sticky, so neither the watcher's first reset of the stop event nor a re-arm
  // can lose it.
  BeginEnding();
  enabled_ = false;
  // The watcher first, so it starts no delay thread after they have been joined.
  if (watcher_ != nullptr) watcher_->Join(kWatcherJoinMs);
  {
    std::lock_guard guard(delayMutex_);
    for (auto& t : delayThreads_) {
      if (t != nullptr) t->Join(kDelayJoinMs);
      t.reset();
    }
  }
  playback_.JoinAll(kDelayJoinMs);
  watcher_.reset();
  if (speaking_ != nullptr) speaking_->Set();
}

int LoadReplyFile(const char* iniPath, std::string_view waveFolder, CrewReply* replies) {
  int count = 0;
  std::vector<char> line(kReplyLineSize);
  for (int n = 1; n <= kMaxReplies; ++n) {
    char key[16];
    std::snprintf(key, sizeof key, "Point%d", n);
    platform::GetProfileString("Replics", key, "$", line.data(), static_cast<uint32_t>(line.size()),
                               iniPath);
    if (std::strcmp(line.data(), "$") == 0) break;
    ParseReplyLine(line.data(), waveFolder, &replies[count]);
    ++count;
  }
  // A prerequisite names a loaded call-out or none.
  for (int i = 0; i < count; ++i) {
    if (replies[i].prerequisite < 0 || replies[i].prerequisite >= count) {
      replies[i].prerequisite = -1;
    }
  }
  return count;
}

void CCrewSounds::LoadItems() {
  count_ = pathsValid() ? LoadReplyFile(iniPath(), waveFolder(), replies_.data()) : 0;
}

bool CCrewSounds::IdleUntilWanted(uint32_t* gridMs) {
  const platform::Event* events[] = {&stopEvent(), &wanted_};
  while (!Stopped() && (!enabled_ || count_ == 0)) {
    wanted_.Reset();
    if (enabled_ && count_ != 0) break;
    platform::WaitAny(events, 2, platform::kWaitForever);
  }
  if (Stopped()) return false;
  // The first step strictly after now: a step at this very moment has already been passed by.
  const uint32_t now = platform::TickCountMs();
  const uint32_t next =
      *gridMs + (now - *gridMs) / kWatcherSleepMs * kWatcherSleepMs + kWatcherSleepMs;
  Pause(next - now);
  *gridMs = next;
  return !Stopped();
}

void CCrewSounds::Watcher() {
  ResetStop();
  // When the watcher's pauses began: its passes fall on 20 ms steps from there.
  uint32_t gridMs = platform::TickCountMs();
  while (!Stopped()) {
    if (!enabled_ || count_ == 0) {
      // Nothing to test (a call-out file without call-outs has nothing to re-arm either).
      if (!IdleUntilWanted(&gridMs)) return;
      continue;
    }
    if (RearmRequest) CrewRearm();
    for (int i = 0; i < count_; ++i) {
      if (RearmRequest) CrewRearm();
      // EvaluateReply tests the stop first and then answers false, which returns below: the stop
      // stays set once set while the watcher runs, so one test before the reply is enough.
      if (EvaluateReply(i, false)) {
        PlayItem(i);
        if (Stopped()) return;
        replies_[static_cast<std::size_t>(i)].processed = true;
      } else if (Stopped()) {
        return;
      }
    }
    if (Stopped()) return;
    gridMs = platform::TickCountMs();
    Pause(kWatcherSleepMs);
  }
}

bool CCrewSounds::EvaluateReply(int item, bool forced) {
  if (item < 0 || item >= count_) return false;
  CrewReply& r = replies_[static_cast<std::size_t>(item)];
  try {
    if (!forced) {
      if (Stopped()) return false;
      if (r.processed && !r.repeat) return false;
      if (r.waiting) return false;
    }
    bool result = false;
    for (int c = 0; c < r.conditionCount; ++c) {
      // The first condition follows the stop test above with nothing between.
      if (!forced && c > 0 && Stopped()) return false;
      const CheckCondition& condition = r.conditions[c];
      const int left = ReadVariable(condition.source, condition.index, forced);
      if (left == -1) return false;
      int right = condition.value;
      if (condition.isReference) {
        const auto packed = static_cast<uint32_t>(condition.value);
        right = ReadVariable(static_cast<int>(packed & 0xFFFFu), static_cast<int>(packed >> 16),
                             forced);
        if (right == -1) return false;
      }
      if (!CompareCondition(condition.op, left, right)) {
        result = false;
        break;
      }
      if (r.prerequisite == -1 || replies_[static_cast<std::size_t>(r.prerequisite)].processed) {
        result = true;
      } else {
        result = false;
        break;
      }
    }
    if (result && !forced) {
      if (r.onChange && r.lastResult) return false;
      if (r.blockTimeMs != -1) {
        const uint32_t now = platform::TickCountMs();
        if (!r.blocked) {
          r.blockStart = now;
          r.blocked = true;
        } else {
          if (now - r.blockStart.load() >= static_cast<uint32_t>(r.blockTimeMs)) r.blocked = false;
          result = false;
        }
      }
      if (result && r.toggleSlot != -1) {
        if (r.toggleDelayMs == 0) {
          int32_t was = -1;
          frame::CheckedTrunc(exchanger().ReadSlot(r.toggleSlot), was);
          exchanger().WriteSlot(r.toggleSlot, was == 0 ? 1.0 : 0.0);
        } else {
          StartDelayThread(item);
          Pause(kAfterDelayStartMs);
        }
      }
    }
    r.lastResult = result;
    return result;
  } catch (...) {
    return false;
  }
}

void CCrewSounds::StartDelayThread(int item) {
  CrewReply& r = replies_[static_cast<std::size_t>(item)];
  const auto delayMs = static_cast<uint32_t>(r.toggleDelayMs);
  const int slot = r.toggleSlot;
  // The entry is taken and the thread stored in it under the lock, before the thread can end.
  std::lock_guard guard(delayMutex_);
  for (auto& entry : delayThreads_) {
    if (entry != nullptr && !entry->Ended()) continue;
    entry.reset();
    r.waiting = true;
    entry = platform::Thread::Start(
        [this, item, delayMs, slot] { ReplyDelayThread(item, delayMs, slot); });
    if (entry == nullptr) r.waiting = false;
    return;
  }
}

void CCrewSounds::ReplyDelayThread(int item, uint32_t delayMs, int slot) {
  const uint32_t start = platform::TickCountMs();
  const platform::Event* stops[] = {&stopEvent(), &rearmSignal_};
  while (!DelayStopped()) {
    if (platform::TickCountMs() - start > delayMs) {
      const int was = ReadSlotRetry(slot);
      WriteSlotRetry(slot, was == 0 ? 1 : 0);
      break;
    }
    platform::WaitAny(stops, 2, kDelayPollMs);
  }
  replies_[static_cast<std::size_t>(item)].waiting = false;
}

void CCrewSounds::CrewRearm() {
  // Pending inversions end without inverting; the object's own stop stays as it is.
  rearmSignal_.Set();
  {
    std::lock_guard guard(delayMutex_);
    for (auto& entry : delayThreads_) {
      if (entry == nullptr) continue;
      if (entry->Join(kRearmJoinMs)) entry.reset();
    }
  }
  for (int i = 0; i < count_; ++i) {
    if (!EvaluateReply(i, true)) replies_[static_cast<std::size_t>(i)].processed = false;
  }
  rearmSignal_.Reset();
  RearmRequest = false;
}

void CCrewSounds::PlayItem(int item) {
  if (item < 0 || item >= count_) return;
  const CrewReply& r = replies_[static_cast<std::size_t>(item)];
  if (speaking_ != nullptr) speaking_->Reset();
  if (CrewFileExists(r.wave)) {
    WavePlayRequest request;
    std::snprintf(request.path, sizeof request.path, "%s", r.wave);
    request.level = volume();
    PlayWaveFileWait(request, &stopEvent(), &playback_);
  }
  if (speaking_ != nullptr) speaking_->Set();
  if (r.pauseMs >= static_cast<int32_t>(kMinPauseMs)) Pause(static_cast<uint32_t>(r.pauseMs));
}

int CCrewSounds::SaveState(frame::ISaveLoadS* service) {
  if (service == nullptr) return 0;
  frame::SaveStateKey(service, "CrewnReplicsCount", kCountRange, count_);
  for (int i = 0; i < count_; ++i) {
    const CrewReply& r = replies_[static_cast<std::size_t>(i)];
    frame::SaveStateKey(service, SavedKey(i, "blHasBeenProcessed"), frame::kSwitch,
                        r.processed ? 1.0 : 0.0);
    frame::SaveStateKey(service, SavedKey(i, "nBlockTimeCounter"), frame::kWord,
                        static_cast<double>(r.blockStart.load()));
    frame::SaveStateKey(service, SavedKey(i, "blBlocked"), frame::kSwitch, r.blocked ? 1.0 : 0.0);
    frame::SaveStateKey(service, SavedKey(i, "blWaitForVar"), frame::kSwitch,
                        r.waiting ? 1.0 : 0.0);
    frame::SaveStateKey(service, SavedKey(i, "pConditionsFlags"), frame::kSwitch,
                        r.lastResult ? 1.0 : 0.0);
  }
  return 0;
}

int CCrewSounds::LoadState(frame::ISaveLoadS* service) {
  if (service == nullptr) return 0;
  // Of a file saved with more call-outs than are loaded now, the loaded ones.
  int32_t stored = 0;
  frame::RestoreStateKey(service, {"CrewnReplicsCount", kCountRange}, stored);
  const int n = std::min<int32_t>(stored, count_);
  for (int i = 0; i < n; ++i) {
    CrewReply& r = replies_[static_cast<std::size_t>(i)];
    auto flag = [&](const char* name, std::atomic<bool>& out) {
      double v = 0.0;
      if (frame::RestoreStateValue(service, SavedKey(i, name), frame::kSwitch, v)) out = v != 0.0;
    };
    flag("blHasBeenProcessed", r.processed);
    double start = 0.0;
    if (frame::RestoreStateValue(service, SavedKey(i, "nBlockTimeCounter"), frame::kWord, start)) {
      r.blockStart = static_cast<uint32_t>(start);
    }
    flag("blBlocked", r.blocked);
    // No delay thread survives a load, so a saved waiting flag is read and restored as 0 (a
    // call-out left waiting would never fire again); only a delay thread of this load sets it.
    std::atomic<bool> savedWaiting{false};
    flag("blWaitForVar", savedWaiting);
    flag("pConditionsFlags", r.lastResult);
  }
  return 0;
}

}  // namespace soundgauge
