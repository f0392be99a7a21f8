// Autopilot warnings and alerts: the requests the cockpit sounds play (the warnings join
// later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern int32_t AbsuSirenRequest;      // not saved: descent siren, >= 1 sounds
extern int32_t AbsuSiren2Request;     // not saved: take-off configuration siren
extern int32_t AbsuSpeakerRequest;    // not saved: loudspeaker alerts, >= 1 sounds
extern int32_t AbsuSpeaker2Request1;  // not saved: event chimes, >= 1 sounds
extern int32_t AbsuSpeaker2Request2;  // not saved: fuel warning, 1 sounds
extern int32_t AbsuSpeaker2Request3;  // not saved: speed warning, 1 sounds

// ---- published: none until the model lands (published names are given above).

extern int32_t AbsuSpeakerTicks;  // loudspeaker alert countdown, ticks

}  // namespace navcomplex
