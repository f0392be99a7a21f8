// The five modules' state kept with the flight whatever order the simulator unloads and loads
// them in: every one of the 120 orders of unloading, the modules loaded again in another order
// with ticks between, the flight saved, and the flight's state loaded into fresh modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "frame/save_load.h"
#include "frame/state_file.h"
#include "kept_keys.h"
#include "testbed.h"

namespace {

constexpr char kFlight[] = "leg.flt";
constexpr int kOrders = 120;  // 5!
constexpr int kTicksBetween = 3;
constexpr int kLoadTick = 7;  // the navigation complex loads the flight's state at its seventh tick

using Order = std::array<std::string, 5>;

// The n-th order of the five modules, in lexicographic order of their names.
Order NthOrder(int n) {
  Order order = {"auxgauge", "engsystems", "navcomplex", "soundgauge", "tcasgauge"};
  for (int i = 0; i < n; ++i) std::next_permutation(order.begin(), order.end());
  return order;
}

using kept_keys::KeptKey;
using kept_keys::kKeptKeys;

class UnloadOrdersSave : public testbed::ModuleTest, public ::testing::WithParamInterface<int> {
 protected:
  UnloadOrdersSave() : ModuleTest({}) {}

  void SetUp() override {
    ModuleTest::SetUp();
    SetFlight(kFlight);
  }

  frame::StateValues SaveAndRead(testbed::Where where = {}) {
    return SaveFlightAndRead(kFlight, where);
  }
  static std::set<std::string> Keys(const frame::StateValues& values) {
    std::set<std::string> keys;
    for (const auto& [key, value] : values) keys.insert(key);
    return keys;
  }
};

TEST_P(UnloadOrdersSave, EveryModulesStateIsSavedAndRestored) {
  const Order unloadOrder = NthOrder(GetParam());
  const Order loadOrder = NthOrder(kOrders - 1 - GetParam());  // never the same order
  SCOPED_TRACE("unloaded " + unloadOrder[0] + " " + unloadOrder[1] + " " + unloadOrder[2] + " " +
               unloadOrder[3] + " " + unloadOrder[4] + ", loaded again " + loadOrder[0] + " " +
               loadOrder[1] + " " + loadOrder[2] + " " + loadOrder[3] + " " + loadOrder[4]);

  for (const std::string& m : NthOrder(0)) ASSERT_TRUE(Load(m));
  Tick(30);
  const std::set<std::string> everyKey = Keys(SaveAndRead());
  for (const KeptKey& k : kKeptKeys) ASSERT_EQ(everyKey.count(k.key), 1u) << k.key;

  for (const std::string& m : unloadOrder) {
    ASSERT_TRUE(Unload(m));
    Tick(kTicksBetween);
  }
  for (const std::string& m : loadOrder) {
    ASSERT_TRUE(Load(m));
    Tick(kTicksBetween);
  }
  Tick(30);
  frame::StateValues saved = SaveAndRead();
  EXPECT_EQ(Keys(saved), everyKey);

  // The flight opened again: the modules loaded at once, the state file with each module's key
  // in a position a fresh module does not take.
  for (const KeptKey& k : kKeptKeys) {
    ASSERT_NE(saved[k.key], k.restored) << k.key;
    saved[k.key] = k.restored;
  }
  ASSERT_TRUE(frame::WriteStateFile(StateFileOf(kFlight), saved));
  for (auto m = loadOrder.rbegin(); m != loadOrder.rend(); ++m) ASSERT_TRUE(Unload(*m));
  for (const std::string& m : loadOrder) ASSERT_TRUE(Load(m));
  Tick(kLoadTick + 1);
  const frame::StateValues restored = SaveAndRead();
  EXPECT_EQ(Keys(restored), everyKey);
  for (const KeptKey& k : kKeptKeys) {
    const auto it = restored.find(k.key);
    ASSERT_NE(it, restored.end()) << k.key;
    EXPECT_EQ(it->second, k.restored) << k.key;
  }
}

INSTANTIATE_TEST_SUITE_P(AllOrders, UnloadOrdersSave, ::testing::Range(0, kOrders));

}  // namespace
