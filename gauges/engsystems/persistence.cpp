/*
 * Saves and restores the module's state through the save/load service. SaveAllSystems and
 * LoadAllSystems each call the six systems' own save or load functions in the same order, then
 * walk kSavedKeys. std::visit picks the SaveStateKey or RestoreStateKey overload that matches each
 * key's variable type. RegisterSaveLoad hands both functions, shielded, to the shared SaveLoad
 * client and records whether they are registered and the service table's address.
 */
#include "persistence.h"

#include <variant>

#include "aircond/skv.h"
#include "cockpit/agr72.h"
#include "electrical.h"
#include "engines/engine_control.h"
#include "engines/engine_start.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "frame/state_key.h"
#include "fuel/fuel_panel.h"
#include "gear/gear.h"
#include "hydraulics/hydraulics.h"
#include "module.h"
#include "shared_vars.h"

namespace engsystems {

// Set to 1 by every LoadAllSystems call with a non-null service, whether or not the file held any
// key; nothing here clears it.
int32_t StateRestored = 0;
VK_PROBE(StateRestored);
// Taken from SaveLoad.registered() after each Follow call, so it reads 0 again if registration
// fails.
int32_t SaveLoadListenersAdded = 0;
VK_PROBE(SaveLoadListenersAdded);

namespace {

// One saved key. The variant holds the address of an int, a double or a published double, so a
// single table covers all three storage kinds.
struct SavedKey {
  frame::StateKey key;
  std::variant<int32_t*, double*, frame::PublishedDouble*> variable;
};

using frame::kSwitch;
// Out-of-range values are rejected on load. For example, a stored pressure of 350 leaves the
// variable unchanged.
constexpr frame::KeyRange kPressure = frame::KeyRange::Finite(0, 300);                // kgf/cm2
constexpr frame::KeyRange kVolume = frame::KeyRange::Finite(0, kHydraulicVolumeMax);  // litres
constexpr frame::KeyRange kAttitude = frame::KeyRange::Finite(-180, 180);             // degrees

// The hydraulic and standby attitude indicator keys, in the order they are written and read.
const SavedKey kSavedKeys[] = {
    {{"HS_ebES2", kSwitch}, &ebES2},
    {{"HS_ebES3", kSwitch}, &ebES3},
    {{"HS_ebJoinSwitch", kSwitch}, &ebJoinSwitch},
    {{"HS_bHydrJoinSwitchKolp", kSwitch}, &bHydrJoinSwitchKolp},
    {{"HS_ebRA56_Switch_Pitch1", kSwitch}, &ebRA56_Switch_Pitch1},
    {{"HS_ebRA56_Switch_Pitch2", kSwitch}, &ebRA56_Switch_Pitch2},
    {{"HS_ebRA56_Switch_Pitch3", kSwitch}, &ebRA56_Switch_Pitch3},
    {{"HS_ebRA56_Switch_Bank1", kSwitch}, &ebRA56_Switch_Bank1},
    {{"HS_ebRA56_Switch_Bank2", kSwitch}, &ebRA56_Switch_Bank2},
    {{"HS_ebRA56_Switch_Bank3", kSwitch}, &ebRA56_Switch_Bank3},
    {{"HS_ebRA56_Switch_Yaw1", kSwitch}, &ebRA56_Switch_Yaw1},
    {{"HS_ebRA56_Switch_Yaw2", kSwitch}, &ebRA56_Switch_Yaw2},
    {{"HS_ebRA56_Switch_Yaw3", kSwitch}, &ebRA56_Switch_Yaw3},
    {{"HS_bKolcSwitchKolp", kSwitch}, &bKolcSwitchKolp},
    {{"HS_bKolcSwitch", kSwitch}, &HYDRO_RA56_KOLC_SWITCH},
    {{"HS_mfHS1V", kVolume}, &mfHS1V},
    {{"HS_mfHS1P", kPressure}, &mfHS1P},
    {{"HS_efHS1V", kVolume}, &HYDRO_SET_1_V},
    {{"HS_efHS1P", kPressure}, &HYDRO_SET_1_P},
    {{"HS_mfHS2V", kVolume}, &mfHS2V},
    {{"HS_mfHS2P", kPressure}, &mfHS2P},
    {{"HS_efHS2V", kVolume}, &HYDRO_SET_2_V},
    {{"HS_efHS2P", kPressure}, &HYDRO_SET_2_P},
    {{"HS_mfHS3V", kVolume}, &mfHS3V},
    {{"HS_mfHS3P", kPressure}, &mfHS3P},
    {{"HS_efHS3V", kVolume}, &HYDRO_SET_3_V},
    {{"HS_efHS3P", kPressure}, &HYDRO_SET_3_P},
    {{"HS_efBrakeEmP", kPressure}, &efBrakeEmP},
    {{"EQ_bAGR72Switch", kSwitch}, &bAGR72Switch},
    {{"EQ_fAGR72Pitch", kAttitude}, &fAGR72Pitch},
    {{"EQ_fAGR72Bank", kAttitude}, &fAGR72Bank},
    {{"EQ_fAGR72PitchDeviation", kAttitude}, &fAGR72PitchDeviation},
    {{"EQ_fAGR72BankDeviation", kAttitude}, &fAGR72BankDeviation},
};

}  // namespace

// Runs Follow on every call and then refreshes both recorded values, so they follow the current
// service. The table address is stored as an integer.
void RegisterSaveLoad() {
  SaveLoad.Follow(frame::Shielded<SaveAllSystems>, frame::Shielded<LoadAllSystems>);
  SaveLoadListenersAdded = SaveLoad.registered() ? 1 : 0;
  SaveLoadServicePtr = reinterpret_cast<uintptr_t>(SaveLoad.table());
}

// A null service writes nothing. The result is 0 in every case.
int32_t SaveAllSystems(frame::ISaveLoadS* service) {
  if (service == nullptr) return 0;
  ElecSave(service);
  FuelPanelSave(service);
  EngineControlSave(service);
  GearControl::Save(service);
  SkvPanelSave(service);
  StartPanelSave(service);
  // The keys go after the systems' own data, in table order.
  for (const SavedKey& key : kSavedKeys) {
    std::visit([&](auto* variable) { frame::SaveStateKey(service, key.key, *variable); },
               key.variable);
  }
  return 0;
}

// A null service leaves all state unchanged and does not set StateRestored.
int32_t LoadAllSystems(frame::ISaveLoadS* service) {
  if (service == nullptr) return 0;
  ElecLoad(service);
  FuelPanelLoad(service);
  EngineControlLoad(service);
  GearControl::Load(service);
  SkvPanelLoad(service);
  StartPanelLoad(service);
  // A key the file does not hold, or holds a value outside its range, leaves its variable as it is.
  for (const SavedKey& key : kSavedKeys) {
    std::visit([&](auto* variable) { frame::RestoreStateKey(service, key.key, *variable); },
               key.variable);
  }
  // Set after every system and key has been read.
  StateRestored = 1;
  return 0;
}

}  // namespace engsystems
