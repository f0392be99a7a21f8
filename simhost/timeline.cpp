#include "timeline.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <mutex>
#include <vector>

#include "clock_hooks.h"
#include "frame/exchanger.h"
#include "platform/host_hooks.h"
#include "platform/host_timeline.h"
#include "platform/shared_memory.h"
#include "platform/sync.h"
#include "simhost/host.h"

// Exported from the host executable beside VkHostHooksGet.
extern "C"
#if defined(_WIN32)
    __declspec(dllexport)
#else
    __attribute__((visibility("default")))
#endif
        const VkHostTimeline* VkHostTimelineGet();
extern "C" const VkHostHooks* VkHostHooksGet();

namespace simhost {
namespace {

using Clock = std::chrono::steady_clock;

// One module thread in a wait: its deadline on the host's millisecond clock (when timed),
// whether a wake has released it, and the condition on which it alone waits.
struct Waiter {
  uint32_t deadline = 0;
  bool timed = false;
  bool woken = false;
  platform::Condition wakeUp;
};

// The timeline: one lock over every module thread's wait. An event changing releases every
// waiter, the clocks moving only the timed waiters whose deadline has come (a thread waiting for
// an event alone has nothing to test then). A released waiter leaves its wait, tests its
// condition again and counts as waiting once it waits again, so a settle never mistakes a woken
// thread for a waiting one. Each waiter has a condition of its own, so a release wakes only the
// threads it releases, and the settling host is woken only once every thread waits: every wake
// is a switch between threads, which costs far more under wine than natively. The lock and
// conditions are the platform's (sync.h): on Win32 the system's, which hand a wake from thread
// to thread without a round trip to wine's server.
struct Timeline {
  platform::Mutex mutex;
  platform::Condition settled;  // the settling host
  int running = 0;
  int waiting = 0;                // waiters not yet released
  std::vector<Waiter*> waiters;   // every wait in progress
};

Timeline& TheTimeline() {
  static Timeline timeline;
  return timeline;
}

// The lock is taken and left across calls (lock, wait, unlock), so each thread notes whether it
// holds it. The note is a plain flag: a thread-local object with a destructor would be destroyed
// at the thread's end, and with the Windows toolchain's emulated thread storage that can happen
// after the storage itself was freed (the module threads end in another module's runtime).
thread_local bool tHeld = false;

uint32_t NowMs() {
  const VkHostHooks* hooks = VkHostHooksGet();
  return hooks->tick_ms != nullptr ? hooks->tick_ms() : 0;
}

void ThreadBegin() {
  Timeline& t = TheTimeline();
  std::lock_guard guard(t.mutex);
  ++t.running;
}

// With the lock held: wakes the settling host once every running thread waits.
void NotifyIfSettledLocked(Timeline& t) {
  if (t.waiting >= t.running) t.settled.NotifyAll();
}

void ThreadEnd() {
  Timeline& t = TheTimeline();
  std::lock_guard guard(t.mutex);
  --t.running;
  NotifyIfSettledLocked(t);
}

void Lock() {
  TheTimeline().mutex.lock();
  tHeld = true;
}

void Unlock() {
  if (!tHeld) return;
  tHeld = false;
  TheTimeline().mutex.unlock();
}

bool Reached(uint32_t now, uint32_t deadline) { return static_cast<int32_t>(now - deadline) >= 0; }

// Real milliseconds from now until `end`, rounded up; 0 once it has passed.
uint32_t MillisecondsUntil(Clock::time_point end) {
  const Clock::time_point now = Clock::now();
  if (now >= end) return 0;
  return static_cast<uint32_t>(std::chrono::ceil<std::chrono::milliseconds>(end - now).count());
}

void Wait(uint32_t deadline, int32_t timed, uint32_t realMs) {
  Timeline& t = TheTimeline();
  if (!tHeld) return;
  // The lock the caller holds, for the condition's waits; still held when this returns.
  std::unique_lock<platform::Mutex> held(t.mutex, std::adopt_lock);
  Waiter self;
  self.deadline = deadline;
  self.timed = timed != 0;
  t.waiters.push_back(&self);
  ++t.waiting;
  NotifyIfSettledLocked(t);
  const Clock::time_point realEnd = Clock::now() + std::chrono::milliseconds(realMs);
  auto over = [&] { return self.woken || (self.timed && Reached(NowMs(), deadline)); };
  while (!over()) {
    if (realMs != 0) {
      const uint32_t left = MillisecondsUntil(realEnd);
      if (left == 0 || !self.wakeUp.WaitFor(held, left)) break;
    } else {
      self.wakeUp.Wait(held);
    }
  }
  if (!self.woken) --t.waiting;
  t.waiters.erase(std::find(t.waiters.begin(), t.waiters.end(), &self));
  held.release();
}

// Releases the waiters that `due` selects; true when it released any.
template <typename Due>
bool ReleaseLocked(Due due) {
  Timeline& t = TheTimeline();
  bool any = false;
  for (Waiter* w : t.waiters) {
    if (w->woken || !due(*w)) continue;
    w->woken = true;
    --t.waiting;
    w->wakeUp.NotifyAll();
    any = true;
  }
  return any;
}

// An event changed: every waiter tests its condition again.
void WakeLocked() {
  ReleaseLocked([](const Waiter&) { return true; });
}

// ---- keyboard -----------------------------------------------------------------------------------

using HookProc = intptr_t (*)(int32_t, uintptr_t, intptr_t);

struct Keyboard {
  std::mutex mutex;
  std::vector<std::pair<int*, HookProc>> hooks;  // newest first; the handle is the key
  std::array<std::atomic<bool>, 256> down{};
};

Keyboard& TheKeyboard() {
  static Keyboard keyboard;
  return keyboard;
}

void* HookAdd(HookProc proc) {
  if (proc == nullptr) return nullptr;
  Keyboard& k = TheKeyboard();
  std::lock_guard guard(k.mutex);
  int* handle = new int(0);
  k.hooks.insert(k.hooks.begin(), {handle, proc});
  return handle;
}

int32_t HookRemove(void* hook) {
  Keyboard& k = TheKeyboard();
  std::lock_guard guard(k.mutex);
  auto it =
      std::find_if(k.hooks.begin(), k.hooks.end(), [&](const auto& h) { return h.first == hook; });
  if (it == k.hooks.end()) return 0;
  delete it->first;
  k.hooks.erase(it);
  return 1;
}

// The hook after `hook` in the chain (the first one for null); null at the end.
HookProc NextHook(void* hook, void** next) {
  Keyboard& k = TheKeyboard();
  std::lock_guard guard(k.mutex);
  auto it = k.hooks.begin();
  if (hook != nullptr) {
    it = std::find_if(k.hooks.begin(), k.hooks.end(),
                      [&](const auto& h) { return h.first == hook; });
    if (it != k.hooks.end()) ++it;
  }
  if (it == k.hooks.end()) return nullptr;
  *next = it->first;
  return it->second;
}

intptr_t HookNext(void* hook, int32_t code, uintptr_t key, intptr_t flags) {
  void* next = nullptr;
  HookProc proc = NextHook(hook, &next);
  return proc != nullptr ? proc(code, key, flags) : 0;
}

int16_t KeyState(int32_t virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  return TheKeyboard().down[static_cast<std::size_t>(virtualKey)].load()
             ? static_cast<int16_t>(0x8000 - 0x10000)
             : 0;
}

// One key changing: its state, then the chain from its newest hook. The message word carries a
// repeat count of 1, and for a key going up the previous-state and transition bits.
void SendKeyChange(int virtualKey, bool goingDown) {
  TheKeyboard().down[static_cast<std::size_t>(virtualKey)] = goingDown;
  const uint32_t word = goingDown ? 1u : 0xC0000001u;
  HookNext(nullptr, 0, static_cast<uintptr_t>(virtualKey),
           static_cast<intptr_t>(static_cast<int32_t>(word)));
}

const VkHostTimeline kTimeline = {
    kVkHostTimelineVersion,
    ThreadBegin,
    ThreadEnd,
    Lock,
    Unlock,
    Wait,
    WakeLocked,
    HookAdd,
    HookRemove,
    HookNext,
    KeyState,
};

}  // namespace

void WakeTimeline() {
  Timeline& t = TheTimeline();
  std::lock_guard guard(t.mutex);
  WakeLocked();
}

void WakeTimelineClock() {
  Timeline& t = TheTimeline();
  std::lock_guard guard(t.mutex);
  const uint32_t now = NowMs();
  ReleaseLocked([now](const Waiter& w) { return w.timed && Reached(now, w.deadline); });
}

bool SettleTimeline(uint32_t realMs) {
  Timeline& t = TheTimeline();
  std::unique_lock lock(t.mutex);
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(realMs);
  while (t.waiting < t.running) {
    const uint32_t left = MillisecondsUntil(end);
    if (left == 0) return false;
    t.settled.WaitFor(lock, left);
  }
  return true;
}

void StepTimeline(uint32_t spanMs, uint32_t settleMs) {
  const uint32_t from = NowMs();
  uint32_t stepped = 0;
  for (;;) {
    // The earliest deadline of a waiting thread that lies inside the span, if any.
    uint32_t next = spanMs;
    {
      Timeline& t = TheTimeline();
      std::lock_guard guard(t.mutex);
      for (const Waiter* w : t.waiters) {
        if (!w->timed || w->woken) continue;
        const uint32_t offset = w->deadline - from;
        if (offset > stepped && offset < next) next = offset;
      }
    }
    if (next >= spanMs) return;
    stepped = next;
    SetHookStep(stepped);
    SettleTimeline(settleMs);
  }
}

int TimelineThreads() {
  Timeline& t = TheTimeline();
  std::lock_guard guard(t.mutex);
  return t.running;
}

void KeepTimelineExported() {
  volatile auto keep = &VkHostTimelineGet;
  (void)keep;
}

int VirtualKeyOf(const std::string& name) {
  std::string n;
  for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (n == "ctrl" || n == "control") return 0x11;
  if (n == "shift") return 0x10;
  if (n == "alt") return 0x12;
  if (n == "space") return 0x20;
  if (n == "enter" || n == "return") return 0x0D;
  if (n == "esc" || n == "escape") return 0x1B;
  if (n == "tab") return 0x09;
  if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0]))) {
    return std::toupper(static_cast<unsigned char>(n[0]));
  }
  if (n.size() >= 2 && n[0] == 'f' && n.size() <= 3 &&
      std::all_of(n.begin() + 1, n.end(), [](char c) { return std::isdigit(c) != 0; })) {
    const int f = std::stoi(n.substr(1));
    if (f >= 1 && f <= 24) return 0x6F + f;
  }
  if (n.size() > 2 && n.size() <= 4 && n[0] == '0' && n[1] == 'x' &&
      std::all_of(n.begin() + 2, n.end(), [](char c) { return std::isxdigit(c) != 0; })) {
    const int v = std::stoi(n.substr(2), nullptr, 16);
    if (v > 0 && v < 256) return v;
  }
  return -1;
}

bool PressKeyCombo(const std::string& combo, std::string* error) {
  std::vector<int> keys;
  std::size_t start = 0;
  for (;;) {
    const std::size_t plus = combo.find('+', start);
    const std::string name = combo.substr(start, plus == std::string::npos ? plus : plus - start);
    const int key = VirtualKeyOf(name);
    if (key < 0) {
      if (error != nullptr) *error = "no key named '" + name + "' in " + combo;
      return false;
    }
    keys.push_back(key);
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  for (int key : keys) SendKeyChange(key, true);
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) SendKeyChange(*it, false);
  return true;
}

}  // namespace simhost

extern "C" const VkHostTimeline* VkHostTimelineGet() { return &simhost::kTimeline; }

// ---- Host: module threads and the keyboard ------------------------------------------------------

namespace simhost {

namespace {
constexpr uint32_t kSettleLimitMs = 10000;
}  // namespace

bool Host::Settle(std::string* error) {
  if (SettleTimeline(kSettleLimitMs)) return true;
  if (error != nullptr) {
    *error = "module threads still running after " + std::to_string(kSettleLimitMs / 1000) +
             " s (" + std::to_string(TimelineThreads()) + " started)";
  }
  return false;
}

bool Host::PressKeys(const std::string& combo, std::string* error) {
  return PressKeyCombo(combo, error);
}

int Host::EventState(const std::string& name) const {
  auto event = platform::NamedEvent::OpenExisting(frame::SharedObjectName(name));
  if (event == nullptr) return -1;
  return event->IsSignalled() ? 1 : 0;
}

}  // namespace simhost
