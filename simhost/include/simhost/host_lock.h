// The host's lock: recursive (a service that holds it may call a helper that takes it again), and
// cheap when nobody else holds it, as the modules' calls into the host take it some hundreds of
// times a tick: one compare-exchange to take it and one exchange to let it go. A thread that finds
// it held sleeps on a condition variable until the holder lets it go.
//
// Not std::atomic::wait: the Windows toolchain's library implements it with a condition variable
// that its notify signals without taking the waiters' mutex, so a wake that falls between a
// waiter's check of the word and its sleep is lost and the waiter sleeps for ever (it hung the
// stand-in's tests under wine). Here the holder takes the waiters' mutex before it signals, and a
// waiter holds it from its check until it sleeps.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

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
    if (word_.exchange(kFree, std::memory_order_release) == kWaitedFor) WakeOne();
  }

 private:
  static constexpr int kFree = 0;
  static constexpr int kHeld = 1;
  static constexpr int kWaitedFor = 2;  // held, and a thread may be waiting for it

  void LockContended() {
    // Marked as waited for, so the holder wakes a waiter when it lets the lock go; taking it
    // this way keeps the mark, which costs at most one needless wake.
    std::unique_lock<std::mutex> hold(waitMutex_);
    while (word_.exchange(kWaitedFor, std::memory_order_acquire) != kFree) waiters_.wait(hold);
  }

  void WakeOne() {
    // A waiter that saw the lock held is asleep once this mutex is free again.
    { const std::lock_guard<std::mutex> hold(waitMutex_); }
    waiters_.notify_one();
  }

  // A per-thread address that tells threads apart.
  static const void* Self() {
    static thread_local char tag;
    return &tag;
  }

  std::atomic<int> word_{kFree};
  std::atomic<const void*> owner_{nullptr};
  unsigned depth_ = 0;  // read and written by the holder only
  std::mutex waitMutex_;
  std::condition_variable waiters_;
};

}  // namespace simhost
