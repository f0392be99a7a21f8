// The save/load service's state file, as the service reads it when the simulator loads a flight:
// the bytes become the file, ReadStateFile takes its records (finite values only), and every
// value passes the checked conversion that load listeners apply before a value reaches an
// integer. What was read, written back and read again must give the same values (names cut to 30
// characters, as a save cuts them).
#include <cmath>
#include <cstring>
#include <string>

#include "frame/convert.h"
#include "frame/state_file.h"
#include "fuzz_support.h"

namespace {

template <typename Int>
void Convert(double value) {
  Int out{};
  if (frame::CheckedTrunc(value, out)) {
    // Accepted values are whole numbers of the integer's range, so they come back exactly.
    fuzz::Require(static_cast<double>(out) == std::trunc(value), "CheckedTrunc changed the value");
  }
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteInput("flight.flt.qv730msave", fuzz::AsText(data, size));
  frame::StateValues values;
  if (!frame::ReadStateFile(path, values)) {
    fuzz::Require(size > frame::kStateFileMaxBytes, "a state file of a readable size was refused");
    return 0;
  }
  fuzz::Require(values.size() <= size / frame::kStateRecordSize, "more values than records");

  for (const auto& [name, value] : values) {
    fuzz::Require(name.size() <= frame::kStateValueOffset, "a name longer than its field");
    fuzz::Require(name.find('\0') == std::string::npos, "a name holding a zero byte");
    fuzz::Require(std::isfinite(value), "a value that is not finite was kept");
    Convert<int8_t>(value);
    Convert<uint8_t>(value);
    Convert<int16_t>(value);
    Convert<uint16_t>(value);
    Convert<int32_t>(value);
    Convert<uint32_t>(value);
    Convert<int64_t>(value);
    Convert<uint64_t>(value);
    frame::TruncToWord(value);
  }

  // A save writes the names cut to 30 characters in name order, so of names that agree in
  // their first 30 characters the greater one's value is read back.
  frame::StateValues expected;
  for (const auto& [name, value] : values) expected[name.substr(0, frame::kStateNameChars)] = value;
  fuzz::Require(frame::WriteStateFile(path, values), "the state file could not be written");
  frame::StateValues again;
  fuzz::Require(frame::ReadStateFile(path, again), "the written state file did not open");
  fuzz::Require(again.size() == expected.size(), "a written value was lost");
  for (const auto& [name, value] : expected) {
    const auto found = again.find(name);
    fuzz::Require(found != again.end() && SameBits(found->second, value),
                  "a written value read back differently");
  }
  return 0;
}
