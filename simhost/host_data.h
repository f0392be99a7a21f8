// Table 0x02 as the simulator hands it out: read as data, its word at byte 4496 points to a block
// whose 32-bit word at byte 32 is the host state.
//
// State only: every member runs with the host's lock held and never calls a module.
#pragma once

#include <cstdint>
#include <vector>

namespace simhost {

class HostDataTable {
 public:
  HostDataTable();
  HostDataTable(const HostDataTable&) = delete;
  HostDataTable& operator=(const HostDataTable&) = delete;

  // The table the module's import table points at.
  void** Table() { return table_.data(); }
  void SetState(uint32_t word);
  uint32_t State() const;

 private:
  std::vector<void*> table_;
  std::vector<unsigned char> block_;
};

}  // namespace simhost
