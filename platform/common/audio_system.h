// What each backend answers for audio when the host gives no hook.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio.h"

namespace platform::detail {

// The system's default sound device on the window (Win32: DirectSound 8; POSIX: the process's
// software device).
int32_t SystemOpenAudioDevice(WindowHandle window, uint32_t cooperativeLevel, AudioDevice** device);
// A resource of the process's executable, copied (POSIX: there are none).
bool SystemFindResource(const char* name, const char* type, std::vector<uint8_t>* bytes);

}  // namespace platform::detail
