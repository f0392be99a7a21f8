#include "throttle.h"

#include <algorithm>

#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"

namespace navcomplex {

frame::PublishedDouble RUD_1_POS = 0.0;
VK_PROBE(RUD_1_POS);
frame::PublishedDouble RUD_2_POS = 0.0;
VK_PROBE(RUD_2_POS);
frame::PublishedDouble RUD_3_POS = 0.0;
VK_PROBE(RUD_3_POS);

namespace {

constexpr double kFull = 16383.0;
constexpr double kReverse = -18.0;

void MoveAll(double delta) {
  RUD_1_POS += delta;
  RUD_2_POS += delta;
  RUD_3_POS += delta;
}

void SetAll(double value) { RUD_1_POS = RUD_2_POS = RUD_3_POS = value; }

// std::clamp(lever, lo, hi) stored in `lever`, where a lever already within its range is left as
// it is: the handler sees every key event of the simulator, some twenty a tick, and nearly all
// of them find the levers in range. A lever another writer left at no number reads (and is put
// back) at its last position first.
void BringIntoRange(frame::PublishedDouble& lever, double lo, double hi) {
  const double position = lever;
  if (position < lo) {
    lever = lo;
  } else if (hi < position) {
    lever = hi;
  }
}

}  // namespace

void ThrottleKeyHandler(uint32_t eventId, uint32_t, void*) {
  switch (eventId) {
    case 0x1003C:
      SetAll(kFull);
      break;  // throttle full
    case 0x1003E:
      MoveAll(1638.0);
      break;  // increase
    case 0x10040:
      MoveAll(163.0);
      break;  // increase small
    case 0x10042:
      MoveAll(-1638.0);
      break;  // decrease
    case 0x10044:
      SetAll(0.0);
      break;  // cut
    case 0x1044A:
      MoveAll(-163.0);
      break;  // decrease small
    default:
      break;
  }
  // Every event, whatever it is, brings the levers back into their ranges.
  BringIntoRange(RUD_1_POS, kReverse, kFull);
  BringIntoRange(RUD_2_POS, 0.0, kFull);
  BringIntoRange(RUD_3_POS, kReverse, kFull);
}

// The shielded entry is made in this file alone, where the handler is inlined into it: the
// simulator calls it for every key event, some twenty a tick.
void ThrottleKeyHandlerInstall() {
  frame::host::register_key_event_handler(frame::Shielded<ThrottleKeyHandler>, nullptr);
}

void ThrottleKeyHandlerRemove() {
  frame::host::unregister_key_event_handler(frame::Shielded<ThrottleKeyHandler>, nullptr);
}

void ThrottleSet(uint32_t eventId, double value) {
  switch (eventId) {
    case 0x1011C:
      RUD_1_POS = value;
      break;
    case 0x1011D:
      RUD_2_POS = value;
      break;
    case 0x1011E:
      RUD_3_POS = value;
      break;
    case 0x101AE:
      RUD_1_POS = -1.0;
      break;  // engine 1 reverse
    case 0x101B8:
      RUD_3_POS = -1.0;
      break;  // engine 3 reverse
    default:
      break;
  }
}

}  // namespace navcomplex
