#include "frame/last_finite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "frame/host.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
const double kNotNumbers[] = {kNan, -kNan, kInf, -kInf};

TEST(LastFinite, AKeyAnswersItsLastFiniteValueAndZeroBeforeTheFirst) {
  for (double bad : kNotNumbers) {
    SCOPED_TRACE(bad);
    frame::KeyedMemory memory;
    const uint64_t key = frame::ReaderKey(frame::ReaderKind::kAircraftVariable, 54);
    EXPECT_EQ(memory.Keep(key, 63, bad), 0.0);
    EXPECT_EQ(memory.Keep(key, 63, 90.0), 90.0);
    EXPECT_EQ(memory.Keep(key, 63, bad), 90.0);
    EXPECT_EQ(memory.Keep(key, 63, bad), 90.0);
    EXPECT_EQ(memory.Keep(key, 63, -1e300), -1e300);  // finite, however absurd: the ranges judge
    EXPECT_EQ(memory.Keep(key, 63, bad), -1e300);
  }
}

TEST(LastFinite, KeysThatDifferInAnyPartKeepTheirOwnValues) {
  frame::KeyedMemory memory;
  using frame::ReaderKind;
  const struct {
    ReaderKind kind;
    uint32_t id;
    uint64_t detail;
    double value;
  } keys[] = {
      {ReaderKind::kAircraftVariable, 95, 0, 1.0},
      {ReaderKind::kAircraftVariable, 95, 1, 2.0},           // another index
      {ReaderKind::kAircraftVariable, 95, 1ull << 32, 3.0},  // other units
      {ReaderKind::kAircraftVariable, 96, 0, 4.0},           // another variable
      {ReaderKind::kNamedVariable, 95, 0, 5.0},              // another kind, same numbers
      {ReaderKind::kRecordField, 1, 0x4A4, 6.0},
      {ReaderKind::kRecordField, 2, 0x4A4, 7.0},  // another record
  };
  for (const auto& k : keys) memory.Keep(frame::ReaderKey(k.kind, k.id), k.detail, k.value);
  for (const auto& k : keys) {
    EXPECT_EQ(memory.Keep(frame::ReaderKey(k.kind, k.id), k.detail, kNan), k.value)
        << static_cast<int>(k.kind) << " " << k.id << " " << k.detail;
  }
}

TEST(LastFinite, AFullTableStillAnswersNumbers) {
  frame::KeyedMemory memory;
  for (uint32_t id = 1; id <= frame::KeyedMemory::kSize; ++id) {
    memory.Keep(frame::ReaderKey(frame::ReaderKind::kAircraftVariable, id), 0, id);
  }
  const uint64_t stranger = frame::ReaderKey(frame::ReaderKind::kAircraftVariable, 100000);
  EXPECT_EQ(memory.Keep(stranger, 0, 5.0), 5.0);
  EXPECT_EQ(memory.Keep(stranger, 0, kNan), 0.0);
  // The keys already held still answer theirs.
  const uint64_t first = frame::ReaderKey(frame::ReaderKind::kAircraftVariable, 1);
  EXPECT_EQ(memory.Keep(first, 0, kInf), 1.0);
}

TEST(LastFinite, ASlotOfItsOwnKeepsTheLastFiniteValue) {
  double last = 0.0;
  EXPECT_EQ(frame::KeepFinite(kNan, last), 0.0);
  EXPECT_EQ(frame::KeepFinite(12.5, last), 12.5);
  for (double bad : kNotNumbers) EXPECT_EQ(frame::KeepFinite(bad, last), 12.5);
  EXPECT_EQ(last, 12.5);
}

// What another writer leaves in a published double's storage, through the published address.
void WriteFromOutside(frame::PublishedDouble& published, double value) {
  void* address = &published;
  std::memcpy(address, &value, sizeof value);
}
double Storage(const frame::PublishedDouble& published) {
  double value;
  std::memcpy(&value, static_cast<const void*>(&published), sizeof value);
  return value;
}

TEST(LastFinite, APublishedDoubleReadsItsLastFiniteValueWhateverWasWrittenIntoIt) {
  for (double bad : kNotNumbers) {
    SCOPED_TRACE(bad);
    frame::PublishedDouble fresh, initial = 7.5;
    WriteFromOutside(fresh, bad);
    WriteFromOutside(initial, bad);
    EXPECT_EQ(fresh, 0.0) << "before any number";
    EXPECT_EQ(initial, 7.5) << "its initial value";

    frame::PublishedDouble published = 180.0;
    WriteFromOutside(published, bad);
    EXPECT_EQ(published, 180.0);
    EXPECT_EQ(Storage(published), 180.0) << "put back for every later reader";
    WriteFromOutside(published, 150.0);  // another writer's number stands
    EXPECT_EQ(published, 150.0);
    WriteFromOutside(published, bad);
    EXPECT_EQ(published, 150.0);
    published = -18.0;  // the module's own write, never read before the next outside write
    WriteFromOutside(published, bad);
    EXPECT_EQ(published, -18.0);
    published = bad;  // a write of no number counts as none
    EXPECT_EQ(published, -18.0);
    WriteFromOutside(published, bad);
    published += 1638.0;  // a step from the last finite value
    EXPECT_EQ(published, 1620.0);
    frame::PublishedDouble other = 1.0;
    WriteFromOutside(published, bad);
    other = published;  // takes the value the checked read gives
    EXPECT_EQ(other, 1620.0);
    EXPECT_EQ(Storage(other), 1620.0);
  }
}

// A token record as the simulator leaves it after a lookup: the value it held moved to var_old.
sdk::MODULE_VAR Looked(sdk::MODULE_VAR record, double value) {
  record.var_old = record.var_value;
  record.var_value = value;
  frame::host::KeepFiniteToken(&record);
  return record;
}

TEST(LastFinite, ATokenRecordKeepsItsLastFiniteValue) {
  sdk::MODULE_VAR record = {604, nullptr, 0, 0.0, 0.0};
  record = Looked(record, kNan);
  EXPECT_EQ(record.var_value, 0.0) << "before the first number";
  record = Looked(record, 1000.0);
  EXPECT_EQ(record.var_value, 1000.0);
  for (int tick = 0; tick < 50; ++tick) {
    for (double bad : kNotNumbers) {
      record = Looked(record, bad);
      ASSERT_EQ(record.var_value, 1000.0);
    }
  }
  record = Looked(record, 1001.0);
  EXPECT_EQ(record.var_value, 1001.0);
  // A var_old that is none itself (a simulator that left it so) gives 0.
  record.var_old = kNan;
  record.var_value = kInf;
  frame::host::KeepFiniteToken(&record);
  EXPECT_EQ(record.var_value, 0.0);
}

TEST(LastFinite, EveryFiniteBitPatternPassesATokenRecordUnchanged) {
  // The largest finite values, the smallest subnormal and an enumeration's integer in the low
  // bytes (a subnormal too), either sign.
  const uint64_t patterns[] = {0x7FEFFFFFFFFFFFFFull, 0xFFEFFFFFFFFFFFFFull, 0x0000000000000001ull,
                               0x8000000000000000ull, 0x00000000FFFFFFFFull, 0x0000000000000002ull};
  for (uint64_t bits : patterns) {
    sdk::MODULE_VAR record = {307, nullptr, 0, 0.0, 7.0};
    std::memcpy(&record.var_value, &bits, sizeof bits);
    frame::host::KeepFiniteToken(&record);
    uint64_t after;
    std::memcpy(&after, &record.var_value, sizeof after);
    EXPECT_EQ(after, bits) << std::hex << bits;
  }
}

TEST(LastFinite, EveryNonFiniteBitPatternIsReplaced) {
  // Infinities, quiet and signalling NaNs, with payloads in the high word, the low word or none.
  const uint64_t patterns[] = {0x7FF0000000000000ull, 0xFFF0000000000000ull, 0x7FF8000000000000ull,
                               0xFFF8000000000000ull, 0x7FF0000000000001ull, 0x7FF0000100000000ull,
                               0xFFFFFFFFFFFFFFFFull, 0x7FF7FFFFFFFFFFFFull};
  for (uint64_t bits : patterns) {
    sdk::MODULE_VAR record = {604, nullptr, 0, 0.0, 7.0};
    std::memcpy(&record.var_value, &bits, sizeof bits);
    frame::host::KeepFiniteToken(&record);
    EXPECT_EQ(record.var_value, 7.0) << std::hex << bits;
  }
}

}  // namespace
