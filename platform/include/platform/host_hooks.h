// Services that a simulator stand-in gives the platform layer in place of the operating system.
//
// A host executable that wants to drive the modules' clocks, executable path and window lookup
// exports the C function VkHostHooksGet. The platform layer looks it up once in the host
// executable (dlsym on POSIX, GetProcAddress on the executable on Win32); the real simulator
// exports no such function, so the operating system answers there.
#pragma once

#include <cstdint>

extern "C" {

struct VkHostHooks {
  uint32_t version;  // kVkHostHooksVersion
  // Full path of the host executable with backslash separators, zero-terminated; returns the
  // length written (0: unknown). Null: ask the operating system.
  uint32_t (*executable_path)(char* buffer, uint32_t size);
  // High-resolution counter and its ticks per second. Null: the system counter.
  uint64_t (*counter)();
  uint64_t (*counter_frequency)();
  // Milliseconds since an arbitrary start, wrapping at 2^32. Null: the system tick count.
  uint32_t (*tick_ms)();
  // A window of the given class, any title; null when there is none. Null: ask the system.
  void* (*find_window)(const char* class_name);
  // Version 2 adds the fields below.
  // The host's audio device for a module, in place of the system's: a result code (audio.h),
  // with *device set to a platform::AudioDevice on success. Null: the system's device.
  int32_t (*open_audio)(void* window, uint32_t cooperative_level, void** device);
  // A resource of the host executable by name and type ("WAVE"): its bytes, which stay valid
  // while the host runs, and *size; null when there is none. Null: ask the system.
  const void* (*find_resource)(const char* name, const char* type, uint32_t* size);
};

typedef const VkHostHooks* (*VkHostHooksGetFn)();

}  // extern "C"

inline constexpr uint32_t kVkHostHooksVersion = 2;

namespace platform {
// The hooks of the host executable, or null when it exports none. Looked up once.
const VkHostHooks* HostHooks();
}  // namespace platform
