// The crew call-outs: up to 222 call-outs from "Gauges\crewvoices.ini", each a wave with
// conditions on the aircraft state. A watcher thread tests them every 20 ms while enabled and
// says those that hold, one after another; disabled or without call-outs it waits for the enabling
// without a timer. The 20 ms sampling stays: what the conditions read (exchanger slots, the
// simulator's variables) changes without any signal, and a change is to be heard at the next
// step. A call-out can wait for another to have been said, be blocked for a time after it fired,
// repeat or fire only on a change, and invert an exchanger slot at once or after a delay (a delay
// thread per call-out). While one plays the named event "$$$___COMMONSPEAKINGEVENT___$$$" is
// reset. Ctrl+Shift+R re-arms the call-outs whose conditions no longer hold.
//
// Read from other systems: the condition variables (base_sound.h); the keyboard (Ctrl, Shift,
// R). Owned: the call-outs' state, `RearmRequest`. Published: the speaking event; slot
// inversions of the slots the file names (0..115); saved keys "CrewnReplicsCount" and
// "CrewR<i>_blHasBeenProcessed", "_nBlockTimeCounter", "_blBlocked", "_blWaitForVar",
// "_pConditionsFlags".
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "base_sound.h"
#include "crew_wave.h"
#include "frame/module_local.h"
#include "platform/shared_memory.h"
#include "platform/threads.h"

namespace VK_MODULE_LOCAL soundgauge {

inline constexpr int kMaxReplies = 222;
inline constexpr std::size_t kReplyLineSize = 1024;
inline constexpr uint32_t kWatcherSleepMs = 20;
inline constexpr uint32_t kDelayPollMs = 100;
inline constexpr uint32_t kAfterDelayStartMs = 100;
inline constexpr uint32_t kMinPauseMs = 20;
inline constexpr uint32_t kDelayJoinMs = 3000;
inline constexpr uint32_t kRearmJoinMs = 10000;
inline constexpr uint32_t kWatcherJoinMs = 30000;
inline constexpr int kRearmKey = 82;  // R
inline constexpr char kSpeakingEventName[] = "$$$___COMMONSPEAKINGEVENT___$$$";

// Set by the keyboard hook, served and cleared by the watcher.
extern std::atomic<bool> RearmRequest;

struct CrewReply {
  // From the line, fixed once loaded.
  int32_t number = 0;
  int32_t prerequisite = -1;  // index of a loaded call-out, or -1
  int32_t pauseMs = 0;
  char wave[kPathSize] = {};
  CheckCondition conditions[kMaxConditions] = {};
  int32_t conditionCount = 0;
  bool repeat = false;
  int32_t toggleSlot = -1;  // 0..115, or -1
  int32_t toggleDelayMs = 0;
  int32_t blockTimeMs = -1;
  bool onChange = false;
  // What the threads and the listeners share.
  std::atomic<bool> processed{false};
  std::atomic<uint32_t> blockStart{0};
  std::atomic<bool> blocked{false};
  std::atomic<bool> waiting{false};
  std::atomic<bool> lastResult{false};
};

// Reads one line of the file into the call-out's fixed fields: ten fields split at "|", empty
// fields skipped (so later ones move forward); numeric fields missing at the end mean none
// (prerequisite, block time and toggle slot -1, the others 0); fewer than three fields give no
// conditions; a toggle slot outside 0..115 inverts nothing; a wave path that does not fit leaves
// the call-out silent. The prerequisite is checked against the loaded call-outs by the loader.
void ParseReplyLine(std::string_view line, std::string_view waveFolder, CrewReply* reply);

// Reads the call-outs of the file into `replies` (room for kMaxReplies): section "Replics", keys
// "Point1" to "Point222" in order, up to the first that is missing or reads "$"; the count read.
int LoadReplyFile(const char* iniPath, std::string_view waveFolder, CrewReply* replies);

class CCrewSounds final : public CBaseSoundClass {
 public:
  explicit CCrewSounds(const char* relativeIniPath);
  ~CCrewSounds();

  // Enabling wakes the watcher from its idle wait.
  void SetEnabled(bool enabled) {
    if (enabled_.exchange(enabled) != enabled && enabled) wanted_.Set();
  }
  bool IsEnabled() const { return enabled_.load(); }

  void PlayItem(int item) override;
  int SaveState(frame::ISaveLoadS* service) override;
  int LoadState(frame::ISaveLoadS* service) override;
  void LoadItems() override;
  void ReadConfig() override {}
  void SpeakerIndex(int*, const char*) override {}

  bool EvaluateReply(int item, bool forced);
  void CrewRearm();

  int count() const { return count_; }
  const CrewReply& reply(int item) const { return replies_[static_cast<std::size_t>(item)]; }
  int lingeringPlaybacks() { return playback_.count(); }

 private:
  void Watcher();
  // The watcher has nothing to test while disabled or without call-outs: it waits for the
  // object to be enabled or stopped, then for the next step of its 20 ms grid (the steps run
  // from `*gridMs`, when its last pause began), so a pass falls exactly where the polling loop's
  // would have. False when the object stops.
  bool IdleUntilWanted(uint32_t* gridMs);
  void StartDelayThread(int item);
  void ReplyDelayThread(int item, uint32_t delayMs, int slot);
  // A delay thread's stop test: the object stops, or a re-arm ends pending inversions.
  bool DelayStopped() const { return Stopped() || rearmSignal_.IsSignalled(); }
  void Pause(uint32_t ms) const { stopEvent().Wait(ms); }

  std::array<CrewReply, kMaxReplies> replies_;
  int count_ = 0;
  std::atomic<bool> enabled_{false};
  platform::Event wanted_{false};  // set when the object is enabled
  std::unique_ptr<platform::NamedEvent> speaking_;
  platform::Event rearmSignal_{false};
  std::mutex delayMutex_;  // the delay-thread entries
  std::array<std::unique_ptr<platform::Thread>, kMaxReplies> delayThreads_;
  PlaybackThreads playback_;
  void* hook_ = nullptr;
  std::unique_ptr<platform::Thread> watcher_;
};

}  // namespace soundgauge
