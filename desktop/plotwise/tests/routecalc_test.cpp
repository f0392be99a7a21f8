/*
 * These tests build routes in the fixture's database, run CalculateRoute, and compare each stored
 * figure with values computed by the independent oracle functions, within half a tenth. They also
 * check the progress callback, and show that a cancel or a failed write rolls back every row. They
 * check that routes with fewer than two points, a missing variation or a variation out of range
 * are refused, and that a language file can supply the messages. A last group covers the runway
 * offsets from a correction beacon. MakeRoute appends to pointCodes_ in route order and PointRow
 * indexes into it, so a test that builds more than one route clears pointCodes_ first.
 */
#include "calc/routecalc.h"

#include <QSqlRecord>
#include <cmath>
#include <vector>

#include "calc/geometry.h"
#include "data/coords.h"
#include "oracle.h"
#include "test_support.h"

namespace plotwise {
namespace {

using testing::AngleDiff;
using testing::OracleInverse;
using testing::OracleTurn;
using testing::To360;

// A tenth-rounded stored value may differ from the exact one by half a tenth.
constexpr double kTenth = 0.05 + 1e-9;

// A route point as the tests enter it: identifier, latitude and longitude in the database's
// coordinate text, and the variation in degrees.
struct P {
  const char* id;
  const char* lat;
  const char* lon;
  double ms;
};

// The oracle functions take degrees, while the coordinate parser gives radians.
double Deg(const char* text) { return CoordTextToRadians(text) / kRadiansPerDegree; }

// The convergence as the route uses it: the great circle's own turn from a to b.
double OracleConvergence(const P& a, const P& b) {
  // Points with identical text give 0 without calling the oracle. That is the case for the first
  // leg, where the departure is compared with itself.
  if (std::string(a.lat) == b.lat && std::string(a.lon) == b.lon) return 0;
  return OracleTurn(Deg(a.lat), Deg(a.lon), Deg(b.lat), Deg(b.lon));
}

class RouteCalcTest : public testing::DbFixture {
 protected:
  // Points are numbered from 1. A point gets beacons[i] when one is given, and null otherwise.
  qint64 MakeRoute(const std::vector<P>& points, const std::vector<QVariant>& beacons = {}) {
    const qint64 route = AddRouteRow("test");
    for (size_t i = 0; i < points.size(); ++i) {
      const qint64 punkt = AddPunkt(points[i].id, points[i].lat, points[i].lon, points[i].ms);
      pointCodes_.push_back(AddPoint(route, static_cast<int>(i + 1), punkt,
                                     i < beacons.size() ? beacons[i] : QVariant()));
    }
    return route;
  }

  // EXPECT rather than ASSERT: a missing row fails the test, and the empty record that comes back
  // makes the later checks fail too.
  QSqlRecord PointRow(size_t index) {
    QSqlQuery query(db_.Connection());
    EXPECT_TRUE(db_.Exec(query, "SELECT * FROM Points WHERE Code = :c",
                         {{":c", pointCodes_[index]}}, nullptr));
    EXPECT_TRUE(query.next());
    return query.record();
  }

  QSqlRecord RouteRow(qint64 route) {
    QSqlQuery query(db_.Connection());
    EXPECT_TRUE(db_.Exec(query, "SELECT * FROM Routes WHERE Code = :c", {{":c", route}}, nullptr));
    EXPECT_TRUE(query.next());
    return query.record();
  }

  Language english_;
  std::vector<qint64> pointCodes_;
};

// Moscow Sheremetyevo to St Petersburg Pulkovo by two turning points, a beacon on the middle leg.
const std::vector<P> kRoute = {
    {"UUEE", "N55*58.40", "E037*24.90", 11.0},
    {"P1", "N57*00.00", "E035*00.00", 10.5},
    {"P2", "N58*30.00", "E032*00.00", 10.0},
    {"ULLI", "N59*48.00", "E030*15.80", 10.0},
};
const P kBeacon = {"M", "N57*30.00", "E034*00.00", 0};
constexpr double kBeaconAngle = 3.0;

TEST_F(RouteCalcTest, LegsMatchIndependentGreatCircleValues) {
  const qint64 beacon = AddBeacon("M", kBeacon.lat, kBeacon.lon, kBeaconAngle);
  const qint64 route = MakeRoute(kRoute, {QVariant(), beacon});
  std::vector<std::pair<int, int>> steps;
  // The callback returns true so the calculation runs on. It is called once per leg: 4 points make
  // 3 legs, reported as 1..3 of 3.
  const CalcOutcome outcome = CalculateRoute(db_, english_, route, [&](int done, int total) {
    steps.push_back({done, total});
    return true;
  });
  ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

  const P& dep = kRoute.front();
  const P& dest = kRoute.back();
  // The fork is the convergence from departure to destination, less the change in variation
  // between them.
  const double fork = OracleConvergence(dep, dest) - (dest.ms - dep.ms);
  double flown = 0;
  std::vector<double> ozV, ozP;
  for (size_t i = 0; i + 1 < kRoute.size(); ++i) {
    SCOPED_TRACE(kRoute[i].id);
    const P& a = kRoute[i];
    const P& b = kRoute[i + 1];
    const auto inv = OracleInverse(Deg(a.lat), Deg(a.lon), Deg(b.lat), Deg(b.lon));
    const double ipu = inv.course1;
    // The magnetic course is the true course less the variation at the leg's start, brought into
    // 0..360.
    const double mpu = To360(ipu - a.ms);
    // On the first leg a is the departure, so pv is 0 and pp is -fork.
    const double pv = OracleConvergence(dep, a) - (a.ms - dep.ms);
    const double pp = pv - fork;
    const QSqlRecord row = PointRow(i);
    // S is stored negative, as distance still to go, and Sp is the distance flown before the leg
    // starts.
    EXPECT_NEAR(row.value("S").toDouble(), -inv.km, kTenth);
    EXPECT_NEAR(row.value("Sp").toDouble(), flown, kTenth);
    EXPECT_NEAR(AngleDiff(row.value("IPU").toDouble(), ipu), 0, kTenth);
    EXPECT_NEAR(AngleDiff(row.value("MPU").toDouble(), mpu), 0, kTenth);
    EXPECT_NEAR(row.value("P_V").toDouble(), pv, kTenth);
    EXPECT_NEAR(row.value("P_P").toDouble(), pp, kTenth);
    EXPECT_NEAR(AngleDiff(row.value("OZMPU_V").toDouble(), mpu - pv), 0, 2 * kTenth);
    EXPECT_NEAR(AngleDiff(row.value("OZMPU_P").toDouble(), mpu - pp), 0, 2 * kTenth);
    ozV.push_back(row.value("OZMPU_V").toDouble());
    ozP.push_back(row.value("OZMPU_P").toDouble());
    // Every stored figure is a whole number of tenths.
    for (const char* column : {"S", "Sp", "IPU", "MPU", "P_V", "P_P", "OZMPU_V", "OZMPU_P"}) {
      // Ten times a stored figure must be a whole number within 1e-6, for example 111.1 gives
      // 1111.
      const double v = row.value(column).toDouble() * 10;
      EXPECT_NEAR(v, std::round(v), 1e-6) << column;
    }
    // Only the second point has a beacon, so only its leg gets beacon figures.
    if (i == 1) {
      const P& m = kBeacon;
      const auto bm = OracleInverse(Deg(b.lat), Deg(b.lon), Deg(m.lat), Deg(m.lon));
      const auto mb = OracleInverse(Deg(m.lat), Deg(m.lon), Deg(b.lat), Deg(b.lon));
      const double cb = OracleConvergence(b, m);
      const double ca = OracleConvergence(a, m);
      // The angle from the leg's map direction (ca + ipu) to the bearing of the beacon from b,
      // corrected by the convergence at b. Sm and Zm are the distance b-m resolved along and
      // across that direction.
      const double theta = (bm.course1 - (ca + ipu) + cb) * kRadiansPerDegree;
      EXPECT_NEAR(row.value("UKm").toDouble(), ca + ipu - kBeaconAngle, kTenth);
      EXPECT_NEAR(row.value("Sm").toDouble(), bm.km * std::cos(theta), kTenth);
      EXPECT_NEAR(row.value("Zm").toDouble(), bm.km * std::sin(theta), kTenth);
      EXPECT_NEAR(row.value("Dm").toDouble(), mb.km, kTenth);
      EXPECT_NEAR(AngleDiff(row.value("Am").toDouble(), mb.course1), 0, kTenth);
    } else {
      // Legs without a beacon leave every beacon column null.
      for (const char* column : {"Sm", "Zm", "UKm", "Am", "Dm"}) {
        EXPECT_TRUE(row.value(column).isNull()) << column;
      }
    }
    flown += inv.km;
  }
  // The last point starts no leg: only Sp, the whole distance, is filled in.
  const QSqlRecord last = PointRow(kRoute.size() - 1);
  EXPECT_NEAR(last.value("Sp").toDouble(), flown, kTenth);
  for (const char* column :
       {"S", "IPU", "MPU", "P_V", "P_P", "OZMPU_V", "OZMPU_P", "Sm", "Dm", "LUR"}) {
    EXPECT_TRUE(last.value(column).isNull()) << column;
  }
  const QSqlRecord r = RouteRow(route);
  EXPECT_NEAR(r.value("S").toDouble(), flown, kTenth);
  EXPECT_NEAR(r.value("Vilka").toDouble(), fork, kTenth);
  EXPECT_EQ(r.value("FCalc").toInt(), 1);
  // Turn anticipation on the first two points from the stored tracks; the last leg has none.
  for (size_t i = 0; i + 2 < kRoute.size(); ++i) {
    // A point's LUR comes from its own OZMPU_V and the next leg's OZMPU_P. With 4 points this
    // checks indices 0 and 1.
    EXPECT_EQ(PointRow(i).value("LUR").toInt(), TurnAnticipationKm(ozV[i], ozP[i + 1]));
  }
  // Index 2 starts the last leg, which has no turn after it.
  EXPECT_TRUE(PointRow(kRoute.size() - 2).value("LUR").isNull());
}

TEST_F(RouteCalcTest, SameMeridianFigures) {
  struct Case {
    P from, to;
    double ipu;
  };
  const Case cases[] = {
      {{"A", "N50*00.00", "E030*00.00", 0}, {"B", "N51*00.00", "E030*00.00", 0}, 360.0},
      {{"A", "N51*00.00", "E030*00.00", 0}, {"B", "N50*00.00", "E030*00.00", 0}, 180.0},
  };
  for (const Case& c : cases) {
    // MakeRoute appends, so without the clear PointRow(0) would return the previous route's first
    // point.
    pointCodes_.clear();
    const qint64 route = MakeRoute({c.from, c.to});
    ASSERT_TRUE(CalculateRoute(db_, english_, route).ok);
    const QSqlRecord first = PointRow(0);
    // Due north is stored as 360, not 0. Due south is 180.
    EXPECT_DOUBLE_EQ(first.value("IPU").toDouble(), c.ipu);
    EXPECT_DOUBLE_EQ(first.value("S").toDouble(), -111.1);  // 60 minutes of 1.852 km
    EXPECT_TRUE(first.value("LUR").isNull());  // two points: no turn, the only leg's LUR Null
    EXPECT_DOUBLE_EQ(PointRow(1).value("Sp").toDouble(), 111.1);
    EXPECT_DOUBLE_EQ(RouteRow(route).value("S").toDouble(), 111.1);
    // Both points lie on one meridian with equal variation, so there is no convergence and no
    // fork.
    EXPECT_NEAR(RouteRow(route).value("Vilka").toDouble(), 0.0, 1e-9);
  }
}

TEST_F(RouteCalcTest, WestboundLegAndBeaconWithoutAngle) {
  const qint64 beacon =
      AddBeacon("M", "N55*30.00", "E033*00.00", QVariant(QMetaType(QMetaType::Double)));
  const qint64 route = MakeRoute(
      {{"A", "N55*00.00", "E037*00.00", 10}, {"B", "N55*30.00", "E030*00.00", 9}}, {beacon});
  ASSERT_TRUE(CalculateRoute(db_, english_, route).ok);
  const QSqlRecord row = PointRow(0);
  // The route goes west from E037 to E030, so the true course falls between 180 and 360.
  EXPECT_GT(row.value("IPU").toDouble(), 180);
  EXPECT_LT(row.value("IPU").toDouble(), 360);
  // Without an orientation angle the map angle is the convergence plus the true course.
  const double ca =
      ConvergenceAngle(CoordTextToRadians("N55*00.00"), CoordTextToRadians("E037*00.00"),
                       CoordTextToRadians("N55*30.00"), CoordTextToRadians("E033*00.00"));
  const double ipu =
      InitialCourse(CoordTextToRadians("N55*00.00"), CoordTextToRadians("E037*00.00"),
                    CoordTextToRadians("N55*30.00"), CoordTextToRadians("E030*00.00"));
  // Equality is exact, because the stored value is the same rounding of the same two functions.
  EXPECT_DOUBLE_EQ(row.value("UKm").toDouble(), RoundTenth(ca + ipu));
}

TEST_F(RouteCalcTest, FewerThanTwoPointsWritesNothing) {
  // A route row with no points gets the English message.
  const qint64 empty = AddRouteRow("empty");
  CalcOutcome outcome = CalculateRoute(db_, english_, empty);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, "Route must contain not less two points!");
  const qint64 single = MakeRoute({kRoute.front()});
  outcome = CalculateRoute(db_, english_, single);
  EXPECT_FALSE(outcome.ok);
  // A single point fails as well, writes no Sp and leaves FCalc at 0.
  EXPECT_TRUE(PointRow(0).value("Sp").isNull());
  EXPECT_EQ(RouteRow(single).value("FCalc").toInt(), 0);
}

// A calculation stopped anywhere, by a cancel or by a point gone from under it, leaves every row
// of the route as it was before, also when the route had been calculated with other figures.
TEST_F(RouteCalcTest, CancelOrFailureLeavesTheRouteAsItWas) {
  const qint64 beacon = AddBeacon("M", kBeacon.lat, kBeacon.lon, kBeaconAngle);
  const qint64 route = MakeRoute(kRoute, {QVariant(), beacon});
  ASSERT_TRUE(CalculateRoute(db_, english_, route).ok);
  // Figures of an earlier calculation, to show that nothing of the new one is kept.
  Insert("UPDATE Punkts SET MS = MS + 5", {});
  // A snapshot of every column of every Points and Routes row, as text.
  auto rows = [&] {
    QStringList all;
    QSqlQuery q(db_.Connection());
    EXPECT_TRUE(q.exec("SELECT * FROM Points ORDER BY Code"));
    while (q.next()) {
      QStringList row;
      for (int i = 0; i < q.record().count(); ++i) row << q.value(i).toString();
      all << row.join(u'|');
    }
    EXPECT_TRUE(q.exec("SELECT * FROM Routes ORDER BY Code"));
    while (q.next()) {
      QStringList row;
      for (int i = 0; i < q.record().count(); ++i) row << q.value(i).toString();
      all << row.join(u'|');
    }
    return all;
  };
  const QStringList before = rows();
  for (int stopAt = 1; stopAt <= 3; ++stopAt) {
    SCOPED_TRACE(stopAt);
    int calls = 0;
    // The callback returns false when done reaches stopAt. calls == stopAt shows that no leg is
    // reported after the refusal.
    const CalcOutcome outcome = CalculateRoute(db_, english_, route, [&](int done, int) {
      ++calls;
      return done < stopAt;
    });
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.cancelled);
    // A cancel is not an error, so the message stays empty.
    EXPECT_TRUE(outcome.error.isEmpty());
    EXPECT_EQ(calls, stopAt);
    EXPECT_EQ(rows(), before);
  }
  // A write that fails at the third leg: the two legs before it are not kept either.
  Insert(QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE OF IPU ON Points WHEN OLD.Code = %1 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END")
             .arg(pointCodes_[2]),
         {});
  const CalcOutcome failed = CalculateRoute(db_, english_, route);
  EXPECT_FALSE(failed.ok);
  EXPECT_FALSE(failed.cancelled);
  EXPECT_TRUE(failed.error.contains("refused")) << failed.error.toStdString();
  EXPECT_EQ(rows(), before);
}

TEST_F(RouteCalcTest, PointWithoutVariationStopsAndKeepsTheFlag) {
  const qint64 route = MakeRoute(kRoute);
  // With P2 lacking a variation, the route is left marked as not calculated and its S stays null.
  Insert("UPDATE Punkts SET MS = NULL WHERE ID = 'P2'", {});
  const CalcOutcome outcome = CalculateRoute(db_, english_, route);
  EXPECT_FALSE(outcome.ok);
  EXPECT_FALSE(outcome.error.isEmpty());
  EXPECT_EQ(RouteRow(route).value("FCalc").toInt(), 0);
  EXPECT_TRUE(RouteRow(route).value("S").isNull());
}

// Hobart to Christchurch: south of the equator the fork takes the sign the heading system gives
// the convergence.
TEST_F(RouteCalcTest, SouthernRouteForkHasTheSignOfTheLatitude) {
  const std::vector<P> route = {{"YMHB", "S42*50.20", "E147*30.60", 14.0},
                                {"NZCH", "S43*29.40", "E172*31.90", 24.0}};
  const qint64 code = MakeRoute(route);
  ASSERT_TRUE(CalculateRoute(db_, english_, code).ok);
  const double convergence = OracleConvergence(route[0], route[1]);
  // The convergence here is below -17. The fork is that value less the rise in variation, 24 - 14
  // = 10.
  EXPECT_LT(convergence, -17);
  EXPECT_NEAR(RouteRow(code).value("Vilka").toDouble(), convergence - 10.0, kTenth);
}

// A variation outside -180..180 is refused before anything is computed from it, wherever the
// point stands in the route.
TEST_F(RouteCalcTest, VariationOutsideItsRangeIsRefused) {
  struct Case {
    double ms;
    bool accepted;
  };
  // Exactly ±180 is accepted. Anything beyond, up to very large magnitudes, is refused.
  const Case cases[] = {{180.0, true},   {-180.0, true}, {180.1, false},
                        {-180.1, false}, {1e12, false},  {-1e17, false}};
  for (const Case& c : cases) {
    for (size_t at = 0; at < 3; ++at) {
      SCOPED_TRACE(::testing::Message() << c.ms << " at point " << at);
      // Each refused value is tried at the first, middle and last point of a three-point route.
      std::vector<P> points = {kRoute[0], kRoute[1], kRoute[3]};
      points[at].ms = c.ms;
      pointCodes_.clear();
      const qint64 route = MakeRoute(points);
      const CalcOutcome outcome = CalculateRoute(db_, english_, route);
      EXPECT_EQ(outcome.ok, c.accepted) << outcome.error.toStdString();
      if (!c.accepted) {
        EXPECT_TRUE(outcome.error.contains("variation")) << outcome.error.toStdString();
        EXPECT_EQ(RouteRow(route).value("FCalc").toInt(), 0);
      }
    }
  }
}

TEST_F(RouteCalcTest, LanguageFileSuppliesTheMessage) {
  ASSERT_TRUE(testing::WriteFile(dir_.filePath("x.lng"),
                                 "[PHRASES]\nRouteMustContainNotLessTwoPoints=Too short\n"));
  const qint64 route = AddRouteRow("empty");
  // "!" is added to the phrase from the language file, so "Too short" comes back as "Too short!".
  EXPECT_EQ(CalculateRoute(db_, Language(dir_.path(), "x.lng"), route).error, "Too short!");
}

class RunwayOffsetsTest : public testing::DbFixture {};

TEST_F(RunwayOffsetsTest, OffsetsAgainstIndependentValues) {
  // Threshold of a runway with magnetic course 245 and variation 11; beacon 2 km off.
  const GeoPoint threshold{CoordTextToRadians("N55*58.90"), CoordTextToRadians("E037*26.00")};
  const CorrectionBeacon beacon{{CoordTextToRadians("N55*59.50"), CoordTextToRadians("E037*24.50")},
                                7.0};
  const RunwayOffsets o = ComputeRunwayOffsets(threshold, 245, 11, beacon);
  // The true runway course is the magnetic course plus the variation: 245 + 11 = 256.
  EXPECT_DOUBLE_EQ(o.izpu, 256);
  const auto inv = OracleInverse(
      threshold.lat / kRadiansPerDegree, threshold.lon / kRadiansPerDegree,
      beacon.position.lat / kRadiansPerDegree, beacon.position.lon / kRadiansPerDegree);
  // The bearing from the threshold to the beacon, less the beacon angle 7 and the true course 256,
  // gives the direction that resolves the distance into Sm along the runway and Zm across it.
  const double r = (inv.course1 - 7.0 - 256) * kRadiansPerDegree;
  EXPECT_NEAR(o.sm, inv.km * std::cos(r), kTenth);
  EXPECT_NEAR(o.zm, inv.km * std::sin(r), kTenth);
}

TEST_F(RunwayOffsetsTest, BearingEqualToBeaconAngleStillTurnsByTheRunwayCourse) {
  const GeoPoint threshold{CoordTextToRadians("N55*58.90"), CoordTextToRadians("E037*26.00")};
  const GeoPoint m{CoordTextToRadians("N56*02.00"), CoordTextToRadians("E037*30.00")};
  const double bearing = InitialCourse(threshold.lat, threshold.lon, m.lat, m.lon);
  const double d = GreatCircleDistanceKm(threshold.lat, threshold.lon, m.lat, m.lon);
  // The beacon angle equals the bearing, so they cancel. The rotation is then only by -(60 + 10) =
  // -70 degrees.
  const RunwayOffsets o = ComputeRunwayOffsets(threshold, 60, 10, {m, bearing});
  const double r = Normalize360Once(-70.0) * kRadiansPerDegree;
  EXPECT_DOUBLE_EQ(o.sm, RoundTenth(d * std::cos(r)));
  EXPECT_DOUBLE_EQ(o.zm, RoundTenth(d * std::sin(r)));
  EXPECT_NE(o.zm, 0);  // not as if the runway pointed at the beacon
}

TEST_F(RunwayOffsetsTest, StoresOffsetsInTheRunwayRow) {
  const qint64 beacon = AddBeacon("M", "N55*59.50", "E037*24.50", 7.0);
  const qint64 ap = AddPunkt("UUEE", "N55*58.40", "E037*24.90", 11, "Airport");
  // The beacon is tied to the airport point through its RSBN column.
  Insert("UPDATE Punkts SET RSBN = :b WHERE Code = :c", {{":b", beacon}, {":c", ap}});
  const qint64 runway = Insert(
      "INSERT INTO Runways (AP, Runway, FT, TLat, TLon, TMCourse, TMS) "
      "VALUES (:ap, '24L', 1, 'N55*58.90', 'E037*26.00', 245, 11)",
      {{":ap", ap}});
  const Language english;
  QString error;
  // A runway with FT = 1 and threshold data counts as ready.
  EXPECT_TRUE(RunwayReadyForOffsets(db_, english, runway, &error));
  EXPECT_EQ(RunwayBeaconOffsets(db_, english, runway, beacon, &error),
            RunwayOffsetsResult::kStored);
  const RunwayOffsets expected = ComputeRunwayOffsets(
      {CoordTextToRadians("N55*58.90"), CoordTextToRadians("E037*26.00")}, 245, 11,
      {{CoordTextToRadians("N55*59.50"), CoordTextToRadians("E037*24.50")}, 7.0});
  EXPECT_DOUBLE_EQ(Value("SELECT Sm_P FROM Runways WHERE Code = :c", {{":c", runway}}).toDouble(),
                   expected.sm);
  EXPECT_DOUBLE_EQ(Value("SELECT Zm_P FROM Runways WHERE Code = :c", {{":c", runway}}).toDouble(),
                   expected.zm);
  // beacon + 100 is a code that does not exist in this database, so that lookup is reported as not
  // found.
  EXPECT_EQ(RunwayBeaconOffsets(db_, english, runway, beacon + 100, &error),
            RunwayOffsetsResult::kBeaconNotFound);
  // With FT set to 0, the same runway is no longer ready for offsets.
  Insert("UPDATE Runways SET FT = 0 WHERE Code = :c", {{":c", runway}});
  EXPECT_FALSE(RunwayReadyForOffsets(db_, english, runway, &error));
}

}  // namespace
}  // namespace plotwise
