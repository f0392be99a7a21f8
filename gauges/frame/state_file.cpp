#include "frame/state_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/paths.h"

namespace frame {
namespace {

static_assert(std::endian::native == std::endian::little,
              "state files hold little-endian doubles, stored as the machine holds them");

using Record = std::array<unsigned char, kStateRecordSize>;

}  // namespace

bool WriteStateFile(const std::string& path, const StateValues& values) {
  std::string bytes;
  bytes.reserve(values.size() * kStateRecordSize);
  for (const auto& [name, value] : values) {
    Record record{};
    std::memcpy(record.data(), name.data(), std::min(name.size(), kStateNameChars));
    std::memcpy(record.data() + kStateValueOffset, &value, sizeof value);
    bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
  }
  return platform::SaveFileWhole(path, bytes);
}

void MergeAsWritten(const StateValues& values, StateValues& into) {
  for (const auto& [name, value] : values) {
    std::string stored = name.substr(0, std::min(name.size(), kStateNameChars));
    // The name field ends at its first zero byte when read back.
    stored.resize(strnlen(stored.c_str(), stored.size()));
    if (std::isfinite(value)) {
      into[stored] = value;
    } else {
      into.erase(stored);
    }
  }
}

bool ReadStateFile(const std::string& path, StateValues& values) {
  // A folder of that name is no state file (POSIX would open it for reading).
  if (path.empty() || !platform::FileExists(path)) return false;
  std::FILE* file = platform::OpenFile(path, "rb");
  if (file == nullptr) return false;
  // A file whose size cannot be told is refused with the oversized ones.
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size < 0 || static_cast<unsigned long>(size) > kStateFileMaxBytes ||
      std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return false;
  }
  Record record;
  // Bounded also when the file grows while it is read.
  for (std::size_t count = 0; count < kStateFileMaxRecords; ++count) {
    if (std::fread(record.data(), 1, record.size(), file) != record.size()) break;
    // The name runs to its first zero byte, or over the whole field when there is none.
    const char* name = reinterpret_cast<const char*>(record.data());
    const std::size_t length = strnlen(name, kStateValueOffset);
    double value;
    std::memcpy(&value, record.data() + kStateValueOffset, sizeof value);
    if (std::isfinite(value)) {
      values[std::string(name, length)] = value;
    } else {
      values.erase(std::string(name, length));
    }
  }
  std::fclose(file);
  return true;
}

}  // namespace frame
