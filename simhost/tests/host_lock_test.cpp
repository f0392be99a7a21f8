// The host's lock: taken again by the thread that holds it, and held by one thread at a time,
// with threads that find it held waiting until it is let go.
#include "simhost/host_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(HostLock, NestsOnOneThreadAndExcludesTheOthers) {
  simhost::HostLock lock;
  long total = 0;  // written under the lock only
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        std::lock_guard outer(lock);
        const long before = total;
        {
          std::lock_guard inner(lock);
          ++total;
        }
        EXPECT_EQ(total, before + 1);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(total, long{kThreads} * kRounds);
}

TEST(HostLock, AThreadWaitsWhileAnotherHoldsIt) {
  simhost::HostLock lock;
  std::atomic<int> stage{0};
  int seen = 0;
  lock.lock();
  lock.lock();
  std::thread other([&] {
    stage = 1;
    std::lock_guard guard(lock);
    seen = stage.load();
  });
  while (stage.load() == 0) std::this_thread::yield();
  lock.unlock();  // still held once
  stage = 2;
  lock.unlock();
  other.join();
  EXPECT_EQ(seen, 2);
}

}  // namespace
