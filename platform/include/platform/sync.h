// A lock and a condition for the threads of one process, for the waits of module threads and of
// the host that settles them.
//
// On Win32 they are the system's slim reader/writer lock and condition variable: neither asks the
// kernel anything while uncontended, and a wait or wake that must block goes through the
// system's keyed waits, which wine serves in the process (on futexes) instead of with a round trip
// to its server per lock, unlock and wake, as the C++ runtime's mutex and condition (mingw's
// thread library) cost there. Elsewhere they are the C++ runtime's, which ThreadSanitizer knows.
#pragma once

#include <cstdint>
#include <mutex>

#if !defined(_WIN32)
#include <condition_variable>
#endif

namespace platform {

// A plain exclusive lock (Lockable, for std::unique_lock and std::lock_guard). Not recursive.
class Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

#if defined(_WIN32)
  void lock();
  void unlock();
  bool try_lock();
#else
  void lock() { mutex_.lock(); }
  void unlock() { mutex_.unlock(); }
  bool try_lock() { return mutex_.try_lock(); }
#endif

 private:
  friend class Condition;
#if defined(_WIN32)
  alignas(void*) unsigned char lock_[sizeof(void*)] = {};  // an SRWLOCK, initially free
#else
  std::mutex mutex_;
#endif
};

// Waits with a Mutex held; wakes may be spurious, so every wait tests its condition again.
class Condition {
 public:
  Condition() = default;
  Condition(const Condition&) = delete;
  Condition& operator=(const Condition&) = delete;

  // Releases the lock while waiting for a wake; returns with it held again.
  void Wait(std::unique_lock<Mutex>& lock);
  // The same for at most `ms` milliseconds: false when the time ran out.
  bool WaitFor(std::unique_lock<Mutex>& lock, uint32_t ms);
  void NotifyAll();

 private:
#if defined(_WIN32)
  alignas(void*) unsigned char condition_[sizeof(void*)] = {};  // a CONDITION_VARIABLE
#else
  std::condition_variable condition_;
#endif
};

}  // namespace platform
