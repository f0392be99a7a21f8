#include "frame/probe.h"

#include <cstring>

#include "frame/convert.h"

namespace frame {

int32_t ProbeAccess(const ProbeEntry* table, std::size_t count, const char* name, double* value,
                    int32_t write) {
  if (name == nullptr || value == nullptr) return 0;
  for (std::size_t i = 0; i < count; ++i) {
    const ProbeEntry& e = table[i];
    if (std::strcmp(e.name, name) != 0) continue;
    switch (e.type) {
      case ProbeType::kDouble:
        if (write) {
          *static_cast<double*>(e.address) = *value;
        } else {
          *value = *static_cast<double*>(e.address);
        }
        break;
      case ProbeType::kInt32:
        if (write) {
          CheckedTrunc(*value, *static_cast<int32_t*>(e.address));
        } else {
          *value = *static_cast<int32_t*>(e.address);
        }
        break;
      case ProbeType::kUint32:
        if (write) {
          CheckedTrunc(*value, *static_cast<uint32_t*>(e.address));
        } else {
          *value = *static_cast<uint32_t*>(e.address);
        }
        break;
    }
    return 1;
  }
  return 0;
}

}  // namespace frame
