// The state the module keeps with the simulator's saved flights, through the save/load service of
// the navigation complex: eight values under "TCAS_" keys. The service is looked up on the first
// three periodic calls and the listeners registered on the fourth; without the service nothing
// is saved or restored.
//
// Reads and writes: the panel state and breakers (tcas_panel).
// Saved keys (doubles): "TCAS_tcas_pult_key", "TCAS_azs_var_1", "TCAS_azs_var_2",
// "TCAS_azs_proc", "TCAS_azs_otv", "TCAS_tcas_perekl_prav_pos", "TCAS_tcas_perekl_prav_pos_old",
// "TCAS_tcas_rezim_per". A key the saved flight lacks, or a value that is no number, leaves the
// current value; flags load as value != 0, the selector positions and the mode are held to 0..7.
#pragma once

#include <cstdint>

#include "frame/module_local.h"
#include "frame/save_load.h"

namespace VK_MODULE_LOCAL tcasgauge {

extern frame::SaveLoadClient TcasSaveLoad;

// The periodic call's share, on every call: calls 1 to 3 bind the service; from call 4 on the
// listeners are registered with the service published now, and again with one published anew.
void TcasSaveLoadRegister(uint32_t call);
// Withdraws the listeners at module deinitialisation.
void TcasSaveLoadRemove();

// The listeners, registered as frame::Shielded<TcasStateSave> and <TcasStateLoad>.
int32_t TcasStateSave(frame::ISaveLoadS* service);
int32_t TcasStateLoad(frame::ISaveLoadS* service);

}  // namespace tcasgauge
