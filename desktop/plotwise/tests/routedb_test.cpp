/*
 * Tests the route database: its tables, the named statements, text comparison, key handling,
 * parameter binding, constraints, transactions, deletes, error text, and opening missing, foreign
 * or older files. Most tests use DbFixture's open database db_ and its Insert, Value and Add
 * helpers. The RouteDbErrorTest and RouteDbOpenTest cases build their own RouteDb in a temporary
 * folder. Results are checked by reading the rows back with plain SELECTs.
 */
#include "data/routedb.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/statements.h"
#include "test_support.h"

namespace plotwise {
namespace {

using RouteDbTest = testing::DbFixture;

TEST_F(RouteDbTest, SchemaHasTheEightTables) {
  const QStringList tables = db_.Connection().tables();
  for (const char* name :
       {"Routes", "Points", "Punkts", "RSBN", "Runways", "GOPunkts", "GOCalc", "RSBNSelect"}) {
    EXPECT_TRUE(tables.contains(name)) << name;
  }
}

// One airport tied to a beacon, with a runway, a candidate row and a one-point route, gives each
// statement something to find.
TEST_F(RouteDbTest, EveryDataSetStatementRuns) {
  const qint64 ap = AddPunkt("UUEE", "N55*58.40", "E037*24.90", 11, "Airport");
  const qint64 beacon = AddBeacon("SHR", "N55*58.00", "E037*25.00", 5);
  Insert("UPDATE Punkts SET RSBN = :b WHERE Code = :c", {{":b", beacon}, {":c", ap}});
  Insert(
      "INSERT INTO Runways (AP, Runway, FT, TLat, TLon, TMCourse, TMS) "
      "VALUES (:ap, '06L', 1, 'N55*57.90', 'E037*23.00', 65, 11)",
      {{":ap", ap}});
  Insert("INSERT INTO RSBNSelect (RSBN, L) VALUES (:b, 12.5)", {{":b", beacon}});
  const qint64 route = AddRouteRow("R");
  AddPoint(route, 1, ap, beacon);

  struct Case {
    const char* name;
    const char* statement;
    Bindings bindings;
    int rows;
  };
  const Case cases[] = {
      {"QRoutes", sql::kQRoutes, {}, 1},
      {"QPPM", sql::kQPPM, {{":route", route}}, 1},
      {"QP", sql::kQP, {{":route", route}}, 1},
      {"QPunkts", sql::kQPunkts, {}, 1},
      {"QPSel", sql::kQPSel, {}, 1},
      {"QAPFrom", sql::kQAirports, {}, 1},
      {"QRSBN", sql::kQRSBN, {}, 1},
      {"QM", sql::kQM, {}, 1},
      {"QAP", sql::kQAP, {{":ap", ap}}, 1},
      {"QVPP", sql::kQVPP, {{":ap", ap}}, 1},
      {"QGOAP", sql::kQGOAP, {}, 1},
      {"QGOPunkts", sql::kQGOPunkts, {{":ap", ap}}, 0},
      {"QPGO", sql::kQPGO, {}, 0},
      {"ABeacon", sql::kABeacon, {}, 1},
      {"AGOCalc", sql::kAGOCalc, {}, 0},
      {"CalcRoute", sql::kCalcRoute, {{":route", route}}, 1},
  };
  // Each statement runs on a fresh query with its own bindings, and its rows are counted by
  // stepping next() to the end.
  for (const Case& c : cases) {
    QSqlQuery query(db_.Connection());
    QString error;
    ASSERT_TRUE(db_.Exec(query, c.statement, c.bindings, &error))
        << c.name << ": " << error.toStdString();
    int rows = 0;
    while (query.next()) ++rows;
    EXPECT_EQ(rows, c.rows) << c.name;
  }
  QSqlQuery punkts(db_.Connection());
  ASSERT_TRUE(db_.Exec(punkts, sql::kQPunkts, {}, nullptr) && punkts.next());
  EXPECT_EQ(punkts.record().value("RSBNName").toString(), "SHR SHR");
}

TEST_F(RouteDbTest, TextComparesWithoutRegardToCase) {
  // The two airport types differ only in case; kQAirports has to return both and leave the NDB
  // out.
  AddPunkt("UUEE", "N55*58.40", "E037*24.90", 11, "AIRPORT");
  AddPunkt("uwww", "N53*30.30", "E050*09.30", 11, "airport");
  AddPunkt("NDB1", "N53*30.30", "E050*09.30", 11, "NDB");
  QSqlQuery query(db_.Connection());
  ASSERT_TRUE(db_.Exec(query, sql::kQAirports, {}, nullptr));
  QStringList ids;
  while (query.next()) ids << query.value("ID").toString();
  EXPECT_EQ(ids, (QStringList{"UUEE", "uwww"}));  // ordered without regard to case as well
  // The lowercase ID still finds the row stored as "UUEE".
  EXPECT_EQ(Value("SELECT count(*) FROM Punkts WHERE ID = :id", {{":id", "uuee"}}).toInt(), 1);
}

TEST_F(RouteDbTest, KeysAreNeverReusedAfterDelete) {
  const qint64 first = AddPunkt("A", "N10*00.00", "E010*00.00", 0, "Airport");
  // This runway refers to the first key; if that key were given out again, the runway would seem
  // to belong to the second airport.
  Insert("INSERT INTO Runways (AP, Runway) VALUES (:ap, '09')", {{":ap", first}});
  Insert("DELETE FROM Punkts WHERE Code = :c", {{":c", first}});
  const qint64 second = AddPunkt("B", "N10*00.00", "E010*00.00", 0, "Airport");
  EXPECT_GT(second, first);
  EXPECT_EQ(Value("SELECT count(*) FROM Runways WHERE AP = :ap", {{":ap", second}}).toInt(), 0);
}

TEST_F(RouteDbTest, RouteNamesKeepApostrophesAsBackquotesAndNeverRunAsSql) {
  // Pasted into SQL, this text would end the statement and drop a table. Bound as a value, it is
  // stored with each apostrophe turned into a backquote.
  const QString hostile = "Pilot's run'); DROP TABLE Routes; --";
  const qint64 code = AddRouteRow(hostile);
  EXPECT_EQ(Value("SELECT Name FROM Routes WHERE Code = :c", {{":c", code}}).toString(),
            "Pilot`s run`); DROP TABLE Routes; --");
  EXPECT_TRUE(db_.Connection().tables().contains("Routes"));
  // A route added by AddRouteRow starts with FCalc 0.
  EXPECT_EQ(Value("SELECT FCalc FROM Routes WHERE Code = :c", {{":c", code}}).toInt(), 0);
}

TEST_F(RouteDbTest, FlagsAreZeroOrOne) {
  QString error;
  // -1 is rejected and 1 is accepted.
  EXPECT_FALSE(db_.Exec("INSERT INTO Routes (Name, FCalc) VALUES ('x', -1)", {}, &error));
  EXPECT_TRUE(db_.Exec("INSERT INTO Routes (Name, FCalc) VALUES ('x', 1)", {}, &error));
}

TEST_F(RouteDbTest, FailedTransactionLeavesNothing) {
  QString error;
  const bool ok = db_.InTransaction(
      [&](QString* failure) {
        // && stops at the first failure, whose text goes into error. The first insert has already
        // succeeded, so the rollback has to remove it too.
        return db_.Exec("INSERT INTO Routes (Name) VALUES ('kept?')", {}, failure) &&
               db_.Exec("INSERT INTO NoSuchTable VALUES (1)", {}, failure);
      },
      &error);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(error.contains("NoSuchTable")) << error.toStdString();
  EXPECT_EQ(Value("SELECT count(*) FROM Routes").toInt(), 0);
  // The connection is usable again afterwards.
  EXPECT_TRUE(db_.InTransaction(
      [&](QString* failure) {
        return db_.Exec("INSERT INTO Routes (Name) VALUES ('x')", {}, failure);
      },
      &error));
  EXPECT_EQ(Value("SELECT count(*) FROM Routes").toInt(), 1);
}

TEST_F(RouteDbTest, DeleteRouteRemovesItsPointsAndWorksWithoutPoints) {
  const qint64 p = AddPunkt("A", "N10*00.00", "E010*00.00", 0);
  const qint64 withPoints = AddRouteRow("one");
  const qint64 other = AddRouteRow("two");
  const qint64 empty = AddRouteRow("three");
  AddPoint(withPoints, 1, p);
  AddPoint(withPoints, 2, p);
  AddPoint(other, 1, p);
  QString where, error;
  ASSERT_TRUE(DeleteRoute(db_, withPoints, &where, &error)) << error.toStdString();
  ASSERT_TRUE(DeleteRoute(db_, empty, &where, &error)) << error.toStdString();
  // Three routes become one. The three points become the one that belongs to the other route, and
  // the shared Punkts row stays because points only refer to it.
  EXPECT_EQ(Value("SELECT count(*) FROM Routes").toInt(), 1);
  EXPECT_EQ(Value("SELECT count(*) FROM Points").toInt(), 1);
  EXPECT_EQ(Value("SELECT count(*) FROM Punkts").toInt(), 1);
}

TEST_F(RouteDbTest, MarkNotCalculatedClearsTheFlag) {
  const qint64 route = AddRouteRow("r");
  Insert("UPDATE Routes SET FCalc = 1 WHERE Code = :c", {{":c", route}});
  // A null error pointer is accepted.
  ASSERT_TRUE(MarkRouteNotCalculated(db_, route, nullptr));
  EXPECT_EQ(Value("SELECT FCalc FROM Routes WHERE Code = :c", {{":c", route}}).toInt(), 0);
}

TEST(RouteDbErrorTest, MessageForm) {
  // The table goes in brackets and the detail follows after CRLF; an empty part is left out
  // together with its separator, as the last two cases show.
  EXPECT_EQ(DbErrorText("Error of removing", "PPM", "disk I/O error"),
            "Error of removing [PPM]\r\ndisk I/O error");
  EXPECT_EQ(DbErrorText("Error", "", "boom"), "Error\r\nboom");
  EXPECT_EQ(DbErrorText("Error of query opening", "Routes", ""), "Error of query opening [Routes]");
}

TEST(RouteDbOpenTest, OpensOnlyExistingDatabases) {
  QTemporaryDir dir;
  RouteDb db;
  QString error;
  const QString missing = dir.filePath("plotwisedb.pwb");
  // Open fails on a missing file and does not create it.
  EXPECT_FALSE(db.Open(missing, &error));
  EXPECT_FALSE(QFileInfo::exists(missing));
  ASSERT_TRUE(testing::WriteFile(missing, "this is not a database, just some text......."));
  // A text file is refused with a non-empty error.
  EXPECT_FALSE(db.Open(missing, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(db.Create(missing, &error));  // never over an existing file
}

// A file made before the points' names had an index gets it when opened, and a search by the
// beginning of a name then uses it.
TEST(RouteDbOpenTest, OpeningAddsTheNameIndexToOlderFiles) {
  QTemporaryDir dir;
  const QString path = dir.filePath("plotwisedb.pwb");
  // Counts the named index in sqlite_master; -1 means the count query returned no row.
  auto indexes = [](const RouteDb& db) {
    QSqlQuery query(db.Connection());
    EXPECT_TRUE(query.exec("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                           "name = 'PunktsName'"));
    return query.next() ? query.value(0).toInt() : -1;
  };
  {
    RouteDb db;
    QString error;
    ASSERT_TRUE(db.Create(path, &error)) << error.toStdString();
    EXPECT_EQ(indexes(db), 1);
    // Without the index the file looks like one made before the index existed; the insert gives
    // the later name search a row.
    ASSERT_TRUE(db.Exec("DROP INDEX PunktsName", {}, &error)) << error.toStdString();
    ASSERT_TRUE(db.Exec("INSERT INTO Punkts (ID, Name) VALUES ('A', 'Alpha')", {}, &error));
    EXPECT_EQ(indexes(db), 0);
  }
  {
    // A new RouteDb reopens the file after the first one has gone out of scope.
    RouteDb db;
    ASSERT_TRUE(db.Open(path, nullptr));
    EXPECT_EQ(indexes(db), 1);
    QSqlQuery plan(db.Connection());
    ASSERT_TRUE(plan.exec("EXPLAIN QUERY PLAN SELECT Code FROM Punkts WHERE Name LIKE 'al%' "
                          "ORDER BY Name LIMIT 1"));
    ASSERT_TRUE(plan.next());
    // Column 3 of an EXPLAIN QUERY PLAN row is SQLite's detail text, which names the index the
    // search uses.
    const QString detail = plan.value(3).toString();
    EXPECT_TRUE(detail.contains("PunktsName")) << detail.toStdString();
  }
}

}  // namespace
}  // namespace plotwise
