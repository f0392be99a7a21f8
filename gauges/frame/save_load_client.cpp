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

// The module's client, whose load listener the service calls through FollowedLoad (one client a
// module, and this library is linked into each module).
SaveLoadClient* gLoadClient = nullptr;

int32_t VK_FSAPI FollowedLoad(ISaveLoadS* service) {
  return gLoadClient != nullptr ? gLoadClient->DeliverLoad(service) : 0;
}

}  // namespace

int32_t SaveLoadClient::DeliverLoad(ISaveLoadS* service) {
  if (load_ == nullptr) return 0;
  if (keepStateAtStart_) {
    const int32_t atStart = host::check_named_variable(kSaveLoadAtStartName);
    if (atStart >= 0 && host::get_named_variable_value(atStart) == 1.0) return 0;
  }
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
  const uint64_t publication = host::named_variable_bits(publicationsId_);
  // The module ran on with its own state while the owner was away; a publication count moved
  // from outside (the same owner) keeps the rule it had.
  if (registeredBefore_ && publication != publication_) keepStateAtStart_ = true;
  publication_ = publication;
  registeredBefore_ = true;
  save_ = save;
  load_ = load;
  gLoadClient = this;
  registeredWith_ = table_;
  try {
    // Taken out first: the count may have moved without a new service (anyone may set it), and
    // the listeners are then registered with this one already.
    table_->RemoveSaveListener(save);
    table_->RemoveLoadListener(FollowedLoad);
    table_->AddSaveListener(save);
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
    table->RemoveSaveListener(save_);
    table->RemoveLoadListener(FollowedLoad);
  } catch (...) {
  }
}

}  // namespace frame
