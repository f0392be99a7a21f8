// The service tables the stand-in hands a module through its import table: the panel services
// (0x0F), callbacks (0x01), the host option (0x10), the aircraft objects (0x19), the weather
// (0x1C), the current flight (0x2C), and the host data table (0x02), which is data the host keeps
// (host_data.h). The functions in them are the members of Host::Services.
#pragma once

#include <vector>

#include "sdk/panels.h"

namespace simhost {

class ServiceTables {
 public:
  ServiceTables();
  ServiceTables(const ServiceTables&) = delete;
  ServiceTables& operator=(const ServiceTables&) = delete;

  // Points each entry of the module's import table at the table of that id; an id the simulator
  // has no table for gets null. The simulator does this before the module's initialisation.
  void FillImports(sdk::ImportTableRecord& imports);
  // The table handed out as 0x02.
  void SetHostDataTable(void** table) { hostDataTable_ = table; }

 private:
  std::vector<void*> panels_, callbacks_, option_, aircraft_, flight_, weather_;
  void** hostDataTable_ = nullptr;
};

}  // namespace simhost
