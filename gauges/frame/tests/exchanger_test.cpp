// The data exchanger: shared slots between holders, busy and refused slots, the block's layout
// and lifetime, and accesses from several threads and processes.
#include "frame/exchanger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "platform/shared_memory.h"
#include "test_session.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace frame {
namespace {

class ExchangerTest : public ::testing::Test {
 protected:
  void SetUp() override { test::NewExchangerSession(); }

  // Holds the slot's guard reset, as another accessor does while it touches the slot.
  std::unique_ptr<platform::NamedEvent> TakeGuard(int slot) {
    auto guard = platform::NamedEvent::OpenOrCreate(ExchangerEventName(slot));
    EXPECT_NE(guard, nullptr);
    if (guard != nullptr) {
      EXPECT_TRUE(guard->TryReset());
    }
    return guard;
  }
};

uint64_t Bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

TEST_F(ExchangerTest, FirstOpenerStartsFromZerosAndASecondOpenerSeesItsValues) {
  DataExchanger first;
  first.Open();
  for (int slot = 0; slot < xchg::kSlotCount; ++slot) {
    ASSERT_EQ(first.ReadSlot(slot), 0.0) << slot;
  }
  EXPECT_TRUE(first.WriteSlot(xchg::XchgDcPower, 1.0));
  EXPECT_TRUE(first.WriteSlot(xchg::XchgArdSetting, 741.25));

  DataExchanger second;  // a second holder in the same process
  second.Open();
  EXPECT_EQ(second.ReadSlot(xchg::XchgDcPower), 1.0);
  EXPECT_EQ(second.ReadSlot(xchg::XchgArdSetting), 741.25);
  EXPECT_TRUE(second.WriteSlot(xchg::XchgSirenSwitch, 1.0));
  EXPECT_EQ(first.ReadSlot(xchg::XchgSirenSwitch), 1.0);
}

TEST_F(ExchangerTest, BlockLivesWhileAnyHolderKeepsItOpen) {
  DataExchanger a, b;
  a.Open();
  a.WriteSlot(7, 3.5);
  b.Open();
  a.Close();
  EXPECT_EQ(b.ReadSlot(7), 3.5);
  DataExchanger c;
  c.Open();
  EXPECT_EQ(c.ReadSlot(7), 3.5);
  b.Close();
  c.Close();
  // Every holder has closed: the next opener creates a fresh block.
  DataExchanger fresh;
  fresh.Open();
  EXPECT_EQ(fresh.ReadSlot(7), 0.0);
}

TEST_F(ExchangerTest, BusySlotRefusesWritesAndReadsMinusOneWhileKeepingItsValue) {
  DataExchanger x;
  x.Open();
  ASSERT_TRUE(x.WriteSlot(57, 2.0));
  ASSERT_TRUE(x.WriteSlot(58, 4.0));
  {
    auto guard = TakeGuard(57);
    EXPECT_FALSE(x.WriteSlot(57, 9.0));
    EXPECT_EQ(x.ReadSlot(57), kExchangerBusy);
    EXPECT_EQ(x.ReadSlot(58), 4.0);  // only that slot is busy
    const int slots[] = {58, 57};
    double values[2] = {};
    x.ReadSlots(slots, 2, values);
    EXPECT_EQ(values[0], 4.0);
    EXPECT_EQ(values[1], kExchangerBusy);
    EXPECT_TRUE(x.WriteSlot(58, 5.0));
    guard->Set();
  }
  EXPECT_EQ(x.ReadSlot(57), 2.0);
  EXPECT_TRUE(x.WriteSlot(57, 9.0));
  EXPECT_EQ(x.ReadSlot(57), 9.0);
}

// A writer stores a slot only when the value changes: the same value again takes no guard and
// holds while the slot is free, and the block keeps it bit for bit (-0.0 is another value). While
// another holder has the guard, the same value is refused like any other: that holder may be
// storing another value, and a writer told "stored" would not try again.
TEST_F(ExchangerTest, WritingTheValueTheSlotHoldsSucceedsOnlyWhileTheGuardIsFree) {
  DataExchanger x, other;
  x.Open();
  other.Open();
  ASSERT_TRUE(x.WriteSlot(60, 0.0));
  EXPECT_TRUE(x.WriteSlot(60, 0.0));
  auto guard = TakeGuard(60);
  EXPECT_FALSE(x.WriteSlot(60, 0.0));
  EXPECT_FALSE(x.WriteSlot(60, -0.0));
  EXPECT_FALSE(x.WriteSlot(60, 1.0));
  guard->Set();
  EXPECT_EQ(other.ReadSlot(60), 0.0);
  EXPECT_TRUE(x.WriteSlot(60, 0.0));
  // Another holder's value is what the block holds: writing the old value stores it again.
  ASSERT_TRUE(other.WriteSlot(60, 7.0));
  EXPECT_TRUE(x.WriteSlot(60, 0.0));
  EXPECT_EQ(other.ReadSlot(60), 0.0);
  EXPECT_FALSE(std::signbit(other.ReadSlot(60)));
  EXPECT_TRUE(x.WriteSlot(60, -0.0));
  EXPECT_TRUE(std::signbit(other.ReadSlot(60)));
}

// The holder that keeps the guard stores a value of its own while a writer of the value the slot
// held before keeps trying: the writer is refused until the guard is free, and its value is the
// one that stands at the end.
TEST_F(ExchangerTest, AWriterRefusedWhileAHolderStoresAnotherValueEndsWithItsOwn) {
  DataExchanger writer;
  writer.Open();
  ASSERT_TRUE(writer.WriteSlot(85, 6.0));
  auto guard = TakeGuard(85);
  EXPECT_FALSE(writer.WriteSlot(85, 6.0));
  {
    auto block = platform::SharedMemory::OpenOrCreate(ExchangerBlockName(), kExchangerBlockSize);
    ASSERT_NE(block, nullptr);
    const double held = 3.0;
    std::memcpy(static_cast<unsigned char*>(block->data()) + 8 * 85, &held, sizeof held);
  }
  EXPECT_FALSE(writer.WriteSlot(85, 6.0));
  guard->Set();
  EXPECT_TRUE(writer.WriteSlot(85, 6.0));
  EXPECT_EQ(writer.ReadSlot(85), 6.0);
}

// A state published every tick: a changed value is stored once the guard is free, and a holder's
// store of another value meanwhile is followed by the next publication.
TEST_F(ExchangerTest, APublishedStateStandsAfterAHolderStoredAnotherValue) {
  DataExchanger publisher, other;
  publisher.Open();
  other.Open();
  publisher.PublishSlot(61, 4.0);
  EXPECT_EQ(other.ReadSlot(61), 4.0);
  {
    auto guard = TakeGuard(61);
    publisher.PublishSlot(61, 5.0);  // busy: not stored
    auto block = platform::SharedMemory::OpenOrCreate(ExchangerBlockName(), kExchangerBlockSize);
    ASSERT_NE(block, nullptr);
    const double held = 9.0;
    std::memcpy(static_cast<unsigned char*>(block->data()) + 8 * 61, &held, sizeof held);
    guard->Set();
  }
  EXPECT_EQ(other.ReadSlot(61), 9.0);
  publisher.PublishSlot(61, 5.0);
  EXPECT_EQ(other.ReadSlot(61), 5.0);
  publisher.PublishSlot(61, 5.0);  // unchanged
  EXPECT_EQ(other.ReadSlot(61), 5.0);
  publisher.PublishSlot(200, 1.0);  // outside the table: nothing happens
}

TEST_F(ExchangerTest, SlotsOutsideTheTableAreRefused) {
  DataExchanger x;
  x.Open();
  for (int slot : {-1, xchg::kSlotCount, 117, 1000, INT_MIN, INT_MAX}) {
    EXPECT_FALSE(x.WriteSlot(slot, 1.0)) << slot;
    EXPECT_EQ(x.ReadSlot(slot), kExchangerBusy) << slot;
  }
  for (int slot : {0, xchg::kSlotCount - 1}) {
    EXPECT_TRUE(x.WriteSlot(slot, 1.0)) << slot;
    EXPECT_EQ(x.ReadSlot(slot), 1.0) << slot;
  }
}

// Reading slots together answers for each slot what reading it alone would: its value, or -1.0
// where it is busy, outside the table or the exchanger is closed. A slot holding -1.0 reads so.
TEST_F(ExchangerTest, ReadingSlotsTogetherAnswersAsReadingEachAlone) {
  DataExchanger x;
  x.Open();
  for (int slot : {0, 1, 2, 3, 109}) ASSERT_TRUE(x.WriteSlot(slot, slot + 0.5));
  ASSERT_TRUE(x.WriteSlot(57, -1.0));
  const double busy = kExchangerBusy;
  struct Case {
    const char* what;
    std::vector<int> slots;
    int held;  // the slot another accessor holds, -1 for none
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"all free", {0, 1, 2, 3, 109, 57}, -1, {0.5, 1.5, 2.5, 3.5, 109.5, -1.0}},
      {"one busy", {0, 1, 2, 3, 109}, 2, {0.5, 1.5, busy, 3.5, 109.5}},
      {"the only one busy", {109}, 109, {busy}},
      {"outside the table", {-1, 1, xchg::kSlotCount}, -1, {busy, 1.5, busy}},
      {"every slot", {}, -1, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> slots = c.slots;
    std::vector<double> expected = c.expected;
    if (slots.empty()) {  // all 116, each holding what was written (0 elsewhere)
      for (int slot = 0; slot < xchg::kSlotCount; ++slot) {
        slots.push_back(slot);
        expected.push_back(x.ReadSlot(slot));
      }
    }
    std::unique_ptr<platform::NamedEvent> guard;
    if (c.held >= 0) guard = TakeGuard(c.held);
    std::vector<double> values(slots.size(), 42.0);
    x.ReadSlots(slots.data(), slots.size(), values.data());
    for (std::size_t i = 0; i < slots.size(); ++i) {
      EXPECT_EQ(Bits(values[i]), Bits(expected[i])) << c.what << ": slot " << slots[i];
    }
    if (guard != nullptr) guard->Set();
  }

  double untouched = 42.0;
  x.ReadSlots(nullptr, 0, &untouched);
  EXPECT_EQ(untouched, 42.0);
  x.Close();
  const int slots[] = {0, 109};
  double values[2] = {};
  x.ReadSlots(slots, 2, values);
  EXPECT_EQ(values[0], kExchangerBusy);
  EXPECT_EQ(values[1], kExchangerBusy);
}

TEST_F(ExchangerTest, UnopenedOrClosedExchangerRefusesEverything) {
  DataExchanger x;
  auto refusesAll = [&] {
    EXPECT_EQ(x.MappingHandle(), nullptr);
    for (int slot : {0, 57, 115}) {
      EXPECT_FALSE(x.WriteSlot(slot, 1.0));
      EXPECT_EQ(x.ReadSlot(slot), kExchangerBusy);
    }
  };
  refusesAll();
  x.Open();
  EXPECT_NE(x.MappingHandle(), nullptr);
  EXPECT_TRUE(x.WriteSlot(57, 1.0));
  x.Close();
  refusesAll();
  x.Close();  // closing twice is harmless
  refusesAll();
}

TEST_F(ExchangerTest, FirstInstanceOnlyLeavesALaterInstanceInactiveWhileTheFirstHoldsTheBlock) {
  DataExchanger other;  // a client of every-instance opening is not counted
  other.Open();
  DataExchanger first(ExchangerOpening::kFirstInstanceOnly);
  first.Open();
  ASSERT_TRUE(first.WriteSlot(xchg::XchgArdSetting, 760.0));
  {
    DataExchanger later(ExchangerOpening::kFirstInstanceOnly);
    later.Open();
    EXPECT_EQ(later.MappingHandle(), nullptr);
    EXPECT_EQ(later.ReadSlot(xchg::XchgArdSetting), kExchangerBusy);
    EXPECT_FALSE(later.WriteSlot(xchg::XchgArdSetting, 1.0));
  }
  // The later one's end leaves the first one open, and the other client sees its write.
  EXPECT_EQ(first.ReadSlot(xchg::XchgArdSetting), 760.0);
  EXPECT_EQ(other.ReadSlot(xchg::XchgArdSetting), 760.0);
  first.Close();
  DataExchanger next(ExchangerOpening::kFirstInstanceOnly);
  next.Open();
  EXPECT_EQ(next.ReadSlot(xchg::XchgArdSetting), 760.0);
}
TEST_F(ExchangerTest, SlotsKeepEveryBitOfTheirValue) {
  DataExchanger writer, reader;
  writer.Open();
  reader.Open();
  const double values[] = {-1.0,
                           -0.0,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::quiet_NaN(),
                           -73737373737373.0};
  for (double v : values) {
    ASSERT_TRUE(writer.WriteSlot(24, v));
    EXPECT_EQ(Bits(reader.ReadSlot(24)), Bits(v)) << v;
  }
}

TEST_F(ExchangerTest, SlotNLiesAtByte8NOfTheBlockAsALittleEndianDouble) {
  DataExchanger x;
  x.Open();
  ASSERT_TRUE(x.WriteSlot(115, 1.0));
  ASSERT_TRUE(x.WriteSlot(1, -2.5));
  auto block = platform::SharedMemory::OpenOrCreate(ExchangerBlockName(), kExchangerBlockSize);
  ASSERT_NE(block, nullptr);
  EXPECT_FALSE(block->created());
  const auto* bytes = static_cast<const unsigned char*>(block->data());
  const unsigned char one[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  EXPECT_EQ(std::memcmp(bytes + 8 * 115, one, 8), 0);
  double v;
  std::memcpy(&v, bytes + 8, sizeof v);
  EXPECT_EQ(v, -2.5);
  for (std::size_t i = 928; i < kExchangerBlockSize; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST_F(ExchangerTest, ObjectNamesAreTheSystemsPlusTheStandInsSessionTag) {
  const std::string tag = test::NewExchangerSession();
  EXPECT_EQ(ExchangerBlockName(), "$$$VK730MDATAEXCHANGER$$$@" + tag);
  EXPECT_EQ(ExchangerEventName(0), "$$$VK730MSECUREEVENT_0@" + tag);
  EXPECT_EQ(ExchangerEventName(115), "$$$VK730MSECUREEVENT_115@" + tag);
  test::SetExchangerSession("");
  EXPECT_EQ(ExchangerBlockName(), "$$$VK730MDATAEXCHANGER$$$");
  EXPECT_EQ(ExchangerEventName(57), "$$$VK730MSECUREEVENT_57");
}

// Values whose two 32-bit halves are equal: a read that mixed two writes would break that. The
// top two bits stay clear, so no value is a NaN, whose bits a 32-bit build's x87 return path may
// change (it quiets a signalling NaN).
double Whole(uint32_t n) {
  n &= 0x3FFFFFFFu;
  const uint64_t bits = (static_cast<uint64_t>(n) << 32) | n;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

bool IsWhole(double v) {
  const uint64_t bits = Bits(v);
  return (bits >> 32) == (bits & 0xFFFFFFFFu);
}

TEST_F(ExchangerTest, ThreadsWithObjectsOfTheirOwnNeverSeeHalfAValue) {
  DataExchanger writer, reader;
  writer.Open();
  reader.Open();
  ASSERT_TRUE(writer.WriteSlot(71, Whole(0)));
  // The writer stores every one of its values: a refused write is tried again after letting the
  // reader go on, since a reader interrupted while it holds the slot's guard refuses every write
  // until it runs again. The reader reads from the writer's start to its end.
  constexpr uint32_t kValues = 20000;
  auto value = [](uint32_t i) { return Whole(i * 0x9E3779B1u); };  // every byte changes
  std::atomic<bool> reading{false}, done{false};
  std::thread writing([&] {
    while (!reading.load()) std::this_thread::yield();
    for (uint32_t i = 1; i <= kValues; ++i) {
      while (!writer.WriteSlot(71, value(i))) std::this_thread::yield();
    }
    done = true;
  });
  int torn = 0;
  reading = true;
  while (!done.load()) {
    const double v = reader.ReadSlot(71);
    if (Bits(v) != Bits(kExchangerBusy) && !IsWhole(v)) ++torn;
  }
  writing.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(Bits(reader.ReadSlot(71)), Bits(value(kValues)));
}

// Another holder of the block, on a thread of its own with handles of its own, takes a slot's
// guard as any accessor does (an atomic test-and-reset) and, while it holds it, looks whether the
// slot changes under it. A writer must never store into the slot then; readers never take the
// guard, so they never keep the holder out; a read answers either -1.0 or a whole value.
TEST_F(ExchangerTest, AHolderOfTheGuardOnAnotherThreadKeepsWritersOutAndReadersNeverKeepItOut) {
  constexpr int kSlot = xchg::XchgHeadingGyro1;
#ifdef _WIN32
  constexpr int kRounds = 300;  // each guard call is a round trip to the system
#else
  constexpr int kRounds = 20000;
#endif
  DataExchanger writer, reader;
  writer.Open();
  reader.Open();
  ASSERT_TRUE(writer.WriteSlot(kSlot, Whole(1)));
  auto block = platform::SharedMemory::OpenOrCreate(ExchangerBlockName(), kExchangerBlockSize);
  auto guard = platform::NamedEvent::OpenOrCreate(ExchangerEventName(kSlot));
  ASSERT_NE(block, nullptr);
  ASSERT_NE(guard, nullptr);
  std::atomic_ref<uint64_t> word(static_cast<uint64_t*>(block->data())[kSlot]);

  // The holder alone, against readers: it takes the guard every time it tries.
  std::atomic<bool> done{false};
  int refused = 0;
  std::thread holding([&] {
    for (int i = 0; i < kRounds; ++i) {
      if (!guard->TryReset()) {
        ++refused;
        continue;
      }
      std::this_thread::yield();
      guard->Set();
    }
    done = true;
  });
  int bad = 0;
  const int slots[] = {xchg::XchgDcPower, kSlot};
  while (!done.load()) {
    const double alone = reader.ReadSlot(kSlot);
    double together[2];
    reader.ReadSlots(slots, 2, together);
    for (double v : {alone, together[1]}) {
      if (Bits(v) != Bits(kExchangerBusy) && Bits(v) != Bits(Whole(1))) ++bad;
    }
    if (together[0] != 0.0) ++bad;
    // Each side gives way after a pass, so on one processor the two alternate instead of each
    // running out a whole time slice.
    std::this_thread::yield();
  }
  holding.join();
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(bad, 0);

  // The holder against a writer: while held, the slot never changes. The holder goes on until it
  // has held the guard a number of times, however often the writer's loop keeps it out first (on
  // a loaded machine the writer may run alone for a whole time slice).
  done = false;
  int changedUnderHolder = 0, held = 0;
  const int heldRounds = kRounds / 100;
  holding = std::thread([&] {
    while (held < heldRounds) {
      if (!guard->TryReset()) {
        std::this_thread::yield();
        continue;
      }
      ++held;
      const uint64_t before = word.load();
      std::this_thread::yield();
      if (word.load() != before) ++changedUnderHolder;
      guard->Set();
      std::this_thread::yield();
    }
    done = true;
  });
  uint32_t n = 2;
  while (!done.load()) {
    if (writer.WriteSlot(kSlot, Whole(n))) ++n;
    std::this_thread::yield();
  }
  holding.join();
  EXPECT_EQ(changedUnderHolder, 0);
  EXPECT_EQ(held, heldRounds);
  // Nobody holds the guard now: the next value is stored.
  EXPECT_TRUE(writer.WriteSlot(kSlot, Whole(n)));
  EXPECT_EQ(Bits(reader.ReadSlot(kSlot)), Bits(Whole(n)));
}

#ifndef _WIN32
TEST_F(ExchangerTest, AnotherProcessSharesTheSlots) {
  DataExchanger mine;
  mine.Open();
  ASSERT_TRUE(mine.WriteSlot(xchg::XchgBattery1On, 1.0));
  auto guard = TakeGuard(xchg::XchgBattery2On);  // held busy across the processes
  const pid_t child = fork();
  if (child == 0) {
    DataExchanger theirs;
    theirs.Open();
    int status = 0;
    if (theirs.ReadSlot(xchg::XchgBattery1On) != 1.0) status |= 1;
    if (theirs.ReadSlot(xchg::XchgBattery2On) != kExchangerBusy) status |= 2;
    const int slots[] = {xchg::XchgBattery1On, xchg::XchgBattery2On};
    double values[2] = {};
    theirs.ReadSlots(slots, 2, values);
    if (values[0] != 1.0 || values[1] != kExchangerBusy) status |= 8;
    if (!theirs.WriteSlot(xchg::XchgDcPower, 1.0)) status |= 4;
    theirs.Close();
    _exit(status);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(mine.ReadSlot(xchg::XchgDcPower), 1.0);
  guard->Set();
}
#endif

}  // namespace
}  // namespace frame
