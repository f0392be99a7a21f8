/*
 * Tests editing a route's points and its header, creating routes, the plan line of an airport, the
 * beacon range check and the list of beacon candidates. MakeRoute builds a calculated route whose
 * legs carry stored values, so each test can see which edits clear those values and FCalc. FailOn
 * adds a trigger that aborts a chosen statement; with it, each edit is shown to change everything
 * or nothing and to name the failing table in its message. The trigger always has the same name,
 * so a test drops it before adding the next one.
 */
#include "data/routeedit.h"

#include <QSqlQuery>
#include <functional>
#include <vector>

#include "calc/beaconrange.h"
#include "data/coords.h"
#include "data/statements.h"
#include "test_support.h"

namespace plotwise {
namespace {

// A route of points P1..Pn (numbered 1..n), calculated, each leg with stored values, and a
// statement made to fail on purpose by a trigger.
class RouteEditTest : public testing::DbFixture {
 protected:
  // Points P1..Pn lie on one parallel, with longitudes from E031 (i = 1) upward, and each takes
  // point number i.
  void MakeRoute(int points) {
    route_ = AddRouteRow("route");
    for (int i = 1; i <= points; ++i) {
      const qint64 punkt = AddPunkt(QStringLiteral("P%1").arg(i), "N55*00.00",
                                    QStringLiteral("E0%1*00.00").arg(30 + i), 10);
      punkts_.push_back(punkt);
      points_.push_back(AddPoint(route_, i, punkt));
    }
    // Every leg gets the same MPU, S and Dm so a test can count the legs whose values survived;
    // FCalc is then set to 1.
    Insert("UPDATE Points SET MPU = 90, S = -64, Dm = 12 WHERE Route = :r", {{":r", route_}});
    SetCalculated(true);
  }
  void SetCalculated(bool calculated) {
    Insert("UPDATE Routes SET FCalc = :f WHERE Code = :r",
           {{":f", calculated ? 1 : 0}, {":r", route_}});
  }
  bool Calculated() {
    return Value("SELECT FCalc FROM Routes WHERE Code = :r", {{":r", route_}}).toInt() != 0;
  }
  // The route's points in order: their point IDs and numbers.
  QStringList Ids() {
    QSqlQuery q(db_.Connection());
    EXPECT_TRUE(db_.Exec(q, sql::kQPPM, {{":route", route_}}, nullptr));
    QStringList ids;
    while (q.next()) ids << q.value(3).toString();
    return ids;
  }
  std::vector<int> Numbers() {
    QSqlQuery q(db_.Connection());
    EXPECT_TRUE(db_.Exec(q, sql::kQPPM, {{":route", route_}}, nullptr));
    std::vector<int> numbers;
    while (q.next()) numbers.push_back(q.value(0).toInt());
    return numbers;
  }
  void FailOn(const QString& event) {
    // BEFORE together with RAISE(ABORT) stops the matching statement with the text "forced
    // failure" before it changes anything. event has a form such as "UPDATE OF Number ON Points".
    Insert(QStringLiteral("CREATE TRIGGER ForcedFailure BEFORE %1 BEGIN "
                          "SELECT RAISE(ABORT, 'forced failure'); END")
               .arg(event),
           {});
  }
  qint64 AddBeaconInRange(const QString& id, const QString& lat, const QString& lon,
                          const QVariant& range, bool vor = false) {
    // ID and Name both get id, a null range is stored as NULL, and vor sets FVOR to 1.
    return Insert(
        "INSERT INTO RSBN (ID, Name, LAT, LON, FVOR, Range) VALUES (:id, :id, :lat, :lon, :v, :r)",
        {{":id", id}, {":lat", lat}, {":lon", lon}, {":v", vor ? 1 : 0}, {":r", range}});
  }

  Language language_;
  qint64 route_ = 0;
  std::vector<qint64> punkts_;
  std::vector<qint64> points_;
};

TEST_F(RouteEditTest, AddAfterTheFirstOfThreeInsertsNumberTwo) {
  MakeRoute(3);
  const qint64 extra = AddPunkt("NEW", "N56*00.00", "E032*00.00", 10);
  // Inserted after point 1, the new point takes number 2, and P2 and P3 move to 3 and 4.
  const EditOutcome outcome = AddRoutePoint(db_, language_, route_, 1, extra);
  ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
  EXPECT_EQ(Ids(), (QStringList{"P1", "NEW", "P2", "P3"}));
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Value("SELECT Number FROM Points WHERE Code = :c", {{":c", outcome.code}}).toInt(), 2);
  EXPECT_FALSE(Calculated());
}

TEST_F(RouteEditTest, AddToARouteWithoutPointsGivesPointOne) {
  route_ = AddRouteRow("empty");
  const qint64 punkt = AddPunkt("A", "N55*00.00", "E037*00.00", 10);
  // Inserted after number 0 on an empty route, the new point gets number 1.
  const EditOutcome outcome = AddRoutePoint(db_, language_, route_, 0, punkt);
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(Numbers(), (std::vector<int>{1}));
}

TEST_F(RouteEditTest, DeleteTheSecondOfThreeRenumbers) {
  MakeRoute(3);
  // Deleting number 2 moves P3 down from 3 to 2.
  const EditOutcome outcome = DeleteRoutePoint(db_, language_, route_, points_[1]);
  ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
  EXPECT_EQ(Ids(), (QStringList{"P1", "P3"}));
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2}));
  EXPECT_FALSE(Calculated());
}

TEST_F(RouteEditTest, EditsOfOtherRoutesLeaveThisOneAlone) {
  MakeRoute(3);
  const qint64 other = AddRouteRow("other");
  const qint64 punkt = AddPunkt("O", "N50*00.00", "E030*00.00", 5);
  AddPoint(other, 1, punkt);
  AddPoint(other, 2, punkt);
  ASSERT_TRUE(AddRoutePoint(db_, language_, other, 1, punkt).ok);
  // The delete still reports success, yet this route keeps its points.
  ASSERT_TRUE(DeleteRoutePoint(db_, language_, other, points_[1]).ok);  // not one of its points
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
  // Both edits named the other route, so this route's FCalc stays 1.
  EXPECT_TRUE(Calculated());
}

TEST_F(RouteEditTest, ChangeClearsTheLegAndTheCalculatedFlagEvenForTheSamePoint) {
  MakeRoute(3);
  const qint64 beacon = AddBeaconInRange("B", "N55*00.00", "E032*00.00", 300);
  Insert("UPDATE Points SET RSBN = :b WHERE Code = :c", {{":b", beacon}, {":c", points_[1]}});
  // The first pass picks the point that is already there and the second picks a new one; both have
  // to clear the leg.
  for (const qint64 punkt : {punkts_[1], AddPunkt("NEW", "N56*00.00", "E032*00.00", 10)}) {
    // The flag and the leg values are set again on each pass because the previous pass cleared
    // them.
    SetCalculated(true);
    Insert("UPDATE Points SET MPU = 90, S = -64, Dm = 12 WHERE Code = :c", {{":c", points_[1]}});
    const EditOutcome outcome = ChangeRoutePoint(db_, language_, route_, points_[1], punkt);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    QSqlQuery q(db_.Connection());
    ASSERT_TRUE(db_.Exec(q, "SELECT Punkt, MPU, S, RSBN, Dm FROM Points WHERE Code = :c",
                         {{":c", points_[1]}}, nullptr) &&
                q.next());
    EXPECT_EQ(q.value(0).toLongLong(), punkt);
    // Columns 1 to 4 are MPU, S, RSBN and Dm, and all of them are NULL after the change.
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(q.value(i).isNull()) << i;
    EXPECT_FALSE(Calculated()) << punkt;
  }
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
}

TEST_F(RouteEditTest, TheSameBeaconAgainKeepsTheRouteCalculated) {
  MakeRoute(3);
  const qint64 first = AddBeaconInRange("B1", "N55*00.00", "E032*00.00", 300);
  const qint64 second = AddBeaconInRange("B2", "N55*10.00", "E032*00.00", 300, true);
  struct Case {
    const char* what;
    qint64 before;  // 0 for none
    qint64 chosen;
    bool calculatedAfter;
  };
  const Case cases[] = {
      {"none to a beacon", 0, first, false},
      {"the same beacon again", first, first, true},
      {"another beacon", first, second, false},
  };
  for (const Case& c : cases) {
    Insert("UPDATE Points SET RSBN = :b WHERE Code = :c",
           {{":b", c.before == 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(c.before)},
            {":c", points_[0]}});
    SetCalculated(true);
    const EditOutcome outcome = SetPointBeacon(db_, language_, route_, points_[0], c.chosen);
    ASSERT_TRUE(outcome.ok) << c.what;
    EXPECT_EQ(Value("SELECT RSBN FROM Points WHERE Code = :c", {{":c", points_[0]}}).toLongLong(),
              c.chosen)
        << c.what;
    // Only choosing the beacon that is already stored leaves FCalc at 1.
    EXPECT_EQ(Calculated(), c.calculatedAfter) << c.what;
  }
}

TEST_F(RouteEditTest, DeletingTheCorrectionClearsTheCalculatedFlag) {
  MakeRoute(2);
  const qint64 beacon = AddBeaconInRange("B", "N55*00.00", "E032*00.00", 300);
  Insert("UPDATE Points SET RSBN = :b WHERE Code = :c", {{":b", beacon}, {":c", points_[0]}});
  ASSERT_TRUE(ClearPointBeacon(db_, language_, route_, points_[0]).ok);
  EXPECT_TRUE(Value("SELECT RSBN FROM Points WHERE Code = :c", {{":c", points_[0]}}).isNull());
  EXPECT_FALSE(Calculated());
}

// Each edit's statements fail together: whichever fails, the points keep their numbers 1..n,
// the leg values and FCalc stay as they were, and the box names the failing data set.
TEST_F(RouteEditTest, AFailedEditLeavesTheRouteAsItWas) {
  struct Case {
    const char* what;
    const char* trigger;
    std::function<EditOutcome()> edit;
    const char* box;
  };
  // Failures while renumbering, and the delete itself, are reported as query opening on Points;
  // writing a point is reported as saving on Points; the FCalc update is reported as saving on
  // Routes.
  const Case cases[] = {
      {"add, renumbering", "UPDATE OF Number ON Points",
       [this] { return AddRoutePoint(db_, language_, route_, 1, punkts_[2]); },
       "Error of query opening [Points]\r\nforced failure"},
      {"add, inserting", "INSERT ON Points",
       [this] { return AddRoutePoint(db_, language_, route_, 1, punkts_[2]); },
       "Error of saving record [Points]\r\nforced failure"},
      {"add, clearing FCalc", "UPDATE OF FCalc ON Routes",
       [this] { return AddRoutePoint(db_, language_, route_, 1, punkts_[2]); },
       "Error of saving record [Routes]\r\nforced failure"},
      {"delete, deleting", "DELETE ON Points",
       [this] { return DeleteRoutePoint(db_, language_, route_, points_[1]); },
       "Error of query opening [Points]\r\nforced failure"},
      {"delete, renumbering", "UPDATE OF Number ON Points",
       [this] { return DeleteRoutePoint(db_, language_, route_, points_[1]); },
       "Error of query opening [Points]\r\nforced failure"},
      {"change, clearing FCalc", "UPDATE OF FCalc ON Routes",
       [this] { return ChangeRoutePoint(db_, language_, route_, points_[1], punkts_[0]); },
       "Error of saving record [Routes]\r\nforced failure"},
      {"change, writing the point", "UPDATE OF Punkt ON Points",
       [this] { return ChangeRoutePoint(db_, language_, route_, points_[1], punkts_[0]); },
       "Error of saving record [Points]\r\nforced failure"},
      {"beacon", "UPDATE OF RSBN ON Points",
       [this] { return SetPointBeacon(db_, language_, route_, points_[1], 1); },
       "Error of query opening [Points]\r\nforced failure"},
      {"beacon, clearing FCalc", "UPDATE OF FCalc ON Routes",
       [this] { return ClearPointBeacon(db_, language_, route_, points_[1]); },
       "Error of saving record [Routes]\r\nforced failure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each pass deletes every point and builds a new route, so nothing from the previous pass
    // enters the counts; route_ then names the new route.
    Insert("DELETE FROM Points", {});
    punkts_.clear();
    points_.clear();
    MakeRoute(3);
    AddBeaconInRange("B", "N55*00.00", "E032*00.00", 300);
    FailOn(c.trigger);
    const EditOutcome outcome = c.edit();
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.startsWith(c.box)) << outcome.error.toStdString();
    EXPECT_EQ(Ids(), (QStringList{"P1", "P2", "P3"}));
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
    // All three legs have to keep the values MakeRoute gave them.
    EXPECT_EQ(Value("SELECT count(*) FROM Points WHERE MPU = 90 AND S = -64 AND Dm = 12").toInt(),
              3);
    EXPECT_TRUE(Calculated());
    // The trigger is dropped so the next pass can add its own under the same name.
    Insert("DROP TRIGGER ForcedFailure", {});
  }
}

TEST_F(RouteEditTest, HeaderKeepsBackquotesAndReportsAFailedSave) {
  MakeRoute(2);
  ASSERT_TRUE(SaveRouteHeader(db_, language_, route_, "Pilot's way", 10100).ok);
  EXPECT_EQ(Value("SELECT Name FROM Routes WHERE Code = :r", {{":r", route_}}).toString(),
            "Pilot`s way");
  EXPECT_EQ(Value("SELECT FL FROM Routes WHERE Code = :r", {{":r", route_}}).toInt(), 10100);
  EXPECT_TRUE(Calculated());  // the header is no leg value
  FailOn("UPDATE OF Name ON Routes");
  const EditOutcome outcome = SaveRouteHeader(db_, language_, route_, "Other", 8100);
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.error.startsWith("Error of saving record [Routes]\r\nforced failure"))
      << outcome.error.toStdString();
  // FL is unchanged too, so the failed save wrote neither field.
  EXPECT_EQ(Value("SELECT FL FROM Routes WHERE Code = :r", {{":r", route_}}).toInt(), 10100);
}

TEST(AirportPlanLineTest, IdentifierCoordinatesAndElevation) {
  struct Case {
    const char* lat;
    const char* lon;
    QVariant elevation;
    const char* line;
  };
  // Three-digit longitude degrees drop a leading zero (E061 gives E61, W000 gives W00, W118
  // stays). A space follows '*' and a quote follows the minutes. The elevation is signed, with six
  // integer digits and two decimals (-20.5 gives -000020.50), and a null elevation is written as
  // zero.
  const Case cases[] = {
      {"N57*20.00", "E061*55.00", 123, "XXXX, N57* 20.00', E61* 55.00', +000123.00"},
      {"N57*20.00", "E061*55.00", 0, "XXXX, N57* 20.00', E61* 55.00', +000000.00"},
      {"N57*20.00", "E061*55.00", QVariant(), "XXXX, N57* 20.00', E61* 55.00', +000000.00"},
      {"S33*56.50", "W118*24.25", -20.5, "XXXX, S33* 56.50', W118* 24.25', -000020.50"},
      {"N51*28.65", "W000*27.68", 25, "XXXX, N51* 28.65', W00* 27.68', +000025.00"},
  };
  for (const Case& c : cases) {
    // The Airport fields are code, ID, name, latitude, longitude and elevation; the name does not
    // appear in the line.
    EXPECT_EQ(AirportPlanLine({1, "XXXX", "X", c.lat, c.lon, c.elevation}).toStdString(), c.line);
  }
}

class RouteCreateTest : public RouteEditTest {
 protected:
  // Stores the airport as a Punkts row of type "Airport" and returns the same values as an
  // Airport.
  Airport MakeAirport(const QString& id, const QString& name, const QVariant& elevation) {
    const qint64 code = AddPunkt(id, "N57*20.00", "E061*55.00", 13, "Airport");
    Insert("UPDATE Punkts SET Name = :n, H = :h WHERE Code = :c",
           {{":n", name}, {":h", elevation}, {":c", code}});
    return {code, id, name, "N57*20.00", "E061*55.00", elevation};
  }
};

TEST_F(RouteCreateTest, CreatesTheRouteWithItsTwoEndPoints) {
  const Airport a = MakeAirport("XXXX", "Alpha", 123);
  const Airport b = MakeAirport("YYYY", "Bravo", 0);
  const EditOutcome outcome = CreateRouteBetween(db_, language_, a, b);
  ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
  route_ = outcome.code;
  QSqlQuery q(db_.Connection());
  ASSERT_TRUE(db_.Exec(q,
                       "SELECT Name, AP_V, AP_P, FCalc, Dep_ID, Dest_ID FROM Routes "
                       "WHERE Code = :r",
                       {{":r", route_}}, nullptr) &&
              q.next());
  // The name joins the two airport names with " - ", AP_V and AP_P take the end IDs, and Dep_ID
  // and Dest_ID hold each end's plan line.
  EXPECT_EQ(q.value(0).toString(), "Alpha - Bravo");
  EXPECT_EQ(q.value(1).toString(), "XXXX");
  EXPECT_EQ(q.value(2).toString(), "YYYY");
  EXPECT_EQ(q.value(3).toInt(), 0);
  EXPECT_EQ(q.value(4).toString(), "XXXX, N57* 20.00', E61* 55.00', +000123.00");
  EXPECT_EQ(q.value(5).toString(), "YYYY, N57* 20.00', E61* 55.00', +000000.00");
  EXPECT_EQ(Ids(), (QStringList{"XXXX", "YYYY"}));
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2}));
}

TEST_F(RouteCreateTest, TheSameAirportTwiceGivesTwoRoutesOfOneName) {
  const Airport a = MakeAirport("XXXX", "Alpha", QVariant());
  ASSERT_TRUE(CreateRouteBetween(db_, language_, a, a).ok);
  // One airport can be both ends and names can repeat: this gives two routes of two points each.
  ASSERT_TRUE(CreateRouteBetween(db_, language_, a, a).ok);
  EXPECT_EQ(Value("SELECT count(*) FROM Routes WHERE Name = 'Alpha - Alpha'").toInt(), 2);
  EXPECT_EQ(Value("SELECT count(*) FROM Points").toInt(), 4);
  EXPECT_EQ(Value("SELECT Dep_ID FROM Routes").toString(),
            "XXXX, N57* 20.00', E61* 55.00', +000000.00");
}

TEST_F(RouteCreateTest, AFailureLeavesNoRouteBehind) {
  const Airport a = MakeAirport("XXXX", "Alpha", 1);
  const Airport b = MakeAirport("YYYY", "Bravo", 2);
  for (const char* trigger : {"INSERT ON Routes", "INSERT ON Points"}) {
    FailOn(trigger);
    const EditOutcome outcome = CreateRouteBetween(db_, language_, a, b);
    EXPECT_FALSE(outcome.ok) << trigger;
    // Even when the Points insert fails, the message names Routes.
    EXPECT_TRUE(outcome.error.startsWith("Error of saving record [Routes]\r\nforced failure"))
        << outcome.error.toStdString();
    // Neither failure leaves a route row behind, so the route and its points are written together.
    EXPECT_EQ(Value("SELECT count(*) FROM Routes").toInt(), 0) << trigger;
    EXPECT_EQ(Value("SELECT count(*) FROM Points").toInt(), 0) << trigger;
    Insert("DROP TRIGGER ForcedFailure", {});
  }
}

// Along one meridian a minute of latitude is 1.852 km: N10*00.00 to N14*10.00 is 463 km.
TEST(BeaconRangeTest, ABeaconReachesAsFarAsItsRange) {
  // Both points lie on E020, so the distance is 250 minutes of latitude: 250 × 1.852 = 463.0 km.
  const GeoPoint position{CoordTextToRadians("N10*00.00"), CoordTextToRadians("E020*00.00")};
  const GeoPoint beacon{CoordTextToRadians("N14*10.00"), CoordTextToRadians("E020*00.00")};
  EXPECT_FALSE(DistanceWithinRange(position, beacon, 462.9));
  // On success the result holds the distance itself.
  const auto within = DistanceWithinRange(position, beacon, 463.1);
  ASSERT_TRUE(within);
  EXPECT_NEAR(*within, 463.0, 1e-6);
  EXPECT_TRUE(DistanceWithinRange(position, position, 1));  // at the beacon itself
}

TEST_F(RouteEditTest, CandidatesAreTheBeaconsInRangeNearestFirst) {
  const GeoPoint position{CoordTextToRadians("N10*00.00"), CoordTextToRadians("E020*00.00")};
  // In range, since 463 km is less than 464.
  const qint64 far = AddBeaconInRange("FAR", "N14*10.00", "E020*00.00", 464);  // 463 km
  // Out of range, since 463 km is more than 462.
  AddBeaconInRange("OUT", "N14*10.00", "E020*00.00", 462);
  // 30.03 minutes × 1.852 = 55.61556 km, which is within 100.
  const qint64 near = AddBeaconInRange("NEAR", "N10*30.03", "E020*00.00", 100, true);  // 55.6
  // Without a range it is left out, even though it sits at the position.
  AddBeaconInRange("NORANGE", "N10*00.00", "E020*00.00", QVariant());
  // A latitude that cannot be read is left out without failing the call.
  AddBeaconInRange("BROKEN", "somewhere", "E020*00.00", 999);
  Insert("INSERT INTO RSBNSelect (RSBN, L) VALUES (99, 1)", {});  // the last choice's list
  QString error;
  // The call returns how many candidates it wrote: only NEAR and FAR.
  ASSERT_EQ(FillBeaconCandidates(db_, language_, position, &error), 2) << error.toStdString();
  QSqlQuery q(db_.Connection());
  ASSERT_TRUE(db_.Exec(q, sql::kQM, {}, nullptr));
  std::vector<std::pair<qint64, double>> rows;
  while (q.next()) rows.emplace_back(q.value("RSBN").toLongLong(), q.value("L").toDouble());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].first, near);
  EXPECT_DOUBLE_EQ(rows[0].second, 55.6);  // 55.6 km and a little: rounded to 0.1
  EXPECT_EQ(rows[1].first, far);
  EXPECT_DOUBLE_EQ(rows[1].second, 463.0);
  // The list from the last choice is replaced, not added to.
  EXPECT_EQ(Value("SELECT count(*) FROM RSBNSelect WHERE RSBN = 99").toInt(), 0);
}

TEST_F(RouteEditTest, AFailedCandidateListKeepsTheLastOne) {
  const GeoPoint position{CoordTextToRadians("N10*00.00"), CoordTextToRadians("E020*00.00")};
  AddBeaconInRange("NEAR", "N10*10.00", "E020*00.00", 100);
  Insert("INSERT INTO RSBNSelect (RSBN, L) VALUES (99, 1)", {});
  struct Case {
    const char* trigger;
    const char* box;
  };
  // A failed delete is reported as clearing and a failed insert as query opening, both on
  // RSBNSelect.
  const Case cases[] = {
      {"DELETE ON RSBNSelect", "Error of clearing [RSBNSelect]\r\nforced failure"},
      {"INSERT ON RSBNSelect", "Error of query opening [RSBNSelect]\r\nforced failure"},
  };
  for (const Case& c : cases) {
    FailOn(c.trigger);
    QString error;
    // -1 marks a failure, with the message in error.
    EXPECT_EQ(FillBeaconCandidates(db_, language_, position, &error), -1);
    EXPECT_TRUE(error.startsWith(c.box)) << error.toStdString();
    // Row 99 is still the only row, so even an insert that fails after the delete leaves the old
    // list in place.
    EXPECT_EQ(Value("SELECT group_concat(RSBN) FROM RSBNSelect").toString(), "99");
    Insert("DROP TRIGGER ForcedFailure", {});
  }
}

}  // namespace
}  // namespace plotwise
