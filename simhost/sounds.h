// What the modules play: the stand-in gives every module the sound device of its host hooks, a
// software device (platform/software_audio.h) on the stand-in's timeline. A buffer keeps its state
// in simulated time, so a sound that does not loop stops after its length; a scenario asks for
// sounds by the wave file's name, and everything played can be mixed into a wave file.
#pragma once

#include <cstdint>

namespace simhost {

// The open_audio hook of the host hooks: the current host's device for the calling module.
int32_t HookOpenAudio(void* window, uint32_t cooperativeLevel, void** device);

}  // namespace simhost
