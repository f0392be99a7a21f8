// The lock and the condition of sync.h on Win32: a slim reader/writer lock and a condition
// variable of the system.
#include "platform/sync.h"

#include "windows_api.h"

namespace platform {

namespace {

// Both system objects are one pointer-sized word that starts at zero (SRWLOCK_INIT,
// CONDITION_VARIABLE_INIT); only the system's functions touch them.
static_assert(sizeof(SRWLOCK) == sizeof(void*) && sizeof(CONDITION_VARIABLE) == sizeof(void*));

SRWLOCK* Srw(unsigned char* word) { return reinterpret_cast<SRWLOCK*>(word); }
CONDITION_VARIABLE* Cv(unsigned char* word) { return reinterpret_cast<CONDITION_VARIABLE*>(word); }

}  // namespace

void Mutex::lock() { ::AcquireSRWLockExclusive(Srw(lock_)); }

void Mutex::unlock() { ::ReleaseSRWLockExclusive(Srw(lock_)); }

bool Mutex::try_lock() { return ::TryAcquireSRWLockExclusive(Srw(lock_)) != 0; }

void Condition::Wait(std::unique_lock<Mutex>& lock) {
  ::SleepConditionVariableSRW(Cv(condition_), Srw(lock.mutex()->lock_), INFINITE, 0);
}

bool Condition::WaitFor(std::unique_lock<Mutex>& lock, uint32_t ms) {
  // INFINITE is 0xFFFFFFFF: a wait that long is one millisecond shorter.
  const DWORD limit = ms == INFINITE ? INFINITE - 1 : ms;
  if (::SleepConditionVariableSRW(Cv(condition_), Srw(lock.mutex()->lock_), limit, 0)) return true;
  return ::GetLastError() != ERROR_TIMEOUT;
}

void Condition::NotifyAll() { ::WakeAllConditionVariable(Cv(condition_)); }

}  // namespace platform
