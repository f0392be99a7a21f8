// The lock and the condition of sync.h on POSIX: the C++ runtime's.
#include "platform/sync.h"

#include <chrono>

namespace platform {

void Condition::Wait(std::unique_lock<Mutex>& lock) {
  // The runtime's condition takes the runtime's lock: the one inside Mutex, held by `lock`.
  std::unique_lock<std::mutex> inner(lock.mutex()->mutex_, std::adopt_lock);
  condition_.wait(inner);
  inner.release();
}

bool Condition::WaitFor(std::unique_lock<Mutex>& lock, uint32_t ms) {
  std::unique_lock<std::mutex> inner(lock.mutex()->mutex_, std::adopt_lock);
  const bool woken =
      condition_.wait_for(inner, std::chrono::milliseconds(ms)) == std::cv_status::no_timeout;
  inner.release();
  return woken;
}

void Condition::NotifyAll() { condition_.notify_all(); }

}  // namespace platform
