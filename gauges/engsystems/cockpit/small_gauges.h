// The small gauges of the pilots' panels: the boosters and exits boards, the engine tachometers,
// the engine warning lamps, the cockpit side window, the passenger and cargo door lamps (which
// open and close the doors), the cabin-pressure lamps, the cabin-crew call, a two-position switch
// and the developer readout "Test". This file owns the door and window controls, the crew call and
// the lamp-test buttons; the rest only shows other systems' values.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr int kTachometerCount = 8;
inline constexpr int32_t kCrewCallFrames = 18;
inline constexpr double kTachometerStep = 2.0;  // % a tick
inline constexpr double kEngineFailN2 = 51.0;   // % N2: below it the engine's lamp lights
inline constexpr double kEngineFailVibration = 65.0;

// ---- read from other systems ------------------------------------------------------------------
// Electrical: MainDcPower. Input stage: N2Engine1..3, SimToken868, SimToken887..889, WindowAgree
// ("KlappfensterAgree") and its id. Engine instruments: ReverserTransit1/3, ReverserDeployed1/3.
// Vibration: EngineVibration. Engine control: EngineLampsCheckHeld. Navigation complex:
// LampTestActive ("VK730_KONTR_LAMP"), BoosterGuardCopy ("ABSU_BUST_KRY"). Master update:
// Blink10. Cabin: CabinAltitudeWarning. Configuration:
// ite_1t_1_pcode. Thrust model and fuel panel: the developer readout's values.

// ---- owned (0 at load) ------------------------------------------------------------------------
extern int32_t DoorLampTest, DoorLampTestSounded;  // "DoorCargo_LampTest" held; its press sound
extern int32_t PkabLampTest, PkabLampTestSounded;  // "Pkab_control_lamp_test" held
extern int32_t CrewCallCountdown;                  // gauge updates of the crew-call pulse left
extern int32_t CrewCallFlag;                       // the call lamp; exchanger slot 58
extern int32_t EngAvtSwitch;                       // read by nothing else
extern double TachometerNeedle[kTachometerCount];  // each needle's memory, %

// ---- published: the door and window flags (the cabin and the exchange read them),
// "KlappfensterAgree" at once on a click, "VYZOV_BP" from the crew call's gauge callback, slot 58.
// The four doors, 1 open: opened and closed by their lamps' clicks; the cabin closes them all
// while its pressure differential holds them.
extern int32_t FrontDoorOpen, AftDoorOpen, FrontCargoDoorOpen, AftCargoDoorOpen;

// The tachometer needle after one tick: N2 (0 without power) within 0..100, moved from the
// memory by at most 2.
double TachometerStep(double memory, double n2, bool powered);
// An engine's warning (engines 1..3): reverser in transit (1 and 3), N2 below 51, its fault token
// or vibration above 65.
bool EngineWarning(int engine);
// One pre-update frame of the crew call: the pulse value "VYZOV_BP" takes.
double CrewCallFrame();

sdk::GaugeHeader* BusteraTabloGauge();
sdk::GaugeHeader* ExitsTabloGauge();
sdk::GaugeHeader* Ite1T1Gauge();
sdk::GaugeHeader* Ite1T1C2Gauge();
sdk::GaugeHeader* Ite1T13mGauge();
sdk::GaugeHeader* Ite1T1C23mGauge();
sdk::GaugeHeader* Ite1T2Gauge();
sdk::GaugeHeader* Ite1T23mGauge();
sdk::GaugeHeader* Ite1T3Gauge();
sdk::GaugeHeader* Ite1T33mGauge();
sdk::GaugeHeader* EngineFailLampGauge();
sdk::GaugeHeader* EngineFailLamp1Gauge();
sdk::GaugeHeader* EngineFailLamp2Gauge();
sdk::GaugeHeader* EngineFailLamp3Gauge();
sdk::GaugeHeader* KlappfensterCtrlGauge();
sdk::GaugeHeader* DoorCargoLampTestGauge();
sdk::GaugeHeader* DoorsLampsGauge();
sdk::GaugeHeader* CargoLampsGauge();
sdk::GaugeHeader* PkabMaloTabloGauge();
sdk::GaugeHeader* VyzovBpTabloGauge();
sdk::GaugeHeader* EngAvtSwitchGauge();
sdk::GaugeHeader* PkabVelLampGauge();
sdk::GaugeHeader* PkabMaloLampGauge();
sdk::GaugeHeader* PkabControlLampTestGauge();
sdk::GaugeHeader* TestGauge();

}  // namespace engsystems
