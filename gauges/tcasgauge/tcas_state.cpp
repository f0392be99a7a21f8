#include "tcas_state.h"

#include <algorithm>
#include <cmath>

#include "frame/shield.h"
#include "frame/state_key.h"
#include "tcas_panel.h"

namespace tcasgauge {

frame::SaveLoadClient TcasSaveLoad;

namespace {

struct SavedValue {
  frame::StateKey key;
  int32_t* value;
};

// A selector position or mode, 0..7.
constexpr frame::KeyRange kPosition = frame::KeyRange::Positions(0, kSelectorMax);

// The saved panel state, in the order it is written and read.
const SavedValue kSavedValues[] = {
    {{"TCAS_tcas_pult_key", frame::kSwitch}, &tcas_pult_key},
    {{"TCAS_azs_var_1", frame::kSwitch}, &azs_var_1},
    {{"TCAS_azs_var_2", frame::kSwitch}, &azs_var_2},
    {{"TCAS_azs_proc", frame::kSwitch}, &azs_proc},
    {{"TCAS_azs_otv", frame::kSwitch}, &azs_otv},
    {{"TCAS_tcas_perekl_prav_pos", kPosition}, &tcas_perekl_prav_pos},
    {{"TCAS_tcas_perekl_prav_pos_old", kPosition}, &tcas_perekl_prav_pos_old},
    {{"TCAS_tcas_rezim_per", kPosition}, &tcas_rezim_per},
};

}  // namespace

void TcasSaveLoadRegister(uint32_t call) {
  TcasSaveLoad.Schedule(call, frame::Shielded<TcasStateSave>, frame::Shielded<TcasStateLoad>);
}

void TcasSaveLoadRemove() { TcasSaveLoad.Remove(); }

int32_t TcasStateSave(frame::ISaveLoadS* service) {
  for (const SavedValue& v : kSavedValues) frame::SaveStateKey(service, v.key, *v.value);
  return 0;
}

// A value that is no position of its control keeps the current one.
int32_t TcasStateLoad(frame::ISaveLoadS* service) {
  for (const SavedValue& v : kSavedValues) frame::RestoreStateKey(service, v.key, *v.value);
  return 0;
}

}  // namespace tcasgauge
