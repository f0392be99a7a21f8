// The host's lock: recursive (a service that holds it may call a helper that takes it again), and
// cheap when nobody else holds it, as the modules' calls into the host take it some hundreds of
// times a tick: one compare-exchange to take it and one exchange to let it go. A thread that finds
// it held waits on the lock word (std::atomic::wait) until the holder lets it go.
#pragma once

#include <atomic>

namespace simhost {

class HostLock {
 public:
  HostLock() = default;
  HostLock(const HostLock&) = delete;
  HostLock& operator=(const HostLock&) = delete;

  void lock() {
    const void* self = Self();
    // Only this thread ever stores itself as the owner, so reading itself there means it holds
    // the lock already.
    if (owner_.load(std::memory_order_relaxed) == self) {
      ++depth_;
      return;
    }
    int expected = kFree;
    if (!word_.compare_exchange_strong(expected, kHeld, std::memory_order_acquire,
                                       std::memory_order_relaxed)) {
      LockContended();
    }
    owner_.store(self, std::memory_order_relaxed);
    depth_ = 1;
  }

  void unlock() {
    if (--depth_ != 0) return;
    owner_.store(nullptr, std::memory_order_relaxed);
    if (word_.exchange(kFree, std::memory_order_release) == kWaitedFor) word_.notify_one();
  }

 private:
  static constexpr int kFree = 0;
  static constexpr int kHeld = 1;
  static constexpr int kWaitedFor = 2;  // held, and a thread may be waiting for it

  void LockContended() {
    // Marked as waited for, so the holder wakes a waiter when it lets the lock go; taking it
    // this way keeps the mark, which costs at most one needless wake.
    while (word_.exchange(kWaitedFor, std::memory_order_acquire) != kFree) {
      word_.wait(kWaitedFor, std::memory_order_relaxed);
    }
  }

  // A per-thread address that tells threads apart.
  static const void* Self() {
    static thread_local char tag;
    return &tag;
  }

  std::atomic<int> word_{kFree};
  std::atomic<const void*> owner_{nullptr};
  unsigned depth_ = 0;  // read and written by the holder only
};

}  // namespace simhost
