#include "flap_reply.h"

#include <cmath>
#include <memory>

#include "crew_sounds.h"
#include "frame/convert.h"
#include "frame/host.h"
#include "frame/shield.h"
#include "module.h"
#include "platform/threads.h"

namespace soundgauge {

std::atomic<bool> FlapReplyRunning{false};

namespace {

// The reply thread, kept so deinitialisation can wait for it (simulator thread only), and the
// signal that ends its wait early.
std::unique_ptr<platform::Thread> gFlapThread;
platform::Event& FlapStop() {
  static platform::Event stop(false);
  return stop;
}

constexpr uint32_t kFlapJoinMs = 5000;

struct ReplyRow {
  int previous;
  int next;
  int code;
};

constexpr ReplyRow kAirReplies[] = {{0, 1, 1}, {0, 2, 1}, {1, 0, 3}, {1, 2, 6}, {2, 0, 3},
                                    {2, 1, 2}, {2, 3, 5}, {2, 4, 5}, {3, 4, 6}};
constexpr ReplyRow kGroundReplies[] = {{0, 1, 1}, {0, 2, 1}};

}  // namespace

int FlapReplyCode(int previousIndex, int newIndex, bool onGround) {
  if (onGround) {
    for (const ReplyRow& row : kGroundReplies) {
      if (row.previous == previousIndex && row.next == newIndex) return row.code;
    }
    return 0;
  }
  for (const ReplyRow& row : kAirReplies) {
    if (row.previous == previousIndex && row.next == newIndex) return row.code;
  }
  return 0;
}

bool IsFlapKey(uint32_t eventId) {
  switch (eventId) {
    case 0x1003B:
    case 0x1003D:
    case 0x1003F:
    case 0x10041:
    case 0x10043:
    case 0x100A2:
    case 0x100DE:
    case 0x100DF:
      return true;
    default:
      return false;
  }
}

void FlapKeyHandler(uint32_t eventId, uint32_t, void*) {
  if (!IsFlapKey(eventId)) return;
  bool expected = false;
  if (!FlapReplyRunning.compare_exchange_strong(expected, true)) return;
  // The previous reply has ended (its flag was clear): its thread is joined here.
  gFlapThread.reset();
  gFlapThread = platform::Thread::Start(&FlapReplyThread);
  if (gFlapThread == nullptr) FlapReplyRunning = false;
}

// The shielded entry is made in this file alone, where the handler is inlined into it: the
// simulator calls it for every key event, some twenty a tick.
void FlapKeyHandlerInstall() {
  frame::host::register_key_event_handler(frame::Shielded<FlapKeyHandler>, nullptr);
}

void FlapKeyHandlerRemove() {
  frame::host::unregister_key_event_handler(frame::Shielded<FlapKeyHandler>, nullptr);
}

void FlapReplyThread() {
  CCrewSounds* crew = CrewSounds.load();
  if (crew != nullptr && crew->IsEnabled()) {
    // One wait on the stop event: the handle is looked at on the first 20 ms step past the
    // second, 1020 ms after the key.
    const bool stopped = FlapStop().Wait(kFlapReplyWaitMs);
    if (!stopped) {
      // On this thread the simulator's services are asked straight, without the frame's memory
      // of last finite values (which the simulator's thread keeps): the handle index through the
      // checked conversion, the on-ground token as on the ground only when it is a number not 0.
      const int32_t units = frame::host::get_units_enum("number");
      int32_t newIndex = 0;
      if (auto varget =
              frame::host::PanelService<sdk::AircraftVargetFn>(sdk::kSlotAircraftVarget)) {
        frame::CheckedTrunc(varget(kAircraftVarFlapsHandleIndex, units, 0), newIndex);
      }
      const int previous = crew->ReadSlotRetry(kSlotFlapsHandleIndex);
      sdk::MODULE_VAR onGround = {kTokenOnGround, nullptr, 0, 0.0, 0.0};
      if (auto lookup = frame::host::PanelService<sdk::LookupVarFn>(sdk::kSlotLookupVar)) {
        lookup(&onGround);
      }
      const bool grounded = std::isfinite(onGround.var_value) && onGround.var_value != 0.0;
      const int code = FlapReplyCode(previous, newIndex, grounded);
      crew->WriteSlotRetry(kSlotFlapsReplyCode, code);
      crew->WriteSlotRetry(kSlotFlapsHandleIndex, newIndex);
    }
  }
  FlapReplyRunning = false;
}

void FlapReplyInit() { FlapStop().Reset(); }

void FlapReplyStop() {
  FlapStop().Set();
  if (gFlapThread != nullptr) gFlapThread->Join(kFlapJoinMs);
  gFlapThread.reset();
}

}  // namespace soundgauge
