/*
 * Checks MoPointOffsets, which turns a point's latitude and longitude in radians into x across and
 * y along a runway from its threshold, and CalculateMoPoints, which writes one GOCalc row per MO
 * point of an airport with a numbered column group per usable runway. The fixture places the
 * airport and every threshold on the equator at E020, so each MO point differs only in longitude
 * and its offset is pure east or west distance.
 */
#include "data/mopoints.h"

#include <QSqlQuery>
#include <cmath>
#include <numbers>

#include "test_support.h"

namespace plotwise {
namespace {

// km along the equator in radians of longitude: a minute of arc is 1.852 km.
double EastKm(double km) { return km / 1.852 / 60.0 * std::numbers::pi / 180.0; }

TEST(MoPointOffsetsTest, AcrossAndAlongTheRunway) {
  struct Case {
    const char* what;
    double course, variation, eastKm;
    double x, y;
  } cases[] = {
      {"1 km east, course 90", 90, 0, 1, 0.0, 1.0},
      {"1 km east, course 0", 0, 0, 1, 1.0, 0.0},
      {"2 km west, course 0", 0, 0, -2, -2.0, 0.0},
      {"1 km east, course 80 and variation 10", 80, 10, 1, 0.0, 1.0},
      {"at the threshold", 90, 0, 0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The threshold is at {0, 0} and the point due east, so x is the distance to the right of the
    // course. Course 80 with variation 10 gives the same answer as course 90, so the two are
    // added.
    const MoOffsets o = MoPointOffsets({0, 0}, c.course, c.variation, {0, EastKm(c.eastKm)});
    EXPECT_DOUBLE_EQ(o.x, c.x);
    EXPECT_DOUBLE_EQ(o.y, c.y);
    // EXPECT_DOUBLE_EQ accepts -0.0 as zero; these reject it, since a negative zero would be
    // stored in GOCalc as "-0.0".
    EXPECT_FALSE(std::signbit(o.x) && c.x == 0);
    EXPECT_FALSE(std::signbit(o.y) && c.y == 0);
  }
}

// An airport with MO points and runways whose thresholds are at the equator.
class MoPointsTest : public testing::DbFixture {
 protected:
  void SetUp() override {
    DbFixture::SetUp();
    airport_ = AddPunkt("AP", "N00*00.00", "E020*00.00", 0, "Airport");
  }
  void AddMoPoint(const QString& id, const QString& lon) {
    Insert("INSERT INTO GOPunkts (AP, ID, Lat, Lon) VALUES (:ap, :id, 'N00*00.00', :lon)",
           {{":ap", airport_}, {":id", id}, {":lon", lon}});
  }
  void AddRunway(const QString& name, double course, bool threshold = true, bool hand = false) {
    Insert(
        "INSERT INTO Runways (AP, Runway, TMCourse, FT, TLat, TLon, TMS, TFHMS) "
        "VALUES (:ap, :r, :c, :ft, 'N00*00.00', 'E020*00.00', 0, :h)",
        {{":ap", airport_},
         {":r", name},
         {":c", course},
         {":ft", threshold ? 1 : 0},
         {":h", hand ? 1 : 0}});
  }
  // Joins runway name, X, Y and course of column group k with '|' so a single string comparison
  // checks a whole slot. In SQL a NULL in any part makes the result NULL.
  QString Row(const QString& id, int k) {
    return Value(QStringLiteral("SELECT VPP%1 || '|' || X%1 || '|' || Y%1 || '|' || MC%1 "
                                "FROM GOCalc WHERE ID = :id")
                     .arg(k),
                 {{":id", id}})
        .toString();
  }

  Language language_;
  qint64 airport_ = 0;
};

TEST_F(MoPointsTest, OneRowPerPointWithEachReadyRunway) {
  // 0.54 minutes of arc at 1.852 km each is about 1.0 km. E019*58.92 is 1.08 minutes west, about
  // 2.0 km.
  AddMoPoint("EAST", "E020*00.54");  // 1 km east
  AddMoPoint("WEST", "E019*58.92");  // 2 km west
  AddRunway("09", 90, true, true);
  AddRunway("36", 360);
  AddRunway("X", 10, false);  // no threshold: left out
  const MoOutcome outcome = CalculateMoPoints(db_, language_, airport_);
  ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
  EXPECT_EQ(outcome.rows, 2);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM GOCalc").toInt(), 2);
  // Runway 09 was added with the hand flag, and its name is expected with " *" appended.
  EXPECT_EQ(Row("EAST", 1), "09 *|0.0|1.0|90.0");
  EXPECT_EQ(Row("EAST", 2), "36|1.0|0.0|360.0");
  EXPECT_EQ(Row("WEST", 2), "36|-2.0|0.0|360.0");
  EXPECT_TRUE(Value("SELECT VPP3 FROM GOCalc WHERE ID = 'EAST'").isNull());
  // A second run replaces the rows.
  ASSERT_TRUE(CalculateMoPoints(db_, language_, airport_).ok);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM GOCalc").toInt(), 2);
}

TEST_F(MoPointsTest, AtMostTenRunwaysFilled) {
  AddMoPoint("P", "E020*00.54");
  // Zero padding keeps R10 after R09 in name order, so it lands in column 10.
  for (int i = 1; i <= 11; ++i) AddRunway(QStringLiteral("R%1").arg(i, 2, 10, QChar('0')), 90);
  ASSERT_TRUE(CalculateMoPoints(db_, language_, airport_).ok);
  EXPECT_EQ(Row("P", 10), "R10|0.0|1.0|90.0");
}

TEST_F(MoPointsTest, NothingToCalculateIsRefusedAndEmptiesGoCalc) {
  AddMoPoint("P", "E020*00.54");
  AddRunway("09", 90);
  ASSERT_TRUE(CalculateMoPoints(db_, language_, airport_).ok);
  const qint64 other = AddPunkt("OTHER", "N01*00.00", "E020*00.00", 0, "Airport");
  // The second airport has no MO points. The run is refused and also clears the first airport's
  // rows.
  MoOutcome outcome = CalculateMoPoints(db_, language_, other);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, "MO points for airport not found");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM GOCalc").toInt(), 0);
  Insert("INSERT INTO GOPunkts (AP, ID, Lat, Lon) VALUES (:ap, 'Q', 'N01*00.00', 'E020*00.00')",
         {{":ap", other}});
  outcome = CalculateMoPoints(db_, language_, other);
  EXPECT_EQ(outcome.error, "MO runways for airport not found");
}

TEST_F(MoPointsTest, AFailureLeavesGoCalcAsItWas) {
  AddMoPoint("P", "E020*00.54");
  AddRunway("09", 90);
  ASSERT_TRUE(CalculateMoPoints(db_, language_, airport_).ok);
  AddMoPoint("BAD", "not a coordinate");
  // The unparsable coordinate fails the run, and the rows from the previous run must survive
  // untouched.
  const MoOutcome outcome = CalculateMoPoints(db_, language_, airport_);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM GOCalc").toInt(), 1);
  EXPECT_EQ(Row("P", 1), "09|0.0|1.0|90.0");
}

}  // namespace
}  // namespace plotwise
