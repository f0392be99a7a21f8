/*
 * Checks how runways are stored and how a beacon's offsets from a runway are computed. The first
 * two tests need no database: ComputeRunwayOffsets gets a threshold at the origin and a beacon
 * placed some km east or west by EastKm, and DistanceWithinRange is probed at its limit.
 * RunwayDbTest puts an airport, and a beacon about 1 km east of it, into the fixture's database,
 * with a variation grid of zeros. The tests then call SaveRunway and SetAirportBeacon and read
 * back the Runways and Punkts rows. SaveRunway fills offsets only when the airport already has a
 * beacon, and SetAirportBeacon recomputes them for threshold runways and clears the rest.
 */
#include "data/runwaydb.h"

#include <QSqlQuery>
#include <cmath>
#include <numbers>

#include "calc/beaconrange.h"
#include "calc/routecalc.h"
#include "test_support.h"

namespace plotwise {
namespace {

// km along the equator in radians of longitude: a minute of arc is 1.852 km.
double EastKm(double km) { return km / 1.852 / 60.0 * std::numbers::pi / 180.0; }

TEST(RunwayOffsetFiguresTest, BeaconAlongAndAcrossTheRunway) {
  struct Case {
    const char* what;
    double course, variation, eastKm;
    // sm is the expected distance in km along the course and zm the distance across it, positive
    // to the right: at course 0, a beacon to the east gives zm 1.
    double sm, zm;
  } cases[] = {
      {"1 km east, course 90", 90, 0, 1, 1.0, 0.0},
      {"1 km east, course 0", 0, 0, 1, 0.0, 1.0},
      {"2 km west, course 0", 0, 0, -2, 0.0, -2.0},
      {"2 km west, course 90", 90, 0, -2, -2.0, 0.0},
      {"1 km east, course 80 and variation 10", 80, 10, 1, 1.0, 0.0},
      {"at the threshold", 90, 0, 0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunwayOffsets o =
        ComputeRunwayOffsets({0, 0}, c.course, c.variation, {{0, EastKm(c.eastKm)}, 0});
    EXPECT_DOUBLE_EQ(o.sm, c.sm);
    EXPECT_DOUBLE_EQ(o.zm, c.zm);
    // EXPECT_DOUBLE_EQ treats -0.0 as equal to 0.0, so a zero offset's sign bit is checked
    // separately.
    EXPECT_FALSE(std::signbit(o.sm) && c.sm == 0);
    EXPECT_FALSE(std::signbit(o.zm) && c.zm == 0);
    // The expected course is the course plus the variation, 80 + 10 = 90 in the fifth case, which
    // is why that case matches the course-90 one.
    EXPECT_DOUBLE_EQ(o.izpu, c.course + c.variation);
  }
}

// The airport form offers the beacons whose range reaches the airport.
TEST(RunwayOffsetFiguresTest, BeaconOfferedUpToItsRange) {
  // The range check is inclusive: exactly 360 km passes, 360.1 km fails.
  EXPECT_TRUE(DistanceWithinRange({0, 0}, {0, EastKm(360.0)}, 360));
  EXPECT_FALSE(DistanceWithinRange({0, 0}, {0, EastKm(360.1)}, 360));
}

// An airport with a beacon 1 km east of its runway thresholds, and a variation grid of 0.
class RunwayDbTest : public testing::DbFixture {
 protected:
  void SetUp() override {
    DbFixture::SetUp();
    gridPath_ = dir_.filePath("magdec.bgl");
    ASSERT_TRUE(testing::WriteFile(
        gridPath_, testing::MagVarGrid([](int, int) { return static_cast<qint16>(0); })));
    airport_ = AddPunkt("UUEE", "N00*00.00", "E020*00.00", 0, "Airport");
    // 0.54 minute of longitude at the equator is 0.54 × 1.852 ≈ 1.0001 km, so the beacon lies
    // about 1 km east of the airport and of every threshold Runway builds.
    beacon_ = AddBeacon("BCN", "N00*00.00", "E020*00.54", 0.0, true);
  }
  // Builds a course-90 runway at the airport's own position; threshold decides whether that
  // position is stored, and so whether offsets can be computed.
  RunwayInput Runway(bool threshold) {
    RunwayInput input;
    input.airport = airport_;
    input.runway = "09l";
    input.course = 90;
    input.threshold = threshold;
    input.lat = "00*00.00";
    input.lon = "020*00.00";
    input.magVarPath = gridPath_;
    return input;
  }
  // Joins IZPU_P, Sm_P and Zm_P with spaces and writes 'null' for each NULL, so one string
  // comparison checks all three.
  QString Offsets(qint64 runway) {
    return Value(
               "SELECT ifnull(IZPU_P, 'null') || ' ' || ifnull(Sm_P, 'null') || ' ' || "
               "ifnull(Zm_P, 'null') FROM Runways WHERE Code = :c",
               {{":c", runway}})
        .toString();
  }
  // A BEFORE trigger aborts each matching statement, for example "INSERT ON Runways", until the
  // test drops ForcedFailure by name.
  void FailOn(const QString& event) {
    Insert(QStringLiteral("CREATE TRIGGER ForcedFailure BEFORE %1 BEGIN "
                          "SELECT RAISE(ABORT, 'forced failure'); END")
               .arg(event),
           {});
  }

  Language language_;
  QString gridPath_;
  qint64 airport_ = 0, beacon_ = 0;
};

TEST_F(RunwayDbTest, ChoosingTheBeaconComputesThresholdRunwaysAndRemovingClearsAll) {
  const RunwaySaveOutcome with = SaveRunway(db_, language_, Runway(true));
  ASSERT_TRUE(with.ok) << with.error.toStdString();
  const RunwaySaveOutcome without = SaveRunway(db_, language_, Runway(false));
  ASSERT_TRUE(without.ok) << without.error.toStdString();
  // A threshold runway saved while the airport has no beacon gets no offsets.
  EXPECT_EQ(Offsets(with.code), "null null null");  // no beacon yet
  Insert("UPDATE Runways SET IZPU_P = 1, Sm_P = 2, Zm_P = 3 WHERE Code = :c",
         {{":c", without.code}});
  QString error;
  ASSERT_TRUE(SetAirportBeacon(db_, language_, airport_, beacon_, &error)) << error.toStdString();
  EXPECT_EQ(Offsets(with.code), "90.0 1.0 0.0");
  // Offsets set by hand on the runway without a threshold are cleared, not kept, when the beacon
  // is set.
  EXPECT_EQ(Offsets(without.code), "null null null");
  ASSERT_TRUE(SetAirportBeacon(db_, language_, airport_, 0, &error));
  EXPECT_EQ(Offsets(with.code), "null null null");
  // Beacon 0 removes the beacon: offsets are cleared and the airport's RSBN becomes NULL.
  EXPECT_TRUE(Value("SELECT RSBN FROM Punkts WHERE Code = :c", {{":c", airport_}}).isNull());
}

TEST_F(RunwayDbTest, ARunwayWithoutThresholdStoresNoPositionAndNoOffsets) {
  ASSERT_TRUE(SetAirportBeacon(db_, language_, airport_, beacon_, nullptr));
  RunwayInput input = Runway(true);
  input.handVariation = 3.25;
  RunwaySaveOutcome outcome = SaveRunway(db_, language_, input);
  ASSERT_TRUE(outcome.ok);
  // The runway code is stored in upper case; the hand variation goes into TMS, and TFHMS reads 1.
  EXPECT_EQ(Value("SELECT Runway || ' ' || TMS || ' ' || TFHMS FROM Runways WHERE Code = :c",
                  {{":c", outcome.code}})
                .toString(),
            "09L 3.25 1");
  // A course of 90 + 3.25 = 93.25 puts the beacon due east 3.25° left of the axis: along 1.0001 ×
  // cos 3.25° ≈ 1.0, across −1.0001 × sin 3.25° ≈ −0.06, shown as −0.1.
  EXPECT_EQ(Offsets(outcome.code), "93.25 1.0 -0.1");
  input = Runway(false);
  input.code = outcome.code;
  input.course = 0;  // stored as none
  outcome = SaveRunway(db_, language_, input);
  ASSERT_TRUE(outcome.ok);
  // Saving the same code again without a threshold sets FT and TFHMS to 0 and nulls the position,
  // variation and course; the '-' fallbacks show which are NULL.
  EXPECT_EQ(Value("SELECT FT || ifnull(TLat, '-') || ifnull(TLon, '-') || ifnull(TMS, '-') || "
                  "TFHMS || ifnull(TMCourse, '-') FROM Runways WHERE Code = :c",
                  {{":c", outcome.code}})
                .toString(),
            "0---0-");
  EXPECT_EQ(Offsets(outcome.code), "null null null");
}

TEST_F(RunwayDbTest, RefusedThresholds) {
  RunwayInput zero = Runway(true);
  zero.lat = "00*00.00";
  zero.lon = "000*00.00";
  EXPECT_EQ(SaveRunway(db_, language_, zero).error, "Error of entering coordinates");
  RunwayInput north = Runway(true);
  north.lat = "91*00.00";
  EXPECT_EQ(SaveRunway(db_, language_, north).error, "Error of entering latitude");
  RunwayInput east = Runway(true);
  east.lon = "181*00.00";
  const RunwaySaveOutcome eastOutcome = SaveRunway(db_, language_, east);
  EXPECT_EQ(eastOutcome.error, "Error of entering longitude");
  // focus names the input field the refusal points to.
  EXPECT_EQ(eastOutcome.focus, RunwayField::kLongitude);
  RunwayInput noCourse = Runway(true);
  noCourse.course = 0;
  const RunwaySaveOutcome outcome = SaveRunway(db_, language_, noCourse);
  EXPECT_EQ(outcome.error, "Field not filled [Magnetic course]");
  EXPECT_EQ(outcome.focus, RunwayField::kCourse);
  RunwayInput noGrid = Runway(true);
  noGrid.magVarPath = dir_.filePath("none.bgl");
  // A missing grid file is refused with its path appended after "\n\r".
  EXPECT_EQ(SaveRunway(db_, language_, noGrid).error,
            "The file of the magnetic declensions not found\n\r" + dir_.filePath("none.bgl"));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM Runways").toInt(), 0);
}

// A failed store computes no offsets and leaves no row; a failure while the beacon's offsets
// are written leaves the airport's beacon as it was.
TEST_F(RunwayDbTest, FailuresLeaveTheTablesConsistent) {
  ASSERT_TRUE(SetAirportBeacon(db_, language_, airport_, beacon_, nullptr));
  FailOn("INSERT ON Runways");
  const RunwaySaveOutcome outcome = SaveRunway(db_, language_, Runway(true));
  EXPECT_FALSE(outcome.ok);
  // The failed insert reports this prefix followed by the database's message.
  EXPECT_TRUE(outcome.error.startsWith("Error of saving record [QAP]\r\n"));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM Runways").toInt(), 0);
  Insert("DROP TRIGGER ForcedFailure", {});

  const RunwaySaveOutcome saved = SaveRunway(db_, language_, Runway(true));
  ASSERT_TRUE(saved.ok);
  FailOn("UPDATE ON Runways");
  QString error;
  // Clearing the beacon has to update Runways, so the forced failure makes the whole call fail.
  EXPECT_FALSE(SetAirportBeacon(db_, language_, airport_, 0, &error));
  // The airport keeps its beacon and the runway its offsets, so the beacon change is not kept when
  // the offset update fails.
  EXPECT_EQ(Value("SELECT RSBN FROM Punkts WHERE Code = :c", {{":c", airport_}}).toLongLong(),
            beacon_);
  EXPECT_EQ(Offsets(saved.code), "90.0 1.0 0.0");
}

}  // namespace
}  // namespace plotwise
