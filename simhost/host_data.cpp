/*
 * HostDataTable holds a pointer table just long enough to reach the state-block slot, and that
 * slot points into a byte block the table owns. Host::SetHostState and Host::HostState reach the
 * 32-bit word in that block under the host's lock. The table itself is handed out through
 * ServiceTables::SetHostDataTable.
 */
#include "host_data.h"

#include <cstring>

#include "sdk/panels.h"
#include "simhost/host.h"

namespace simhost {

// ---- HostDataTable ------------------------------------------------------------------------------

HostDataTable::HostDataTable()
    : table_(sdk::kHostDataStateBlockOffset / sizeof(void*) + 1, nullptr),
      block_(sdk::kHostStateWordOffset + sizeof(uint32_t), 0) {
  // The last slot. With an offset of 4496 and 4-byte pointers the table has 1125 slots, and this
  // is slot 1124. block_ is never resized, so this pointer stays valid.
  table_[sdk::kHostDataStateBlockOffset / sizeof(void*)] = block_.data();
}

void HostDataTable::SetState(uint32_t word) {
  // memcpy is used because a uint32_t at this byte offset of a char buffer need not be aligned.
  std::memcpy(block_.data() + sdk::kHostStateWordOffset, &word, sizeof word);
}

uint32_t HostDataTable::State() const {
  uint32_t word;
  std::memcpy(&word, block_.data() + sdk::kHostStateWordOffset, sizeof word);
  return word;
}

// ---- Host: the host state word ------------------------------------------------------------------

void Host::SetHostState(uint32_t word) {
  std::lock_guard lock(mutex_);
  hostData_->SetState(word);
}

uint32_t Host::HostState() const {
  std::lock_guard lock(mutex_);
  return hostData_->State();
}

}  // namespace simhost
