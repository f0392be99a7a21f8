#include "tcas_state.h"

#include <algorithm>
#include <cmath>

#include "frame/shield.h"
#include "tcas_panel.h"

namespace tcasgauge {

frame::SaveLoadClient TcasSaveLoad;

namespace {

// A saved flag: any number but 0 is on.
void LoadFlag(frame::ISaveLoadS* service, const char* key, int32_t& out) {
  double value = 0.0;
  if (frame::LoadSavedValue(service, key, value) && std::isfinite(value)) {
    out = value != 0.0 ? 1 : 0;
  }
}

// A saved position or mode: truncated and held to 0..7.
void LoadPosition(frame::ISaveLoadS* service, const char* key, int32_t& out) {
  double value = 0.0;
  if (frame::LoadSavedValue(service, key, value) && std::isfinite(value)) {
    out = static_cast<int32_t>(std::clamp(std::trunc(value), 0.0, double{kSelectorMax}));
  }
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
