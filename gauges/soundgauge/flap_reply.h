// The answer to a flap selection: the key-event handler starts a reply thread that looks at the
// flap handle 1.02 s later and writes a reply code for the crew call-outs.
//
// Read from other systems: the key events 0x1003B, 0x1003D, 0x1003F, 0x10041, 0x10043 (flap
// positions 0..4, sent by the engineering module), 0x100A2, 0x100DE, 0x100DF; aircraft variable
// 95 (flap handle index, "number"); token 60 (on ground); slot 74 (the index last seen).
// Owned: `FlapReplyRunning`. Published: slot 85 `XchgFlapsReplyCode` (0..6), slot 74
// `XchgFlapsHandleIndex` (the handle index).
#pragma once

#include <atomic>
#include <cstdint>

#include "frame/module_local.h"

namespace VK_MODULE_LOCAL soundgauge {

inline constexpr int kSlotFlapsHandleIndex = 74;
inline constexpr int kSlotFlapsReplyCode = 85;
inline constexpr uint32_t kAircraftVarFlapsHandleIndex = 95;
inline constexpr uint32_t kTokenOnGround = 60;
inline constexpr uint32_t kFlapReplyDelayMs = 1000;
inline constexpr uint32_t kFlapReplyPollMs = 20;
// The reply looks at the handle on the first poll step after the delay.
inline constexpr uint32_t kFlapReplyWaitMs = kFlapReplyDelayMs + kFlapReplyPollMs;

// Set by the handler when it starts the reply thread, cleared whenever the thread ends or cannot
// start.
extern std::atomic<bool> FlapReplyRunning;

// The reply code for a change of the flap handle index, in the air or on the ground; 0 for every
// pair not in the tables.
int FlapReplyCode(int previousIndex, int newIndex, bool onGround);

bool IsFlapKey(uint32_t eventId);

// The key-event handler: starts the reply for a flap key unless one is pending. Never consumes.
void FlapKeyHandler(uint32_t eventId, uint32_t value, void* userData);
// Registers and unregisters the handler with the simulator (as frame::Shielded<FlapKeyHandler>).
void FlapKeyHandlerInstall();
void FlapKeyHandlerRemove();
// The thread's work (a thread of its own).
void FlapReplyThread();
// Module initialisation lets replies start; deinitialisation stops a pending reply and waits for
// its thread before the call-out object goes.
void FlapReplyInit();
void FlapReplyStop();

}  // namespace soundgauge
