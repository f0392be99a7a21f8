// Threads, unnamed events, sleeps and timed waits, all on the platform clock (clock.h).
//
// A host that gives the timeline hooks (host_hooks.h, version 3) drives every wait: a sleep or a
// timed wait ends when the host's millisecond clock reaches its deadline or an event is set, and
// the host can tell when every module thread waits (its `settle`). Otherwise the system's clock
// and the C++ runtime's threads answer.
//
// A thread is never killed: Join waits a bounded time, and a thread that has not ended by then
// goes on alone and is joined when it ends, if its Thread object still exists, or left to end by
// itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

inline constexpr uint32_t kWaitForever = 0xFFFFFFFF;

// An unnamed manual-reset event (CreateEvent without a name).
class Event {
 public:
  explicit Event(bool signalled = false);
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Set();
  void Reset();
  bool IsSignalled() const;  // a zero-time wait
  // True when the event is signalled within `ms` milliseconds (kWaitForever: no limit).
  bool Wait(uint32_t ms) const;

  struct Impl;

 private:
  friend int WaitAny(const Event* const* events, int count, uint32_t ms);
  std::unique_ptr<Impl> impl_;
};

// Waits until one of the events is signalled or `ms` passed: the index of the first signalled
// event (in the order given), or -1 on time-out. Null entries are ignored.
int WaitAny(const Event* const* events, int count, uint32_t ms);

// Sleeps `ms` milliseconds on the platform clock (0 gives the processor away once).
void SleepMs(uint32_t ms);

class Thread {
 public:
  // Starts `body` on a new thread; null when no thread can be started.
  static std::unique_ptr<Thread> Start(std::function<void()> body);
  // Joins the thread when it has ended; one still running goes on alone.
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Waits at most `ms` milliseconds for the thread to end; true when it has ended (and is
  // joined). A host's timeline bounds this wait in real time too, so a thread that can no longer
  // run does not hold its joiner for ever.
  bool Join(uint32_t ms);
  bool Ended() const;

  struct Impl;

 private:
  Thread() = default;
  std::shared_ptr<Impl> impl_;
};

}  // namespace platform
