// Every gauge of the module, in the order of the linkage record. The gauges join with the
// systems that own them.
#pragma once

#include <array>

#include "aircond/skv.h"
#include "apu/apu.h"
#include "cockpit/agr72.h"
#include "cockpit/lighting.h"
#include "cockpit/small_gauges.h"
#include "electrical.h"
#include "engines/engine_control.h"
#include "engines/engine_instruments.h"
#include "engines/engine_start.h"
#include "engines/vibration.h"
#include "fire/fire_panel.h"
#include "frame/module_local.h"
#include "fuel/fuel_panel.h"
#include "gear/flaps.h"
#include "gear/gear.h"
#include "hydraulics/hydraulics.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

using GaugeHeaderFn = sdk::GaugeHeader* (*)();

// The element type is deduced from the initialisers, so every entry must have the GaugeHeaderFn
// signature, taking no arguments and returning sdk::GaugeHeader*. A function with any other shape
// breaks the deduction. Position in the array is the position in the linkage record, so inserting
// or removing an entry shifts every later gauge. Each listed function, like FlapsLeverGauge,
// builds its gauge once in a function-local static and returns its header on every call.
inline constexpr std::array kGaugeList = {
    &ElecPanelGauge,
    &FuelPanelGauge,
    &ApuPanelGauge,
    &SkvPanelGauge,
    // Engines.
    &StartPanelGauge,
    &EngineInstrumentsGauge,
    &EngineControlGauge,
    &VibroGauge,
    // Hydraulics.
    &HydraulicPanelGauge,
    &Pressure1Gauge,
    &Pressure2Gauge,
    &Pressure3Gauge,
    &EmBrakePressureGauge,
    &LowPressureLamp1Gauge,
    &LowPressureLamp2Gauge,
    &LowPressureLamp3Gauge,
    &EmBrakeLowPressureLampGauge,
    &Ra56Pitch1Gauge,
    &Ra56Pitch2Gauge,
    &Ra56Pitch3Gauge,
    &Ra56Bank1Gauge,
    &Ra56Bank2Gauge,
    &Ra56Bank3Gauge,
    &Ra56Yaw1Gauge,
    &Ra56Yaw2Gauge,
    &Ra56Yaw3Gauge,
    &Ra56LampPitchGauge,
    &Ra56LampBankGauge,
    &Ra56LampYawGauge,
    &Ra56LampTestGauge,
    &Ra56KolcSwitchGauge,
    // Gear and flaps.
    &GearMainTapGauge,
    &GearEmergencyTapGauge,
    &GearDupEmergencyTapGauge,
    &GearIndicatorGauge,
    &GearIndicatorBIGauge,
    &FlapsLeverGauge,
    &FlapsSpoilersLampsGauge,
    &LeadingFlapsLampGauge,
    // Fire protection.
    &FirePowerSwGauge,
    &FireTabloFireGauge,
    &FireControlLampsGauge,
    &FireCtrlSmokeAlarm11Gauge,
    &FireCtrlSmokeAlarm12Gauge,
    &FireCtrlSmokeAlarm13Gauge,
    &FireCtrlSmokeAlarm14Gauge,
    &FireCtrlSmokeAlarm21Gauge,
    &FireCtrlSmokeAlarm22Gauge,
    &FireCtrlSmokeAlarm23Gauge,
    &FireCargoSpace1Gauge,
    &FireCargoSpace2Gauge,
    &FireVsuGauge,
    &FireMotogondola1Gauge,
    &FireMotogondola2Gauge,
    &FireMotogondola3Gauge,
    &FireQueueILampGauge,
    &FireQueueIILampGauge,
    &FireQueueIIILampGauge,
    &FireQueueIIGauge,
    &FireQueueIIIGauge,
    &FireNgazSwGauge,
    &FireLampNGazGauge,
    &FireCtrlAggregatesGauge,
    &FireGroupsSensorsGauge,
    // Cockpit lighting.
    &PodsvetPanGauge,
    &PodsvetGauGauge,
    &PodsvetPanKvsGauge,
    // Small gauges of the main panel.
    &BusteraTabloGauge,
    &ExitsTabloGauge,
    &Ite1T1Gauge,
    &Ite1T1C2Gauge,
    &Ite1T13mGauge,
    &Ite1T1C23mGauge,
    &Ite1T2Gauge,
    &Ite1T23mGauge,
    &Ite1T3Gauge,
    &Ite1T33mGauge,
    &EngineFailLampGauge,
    &EngineFailLamp1Gauge,
    &EngineFailLamp2Gauge,
    &EngineFailLamp3Gauge,
    &KlappfensterCtrlGauge,
    &DoorCargoLampTestGauge,
    &DoorsLampsGauge,
    &CargoLampsGauge,
    &PkabMaloTabloGauge,
    &VyzovBpTabloGauge,
    &EngAvtSwitchGauge,
    &PkabVelLampGauge,
    &PkabMaloLampGauge,
    &PkabControlLampTestGauge,
    &TestGauge,
    // Standby attitude indicator.
    &Agr72Gauge,
    &Agr72SwitchGauge,
};

}  // namespace engsystems
