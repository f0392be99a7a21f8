// The landing gear: a three-position main tap (up, neutral, down), the emergency and duplicate
// emergency extension taps, and the gear state machine in one object, GearControl. The gear moves
// only in flight at 150 km/h or more, when a tap asks for it and its hydraulic system holds
// pressure; meanwhile it drains that system. The simulator's two-position handle is driven with
// the gear keys, and a gear key the crew presses in the simulator is taken back and becomes one
// step of the tap. It also raises the gear warning siren.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "frame/save_load.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr int32_t kGearTapUp = 0x100;
inline constexpr int32_t kGearTapDown = 0x101;
inline constexpr int32_t kGearTapNeutral = 0x102;
inline constexpr int32_t kGearHandleUp = 0x100;
inline constexpr int32_t kGearHandleDown = 0x101;
inline constexpr uint32_t kKeyGearUp = 0x1021F;
inline constexpr uint32_t kKeyGearDown = 0x10220;
inline constexpr double kGearHandleDownFrom = 10000.0;  // token 331 from here reads down
inline constexpr double kGearLegExtended = 16383.0;
inline constexpr double kGearMinAirspeedKmh = 150.0;
inline constexpr double kGearMinPressure = 140.0;
inline constexpr double kGearNoseLockKmh = 425.0;
inline constexpr double kGearMainLockKmh = 520.0;
inline constexpr int32_t kGearDelayTicks = 6;  // the counter value at which an event is applied
inline constexpr int kSoundRowGearDown = 10;   // "730_GearDown_l.wav"
inline constexpr int kSoundRowGearUp = 11;     // "730_GearUp_l.wav"

// Gear states.
inline constexpr int32_t kGearExtending = 0;
inline constexpr int32_t kGearDownLocked = 1;
inline constexpr int32_t kGearRetracting = 2;
inline constexpr int32_t kGearUpLocked = 3;
// Leg states.
inline constexpr int32_t kLegNeither = 0;
inline constexpr int32_t kLegUpLocked = 1;
inline constexpr int32_t kLegDownLocked = 2;

// ---- read from other systems ------------------------------------------------------------------
// Tokens 331 (handle), 332, 333, 334 (nose, left, right leg, 0..16383), bound here.
// Navigation complex (shared_vars.h): "GEAR_KEY_UP_ON", "GEAR_KEY_DOWN_ON" (a button is
//   assigned), "GEAR_KEY_UP", "GEAR_KEY_DOWN", "GEAR_KEY_TOGGLE" (button states); 0 unbound.
// Hydraulics: mfHS1P..mfHS3P. Input stage: OnGround, IndicatedAirspeedKmh, ThrottleLever1..3,
//   SimToken907 (flap angle, deg). Electrical: MainDcPower. Master update: StartupPhaseValue,
//   Blink9. Configuration: "gear_warn_mode" of [avionics].
// Lamp test: LampTestActive ("VK730_KONTR_LAMP").

// ---- owned
// ----------------------------------------------------------------------------------------
extern int32_t GearTapPosition;          // saved "gear_tap_pos": 256 up, 257 down, 258 neutral
extern int32_t GearTapPositionPrevious;  // saved "gear_tap_pos_prev"
extern int32_t GearToggleSequence;       // 0..3: 1 up, 3 down, 0 and 2 neutral
extern int32_t GearPendingEvent;         // 0 none, 1..4 button edges, 5 toggle
extern int32_t GearRecordedHandle;       // the handle as this module last set it
extern int32_t GearWantedHandle;
extern int32_t GearHandle;  // as read this tick
extern int32_t GearCorrectionPending;
extern int32_t GearEmergencyTap, GearDupEmergencyTap;  // 0/1, not saved
extern int32_t GearDupCoverOpen;                       // 0 closed, 1 open; nothing closes it
extern int32_t GearDemand;                             // signed, this tick's
extern int32_t GearState;                              // kGearExtending..kGearUpLocked
extern int32_t GearDrain[3];  // the gear moves on hydraulic system 1, 2, 3 (read by the model)
extern int32_t GearLegState1, GearLegState2, GearLegState3;  // nose, left, right
extern int32_t GearTickCount;  // the TickCounter's ticks since its reset
extern int32_t GearWarnMode;   // 0: the siren needs flaps beyond 29 deg; 2: beyond 5 deg
extern int32_t GearWarningActive;
extern int32_t GearKeyUpOn, GearKeyDownOn, GearKeyUp, GearKeyDown, GearKeyToggle;
extern int32_t GearKeyUpPrevious, GearKeyDownPrevious, GearKeyTogglePrevious;
extern int32_t GearIndicatorTest;  // the stand-by indicator's test button held

// ---- published: the gear keys (value 0); exchanger slot 23 (GearTapPosition) and slot 91 (the
// legs' summary) through the exchange stage; the siren hold kSirenHoldGear of the sound bank.

// Ticks counted since the reset, one per Accumulate.
struct TickCounter {
  static void Reset();
  static int32_t Accumulate();  // non-zero: a tick was added
};

struct GearControl {
  static void TokenSetup();  // module initialisation: the four gear tokens
  static void Init();        // the first run of start-up phase 1
  static void Deinit();
  static void Update();  // after the hydraulics; works in the running phase only
  static void Save(frame::ISaveLoadS* service);
  // A restored tap is taken only as 256, 257 or 258.
  static void Load(frame::ISaveLoadS* service);
  static void SetTap(int32_t position);
  static void SetEmergencyTap(int32_t on);
  static void SetDupEmergencyTap(int32_t on);
  static int32_t GetTapPos();
  // 0 on the tick that takes back a handle the crew moved; else 1.
  static int32_t ReadCommands();
  static void StateStep();
  static void SyncHostHandle(int32_t wanted);
  static void UpdateWarning();
  static void LockLegsDown();
  static void LockLegsUp();
};

// The toggle sequence that lets a following toggle continue from a tap set on the panel.
int32_t ToggleSequenceAfterPanel(int32_t from, int32_t to);
// The flap angle (deg) above which the warning sounds in a warning mode.
double GearWarnFlapAngle(int32_t mode);

// ---- gauges (gear_gauges.cpp) -------------------------------------------------------------------
sdk::GaugeHeader* GearMainTapGauge();
sdk::GaugeHeader* GearEmergencyTapGauge();
sdk::GaugeHeader* GearDupEmergencyTapGauge();
sdk::GaugeHeader* GearIndicatorGauge();
sdk::GaugeHeader* GearIndicatorBIGauge();

}  // namespace engsystems
