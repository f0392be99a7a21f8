// Probes: a module's internal values by name, through the VkProbe table every module exports.
#include "module.h"
#include "simhost/host.h"

namespace simhost {

// The probe pointer is copied under the lock and called after the lock is released, so the
// module's code never runs with mutex_ held. write is 0 for Probe and 1 for SetProbe. A zero
// return from the probe means it knows no such name.
bool Host::CallProbe(const std::string& module, const std::string& name, double* value,
                     int32_t write, std::string* error) {
  ProbeFunction probe = nullptr;
  {
    std::lock_guard lock(mutex_);
    // A loaded module whose probe is null is reported the same way as one that is not loaded.
    if (Module* m = FindModule(module)) probe = m->probe;
  }
  if (probe == nullptr) {
    if (error) *error = "module " + module + " is not loaded or has no probes";
    return false;
  }
  if (probe(name.c_str(), value, write) == 0) {
    if (error) *error = module + " has no value " + name;
    return false;
  }
  return true;
}

bool Host::Probe(const std::string& module, const std::string& name, double* value,
                 std::string* error) {
  return CallProbe(module, name, value, 0, error);
}

bool Host::SetProbe(const std::string& module, const std::string& name, double value,
                    std::string* error) {
  // The probe gets the address of a local copy, so anything it writes back is dropped.
  return CallProbe(module, name, &value, 1, error);
}

}  // namespace simhost
