// The accessors of the simulator's internal tables over records laid out as the simulator lays
// them out: fields at their offsets, every address tested before use, nothing that is not finite
// written.
#include "host_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "frame/host.h"
#include "sdk/panels.h"

namespace engsystems {
namespace {

// Quiet NaN and infinity are among the values that the accessors below refuse to write.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Reads a T from a byte offset with memcpy, so any offset works, even an unaligned one such as the
// float field at byte 129.
template <typename T>
T At(const std::vector<unsigned char>& b, std::size_t offset) {
  T v;
  std::memcpy(&v, b.data() + offset, sizeof v);
  return v;
}

// Writes a T at a byte offset with memcpy, for the same reason as At: the fake records are plain
// byte buffers with fields at arbitrary offsets.
template <typename T>
void Put(std::vector<unsigned char>& b, std::size_t offset, T v) {
  std::memcpy(b.data() + offset, &v, sizeof v);
}

// The simulator's side: the records, and the tables that hand them out.
struct FakeSimulator {
  // Each record is a zeroed byte buffer. SetUp links them by writing the pointers into one another
  // at the offsets the accessors follow: object to record, and record to systems, engines and
  // hydraulic.
  std::vector<unsigned char> object, record, systems, engines, hydraulic;
  std::vector<unsigned char> weather, air, precipitation, hostBlock;
  void* userAircraft = nullptr;  // what slot 28 answers
  // When false, WeatherAt answers null, as if the simulator had no weather record for the
  // position.
  bool weatherPresent = true;
  // The position and flags of the last weather request are kept so a test can check how the
  // accessor encoded them.
  sdk::WeatherPosition asked{};
  uint32_t askedFlags = 0;
  // Slot arrays installed into ImportTable. Only the slots the accessors call are filled; every
  // other entry stays null.
  std::vector<void*> aircraftTable, weatherTable, hostDataTable;
};
// The callbacks are plain functions with no context argument, so they reach the fixture's
// simulator through this pointer. SetUp sets it and TearDown clears it.
FakeSimulator* gSim = nullptr;

// Stands in slot kSlotHostGetUserAircraft. The "no object" cases set userAircraft to null to break
// the chain at its first link.
void* VK_FSAPI UserAircraft() { return gSim->userAircraft; }
void* VK_FSAPI WeatherAt(const sdk::WeatherPosition* p, uint32_t flags) {
  gSim->asked = *p;
  gSim->askedFlags = flags;
  return gSim->weatherPresent ? gSim->weather.data() : nullptr;
}

// Builds a fake simulator per test and points the accessors' import tables at it. The real
// ImportTable is saved first and restored in TearDown.
class HostTables : public ::testing::Test {
 protected:
  void SetUp() override {
    gSim = &sim_;
    sim_.object.assign(64, 0);
    sim_.record.assign(2600, 0);
    sim_.systems.assign(1300, 0);
    sim_.engines.assign(4 * sdk::kEngineRecordSize, 0);
    sim_.hydraulic.assign(48, 0);
    // The user aircraft object holds the record pointer. The record's first pointer is the systems
    // record, and two further fields point to the engine and hydraulic blocks.
    Put<void*>(sim_.object, sdk::kUserAircraftRecordOffset, sim_.record.data());
    Put<void*>(sim_.record, 0, sim_.systems.data());
    Put<void*>(sim_.record, sdk::kUserAircraftEnginesOffset, sim_.engines.data());
    Put<void*>(sim_.record, sdk::kUserAircraftHydraulicOffset, sim_.hydraulic.data());
    sim_.userAircraft = sim_.object.data();
    // The aircraft table gets kAircraftSlotCount entries with only the user aircraft slot filled.
    // Reassigning it to 32 nulls is how the "no slot 28" cases remove that function.
    sim_.aircraftTable.assign(sdk::kAircraftSlotCount, nullptr);
    sim_.aircraftTable[sdk::kSlotHostGetUserAircraft] = reinterpret_cast<void*>(&UserAircraft);

    sim_.weather.assign(sdk::kWeatherRecordSize, 0);
    sim_.air.assign(24, 0);
    sim_.precipitation.assign(48, 0);
    // Only the air part is linked. The precipitation pointer stays zero, so the first weather
    // sample reads precipitation kind 0.
    Put<void*>(sim_.weather, sdk::kWeatherAirOffset, sim_.air.data());
    sim_.weatherTable.assign(sdk::kWeatherSlotCount, nullptr);
    sim_.weatherTable[sdk::kSlotHostGetWeatherAt] = reinterpret_cast<void*>(&WeatherAt);

    sim_.hostBlock.assign(64, 0);
    // kHostDataStateBlockOffset is a byte offset into the table, so dividing by the pointer size
    // gives the slot index. The table is sized to end there, and back() is the slot the accessor
    // reads.
    sim_.hostDataTable.assign(sdk::kHostDataStateBlockOffset / sizeof(void*) + 1, nullptr);
    sim_.hostDataTable.back() = sim_.hostBlock.data();

    // Entries are matched by id, so only the three tables used here are redirected. Every other
    // entry keeps its real table.
    saved_ = ImportTable;
    for (sdk::ImportEntry& e : ImportTable.entries) {
      if (e.id == sdk::kTableAircraft) e.table = sim_.aircraftTable.data();
      if (e.id == sdk::kTableWeather) e.table = sim_.weatherTable.data();
      if (e.id == sdk::kTableHostData) e.table = sim_.hostDataTable.data();
    }
  }
  // Tests also call TearDown and then SetUp directly to rebuild every buffer between cases.
  // Otherwise a previous case's cut or write would carry over.
  void TearDown() override {
    ImportTable = saved_;
    gSim = nullptr;
  }

  // Engine i's value sits at a fixed offset inside its record, and the records follow one another
  // with a stride of kEngineRecordSize.
  double Engine(int i) const {
    return At<double>(sim_.engines, i * sdk::kEngineRecordSize + sdk::kEngineRecordValueOffset);
  }
  void SetEngine(int i, double v) {
    Put(sim_.engines, i * sdk::kEngineRecordSize + sdk::kEngineRecordValueOffset, v);
  }

  FakeSimulator sim_;
  sdk::ImportTableRecord saved_{};
};

// Tank indices do not map to increasing offsets: index 0 is at 2348 and index 2 at 2132. Each
// offset is therefore listed for its index.
TEST_F(HostTables, EachTankIndexReachesItsRecordOffset) {
  const std::size_t offsets[] = {2348, 2384, 2132, 2168, 2204, 2276, 2240, 2312};
  for (uint32_t tank = 0; tank < 8; ++tank) {
    SCOPED_TRACE(tank);
    Put(sim_.record, offsets[tank], 100.0 + tank);
    EXPECT_EQ(HostFuelTankLbs(kHostRead, tank), 100.0 + tank);
    // A write returns the value held before it: 100+tank is returned and 500+tank is left in the
    // record.
    EXPECT_EQ(HostFuelTankLbs(500.0 + tank, tank), 100.0 + tank);  // the old value
    EXPECT_EQ(At<double>(sim_.record, offsets[tank]), 500.0 + tank);
  }
  const std::vector<unsigned char> before = sim_.record;
  // Index 8 is past the eight tanks. It reads 0 and leaves every byte of the record unchanged.
  EXPECT_EQ(HostFuelTankLbs(1.0, 8), 0.0);
  EXPECT_EQ(sim_.record, before);
}

TEST_F(HostTables, OnlyFiniteValuesAboveTheReadMarkAreWritten) {
  Put(sim_.systems, sdk::kSystemsThrustXOffset, 7.0);
  // -2000000 is refused along with the read mark itself, while -999999 is written. Whatever is
  // refused, the call still returns the stored 7.0.
  const double refused[] = {kHostRead, -2000000.0, kNaN, kInf, -kInf};
  for (double v : refused) {
    SCOPED_TRACE(v);
    EXPECT_EQ(HostThrustParamA(v), 7.0);
    EXPECT_EQ(At<double>(sim_.systems, sdk::kSystemsThrustXOffset), 7.0);
  }
  EXPECT_EQ(HostThrustParamA(-999999.0), 7.0);
  EXPECT_EQ(At<double>(sim_.systems, sdk::kSystemsThrustXOffset), -999999.0);
}

// Writing thrust U rescales engines 0 to 2 by new over old: 2500/1000 = 2.5 turns 10, 20 and 30
// into 25, 50 and 75. Engine 3 keeps 40.
TEST_F(HostTables, ThrustUScalesTheFirstThreeEngineRecords) {
  Put(sim_.systems, sdk::kSystemsThrustUOffset, 1000.0);
  for (int i = 0; i < 4; ++i) SetEngine(i, 10.0 * (i + 1));
  EXPECT_EQ(HostThrustParamB(2500.0), 1000.0);
  EXPECT_EQ(At<double>(sim_.systems, sdk::kSystemsThrustUOffset), 2500.0);
  EXPECT_DOUBLE_EQ(Engine(0), 25.0);
  EXPECT_DOUBLE_EQ(Engine(1), 50.0);
  EXPECT_DOUBLE_EQ(Engine(2), 75.0);
  EXPECT_EQ(Engine(3), 40.0);
  // A read leaves the records as they are.
  EXPECT_EQ(HostThrustParamB(kHostRead), 2500.0);
  EXPECT_DOUBLE_EQ(Engine(0), 25.0);
}

// With an old value of zero or one that is not finite, the ratio is meaningless. The engines keep
// 12, but the new 140 is still stored.
TEST_F(HostTables, NoRescaleFromAnOldThrustOfZeroOrNotFinite) {
  for (double old : {0.0, -0.0, kNaN, kInf}) {
    SCOPED_TRACE(old);
    Put(sim_.systems, sdk::kSystemsThrustUOffset, old);
    SetEngine(0, 12.0);
    HostThrustParamB(140.0);
    EXPECT_EQ(Engine(0), 12.0);
    EXPECT_EQ(At<double>(sim_.systems, sdk::kSystemsThrustUOffset), 140.0);
  }
  // A product that would not be finite leaves that record; the others are scaled.
  Put(sim_.systems, sdk::kSystemsThrustUOffset, 1e-10);
  // The ratio 1e10/1e-10 is 1e20. Then 1e300 times 1e20 overflows, so engine 0 keeps 1e300, while
  // 2 becomes 2e20.
  SetEngine(0, 1e300);
  SetEngine(1, 2.0);
  HostThrustParamB(1e10);
  EXPECT_EQ(Engine(0), 1e300);
  EXPECT_DOUBLE_EQ(Engine(1), 2e20);
}

TEST_F(HostTables, MissingRecordsReadZeroAndWriteNothing) {
  struct Case {
    const char* what;
    void (*cut)(FakeSimulator& s);
    bool systemsReachable;
    bool enginesReachable;
  };
  const Case cases[] = {
      {"no object", [](FakeSimulator& s) { s.userAircraft = nullptr; }, false, false},
      {"no record",
       [](FakeSimulator& s) { Put<void*>(s.object, sdk::kUserAircraftRecordOffset, nullptr); },
       false, false},
      {"no systems record", [](FakeSimulator& s) { Put<void*>(s.record, 0, nullptr); }, false,
       true},
      {"no slot 28", [](FakeSimulator& s) { s.aircraftTable.assign(32, nullptr); }, false, false},
      {"no engine records",
       [](FakeSimulator& s) { Put<void*>(s.record, sdk::kUserAircraftEnginesOffset, nullptr); },
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Put(sim_.systems, sdk::kSystemsThrustUOffset, 1000.0);
    Put(sim_.record, 2348, 5.0);
    SetEngine(0, 10.0);
    c.cut(sim_);
    HostThrustParamB(2000.0);
    // Runs with each link missing, but its result is not checked.
    RunwayFrictionAccess(0.5);
    EXPECT_EQ(At<double>(sim_.systems, sdk::kSystemsThrustUOffset),
              c.systemsReachable ? 2000.0 : 1000.0);
    EXPECT_EQ(Engine(0), c.systemsReachable && c.enginesReachable ? 20.0 : 10.0);
    HostEngineRecordsScale(3.0, 3);
    // The engine block hangs off the user record, not the systems record. With only the systems
    // record cut, the scale still reaches it: 10 times 3 is 30.
    EXPECT_EQ(Engine(0), c.enginesReachable ? 30.0 : 10.0);
    if (!c.systemsReachable) {
      EXPECT_EQ(HostThrustParamA(kHostRead), 0.0);
      // The tanks live in the user record itself, so cutting only the systems record still reads
      // the stored 5.0.
      EXPECT_EQ(HostFuelTankLbs(kHostRead, 0),
                std::string(c.what) == "no systems record" ? 5.0 : 0.0);
    }
  }
  TearDown();
  SetUp();
  // The hydraulic block is returned as the raw pointer from the record, and becomes null once that
  // field is cleared.
  EXPECT_EQ(HostHydraulicBlock(), sim_.hydraulic.data());
  Put<void*>(sim_.record, sdk::kUserAircraftHydraulicOffset, nullptr);
  EXPECT_EQ(HostHydraulicBlock(), nullptr);
}

// The fuel model reads and writes its tanks as a group on one fetch of the record: each access
// on the fetched record equals the same access asked of the simulator on its own, for every tank
// index (two outside the eight), value and missing part.
TEST_F(HostTables, ATankAccessOnTheFetchedRecordEqualsTheAccessOnItsOwn) {
  struct Cut {
    const char* what;
    void (*cut)(FakeSimulator& s);
    bool reachable;
  };
  const Cut cuts[] = {
      {"whole", [](FakeSimulator&) {}, true},
      {"no object", [](FakeSimulator& s) { s.userAircraft = nullptr; }, false},
      {"no record",
       [](FakeSimulator& s) { Put<void*>(s.object, sdk::kUserAircraftRecordOffset, nullptr); },
       false},
      {"no slot 28", [](FakeSimulator& s) { s.aircraftTable.assign(32, nullptr); }, false},
  };
  // These values cover the read mark, just below it, both sides of the written limit, both zeros,
  // a huge value, NaN and the infinities.
  const double values[] = {kHostRead, kHostRead - 1.0, -999999.0, -2000000.0, 0.0,  -0.0,
                           1234.5,    1e300,           kNaN,      kInf,       -kInf};
  const auto fresh = [this](const Cut& c) {
    TearDown();
    SetUp();
    for (uint32_t tank = 0; tank < sdk::kUserAircraftTankCount; ++tank) {
      Put(sim_.record, sdk::kUserAircraftTankOffsets[tank], 100.0 + tank);
    }
    c.cut(sim_);
  };
  for (const Cut& c : cuts) {
    // The two indices past the last tank check that both paths refuse them alike.
    for (uint32_t tank = 0; tank < sdk::kUserAircraftTankCount + 2; ++tank) {
      for (double v : values) {
        SCOPED_TRACE(testing::Message() << c.what << " tank " << tank << " value " << v);
        fresh(c);
        const double alone = HostFuelTankLbs(v, tank);
        const std::vector<unsigned char> afterAlone = sim_.record;
        fresh(c);
        void* const record = HostUserRecord();
        EXPECT_EQ(record, c.reachable ? sim_.record.data() : nullptr);
        const double grouped = FuelTankLbsIn(record, v, tank);
        // The results are compared bit by bit, since EXPECT_EQ fails on NaN and cannot tell 0.0
        // from -0.0.
        EXPECT_EQ(std::memcmp(&grouped, &alone, sizeof alone), 0) << grouped << " vs " << alone;
        EXPECT_EQ(sim_.record, afterAlone);
      }
    }
  }
}

// The thrust model writes both engine-data doubles as a group on one fetch of the aircraft's
// object: the group leaves the systems and engine records as the two single writes in turn do,
// for every missing part, old value of the proportioned field and pair of values.
TEST_F(HostTables, TheThrustPairWrittenAsAGroupEqualsTheTwoWritesInTurn) {
  struct Cut {
    const char* what;
    void (*cut)(FakeSimulator& s);
  };
  const Cut cuts[] = {
      {"whole", [](FakeSimulator&) {}},
      {"no object", [](FakeSimulator& s) { s.userAircraft = nullptr; }},
      {"no record",
       [](FakeSimulator& s) { Put<void*>(s.object, sdk::kUserAircraftRecordOffset, nullptr); }},
      {"no systems record", [](FakeSimulator& s) { Put<void*>(s.record, 0, nullptr); }},
      {"no engine records",
       [](FakeSimulator& s) { Put<void*>(s.record, sdk::kUserAircraftEnginesOffset, nullptr); }},
      {"no slot 28", [](FakeSimulator& s) { s.aircraftTable.assign(32, nullptr); }},
  };
  // The old values cover a normal one, both zeros, a tiny one that makes the ratio overflow,
  // values that are not finite, and a negative one.
  const double olds[] = {1000.0, 0.0, -0.0, 1e-300, kNaN, kInf, -250.0};
  const double values[] = {kHostRead, kHostRead - 1.0, -999999.0, 0.0, -0.0, 2500.0,
                           1e300,     kNaN,            kInf,      -kInf};
  const auto fresh = [this](const Cut& c, double old) {
    TearDown();
    SetUp();
    Put(sim_.systems, sdk::kSystemsThrustUOffset, old);
    Put(sim_.systems, sdk::kSystemsThrustXOffset, 7.0);
    // Engine 1 holds 1e300, so large ratios overflow its product. This exercises the
    // skip-one-record rule inside the group write.
    for (int i = 0; i < 4; ++i) SetEngine(i, i == 1 ? 1e300 : 10.0 * (i + 1));
    c.cut(sim_);
  };
  for (const Cut& c : cuts) {
    for (double old : olds) {
      for (double b : values) {
        for (double a : values) {
          SCOPED_TRACE(testing::Message() << c.what << " old " << old << " b " << b << " a " << a);
          fresh(c, old);
          HostThrustParamB(b);
          HostThrustParamA(a);
          // The single writes in turn, B before A, give the reference bytes that the group write
          // must reproduce exactly.
          const std::vector<unsigned char> systems = sim_.systems, engines = sim_.engines;
          fresh(c, old);
          HostThrustParamsWrite(b, a);
          EXPECT_EQ(sim_.systems, systems);
          EXPECT_EQ(sim_.engines, engines);
        }
      }
    }
  }
}

// The field is a float. The double 0.25 returns exactly, and 0.43 is stored as 0.43f, so the read
// is compared with 0.43f.
TEST_F(HostTables, RunwayFrictionIsTheFloatAtByte129) {
  Put(sim_.systems, sdk::kSystemsFrictionOffset, 0.25f);
  EXPECT_EQ(RunwayFrictionAccess(0.43), 0.25);
  EXPECT_EQ(At<float>(sim_.systems, sdk::kSystemsFrictionOffset), 0.43f);
  EXPECT_EQ(RunwayFrictionAccess(kHostRead), 0.43f);
  // A value too large for a float is not written as infinity.
  RunwayFrictionAccess(1e300);
  EXPECT_EQ(At<float>(sim_.systems, sdk::kSystemsFrictionOffset), 0.43f);
}

TEST_F(HostTables, WeatherIsAskedAtTheFixedPointPositionAndReadFromItsParts) {
  Put(sim_.weather, sdk::kWeatherPressureOffset, 1013.0f);
  Put(sim_.air, sdk::kWeatherTemperatureOffset, -3.5f);
  Put(sim_.air, sdk::kWeatherDewPointOffset, -6.0f);
  WeatherSample s;
  ASSERT_TRUE(HostWeatherAt(1000.5, -0.25, 200.0, &s));
  // Latitude is sent as the value times 2^32. Altitude is sent as the whole metres shifted left 32
  // bits.
  EXPECT_EQ(sim_.asked.latitude, static_cast<int64_t>(1000.5 * 4294967296.0));
  // Longitude is in turns scaled by 2^64 and wraps, so -0.25 becomes -2^62. Later, 1.25 wraps to
  // the quarter turn 2^62.
  EXPECT_EQ(sim_.asked.longitude, INT64_MIN / 2);  // three quarters of a turn
  EXPECT_EQ(sim_.asked.altitude, static_cast<int64_t>(200) << 32);
  EXPECT_EQ(sim_.askedFlags, 0x3Fu);
  // Pressure is read from the weather record itself, and temperature and dew point from its air
  // part.
  EXPECT_EQ(s.pressureMbar, 1013.0f);
  EXPECT_EQ(s.temperature, -3.5f);
  EXPECT_EQ(s.dewPoint, -6.0f);
  EXPECT_EQ(s.precipitationKind, 0);

  // Once the precipitation part is linked, its kind and intensity are read as int32 fields.
  Put<void*>(sim_.weather, sdk::kWeatherPrecipitationOffset, sim_.precipitation.data());
  Put<int32_t>(sim_.precipitation, sdk::kPrecipitationKindOffset, 2);
  Put<int32_t>(sim_.precipitation, sdk::kPrecipitationIntensityOffset, 4);
  ASSERT_TRUE(HostWeatherAt(0.0, 1.25, 0.0, &s));
  EXPECT_EQ(sim_.asked.longitude, INT64_C(1) << 62);  // a quarter turn
  EXPECT_EQ(s.precipitationKind, 2);
  EXPECT_EQ(s.precipitationIntensity, 4);

  // No record, a record without its air part, or a position that is not a number: no sample.
  Put<void*>(sim_.weather, sdk::kWeatherAirOffset, nullptr);
  // With the air part gone there is no sample, even though the weather record is present.
  EXPECT_FALSE(HostWeatherAt(0.0, 0.0, 0.0, &s));
  sim_.weatherPresent = false;
  EXPECT_FALSE(HostWeatherAt(0.0, 0.0, 0.0, &s));
  sim_.weatherPresent = true;
  EXPECT_FALSE(HostWeatherAt(kNaN, 0.0, 0.0, &s));
  EXPECT_FALSE(HostWeatherAt(0.0, kInf, 0.0, &s));
}

// The state word is read through the host data table's last slot. With that slot null, the
// accessor answers 0.
TEST_F(HostTables, HostStateWordIsBehindTheTablesWordAt4496) {
  Put<uint32_t>(sim_.hostBlock, sdk::kHostStateWordOffset, 2);
  EXPECT_EQ(HostGetHostStateValue(), 2u);
  sim_.hostDataTable.back() = nullptr;
  EXPECT_EQ(HostGetHostStateValue(), 0u);
}

}  // namespace
}  // namespace engsystems
