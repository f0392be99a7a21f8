/*
 * Tests saving and deleting points against the fixture's database: duplicates, refused inputs with
 * their error text and focus field, how the variation is rounded, which routes lose their
 * calculated flag, runways dropped when the type changes, and deletes or saves that a trigger
 * makes fail. SetUp writes a uniform variation grid, and Input points every input at it. EditOf
 * reads a stored row back into an input carrying its code, so SavePoint edits that row rather than
 * adding one. RouteThrough, FailOn and Count set up and inspect the database around those calls.
 */
#include "data/pointdb.h"

#include <QSqlQuery>

#include "test_support.h"

namespace plotwise {
namespace {

// A variation grid of 10.0 degrees everywhere, a route through a point P1 (calculated), and a
// statement made to fail on purpose by a trigger.
class PointDbTest : public testing::DbFixture {
 protected:
  void SetUp() override {
    DbFixture::SetUp();
    gridPath_ = dir_.filePath("magdec.bgl");
    // Every cell of the grid holds the same value. Any point saved without a hand variation
    // therefore gets that variation.
    ASSERT_TRUE(testing::WriteFile(gridPath_, testing::MagVarGrid([](int, int) {
                                     return static_cast<qint16>(1820);  // 9.997 degrees
                                   })));
  }
  // The name is set to the identifier. The hemisphere fields stay at their defaults, since the
  // coordinates are passed without a hemisphere letter.
  PointInput Input(const QString& type, const QString& id, const QString& lat, const QString& lon) {
    PointInput input;
    input.type = type;
    input.id = id;
    input.name = id;
    input.lat = lat;
    input.lon = lon;
    input.magVarPath = gridPath_;
    return input;
  }
  // Input for an edit of the stored point, as the editor shows it.
  PointInput EditOf(qint64 code) {
    // The stored LAT and LON begin with their hemisphere letter, so each is split into that letter
    // and the rest. MS counts as a hand variation only where FHMS is nonzero. Otherwise the save
    // reads the grid again.
    QSqlQuery q(db_.Connection());
    EXPECT_TRUE(db_.Exec(q, "SELECT Type, ID, LAT, LON, MS, FHMS FROM Punkts WHERE Code = :c",
                         {{":c", code}}, nullptr));
    EXPECT_TRUE(q.next());
    PointInput input = Input(q.value(0).toString(), q.value(1).toString(),
                             q.value(2).toString().mid(1), q.value(3).toString().mid(1));
    input.ns = q.value(2).toString().left(1);
    input.ew = q.value(3).toString().left(1);
    if (q.value(5).toInt() != 0) input.handVariation = q.value(4).toDouble();
    input.code = code;
    return input;
  }
  qint64 RouteThrough(const QString& name, qint64 punkt) {
    const qint64 route = AddRouteRow(name);
    AddPoint(route, 1, punkt);
    // FCalc is set to 1 here so that a test can see whether a save cleared it.
    Insert("UPDATE Routes SET FCalc = 1 WHERE Code = :r", {{":r", route}});
    return route;
  }
  bool Calculated(qint64 route) {
    return Value("SELECT FCalc FROM Routes WHERE Code = :r", {{":r", route}}).toInt() != 0;
  }
  int Count(const QString& table) {
    return Value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
  }
  void FailOn(const QString& event) {
    // The trigger is always called ForcedFailure, so a test must drop it before calling FailOn
    // again. SQLite refuses to create a second trigger with the same name.
    Insert(QStringLiteral("CREATE TRIGGER ForcedFailure BEFORE %1 BEGIN "
                          "SELECT RAISE(ABORT, 'forced failure'); END")
               .arg(event),
           {});
  }
  void AddRunway(qint64 airport) {
    Insert("INSERT INTO Runways (AP, Runway) VALUES (:ap, '09')", {{":ap", airport}});
  }

  Language language_;
  QString gridPath_;
};

TEST_F(PointDbTest, DuplicatesCompareTypeExceptForIntersections) {
  // The two stored points are NDB AB at 55/37 and VOR CD at 56/38.
  const qint64 ndb = AddPunkt("AB", "N55*00.00", "E037*00.00", 10, "NDB");
  AddPunkt("CD", "N56*00.00", "E038*00.00", 10, "VOR");
  struct Case {
    const char* type;
    const char* id;
    const char* lat;
    const char* lon;
    bool accepted;
  } cases[] = {
      {"Intersection", "AB", "55*00.00", "037*00.00", false},  // type not compared
      {"Intersection", "ab", "55*00.00", "037*00.00", false},  // identifier stored upper case
      {"NDB", "AB", "55*00.00", "037*00.00", false},
      {"NDB", "CD", "56*00.00", "038*00.00", true},  // a VOR's identifier and coordinates
      {"Airport", "AB", "55*00.00", "037*00.01", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.id + " " + c.lon);
    const PointSaveOutcome outcome = SavePoint(db_, language_, Input(c.type, c.id, c.lat, c.lon));
    EXPECT_EQ(outcome.ok, c.accepted) << outcome.error.toStdString();
    if (!c.accepted) {
      EXPECT_EQ(outcome.error, "Point already exists");
      EXPECT_EQ(outcome.focus, PointField::kHemisphere);
    }
  }
  // The edited row itself is no duplicate.
  EXPECT_TRUE(SavePoint(db_, language_, EditOf(ndb)).ok);
}

TEST_F(PointDbTest, RefusedInputs) {
  PointInput zero = Input("Intersection", "Z", "00*00.00", "000*00.00");
  PointSaveOutcome outcome = SavePoint(db_, language_, zero);
  EXPECT_EQ(outcome.error, "Error of entering coordinates");
  EXPECT_EQ(outcome.focus, PointField::kHemisphere);

  outcome = SavePoint(db_, language_, Input("Intersection", "", "55*00.00", "037*00.00"));
  EXPECT_EQ(outcome.error, "Field not filled [ID]");

  outcome = SavePoint(db_, language_, Input("Intersection", "X", "95*00.00", "037*00.00"));
  EXPECT_EQ(outcome.error, "Error of entering latitude");
  EXPECT_EQ(outcome.focus, PointField::kLatitude);
  // 61 minutes of longitude is refused.
  outcome = SavePoint(db_, language_, Input("Intersection", "X", "55*00.00", "037*61.00"));
  EXPECT_EQ(outcome.error, "Error of entering longitude");
  EXPECT_EQ(outcome.focus, PointField::kLongitude);
  // On the equator or the prime meridian alone a point is real.
  EXPECT_TRUE(SavePoint(db_, language_, Input("Intersection", "EQ", "00*00.00", "037*00.00")).ok);
  EXPECT_TRUE(SavePoint(db_, language_, Input("Intersection", "PM", "55*00.00", "000*00.00")).ok);

  PointInput noGrid = Input("Intersection", "X", "55*00.00", "037*00.00");
  noGrid.magVarPath = dir_.filePath("missing.bgl");
  outcome = SavePoint(db_, language_, noGrid);
  // The message puts "\n\r" between the text and the missing file's path.
  EXPECT_EQ(outcome.error,
            "The file of the magnetic declensions not found\n\r" + dir_.filePath("missing.bgl"));
  ASSERT_TRUE(testing::WriteFile(noGrid.magVarPath, QByteArray(200, '\0')));  // too short
  EXPECT_FALSE(SavePoint(db_, language_, noGrid).ok);
  // Only EQ and PM were stored. No refused input added a row.
  EXPECT_EQ(Count("Punkts"), 2);
}

TEST_F(PointDbTest, VariationStoredToTheEvenTenth) {
  PointInput hand = Input("Intersection", "H", "55*00.00", "037*00.00");
  // 3.25 lies exactly halfway between tenths and is stored as 3.2, the even tenth. FHMS 1 marks
  // the value as given by hand.
  hand.handVariation = 3.25;
  PointSaveOutcome outcome = SavePoint(db_, language_, hand);
  ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
  EXPECT_DOUBLE_EQ(
      Value("SELECT MS FROM Punkts WHERE Code = :c", {{":c", outcome.code}}).toDouble(), 3.2);
  EXPECT_EQ(Value("SELECT FHMS FROM Punkts WHERE Code = :c", {{":c", outcome.code}}).toInt(), 1);

  outcome = SavePoint(db_, language_, Input("Intersection", "G", "55*00.00", "037*00.00"));
  ASSERT_TRUE(outcome.ok);
  // Without a hand value, the grid's variation is stored rounded to 10.0 with FHMS 0.
  EXPECT_DOUBLE_EQ(
      Value("SELECT MS FROM Punkts WHERE Code = :c", {{":c", outcome.code}}).toDouble(), 10.0);
  EXPECT_EQ(Value("SELECT FHMS FROM Punkts WHERE Code = :c", {{":c", outcome.code}}).toInt(), 0);

  // -0.04 rounds to a zero without its sign bit, so it never shows as -0.0.
  EXPECT_FALSE(std::signbit(StoredVariation(-0.04)));
  EXPECT_DOUBLE_EQ(StoredVariation(-0.04), 0.0);
}

TEST_F(PointDbTest, OnlyAMovedPointClearsItsRoutesFCalc) {
  const qint64 punkt = AddPunkt("P1", "N55*00.00", "E037*00.00", 10);
  const qint64 through = RouteThrough("through", punkt);
  const qint64 other = RouteThrough("other", AddPunkt("P2", "N56*00.00", "E037*00.00", 10));

  PointInput unchanged = EditOf(punkt);
  unchanged.name = "renamed";
  // A change of name alone leaves the flag set.
  ASSERT_TRUE(SavePoint(db_, language_, unchanged).ok);
  EXPECT_TRUE(Calculated(through));

  PointInput moved = EditOf(punkt);
  moved.lat = "55*00.01";
  ASSERT_TRUE(SavePoint(db_, language_, moved).ok);
  EXPECT_FALSE(Calculated(through));
  // Moving the point clears the flag only on routes through it.
  EXPECT_TRUE(Calculated(other));

  // All flags are set again, because the move cleared the flag of the route "through".
  Insert("UPDATE Routes SET FCalc = 1", {});
  PointInput byHand = EditOf(punkt);
  // 10.04 rounds to 10.0, the grid's value the point already had, so nothing changes and the flag
  // stays set. 10.1 differs and clears it.
  byHand.handVariation = 10.04;  // stored as 10.0: the variation shown before
  ASSERT_TRUE(SavePoint(db_, language_, byHand).ok);
  EXPECT_TRUE(Calculated(through));
  byHand.handVariation = 10.1;
  ASSERT_TRUE(SavePoint(db_, language_, byHand).ok);
  EXPECT_FALSE(Calculated(through));
}

TEST_F(PointDbTest, AnAirportMadeAnIntersectionLosesItsRunways) {
  const qint64 airport = AddPunkt("UUEE", "N55*58.00", "E037*25.00", 10, "Airport");
  const qint64 keep = AddPunkt("UUDD", "N55*24.00", "E037*54.00", 10, "Airport");
  AddRunway(airport);
  AddRunway(airport);
  AddRunway(keep);
  // Saving the airport unchanged keeps all three runways. Turning it into an intersection deletes
  // its two runways and leaves the other airport's one.
  ASSERT_TRUE(SavePoint(db_, language_, EditOf(airport)).ok);
  EXPECT_EQ(Count("Runways"), 3);
  PointInput intersection = EditOf(airport);
  intersection.type = "Intersection";
  ASSERT_TRUE(SavePoint(db_, language_, intersection).ok);
  EXPECT_EQ(Count("Runways"), 1);
}

// A failure after the point's row was written leaves the point, the routes' flags and the
// runways as they were.
TEST_F(PointDbTest, AFailedSaveChangesNothing) {
  for (const char* event : {"UPDATE ON Routes", "DELETE ON Runways"}) {
    SCOPED_TRACE(event);
    // The identifier is built from the row count so that each round adds a different point.
    const qint64 airport = AddPunkt(QStringLiteral("A%1").arg(Count("Punkts")), "N55*00.00",
                                    "E037*00.00", 10, "Airport");
    AddRunway(airport);
    const qint64 route = RouteThrough("r", airport);
    // The failure comes either from the route flag update or from the runway delete. Both come
    // after the point's row is written, so the checks below show that the whole save was rolled
    // back.
    FailOn(event);
    PointInput changed = EditOf(airport);
    changed.type = "Intersection";
    changed.lat = "55*30.00";
    const PointSaveOutcome outcome = SavePoint(db_, language_, changed);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.startsWith("Error of saving record ["));
    EXPECT_EQ(Value("SELECT LAT FROM Punkts WHERE Code = :c", {{":c", airport}}).toString(),
              "N55*00.00");
    EXPECT_TRUE(Calculated(route));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Runways WHERE AP = :c", {{":c", airport}}).toInt(), 1);
    // The trigger is dropped so that the next round can create it again.
    Insert("DROP TRIGGER ForcedFailure", {});
  }
}

TEST_F(PointDbTest, InUseTextListsRoutesOrCutsAfterTen) {
  const qint64 punkt = AddPunkt("P", "N55*00.00", "E037*00.00", 10);
  for (const char* name : {"first", "second", "third"}) RouteThrough(name, punkt);
  QStringList names;
  ASSERT_TRUE(RoutesUsingPoint(db_, punkt, &names, nullptr));
  EXPECT_EQ(PointInUseText(language_, names),
            "Deleting impossible, point there is in route:\n\r\r\nfirst\r\nsecond\r\nthird");

  const qint64 busy = AddPunkt("B", "N56*00.00", "E037*00.00", 10);
  const qint64 route = AddRouteRow("busy");
  // One route passes through the point on eleven legs. The text shows that route's name once, then
  // an ellipsis.
  for (int i = 1; i <= 11; ++i) AddPoint(route, i, busy);
  ASSERT_TRUE(RoutesUsingPoint(db_, busy, &names, nullptr));
  EXPECT_EQ(PointInUseText(language_, names),
            "Deleting impossible, point there is in route:\n\r\r\nbusy\n\r...");

  // Ten names of 40 characters make a longer text, which is cut to 255 characters.
  EXPECT_EQ(PointInUseText(language_, QStringList(10, QString(40, 'x'))).size(), 255);
}

TEST_F(PointDbTest, DeleteTakesRunwaysAndMoPointsAlongOrNothing) {
  const qint64 airport = AddPunkt("UUEE", "N55*58.00", "E037*25.00", 10, "Airport");
  AddRunway(airport);
  // The airport has one runway and one GOPunkts row. When the delete on Punkts fails, all three
  // rows remain, so the runway and the GOPunkts row are removed only along with the point.
  Insert("INSERT INTO GOPunkts (AP, ID) VALUES (:ap, 'MO1')", {{":ap", airport}});
  FailOn("DELETE ON Punkts");
  QString error;
  EXPECT_FALSE(DeletePoint(db_, language_, airport, &error));
  EXPECT_TRUE(error.startsWith("Error of removing\r\n"));
  EXPECT_EQ(Count("Runways") + Count("GOPunkts") + Count("Punkts"), 3);
  Insert("DROP TRIGGER ForcedFailure", {});
  ASSERT_TRUE(DeletePoint(db_, language_, airport, &error)) << error.toStdString();
  EXPECT_EQ(Count("Runways") + Count("GOPunkts") + Count("Punkts"), 0);
}

}  // namespace
}  // namespace plotwise
