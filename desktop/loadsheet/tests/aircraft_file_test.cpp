/*
 * Tests how the load planner handles the aircraft file, using files made in a scratch folder:
 * reading the empty weight and its centre of gravity from [WEIGHT_AND_BALANCE], building the
 * station_load value from a load model, and rewriting the file. The weight tests write a file with
 * Aircraft() and read it back through ReadAircraftWeights. The writing tests copy a fixture, call
 * WriteAircraftCfg and compare the bytes on disk. Faults are injected with
 * platform::ScopedWholeFileFault, which lasts for its scope, and the failure tests check that the
 * old bytes stay and no extra file is left in the folder.
 */
#include "aircraft_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/whole_file.h"
#include "test_util.h"

namespace loadsheet {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

// Reads a file from the folder that the LOADSHEET_FIXTURES macro names.
std::string Fixture(const std::string& name) {
  return ReadBytes(std::string(LOADSHEET_FIXTURES) + "/" + name);
}

// Builds a small configuration with CRLF line ends whose [WEIGHT_AND_BALANCE] section comes last,
// so the given lines become that section's keys.
std::string Aircraft(const std::string& weightAndBalance) {
  return "[fltsim.0]\r\ntitle=Vk-730M\r\n\r\n[WEIGHT_AND_BALANCE]\r\n" + weightAndBalance;
}

// 120 passengers in 20 rows of 6 at 25 % MAC (arm + 0.982 = 0.25 × 5.285).
TLoadModel Passengers120() {
  TLoadModel model;
  for (int r = 0; r < 20; ++r) {
    // Each row has 6 occupied seats and 486 kg, so the 20 rows carry 9720 kg of payload, which
    // StationLoadValue gives as 21456.9 pounds (9720 × 2.2075).
    model.rows.push_back({6, 486, 0.33925, std::vector<TSeat>(6, TSeat{0, 0, true}), false});
  }
  model.holds = std::vector<TLoadItem>(7);
  model.tanks = std::vector<TLoadItem>(6, TLoadItem{5000, 9500, 1.0});  // fuel is no payload
  return model;
}

TEST(LoadsheetAircraftWeights, ReadsEmptyWeightAndCentreOfGravity) {
  ScratchDir dir;
  struct Case {
    const char* lines;
    int weightKg;
    double cgMac;
  };
  // Positions are in feet, with the MAC's leading edge at 4.4 and a MAC of 17.3 feet, so -3.5 lies
  // at (4.4 + 3.5) / 17.3 × 100 ≈ 45.7 % MAC and 4.4 lies at 0 %. Pounds become kilograms at
  // 2.2075 with the fraction dropped: 50000 gives 22650, and 121000.9 gives 54813 (54813.5).
  const Case cases[] = {
      {"empty_weight = 50000\r\nempty_weight_CG_position = -3.5, 0, 0\r\n", 22650,
       (4.4 + 3.5) / 17.3 * 100},
      {"empty_weight=121000.9\r\nempty_weight_CG_position=4.4,0,0\r\n", 54813, 0.0},
      // Without a comma the whole text is the position.
      {"empty_weight = 50000\r\nempty_weight_CG_position = -3.5\r\n", 22650,
       (4.4 + 3.5) / 17.3 * 100},
      // A comment after the number, behind a space or a tab.
      {"empty_weight = 121254.0\t// pounds\r\nempty_weight_CG_position = -3.5\t// feet\r\n", 54928,
       (4.4 + 3.5) / 17.3 * 100},
      {"empty_weight = 121254 // pounds\r\nempty_weight_CG_position = 4.4 // feet\r\n", 54928, 0.0},
  };
  // Each case overwrites the same file, so no keys carry over from one case to the next.
  for (const Case& c : cases) {
    std::string path = dir / "Aircraft.cfg";
    WriteBytes(path, Aircraft(c.lines));
    AircraftWeightsResult result = ReadAircraftWeights(path);
    // ASSERT ends the test at the first case that fails to read, because the lines below
    // dereference result.weights.
    ASSERT_TRUE(result.weights) << c.lines << result.error;
    EXPECT_EQ(result.weights->emptyWeightKg, c.weightKg) << c.lines;
    EXPECT_NEAR(result.weights->emptyCgMac, c.cgMac, 1e-12) << c.lines;
  }
}

// Nothing is computed from a weight or a position the file does not give: the message names
// the key that is missing.
TEST(LoadsheetAircraftWeights, MissingWeightsAreNamed) {
  ScratchDir dir;
  struct Case {
    std::string text;
    const char* missing;
  };
  // The first case has no [WEIGHT_AND_BALANCE] section at all; in the others the key is absent, or
  // present with an empty or blank value, which also counts as missing.
  const Case cases[] = {
      {"[fltsim.0]\r\ntitle=Vk-730M\r\n\r\n[GeneralEngineData]\r\nengine_type = 1\r\n",
       "has no empty_weight in [WEIGHT_AND_BALANCE]"},
      {Aircraft(""), "has no empty_weight in"},
      {Aircraft("max_gross_weight = 220462\r\nempty_weight_CG_position = -3.5\r\n"),
       "has no empty_weight in"},
      {Aircraft("empty_weight =\r\nempty_weight_CG_position = -3.5\r\n"), "has no empty_weight in"},
      {Aircraft("empty_weight = 50000\r\n"), "has no empty_weight_CG_position in"},
      {Aircraft("empty_weight = 50000\r\nempty_weight_CG_position =  \r\n"),
       "has no empty_weight_CG_position in"},
  };
  for (const Case& c : cases) {
    std::string path = dir / "Aircraft.cfg";
    WriteBytes(path, c.text);
    AircraftWeightsResult result = ReadAircraftWeights(path);
    EXPECT_FALSE(result.weights) << c.text;
    EXPECT_NE(result.error.find(c.missing), std::string::npos) << result.error;
    // The message also contains the file's path.
    EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
  }
}

TEST(LoadsheetAircraftWeights, ValuesThatAreNotWeightsOrPositionsAreReported) {
  ScratchDir dir;
  const std::string position = "empty_weight_CG_position = -3.5, 0, 0\r\n";
  struct Case {
    std::string lines;
    const char* message;
  };
  // A value that is not a number is quoted in the message; one too large, zero or negative gets
  // the pounds message; "1e3" is reported as no valid position. -1 followed by 308 zeros is
  // -1e308: (4.4 + 1e308) / 17.3 × 100 is beyond the largest double, so the result is not finite.
  const Case cases[] = {
      {"empty_weight = heavy\r\n" + position, "\"heavy\" in"},
      {"empty_weight = 99999999999\r\n" + position, "not a number of pounds above 0"},
      {"empty_weight = 0\r\n" + position, "not a number of pounds above 0"},
      {"empty_weight = -50000\r\n" + position, "not a number of pounds above 0"},
      {"empty_weight = 50000\r\nempty_weight_CG_position = aft, 0, 0\r\n", "\"aft, 0, 0\" in"},
      {"empty_weight = 50000\r\nempty_weight_CG_position = 1e3, 0, 0\r\n", "not a valid position"},
      // A position so far aft that the centre of gravity is no finite number.
      {"empty_weight = 50000\r\nempty_weight_CG_position = -1" + std::string(308, '0') + "\r\n",
       "not a valid position"},
  };
  for (const Case& c : cases) {
    std::string path = dir / "Aircraft.cfg";
    WriteBytes(path, Aircraft(c.lines));
    AircraftWeightsResult result = ReadAircraftWeights(path);
    EXPECT_FALSE(result.weights) << c.lines;
    EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
  }
  // A file that does not exist gives no weights either.
  EXPECT_FALSE(ReadAircraftWeights(dir / "missing.cfg").weights);
}

TEST(LoadsheetStationLoad, WeightInPoundsAndPositionInFeet) {
  // 25 % MAC is 4.4 − 0.25 × 17.3 = 0.075 feet; the 30000 kg of fuel in the tanks are not counted.
  EXPECT_EQ(StationLoadValue(Passengers120()), "21456.9,0.075,0,0,Weight");

  TLoadModel leadingEdge;
  // 1000 kg at arm -0.982, the leading edge, gives 2207.5 pounds at 4.4 feet.
  leadingEdge.holds = {{1000, 1000, -0.982}};
  EXPECT_EQ(StationLoadValue(leadingEdge), "2207.5,4.4,0,0,Weight");

  TLoadModel withEquipment = leadingEdge;
  // Only the pilots add weight: (1000 + 240) × 2.2075 = 2737.3, and since they sit at the same arm
  // the position stays 4.4; the food item adds nothing.
  withEquipment.equipment = {{kPilots, 3, 240, true, false, -0.982, "Pilots"},
                             {kFood, 0, 500, false, true, 50.0, "Food"}};
  EXPECT_EQ(StationLoadValue(withEquipment), "2737.3,4.4,0,0,Weight");
}

TEST(LoadsheetStationLoad, NoPayloadWritesAZeroStationNotNaN) {
  TLoadModel model = Passengers120();
  for (TSeatRow& row : model.rows) {
    row.mass = 0;
    for (TSeat& seat : row.seats) seat.occupied = false;
  }
  // With no mass the position would be 0/0; the value shows zeros instead.
  EXPECT_EQ(StationLoadValue(model), "0,0,0,0,Weight");
}

TEST(LoadsheetWriteAircraftCfg, ReplacesStationsAndKeepsEverythingElse) {
  ScratchDir dir;
  const std::string original = Fixture("aircraft_stations.cfg");
  std::string path = dir / "Aircraft.cfg";
  WriteBytes(path, original);

  WriteResult result = WriteAircraftCfg(Passengers120(), path);
  ASSERT_TRUE(result.ok) << result.error;

  // Expected: the same bytes with the station 0 value replaced and stations 1, 2, 4, 12 gone
  // (a gap in the numbering does not keep the later ones); the other section keeps its key.
  std::string expected = original;
  // An ASSERT inside the lambda returns only from the lambda, so the comparisons below still run
  // when a line is missing.
  auto replaceLine = [&](const std::string& line, const std::string& by) {
    size_t at = expected.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    expected.replace(at, line.size(), by);
  };
  // The new value is written without quotes and keeps the line's " = " spacing.
  replaceLine("station_load.0 = \"1000, 0, 0, 0, Old\"\r\n",
              "station_load.0 = 21456.9,0.075,0,0,Weight\r\n");
  replaceLine("station_load.1 = 500, -10, 0, 0\r\n", "");
  // Keys are matched in any letter case.
  replaceLine("Station_Load.2 = 300, 5, 0, 0\r\n", "");
  replaceLine("station_load.4 = 200, 8, 0, 0\r\n", "");
  replaceLine("station_load.12 = 200, 8, 0, 0\r\n", "");
  EXPECT_EQ(ReadBytes(path), expected);
  EXPECT_NE(expected.find("station_load.1 = 7 ; another section keeps its keys"),
            std::string::npos);
  EXPECT_EQ(expected.find("NaN"), std::string::npos);
  // Only the configuration remains, so the writer left no temporary or backup file.
  EXPECT_EQ(testing::FolderNames(dir.path()), std::set<std::string>{"Aircraft.cfg"});

  // A second write changes nothing more.
  ASSERT_TRUE(WriteAircraftCfg(Passengers120(), path).ok);
  EXPECT_EQ(ReadBytes(path), expected);
}

TEST(LoadsheetWriteAircraftCfg, AddsTheStationWhereThereWasNone) {
  ScratchDir dir;
  std::string path = dir / "Aircraft.cfg";
  WriteBytes(path, Aircraft("empty_weight = 50000\r\n\r\n[next]\r\nx=1\r\n"));
  ASSERT_TRUE(WriteAircraftCfg(Passengers120(), path).ok);
  // The new key goes right after the section's last key and before the blank line, written as
  // key=value with no spaces.
  EXPECT_EQ(ReadBytes(path), Aircraft("empty_weight = 50000\r\n"
                                      "station_load.0=21456.9,0.075,0,0,Weight\r\n"
                                      "\r\n[next]\r\nx=1\r\n"));

  // This file has no such section and uses LF ends, so the section is appended with LF line ends.
  WriteBytes(path, "[fltsim.0]\ntitle=x\n");
  ASSERT_TRUE(WriteAircraftCfg(Passengers120(), path).ok);
  EXPECT_EQ(ReadBytes(path),
            "[fltsim.0]\ntitle=x\n[WEIGHT_AND_BALANCE]\nstation_load.0=21456.9,0.075,0,0,Weight\n");
}

// The user may not write the file: refused by the system (injected, so that the test holds for
// root too, whom the system lets write anything) or marked read-only.
TEST(LoadsheetWriteAircraftCfg, UnwritableFileIsReportedAndKept) {
  ScratchDir dir;
  const std::string original = Fixture("aircraft_stations.cfg");
  std::string path = dir / "Aircraft.cfg";
  WriteBytes(path, original);
  {
    // The injected fault lasts only until the end of this block, so the read-only check below runs
    // without it.
    platform::ScopedWholeFileFault refused(platform::WholeFileStep::kCheckTarget, EACCES);
    WriteResult result = WriteAircraftCfg(Passengers120(), path);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(std::strerror(EACCES)), std::string::npos) << result.error;
  }
  EXPECT_EQ(ReadBytes(path), original);

  // With only owner_read, nobody may write the file, which the writer treats as read-only even for
  // root.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  WriteResult result = WriteAircraftCfg(Passengers120(), path);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("read-only"), std::string::npos) << result.error;
  EXPECT_EQ(ReadBytes(path), original);
  EXPECT_EQ(testing::FolderNames(dir.path()), std::set<std::string>{"Aircraft.cfg"});

  // Writing to a path that does not exist fails, and no file is created there.
  EXPECT_FALSE(WriteAircraftCfg(Passengers120(), dir / "gone.cfg").ok);
  EXPECT_FALSE(std::filesystem::exists(dir / "gone.cfg"));
}

}  // namespace
}  // namespace loadsheet
