// This test program as the host of the module's sounds: it exports the platform's host hooks
// with a clock the tests move and a software sound device whose buffers the tests read, so the
// sound bank runs as it does in the simulator, in simulated time, on every build.
#pragma once

#include <string>
#include <vector>

#include "platform/software_audio.h"

namespace engsystems::test {

platform::SoftwareAudio& TestAudio();
// Moves the clock the sounds play by.
void AdvanceSeconds(double seconds);
// The device refuses to open, as on a machine without a sound card.
void SetAudioRefused(bool refused);

}  // namespace engsystems::test
