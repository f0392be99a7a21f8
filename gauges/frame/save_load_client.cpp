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

// The module's client, whose listeners the service calls through FollowedSave and FollowedLoad
// (one client a module, and this library is linked into each module).
SaveLoadClient* gClient = nullptr;

int32_t VK_FSAPI FollowedSave(ISaveLoadS* service) {
  return gClient != nullptr ? gClient->DeliverSave(service) : 0;
}

int32_t VK_FSAPI FollowedLoad(ISaveLoadS* service) {
  return gClient != nullptr ? gClient->DeliverLoad(service) : 0;
}

}  // namespace

int32_t SaveLoadClient::DeliverSave(ISaveLoadS* service) {
  if (save_ == nullptr) return 0;
  heldFlightState_ = true;
  return save_(service);
}

int32_t SaveLoadClient::DeliverLoad(ISaveLoadS* service) {
  if (load_ == nullptr) return 0;
  // The file the owner loads at its start is older than a state the module has kept running
  // since it last took or gave the flight's state (the owner was loaded again, or the client
  // registered again); it is taken only by a module that has not held the flight's state yet.
  if (heldFlightState_) {
    const int32_t atStart = host::check_named_variable(kSaveLoadAtStartName);
    if (atStart >= 0 && host::get_named_variable_value(atStart) == 1.0) return 0;
  }
  heldFlightState_ = true;
  return load_(service);
}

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
  publication_ = host::named_variable_bits(publicationsId_);
  save_ = save;
  load_ = load;
  gClient = this;
  registeredWith_ = table_;
  try {
    // Taken out first: the count may have moved without a new service (anyone may set it), and
    // the listeners are then registered with this one already. A service past its load at start
    // gives the load listener that load's values as it is added (DeliverLoad decides).
    table_->RemoveSaveListener(FollowedSave);
    table_->RemoveLoadListener(FollowedLoad);
    table_->AddSaveListener(FollowedSave);
    table_->AddLoadListener(FollowedLoad);
  } catch (...) {
  }
}

void SaveLoadClient::Remove() {
  ISaveLoadS* table = registeredWith_;
  registeredWith_ = nullptr;
  // A service that was withdrawn has emptied its lists already, and its table may be gone.
  if (table == nullptr || PublishedTable() != table) return;
  try {
    table->RemoveSaveListener(FollowedSave);
    table->RemoveLoadListener(FollowedLoad);
  } catch (...) {
  }
}

}  // namespace frame
