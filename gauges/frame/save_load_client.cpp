#include <bit>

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
  if (registeredWith_ == nullptr) table_ = PublishedTable();
}

// The table's operations belong to another module; nothing they might throw goes further.
void SaveLoadClient::Register(SaveLoadListener save, SaveLoadListener load) {
  registeredWith_ = nullptr;
  table_ = PublishedTable();
  if (table_ == nullptr) return;
  // A table from before an unload of the owner is never called: only the one published now.
  publicationsId_ = host::check_named_variable(kSaveLoadPublicationsName);
  publication_ = std::bit_cast<uint64_t>(host::get_named_variable_value(publicationsId_));
  save_ = save;
  load_ = load;
  registeredWith_ = table_;
  try {
    // Taken out first: the count may have moved without a new service (anyone may set it), and
    // the listeners are then registered with this one already.
    table_->RemoveSaveListener(save);
    table_->RemoveLoadListener(load);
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

}  // namespace frame
