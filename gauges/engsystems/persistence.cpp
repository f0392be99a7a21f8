#include "persistence.h"

#include <variant>

#include "aircond/skv.h"
#include "cockpit/agr72.h"
#include "electrical.h"
#include "engines/engine_control.h"
#include "engines/engine_start.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "fuel/fuel_panel.h"
#include "gear/gear.h"
#include "hydraulics/hydraulics.h"
#include "module.h"
#include "shared_vars.h"

namespace engsystems {

int32_t StateRestored = 0;
VK_PROBE(StateRestored);
int32_t SaveLoadListenersAdded = 0;
VK_PROBE(SaveLoadListenersAdded);

namespace {

struct SavedKey {
  const char* name;
  std::variant<int32_t*, double*> variable;
};

// The hydraulic and standby attitude indicator keys, in the order they are written and read.
const SavedKey kSavedKeys[] = {
    {"HS_ebES2", &ebES2},
    {"HS_ebES3", &ebES3},
    {"HS_ebJoinSwitch", &ebJoinSwitch},
    {"HS_bHydrJoinSwitchKolp", &bHydrJoinSwitchKolp},
    {"HS_ebRA56_Switch_Pitch1", &ebRA56_Switch_Pitch1},
    {"HS_ebRA56_Switch_Pitch2", &ebRA56_Switch_Pitch2},
    {"HS_ebRA56_Switch_Pitch3", &ebRA56_Switch_Pitch3},
    {"HS_ebRA56_Switch_Bank1", &ebRA56_Switch_Bank1},
    {"HS_ebRA56_Switch_Bank2", &ebRA56_Switch_Bank2},
    {"HS_ebRA56_Switch_Bank3", &ebRA56_Switch_Bank3},
    {"HS_ebRA56_Switch_Yaw1", &ebRA56_Switch_Yaw1},
    {"HS_ebRA56_Switch_Yaw2", &ebRA56_Switch_Yaw2},
    {"HS_ebRA56_Switch_Yaw3", &ebRA56_Switch_Yaw3},
    {"HS_bKolcSwitchKolp", &bKolcSwitchKolp},
    {"HS_bKolcSwitch", &HYDRO_RA56_KOLC_SWITCH},
    {"HS_mfHS1V", &mfHS1V},
    {"HS_mfHS1P", &mfHS1P},
    {"HS_efHS1V", &HYDRO_SET_1_V},
    {"HS_efHS1P", &HYDRO_SET_1_P},
    {"HS_mfHS2V", &mfHS2V},
    {"HS_mfHS2P", &mfHS2P},
    {"HS_efHS2V", &HYDRO_SET_2_V},
    {"HS_efHS2P", &HYDRO_SET_2_P},
    {"HS_mfHS3V", &mfHS3V},
    {"HS_mfHS3P", &mfHS3P},
    {"HS_efHS3V", &HYDRO_SET_3_V},
    {"HS_efHS3P", &HYDRO_SET_3_P},
    {"HS_efBrakeEmP", &efBrakeEmP},
    {"EQ_bAGR72Switch", &bAGR72Switch},
    {"EQ_fAGR72Pitch", &fAGR72Pitch},
    {"EQ_fAGR72Bank", &fAGR72Bank},
    {"EQ_fAGR72PitchDeviation", &fAGR72PitchDeviation},
    {"EQ_fAGR72BankDeviation", &fAGR72BankDeviation},
};

}  // namespace

void RegisterSaveLoad() {
  SaveLoad.Register(frame::Shielded<SaveAllSystems>, frame::Shielded<LoadAllSystems>);
  SaveLoadListenersAdded = SaveLoad.registered() ? 1 : 0;
}

int32_t SaveAllSystems(frame::ISaveLoadS* service) {
  if (service == nullptr) return 0;
  ElecSave(service);
  FuelPanelSave(service);
  EngineControlSave(service);
  GearControl::Save(service);
  SkvPanelSave(service);
  StartPanelSave(service);
  for (const SavedKey& key : kSavedKeys) {
    std::visit([&](auto* variable) { service->SetValue(key.name, static_cast<double>(*variable)); },
               key.variable);
  }
  return 0;
}

int32_t LoadAllSystems(frame::ISaveLoadS* service) {
  if (service == nullptr) return 0;
  ElecLoad(service);
  FuelPanelLoad(service);
  EngineControlLoad(service);
  GearControl::Load(service);
  SkvPanelLoad(service);
  StartPanelLoad(service);
  // A key the file does not hold leaves its variable as it is; an integer takes the saved value
  // truncated toward zero, when it is a number in its range.
  for (const SavedKey& key : kSavedKeys) {
    std::visit([&](auto* variable) { frame::LoadSavedValue(service, key.name, *variable); },
               key.variable);
  }
  StateRestored = 1;
  return 0;
}

}  // namespace engsystems
