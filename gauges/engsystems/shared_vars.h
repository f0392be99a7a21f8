// Everything that crosses the module's boundary at run time apart from key events and the
// save/load service: the variables it publishes by name, its two command handlers, the
// navigation complex's variables it reads by name, and its slots in the data exchanger.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/last_finite.h"
#include "frame/module_local.h"

namespace VK_MODULE_LOCAL engsystems {

// ---- published by name at module initialisation, withdrawn at deinitialisation ----------------
// Hydraulic systems 1..3: volume, pressure (kgf/cm2) and effectiveness (pressure / 2.5), the
// values the master update takes from the hydraulic model each tick (type 21, double).
// Another module or add-on may write into these as well: the module reads them back (the
// hydraulic model integrates the volumes from the pressures, the gauges show them, the save
// keeps them) only through frame::PublishedDouble, so a value that is no number reads as the
// last finite value the variable held.
extern frame::PublishedDouble HYDRO_SET_1_V, HYDRO_SET_1_P, HYDRO_SET_2_V, HYDRO_SET_2_P,
    HYDRO_SET_3_V, HYDRO_SET_3_P;
extern frame::PublishedDouble HYDRO_SET_1_EF, HYDRO_SET_2_EF, HYDRO_SET_3_EF;
// Availability (0/1) of each RA-56 actuator channel (type 17, int32).
extern int32_t HYDRO_RA56_PITCH1, HYDRO_RA56_PITCH2, HYDRO_RA56_PITCH3;
extern int32_t HYDRO_RA56_BANK1, HYDRO_RA56_BANK2, HYDRO_RA56_BANK3;
extern int32_t HYDRO_RA56_YAW1, HYDRO_RA56_YAW2, HYDRO_RA56_YAW3;
// The RA-56 crossover feeding switch: 1 in its normal position, 0 switched (type 17).
extern int32_t HYDRO_RA56_KOLC_SWITCH;
// Panel flood lighting and gauge lighting on, 0/1 (type 17).
extern int32_t QV_PANEL_LIGHT, QV_GAUGE_LIGHT;

// ---- the navigation complex's variables, looked up by name every tick ------------------------
enum class NavVar {
  kHydroRpAileron1,
  kHydroRpAileron2,
  kHydroRpAileron3,
  kHydroRpElevator1,
  kHydroRpElevator2,
  kHydroRpElevator3,
  kHydroRpRudder1,
  kHydroRpRudder2,
  kHydroRpRudder3,
  kRud1Pos,
  kRud2Pos,
  kRud3Pos,
  kKontrLamp,
  kAbsuBustKry,
  kApTangOn,
  kApKrenOn,
  kAzsKoleso,
  kAtOn,
  kFlapsCmd,
  kGearKeyUpOn,
  kGearKeyUp,
  kGearKeyDownOn,
  kGearKeyDown,
  kGearKeyToggle,
  kCount,
};
// The storage each name stands for this tick (BindSharedVariables); null while it is not
// published.
extern const void* NavVarAddresses[static_cast<std::size_t>(NavVar::kCount)];

// The variable's value this tick; false (out untouched) while the name is not published. Inline:
// the models read these a few dozen times a tick.
inline const void* NavVarAddress(NavVar var) {
  const auto i = static_cast<std::size_t>(var);
  return i < static_cast<std::size_t>(NavVar::kCount) ? NavVarAddresses[i] : nullptr;
}
// The last finite double read from each name (NavVarDouble).
extern double NavVarLastFinite[static_cast<std::size_t>(NavVar::kCount)];
// A published double that is no number reads as the last finite value read from that name.
inline bool NavVarDouble(NavVar var, double* out) {
  const void* p = NavVarAddress(var);
  if (p == nullptr) return false;
  double v;
  std::memcpy(&v, p, sizeof v);
  *out = frame::KeepFinite(v, NavVarLastFinite[static_cast<std::size_t>(var)]);
  return true;
}
inline bool NavVarInt(NavVar var, int32_t* out) {
  const void* p = NavVarAddress(var);
  if (p == nullptr) return false;
  std::memcpy(out, p, sizeof *out);
  return true;
}

// Copies taken each tick; while a name is not published they hold their defaults.
extern double ThrottleCommand1, ThrottleCommand2, ThrottleCommand3;  // "RUD_n_POS"; 0.0
extern int32_t LampTestActive;                                       // "VK730_KONTR_LAMP"; 0
extern int32_t BoosterGuardCopy;                                     // "ABSU_BUST_KRY"; 0
extern int32_t FlapsCommand;     // "FlapsCmdFSUToEQ"; 0x10000, no command
extern int32_t SharedVarsBound;  // how many of the names were published this tick

// ---- the data exchanger -----------------------------------------------------------------------
// Read each tick; a refused read (-1.0, or a value that is not a number) keeps the previous value.
extern int32_t SirenSwitchRequest;    // slot 64
extern int32_t SpeakerSwitchRequest;  // slot 65
extern double ArdSettingMmHg;         // slot 10: the cabin pressure setter, mm Hg
extern int32_t DoorHeatingBreaker;    // slot 102 bit 0 (0 or 1)
extern int32_t GearVentBreaker;       // slot 102 bit 1 (0 or 2)
// Computed for the slots written.
extern int32_t GearSummary;  // slot 91, 0..2; 2 at load
extern int32_t ArdAt650;     // slot 90

void RegisterHydroVariables();
void UnregisterHydroVariables();
// The command handlers "HAPUSwAndBtns" and "HStrtESwAndBtns".
void PublishCommandHandlers();
void UnpublishCommandHandlers();
void BindSharedVariables();
// Reads, then writes, the module's slots.
void ExchangeSharedData();

// The gear summary from the three legs' states: any leg 0 gives 1; then all three 2 give 2;
// then all three 1 give 0; otherwise it stays.
int32_t GearSummaryFor(int32_t previous, int32_t leg1, int32_t leg2, int32_t leg3);
// 1 when the cabin pressure setter stands at 650 mm Hg: within 2.0 of it while the outside
// pressure is below 650 mm Hg, else within 0.5.
int32_t ArdAt650For(double ardSettingMmHg, double outsidePressureAtm);
// 1 unless a system's pressure is below 100 or the emergency brake accumulator below 190.
int32_t HydraulicsPressurisedFor(double p1, double p2, double p3, double brake);

}  // namespace engsystems
