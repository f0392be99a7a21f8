// Read and write access to a module's internal values by name, for the simulator stand-in's
// scenarios and tests. Each module exports VkProbe over a table of its globals; the real simulator
// never calls it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/panels.h"

namespace frame {

enum class ProbeType { kDouble, kInt32, kUint32 };

struct ProbeEntry {
  const char* name;
  ProbeType type;
  void* address;
};

// Reads (write == 0) or writes the named entry through *value; 1 when the name is known.
int32_t ProbeAccess(const ProbeEntry* table, std::size_t count, const char* name, double* value,
                    int32_t write);

}  // namespace frame

// Exported by every module: the same contract as frame::ProbeAccess over the module's table.
using VkProbeFn = int32_t (*)(const char* name, double* value, int32_t write);
