// The three hydraulic systems: once per tick each system's pressure and fluid volume from its
// engine-driven and electric pumps, the transfer valve from system 2 into system 1, the emergency
// brake accumulator charged from system 1, and the consumers that drain pressure as they move
// (the RA-56 steering actuators, flaps, spoilers, the gear). It decides which RA-56 channels are
// available and keeps the simulator's own hydraulic pressures in line with the model.
//
// Systems are numbered 1..3; per-system arrays are indexed by system - 1. The actuators of a
// system are indexed 0 aileron, 1 elevator, 2 rudder.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "sdk/panels.h"

namespace VK_MODULE_LOCAL engsystems {

inline constexpr int kHydraulicSystems = 3;
inline constexpr int kActuatorAileron = 0;
inline constexpr int kActuatorElevator = 1;
inline constexpr int kActuatorRudder = 2;
inline constexpr double kHydraulicHostUnit = 2048.16064453125;  // simulator units per kgf/cm2
inline constexpr double kHydraulicSupplyCeiling = 210.0;        // pumps stop adding from here
inline constexpr double kHydraulicPressureMax = 240.0;
// A system's fluid volume, litres, stays within 0..this on every step that changes it: the range
// its saved keys take back.
inline constexpr double kHydraulicVolumeMax = 1000.0;
inline constexpr double kBrakeAccumulatorCeiling = 220.0;

// ---- read from other systems ------------------------------------------------------------------
// Input stage (sim_inputs.h): TickDeltaSeconds (s since the previous tick; a negative step counts
//   as 0), N2Engine1..3 (%), IndicatedAirspeedKmh, OnGround, SimToken326 and its previous value
//   (spoilers, 0..16383), SimToken907Slewed and its previous value (flap angle, deg),
//   SimHydraulicPressure1..3 (the simulator's pressures, kgf/cm2).
// Navigation complex (shared_vars.h): "HYDRO_RP_AILERON_n", "HYDRO_RP_ELEVATOR_n",
//   "HYDRO_RP_RUDDER_n" (actuator commands), "AP_KREN_ON", "AP_TANG_ON", "AZS_KOLESO".
// Electrical (electrical.h): ElecBusPowered[0] (system 3's pump), ElecBusPowered[2] (system 2's).
// Master update (master_update.h): HydraulicLowPressureFactor (the drain multiplier).
// Gear (gear/gear.h): GearDrain[3], as the gear's last state step left them.
// Configuration (eqm_config.h): the [hydraulics] constants.

// ---- owned (saved under "HS_" + the name) -----------------------------------------------------
extern double mfHS1P, mfHS2P, mfHS3P;  // model pressures, kgf/cm2, 0..240
extern double mfHS1V, mfHS2V, mfHS3V;  // model volumes, litres, 0..kHydraulicVolumeMax
extern double efBrakeEmP;              // emergency brake accumulator, kgf/cm2
extern int32_t ebES2, ebES3;           // electric pump switches of systems 2 and 3, 1 on
extern int32_t ebJoinSwitch;           // transfer valve "Hydrosystem 1 from 2", 1 open
extern int32_t bHydrJoinSwitchKolp;    // its cover, 1 open
extern int32_t ebRA56_Switch_Pitch1, ebRA56_Switch_Pitch2, ebRA56_Switch_Pitch3;
extern int32_t ebRA56_Switch_Bank1, ebRA56_Switch_Bank2, ebRA56_Switch_Bank3;
extern int32_t ebRA56_Switch_Yaw1, ebRA56_Switch_Yaw2, ebRA56_Switch_Yaw3;
extern int32_t bKolcSwitchKolp;  // cover of the RA-56 crossover feeding switch, 1 open
// Not saved.
extern double ElectricPumpFlow2, ElectricPumpFlow3;  // the pump stations' flows, 0..ens_flow
// Each actuator's previous command and whether it moved this tick (system 1: by more than 0.5;
// systems 2 and 3: at all).
extern double ActuatorCommandPrevious[kHydraulicSystems][3];
extern int32_t ActuatorMoved[kHydraulicSystems][3];
extern int32_t BrakeChargeButton;  // held on the hydraulic panel
extern int32_t FluidCheckButton1;  // held: fluid-level gauge 1 reads systems 1 and 2
extern int32_t FluidCheckButton2;  // held: fluid-level gauge 2 reads system 3

// ---- published ----------------------------------------------------------------------------------
// Through shared_vars.h: HYDRO_SET_n_EF (pressure / 2.5) here; HYDRO_SET_n_P and HYDRO_SET_n_V
// by the master update after this update; HYDRO_RA56_PITCHn/BANKn/YAWn by Ra56Availability;
// HYDRO_RA56_KOLC_SWITCH is the crossover switch itself. The simulator's pressures through the
// frame's HostHydraulicOverride/Value (module.h).

// After the flaps gate, before the gear: systems 1, 2 and 3 in that order.
void HydraulicsUpdate();
// After the pressures are published: flags each simulator pressure more than 7 off the model.
void HydraulicHostSync();
// After the gear.
void Ra56Availability();
// Switch on and its bus powered (bus 2 for system 2, bus 0 for system 3); 0 for another system.
int32_t ElectricPumpRunning(int system);

// ---- formulas -----------------------------------------------------------------------------------
struct PumpConstants {
  double nominalN2;       // engine_station_nominal_N2, %
  double rnsFlow;         // engine pump flow
  double windmillMin;     // autorotating_rns_min_flow
  double windmillVKoeff;  // autorotating_rns_v_koeff
};
// An engine pump's flow at N2 (%) and airspeed (km/h): a windmilling pump below 10 % N2 above
// 200 km/h, held at rnsFlow / 1.5.
double EnginePumpFlowFor(double n2, double airspeedKmh, const PumpConstants& c);
// One step of an electric pump's ramp: up by flow x dt / startupTicks while running and below
// full flow, down by flow x dt / shutdownTicks (not below 0) while not.
double ElectricPumpRamp(double current, bool running, double dt, double fullFlow,
                        double startupTicks, double shutdownTicks);
// What the transfer valve moves from system 2 into system 1 this tick: the difference times
// dt / koeff, the fraction held at 1 so that system 1 never passes system 2.
double TransferFraction(double dt, double joinFlowKoeff);
// The RA-56 availability of the three channels of one axis: each channel takes its switch; with
// the crossover switch normal, a channel whose actuator moved while its system is below 100 drops,
// and then (3 from 1 and 2, 2 from 1 and 3, 1 from 2 and 3) a channel whose two others are both
// down drops too.
struct AxisChannels {
  int32_t channel[3];
};
AxisChannels Ra56AxisFor(const int32_t switches[3], const int32_t moved[3],
                         const double pressures[3], bool crossoverNormal);
// The pressure indicator's step: the pressure (0 without power), clamped to 0..240, moved at most
// 6 from the memory, which takes it; the element shows it / 3.69.
double PressureIndicatorStep(double pressure, bool powered, double* memory);

// ---- gauges (hydraulic_gauges.cpp) ------------------------------------------------------------
// The panel's "Warning Lights Check" button held, 0/1; the fuel panel's lamps follow it too.
extern int32_t WarningLightsCheck;
extern int32_t Ra56LampTest;  // the RA-56 lamp-test button held
// Each pressure slider's memory: 0..3 the panel's columns (systems 1..3, accumulator), 4..7 the
// stand-alone gauges of the same order.
extern double PressureIndicatorMemory[8];
extern int32_t HydraulicButtonLatch[4];  // lamp test, charge, check 1, check 2: first press heard
sdk::GaugeHeader* HydraulicPanelGauge();
sdk::GaugeHeader* Pressure1Gauge();
sdk::GaugeHeader* Pressure2Gauge();
sdk::GaugeHeader* Pressure3Gauge();
sdk::GaugeHeader* EmBrakePressureGauge();
sdk::GaugeHeader* LowPressureLamp1Gauge();
sdk::GaugeHeader* LowPressureLamp2Gauge();
sdk::GaugeHeader* LowPressureLamp3Gauge();
sdk::GaugeHeader* EmBrakeLowPressureLampGauge();
sdk::GaugeHeader* Ra56Pitch1Gauge();
sdk::GaugeHeader* Ra56Pitch2Gauge();
sdk::GaugeHeader* Ra56Pitch3Gauge();
sdk::GaugeHeader* Ra56Bank1Gauge();
sdk::GaugeHeader* Ra56Bank2Gauge();
sdk::GaugeHeader* Ra56Bank3Gauge();
sdk::GaugeHeader* Ra56Yaw1Gauge();
sdk::GaugeHeader* Ra56Yaw2Gauge();
sdk::GaugeHeader* Ra56Yaw3Gauge();
sdk::GaugeHeader* Ra56LampPitchGauge();
sdk::GaugeHeader* Ra56LampBankGauge();
sdk::GaugeHeader* Ra56LampYawGauge();
sdk::GaugeHeader* Ra56LampTestGauge();
sdk::GaugeHeader* Ra56KolcSwitchGauge();

}  // namespace engsystems
