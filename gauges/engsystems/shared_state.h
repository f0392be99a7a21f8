// What the frame, the master update, the exchange and the save functions need of the systems that
// are not in the module yet: their state as placeholders that scenarios can set through probes,
// and their operations as empty places. When a system lands, its globals and functions move into
// its own file and leave this one.
#pragma once

#include <cstdint>

#include "apu/apu.h"
#include "cockpit/agr72.h"
#include "cockpit/lighting.h"
#include "cockpit/small_gauges.h"
#include "engines/engine_control.h"
#include "engines/engine_instruments.h"
#include "engines/engine_start.h"
#include "engines/thrust.h"
#include "engines/vibration.h"
#include "frame/save_load.h"
#include "fuel/fuel_system.h"
#include "gear/flaps.h"
#include "gear/gear.h"
#include "hydraulics/hydraulics.h"

namespace engsystems {

inline constexpr int kSkvSelectorCount = 6;

// ---- Air conditioning and cabin ------------------------------------------------------------
extern double BleedPressure1, BleedPressure2, BleedPressure3;  // engine bleed pressures
extern int32_t Bleed2KranIsOpen;  // engine 2's bleed valve fully open
extern double SkvOutsidePressure;                              // atmospheres
extern double T_RgrT2, T_RgrT3, T_RgrT4;  // zone temperatures of regulators 2..4, deg C
extern int32_t FrontDoorOpen, AftDoorOpen, FrontCargoDoorOpen, AftCargoDoorOpen;
// The air-conditioning panel's rotary selectors.
extern int32_t SkvSelector[kSkvSelectorCount];
extern int32_t SkvSelectorMaxima[kSkvSelectorCount];

// ---- Hydraulic panel ------------------------------------------------------------------------
extern int32_t WarningLightsCheck;  // its "Warning Lights Check" button held

// ---- Operations of those systems: empty until each lands ------------------------------------
void SkvInit();

void SkvUpdate();

void CabinExitKeyHook();

// The switch tables' accessors, through which the stepping service reads and writes them: an
// index outside the table reads 0; a setter ignores -1 (answering 0) and otherwise stores the
// value and answers 1.
int32_t SkvSelectorGet(int32_t index);
int32_t SkvSelectorMax(int32_t index);
int32_t SkvSelectorSet(int32_t index, int32_t position);

// Per-system save and load functions.
void SkvPanelSave(frame::ISaveLoadS* service);
void SkvPanelLoad(frame::ISaveLoadS* service);

}  // namespace engsystems
