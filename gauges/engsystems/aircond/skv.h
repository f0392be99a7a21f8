// The air-conditioning and pressurisation system: three engine bleeds, two duct lines and the
// cabin, the six rotary selectors of its panel, and the system's initialisation and per-tick
// update with the panel's display values, the overheat lamp, the cabin-altitude warning and the
// air-conditioning noise.
#pragma once

#include <cstdint>

#include "frame/save_load.h"
#include "sdk/panels.h"

namespace engsystems {

// ---- read from other systems ------------------------------------------------------------------
// Input stage: PressureAltitudeM, VerticalSpeed (m/s), OutsideAirTemp, OnGround, SimPaused,
//   SimPausedPrevious, HostStateFlag, HostStateFlagPrevious, Token342 (mbar x 16), UnitsBool.
// Electrical: MainDcPower. Exchange: ArdSettingMmHg (slot 10).

// ---- owned --------------------------------------------------------------------------------------
extern double SkvAltitude;      // aircraft altitude relative to 760 mm Hg, m
extern double SkvClimbPerTick;  // aircraft vertical speed, m per tick
extern double SkvOutsideTemp;   // deg C; on the ground not below -10
// SkvOutsidePressure (atmospheres), BleedPressure1..3, Bleed2KranIsOpen, SkvSelector,
// SkvSelectorMaxima and the zone temperatures T_RgrT2..4 are declared with the shared state.
extern int32_t SkvAirFlowing, SkvAirFlowingPrev;       // cabin supply above 0.1
extern int32_t SkvOverheat;                            // a duct or box temperature of 80 or more
extern int32_t CabinAltitudeWarning;                   // airborne with H_Kab of 3000 m or more
extern double SkvTempIndicator, SkvTempIndicatorPrev;  // the duct temperature indicator
extern double SkvCockpitThermometer, SkvCockpitThermometerPrev;
extern double SkvCabinThermometer, SkvCabinThermometerPrev;
extern int32_t ThermometerSelect;  // 1 cabin section 1 (zone 3), 0 cabin section 2 (zone 4)

// ---- published: "otbor_1".."otbor_3" (typed "bool"); the sounds of rows 13 and 15 --------------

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

// SkvInit, SkvUpdate, SkvSelectorGet/Max/Set, SkvPanelSave/Load: declared with the shared state.

}  // namespace engsystems
