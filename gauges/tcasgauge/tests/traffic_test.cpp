// Traffic acquisition against an interface of the test's own: every value in its place, texts
// bounded, objects whose reads fail left out, the user's own aircraft left out, buffers grown for
// long lists, an interface that answers more than it was asked held to the room it had, and the
// list cached between refreshes.
#include "traffic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sdk/panels.h"

namespace tcasgauge {
namespace {

// The interface: objects with named values, a set of (object, variable) reads that fail.
struct FakeObject {
  // A name missing from this map reads as 0, because FakeValue looks it up with operator[], which
  // inserts a zero; that is how PLANE ALTITUDE reads 0 for aircraft built by Aircraft.
  std::map<std::string, double> numbers;
  std::map<std::string, std::string> texts;
  std::string name;
};

// Shared state for every fake function. SetUp replaces it with a fresh Fake for each test.
struct Fake {
  // Ids handed out by the fake are indexes into these vectors. A test can search them to see which
  // variables and units the code under test asked for.
  std::vector<std::string> variables;
  std::vector<std::string> units;
  std::map<uint32_t, FakeObject> objects;
  // Each (object id, variable name) pair in this set makes FakeValue return 0 for that read.
  std::set<std::pair<uint32_t, std::string>> failing;
  bool multiplayer = false;
  uint32_t extraListed = 0;  // ids it claims beyond what it was asked for
  // Counts ListObjects calls, so a test can tell a cached answer from a fresh one.
  int listCalls = 0;
} gFake;

// Returns a name's index, appending the name on first sight. Asking "DEGREES", then "BOOL", then
// "DEGREES" again gives 0, 1, 0.
int32_t IdOf(std::vector<std::string>& names, const char* name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int32_t>(i);
  }
  names.push_back(name);
  return static_cast<int32_t>(names.size() - 1);
}

// QueryInterface answers with the object itself. FakeRef fills both reference-count slots and
// always answers 1.
sdk::IPanelCCallback* VK_FSAPI FakeQuery(sdk::IPanelCCallback* self, const char*) { return self; }
uint32_t VK_FSAPI FakeRef(sdk::IPanelCCallback*) { return 1; }
int32_t VK_FSAPI FakeVariableId(sdk::ITrafficInfo*, const char* name) {
  return IdOf(gFake.variables, name);
}
int32_t VK_FSAPI FakeUnitId(sdk::ITrafficInfo*, const char* name) {
  return IdOf(gFake.units, name);
}
// Ignores the radius and writes ids in ascending order, because std::map iterates by key. It stops
// at maxCount, then adds extraListed to the count without writing those extra ids.
uint32_t VK_FSAPI FakeList(sdk::ITrafficInfo*, double, uint32_t maxCount, uint32_t* ids) {
  ++gFake.listCalls;
  uint32_t n = 0;
  for (const auto& [id, object] : gFake.objects) {
    if (n == maxCount) break;
    ids[n++] = id;
  }
  return n + gFake.extraListed;
}
int32_t VK_FSAPI FakeValue(sdk::ITrafficInfo*, uint32_t id, int32_t variable, int32_t,
                           void* destination, uint32_t kind) {
  // An unknown object or a failing pair returns 0 and leaves the destination untouched.
  auto it = gFake.objects.find(id);
  if (it == gFake.objects.end()) return 0;
  // at() throws for an id the fake never handed out. The unit id is ignored, so numbers come back
  // exactly as stored.
  const std::string& name = gFake.variables.at(static_cast<std::size_t>(variable));
  if (gFake.failing.count({id, name}) != 0) return 0;
  if (kind == sdk::kTrafficValueText) {
    const std::string text = it->second.texts[name];
    // A text as long as the field or longer fills every byte and gets no terminator. The code
    // under test must terminate the field itself.
    const std::size_t n = std::min(text.size(), sdk::kTrafficTextSize);
    std::memcpy(destination, text.data(), n);
    if (n < sdk::kTrafficTextSize) static_cast<char*>(destination)[n] = '\0';
    return 1;
  }
  const double value = it->second.numbers[name];
  std::memcpy(destination, &value, sizeof value);
  return 1;
}
int32_t VK_FSAPI FakeMultiplayer(sdk::ITrafficInfo*) { return gFake.multiplayer ? 1 : 0; }
// Gives the object's stored name, or null for an id it does not hold.
const char* VK_FSAPI FakeName(sdk::ITrafficInfo*, uint32_t id) {
  auto it = gFake.objects.find(id);
  return it != gFake.objects.end() ? it->second.name.c_str() : nullptr;
}

// Positional aggregate initialisation, so the functions must appear in the order of the vtbl's
// fields.
const sdk::ITrafficInfoVtbl kFakeVtbl = {FakeQuery,      FakeRef,         FakeRef,
                                         FakeVariableId, FakeUnitId,      FakeList,
                                         FakeValue,      FakeMultiplayer, FakeName};
sdk::ITrafficInfo gFakeInterface = {&kFakeVtbl};

// An AI aircraft with every value the list reads.
FakeObject Aircraft(double lat, const std::string& atcId) {
  // Holds every number the single-player path reads; PLANE ALTITUDE is deliberately absent.
  FakeObject o;
  o.numbers = {{"PLANE LATITUDE", lat},
               {"PLANE LONGITUDE", 37.0},
               {"PLANE HEADING DEGREES TRUE", 90.0},
               {"ENG COMBUSTION", 1.0},
               {"INDICATED ALTITUDE", 3000.0},
               {"GROUND VELOCITY", 800.0},
               {"AIRSPEED TRUE", 780.0},
               {"AIRSPEED INDICATED", 600.0},
               {"AIRSPEED MACH", 0.62},
               {"VELOCITY WORLD Y", -2.5},
               {"IS USER SIM", 0.0}};
  o.texts = {{"TITLE", "Airliner"}, {"ATC AIRLINE", "Aeroflot"}, {"ATC FLIGHT NUMBER", "123"},
             {"ATC ID", atcId},     {"ATC MODEL", "B738"},       {"ATC TYPE", "Boeing"}};
  return o;
}

class Traffic : public ::testing::Test {
 protected:
  void SetUp() override {
    // The state is reset before opening, so the variable and unit ids the open asks for land in
    // empty vectors.
    gFake = Fake{};
    ASSERT_EQ(TrafficOpenInterface(&gFakeInterface), 0);
  }
  // Closing drops the interface and the buffers, so each test starts from a fresh open.
  void TearDown() override { TrafficClose(); }

  // The records are copied out because the returned pointer points into buffers reused at the next
  // refresh. max(n, 0) keeps a negative error code from building a vector of negative length.
  std::vector<TrafficRecord> List(int32_t capacity = 100) {
    const TrafficRecord* records = nullptr;
    const int32_t n = TrafficList(28000.0, capacity, &records);
    EXPECT_GE(n, 0);
    EXPECT_NE(records, nullptr);
    return std::vector<TrafficRecord>(records, records + std::max(n, 0));
  }
};

TEST_F(Traffic, EveryValueLandsInItsPlace) {
  gFake.objects[7] = Aircraft(55.1, "RA-85001");
  const std::vector<TrafficRecord> list = List();
  ASSERT_EQ(list.size(), 1u);
  const TrafficRecord& r = list[0];
  EXPECT_EQ(r.latitude, 55.1);
  EXPECT_EQ(r.longitude, 37.0);
  // No read fills unfilled, so the zeroed record shows through.
  EXPECT_EQ(r.unfilled, 0.0);
  EXPECT_EQ(r.heading, 90.0);
  EXPECT_EQ(r.combustion, 1.0);
  EXPECT_EQ(r.indicatedAltitude, 3000.0);
  // Outside multiplayer, PLANE ALTITUDE is never read, and the name is never read either.
  EXPECT_EQ(r.planeAltitude, 0.0);
  EXPECT_EQ(r.groundVelocity, 800.0);
  EXPECT_EQ(r.airspeedTrue, 780.0);
  EXPECT_EQ(r.airspeedIndicated, 600.0);
  EXPECT_EQ(r.mach, 0.62);
  EXPECT_EQ(r.velocityWorldY, -2.5);
  EXPECT_STREQ(r.name, "");
  EXPECT_STREQ(r.title, "Airliner");
  EXPECT_STREQ(r.atcAirline, "Aeroflot");
  EXPECT_STREQ(r.atcFlightNumber, "123");
  EXPECT_STREQ(r.atcId, "RA-85001");
  EXPECT_STREQ(r.atcModel, "B738");
  EXPECT_STREQ(r.atcType, "Boeing");
  // The units asked for are the ones the record's fields are in.
  EXPECT_NE(std::find(gFake.units.begin(), gFake.units.end(), "KILOMETER PER HOUR"),
            gFake.units.end());
  EXPECT_NE(std::find(gFake.units.begin(), gFake.units.end(), "METER/SECOND"), gFake.units.end());
}

TEST_F(Traffic, ATextFillingItsWholeFieldEndsTerminatedInIt) {
  // Both texts reach the field's full size, so the fake writes no terminator. The last byte is
  // forced to '\0', leaving 127 characters.
  FakeObject o = Aircraft(55.1, std::string(128, 'A'));
  o.texts["TITLE"] = std::string(500, 'T');
  gFake.objects[1] = o;
  const std::vector<TrafficRecord> list = List();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(std::string(list[0].atcId), std::string(127, 'A'));
  EXPECT_EQ(std::string(list[0].title), std::string(127, 'T'));
  // The overlong texts do not spill into the neighbouring field.
  EXPECT_STREQ(list[0].atcModel, "B738");
}

// A failed number read drops the object. A failed text read does not, and PLANE ALTITUDE is not
// read outside multiplayer, so its failure changes nothing.
TEST_F(Traffic, AnObjectWhoseReadFailsIsLeftOut) {
  struct Case {
    const char* variable;
    bool kept;
  } cases[] = {
      {"PLANE LATITUDE", false},
      {"PLANE LONGITUDE", false},
      {"PLANE HEADING DEGREES TRUE", false},
      {"IS USER SIM", false},
      {"ENG COMBUSTION", false},
      {"INDICATED ALTITUDE", false},
      {"GROUND VELOCITY", false},
      {"AIRSPEED TRUE", false},
      {"AIRSPEED INDICATED", false},
      {"AIRSPEED MACH", false},
      {"VELOCITY WORLD Y", false},
      {"TITLE", true},
      {"ATC ID", true},
      {"ATC TYPE", true},
      {"PLANE ALTITUDE", true},
  };
  for (const Case& c : cases) {
    // Each case reopens, so the list cached by the previous case is not returned.
    TrafficClose();
    gFake = Fake{};
    ASSERT_EQ(TrafficOpenInterface(&gFakeInterface), 0);
    gFake.objects[1] = Aircraft(55.1, "A1");
    gFake.objects[2] = Aircraft(55.2, "A2");
    gFake.failing.insert({1, c.variable});
    const std::vector<TrafficRecord> list = List();
    ASSERT_EQ(list.size(), c.kept ? 2u : 1u) << c.variable;
    // Object 2 lists after object 1 in every case, so it is always the last record.
    EXPECT_STREQ(list.back().atcId, "A2") << c.variable;
  }
}

TEST_F(Traffic, ANumberThatIsNoNumberLeavesTheObjectOut) {
  for (const double bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    TrafficClose();
    gFake = Fake{};
    ASSERT_EQ(TrafficOpenInterface(&gFakeInterface), 0);
    gFake.objects[1] = Aircraft(55.1, "A1");
    gFake.objects[1].numbers["INDICATED ALTITUDE"] = bad;
    // NaN and infinity both fail the finiteness check, which drops the only object.
    EXPECT_TRUE(List().empty()) << bad;
  }
}

TEST_F(Traffic, TheUsersOwnAircraftIsNotListed) {
  gFake.objects[1] = Aircraft(55.1, "USER");
  // Any nonzero IS USER SIM value marks the user's aircraft and drops it.
  gFake.objects[1].numbers["IS USER SIM"] = 1.0;
  gFake.objects[2] = Aircraft(55.2, "AI");
  const std::vector<TrafficRecord> list = List();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_STREQ(list[0].atcId, "AI");
}

TEST_F(Traffic, LongerListsGrowBothBuffers) {
  // Latitude 55.0 + id × 0.001 tells the records apart. The last one, id 130, is 55.13, compared
  // with a tolerance because the sum is not exact.
  for (uint32_t id = 1; id <= 130; ++id) gFake.objects[id] = Aircraft(55.0 + id * 0.001, "X");
  const std::vector<TrafficRecord> list = List(150);
  ASSERT_EQ(list.size(), 130u);
  EXPECT_DOUBLE_EQ(list[129].latitude, 55.13);
}

TEST_F(Traffic, AnAnswerBeyondTheRoomGivenIsHeldToIt) {
  for (uint32_t id = 1; id <= 10; ++id) gFake.objects[id] = Aircraft(55.0 + id * 0.001, "X");
  // The fake claims 1000010 ids while writing only 10. The count is capped to the capacity of 10.
  gFake.extraListed = 1000000;
  EXPECT_EQ(List(10).size(), 10u);
}

TEST_F(Traffic, ASecondListAtOnceIsTheCachedOne) {
  gFake.objects[1] = Aircraft(55.1, "A1");
  ASSERT_EQ(List().size(), 1u);
  // Removing the object has no effect inside the refresh interval: the second list is the cached
  // one, and ListObjects ran only once.
  gFake.objects.erase(1);
  EXPECT_EQ(List().size(), 1u);
  EXPECT_EQ(gFake.listCalls, 1);
  EXPECT_GT(TrafficRefreshes, 0u);
}

TEST_F(Traffic, MultiplayerNamesAreBoundedAndTheUserAtItsOwnPlaceIsLeftOut) {
  gFake.multiplayer = true;
  // Without a simulator the own position reads 0, 0: an object within a thousandth of a degree
  // of it is the user.
  FakeObject user = Aircraft(0.0004, "");
  // In thousandths rounded down, the user is at (0, 0) because floor(0.4) = 0 and floor(0.9) = 0.
  // That matches the own position, so the user is left out. The other object's latitude gives
  // floor(1.2) = 1, so it is kept.
  user.numbers["PLANE LONGITUDE"] = 0.0009;
  user.name = "ME";
  FakeObject other = Aircraft(0.0012, "");
  other.numbers["PLANE LONGITUDE"] = 0.0;
  other.numbers["PLANE ALTITUDE"] = 1500.0;
  // A 300-character name is copied to at most 127 characters and terminated.
  other.name = std::string(300, 'P');
  gFake.objects[1] = user;
  gFake.objects[2] = other;
  EXPECT_EQ(TrafficIsMultiplayer(), 1);
  const std::vector<TrafficRecord> list = List();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(std::string(list[0].name), std::string(127, 'P'));
  EXPECT_EQ(list[0].planeAltitude, 1500.0);
  // A multiplayer object needs its altitude; the others' values are not read.
  EXPECT_EQ(list[0].indicatedAltitude, 0.0);
}

TEST(TrafficWithoutInterface, NoInterfaceGivesNoTraffic) {
  // A null interface is refused without touching the state. The previous test's TearDown already
  // cleared it, so listing also reports no interface while still giving a non-null pointer.
  EXPECT_EQ(TrafficOpenInterface(nullptr), kTrafficNoInterface);
  const TrafficRecord* records = nullptr;
  EXPECT_EQ(TrafficList(28000.0, 100, &records), kTrafficNoInterface);
  EXPECT_NE(records, nullptr);
  EXPECT_EQ(TrafficIsMultiplayer(), 0);
  // Without a simulator there is no registered callback either.
  EXPECT_EQ(TrafficOpen(), kTrafficNoInterface);
}

}  // namespace
}  // namespace tcasgauge
