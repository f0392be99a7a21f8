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
#include <thread>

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
    EXPECT_TRUE(x.WriteSlot(58, 5.0));
    guard->Set();
  }
  EXPECT_EQ(x.ReadSlot(57), 2.0);
  EXPECT_TRUE(x.WriteSlot(57, 9.0));
  EXPECT_EQ(x.ReadSlot(57), 9.0);
}

// A writer stores a slot only when the value changes: the same value again takes no guard, so it
// holds while the slot is busy, and the block keeps it bit for bit (-0.0 is another value).
TEST_F(ExchangerTest, WritingTheValueTheSlotHoldsLeavesItAloneEvenWhileBusy) {
  DataExchanger x, other;
  x.Open();
  other.Open();
  ASSERT_TRUE(x.WriteSlot(60, 0.0));
  auto guard = TakeGuard(60);
  EXPECT_TRUE(x.WriteSlot(60, 0.0));
  EXPECT_FALSE(x.WriteSlot(60, -0.0));
  EXPECT_FALSE(x.WriteSlot(60, 1.0));
  guard->Set();
  EXPECT_EQ(other.ReadSlot(60), 0.0);
  // Another holder's value is what the block holds: writing the old value stores it again.
  ASSERT_TRUE(other.WriteSlot(60, 7.0));
  EXPECT_TRUE(x.WriteSlot(60, 0.0));
  EXPECT_EQ(other.ReadSlot(60), 0.0);
  EXPECT_FALSE(std::signbit(other.ReadSlot(60)));
  EXPECT_TRUE(x.WriteSlot(60, -0.0));
  EXPECT_TRUE(std::signbit(other.ReadSlot(60)));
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
