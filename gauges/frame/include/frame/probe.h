// Read and write access to a module's globals by name, for the simulator stand-in's scenarios and
// tests. Each system file registers every global it owns beside its definition:
//
//   uint32_t FrameCounter = 0;
//   VK_PROBE(FrameCounter);
//
// The probe's name is the identifier and its type comes from the variable, so a probe can neither
// be misspelt nor read a 32-bit global as a double. Arrays are reached element by element by
// their indexed names ("Name[3]", "Grid[1][2]"). Every module exports VkProbe over its own
// registry (the shipped module too); the simulator never calls it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "frame/last_finite.h"
#include "sdk/panels.h"

namespace frame {

enum class ProbeType {
  kDouble,
  kFloat,
  kInt8,
  kUint8,
  kInt16,
  kUint16,
  kInt32,
  kUint32,
  kInt64,
  kUint64,
  kBool
};

template <typename T>
constexpr ProbeType ProbeTypeOf() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, double>)
    return ProbeType::kDouble;
  else if constexpr (std::is_same_v<U, float>)
    return ProbeType::kFloat;
  else if constexpr (std::is_same_v<U, bool>)
    return ProbeType::kBool;
  else if constexpr (std::is_integral_v<U> && sizeof(U) == 1)
    return std::is_signed_v<U> ? ProbeType::kInt8 : ProbeType::kUint8;
  else if constexpr (std::is_integral_v<U> && sizeof(U) == 2)
    return std::is_signed_v<U> ? ProbeType::kInt16 : ProbeType::kUint16;
  else if constexpr (std::is_integral_v<U> && sizeof(U) == 4)
    return std::is_signed_v<U> ? ProbeType::kInt32 : ProbeType::kUint32;
  else if constexpr (std::is_integral_v<U> && sizeof(U) == 8)
    return std::is_signed_v<U> ? ProbeType::kInt64 : ProbeType::kUint64;
  else if constexpr (std::is_enum_v<U>)
    return ProbeTypeOf<std::underlying_type_t<U>>();
  else if constexpr (std::is_same_v<U, PublishedDouble>)
    return ProbeType::kDouble;  // the published storage as it stands, its first member
  else
    static_assert(std::is_arithmetic_v<U>, "a probe reaches numbers and arrays of numbers only");
}

struct ProbeEntry {
  std::string name;
  ProbeType type = ProbeType::kDouble;
  void* address = nullptr;
  std::vector<std::size_t> extents;  // array dimensions, outermost first; empty for a scalar
};

// The module's probes. Entries are added by static initialisers when the library loads; a second
// entry of the same name is refused (the first stays), and ProbeDuplicates() names it.
void ProbeRegister(ProbeEntry entry);
const std::vector<ProbeEntry>& ProbeTable();
const std::vector<std::string>& ProbeDuplicates();

// Every value the probes reach, by the name a read takes: scalars by their name, array elements
// by their indexed names, one a line.
std::string ProbeNameList();

// Reads (write == 0) or writes the named value through *value; 1 when the name reaches a value.
// A write into an integer keeps the old value when the double does not fit (CheckedTrunc).
int32_t ProbeAccess(const char* name, double* value, int32_t write);

// The value stored at a typed address, as a double, and back. Exposed for the table tests.
double ProbeLoad(ProbeType type, const void* address);
bool ProbeStore(ProbeType type, void* address, double value);

template <typename T>
struct ProbeRegistration {
  ProbeRegistration(const char* name, T& variable) {
    using Element = std::remove_all_extents_t<T>;
    ProbeEntry e;
    e.name = name;
    e.type = ProbeTypeOf<Element>();
    e.address = const_cast<void*>(static_cast<const volatile void*>(&variable));
    AddExtents<T>(e.extents);
    ProbeRegister(std::move(e));
  }

 private:
  template <typename A>
  static void AddExtents(std::vector<std::size_t>& out) {
    if constexpr (std::rank_v < A >> 0) {
      out.push_back(std::extent_v<A>);
      AddExtents<std::remove_extent_t<A>>(out);
    }
  }
};

}  // namespace frame

#define VK_PROBE_CONCAT_INNER(a, b) a##b
#define VK_PROBE_CONCAT(a, b) VK_PROBE_CONCAT_INNER(a, b)
// Registers a global under its own name; written beside the global's definition.
#define VK_PROBE(variable)                                                                      \
  [[maybe_unused]] static const ::frame::ProbeRegistration<decltype(variable)> VK_PROBE_CONCAT( \
      vkProbe_, __LINE__)(#variable, variable)

// Registers a global under a name of the caller's choosing; for the stand-in's test modules,
// whose probe names are what their scenarios read. Systems use VK_PROBE.
#define VK_PROBE_NAMED(name, variable)                                                          \
  [[maybe_unused]] static const ::frame::ProbeRegistration<decltype(variable)> VK_PROBE_CONCAT( \
      vkProbe_, __LINE__)(name, variable)

// Exported with the probes: writes ProbeNameList() into `buffer` when it fits, zero-terminated,
// and answers its length without the terminator. For the stand-in's tests.
VK_MODULE_EXPORT int32_t VkProbeNames(char* buffer, int32_t size);

// Exported by every module: reads or writes a value of the module's probe registry.
using VkProbeFn = int32_t (*)(const char* name, double* value, int32_t write);
