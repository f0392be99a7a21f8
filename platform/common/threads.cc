// Threads, events, sleeps and timed waits over one wait domain: the host's timeline when the
// host gives one (host_timeline.h), else a lock and condition of this copy of the platform layer
// on the system clock. Every event's state changes under the domain's lock, and every wait
// re-tests its condition after each wake.
#include "platform/threads.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/clock.h"
#include "platform/host_timeline.h"
#include "platform/sync.h"
#include "system.h"

namespace platform {

const VkHostTimeline* HostTimeline() {
  static const VkHostTimeline* const timeline = []() -> const VkHostTimeline* {
    VkHostTimelineGetFn get = detail::FindHostTimelineGetter();
    if (get == nullptr) return nullptr;
    const VkHostTimeline* answer = get();
    if (answer == nullptr || answer->version < 1 || answer->lock == nullptr ||
        answer->unlock == nullptr || answer->wait == nullptr || answer->wake == nullptr ||
        answer->thread_begin == nullptr || answer->thread_end == nullptr) {
      return nullptr;
    }
    return answer;
  }();
  return timeline;
}

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr uint32_t kJoinRealGraceMs = 60000;

// This copy's own lock and condition, for waits without a host timeline.
struct LocalDomain {
  Mutex mutex;
  Condition wakeUp;
};

LocalDomain& Local() {
  static LocalDomain domain;
  return domain;
}

// The domain's lock for one wait or change; waits and wakes are made with it held.
class DomainLock {
 public:
  DomainLock() : timeline_(HostTimeline()) {
    if (timeline_ != nullptr) {
      timeline_->lock();
    } else {
      local_ = std::unique_lock(Local().mutex);
    }
  }
  ~DomainLock() {
    if (timeline_ != nullptr) timeline_->unlock();
  }
  DomainLock(const DomainLock&) = delete;
  DomainLock& operator=(const DomainLock&) = delete;

  bool hosted() const { return timeline_ != nullptr; }

  // Blocks until a wake, the platform clock's `deadline` (when timed) or `realMs` real
  // milliseconds (when not 0); spurious returns are allowed.
  void Block(uint32_t deadline, bool timed, uint32_t realMs) {
    if (timeline_ != nullptr) {
      timeline_->wait(deadline, timed ? 1 : 0, realMs);
      return;
    }
    uint32_t limitMs = realMs;
    if (timed) {
      const uint32_t left = deadline - TickCountMs();
      if (limitMs == 0 || left < limitMs) limitMs = left;
    }
    if (limitMs == 0 && !timed && realMs == 0) {
      Local().wakeUp.Wait(local_);
    } else {
      Local().wakeUp.WaitFor(local_, limitMs == 0 ? 1 : limitMs);
    }
  }

  void WakeAll() {
    if (timeline_ != nullptr) {
      timeline_->wake();
    } else {
      Local().wakeUp.NotifyAll();
    }
  }

 private:
  const VkHostTimeline* timeline_;
  std::unique_lock<Mutex> local_;
};

// Whether the platform clock has reached `deadline` (wrapping at 2^32 ms).
bool Reached(uint32_t deadline) { return static_cast<int32_t>(TickCountMs() - deadline) >= 0; }

// Waits, with the lock held, until `ready` holds or `ms` passed on the platform clock; with
// `realMs` not 0 also at most that many real milliseconds. The last answer of `ready`.
template <typename Ready>
bool WaitLocked(DomainLock& lock, Ready ready, uint32_t ms, uint32_t realMs) {
  if (ready()) return true;
  if (ms == 0) return false;
  const bool timed = ms != kWaitForever;
  const uint32_t deadline = TickCountMs() + ms;
  const SteadyClock::time_point realEnd = SteadyClock::now() + std::chrono::milliseconds(realMs);
  for (;;) {
    if (ready()) return true;
    if (timed && Reached(deadline)) return false;
    uint32_t realLeft = 0;
    if (realMs != 0) {
      const SteadyClock::time_point now = SteadyClock::now();
      if (now >= realEnd) return ready();
      realLeft = static_cast<uint32_t>(
          std::chrono::ceil<std::chrono::milliseconds>(realEnd - now).count());
      if (realLeft == 0) realLeft = 1;
    }
    lock.Block(deadline, timed, realLeft);
  }
}

}  // namespace

// ---- events -------------------------------------------------------------------------------------

struct Event::Impl {
  // Changed only under the domain's lock (so a waiter cannot miss the wake that follows a
  // change); read under it by waits, and without it by IsSignalled, which a module polls many
  // times a tick: a single load answers what the lock would (the state at one instant).
  std::atomic<bool> signalled{false};
};

Event::Event(bool signalled) : impl_(std::make_unique<Impl>()) {
  impl_->signalled.store(signalled, std::memory_order_relaxed);
}

Event::~Event() = default;

void Event::Set() {
  DomainLock lock;
  impl_->signalled.store(true, std::memory_order_release);
  lock.WakeAll();
}

void Event::Reset() {
  DomainLock lock;
  impl_->signalled.store(false, std::memory_order_release);
}

bool Event::IsSignalled() const { return impl_->signalled.load(std::memory_order_acquire); }

bool Event::Wait(uint32_t ms) const {
  DomainLock lock;
  return WaitLocked(
      lock, [this] { return impl_->signalled.load(std::memory_order_relaxed); }, ms, 0);
}

int WaitAny(const Event* const* events, int count, uint32_t ms) {
  DomainLock lock;
  int found = -1;
  auto ready = [&] {
    for (int i = 0; i < count; ++i) {
      if (events[i] != nullptr && events[i]->impl_->signalled.load(std::memory_order_relaxed)) {
        found = i;
        return true;
      }
    }
    return false;
  };
  return WaitLocked(lock, ready, ms, 0) ? found : -1;
}

void SleepMs(uint32_t ms) {
  if (HostTimeline() == nullptr) {
    if (ms == 0) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    return;
  }
  if (ms == 0) {
    std::this_thread::yield();
    return;
  }
  DomainLock lock;
  WaitLocked(
      lock, [] { return false; }, ms, 0);
}

// ---- threads ------------------------------------------------------------------------------------

struct Thread::Impl {
  std::function<void()> body;
  std::thread thread;
  bool ended = false;  // guarded by the domain's lock
  std::mutex joinMutex;
  bool joined = false;  // guarded by joinMutex

  void JoinOnce() {
    std::lock_guard guard(joinMutex);
    if (!joined && thread.joinable()) thread.join();
    joined = true;
  }
};

std::unique_ptr<Thread> Thread::Start(std::function<void()> body) {
  if (!body) return nullptr;
  auto impl = std::make_shared<Impl>();
  impl->body = std::move(body);
  const VkHostTimeline* timeline = HostTimeline();
  // Counted before it runs, so a host that settles never misses it.
  if (timeline != nullptr) timeline->thread_begin();
  try {
    // The thread keeps its state alive while it runs, whatever happens to the Thread object.
    impl->thread = std::thread([state = impl]() {
      try {
        state->body();
      } catch (...) {
        // A thread's failure ends only that thread.
      }
      state->body = nullptr;
      {
        DomainLock lock;
        state->ended = true;
        lock.WakeAll();
      }
      if (const VkHostTimeline* t = HostTimeline()) t->thread_end();
    });
  } catch (...) {
    if (timeline != nullptr) timeline->thread_end();
    return nullptr;
  }
  std::unique_ptr<Thread> thread(new Thread());
  thread->impl_ = std::move(impl);
  return thread;
}

Thread::~Thread() {
  if (!impl_) return;
  if (Ended()) {
    impl_->JoinOnce();
  } else {
    std::lock_guard guard(impl_->joinMutex);
    if (!impl_->joined && impl_->thread.joinable()) impl_->thread.detach();
    impl_->joined = true;
  }
}

bool Thread::Join(uint32_t ms) {
  bool ended;
  {
    DomainLock lock;
    // On a host's timeline a joiner also gives up a minute of real time after its own limit,
    // should the host stop moving its clocks while a thread it waits for can no longer run.
    const uint32_t realMs = lock.hosted() && ms != kWaitForever
                                ? (ms > 0xFFFFFFFFu - kJoinRealGraceMs ? ms : ms + kJoinRealGraceMs)
                                : 0;
    ended = WaitLocked(
        lock, [this] { return impl_->ended; }, ms, realMs);
  }
  if (ended) impl_->JoinOnce();
  return ended;
}

bool Thread::Ended() const {
  DomainLock lock;
  return impl_->ended;
}

}  // namespace platform
