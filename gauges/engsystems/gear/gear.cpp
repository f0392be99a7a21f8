/*
 * Runs the landing gear once per tick. GearControl::Update reads the navigation complex's gear
 * buttons in every phase, but acts only in start-up phase 3. There it sets the warning siren and
 * turns button edges, toggles and taken-back handle moves into tap positions after a delay. It
 * then steps the gear state machine and drives the simulator's handle with the gear keys. The tap,
 * legs and state are module-wide variables that the gauges read, and the gauges change them
 * through SetTap and the emergency setters. Only the tap and its previous value are saved; Init
 * and Load rebuild the state and legs from the simulator's handle.
 */
#include "gear/gear.h"

#include <cmath>

#include "electrical.h"
#include "eqm_config.h"
#include "frame/convert.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/state_key.h"
#include "hydraulics/hydraulics.h"
#include "master_update.h"
#include "shared_vars.h"
#include "sim_inputs.h"
#include "sound_bank.h"

namespace engsystems {

// These defaults (tap neutral, handle, state and legs down) hold only until Init or Load
// overwrites them.
int32_t GearTapPosition = kGearTapNeutral;
VK_PROBE(GearTapPosition);
int32_t GearTapPositionPrevious = kGearTapNeutral;
VK_PROBE(GearTapPositionPrevious);
int32_t GearToggleSequence = 0;
VK_PROBE(GearToggleSequence);
int32_t GearPendingEvent = 0;
VK_PROBE(GearPendingEvent);
int32_t GearRecordedHandle = kGearHandleDown;
VK_PROBE(GearRecordedHandle);
int32_t GearWantedHandle = kGearHandleDown;
VK_PROBE(GearWantedHandle);
int32_t GearHandle = kGearHandleDown;
VK_PROBE(GearHandle);
int32_t GearCorrectionPending = 0;
VK_PROBE(GearCorrectionPending);
int32_t GearEmergencyTap = 0;
VK_PROBE(GearEmergencyTap);
int32_t GearDupEmergencyTap = 0;
VK_PROBE(GearDupEmergencyTap);
int32_t GearDupCoverOpen = 0;
VK_PROBE(GearDupCoverOpen);
int32_t GearDemand = 0;
VK_PROBE(GearDemand);
int32_t GearState = kGearDownLocked;
VK_PROBE(GearState);
// StateStep clears these flags first thing, so a flag lasts only for the tick that set it.
int32_t GearDrain[3] = {};
VK_PROBE(GearDrain);
int32_t GearLegState1 = kLegDownLocked;
VK_PROBE(GearLegState1);
int32_t GearLegState2 = kLegDownLocked;
VK_PROBE(GearLegState2);
int32_t GearLegState3 = kLegDownLocked;
VK_PROBE(GearLegState3);
int32_t GearTickCount = 0;
VK_PROBE(GearTickCount);
// Init replaces this with the configured mode; any non-zero mode gives the 5 deg flap threshold.
int32_t GearWarnMode = 2;
VK_PROBE(GearWarnMode);
int32_t GearWarningActive = 0;
VK_PROBE(GearWarningActive);
int32_t GearKeyUpOn = 0;
VK_PROBE(GearKeyUpOn);
int32_t GearKeyDownOn = 0;
VK_PROBE(GearKeyDownOn);
int32_t GearKeyUp = 0;
VK_PROBE(GearKeyUp);
int32_t GearKeyDown = 0;
VK_PROBE(GearKeyDown);
int32_t GearKeyToggle = 0;
VK_PROBE(GearKeyToggle);
int32_t GearKeyUpPrevious = 0;
VK_PROBE(GearKeyUpPrevious);
int32_t GearKeyDownPrevious = 0;
VK_PROBE(GearKeyDownPrevious);
int32_t GearKeyTogglePrevious = 0;
VK_PROBE(GearKeyTogglePrevious);
int32_t GearIndicatorTest = 0;
VK_PROBE(GearIndicatorTest);

namespace {

// Token 331 is the handle and 332..334 are the legs; TokenSetup initialises all four before any
// refresh.
TokenVar Token331{331}, Token332{332}, Token333{333}, Token334{334};

// Legs in the order nose, left, right, with the airspeed below which each locks down.
struct Leg {
  TokenVar* position;
  int32_t* state;
  // LockLegsDown compares strictly below this, so a leg at exactly this speed stays unlocked.
  double lockBelowKmh;
};
const Leg kLegs[] = {
    {&Token332, &GearLegState1, kGearNoseLockKmh},
    {&Token333, &GearLegState2, kGearMainLockKmh},
    {&Token334, &GearLegState3, kGearMainLockKmh},
};

// Every gear key is sent with parameter 0.
void Key(uint32_t id) { frame::host::trigger_key_event(id, 0); }

// Any value from 10000 up reads as down, so 16383 gives down and 0 gives up.
int32_t ReadHandle() {
  return Token331.Refresh() >= kGearHandleDownFrom ? kGearHandleDown : kGearHandleUp;
}

void SetAllLegs(int32_t state) {
  for (const Leg& leg : kLegs) *leg.state = state;
}

// AllLegs is true only when all three legs hold the state. The state machine and UpdateWarning
// both rely on it.
bool AllLegs(int32_t state) {
  for (const Leg& leg : kLegs) {
    if (*leg.state != state) return false;
  }
  return true;
}

// The handle, the state and the legs as the simulator's handle shows them.
void DeriveFromHandle() {
  GearHandle = ReadHandle();
  // Setting both recorded and wanted to the read handle stops ReadCommands taking it back and
  // SyncHostHandle moving it on the next tick.
  GearRecordedHandle = GearWantedHandle = GearHandle;
  if (GearHandle == kGearHandleUp) {
    GearState = kGearUpLocked;
    SetAllLegs(kLegUpLocked);
  } else {
    GearState = kGearDownLocked;
    SetAllLegs(kLegDownLocked);
  }
}

// A variable that can't be read gives 0, the same as a zero value.
int32_t NavInt(NavVar var) {
  int32_t v = 0;
  return NavVarInt(var, &v) ? v : 0;
}

// The tap's three positions, 0x100..0x102.
constexpr frame::KeyRange kTapPositions = frame::KeyRange::Positions(kGearTapUp, kGearTapNeutral);
// The assert keeps the tap values consecutive (up, down, neutral), so the range from up to neutral
// also covers down.
static_assert(kGearTapDown == kGearTapUp + 1 && kGearTapNeutral == kGearTapUp + 2);
constexpr frame::StateKey kTapKey{"gear_tap_pos", kTapPositions};
constexpr frame::StateKey kTapPreviousKey{"gear_tap_pos_prev", kTapPositions};

}  // namespace

void TickCounter::Reset() { GearTickCount = 0; }

int32_t TickCounter::Accumulate() {
  // The count saturates instead of overflowing, and Accumulate always reports a tick added.
  if (GearTickCount < INT32_MAX) ++GearTickCount;
  return 1;
}

// The result is chosen so the next toggle continues from the panel's move. From up to neutral
// gives 2, so the next toggle goes to 3, down. From down to neutral gives 0, so the next toggle
// goes to 1, up.
int32_t ToggleSequenceAfterPanel(int32_t from, int32_t to) {
  switch (from) {
    case kGearTapUp:
      return to == kGearTapNeutral ? 2 : to == kGearTapDown ? 3 : 0;
    case kGearTapDown:
      return to == kGearTapNeutral ? 0 : to == kGearTapUp ? 1 : 0;
    case kGearTapNeutral:
      return to == kGearTapUp ? 1 : to == kGearTapDown ? 3 : 0;
    default:
      return 0;
  }
}

// Mode 0 gives 29 deg and any other mode 5 deg.
double GearWarnFlapAngle(int32_t mode) { return mode == 0 ? 29.0 : 5.0; }

void GearControl::TokenSetup() {
  for (TokenVar* t : {&Token331, &Token332, &Token333, &Token334}) t->Init();
}

void GearControl::Init() {
  GearWarnMode = ReadGearWarnMode();
  GearKeyUpOn = GearKeyDownOn = GearKeyUp = GearKeyDown = GearKeyToggle = 0;
  GearKeyUpPrevious = GearKeyDownPrevious = GearKeyTogglePrevious = 0;
  GearPendingEvent = 0;
  GearCorrectionPending = 0;
  GearTapPosition = GearTapPositionPrevious = kGearTapNeutral;
  GearToggleSequence = 0;
  GearDrain[0] = GearDrain[1] = GearDrain[2] = 0;
  GearWarningActive = 0;
  GearDemand = 0;
  // The gear state comes from the simulator's handle, not from the tap.
  DeriveFromHandle();
  TickCounter::Reset();
}

void GearControl::Deinit() {}

void GearControl::Update() {
  GearKeyUpOn = NavInt(NavVar::kGearKeyUpOn);
  GearKeyDownOn = NavInt(NavVar::kGearKeyDownOn);
  GearKeyUp = NavInt(NavVar::kGearKeyUp);
  GearKeyDown = NavInt(NavVar::kGearKeyDown);
  GearKeyToggle = NavInt(NavVar::kGearKeyToggle);
  // Button values are refreshed in every phase so edges are measured against current values once
  // phase 3 begins.
  if (StartupPhaseValue != 3) return;
  UpdateWarning();
  // A 0 means this tick sent a take-back key. The state step, handle sync and previous values then
  // wait, so the button edges are still measured on the next tick.
  if (ReadCommands() == 0) return;
  StateStep();
  SyncHostHandle(GearWantedHandle);
  GearTapPositionPrevious = GearTapPosition;
  GearKeyUpPrevious = GearKeyUp;
  GearKeyDownPrevious = GearKeyDown;
  GearKeyTogglePrevious = GearKeyToggle;
}

void GearControl::Save(frame::ISaveLoadS* service) {
  frame::SaveStateKey(service, kTapKey, GearTapPosition);
  frame::SaveStateKey(service, kTapPreviousKey, GearTapPositionPrevious);
}

void GearControl::Load(frame::ISaveLoadS* service) {
  frame::RestoreStateKey(service, kTapKey, GearTapPosition);
  frame::RestoreStateKey(service, kTapPreviousKey, GearTapPositionPrevious);
  // The tap is restored but the state and legs are not saved; they follow the simulator's handle.
  DeriveFromHandle();
  TickCounter::Reset();
}

void GearControl::SetTap(int32_t position) {
  if (position == GearTapPosition) return;
  // With buttons assigned, the toggle sequence restarts at 0.
  GearToggleSequence = GearKeyUpOn == 0 && GearKeyDownOn == 0
                           ? ToggleSequenceAfterPanel(GearTapPosition, position)
                           : 0;
  GearTapPosition = position;
}

void GearControl::SetEmergencyTap(int32_t on) { GearEmergencyTap = on != 0 ? 1 : 0; }
void GearControl::SetDupEmergencyTap(int32_t on) { GearDupEmergencyTap = on != 0 ? 1 : 0; }
int32_t GearControl::GetTapPos() { return GearTapPosition; }

int32_t GearControl::ReadCommands() {
  GearHandle = ReadHandle();
  // The crew moved the simulator's handle: it goes back, and the next tick takes the move as a
  // command.
  if (GearHandle != GearRecordedHandle && GearCorrectionPending == 0) {
    Key(GearRecordedHandle == kGearHandleUp ? kKeyGearUp : kKeyGearDown);
    GearCorrectionPending = 1;
    return 0;
  }
  int32_t event = 0;
  if (GearKeyDownOn == 0 && GearKeyUpOn == 0) {
    // With no buttons assigned, a toggle edge and a taken-back handle both become event 5. With
    // buttons assigned, the first of down press, down release, up press and up release wins, and a
    // take-back gives no event.
    if (GearKeyToggle > GearKeyTogglePrevious || GearCorrectionPending != 0) event = 5;
  } else if (GearKeyDown > GearKeyDownPrevious) {
    event = 1;
  } else if (GearKeyDown < GearKeyDownPrevious) {
    event = 2;
  } else if (GearKeyUp > GearKeyUpPrevious) {
    event = 3;
  } else if (GearKeyUp < GearKeyUpPrevious) {
    event = 4;
  }
  // A new event replaces one already waiting, and the running delay is not restarted.
  if (event != 0) GearPendingEvent = event;
  GearCorrectionPending = 0;

  // The event waits: it is applied on the fourth tick after the one that found it.
  if (GearPendingEvent != 0 && GearTickCount == 0) {
    TickCounter::Reset();
    TickCounter::Accumulate();
  }
  if (GearTickCount != 0) {
    TickCounter::Accumulate();
    if (GearTickCount < kGearDelayTicks) return 1;
    TickCounter::Reset();
  }

  switch (GearPendingEvent) {
    case 0:
      return 1;
    case 5:
      // The cycle from 0 runs 1 up, 2 neutral, 3 down, 0 neutral.
      GearToggleSequence = (GearToggleSequence + 1) % 4;
      GearTapPosition = GearToggleSequence == 1   ? kGearTapUp
                        : GearToggleSequence == 3 ? kGearTapDown
                                                  : kGearTapNeutral;
      break;
    default:
      GearToggleSequence = 0;
      // Each button edge moves the tap one step, and only from its neighbour; any other
      // combination is dropped when the event clears.
      if (GearPendingEvent == 1 && GearTapPosition == kGearTapNeutral) {
        GearTapPosition = kGearTapDown;
      } else if (GearPendingEvent == 2 && GearTapPosition == kGearTapDown) {
        GearTapPosition = kGearTapNeutral;
      } else if (GearPendingEvent == 3 && GearTapPosition == kGearTapNeutral) {
        GearTapPosition = kGearTapUp;
      } else if (GearPendingEvent == 4 && GearTapPosition == kGearTapUp) {
        GearTapPosition = kGearTapNeutral;
      }
      break;
  }
  GearPendingEvent = 0;
  return 1;
}

void GearControl::StateStep() {
  GearDemand = 0;
  GearDrain[0] = GearDrain[1] = GearDrain[2] = 0;
  // On the ground or below 150 km/h the state, legs and wanted handle stay as they were, with no
  // demand and no drain.
  if (OnGround != 0 || IndicatedAirspeedKmh < kGearMinAirspeedKmh) return;

  const int32_t state = GearState;
  const bool moving = state == kGearExtending || state == kGearRetracting;
  // The main tap works on system 1, giving -1 for up and +1 for down. The emergency taps on
  // systems 2 and 3 can only add +1.
  if (mfHS1P >= kGearMinPressure) {
    if (GearTapPosition == kGearTapUp) GearDemand -= 1;
    if (GearTapPosition == kGearTapDown) GearDemand += 1;
    if ((GearTapPosition == kGearTapUp || GearTapPosition == kGearTapDown) && moving) {
      GearDrain[0] = 1;
    }
  }
  if (GearEmergencyTap != 0 && mfHS2P >= kGearMinPressure) {
    GearDemand += 1;
    if (moving) GearDrain[1] = 1;
  }
  if (GearDupEmergencyTap != 0 && mfHS3P >= kGearMinPressure) {
    GearDemand += 1;
    if (moving) GearDrain[2] = 1;
  }

  // Example: main tap up with the emergency tap on and all pressures held gives d = -1 + 1 = 0. A
  // retracting gear then stays retracting, with the handle wanted down.
  const int32_t d = GearDemand;
  switch (state) {
    case kGearExtending:
      if (d < 0) {
        GearState = kGearRetracting;
      } else if (d == 0) {
        GearWantedHandle = kGearHandleDown;
      } else if (AllLegs(kLegDownLocked)) {
        GearState = kGearDownLocked;
      } else {
        LockLegsDown();
      }
      break;
    case kGearDownLocked:
      if (d < 0) {
        GearState = kGearRetracting;
        GearWantedHandle = kGearHandleUp;
        SetAllLegs(kLegNeither);
        SoundBankPlay(kSoundRowGearUp, 0, 0);
      } else {
        GearWantedHandle = kGearHandleDown;
      }
      break;
    case kGearRetracting:
      if (d < 0) {
        GearWantedHandle = kGearHandleUp;
        if (AllLegs(kLegUpLocked)) {
          GearState = kGearUpLocked;
        } else {
          LockLegsUp();
        }
      } else if (d == 0) {
        GearWantedHandle = kGearHandleDown;
      } else {
        GearState = kGearExtending;
      }
      break;
    // This branch covers kGearUpLocked and any unknown state value.
    default:
      if (d <= 0) {
        GearWantedHandle = kGearHandleUp;
      } else {
        GearState = kGearExtending;
        GearWantedHandle = kGearHandleDown;
        SetAllLegs(kLegNeither);
        SoundBankPlay(kSoundRowGearDown, 0, 0);
      }
      break;
  }
}

void GearControl::LockLegsDown() {
  const frame::host::TokenLookup lookup = LookupVarService();
  for (const Leg& leg : kLegs) {
    // A leg locks down only when fully extended (16383) and below its speed. Example: at 480 km/h
    // the mains lock but the nose, limited to 425, does not.
    if (leg.position->RefreshWith(lookup) >= kGearLegExtended && IndicatedAirspeedKmh < leg.lockBelowKmh) {
      *leg.state = kLegDownLocked;
    }
  }
}

void GearControl::LockLegsUp() {
  const frame::host::TokenLookup lookup = LookupVarService();
  for (const Leg& leg : kLegs) {
    // A leg locks up once its position reads 0 or below.
    if (leg.position->RefreshWith(lookup) <= 0.0) *leg.state = kLegUpLocked;
  }
}

void GearControl::SyncHostHandle(int32_t wanted) {
  // At most one key is sent per tick. Recording the handle it asked for lets ReadCommands accept
  // the host's move instead of taking it back.
  if (GearHandle == wanted) return;
  if (GearHandle == kGearHandleDown) {
    Key(kKeyGearUp);
    GearRecordedHandle = kGearHandleUp;
  } else {
    Key(kKeyGearDown);
    GearRecordedHandle = kGearHandleDown;
  }
}

void GearControl::UpdateWarning() {
  // All three throttles must be below 0.5, as well as DC power being on, a leg not down-locked and
  // flaps beyond the mode's angle.
  const bool throttlesBack = ThrottleLever1 < 0.5 && ThrottleLever2 < 0.5 && ThrottleLever3 < 0.5;
  const bool active = MainDcPower != 0 && throttlesBack && !AllLegs(kLegDownLocked) &&
                      SimToken907 > GearWarnFlapAngle(GearWarnMode);
  GearWarningActive = active ? 1 : 0;
  SirenHolds[kSirenHoldGear] = GearWarningActive;
  if (active) {
    // The siren is started only when not already playing, so it isn't restarted every tick.
    if (SoundBankIsPlaying(kSoundRowSiren) == 0) SoundBankPlay(kSoundRowSiren, 1, 0);
  } else {
    SoundBankStop(kSoundRowSiren);
  }
}

}  // namespace engsystems
