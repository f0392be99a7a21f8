#include "tcas_state.h"

#include <algorithm>
#include <cmath>

#include "frame/shield.h"
#include "frame/state_key.h"
#include "tcas_panel.h"

namespace tcasgauge {

frame::SaveLoadClient TcasSaveLoad;

namespace {

// A saved switch, 0/1; a value that is no position of it keeps the current one.
void LoadFlag(frame::ISaveLoadS* service, const char* key, int32_t& out) {
  frame::RestoreStateKey(service, {key, frame::kSwitch}, out);
}

// A saved selector position or mode, 0..7.
void LoadPosition(frame::ISaveLoadS* service, const char* key, int32_t& out) {
  frame::RestoreStateKey(service, {key, frame::KeyRange::Positions(0, kSelectorMax)}, out);
}

}  // namespace

void TcasSaveLoadRegister(uint32_t call) {
  TcasSaveLoad.Schedule(call, frame::Shielded<TcasStateSave>, frame::Shielded<TcasStateLoad>);
}

void TcasSaveLoadRemove() { TcasSaveLoad.Remove(); }

int32_t TcasStateSave(frame::ISaveLoadS* service) {
  service->SetValue("TCAS_tcas_pult_key", tcas_pult_key);
  service->SetValue("TCAS_azs_var_1", azs_var_1);
  service->SetValue("TCAS_azs_var_2", azs_var_2);
  service->SetValue("TCAS_azs_proc", azs_proc);
  service->SetValue("TCAS_azs_otv", azs_otv);
  service->SetValue("TCAS_tcas_perekl_prav_pos", tcas_perekl_prav_pos);
  service->SetValue("TCAS_tcas_perekl_prav_pos_old", tcas_perekl_prav_pos_old);
  service->SetValue("TCAS_tcas_rezim_per", tcas_rezim_per);
  return 0;
}

int32_t TcasStateLoad(frame::ISaveLoadS* service) {
  LoadFlag(service, "TCAS_tcas_pult_key", tcas_pult_key);
  LoadFlag(service, "TCAS_azs_var_1", azs_var_1);
  LoadFlag(service, "TCAS_azs_var_2", azs_var_2);
  LoadFlag(service, "TCAS_azs_proc", azs_proc);
  LoadFlag(service, "TCAS_azs_otv", azs_otv);
  LoadPosition(service, "TCAS_tcas_perekl_prav_pos", tcas_perekl_prav_pos);
  LoadPosition(service, "TCAS_tcas_perekl_prav_pos_old", tcas_perekl_prav_pos_old);
  LoadPosition(service, "TCAS_tcas_rezim_per", tcas_rezim_per);
  return 0;
}

}  // namespace tcasgauge
