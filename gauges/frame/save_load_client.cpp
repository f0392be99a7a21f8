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

uint64_t SaveLoadClient::DeliveredFlight() {
  const int32_t id = host::check_named_variable(kSaveLoadFlightName);
  return id >= 0 ? host::named_variable_bits(id) : 0;
}

int32_t SaveLoadClient::DeliverSave(ISaveLoadS* service) {
  if (save_ == nullptr) return 0;
  // A save that names no file is of no flight: the module's state stays that of the flight it
  // held.
  if (const uint64_t flight = DeliveredFlight(); flight != 0) heldFlight_ = flight;
  return save_(service);
}

int32_t SaveLoadClient::DeliverLoad(ISaveLoadS* service) {
  if (load_ == nullptr) return 0;
  // The flight's state the owner gives at its start (its load at start, or the newest state it
  // keeps, given as the client registers) is no newer than the state the module has kept
  // running since it last took or gave that flight's state (the owner was loaded again, or the
  // client registered again): a module that holds that flight's state leaves it alone. Another
  // flight's state (the simulator opened that flight) it takes.
  const uint64_t flight = DeliveredFlight();
  if (heldFlight_ != 0 && flight == heldFlight_) {
    const int32_t atStart = host::check_named_variable(kSaveLoadAtStartName);
    if (atStart >= 0 && host::get_named_variable_value(atStart) == 1.0) return 0;
  }
  heldFlight_ = flight;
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
