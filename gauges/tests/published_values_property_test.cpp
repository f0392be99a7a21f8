// Every double a module publishes by name, written by another add-on as a value that is no number
// (NaN, +inf, -inf) the way an add-on writes it: into the published storage, between the modules'
// calls. Each module reads its own published values back only as their last finite values,
// wherever it reads them: in its tick, its gauges and mouse areas, its key handlers and its save
// listener. So, in cruise, such a write for one tick leaves no jump in the value, no probe of any
// module that is no number and no reverse thrust; just before a save it leaves the state file as
// the same save without it writes; and a thrust lever left at no number still moves from its last
// position on the throttle keys and the quadrant, never from an end stop.
//
// The published doubles are taken from the stand-in's list of everything the modules published,
// so a double a module publishes later is in the table too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cruise_tokens.h"
#include "frame/state_file.h"
#include "module_checks.h"
#include "sdk/panels.h"
#include "testbed.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
const double kNoNumbers[] = {kNan, kInf, -kInf};

constexpr char kFlight[] = "published.flt";
const char* const kModules[] = {"navcomplex", "engsystems", "tcasgauge", "soundgauge", "auxgauge"};

// The simulator's throttle keys, as the navigation complex's handler takes them.
constexpr uint32_t kThrottleFull = 0x1003C;
constexpr uint32_t kThrottleIncrease = 0x1003E;
constexpr uint32_t kThrottleIncreaseSmall = 0x10040;
constexpr uint32_t kThrottleDecrease = 0x10042;
constexpr uint32_t kThrottleCut = 0x10044;
constexpr uint32_t kThrottleDecreaseSmall = 0x1044A;
constexpr uint32_t kParkingBrakes = 0x10053;  // any other key: the levers only brought into range
// What the engineering module sends for a thrust lever in its reverse range.
constexpr uint32_t kEngine1Reverse = 0x101AE;
constexpr uint32_t kEngine3Reverse = 0x101B8;

const char* const kLevers[] = {"RUD_1_POS", "RUD_2_POS", "RUD_3_POS"};

std::string Describe(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

class PublishedValuesProperty : public testbed::ModuleTest {
 protected:
  PublishedValuesProperty() : ModuleTest({}) {}

  // Level flight at 270 knots and 3000 m, the three engines at cruise power with the levers at
  // 8190 (five steps of the throttle key from idle), every module loaded from a ready cockpit.
  void Cruise() {
    SetFlight(kFlight);
    WriteFile("gauges\\vk730m_cfg\\eqm.cfg",
              "[engines]\r\nshut_on_load=0\r\n[core]\r\nvariant_of_start=1\r\n");
    for (const auto& [id, value] : cruise::kTokens) SetToken(id, value);
    for (const char* m : kModules) ASSERT_TRUE(Load(m));
    // The engineering module starts its systems after a hold of about two seconds.
    Tick(60);
    for (int slot : {109, 110, 111, 112, 113}) WriteSlot(slot, 1.0);
    for (int i = 0; i < 5; ++i) SendKey(kThrottleIncrease);
    Tick(90);
    for (const char* lever : kLevers) ASSERT_EQ(Published(lever), 8190.0) << lever;
    ASSERT_GT(*Published("HYDRO_SET_1_P"), 100.0) << "the hydraulic systems pressurised";
  }

  // Every double a module published by name (type 33, or 21 for the hydraulic values).
  std::vector<simhost::Host::PublishedVariable> PublishedDoubles() {
    std::vector<simhost::Host::PublishedVariable> doubles;
    for (const simhost::Host::PublishedVariable& v : host().PublishedVariables()) {
      const bool isDouble = v.type == sdk::kVarTypeFloat64 || v.type == sdk::kVarTypeFloat64Hydro;
      if (isDouble && !v.module.empty()) doubles.push_back(v);
    }
    return doubles;
  }

  // Every probe of the modules (by default every module) reads a finite value.
  void ExpectWhole(const std::string& context, std::vector<std::string> modules = {}) {
    if (modules.empty()) modules.assign(std::begin(kModules), std::end(kModules));
    for (const std::string& m : modules) {
      const modulecheck::LoadedLibrary library(m);
      ASSERT_NE(library.handle(), nullptr) << m << " not loaded";
      for (const std::string& line : modulecheck::ProbesNotFinite(host(), library.handle(), m)) {
        ADD_FAILURE() << context << ": " << m << ": " << line;
      }
    }
  }

  uint64_t ReverseKeys() const { return KeyCount(kEngine1Reverse) + KeyCount(kEngine3Reverse); }

  // All three levers at `position`, written as another writer would (the module takes a finite
  // value another writer left as the lever's position).
  void SetLevers(double position) {
    for (const char* lever : kLevers) ASSERT_TRUE(SetPublished(lever, position));
  }
};

TEST_F(PublishedValuesProperty, EveryPublishedDoubleNoNumberForOneTickInCruiseLeavesNoJump) {
  Cruise();
  if (HasFatalFailure()) return;
  const std::vector<simhost::Host::PublishedVariable> doubles = PublishedDoubles();
  ASSERT_GE(doubles.size(), 31u) << "the navigation complex's and the engineering module's";
  std::vector<std::string> publishers;
  for (const simhost::Host::PublishedVariable& v : doubles) {
    if (std::find(publishers.begin(), publishers.end(), v.module) == publishers.end()) {
      publishers.push_back(v.module);
    }
  }
  const uint64_t reverse = ReverseKeys();
  for (double bad : kNoNumbers) {
    for (const auto& [name, type, module] : doubles) {
      const std::string context = name + " at " + Describe(bad) + " for one tick";
      // A tick as the flight goes without the write, then the tick after the write: the value
      // moves no more than it did (a value read back keeps its last finite value; one the module
      // writes anew each tick is written as before).
      const double before = *Published(name);
      Tick();
      const double steady = *Published(name);
      ASSERT_TRUE(SetPublished(name, bad));
      Tick();
      const double after = *Published(name);
      EXPECT_LE(std::fabs(after - steady),
                2 * std::fabs(steady - before) + 1e-9 * std::fabs(steady))
          << context << ": " << before << ", " << steady << ", then " << after;
      // The publishers read one another's values; every module is checked after the round.
      ExpectWhole(context, publishers);
      EXPECT_EQ(ReverseKeys(), reverse) << context << ": a thrust lever taken into reverse";
      for (const char* lever : kLevers) {
        EXPECT_EQ(Published(lever), 8190.0) << context << ": " << lever;
        EXPECT_EQ(Probe("engsystems", testbed::Indexed("ThrustLever", lever[4] - '1')), 8190.0)
            << context << ": " << lever << " as the engines take it";
      }
      if (HasFailure()) return;  // the first variable that does damage, alone
    }
    ExpectWhole("every published double at " + Describe(bad));
  }
}

TEST_F(PublishedValuesProperty, EveryPublishedDoubleNoNumberJustBeforeASaveIsSavedAsItWas) {
  Cruise();
  if (HasFatalFailure()) return;
  const std::vector<simhost::Host::PublishedVariable> doubles = PublishedDoubles();
  ASSERT_GE(doubles.size(), 31u);
  for (double bad : kNoNumbers) {
    for (const auto& [name, type, module] : doubles) {
      const std::string context = name + " at " + Describe(bad) + " just before a save";
      // The same save twice, between the same two ticks: once as the flight stands, once after
      // another add-on wrote into the variable. The second holds the same keys and values.
      const frame::StateValues sound = SaveFlightAndRead(kFlight);
      ASSERT_TRUE(SetPublished(name, bad));
      const frame::StateValues saved = SaveFlightAndRead(kFlight);
      for (const auto& [key, value] : sound) {
        const auto it = saved.find(key);
        if (it == saved.end()) {
          ADD_FAILURE() << context << ": key " << key << " not saved (was " << value << ")";
        } else {
          EXPECT_EQ(it->second, value) << context << ": key " << key;
        }
      }
      EXPECT_EQ(saved.size(), sound.size()) << context;
      Tick();
      EXPECT_TRUE(std::isfinite(*Published(name))) << context << ", then a tick";
      if (HasFailure()) return;
    }
  }
  ExpectWhole("after the saves");
}

struct LeverKey {
  uint32_t key;
  double from;  // every lever's last finite position
  double to;    // where the key puts the lever left at no number
};
const LeverKey kLeverKeys[] = {
    {kThrottleIncrease, 8190.0, 9828.0}, {kThrottleIncreaseSmall, 8190.0, 8353.0},
    {kThrottleDecrease, 8190.0, 6552.0}, {kThrottleDecreaseSmall, 8190.0, 8027.0},
    {kThrottleFull, 8190.0, 16383.0},    {kThrottleCut, 8190.0, 0.0},
    {kParkingBrakes, 8190.0, 8190.0},    {kThrottleIncrease, 16000.0, 16383.0},
    {kParkingBrakes, 0.0, 0.0},          {kThrottleDecrease, 1638.0, 0.0},
};

TEST_F(PublishedValuesProperty, AThrustLeverLeftAtNoNumberMovesFromItsLastPosition) {
  Cruise();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(OpenGauge("RUD"));
  const uint64_t reverse = ReverseKeys();
  for (double bad : kNoNumbers) {
    for (int n = 0; n < 3; ++n) {
      const std::string lever = kLevers[n];
      for (const LeverKey& k : kLeverKeys) {
        std::ostringstream context;
        context << lever << " at " << bad << ", key 0x" << std::hex << k.key << std::dec << " from "
                << k.from;
        SetLevers(k.from);
        Tick();
        // Lever 2 reaches no reverse; the others stay where they were.
        const double shown = Element("RUD", 2 + n).y;
        ASSERT_TRUE(SetPublished(lever, bad));
        EXPECT_EQ(Element("RUD", 2 + n).y, shown) << context.str() << ": the quadrant's picture";
        SendKey(k.key);
        for (const char* each : kLevers) {
          EXPECT_EQ(Published(each), k.to) << context.str() << ": " << each;
        }
        Tick(2);
        for (int e = 0; e < 3; ++e) {
          EXPECT_EQ(Probe("engsystems", testbed::Indexed("ThrustLever", e)), k.to)
              << context.str() << ": lever " << e + 1 << " as the engines take it";
        }
      }
      // The quadrant's area steps every lever from the highest lever's last position.
      SetLevers(4000.0);
      Tick();
      ASSERT_TRUE(SetPublished(lever, bad));
      Click("RUD", Area(2), simhost::MouseEvent::kLeft);  // the upper throttle area
      for (const char* each : kLevers) {
        EXPECT_EQ(Published(each), 4163.0) << lever << " at " << bad << ": quadrant, " << each;
      }
      Tick();
      if (HasFailure()) return;
    }
  }
  EXPECT_EQ(ReverseKeys(), reverse) << "a thrust lever taken into reverse";
  ExpectWhole("after the levers");
}

}  // namespace
