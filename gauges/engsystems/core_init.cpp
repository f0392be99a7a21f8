/*
 * Brings the module's core state to a known condition once the module loads. CoreInit clears the
 * master update, then sets the globals of several systems (pause and host flags, power,
 * hydraulics, standby attitude indicator, fuel, throttles, doors) and runs the cabin, start-panel
 * and vibration initialisers. After that it reads the equipment configuration over those defaults,
 * applies the start variant, rescales the pump times and captures the thrust bases before the
 * thrust model initialises. The order matters: each later step reads or overwrites what an earlier
 * one left.
 */
#include "core_init.h"

#include "aircond/skv.h"
#include "cockpit/agr72.h"
#include "cockpit/small_gauges.h"
#include "electrical.h"
#include "engines/engine_start.h"
#include "engines/thrust.h"
#include "engines/vibration.h"
#include "eqm_config.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "fuel/fuel_panel.h"
#include "fuel/fuel_system.h"
#include "host_tables.h"
#include "hydraulics/hydraulics.h"
#include "master_update.h"
#include "shared_vars.h"
#include "sim_inputs.h"

namespace engsystems {

double ThrustBaseB1 = 0.0;
VK_PROBE(ThrustBaseB1);
double ThrustBaseB2 = 0.0;
VK_PROBE(ThrustBaseB2);

namespace {

constexpr double kPumpTimeTicksPerSecond = 18.0;

void CoreInitGlobals() {
  SimPaused = SimPausedPrevious = 0;
  HostStateValue = HostStateValuePrevious = 0;
  // The host flag starts at 1 while the pause and host-state values start at 0, so the first
  // update sees no edge on any of them.
  HostStateFlag = HostStateFlagPrevious = 1;
  UnitsNumber = frame::host::get_units_enum("Number");
  FlapsCommand = 0x10000;
  MainDcPower = MainDcPowerPrevious = 0;

  // Hydraulics start empty of pressure with full tanks; the standby attitude indicator's gyro
  // starts tumbled.
  mfHS1P = mfHS2P = mfHS3P = 0.0;
  mfHS1V = mfHS2V = mfHS3V = 24.0;
  ebES2 = ebES3 = ebJoinSwitch = 0;
  for (int32_t* s : {&ebRA56_Switch_Pitch1, &ebRA56_Switch_Pitch2, &ebRA56_Switch_Pitch3,
                     &ebRA56_Switch_Bank1, &ebRA56_Switch_Bank2, &ebRA56_Switch_Bank3,
                     &ebRA56_Switch_Yaw1, &ebRA56_Switch_Yaw2, &ebRA56_Switch_Yaw3}) {
    *s = 0;
  }
  fAGR72Pitch = fAGR72PitchDeviation = -35.0;
  fAGR72Bank = fAGR72BankDeviation = -81.0;
  // Runs before ReadEqmConfig in CoreInit, so the configured values replace these defaults rather
  // than the reverse.
  ResetEqmParameters();

  ResetSimInputs();
  FeedPumpsDelivering = 0;
  FUELbPkran_0_ = FUELbPkran_1_ = FUELbPkran_2_ = 0;
  ThrottleCommand1 = ThrottleCommand2 = ThrottleCommand3 = 0.0;
  AnyBatterySwitchOn = 0;
  EngineCrankTimer = 0;
  FrontDoorOpen = AftDoorOpen = FrontCargoDoorOpen = AftCargoDoorOpen = 0;
  CrewCallFlag = 0;
  SkvInit();
  StartPanelInit();
  VibroInit();
}

}  // namespace

void CoreInit() {
  ResetMasterUpdate();
  CoreInitGlobals();
  ReadEqmConfig();
  // Only variant 1 changes the start-up state; any other value leaves the defaults as set.
  if (variant_of_start == 1) ApplyStartVariant();
  // The electric pumps' times as the hydraulic model takes them.
  ens_startup_time *= kPumpTimeTicksPerSecond;
  ens_shutdown_time *= kPumpTimeTicksPerSecond;
  // Both are taken before ThrustInit runs, so the thrust model starts from the simulator's values.
  ThrustBaseB1 = HostThrustParamB(kHostRead);
  ThrustBaseB2 = HostThrustParamA(kHostRead);
  ThrustInit();
  frame::host::trigger_key_event(kKeyFuelSelector, 0);
}

}  // namespace engsystems
