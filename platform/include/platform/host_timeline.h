// Services that a simulator stand-in gives the platform layer for module threads: the timeline
// on which their sleeps and timed waits run, and the keyboard that feeds keyboard hooks.
//
// A host executable that gives them exports the C function VkHostTimelineGet beside
// VkHostHooksGet (host_hooks.h); the platform layer looks it up once. The real simulator exports
// none, and the operating system answers there.
#pragma once

#include <cstdint>

extern "C" {

struct VkHostTimeline {
  uint32_t version;  // kVkHostTimelineVersion
  // A module thread is about to start (called by its starter) and has ended (called by itself).
  void (*thread_begin)();
  void (*thread_end)();
  // The lock over every wait and wake below.
  void (*lock)();
  void (*unlock)();
  // With the lock held: blocks until `wake`, until the host's millisecond clock (tick_ms of the
  // host hooks) reaches `deadline` (when `timed` is non-zero), or, when `real_ms` is non-zero,
  // until that many real milliseconds have passed; returns with the lock held. A thread waiting
  // here counts as settled.
  void (*wait)(uint32_t deadline, int32_t timed, uint32_t real_ms);
  // With the lock held: wakes every waiter (an event was set).
  void (*wake)();
  // Keyboard hooks of the calling module: the host calls `proc` (code, virtual key, message
  // word) with the keys it presses. Handles are opaque; null on failure.
  void* (*keyboard_hook_add)(intptr_t (*proc)(int32_t code, uintptr_t key, intptr_t flags));
  int32_t (*keyboard_hook_remove)(void* hook);
  // The next hook's answer for a call that a hook passes on.
  intptr_t (*keyboard_hook_next)(void* hook, int32_t code, uintptr_t key, intptr_t flags);
  // GetKeyState: the top bit set while the key is down.
  int16_t (*key_state)(int32_t virtual_key);
};

typedef const VkHostTimeline* (*VkHostTimelineGetFn)();

}  // extern "C"

inline constexpr uint32_t kVkHostTimelineVersion = 1;

namespace platform {
// The host's timeline, or null when it gives none. Looked up once.
const VkHostTimeline* HostTimeline();
}  // namespace platform
