// A keyboard hook for the calling thread (SetWindowsHookExA with WH_KEYBOARD on Win32) and the
// state of a key (GetKeyState). A host that gives the keyboard hooks (host_hooks.h, version 3)
// feeds the hooks with the keys it presses, on its simulator thread; on POSIX without such a host
// nothing feeds them.
#pragma once

#include <cstdint>

namespace platform {

// A hook procedure: code 0 is an action; `key` is the virtual-key code; `flags` is the key's
// message word (bit 31 set while the key goes up). It answers what CallNextKeyboardHook answered.
using KeyboardHookProc = intptr_t (*)(int32_t code, uintptr_t key, intptr_t flags);

inline constexpr int32_t kHookAction = 0;
inline constexpr intptr_t kKeyUpFlag = static_cast<intptr_t>(0x80000000u);
inline constexpr int32_t kVkShift = 0x10;
inline constexpr int32_t kVkControl = 0x11;
inline constexpr int32_t kVkMenu = 0x12;

// Installs the hook for the calling thread; an opaque handle, or null on failure. One hook per
// module.
void* InstallKeyboardHook(KeyboardHookProc proc);
bool RemoveKeyboardHook(void* hook);
// Passes the call on to the next hook of the chain; its answer.
intptr_t CallNextKeyboardHook(void* hook, int32_t code, uintptr_t key, intptr_t flags);
// Whether the key is down now (the top bit of GetKeyState).
bool IsKeyDown(int32_t virtualKey);

}  // namespace platform
