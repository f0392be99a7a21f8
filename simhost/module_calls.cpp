// Calls into modules that a scenario makes as another module would: a published command handler
// called with three integers, and the state file that the save/load service wrote at the last
// flight save, read back record by record.
#include <cstring>
#include <fstream>

#include "sdk/panels.h"
#include "simhost/host.h"
#include "state.h"

namespace simhost {

namespace {

// The convention of the handlers modules publish to one another.
using CommandHandler = void(VK_FSAPI*)(int32_t a, int32_t b, int32_t c);

constexpr std::size_t kRecordBytes = 40;  // a name zero-padded to 32 bytes, then a double
constexpr std::size_t kNameBytes = 32;
constexpr char kStateFileSuffix[] = ".qv730msave";

}  // namespace

bool Host::CallHandler(const std::string& name, int32_t a, int32_t b, int32_t c,
                       std::string* error) {
  CommandHandler handler = nullptr;
  Module* owner = nullptr;
  {
    std::lock_guard lock(mutex_);
    const SimState::Published* p = state_->FindPublished(name);
    if (p == nullptr || p->type != sdk::kVarTypePointer || p->address == nullptr) {
      if (error) *error = "no module published a handler " + name;
      return false;
    }
    handler = reinterpret_cast<CommandHandler>(p->address);
    owner = p->owner;
  }
  Enter(owner);
  handler(a, b, c);
  Leave(owner);
  return true;
}

bool Host::SavedValue(const std::string& name, double* value, bool* found, std::string* error) {
  *found = false;
  std::string flight;
  {
    std::lock_guard lock(mutex_);
    flight = lastSavedFlight_;
  }
  if (flight.empty()) {
    if (error) *error = "no flight was saved yet";
    return false;
  }
  const std::string path = flight + kStateFileSuffix;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open the state file " + path;
    return false;
  }
  char record[kRecordBytes];
  // The last record of a name wins, as a reader that fills a map from the file would have it.
  while (in.read(record, kRecordBytes)) {
    const std::size_t length = strnlen(record, kNameBytes);
    if (std::string(record, length) != name) continue;
    std::memcpy(value, record + kNameBytes, sizeof *value);
    *found = true;
  }
  return *found;
}

}  // namespace simhost
