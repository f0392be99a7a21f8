/*
 * Keeps one table of named variables, each registered with a type, an address and array extents,
 * and reads or writes any element by a name such as "Name[1][2]" as a double. ProbeRegister fills
 * the table and sends a repeated name to a duplicates list instead. ProbeAccess parses the name,
 * finds the entry through the name index, works out the element's row-major offset and hands that
 * address to ProbeLoad or ProbeStore. ProbeNameList spells out every element's name for the
 * exported VkProbeNames.
 */
#include "frame/probe.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "frame/convert.h"

namespace frame {
namespace {

// The values in byName are indexes into entries. Entries are only ever appended, so an index stays
// valid.
struct Registry {
  std::vector<ProbeEntry> entries;
  std::vector<std::string> duplicates;
  // Each entry's index by its name, so that a module's thousands of registrations and lookups
  // each take one step rather than a walk through the table.
  std::unordered_map<std::string, std::size_t> byName;
};

// Built on first use, so registrations from any file's static initialisers find it ready.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// The byte stride between array elements, used to turn an element offset into an address. A value
// outside the enum gives 1.
std::size_t ElementSize(ProbeType type) {
  switch (type) {
    case ProbeType::kDouble:
    case ProbeType::kInt64:
    case ProbeType::kUint64:
      return 8;
    case ProbeType::kFloat:
    case ProbeType::kInt32:
    case ProbeType::kUint32:
      return 4;
    case ProbeType::kInt16:
    case ProbeType::kUint16:
      return 2;
    case ProbeType::kInt8:
    case ProbeType::kUint8:
    case ProbeType::kBool:
      return 1;
  }
  return 1;
}

template <typename T>
T Load(const void* address) {
  T v;
  std::memcpy(&v, address, sizeof v);
  return v;
}

template <typename T>
void Put(void* address, T v) {
  std::memcpy(address, &v, sizeof v);
}

// The target is written only when CheckedTrunc accepts the value; otherwise memory stays as it was
// and the answer is false.
template <typename Int>
bool StoreInt(void* address, double value) {
  Int v{};
  if (!CheckedTrunc(value, v)) return false;
  Put(address, v);
  return true;
}

// Splits "Name[1][2]" into the name and its indexes; false when the brackets are malformed.
bool ParseIndexedName(std::string_view text, std::string_view& base,
                      std::vector<std::size_t>& indexes) {
  const std::size_t open = text.find('[');
  base = text.substr(0, open);
  // Without brackets the whole text is the name, and an empty text is refused.
  if (open == std::string_view::npos) return !base.empty();
  std::string_view rest = text.substr(open);
  while (!rest.empty()) {
    if (rest.front() != '[') return false;
    const std::size_t close = rest.find(']');
    // A missing ']' is refused, and so is an empty "[]" (close == 1).
    if (close == std::string_view::npos || close == 1) return false;
    std::size_t index = 0;
    for (char c : rest.substr(1, close - 1)) {
      if (c < '0' || c > '9') return false;
      // Stops before index * 10 + 9 could wrap std::size_t. It also refuses a few values just
      // below the maximum.
      if (index > (static_cast<std::size_t>(-1) - 9) / 10) return false;
      index = index * 10 + static_cast<std::size_t>(c - '0');
    }
    indexes.push_back(index);
    rest.remove_prefix(close + 1);
  }
  return !base.empty();
}

}  // namespace

void ProbeRegister(ProbeEntry entry) {
  Registry& r = TheRegistry();
  // The new entry's index is entries.size() before the push_back. When the name exists, the first
  // registration stays, and this one is only recorded in duplicates.
  if (!r.byName.emplace(entry.name, r.entries.size()).second) {
    r.duplicates.push_back(entry.name);
    return;
  }
  r.entries.push_back(std::move(entry));
}

const std::vector<ProbeEntry>& ProbeTable() { return TheRegistry().entries; }
const std::vector<std::string>& ProbeDuplicates() { return TheRegistry().duplicates; }

double ProbeLoad(ProbeType type, const void* address) {
  switch (type) {
    case ProbeType::kDouble:
      return Load<double>(address);
    case ProbeType::kFloat:
      return Load<float>(address);
    case ProbeType::kInt8:
      return Load<int8_t>(address);
    case ProbeType::kUint8:
      return Load<uint8_t>(address);
    case ProbeType::kInt16:
      return Load<int16_t>(address);
    case ProbeType::kUint16:
      return Load<uint16_t>(address);
    case ProbeType::kInt32:
      return Load<int32_t>(address);
    case ProbeType::kUint32:
      return Load<uint32_t>(address);
    case ProbeType::kInt64:
      return static_cast<double>(Load<int64_t>(address));
    case ProbeType::kUint64:
      return static_cast<double>(Load<uint64_t>(address));
    case ProbeType::kBool:
      return Load<bool>(address) ? 1.0 : 0.0;
  }
  return 0.0;
}

bool ProbeStore(ProbeType type, void* address, double value) {
  switch (type) {
    case ProbeType::kDouble:
      Put(address, value);
      return true;
    case ProbeType::kFloat:
      Put(address, static_cast<float>(value));
      return true;
    case ProbeType::kInt8:
      return StoreInt<int8_t>(address, value);
    case ProbeType::kUint8:
      return StoreInt<uint8_t>(address, value);
    case ProbeType::kInt16:
      return StoreInt<int16_t>(address, value);
    case ProbeType::kUint16:
      return StoreInt<uint16_t>(address, value);
    case ProbeType::kInt32:
      return StoreInt<int32_t>(address, value);
    case ProbeType::kUint32:
      return StoreInt<uint32_t>(address, value);
    case ProbeType::kInt64:
      return StoreInt<int64_t>(address, value);
    case ProbeType::kUint64:
      return StoreInt<uint64_t>(address, value);
    case ProbeType::kBool:
      // Any nonzero value, NaN included, stores true.
      Put(address, value != 0.0);
      return true;
  }
  return false;
}

std::string ProbeNameList() {
  std::string text;
  for (const ProbeEntry& e : TheRegistry().entries) {
    std::size_t count = 1;
    // The element count is the product of the extents. A scalar has no extents, so its count is 1
    // and its plain name is listed.
    for (std::size_t extent : e.extents) count *= extent;
    for (std::size_t flat = 0; flat < count; ++flat) {
      // The element's indexes, row-major, outermost first.
      std::vector<std::size_t> indexes(e.extents.size());
      std::size_t rest = flat;
      // Peels indexes from the innermost dimension outward. For extents {2,3} and flat 4:
      // indexes[1] = 4 % 3 = 1, rest = 1, indexes[0] = 1 % 2 = 1, giving "Name[1][1]".
      for (std::size_t d = e.extents.size(); d-- > 0;) {
        indexes[d] = rest % e.extents[d];
        rest /= e.extents[d];
      }
      text += e.name;
      for (std::size_t index : indexes) {
        text += '[';
        text += std::to_string(index);
        text += ']';
      }
      text += '\n';
    }
  }
  return text;
}

int32_t ProbeAccess(const char* name, double* value, int32_t write) {
  if (name == nullptr || value == nullptr) return 0;
  std::string_view base;
  std::vector<std::size_t> indexes;
  if (!ParseIndexedName(name, base, indexes)) return 0;
  const Registry& r = TheRegistry();
  const auto found = r.byName.find(std::string(base));
  if (found == r.byName.end()) return 0;
  const ProbeEntry& e = r.entries[found->second];
  // The index count must equal the dimension count exactly, so a scalar answers only to its bare
  // name.
  if (indexes.size() != e.extents.size()) return 0;
  // Row-major offset of the element, each index checked against its dimension.
  std::size_t offset = 0;
  for (std::size_t d = 0; d < indexes.size(); ++d) {
    if (indexes[d] >= e.extents[d]) return 0;
    // For extents {2,3} and "[1][2]": the offset goes 0 * 2 + 1 = 1, then 1 * 3 + 2 = 5.
    offset = offset * e.extents[d] + indexes[d];
  }
  void* address = static_cast<unsigned char*>(e.address) + offset * ElementSize(e.type);
  if (write) {
    // The answer is 1 whenever the name resolves, whether or not ProbeStore accepted the value.
    ProbeStore(e.type, address, *value);
  } else {
    *value = ProbeLoad(e.type, address);
  }
  return 1;
}

}  // namespace frame

VK_MODULE_EXPORT int32_t VkProbeNames(char* buffer, int32_t size) {
  try {
    const std::string text = frame::ProbeNameList();
    // Copies only when the text and its terminator fit. The length is answered either way, so a
    // caller can size its buffer and ask again.
    if (buffer != nullptr && size > 0 && text.size() < static_cast<std::size_t>(size)) {
      std::memcpy(buffer, text.c_str(), text.size() + 1);
    }
    return static_cast<int32_t>(text.size());
  } catch (...) {
    return 0;
  }
}
