// The simulator's variables as the stand-in keeps them: tokens by id, whether in the table of the
// simulator's own ids or beyond it; names published by name and named variables are found by
// hash, whatever the case of the letters, and a withdrawal leaves the other names where they are.
#include "state.h"

#include "key_effects.h"
#include "keys.h"
#include "traffic.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numbers>
#include <utility>
#include <string>
#include <thread>
#include <vector>

namespace {

using simhost::SimState;

// What an aircraft variable reads in a unit, by the order its value and its one unit were set:
// a variable set in one unit only reads 0 in any other; unit 0 lets it answer in every unit.
TEST(SimStateAircraftVars, ValuesAnswerOnlyInTheirUnit) {
  struct Step {
    enum { kValue, kUnits } what;
    uint32_t id, index;
    double value;  // the value, or the units code
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    double in0, in3, in5;  // read in units 0, 3 and 5 (variable 10, index 1)
  };
  const std::vector<Case> cases = {
      {"never set", {}, 0.0, 0.0, 0.0},
      {"value only", {{Step::kValue, 10, 1, 2.5}}, 2.5, 2.5, 2.5},
      {"value then unit", {{Step::kValue, 10, 1, 2.5}, {Step::kUnits, 10, 1, 3}}, 0.0, 2.5, 0.0},
      {"unit then value", {{Step::kUnits, 10, 1, 3}, {Step::kValue, 10, 1, 2.5}}, 0.0, 2.5, 0.0},
      {"unit only", {{Step::kUnits, 10, 1, 3}}, 0.0, 0.0, 0.0},
      {"unit cleared",
       {{Step::kValue, 10, 1, 2.5}, {Step::kUnits, 10, 1, 3}, {Step::kUnits, 10, 1, 0}},
       2.5, 2.5, 2.5},
      {"unit cleared unset", {{Step::kUnits, 10, 1, 0}}, 0.0, 0.0, 0.0},
      {"other index", {{Step::kValue, 10, 2, 2.5}, {Step::kUnits, 10, 2, 3}}, 0.0, 0.0, 0.0},
      {"other id", {{Step::kValue, 11, 1, 2.5}}, 0.0, 0.0, 0.0},
      {"id and index swapped", {{Step::kValue, 1, 10, 2.5}}, 0.0, 0.0, 0.0},
      {"index in the id's bits", {{Step::kValue, 0, 10, 2.5}, {Step::kValue, 10, 0, 3.5}},
       0.0, 0.0, 0.0},
      {"largest id and index beside",
       {{Step::kValue, 0xFFFFFFFFu, 0xFFFFFFFFu, 7.0}, {Step::kValue, 10, 1, 1.5},
        {Step::kValue, 10, 0xFFFFFFFFu, 8.0}},
       1.5, 1.5, 1.5},
      {"value replaced keeps unit",
       {{Step::kUnits, 10, 1, 5}, {Step::kValue, 10, 1, 1.0}, {Step::kValue, 10, 1, -4.0}},
       0.0, 0.0, -4.0},
  };
  for (const Case& c : cases) {
    SimState state;
    for (const Step& s : c.steps) {
      if (s.what == Step::kValue) {
        state.SetAircraftVar(s.id, s.index, s.value);
      } else {
        state.SetAircraftVarUnits(s.id, s.index, static_cast<int32_t>(s.value));
      }
    }
    EXPECT_EQ(state.AircraftVarIn(10, 1, 0), c.in0) << c.name;
    EXPECT_EQ(state.AircraftVarIn(10, 1, 3), c.in3) << c.name;
    EXPECT_EQ(state.AircraftVarIn(10, 1, 5), c.in5) << c.name;
  }
}

TEST(SimStateTokens, EveryIdKeepsItsOwnValueAndUnsetOnesReadZero) {
  SimState state;
  using simhost::kDirectTokens;
  const std::vector<uint32_t> ids = {
      0, 2, 364, kDirectTokens - 1, kDirectTokens, kDirectTokens + 1, 70000, UINT32_MAX};
  for (const uint32_t id : ids) EXPECT_EQ(state.Token(id), 0.0) << id;
  double value = 10.0;
  for (const uint32_t id : ids) state.SetToken(id, value++);
  value = 10.0;
  for (const uint32_t id : ids) EXPECT_EQ(state.Token(id), value++) << id;
  EXPECT_EQ(state.Token(1), 0.0);
  state.AdvanceTick();
  state.AdvanceTick();
  EXPECT_EQ(state.Token(1), 2.0);
  EXPECT_DOUBLE_EQ(state.Token(simhost::kSimTimeToken), 2.0 * simhost::kTickSeconds);
  EXPECT_FALSE(SimState::IsLockFreeToken(simhost::kSimTimeToken));
}

TEST(SimStatePublished, NamesAreFoundWhateverTheirCase) {
  SimState state;
  int a = 1, b = 2;
  EXPECT_TRUE(state.Publish("HYDRO_SET_1_P", &a, 33, nullptr));
  EXPECT_TRUE(state.Publish("RUD_1_POS", &b, 33, nullptr));
  for (const char* asked : {"HYDRO_SET_1_P", "hydro_set_1_p", "Hydro_Set_1_P"}) {
    const SimState::Published* p = state.FindPublished(asked);
    ASSERT_NE(p, nullptr) << asked;
    EXPECT_EQ(p->address, &a) << asked;
  }
  // Names that differ only in a character the hash folds together are still told apart.
  for (const char* other :
       {"HYDRO_SET_1_", "HYDRO_SET_1_PP", "HYDRO\x7fSET_1_P", "HYDRO_SET_1_p0", "", "RUD_1_POT"}) {
    EXPECT_EQ(state.FindPublished(other), nullptr) << other;
  }
}

TEST(SimStatePublished, RepublishingReplacesInPlaceAndWithdrawalKeepsTheOthers) {
  SimState state;
  int storage[4] = {};
  const std::vector<std::string> names = {"A_ONE", "B_TWO", "C_THREE", "D_FOUR"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    state.Publish(names[i], &storage[i], 20, nullptr);
  }
  int moved = 0;
  EXPECT_FALSE(state.Publish("b_two", &moved, 20, nullptr));
  EXPECT_EQ(state.FindPublished("B_TWO")->address, &moved);

  SimState::Published withdrawn;
  ASSERT_TRUE(state.Withdraw("A_one", &withdrawn));
  EXPECT_EQ(withdrawn.address, &storage[0]);
  EXPECT_FALSE(state.Withdraw("A_ONE", nullptr));
  EXPECT_EQ(state.FindPublished("A_ONE"), nullptr);
  EXPECT_EQ(state.FindPublished("C_THREE")->address, &storage[2]);
  EXPECT_EQ(state.FindPublished("D_FOUR")->address, &storage[3]);
  // What is left goes in publication order; afterwards nothing is found.
  EXPECT_EQ(state.WithdrawAllOf(nullptr), (std::vector<std::string>{"b_two", "C_THREE", "D_FOUR"}));
  for (const std::string& name : names) EXPECT_EQ(state.FindPublished(name), nullptr) << name;
  EXPECT_TRUE(state.Publish("C_THREE", &storage[2], 20, nullptr));
}

TEST(SimStateNamed, IdsFollowCreationAndNamesMatchWhateverTheirCase) {
  SimState state;
  EXPECT_EQ(state.FindNamed("sau_stu_elec_on"), -1);
  EXPECT_EQ(state.RegisterNamed("sau_stu_elec_on"), 0);
  EXPECT_EQ(state.RegisterNamed("CUSTOM_PITCH"), 1);
  EXPECT_EQ(state.RegisterNamed("SAU_STU_ELEC_ON"), 0);
  EXPECT_EQ(state.FindNamed("custom_pitch"), 1);
  state.SetNamedValue("Custom_Pitch", 2.5);
  double value = 0.0;
  ASSERT_TRUE(state.NamedValue("CUSTOM_PITCH", &value));
  EXPECT_EQ(value, 2.5);
}

// Values by id, for as many variables as the modules and scenarios make (past the first blocks
// of the kept values): each id keeps its own value, by id and by name alike; an id never given
// out reads 0 and setting it changes nothing.
TEST(SimStateNamed, ValuesByIdMatchATallyForEveryIdAndNoneOutside) {
  for (const int count : {0, 1, 255, 256, 257, 768, 769, 1800, 4000}) {
    SimState state;
    std::vector<double> tally;  // the value each id should hold
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(state.RegisterNamed("VAR_" + std::to_string(i)), i);
      tally.push_back(0.0);
    }
    for (int i = 0; i < count; i += 3) {
      state.SetNamedById(i, i + 0.25);
      tally[static_cast<std::size_t>(i)] = i + 0.25;
    }
    const std::vector<int> outside = {-1, -256, INT32_MIN, count, count + 1, count + 256,
                                      1 << 20, INT32_MAX};
    for (const int id : outside) state.SetNamedById(id, 9.0);
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(state.NamedById(i), tally[static_cast<std::size_t>(i)]) << count << " " << i;
      double byName = -1.0;
      ASSERT_TRUE(state.NamedValue("var_" + std::to_string(i), &byName));
      ASSERT_EQ(byName, tally[static_cast<std::size_t>(i)]);
    }
    for (const int id : outside) EXPECT_EQ(state.NamedById(id), 0.0) << count << " " << id;
    // A variable made after sets to ids beyond the last one starts at 0.
    ASSERT_EQ(state.RegisterNamed("later"), count);
    EXPECT_EQ(state.NamedById(count), 0.0);
  }
}

// The modules set and read named variables by id without the host's lock, while another thread
// makes new ones: every id below the count read is found, and a set id holds the set value.
TEST(SimStateNamed, SetsByIdBesideNewVariablesOnAnotherThread) {
  SimState state;
  constexpr int kVariables = 3000;
  std::atomic<int> made{0};
  std::thread maker([&] {
    for (int i = 0; i < kVariables; ++i) {
      state.RegisterNamed("VAR_" + std::to_string(i));
      made.store(i + 1, std::memory_order_release);
    }
  });
  int wrong = 0;
  while (made.load(std::memory_order_acquire) < kVariables) {
    const int known = made.load(std::memory_order_acquire);
    for (int id = 0; id < known; id += 7) {
      state.SetNamedById(id, id + 0.5);
      if (state.NamedById(id) != id + 0.5) ++wrong;
    }
  }
  maker.join();
  EXPECT_EQ(wrong, 0);
  for (int id = 0; id < kVariables; ++id) {
    const double v = state.NamedById(id);
    ASSERT_TRUE(v == 0.0 || v == id + 0.5) << id;
  }
}

}  // namespace

namespace {

// A module's name buffer is looked up again by address: what the address found holds only while
// the text there and the published names stay as they were.
TEST(SimStatePublished, ANameAskedAgainFromTheSameBufferFollowsItsTextAndWithdrawals) {
  SimState state;
  int a = 1, b = 2;
  state.Publish("ENG_1_N2", &a, 33, nullptr);
  char buffer[16] = "eng_1_n2";
  ASSERT_NE(state.FindPublishedFor(buffer), nullptr);
  EXPECT_EQ(state.FindPublishedFor(buffer)->address, &a);
  buffer[4] = '2';  // "eng_2_n2", not published yet
  EXPECT_EQ(state.FindPublishedFor(buffer), nullptr);
  state.Publish("ENG_2_N2", &b, 33, nullptr);
  ASSERT_NE(state.FindPublishedFor(buffer), nullptr);
  EXPECT_EQ(state.FindPublishedFor(buffer)->address, &b);
  state.Publish("ENG_2_N2", &a, 33, nullptr);  // republished elsewhere
  EXPECT_EQ(state.FindPublishedFor(buffer)->address, &a);
  ASSERT_TRUE(state.Withdraw("eng_2_N2", nullptr));
  EXPECT_EQ(state.FindPublishedFor(buffer), nullptr);
}

// Names asked from many buffers at once, more than the kept table first holds and more than it
// ever keeps: every answer equals the search by name, before and after publications and a
// withdrawal, and a buffer's text changing is seen at once.
TEST(SimStatePublished, ManyBuffersAnswerAsTheSearchByName) {
  SimState state;
  std::vector<int> storage(64);
  for (std::size_t i = 0; i < storage.size(); i += 2) {
    state.Publish("VAR_" + std::to_string(i), &storage[i], 33, nullptr);
  }
  for (const std::size_t buffers : {std::size_t{40}, std::size_t{600}, std::size_t{5000}}) {
    std::vector<std::string> names(buffers);
    for (std::size_t i = 0; i < buffers; ++i) names[i] = "var_" + std::to_string(i % 64);
    auto agree = [&] {
      for (int round = 0; round < 2; ++round) {
        for (const std::string& n : names) {
          ASSERT_EQ(state.FindPublishedFor(n.c_str()), state.FindPublished(n)) << n;
        }
      }
    };
    agree();
    state.Publish("VAR_1", &storage[1], 33, nullptr);
    agree();
    ASSERT_TRUE(state.Withdraw("var_1", nullptr));
    ASSERT_TRUE(state.Withdraw("var_2", nullptr));
    agree();
    names[3][4] = '2';  // "var_2", withdrawn
    agree();
    state.Publish("VAR_2", &storage[2], 33, nullptr);
    agree();
  }
}

// The code asked by a module's buffer follows the buffer's text, as UnitsCode by the text does.
TEST(SimStateUnits, ABufferAskedAgainFollowsItsText) {
  SimState state;
  const std::vector<std::string> words = {"feet", "KNOTS", "Feet", "degrees", "knots", "radians",
                                          "mach", "percent", "bool", "DEGREES", "meters",
                                          "hours", "psi", "rpm", "volts", "amperes", "celsius",
                                          "gallons", "pounds", "number"};
  std::vector<std::string> buffers(words.size() * 3);
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < buffers.size(); ++i) {
      // Each round a buffer holds another word, of another length.
      buffers[i] = words[(i + static_cast<std::size_t>(round) * 7) % words.size()];
      buffers[i].reserve(16);
      const int32_t viaBuffer = state.UnitsCodeFor(buffers[i].c_str());
      EXPECT_EQ(viaBuffer, state.UnitsCode(buffers[i])) << buffers[i];
      EXPECT_EQ(state.UnitsCodeFor(buffers[i].c_str()), viaBuffer) << buffers[i];
    }
  }
}

TEST(SimStateUnits, CodesFollowFirstSightWhateverTheCase) {
  SimState state;
  const int32_t feet = state.UnitsCode("feet");
  const int32_t knots = state.UnitsCode("KNOTS");
  EXPECT_EQ(feet, 1);
  EXPECT_EQ(knots, 2);
  EXPECT_EQ(state.UnitsCode("FEET"), feet);
  EXPECT_EQ(state.UnitsCode("Knots"), knots);
  EXPECT_EQ(state.UnitsCode("feet per second"), 3);
  EXPECT_EQ(state.UnitsCode("fee"), 4);
}

}  // namespace

namespace {

// Every count a scenario asks for, against a plain tally: runs of one value, values coming back,
// and more ids than the table first holds.
TEST(KeyStateCounts, CountsByIdAndValueAndLastValueMatchATally) {
  simhost::KeyState keys;
  std::map<uint32_t, uint64_t> count;
  std::map<std::pair<uint32_t, uint32_t>, uint64_t> countWith;
  std::map<uint32_t, uint32_t> last;
  auto send = [&](uint32_t id, uint32_t value) {
    keys.Record(id, value);
    ++count[id];
    ++countWith[{id, value}];
    last[id] = value;
  };
  const std::vector<uint32_t> values = {5, 5, 5, 7, 5, 0, 0, 7, 7, 7};
  for (uint32_t id = 0x10000; id < 0x10000 + 200; id += 3) {
    for (std::size_t i = 0; i < values.size(); ++i) send(id, values[(i + id) % values.size()]);
  }
  for (const uint32_t v : values) send(0x1009E, v);
  for (const auto& [id, n] : count) {
    EXPECT_EQ(keys.Count(id), n) << id;
    uint32_t value = 0;
    ASSERT_TRUE(keys.Last(id, &value));
    EXPECT_EQ(value, last[id]) << id;
    for (const uint32_t v : {0u, 5u, 7u, 9u}) {
      const auto it = countWith.find({id, v});
      EXPECT_EQ(keys.CountWith(id, v), it != countWith.end() ? it->second : 0) << id << " " << v;
    }
  }
  uint32_t value = 0;
  EXPECT_FALSE(keys.Last(0x10001, &value));
  EXPECT_EQ(keys.Count(0x10001), 0u);
  EXPECT_EQ(keys.CountWith(0x10001, 0), 0u);
}

// An axis sends a new value nearly every time: thousands of values, values coming back, and the
// extreme ids and values (id 0 with value 0 among them), against a plain tally.
TEST(KeyStateCounts, AxesOfManyValuesMatchATally) {
  simhost::KeyState keys;
  std::map<std::pair<uint32_t, uint32_t>, uint64_t> countWith;
  auto send = [&](uint32_t id, uint32_t value) {
    keys.Record(id, value);
    ++countWith[{id, value}];
  };
  const std::vector<uint32_t> ids = {0, 1, 0x10000, UINT32_MAX};
  for (uint32_t i = 0; i < 3000; ++i) {
    for (const uint32_t id : ids) {
      const uint32_t value = (i * 7919u) % 1201u;  // every value comes back
      send(id, id == 1 ? UINT32_MAX - value : value);
      if (i % 5 == 0) send(id, 0);
    }
  }
  for (const auto& [key, n] : countWith) {
    EXPECT_EQ(keys.CountWith(key.first, key.second), n) << key.first << " " << key.second;
  }
  for (const uint32_t id : ids) EXPECT_EQ(keys.CountWith(id, 5000), 0u) << id;
  EXPECT_EQ(keys.CountWith(2, 0), 0u);
}

}  // namespace

namespace {

// Every id of the key-effect window and beyond it: a key in the table has the first effect the
// table lists for it (each kind checked on a fresh state), any other changes nothing.
TEST(KeyEffectsTable, EachKeyHasItsFirstEffectAndOthersNone) {
  const auto effects = simhost::KeyEffects();
  std::map<uint32_t, simhost::KeyEffect> first;
  for (const simhost::KeyEffect& e : effects) first.emplace(e.key, e);
  std::vector<uint32_t> keys = {0u, 1u, 0xFFFFu, 0x10400u, 0x20000u, 0xFFFFFFFFu};
  for (uint32_t k = 0x10000; k < 0x10400; ++k) keys.push_back(k);
  constexpr uint32_t kValue = 0x12345670;
  for (const uint32_t key : keys) {
    SimState state;
    simhost::KeyState keyState;
    simhost::ApplyKeyEffect(key, kValue, state, keyState);
    auto it = first.find(key);
    if (it == first.end()) {
      EXPECT_FALSE(keyState.option()) << std::hex << key;
      for (uint32_t id = 0; id < 700; ++id) EXPECT_EQ(state.Token(id), 0.0) << std::hex << key;
      EXPECT_EQ(state.AircraftVar(95, 0), 0.0) << std::hex << key;
      continue;
    }
    const simhost::KeyEffect& e = it->second;
    using K = simhost::KeyEffectKind;
    switch (e.kind) {
      case K::kToggleOption:
        EXPECT_TRUE(keyState.option());
        break;
      case K::kToggleToken:
      case K::kHoldToken:
        EXPECT_EQ(state.Token(e.token), 1.0) << std::hex << key;
        break;
      case K::kSetToken:
        EXPECT_EQ(state.Token(e.token), e.value) << std::hex << key;
        break;
      case K::kSetTokenToValue:
        EXPECT_EQ(state.Token(e.token), kValue) << std::hex << key;
        break;
      case K::kDigitUp:
        EXPECT_EQ(state.Token(e.token), 1u << static_cast<uint32_t>(e.value)) << std::hex << key;
        break;
      case K::kDigitDown:
        EXPECT_EQ(state.Token(e.token), 7u << static_cast<uint32_t>(e.value)) << std::hex << key;
        break;
      case K::kAltimeterSetting:
        EXPECT_EQ(state.Token(e.token), kValue / 16.0) << std::hex << key;
        break;
      case K::kAdfFrequency:
        EXPECT_EQ(state.AircraftVar(481, e.token), 1.0 * 256 + 5) << std::hex << key;
        break;
      case K::kSetAircraftVar:
        EXPECT_EQ(state.AircraftVar(e.token, 0), e.value) << std::hex << key;
        break;
      case K::kStepAircraftVar:
        EXPECT_EQ(state.AircraftVar(e.token, 0), e.value > 0 ? e.value : 0.0) << std::hex << key;
        break;
    }
  }
}

}  // namespace

namespace {

// The traffic list flies its objects as the plain formula does, to the bit, whether the heading
// stays, changes, comes back or changes sign at zero; reads of set, unset, failed and text
// variables answer as before.
TEST(TrafficListAdvance, MovesAsThePlainFormulaToTheBit) {
  using simhost::TrafficList;
  TrafficList list;
  ASSERT_TRUE(list.Add(1, nullptr));
  ASSERT_TRUE(list.Add(2, nullptr));
  struct Plane {
    double lat, lon, heading, speed, climb, indicated, altitude;
  };
  Plane planes[2] = {{55.5, 37.25, 30.0, 900.0, 5.0, 1000.0, 1100.0},
                     {-10.0, 170.0, 359.9, 0.0, -2.5, 500.0, 520.0}};
  auto set = [&](uint32_t id, const char* variable, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    ASSERT_TRUE(list.Set(id, variable, text, nullptr)) << variable;
  };
  auto setAll = [&](uint32_t id, const Plane& p) {
    set(id, "PLANE LATITUDE", p.lat);
    set(id, "PLANE LONGITUDE", p.lon);
    set(id, "PLANE HEADING DEGREES TRUE", p.heading);
    set(id, "GROUND VELOCITY", p.speed);
    set(id, "VELOCITY WORLD Y", p.climb);
    set(id, "INDICATED ALTITUDE", p.indicated);
    set(id, "PLANE ALTITUDE", p.altitude);
  };
  setAll(1, planes[0]);
  setAll(2, planes[1]);
  auto advance = [](Plane& p, double seconds) {
    const double k = std::numbers::pi / 180.0;
    const double metres = p.speed / 3.6 * seconds;
    if (metres != 0.0) {
      const double heading = p.heading * k;
      const double degrees = metres / 1852.0 / 60.0;
      p.lon += degrees * std::sin(heading) / std::cos(p.lat * k);
      p.lat += degrees * std::cos(heading);
    }
    const double climb = p.climb * seconds;
    if (climb != 0.0) {
      p.indicated += climb;
      p.altitude += climb;
    }
  };
  auto read = [&](uint32_t id, const char* variable) {
    const int32_t v = TrafficList::VariableId(variable);
    const int32_t unit =
        TrafficList::UnitId(TrafficList::Variables()[static_cast<std::size_t>(v)].unit);
    double value = -1.0;
    EXPECT_TRUE(list.Value(id, v, unit, &value, sdk::kTrafficValueNumber)) << variable;
    return value;
  };
  auto expectSame = [&](const char* step) {
    for (uint32_t id = 1; id <= 2; ++id) {
      const Plane& p = planes[id - 1];
      EXPECT_EQ(std::bit_cast<uint64_t>(read(id, "PLANE LATITUDE")), std::bit_cast<uint64_t>(p.lat))
          << step << " " << id;
      EXPECT_EQ(std::bit_cast<uint64_t>(read(id, "PLANE LONGITUDE")),
                std::bit_cast<uint64_t>(p.lon))
          << step << " " << id;
      EXPECT_EQ(read(id, "INDICATED ALTITUDE"), p.indicated) << step << " " << id;
      EXPECT_EQ(read(id, "PLANE ALTITUDE"), p.altitude) << step << " " << id;
    }
  };
  // Headings for object 1 in turn: kept, changed, back again, both zeros, the speed stopped.
  struct Step {
    const char* name;
    double heading, speed, seconds;
  };
  const std::vector<Step> steps = {
      {"kept", 30.0, 900.0, 1.0 / 18}, {"kept again", 30.0, 900.0, 1.0 / 18},
      {"changed", 30.5, 900.0, 1.0 / 18}, {"back", 30.0, 900.0, 0.5},
      {"zero", 0.0, 900.0, 1.0 / 18}, {"minus zero", -0.0, 900.0, 1.0 / 18},
      {"zero again", 0.0, 900.0, 1.0 / 18}, {"stopped", 45.0, 0.0, 1.0 / 18},
      {"moving on", 45.0, 450.0, 2.0},
  };
  for (const Step& s : steps) {
    planes[0].heading = s.heading;
    planes[0].speed = s.speed;
    set(1, "PLANE HEADING DEGREES TRUE", s.heading);
    set(1, "GROUND VELOCITY", s.speed);
    for (int i = 0; i < 3; ++i) {
      list.Advance(s.seconds);
      for (Plane& p : planes) advance(p, s.seconds);
      expectSame(s.name);
    }
  }

  // An unset number reads 0; a failed one fails until set again; texts only as texts.
  double number = -1.0;
  const int32_t mach = TrafficList::VariableId("AIRSPEED MACH");
  EXPECT_TRUE(list.Value(2, mach, TrafficList::UnitId("MACH"), &number, sdk::kTrafficValueNumber));
  EXPECT_EQ(number, 0.0);
  EXPECT_FALSE(list.Value(2, mach, TrafficList::UnitId("BOOL"), &number, sdk::kTrafficValueNumber));
  ASSERT_TRUE(list.Fail(2, "AIRSPEED MACH", nullptr));
  EXPECT_FALSE(list.Value(2, mach, TrafficList::UnitId("MACH"), &number, sdk::kTrafficValueNumber));
  set(2, "AIRSPEED MACH", 0.75);
  EXPECT_TRUE(list.Value(2, mach, TrafficList::UnitId("MACH"), &number, sdk::kTrafficValueNumber));
  EXPECT_EQ(number, 0.75);
  const int32_t title = TrafficList::VariableId("TITLE");
  char text[sdk::kTrafficTextSize] = "x";
  EXPECT_TRUE(list.Value(1, title, -1, text, sdk::kTrafficValueText));
  EXPECT_STREQ(text, "");
  ASSERT_TRUE(list.Set(1, "TITLE", "Vk-730M", nullptr));
  EXPECT_TRUE(list.Value(1, title, -1, text, sdk::kTrafficValueText));
  EXPECT_STREQ(text, "Vk-730M");
  EXPECT_FALSE(list.Value(1, title, -1, &number, sdk::kTrafficValueNumber));
  EXPECT_FALSE(list.Value(3, title, -1, text, sdk::kTrafficValueText));
  EXPECT_FALSE(list.Value(1, static_cast<int32_t>(TrafficList::Variables().size()), 0, &number,
                          sdk::kTrafficValueNumber));
}

}  // namespace
