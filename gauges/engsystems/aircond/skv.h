// The air-conditioning and pressurisation system: three engine bleeds, two duct lines and the
// cabin, the six rotary selectors of its panel, and the system's initialisation and per-tick
// update with the panel's display values, the overheat lamp, the cabin-altitude warning and the
// air-conditioning noise.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "frame/save_load.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

// ---- read from other systems ------------------------------------------------------------------
// Input stage: PressureAltitudeM, VerticalSpeed (m/s), OutsideAirTemp, OnGround, SimPaused,
//   SimPausedPrevious, HostStateFlag, HostStateFlagPrevious, Token342 (mbar x 16), UnitsBool.
// Electrical: MainDcPower. Exchange: ArdSettingMmHg (slot 10).

// ---- owned --------------------------------------------------------------------------------------
extern double SkvAltitude;      // aircraft altitude relative to 760 mm Hg, m
extern double SkvClimbPerTick;  // aircraft vertical speed, m per tick
extern double SkvOutsideTemp;   // deg C; on the ground not below -10
// The panel's six rotary selectors, reached by the stepping service through the accessors below.
inline constexpr int kSkvSelectorCount = 6;
extern int32_t SkvSelector[kSkvSelectorCount];
extern int32_t SkvSelectorMaxima[kSkvSelectorCount];
extern int32_t SkvAirFlowing, SkvAirFlowingPrev;       // cabin supply above 0.1
extern int32_t SkvOverheat;                            // a duct or box temperature of 80 or more
extern int32_t CabinAltitudeWarning;                   // airborne with H_Kab of 3000 m or more
extern double SkvTempIndicator, SkvTempIndicatorPrev;  // the duct temperature indicator
extern double SkvCockpitThermometer, SkvCockpitThermometerPrev;
extern double SkvCabinThermometer, SkvCabinThermometerPrev;
extern int32_t ThermometerSelect;  // 1 cabin section 1 (zone 3), 0 cabin section 2 (zone 4)

// ---- published: "otbor_1".."otbor_3" (typed "bool"); the sounds of rows 13 and 15 --------------
// For the engines, the auxiliary power unit, the cabin and the exchange, copied from the bleed
// lines and the regulators each tick:
extern double BleedPressure1, BleedPressure2, BleedPressure3;  // engine bleed pressures
extern int32_t Bleed2KranIsOpen;          // engine 2's bleed valve fully open, 0/1
extern double SkvOutsidePressure;         // atmospheres, from token 342
extern double T_RgrT2, T_RgrT3, T_RgrT4;  // zone temperatures of regulators 2..4, deg C

inline constexpr int kSoundRowAircondNoise = 15;  // "SCV.wav"

// The outside temperature the models use, from the input stage: on the ground not below -10.
void SkvPrepareOutsideTemp();
// A display value moved at most 13.888... toward its target.
double SkvDisplayStep(double target, double previous);

// The panel "Vk730M_SKV" (skv_panel.cpp): its own state, cleared at each initialisation.
extern int32_t PsvpCover[2];  // left, right; 1 open
extern int32_t ArdSbrosCover, PerekrObogrevaCover, UskorRegimCover;
extern int32_t GroundAcSwitch, GroundAcCover;          // no model reads the switch
extern int32_t SpareCoveredSwitch, SpareCoveredCover;  // "double"; no model reads it
extern int32_t SkvLampTest;
extern int32_t SkvButtonLatch;  // the lamp test's click was played for this press
extern int32_t SkvSpringLatch;  // a regulator mode switch is held at a spring position
extern int32_t DuctValveLatch[2], DuctValvePair[2];
void SkvPanelReset();
// A selector knob's frame: its position, + 6 (six positions) or + 11 (eleven) with panel lighting.
uint32_t SkvKnobFrame6(sdk::ElementHeader* element, int32_t position);
uint32_t SkvKnobFrame11(sdk::ElementHeader* element, int32_t position);
sdk::GaugeHeader* SkvPanelGauge();

// Module initialisation and the per-tick update.
void SkvInit();
void SkvUpdate();

// The selectors' accessors, through which the stepping service reads and writes them: an index
// outside the table reads 0; a setter ignores -1 (answering 0) and otherwise stores the value and
// answers 1.
int32_t SkvSelectorGet(int32_t index);
int32_t SkvSelectorMax(int32_t index);
int32_t SkvSelectorSet(int32_t index, int32_t position);

// The panel's save and load functions (skv_panel.cpp).
void SkvPanelSave(frame::ISaveLoadS* service);
void SkvPanelLoad(frame::ISaveLoadS* service);

}  // namespace engsystems
