#include "hydraulics/hydraulics.h"

#include <algorithm>
#include <cmath>

#include "electrical.h"
#include "eqm_config.h"
#include "frame/convert.h"
#include "frame/probe.h"
#include "gear/gear.h"
#include "master_update.h"
#include "module.h"
#include "shared_vars.h"
#include "sim_inputs.h"

namespace engsystems {

double mfHS1P = 0.0;
VK_PROBE(mfHS1P);
double mfHS2P = 0.0;
VK_PROBE(mfHS2P);
double mfHS3P = 0.0;
VK_PROBE(mfHS3P);
double mfHS1V = 24.0;
VK_PROBE(mfHS1V);
double mfHS2V = 24.0;
VK_PROBE(mfHS2V);
double mfHS3V = 24.0;
VK_PROBE(mfHS3V);
double efBrakeEmP = 0.0;
VK_PROBE(efBrakeEmP);
int32_t ebES2 = 0;
VK_PROBE(ebES2);
int32_t ebES3 = 0;
VK_PROBE(ebES3);
int32_t ebJoinSwitch = 0;
VK_PROBE(ebJoinSwitch);
int32_t bHydrJoinSwitchKolp = 0;
VK_PROBE(bHydrJoinSwitchKolp);
int32_t ebRA56_Switch_Pitch1 = 0;
VK_PROBE(ebRA56_Switch_Pitch1);
int32_t ebRA56_Switch_Pitch2 = 0;
VK_PROBE(ebRA56_Switch_Pitch2);
int32_t ebRA56_Switch_Pitch3 = 0;
VK_PROBE(ebRA56_Switch_Pitch3);
int32_t ebRA56_Switch_Bank1 = 0;
VK_PROBE(ebRA56_Switch_Bank1);
int32_t ebRA56_Switch_Bank2 = 0;
VK_PROBE(ebRA56_Switch_Bank2);
int32_t ebRA56_Switch_Bank3 = 0;
VK_PROBE(ebRA56_Switch_Bank3);
int32_t ebRA56_Switch_Yaw1 = 0;
VK_PROBE(ebRA56_Switch_Yaw1);
int32_t ebRA56_Switch_Yaw2 = 0;
VK_PROBE(ebRA56_Switch_Yaw2);
int32_t ebRA56_Switch_Yaw3 = 0;
VK_PROBE(ebRA56_Switch_Yaw3);
int32_t bKolcSwitchKolp = 0;
VK_PROBE(bKolcSwitchKolp);
double ElectricPumpFlow2 = 0.0;
VK_PROBE(ElectricPumpFlow2);
double ElectricPumpFlow3 = 0.0;
VK_PROBE(ElectricPumpFlow3);
double ActuatorCommandPrevious[kHydraulicSystems][3] = {};
VK_PROBE(ActuatorCommandPrevious);
int32_t ActuatorMoved[kHydraulicSystems][3] = {};
VK_PROBE(ActuatorMoved);
int32_t BrakeChargeButton = 0;
VK_PROBE(BrakeChargeButton);
int32_t FluidCheckButton1 = 0;
VK_PROBE(FluidCheckButton1);
int32_t FluidCheckButton2 = 0;
VK_PROBE(FluidCheckButton2);

namespace {

constexpr double kGearDrainSystem1 = 45.0;  // per second while the gear moves on the main tap
constexpr double kGearDrainOther = 30.0;    // systems 2 and 3: the emergency taps
constexpr double kRa56LowPressure = 100.0;
constexpr double kFlapsDrainPerDegree = 6.666666666666667;
constexpr double kFlapsSharedPressure = 50.0;  // the other system shares the flap load from here
constexpr double kBrakeChargeStep = 2.0;       // kgf/cm2 a tick
constexpr double kBrakeChargeVolume = 0.00909;
constexpr double kVolumePerPressure = 0.0190476;
constexpr double kSpoilerFullScale = 16383.0;
constexpr double kWindmillN2 = 10.0;
constexpr double kWindmillAirspeedKmh = 200.0;

double* const kPressure[] = {&mfHS1P, &mfHS2P, &mfHS3P};
double* const kVolume[] = {&mfHS1V, &mfHS2V, &mfHS3V};
frame::PublishedDouble* const kPublishedPressure[] = {&HYDRO_SET_1_P, &HYDRO_SET_2_P,
                                                      &HYDRO_SET_3_P};
frame::PublishedDouble* const kEffectiveness[] = {&HYDRO_SET_1_EF, &HYDRO_SET_2_EF,
                                                  &HYDRO_SET_3_EF};
const double* const kN2[] = {&N2Engine1, &N2Engine2, &N2Engine3};
double* const kSimPressure[] = {&SimHydraulicPressure1, &SimHydraulicPressure2,
                                &SimHydraulicPressure3};
int32_t* const kHostOverride[] = {&HostHydraulicOverride1, &HostHydraulicOverride2,
                                  &HostHydraulicOverride3};
double* const kHostValue[] = {&HostHydraulicValue1, &HostHydraulicValue2, &HostHydraulicValue3};

// The published pressure of system i read back by the volume step as the previous tick's pressure.
// Another add-on may have written the published variable since. A value beyond 0..240 is none this
// model publishes: the model's own pressure from the start of the tick (`own`) stands in for it,
// so no absurd value reaches a volume.
double PreviousPressure(int i, double own) {
  const double published = *kPublishedPressure[i];
  return published >= 0.0 && published <= kHydraulicPressureMax ? published : own;
}

// The tick's step in seconds; a counter that went back (a reload) counts as no time at all.
double Dt() { return TickDeltaSeconds > 0.0 ? TickDeltaSeconds : 0.0; }

double EnginePumpFlow(int engine) {
  return EnginePumpFlowFor(
      *kN2[engine - 1], IndicatedAirspeedKmh,
      {engine_station_nominal_N2, rns_flow, autorotating_rns_min_flow, autorotating_rns_v_koeff});
}

double ElectricPumpFlow(int system) {
  double* flow = system == 2 ? &ElectricPumpFlow2 : system == 3 ? &ElectricPumpFlow3 : nullptr;
  if (flow == nullptr) return 0.0;
  *flow = ElectricPumpRamp(*flow, ElectricPumpRunning(system) != 0, Dt(), ens_flow,
                           ens_startup_time, ens_shutdown_time);
  return *flow;
}

// Engine pumps (and the electric pump, in systems 2 and 3) while the tank holds its minimum and
// the system is below 210.
void Supply(int n, double dt) {
  double& p = *kPressure[n - 1];
  const double tankMin = n == 3 ? tank_3_min : tank_1_min;
  if (!(*kVolume[n - 1] >= tankMin && p < kHydraulicSupplyCeiling)) return;
  switch (n) {
    case 1:
      if (N2Engine1 > 0.0) p += EnginePumpFlow(1) * dt;
      if (N2Engine2 > 0.0) p += EnginePumpFlow(2) * dt;
      break;
    case 2:
      if (N2Engine2 > 0.0) p += EnginePumpFlow(2) * dt;
      p += ElectricPumpFlow(2) * dt;
      break;
    default:
      if (N2Engine3 > 0.0) p += EnginePumpFlow(3) * dt;
      p += ElectricPumpFlow(3) * dt;
      break;
  }
}

// The transfer valve: system 1 takes from system 2, which gives the same; system 2 sees system
// 1's pressure as already updated this tick.
void Transfer(int n, double dt) {
  if (ebJoinSwitch == 0 || !(mfHS1P < mfHS2P)) return;
  const double moved = (mfHS2P - mfHS1P) * TransferFraction(dt, join_flow_koeff);
  if (n == 1) mfHS1P += moved;
  if (n == 2) mfHS2P -= moved;
}

bool NavFlagOn(NavVar var) {
  int32_t v = 0;
  return NavVarInt(var, &v) && v != 0;
}

// The drain factor of the aileron, elevator and rudder actuators: the autopilot's channels and
// the nose wheel steering on the ground drain faster. The same for the three systems of a tick.
struct ActuatorKoeff {
  double a[3];
};
ActuatorKoeff ActuatorDrainKoeff() {
  return {{NavFlagOn(NavVar::kApKrenOn) ? sau_bank_drain_koeff : 1.0,
           NavFlagOn(NavVar::kApTangOn) ? sau_pitch_drain_koeff : 1.0,
           NavFlagOn(NavVar::kAzsKoleso) && OnGround != 0 ? nose_gear_tm_drain_koeff : 1.0}};
}

// The three RA-56 actuators of system n drain by how far their commands moved since the last
// tick; nothing happens until all three commands are published. A command that is not a number
// is passed over: no drain, and its previous command stays.
void Actuators(int n, double dt, const ActuatorKoeff& k) {
  const int i = n - 1;
  const NavVar vars[3] = {static_cast<NavVar>(static_cast<int>(NavVar::kHydroRpAileron1) + i),
                          static_cast<NavVar>(static_cast<int>(NavVar::kHydroRpElevator1) + i),
                          static_cast<NavVar>(static_cast<int>(NavVar::kHydroRpRudder1) + i)};
  double command[3] = {};
  for (int a = 0; a < 3; ++a) {
    if (!NavVarDouble(vars[a], &command[a])) return;
  }
  const double* const koeff = k.a;
  // The pressure and the two factors are held in locals over the loop: none of them is stored
  // to by it, and the compiler could not otherwise know that the stores below leave them alone.
  const double rp = rp_koeff;
  const double lowPressure = HydraulicLowPressureFactor;
  double p = *kPressure[i];
  for (int a = 0; a < 3; ++a) {
    if (!std::isfinite(command[a])) continue;
    const double d = std::fabs(command[a] - ActuatorCommandPrevious[i][a]);
    p -= d * dt * rp * lowPressure * koeff[a];
    ActuatorMoved[i][a] = (n == 1 ? d > 0.5 : d != 0.0) ? 1 : 0;
    ActuatorCommandPrevious[i][a] = command[a];
  }
  *kPressure[i] = p;
}

double SpoilerPercent(double raw) { return raw * 100.0 / kSpoilerFullScale; }

// A volume moved by `change` litres, held within the tank's physical range: a reading that would
// take it below empty (another add-on's pressure in the published variable, say) empties it.
double MovedVolume(double volume, double change) {
  return std::clamp(volume + change, 0.0, kHydraulicVolumeMax);
}

void BrakeCharge() {
  if (BrakeChargeButton == 0) return;
  if (efBrakeEmP < kBrakeAccumulatorCeiling && efBrakeEmP + kBrakeChargeStep < mfHS1P) {
    mfHS1P -= kBrakeChargeStep;
    efBrakeEmP += kBrakeChargeStep;
    mfHS1V = MovedVolume(mfHS1V, -kBrakeChargeVolume);
    mfHS2V = MovedVolume(mfHS2V, -kBrakeChargeVolume);
  }
}

void HydraulicSystemUpdate(int n, double dt, const ActuatorKoeff& koeff) {
  const int i = n - 1;
  double& p = *kPressure[i];
  // The pressure integrates its drains and supplies: a step that gives no number is not taken.
  const double before = p;
  Supply(n, dt);
  if (n != 3) Transfer(n, dt);
  if (GearDrain[i] != 0) p -= (n == 1 ? kGearDrainSystem1 : kGearDrainOther) * dt;
  Actuators(n, dt, koeff);
  if (n == 1) {
    p -= rp_koeff / 2.0 *
         std::fabs(SpoilerPercent(SimToken326) - SpoilerPercent(SimToken326Previous)) * dt;
  }
  if (n != 3) {
    const double other = n == 1 ? mfHS2P : mfHS1P;
    const double share = other >= kFlapsSharedPressure ? 0.5 : 1.0;
    p -= std::fabs(SimToken907Slewed - SimToken907SlewedPrevious) * kFlapsDrainPerDegree * dt *
         rp_koeff * share;
  }
  if (n == 1) BrakeCharge();
  p = std::clamp(frame::FiniteOr(p, before), 0.0, kHydraulicPressureMax);
  *kEffectiveness[i] = p / 2.5;
  // The published pressure still holds the previous tick's.
  *kVolume[i] = MovedVolume(*kVolume[i], (PreviousPressure(i, before) - p) * kVolumePerPressure);
}

}  // namespace

double EnginePumpFlowFor(double n2, double airspeedKmh, const PumpConstants& c) {
  if (n2 < kWindmillN2 && airspeedKmh > kWindmillAirspeedKmh) {
    const double v = airspeedKmh - 250.0;
    return std::min(v * v * c.windmillMin * c.windmillVKoeff, c.rnsFlow / 1.5);
  }
  if (n2 >= c.nominalN2) return c.rnsFlow;
  return n2 * c.rnsFlow / c.nominalN2;
}

double ElectricPumpRamp(double current, bool running, double dt, double fullFlow,
                        double startupTicks, double shutdownTicks) {
  if (running) {
    return current < fullFlow ? current + fullFlow * dt / startupTicks : current;
  }
  if (current > 0.0) return std::max(current - fullFlow * dt / shutdownTicks, 0.0);
  return current;
}

double TransferFraction(double dt, double joinFlowKoeff) {
  return std::min(dt / joinFlowKoeff, 1.0);
}

AxisChannels Ra56AxisFor(const int32_t switches[3], const int32_t moved[3],
                         const double pressures[3], bool crossoverNormal) {
  AxisChannels r{};
  for (int c = 0; c < 3; ++c) r.channel[c] = switches[c] != 0 ? 1 : 0;
  if (!crossoverNormal) return r;
  for (int c = 0; c < 3; ++c) {
    if (moved[c] != 0 && pressures[c] < kRa56LowPressure) r.channel[c] = 0;
  }
  // Channel 3 from 1 and 2, then 2 from 1 and 3, then 1 from 2 and 3.
  for (int c : {2, 1, 0}) {
    const int a = (c + 1) % 3, b = (c + 2) % 3;
    if (r.channel[a] == 0 && r.channel[b] == 0) r.channel[c] = 0;
  }
  return r;
}

double PressureIndicatorStep(double pressure, bool powered, double* memory) {
  double x = powered ? pressure : 0.0;
  if (!std::isfinite(x)) x = 0.0;
  x = std::clamp(x, 0.0, kHydraulicPressureMax);
  if (*memory - x > 6.0) x = *memory - 6.0;
  if (x - *memory > 6.0) x = *memory + 6.0;
  *memory = x;
  return x / 3.69;
}

int32_t ElectricPumpRunning(int system) {
  if (system == 2) return ebES2 != 0 && ElecBusPowered[kBusAc3] != 0 ? 1 : 0;
  if (system == 3) return ebES3 != 0 && ElecBusPowered[kBusAc1] != 0 ? 1 : 0;
  return 0;
}

void HydraulicsUpdate() {
  // Neither the step nor the drain factors change while the three systems are updated.
  const double dt = Dt();
  const ActuatorKoeff koeff = ActuatorDrainKoeff();
  for (int n = 1; n <= kHydraulicSystems; ++n) HydraulicSystemUpdate(n, dt, koeff);
}

void HydraulicHostSync() {
  for (int i = 0; i < kHydraulicSystems; ++i) {
    const double published = *kPublishedPressure[i];
    if (std::fabs(*kSimPressure[i] - published) > 7.0) {
      *kHostOverride[i] = 1;
      *kHostValue[i] = published * kHydraulicHostUnit;
    } else {
      *kHostOverride[i] = 0;
    }
  }
}

void Ra56Availability() {
  const double pressures[3] = {mfHS1P, mfHS2P, mfHS3P};
  const bool normal = HYDRO_RA56_KOLC_SWITCH != 0;
  struct Axis {
    const int32_t* switches[3];
    int actuator;
    int32_t* published[3];
  };
  const Axis axes[] = {
      {{&ebRA56_Switch_Pitch1, &ebRA56_Switch_Pitch2, &ebRA56_Switch_Pitch3},
       kActuatorElevator,
       {&HYDRO_RA56_PITCH1, &HYDRO_RA56_PITCH2, &HYDRO_RA56_PITCH3}},
      {{&ebRA56_Switch_Bank1, &ebRA56_Switch_Bank2, &ebRA56_Switch_Bank3},
       kActuatorAileron,
       {&HYDRO_RA56_BANK1, &HYDRO_RA56_BANK2, &HYDRO_RA56_BANK3}},
      {{&ebRA56_Switch_Yaw1, &ebRA56_Switch_Yaw2, &ebRA56_Switch_Yaw3},
       kActuatorRudder,
       {&HYDRO_RA56_YAW1, &HYDRO_RA56_YAW2, &HYDRO_RA56_YAW3}},
  };
  for (const Axis& axis : axes) {
    int32_t switches[3], moved[3];
    for (int c = 0; c < 3; ++c) {
      switches[c] = *axis.switches[c];
      moved[c] = ActuatorMoved[c][axis.actuator];
    }
    const AxisChannels r = Ra56AxisFor(switches, moved, pressures, normal);
    for (int c = 0; c < 3; ++c) *axis.published[c] = r.channel[c];
  }
}

}  // namespace engsystems
