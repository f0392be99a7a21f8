#include "gear/flaps.h"

#include <algorithm>
#include <vector>

#include "electrical.h"
#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "master_update.h"
#include "shared_vars.h"
#include "sim_inputs.h"

namespace engsystems {

int32_t FlapsLever = 0;
VK_PROBE(FlapsLever);
int32_t FlapsLeverPrevious = 0;
VK_PROBE(FlapsLeverPrevious);
int32_t FlapsHandleIndexPrevious = 0;
VK_PROBE(FlapsHandleIndexPrevious);
int32_t FlapsStoredEvent = kFlapsNoEvent;
VK_PROBE(FlapsStoredEvent);
int32_t FlapsDelayedEvent = kFlapsNoEvent;
VK_PROBE(FlapsDelayedEvent);
int32_t FlapsDelay = 0;
VK_PROBE(FlapsDelay);
int32_t FlapsBlocked = 0;
VK_PROBE(FlapsBlocked);

namespace {

bool Pressurised() {
  return HYDRO_SET_1_P > kFlapsGatePressure || HYDRO_SET_2_P > kFlapsGatePressure;
}

bool Able() { return MainDcPower != 0 && Pressurised() && FlapsBlocked == 0; }

// The gate's part while the simulator's handle stands still: the lever, the navigation complex's
// command and the delayed one-step event; then the block after a DC loss.
void GateHandleStill() {
  const bool able = Able();
  if (FlapsDelay < 1) {
    const int32_t command = FlapsCommand;
    const int32_t position = FlapsEventPosition(command);
    if (command == kFlapsNoEvent) {
      if (FlapsLever != FlapsLeverPrevious) {
        if (able) FlapsStoredEvent = FlapsPositionEvent(FlapsLever);
      } else {
        FlapsDelay = 0;
      }
    } else if (position >= 0) {
      if (able) FlapsStoredEvent = command;
      FlapsLever = position;
    } else if ((command == kFlapsExtendOne || command == kFlapsRetractOne) && FlapsDelay == 0) {
      FlapsLever += command == kFlapsExtendOne ? 1 : -1;
      FlapsDelayedEvent = command;
      FlapsDelay = kFlapsStepDelayTicks;
    }
  } else if (--FlapsDelay == 0) {
    if (able) FlapsStoredEvent = FlapsDelayedEvent;
    FlapsDelayedEvent = kFlapsNoEvent;
  }

  if (MainDcPower == 0 && MainDcPowerPrevious != 0) FlapsBlocked = 1;
  if (MainDcPower != 0 && FlapsBlocked != 0) {
    if (FlapsLever == 0) {
      FlapsStoredEvent = FlapsPositionEvent(0);
    } else if (FlapsLever == kFlapsPositions - 1) {
      FlapsStoredEvent = FlapsPositionEvent(kFlapsPositions - 1);
    } else {
      return;  // still blocked until the lever is at an end
    }
  }
  if (MainDcPower != 0) FlapsBlocked = 0;
}

// The simulator's flaps were moved outside the gate.
void GateHandleMoved(int32_t index, int32_t indexPrevious) {
  if (Able()) {
    FlapsStoredEvent = FlapsPositionEvent(index);
    FlapsLever = index;
    return;
  }
  // Not able: the stored event stays and is sent again, so the simulator is pushed back. The
  // flaps coming back onto the stored position are that push-back, not another move, so the
  // lever stays; before any event was stored the push-back goes to where the flaps were.
  if (FlapsStoredEvent == kFlapsNoEvent) FlapsStoredEvent = FlapsPositionEvent(indexPrevious);
  if (FlapsEventPosition(FlapsStoredEvent) != index) FlapsLever = indexPrevious;
}

void SendKey(int32_t event) { frame::host::trigger_key_event(static_cast<uint32_t>(event), 0); }

// ---- gauges
// ---------------------------------------------------------------------------------------

constexpr uint32_t kBmpFlapsLever = 0x3280;
constexpr uint32_t kBmpFlapsLamp = 0x3290;  // lamp n: 0x3290 + n
constexpr uint32_t kBmpFlapsLampsBase = 0x329F;
constexpr uint32_t kBmpLeadingFlapsLamp = 0x32A0;

TokenVar ReverserToken1{641}, ReverserToken3{679};

double Refreshed(TokenVar& token) {
  token.Init();
  return token.Refresh();
}

double LeverImage(sdk::ElementHeader*) { return FlapsLever; }

// Lamp n (1..5) of the flaps and spoilers panel: its value while DC power is on and its
// condition holds or the lamp test runs.
template <int Lamp>
double FlapsLampImage(sdk::ElementHeader*) {
  if (MainDcPower == 0) return 0.0;
  const double value = Lamp == 2 ? 2.0 : 1.0;
  if (LampTestActive != 0) return value;
  bool on = false;
  switch (Lamp) {
    case 1:
      on = HYDRO_SET_1_P > 35.0 && FlapsBetweenDetents(SimToken907);
      break;
    case 2:
      on = HYDRO_SET_2_P > 35.0 && FlapsBetweenDetents(SimToken907);
      break;
    case 4:
      on = HYDRO_SET_1_P > 55.0 &&
           (Refreshed(ReverserToken1) > 0.1 || Refreshed(ReverserToken3) > 0.1);
      break;
    default:
      on = SimToken326 > 0.0;
      break;
  }
  return on ? value : 0.0;
}

double LeadingFlapsImage(sdk::ElementHeader*) {
  if (MainDcPower == 0) return 0.0;
  if (LampTestActive != 0) return 1.0;
  return LeadingFlapsLampFor(SimToken907, Blink9 != 0);
}

int32_t LeverUpMouse(sdk::PixPoint*, uint32_t) {
  if (FlapsLever > 0) --FlapsLever;
  return 1;
}

int32_t LeverDownMouse(sdk::PixPoint*, uint32_t) {
  if (FlapsLever < kFlapsPositions - 1) ++FlapsLever;
  return 1;
}

frame::ElementDef Icon(uint32_t bitmap, int32_t x, int32_t y, sdk::ElementCallback callback,
                       uint32_t pictures) {
  return {.kind = sdk::kElementIcon,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .callback = callback,
          .pictures = pictures};
}

}  // namespace

int32_t FlapsEventPosition(int32_t event) {
  for (int32_t p = 0; p < kFlapsPositions; ++p) {
    if (event == FlapsPositionEvent(p)) return p;
  }
  return -1;
}

bool FlapsBetweenDetents(double a) {
  return (a > 0.5 && a < 14.5) || (a > 15.5 && a < 27.5) || (a > 28.5 && a < 35.5) ||
         (a > 36.5 && a < 44.5);
}

int32_t LeadingFlapsLampFor(double a, bool blink) {
  if (a >= 27.5 || (a >= 14.5 && a <= 15.5)) return 1;
  const bool moving = (a > 0.5 && a < 14.5) || (a > 15.5 && a < 27.5) || (a > 28.5 && a < 44.5);
  return moving && blink ? 1 : 0;
}

void FlapsCommandGate() {
  if (FlapsHandleIndex == FlapsHandleIndexPrevious) {
    GateHandleStill();
  } else {
    GateHandleMoved(FlapsHandleIndex, FlapsHandleIndexPrevious);
  }
}

void FlapsUpdate() {
  FlapsCommandGate();
  FlapsLever = std::clamp(FlapsLever, 0, kFlapsPositions - 1);
  frame::CheckedTrunc(frame::host::aircraft_varget(95, UnitsNumber, 0), FlapsHandleIndex);
  if (FlapsStoredEvent == kFlapsNoEvent) return;
  const int32_t position = FlapsEventPosition(FlapsStoredEvent);
  if (position < 0) {
    // A one-step event goes out once: a step the simulator does not take is not repeated.
    SendKey(FlapsStoredEvent);
    FlapsStoredEvent = kFlapsNoEvent;
  } else if (position != FlapsHandleIndex) {
    SendKey(FlapsStoredEvent);  // again on every tick until the flaps are there
  }
}

sdk::GaugeHeader* FlapsLeverGauge() {
  static frame::Gauge gauge({
      .name = "FlapsLever",
      .sizeMm = 40,
      .elements = {{.kind = sdk::kElementStatic, .bitmap = kBmpFlapsLever},
                   Icon(kBmpFlapsLever + 1, 0, 0, frame::Shielded<LeverImage>, 5)},
      .mouse = {frame::MouseParent(),
                frame::MouseChild(0, 0, 150, 70, sdk::kCursorDownArrow, sdk::kMouseLeftSingle,
                                  frame::Shielded<LeverUpMouse>),
                frame::MouseChild(0, 71, 150, 70, sdk::kCursorUpArrow, sdk::kMouseLeftSingle,
                                  frame::Shielded<LeverDownMouse>),
                frame::MouseParentEnd()},
  });
  return gauge.header();
}

sdk::GaugeHeader* FlapsSpoilersLampsGauge() {
  static frame::Gauge gauge({
      .name = "FlapsSpoilersLamps",
      .sizeMm = 60,
      .elements = {{.kind = sdk::kElementStatic, .bitmap = kBmpFlapsLampsBase},
                   Icon(kBmpFlapsLamp + 1, 0, 0, frame::Shielded<FlapsLampImage<1>>, 2),
                   Icon(kBmpFlapsLamp + 2, 30, 0, frame::Shielded<FlapsLampImage<2>>, 3),
                   Icon(kBmpFlapsLamp + 3, 60, 0, frame::Shielded<FlapsLampImage<3>>, 2),
                   Icon(kBmpFlapsLamp + 4, 90, 0, frame::Shielded<FlapsLampImage<4>>, 2),
                   Icon(kBmpFlapsLamp + 5, 120, 0, frame::Shielded<FlapsLampImage<5>>, 2)},
      .hasMouseTable = false,
  });
  return gauge.header();
}

sdk::GaugeHeader* LeadingFlapsLampGauge() {
  static frame::Gauge gauge({
      .name = "LeadingFlapsLamp",
      .sizeMm = 15,
      .elements = {{.kind = sdk::kElementStatic, .bitmap = kBmpLeadingFlapsLamp},
                   Icon(kBmpLeadingFlapsLamp + 1, 0, 0, frame::Shielded<LeadingFlapsImage>, 2)},
      .hasMouseTable = false,
  });
  return gauge.header();
}

}  // namespace engsystems
