/*
 * Tests named shared memory blocks and named events, which holders on other threads or in other
 * processes reach by name. SharedMemory::OpenOrCreate gives the first opener a new zero-filled
 * block and later openers the existing one, with created() telling which. A block lasts only while
 * some holder has it open. A new NamedEvent starts signalled, and its Set, Reset, TryReset and
 * IsSignalled act on one state that every holder of the name sees. AllSignalled tests a list of
 * events without changing them. Off Win32, forked children act as the other processes; on Win32,
 * plain Win32 calls act as the other holders of the same events.
 */
#include "platform/shared_memory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

using test::UniqueName;

// 4096 bytes; the tests write the first and last byte to show that the whole block is shared.
constexpr std::size_t kBlockSize = 4096;

uint8_t* Bytes(const std::unique_ptr<SharedMemory>& memory) {
  return static_cast<uint8_t*>(memory->data());
}

// Checks each of the size() bytes; used to show that a newly created block starts as zeros.
bool AllZero(const std::unique_ptr<SharedMemory>& memory) {
  for (std::size_t i = 0; i < memory->size(); ++i) {
    if (Bytes(memory)[i] != 0) return false;
  }
  return true;
}

TEST(SharedMemoryTest, FirstOpenerCreatesZerosAndLaterOpenersShareThem) {
  std::string name = UniqueName("VK730MDATAEXCHANGER");
  auto first = SharedMemory::OpenOrCreate(name, kBlockSize);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->created());
  // A created block comes with a non-null handle.
  EXPECT_NE(first->handle(), nullptr);
  EXPECT_EQ(first->size(), kBlockSize);
  EXPECT_TRUE(AllZero(first));
  Bytes(first)[0] = 0x11;
  Bytes(first)[kBlockSize - 1] = 0x22;

  // A second open of the same name maps the block already there, so created() is false and the
  // first opener's bytes show through it.
  auto second = SharedMemory::OpenOrCreate(name, kBlockSize);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->created());
  EXPECT_EQ(Bytes(second)[0], 0x11);
  EXPECT_EQ(Bytes(second)[kBlockSize - 1], 0x22);
  Bytes(second)[1] = 0x33;
  // A write through either mapping is seen through the other.
  EXPECT_EQ(Bytes(first)[1], 0x33);
}

TEST(SharedMemoryTest, NamesDifferingInCaseAreDifferentBlocks) {
  std::string name = UniqueName("Exchanger");
  auto upper = SharedMemory::OpenOrCreate(name, kBlockSize);
  std::string lower = name;
  // The char is passed to tolower as unsigned char, as tolower requires for any byte above 127.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto other = SharedMemory::OpenOrCreate(lower, kBlockSize);
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(other, nullptr);
  // Names are compared with case, so the lower-case name creates a new block of its own.
  EXPECT_TRUE(other->created());
}

TEST(SharedMemoryTest, BlockLivesWhileAnyHolderHasItOpen) {
  std::string name = UniqueName("Lifetime");
  auto first = SharedMemory::OpenOrCreate(name, kBlockSize);
  auto second = SharedMemory::OpenOrCreate(name, kBlockSize);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  Bytes(first)[5] = 5;
  // first is released while second still holds the block, so the block survives, and third finds
  // byte 5 still set.
  first.reset();
  auto third = SharedMemory::OpenOrCreate(name, kBlockSize);
  ASSERT_NE(third, nullptr);
  EXPECT_FALSE(third->created());
  EXPECT_EQ(Bytes(third)[5], 5);

  second.reset();
  third.reset();
  // Once all three holders are released, the name opens a new zero-filled block.
  auto fresh = SharedMemory::OpenOrCreate(name, kBlockSize);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->created());
  EXPECT_TRUE(AllZero(fresh));
}

TEST(SharedMemoryTest, ZeroSizeIsRefused) {
  // A size of 0 gives no block.
  EXPECT_EQ(SharedMemory::OpenOrCreate(UniqueName("Empty"), 0), nullptr);
}

TEST(SharedMemoryTest, ExistingBlockSmallerThanAskedIsRefused) {
  std::string name = UniqueName("Small");
  auto small = SharedMemory::OpenOrCreate(name, 64);
  ASSERT_NE(small, nullptr);
  // Asking 12288 bytes of a 64-byte block fails. A later open at 64 bytes still finds the old
  // block (created() false), so the refused open did not replace it.
  EXPECT_EQ(SharedMemory::OpenOrCreate(name, 3 * kBlockSize), nullptr);
  auto same = SharedMemory::OpenOrCreate(name, 64);
  ASSERT_NE(same, nullptr);
  EXPECT_FALSE(same->created());
}

TEST(SharedMemoryTest, HoldersOnManyThreadsShareOneBlock) {
  std::string name = UniqueName("Threads");
  // keeper holds the block for the whole test, so every open on a thread must find it already
  // there. created() true would mean the block had been made again, and counts as a failure.
  auto keeper = SharedMemory::OpenOrCreate(name, kBlockSize);
  ASSERT_NE(keeper, nullptr);
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        auto memory = SharedMemory::OpenOrCreate(name, kBlockSize);
        if (memory == nullptr || memory->created()) {
          ++failures;
          continue;
        }
        // Each thread writes only its own byte t, and its last round, i = 49, writes 50.
        Bytes(memory)[t] = static_cast<uint8_t>(i + 1);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  for (int t = 0; t < 4; ++t) EXPECT_EQ(Bytes(keeper)[t], 50);
}

TEST(NamedEventTest, CreatedSignalledAndChangesSeenByEveryHolder) {
  std::string name = UniqueName("VK730MSECUREEVENT_1");
  auto first = NamedEvent::OpenOrCreate(name);
  ASSERT_NE(first, nullptr);
  // A new event starts signalled, and opening it again does not change that.
  EXPECT_TRUE(first->IsSignalled());
  auto second = NamedEvent::OpenOrCreate(name);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->IsSignalled());

  // A Reset through one holder is seen by the other.
  EXPECT_TRUE(first->Reset());
  EXPECT_FALSE(second->IsSignalled());
  // Opening an existing event leaves its state alone.
  auto third = NamedEvent::OpenOrCreate(name);
  ASSERT_NE(third, nullptr);
  EXPECT_FALSE(third->IsSignalled());
  // A Set through second is seen through first.
  EXPECT_TRUE(second->Set());
  EXPECT_TRUE(first->IsSignalled());
  EXPECT_TRUE(first->IsSignalled());  // a manual-reset event stays signalled when looked at
}

// TryReset succeeds only when it turns a signalled event to reset. Once it has, the same event
// through another holder cannot be taken, and neither can it be taken again through the first.
TEST(NamedEventTest, TryResetTakesOnlyASignalledEvent) {
  std::string name = UniqueName("TryReset");
  auto first = NamedEvent::OpenOrCreate(name);
  auto second = NamedEvent::OpenOrCreate(name);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->TryReset());
  EXPECT_FALSE(first->IsSignalled());
  EXPECT_FALSE(second->TryReset());
  EXPECT_FALSE(first->TryReset());
  second->Set();
  // After a Set, either holder can take the event again.
  EXPECT_TRUE(second->TryReset());
}

TEST(NamedEventTest, EventStartsSignalledAgainAfterLastHolderCloses) {
  std::string name = UniqueName("Fresh");
  {
    auto event = NamedEvent::OpenOrCreate(name);
    ASSERT_NE(event, nullptr);
    // The event is reset and then closed at the end of the block, which leaves the name with no
    // holder.
    event->Reset();
  }
  auto event = NamedEvent::OpenOrCreate(name);
  ASSERT_NE(event, nullptr);
  // Reopened with no holder left, the event is new again, so it is signalled and does not keep the
  // old reset.
  EXPECT_TRUE(event->IsSignalled());
}

// Testing events together answers whether every one is signalled, and takes none of them. More
// than 64 events take more than one wait on Win32; a reset event in the last group still counts.
TEST(NamedEventTest, AllSignalledTestsEventsTogetherWithoutTakingThem) {
  constexpr std::size_t kCount = 70;
  const std::string base = UniqueName("Together");
  std::vector<std::unique_ptr<NamedEvent>> owned;
  std::vector<const NamedEvent*> events;
  for (std::size_t i = 0; i < kCount; ++i) {
    owned.push_back(NamedEvent::OpenOrCreate(base + "_" + std::to_string(i)));
    ASSERT_NE(owned.back(), nullptr) << i;
    events.push_back(owned.back().get());
  }
  // With no events to test, the answer is true.
  EXPECT_TRUE(NamedEvent::AllSignalled(events.data(), 0));
  EXPECT_TRUE(NamedEvent::AllSignalled(events.data(), kCount));
  EXPECT_TRUE(NamedEvent::AllSignalled(events.data(), kCount));  // nothing was taken
  // Each event is still signalled after the calls above.
  for (std::size_t i = 0; i < kCount; ++i) ASSERT_TRUE(owned[i]->IsSignalled()) << i;

  // Each case holds one event reset, tests a range of events, and gives the answer expected.
  struct Case {
    std::size_t reset;  // the one event held reset
    std::size_t first, count;  // the events tested
    bool all;
  };
  // Events 0, 66 and 69 lie in the first group, the second group and at the very end, and each
  // makes the full range false. Range 0 to 63 leaves out 66, and range 4 to 13 leaves out 3, so
  // both are true. Testing event 3 alone gives false.
  const Case cases[] = {
      {0, 0, kCount, false},  {66, 0, kCount, false}, {69, 0, kCount, false},
      {66, 0, 64, true},      {3, 4, 10, true},       {3, 3, 1, false},
  };
  for (const Case& c : cases) {
    // This succeeds only because the case before set its event again.
    ASSERT_TRUE(owned[c.reset]->TryReset());
    EXPECT_EQ(NamedEvent::AllSignalled(events.data() + c.first, c.count), c.all)
        << "reset " << c.reset << ", events " << c.first << " to " << c.first + c.count - 1;
    EXPECT_FALSE(owned[c.reset]->IsSignalled());  // still held
    // Set again, so that the next case starts with all events signalled.
    owned[c.reset]->Set();
  }
  const NamedEvent* withNull[] = {events[0], nullptr, events[1]};
  // A null entry in the list makes the answer false.
  EXPECT_FALSE(NamedEvent::AllSignalled(withNull, 3));
}

// Where the platform keeps an event as a word, that word follows every holder's Set, Reset and
// TryReset of the name; elsewhere there is none.
TEST(NamedEventTest, StateWordFollowsTheEventInEveryHolder) {
  const std::string name = UniqueName("Word");
  auto mine = NamedEvent::OpenOrCreate(name);
  // OpenExisting reaches the event that mine has just created.
  auto theirs = NamedEvent::OpenExisting(name);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  uint32_t* word = mine->StateWord();
#if defined(_WIN32)
  EXPECT_EQ(word, nullptr);
#else
  ASSERT_NE(word, nullptr);
  // Reads the word atomically, since changes through theirs write the same word.
  auto state = [word] { return std::atomic_ref<uint32_t>(*word).load(); };
  // The word is 1 while the event is signalled and 0 while it is reset; each change made through
  // theirs shows in the word that mine returns.
  EXPECT_EQ(state(), 1u);
  ASSERT_TRUE(theirs->TryReset());
  EXPECT_EQ(state(), 0u);
  EXPECT_FALSE(mine->IsSignalled());
  theirs->Set();
  EXPECT_EQ(state(), 1u);
  mine->Reset();
  EXPECT_EQ(state(), 0u);
  EXPECT_FALSE(theirs->IsSignalled());
#endif
}

// Each side takes the event with TryReset, holds it for a moment, and sets it again; an `owners`
// count above one means two sides took it at once.
void Hammer(NamedEvent& event, std::atomic<int>& owners, int rounds, int& wins, int& clashes) {
  for (int i = 0; i < rounds; ++i) {
    // Only a side whose TryReset took the event goes on with this round.
    if (!event.TryReset()) continue;
    // fetch_add returns the count from before, so a non-zero value means the other side held the
    // event at the same moment.
    if (owners.fetch_add(1) != 0) ++clashes;
    ++wins;
    // The count is dropped before Set. Dropped after it, the other side could take the event while
    // the count was still 1 and report a clash that never happened.
    owners.fetch_sub(1);
    event.Set();
  }
}

TEST(NamedEventTest, TryResetNeverLetsTwoHoldersTakeTheEventAtOnce) {
  std::string name = UniqueName("Hammer");
  auto a = NamedEvent::OpenOrCreate(name);
  auto b = NamedEvent::OpenOrCreate(name);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
#ifdef _WIN32
  constexpr int kRounds = 5000;  // each step is a round trip to the system
#else
  constexpr int kRounds = 20000;
#endif
  std::atomic<int> owners{0};
  // Each thread writes only its own wins and clashes, and they are read only after both joins.
  int winsA = 0, winsB = 0, clashesA = 0, clashesB = 0;
  std::thread threadA([&] { Hammer(*a, owners, kRounds, winsA, clashesA); });
  std::thread threadB([&] { Hammer(*b, owners, kRounds, winsB, clashesB); });
  threadA.join();
  threadB.join();
  EXPECT_EQ(clashesA + clashesB, 0);
  // At least one take happened, so a count of no clashes does not pass on an empty run.
  EXPECT_GT(winsA + winsB, 0);
  // Each take ends with a Set, so the event is left signalled.
  EXPECT_TRUE(a->IsSignalled());
}

#ifdef _WIN32
// The other modules of the cockpit reach the same events with plain Win32 calls: they create them
// manual-reset and signalled, test with a zero-timeout wait, reset, and set again.
TEST(NamedEventWin32Test, SharesManualResetEventsWithPlainWin32Holders) {
  const std::string name = UniqueName("VK730MSECUREEVENT_7");
  auto mine = NamedEvent::OpenOrCreate(name);
  ASSERT_NE(mine, nullptr);
  // These are the rights a plain Win32 holder needs to set, reset and wait on the event.
  HANDLE theirs = ::OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, name.c_str());
  ASSERT_NE(theirs, nullptr);
  // Manual reset: a zero-timeout wait looks without taking.
  EXPECT_EQ(::WaitForSingleObject(theirs, 0), WAIT_OBJECT_0);
  EXPECT_EQ(::WaitForSingleObject(theirs, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(mine->TryReset());
  // After TryReset, a zero-timeout wait times out, so their side sees the event as taken.
  EXPECT_EQ(::WaitForSingleObject(theirs, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_FALSE(mine->TryReset());
  ::SetEvent(theirs);
  // Once they set the event, TryReset can take it again.
  EXPECT_TRUE(mine->TryReset());
  mine->Set();
  ::ResetEvent(theirs);  // they hold the slot
  EXPECT_FALSE(mine->TryReset());
  ::SetEvent(theirs);
  ::CloseHandle(theirs);

  // An event they created first is taken the same way.
  const std::string other = UniqueName("VK730MSECUREEVENT_8");
  // A manual-reset event, created signalled, as the other modules create it; OpenOrCreate then
  // opens this existing event.
  HANDLE created = ::CreateEventA(nullptr, TRUE, TRUE, other.c_str());
  ASSERT_NE(created, nullptr);
  auto opened = NamedEvent::OpenOrCreate(other);
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(opened->TryReset());
  // The event taken through OpenOrCreate shows as reset to the plain Win32 handle.
  EXPECT_EQ(::WaitForSingleObject(created, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_FALSE(opened->TryReset());
  ::CloseHandle(created);
}

// An accessor never waits, so one that stalls while it holds something cannot hold up another:
// here a thread keeps a mutex named after the event (as a lock around the test and the reset
// would be named) while TryReset takes the signalled event.
TEST(NamedEventWin32Test, TryResetTakesNoLockAnotherHolderCouldKeep) {
  const std::string name = UniqueName("Stalled");
  auto event = NamedEvent::OpenOrCreate(name);
  ASSERT_NE(event, nullptr);
  // Two unnamed manual-reset events that order the threads: taken says the mutex is held, and
  // release lets it go.
  HANDLE taken = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(taken, nullptr);
  ASSERT_NE(release, nullptr);
  const std::string lockName = name + "#guard";
  std::thread stalled([&] {
    // The thread takes the named mutex and keeps it until release is set.
    HANDLE lock = ::CreateMutexA(nullptr, FALSE, lockName.c_str());
    if (lock != nullptr) ::WaitForSingleObject(lock, INFINITE);
    ::SetEvent(taken);
    ::WaitForSingleObject(release, INFINITE);
    if (lock != nullptr) {
      ::ReleaseMutex(lock);
      ::CloseHandle(lock);
    }
  });
  ::WaitForSingleObject(taken, INFINITE);
  // If TryReset waited on a lock of this name, it would block here for good, since release is set
  // only after this line.
  EXPECT_TRUE(event->TryReset());
  EXPECT_FALSE(event->IsSignalled());
  ::SetEvent(release);
  stalled.join();
  ::CloseHandle(taken);
  ::CloseHandle(release);
}
#endif

#ifndef _WIN32
// Cross-process behaviour: a forked child opens the same names. The child reports through its
// exit status and leaves with _exit, skipping destructors like a crash would.
int RunChild(const std::function<int()>& body) {
  pid_t child = fork();
  // The child runs the body and leaves with its return value as its exit status.
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  // -1 if the child did not exit normally, for example when a signal killed it; 1 to 3 are the
  // body's own failure codes.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SharedMemoryProcessTest, AnotherProcessSharesTheBlock) {
  std::string name = UniqueName("Process");
  auto memory = SharedMemory::OpenOrCreate(name, kBlockSize);
  ASSERT_NE(memory, nullptr);
  Bytes(memory)[0] = 0x11;
  // Running in the child, the body opens the same name and must find the parent's block with its
  // byte set.
  int status = RunChild([&] {
    auto mine = SharedMemory::OpenOrCreate(name, kBlockSize);
    if (mine == nullptr) return 1;
    if (mine->created()) return 2;
    if (Bytes(mine)[0] != 0x11) return 3;
    Bytes(mine)[1] = 0x22;
    return 0;
  });
  EXPECT_EQ(status, 0);
  // The child's write shows in the parent's mapping.
  EXPECT_EQ(Bytes(memory)[1], 0x22);
}

TEST(SharedMemoryProcessTest, HolderThatDiesIsNoLongerCounted) {
  std::string name = UniqueName("Crash");
  // Two pipes: through ready the child says it holds the block, and release lets it exit.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t child = fork();
  if (child == 0) {
    auto mine = SharedMemory::OpenOrCreate(name, kBlockSize);
    // 'y' only if the child was the one that created the block.
    char byte = mine != nullptr && mine->created() ? 'y' : 'n';
    if (mine != nullptr) Bytes(mine)[0] = 7;
    (void)!write(ready[1], &byte, 1);
    (void)!read(release[0], &byte, 1);
    _exit(0);  // dies holding the block
  }
  char byte = 0;
  // The parent blocks here until the child holds the block.
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  {
    auto memory = SharedMemory::OpenOrCreate(name, kBlockSize);
    ASSERT_NE(memory, nullptr);
    // The parent's open finds the child's block, and the scope releases it again.
    EXPECT_FALSE(memory->created());
    EXPECT_EQ(Bytes(memory)[0], 7);
  }
  // Lets the child exit, still holding the block, since _exit runs no destructors.
  ASSERT_EQ(write(release[1], &byte, 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);

  auto memory = SharedMemory::OpenOrCreate(name, kBlockSize);
  ASSERT_NE(memory, nullptr);
  // With the parent's holder released and the child dead, the next open creates a new zero-filled
  // block, so the dead holder no longer keeps the block alive.
  EXPECT_TRUE(memory->created());
  EXPECT_TRUE(AllZero(memory));
}

TEST(NamedEventProcessTest, TryResetIsAtomicAcrossProcesses) {
  std::string name = UniqueName("ProcessHammer");
  auto event = NamedEvent::OpenOrCreate(name);
  auto board = SharedMemory::OpenOrCreate(UniqueName("Board"), sizeof(int) * 4);
  ASSERT_NE(event, nullptr);
  ASSERT_NE(board, nullptr);
  // owners, clashes and the child's wins, shared by both processes.
  int* words = static_cast<int*>(board->data());
  // Works like Hammer, but keeps the counters in the shared block, reached through
  // std::atomic_ref, so that both processes update the same words.
  auto hammer = [&](int rounds) {
    int wins = 0;
    for (int i = 0; i < rounds; ++i) {
      if (!event->TryReset()) continue;
      if (std::atomic_ref<int>(words[0]).fetch_add(1) != 0) std::atomic_ref<int>(words[1])++;
      ++wins;
      std::atomic_ref<int>(words[0]).fetch_sub(1);
      event->Set();
    }
    return wins;
  };
  pid_t child = fork();
  if (child == 0) {
    // The child stores its win count in words[2] for the parent to read after waitpid.
    std::atomic_ref<int>(words[2]).store(hammer(50000));
    _exit(0);
  }
  // The parent hammers the event while the child runs.
  int parentWins = hammer(50000);
  int status = 0;
  waitpid(child, &status, 0);
  // No round in either process found the other holding the event.
  EXPECT_EQ(std::atomic_ref<int>(words[1]).load(), 0);
  EXPECT_GT(parentWins + std::atomic_ref<int>(words[2]).load(), 0);
}
#endif

}  // namespace
}  // namespace platform
