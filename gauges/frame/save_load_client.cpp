#include "frame/host.h"
#include "frame/save_load.h"

namespace frame {
namespace {

// The table published under the service's name now, or null.
ISaveLoadS* PublishedTable() {
  sdk::MODULE_VAR var = {};
  host::initialize_var_by_name(&var, kSaveLoadServiceName);
  return static_cast<ISaveLoadS*>(var.var_ptr);
}

}  // namespace

void SaveLoadClient::Bind() {
  if (table_ == nullptr) table_ = PublishedTable();
}

// The table's operations belong to another module; nothing they might throw goes further.
void SaveLoadClient::Register(SaveLoadListener save, SaveLoadListener load) {
  if (registerTried_) return;
  registerTried_ = true;
  // The owner may have been unloaded since the table was bound; its old address is not called.
  if (table_ == nullptr || PublishedTable() != table_) return;
  save_ = save;
  load_ = load;
  registeredWith_ = table_;
  try {
    table_->AddSaveListener(save);
    table_->AddLoadListener(load);
  } catch (...) {
  }
}

void SaveLoadClient::Remove() {
  ISaveLoadS* table = registeredWith_;
  registeredWith_ = nullptr;
  // A service that was withdrawn has emptied its lists already, and its table may be gone.
  if (table == nullptr || PublishedTable() != table) return;
  try {
    table->RemoveSaveListener(save_);
    table->RemoveLoadListener(load_);
  } catch (...) {
  }
}

void SaveLoadClient::Schedule(uint32_t call, SaveLoadListener save, SaveLoadListener load) {
  if (call >= 1 && call <= 3) {
    Bind();
  } else if (call >= 4) {
    Register(save, load);
  }
}

}  // namespace frame
