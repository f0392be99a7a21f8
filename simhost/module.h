// A module as the stand-in holds it once loaded: its library and the records it exports.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/panels.h"

namespace simhost {

// The probe table every module exports as VkProbe: reads (write 0) or writes the named value
// through *value; nonzero when the name reaches a value.
using ProbeFunction = int32_t (*)(const char* name, double* value, int32_t write);

struct Module {
  std::string name;
  std::string path;
  void* library = nullptr;
  sdk::ModuleLinkageHead* linkage = nullptr;
  sdk::ImportTableRecord* imports = nullptr;
  ProbeFunction probe = nullptr;
};

}  // namespace simhost
