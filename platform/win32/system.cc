// Win32 answers for the host services.
#include "system.h"

#include <vector>

#include "platform/host_hooks.h"
#include "platform/host_timeline.h"
#include "windows_api.h"

namespace platform {

namespace detail {

// Looks the name up among the exports of the main executable, not of this module; the result is
// null when the program exports no such symbol.
VkHostHooksGetFn FindHostHooksGetter() {
  FARPROC symbol = ::GetProcAddress(::GetModuleHandleA(nullptr), "VkHostHooksGet");
  return reinterpret_cast<VkHostHooksGetFn>(reinterpret_cast<void*>(symbol));
}

VkHostTimelineGetFn FindHostTimelineGetter() {
  FARPROC symbol = ::GetProcAddress(::GetModuleHandleA(nullptr), "VkHostTimelineGet");
  return reinterpret_cast<VkHostTimelineGetFn>(reinterpret_cast<void*>(symbol));
}

std::string SystemExecutablePath() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    // When the buffer is too small, the call answers the full buffer size with the name cut. A
    // length equal to the size therefore means "try again", and the buffer doubles from MAX_PATH:
    // 260, 520, … 33280.
    DWORD length = ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return std::string(buffer.data(), length);
    // Once the buffer has reached 32768 and the name still does not fit, an empty string is
    // returned instead of growing further.
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

uint64_t SystemCounter() {
  LARGE_INTEGER value;
  ::QueryPerformanceCounter(&value);
  return static_cast<uint64_t>(value.QuadPart);
}

uint64_t SystemCounterFrequency() {
  LARGE_INTEGER value;
  ::QueryPerformanceFrequency(&value);
  return static_cast<uint64_t>(value.QuadPart);
}

// A 32-bit count of milliseconds, so it wraps after about 49.7 days.
uint32_t SystemTickCountMs() { return ::GetTickCount(); }

void* SystemFindWindow(const char* className) { return ::FindWindowA(className, nullptr); }

}  // namespace detail
}  // namespace platform

namespace platform::detail {

// One keyboard hook per copy of the platform layer (one per module): the system calls the
// trampoline, which has the system's calling convention, and it calls the module's procedure.
namespace {
// The module's procedure and the hook handle are shared by the trampoline and the install and
// remove calls.
intptr_t (*gKeyboardProc)(int32_t, uintptr_t, intptr_t) = nullptr;
HHOOK gKeyboardHook = nullptr;

LRESULT CALLBACK KeyboardTrampoline(int code, WPARAM key, LPARAM flags) {
  // Without a procedure the event is passed straight on down the hook chain.
  if (gKeyboardProc == nullptr) return ::CallNextHookEx(gKeyboardHook, code, key, flags);
  return static_cast<LRESULT>(
      gKeyboardProc(code, static_cast<uintptr_t>(key), static_cast<intptr_t>(flags)));
}
}  // namespace

void* SystemInstallKeyboardHook(intptr_t (*proc)(int32_t, uintptr_t, intptr_t)) {
  // Only one hook is kept at a time: a second install returns null and leaves the first hook in
  // place.
  if (gKeyboardHook != nullptr) return nullptr;
  gKeyboardProc = proc;
  // Installed for the calling thread only, which is why the module handle is null.
  gKeyboardHook =
      ::SetWindowsHookExA(WH_KEYBOARD, KeyboardTrampoline, nullptr, ::GetCurrentThreadId());
  // On failure the procedure is cleared as well, so the trampoline never calls a procedure whose
  // hook was not installed.
  if (gKeyboardHook == nullptr) gKeyboardProc = nullptr;
  return gKeyboardHook;
}

bool SystemRemoveKeyboardHook(void* hook) {
  // Only the handle that the install returned is accepted. The state is cleared even if unhooking
  // fails, so a later install is not blocked.
  if (hook == nullptr || hook != gKeyboardHook) return false;
  const bool removed = ::UnhookWindowsHookEx(gKeyboardHook) != 0;
  gKeyboardHook = nullptr;
  gKeyboardProc = nullptr;
  return removed;
}

intptr_t SystemCallNextKeyboardHook(void* hook, int32_t code, uintptr_t key, intptr_t flags) {
  return static_cast<intptr_t>(::CallNextHookEx(
      static_cast<HHOOK>(hook), code, static_cast<WPARAM>(key), static_cast<LPARAM>(flags)));
}

// The high bit of GetKeyState means the key was down, as the calling thread's message input last
// saw it.
bool SystemIsKeyDown(int32_t virtualKey) { return (::GetKeyState(virtualKey) & 0x8000) != 0; }

}  // namespace platform::detail
