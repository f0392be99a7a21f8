/*
 * Tests the flight-plan exchange against the database that DbFixture prepares for each test.
 * ExportPln writes a route's points as a text plan. ImportPln reads a plan into a new route,
 * taking the magnetic variation for new points from a grid file written in SetUp. Helper functions
 * parse single waypoint values, find the last waypoint number in a file and build file names. Most
 * tests build the calculated three-point route of MoscowRoute or write a plan text, then compare
 * database rows or the written text. A failed import is expected to leave an empty route named
 * after the file, except a plan refused for its size, which leaves no route.
 */
#include "export/flightplan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>
#include <cerrno>
#include <vector>

#include "platform/whole_file.h"
#include "data/magvar.h"
#include "test_support.h"

namespace plotwise {
namespace {

// One joined row of a route point. h stays a QVariant so that a NULL elevation is kept apart from
// 0.
struct PointRow {
  QString id, type, lat, lon;
  QVariant h;
};

class FlightPlanTest : public testing::DbFixture {
 protected:
  void SetUp() override {
    DbFixture::SetUp();
    // The grid file sits in dir_, so FailedExportLeavesTheOldPlanWhole expects magdec.bgl among
    // the files it lists.
    grid_ = dir_.filePath("magdec.bgl");
    ASSERT_TRUE(testing::WriteFile(grid_, testing::MagVarGrid(testing::CellCode)));
  }

  // Adds a point whose Name repeats its ID and whose variation MS is 0. h may be a null QVariant
  // for a point with no elevation.
  qint64 AddPunktH(const QString& id, const QString& type, const QString& lat, const QString& lon,
                   const QVariant& h) {
    return Insert(
        "INSERT INTO Punkts (ID, Name, Type, LAT, LON, MS, H) "
        "VALUES (:id, :id, :type, :lat, :lon, 0, :h)",
        {{":id", id}, {":type", type}, {":lat", lat}, {":lon", lon}, {":h", h}});
  }

  // UUEE (H 622) to UUDD (no elevation) through an intersection, calculated, at the given FL.
  qint64 MoscowRoute(int flightLevel) {
    QString error;
    // The last two texts are the route's departure and destination lines, in the plan's own
    // coordinate format.
    const qint64 route = AddRoute(db_,
                                  {"Sheremetyevo - Domodedovo", flightLevel, "UUEE", "UUDD",
                                   "UUEE, N55* 58.33', E37* 24.88', +000622.00",
                                   "UUDD, N55* 24.50', E37* 54.37', +000000.00"},
                                  &error);
    // EXPECT rather than ASSERT, so the points below are still added and the caller goes on with
    // the route value it gets.
    EXPECT_GT(route, 0) << error.toStdString();
    AddPoint(route, 1, AddPunktH("UUEE", "Airport", "N55*58.33", "E037*24.88", 622.0));
    // KOLOM has no elevation, and UUDD has none either, although its route text gives +000000.00.
    AddPoint(route, 2, AddPunktH("KOLOM", "Intersection", "N55*10.00", "E038*01.50", QVariant()));
    AddPoint(route, 3, AddPunktH("UUDD", "Airport", "N55*24.50", "E037*54.37", QVariant()));
    return route;
  }

  static QByteArray Read(const QString& path) {
    QFile file(path);
    // A missing file reads as empty, so comparisons fail instead of crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Returns the points in Points.Number order. If the query fails, the failure is recorded and the
  // list comes back empty.
  std::vector<PointRow> RoutePoints(const RouteDb& db, qint64 route) {
    std::vector<PointRow> rows;
    QSqlQuery q(db.Connection());
    QString error;
    EXPECT_TRUE(db.Exec(q,
                        "SELECT Punkts.ID, Punkts.Type, Punkts.LAT, Punkts.LON, Punkts.H "
                        "FROM Points INNER JOIN Punkts ON Points.Punkt = Punkts.Code "
                        "WHERE Points.Route = :r ORDER BY Points.Number",
                        {{":r", route}}, &error));
    while (q.next()) {
      rows.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                      q.value(3).toString(), q.value(4)});
    }
    return rows;
  }

  int Count(const QString& table) {
    return Value(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
  }

  QString WritePlan(const QString& name, const QByteArray& text) {
    const QString path = dir_.filePath(name);
    // The path is returned even if the write failed; the failure is recorded by EXPECT.
    EXPECT_TRUE(testing::WriteFile(path, text));
    return path;
  }

  // Imports into the fixture's database, using the grid from SetUp.
  PlanImport Import(const QString& path) { return ImportPln(db_, Language(), grid_, path); }

  QString grid_;
};

TEST_F(FlightPlanTest, ExportWritesTheKeysThenTheWaypointsInOrder) {
  const QString path = dir_.filePath("plan.PLN");
  // Flight level 10100 m is written as cruising_altitude 33136: 10100 / 0.3048 = 33136.48, and the
  // nearest foot is taken. The longitude E037 is written as E37, and KOLOM's missing elevation as
  // +000000.00.
  const ExchangeOutcome outcome = ExportPln(db_, Language(), MoscowRoute(10100), path);
  ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
  EXPECT_EQ(Read(path),
            "[flightplan]\r\n"
            "title=UUEE to UUDD\r\n"
            "description=UUEE, UUDD\r\n"
            "type=VFR\r\n"
            "routetype=1\r\n"
            "cruising_altitude=33136\r\n"
            "departure_id=UUEE, N55* 58.33', E37* 24.88', +000622.00\r\n"
            "destination_id=UUDD, N55* 24.50', E37* 54.37', +000000.00\r\n"
            "waypoint.0=UUEE, A, N55* 58.33', E37* 24.88', +000622.00, \r\n"
            "waypoint.1=KOLOM, I, N55* 10.00', E38* 01.50', +000000.00, \r\n"
            "waypoint.2=UUDD, A, N55* 24.50', E37* 54.37', +000000.00, \r\n");
}

TEST_F(FlightPlanTest, WaypointValueOfEachKindAndElevation) {
  struct Case {
    QString type;
    QVariant h;
    QString expected;
  } cases[] = {
      {"Airport", 622.0, "X, A, N55* 58.33', E37* 24.88', +000622.00, "},
      {"VOR", 433.4, "X, V, N55* 58.33', E37* 24.88', +000433.00, "},
      {"NDB", -20.0, "X, N, N55* 58.33', E37* 24.88', -000020.00, "},
      {"Intersection", QVariant(), "X, I, N55* 58.33', E37* 24.88', +000000.00, "},
      {"", 0.0, "X, I, N55* 58.33', E37* 24.88', +000000.00, "},
  };
  for (const Case& c : cases) {
    QString value, error;
    // The expected values show the elevation written in whole units with two zero decimals, so
    // 433.4 becomes +000433.00 and -20 becomes -000020.00.
    ASSERT_TRUE(PlanWaypointValue("X", c.type, "N55*58.33", "E037*24.88", c.h, &value, &error));
    EXPECT_EQ(value, c.expected) << c.type.toStdString();
  }
  QString value, error;
  // An elevation of 1e12 is refused, and the error names the waypoint's id.
  EXPECT_FALSE(PlanWaypointValue("X", "VOR", "N55*58.33", "E037*24.88", 1e12, &value, &error));
  EXPECT_TRUE(error.contains("X")) << error.toStdString();
}

TEST_F(FlightPlanTest, ImportOfAnExportedPlanGivesTheSamePointsAndFlightLevel) {
  for (const int flightLevel : {10100, 9600, 11600, 3000}) {
    const qint64 route = MoscowRoute(flightLevel);
    // The elevation is set to 622.4, so the round trip below shows the fraction is lost: 622.0
    // comes back.
    Insert("UPDATE Punkts SET H = 622.4 WHERE ID = 'UUEE'", {});
    const QString path = dir_.filePath(QStringLiteral("fl%1.PLN").arg(flightLevel));
    ASSERT_TRUE(ExportPln(db_, Language(), route, path).ok);

    // Into a database that has none of the points: they come from the plan alone.
    RouteDb other;
    QString error;
    const QString otherPath = dir_.filePath(QStringLiteral("other%1.pwb").arg(flightLevel));
    ASSERT_TRUE(other.Create(otherPath, &error)) << error.toStdString();
    // The other database has none of the points, so every point and its type must come from the
    // plan text.
    const PlanImport imported = ImportPln(other, Language(), grid_, path);
    ASSERT_TRUE(imported.ok) << imported.message.toStdString();

    QSqlQuery q(other.Connection());
    ASSERT_TRUE(other.Exec(q, "SELECT FL, AP_V, AP_P, Dep_ID, Name FROM Routes WHERE Code = :r",
                           {{":r", imported.route}}, &error));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), flightLevel);
    EXPECT_EQ(q.value(1).toString(), "UUEE");
    EXPECT_EQ(q.value(2).toString(), "UUDD");
    EXPECT_EQ(q.value(3).toString(), "UUEE, N55* 58.33', E37* 24.88', +000622.00");
    // The route takes its name from the plan's file name without extension, for example fl10100.
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("fl%1").arg(flightLevel));

    const std::vector<PointRow> back = RoutePoints(other, imported.route);
    const std::vector<PointRow> sent = RoutePoints(db_, route);
    ASSERT_EQ(back.size(), sent.size());
    for (size_t i = 0; i < back.size(); ++i) {
      EXPECT_EQ(back[i].id, sent[i].id);
      EXPECT_EQ(back[i].type, sent[i].type);
      EXPECT_EQ(back[i].lat, sent[i].lat);
      EXPECT_EQ(back[i].lon, sent[i].lon);
    }
    // Elevations come back whole; none comes back as 0.
    EXPECT_EQ(back[0].h.toDouble(), 622.0);
    // KOLOM was stored with a NULL elevation and comes back as 0.0.
    EXPECT_EQ(back[1].h.toDouble(), 0.0);
    other.Close();
  }
}

TEST_F(FlightPlanTest, NewPointsTakeTheGridVariation) {
  RouteDb other;
  QString error;
  ASSERT_TRUE(other.Create(dir_.filePath("fresh.pwb"), &error));
  const QString plan = WritePlan("v.pln",
                                 "[flightplan]\r\n"
                                 "waypoint.0=UUEE, A, N55* 58.33', E37* 24.88', +000622.00, \r\n"
                                 "waypoint.1=UUDD, A, N55* 24.50', E37* 54.37', +000000.00, \r\n");
  ASSERT_TRUE(ImportPln(other, Language(), grid_, plan).ok);
  QSqlQuery q(other.Connection());
  ASSERT_TRUE(other.Exec(q, "SELECT MS FROM Punkts WHERE ID = 'UUEE'", {}, &error));
  ASSERT_TRUE(q.next());
  // The stored variation must equal the value read from the same grid at the point's coordinates.
  EXPECT_EQ(q.value(0).toDouble(), *MagVarFromBgl(grid_, "N55*58.33", "E037*24.88"));
  other.Close();
}

TEST_F(FlightPlanTest, SecondImportMakesSecondRouteAndNoNewPoints) {
  const QString plan = WritePlan("twice.pln",
                                 "[flightplan]\r\n"
                                 "cruising_altitude=33136\r\n"
                                 "waypoint.0=UUEE, A, N55* 58.33', E37* 24.88', +000622.00, \r\n"
                                 "waypoint.1=MR, N, N55* 10.00', E37* 40.00', +000000.00, \r\n"
                                 "waypoint.2=UUDD, A, N55* 24.50', E37* 54.37', +000000.00, \r\n");
  const PlanImport first = Import(plan);
  ASSERT_TRUE(first.ok) << first.message.toStdString();
  const int punkts = Count("Punkts");
  EXPECT_EQ(punkts, 3);
  // The second import finds all three points already stored: it adds a route and three Points rows
  // (six in all), and no Punkts.
  const PlanImport second = Import(plan);
  ASSERT_TRUE(second.ok);
  EXPECT_NE(second.route, first.route);
  EXPECT_EQ(Count("Routes"), 2);
  EXPECT_EQ(Count("Punkts"), punkts);
  EXPECT_EQ(Count("Points"), 6);
}

TEST_F(FlightPlanTest, KindGivesPointType) {
  struct Case {
    const char* kind;
    const char* type;
  } cases[] = {{"A", "Airport"},      {"N", "NDB"},         {"V", "VOR"},    {"I", "Intersection"},
               {"U", "Intersection"}, {"", "Intersection"}, {" VOR ", "VOR"}};
  for (const Case& c : cases) {
    PlanWaypoint w;
    QString error;
    ASSERT_TRUE(ParsePlanWaypoint(
        QStringLiteral("X, %1, N47* 26.99', W122* 18.6', +0.00, ").arg(QString::fromLatin1(c.kind)),
        &w, &error))
        << error.toStdString();
    EXPECT_EQ(w.type, c.type) << c.kind;
  }
}

TEST_F(FlightPlanTest, PlanCoordinatesBecomeCoordinateTexts) {
  PlanWaypoint w;
  QString error;
  // The leading blanks before the id are dropped. Minutes are written with two decimals, so 18.6
  // becomes 18.60, and the elevation is read as 433.0.
  ASSERT_TRUE(ParsePlanWaypoint("  KSEA, A, N47* 26.99', W122* 18.6', +000433.00, ", &w, &error));
  EXPECT_EQ(w.id, "KSEA");
  EXPECT_EQ(w.lat, "N47*26.99");
  EXPECT_EQ(w.lon, "W122*18.60");
  EXPECT_EQ(w.altitude, 433.0);
}

TEST_F(FlightPlanTest, LongFormIsReadByDroppingThreeFields) {
  const QString plan =
      WritePlan("KSEA to KPDX.pln",
                "[flightplan]\n"
                "title=KSEA to KPDX\n"
                "cruising_altitude=11500\n"
                "departure_id=KSEA, N47* 26.99', W122* 18.6', +000433.00\n"
                "destination_id=KPDX, N45* 35.32', W122* 35.83', +000030.00\n"
                "waypoint.0=, KSEA, , KSEA, A, N47* 26.99', W122* 18.6', +000433.00, \n"
                "waypoint.1=, SEA, , SEA, V, N47* 26.13', W122* 18.58', +000000.00, \n"
                "waypoint.2=, KPDX, , KPDX, A, N45* 35.32', W122* 35.83', +000030.00, \n");
  const PlanImport imported = Import(plan);
  ASSERT_TRUE(imported.ok) << imported.message.toStdString();
  const std::vector<PointRow> points = RoutePoints(db_, imported.route);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].id, "KSEA");
  EXPECT_EQ(points[0].lat, "N47*26.99");
  EXPECT_EQ(points[0].lon, "W122*18.60");
  EXPECT_EQ(points[1].type, "VOR");
  EXPECT_EQ(points[2].h.toDouble(), 30.0);
  EXPECT_EQ(Value("SELECT AP_V || '-' || AP_P || ' ' || FL FROM Routes").toString(),
            "KSEA-KPDX 3505");
}

// A cruising altitude in whole hundreds of feet is stored in whole metres and comes back in the
// exported plan as it was, through any number of exports and imports.
TEST_F(FlightPlanTest, CruisingAltitudeInHundredsOfFeetSurvivesExportAndImport) {
  // Trip 0 imports the plan written here, and trip 1 imports the plan exported in trip 0. The
  // level must be the same after both trips, and each export must write the original feet. For
  // example, 11500 ft is stored as 3505 m and must be exported as 11500, although 3505 m is
  // 11499.3 ft.
  for (const int feet : {100, 1000, 9800, 11500, 29000, 33000, 35100, 41000, 45000}) {
    QString path = WritePlan(QStringLiteral("in%1.pln").arg(feet),
                             QStringLiteral("[flightplan]\r\n"
                                            "cruising_altitude=%1\r\n"
                                            "departure_id=UUEE\r\n"
                                            "destination_id=UUDD\r\n"
                                            "waypoint.0=UUEE, A, N55* 58.33', E37* 24.88', "
                                            "+000622.00, \r\n"
                                            "waypoint.1=UUDD, A, N55* 24.50', E37* 54.37', "
                                            "+000000.00, \r\n")
                                 .arg(feet)
                                 .toUtf8());
    std::optional<int> metres;
    for (int trip = 0; trip < 2; ++trip) {
      const PlanImport imported = Import(path);
      ASSERT_TRUE(imported.ok) << imported.message.toStdString();
      const int fl =
          Value(QStringLiteral("SELECT FL FROM Routes WHERE Code = %1").arg(imported.route))
              .toInt();
      if (metres) {
        EXPECT_EQ(fl, *metres) << feet;
      }
      metres = fl;
      path = dir_.filePath(QStringLiteral("out%1_%2.PLN").arg(feet).arg(trip));
      const ExchangeOutcome exported = ExportPln(db_, Language(), imported.route, path);
      ASSERT_TRUE(exported.ok) << exported.message.toStdString();
      const QByteArray text = Read(path);
      const qsizetype key = text.indexOf("\r\ncruising_altitude=");
      ASSERT_GE(key, 0);
      // key points at the "\r\n" before the key, and 20 is the length of "\r\ncruising_altitude=".
      // The value runs up to the next '\r' after the key's own line break.
      EXPECT_EQ(text.mid(key + 20, text.indexOf('\r', key + 2) - key - 20).toInt(), feet)
          << *metres << " m, trip " << trip;
    }
  }
  // A level in metres that is no whole hundred of feet goes as its nearest foot.
  const QString path = dir_.filePath("metres.PLN");
  ASSERT_TRUE(ExportPln(db_, Language(), MoscowRoute(10100), path).ok);
  // 10100 m is not a whole hundred of feet, so it is written as 33136, its nearest foot.
  EXPECT_TRUE(Read(path).contains("\r\ncruising_altitude=33136\r\n"));
}

TEST_F(FlightPlanTest, LastLineIsTheLastLineOfText) {
  // Cases for reading the last line of text. number is the number expected from that line, or -1.
  // longForm says whether that line's value starts with empty fields.
  struct Case {
    const char* name;
    QByteArray text;
    int number;
    bool longForm;
  } cases[] = {
      {"plain", "[flightplan]\r\nwaypoint.3=A, I, N1* 0', E1* 0', +0, ", 3, false},
      {"final break", "[flightplan]\r\nwaypoint.12=A, I, N1* 0', E1* 0', +0, \r\n", 12, false},
      {"empty lines", "[flightplan]\nwaypoint.7=, A, , A, I, x\n\n  \r\n\n", 7, true},
      {"blank before =", "waypoint.5 =x", 5, false},
      {"section last", "[flightplan]\r\nwaypoint.1=x\r\n[other]\r\n", -1, false},
      {"no number", "waypoint.x=x", -1, false},
      {"negative", "waypoint.-2=x", -1, false},
      {"no equals", "waypoint.4", -1, false},
      {"no dot", "waypoint4=x", -1, false},
      {"empty file", "", -1, false},
  };
  for (const Case& c : cases) {
    const QString path = WritePlan("last.pln", c.text);
    EXPECT_EQ(LastWaypointNumber(path), c.number) << c.name;
    EXPECT_EQ(HasLeadingEmptyFields(path), c.longForm) << c.name;
  }
  // A file that does not exist gives -1.
  EXPECT_EQ(LastWaypointNumber(dir_.filePath("missing.pln")), -1);
}

TEST_F(FlightPlanTest, UnreadablePlansLeaveAnEmptyRouteNamedAfterThePlan) {
  struct Case {
    const char* name;
    QByteArray text;
    QString message;
  } cases[] = {
      {"O'Hare.trip.pln",
       "[flightplan]\r\nwaypoint.0=A, A, N1* 00.00', E1* 00.00', +0, \r\n"
       "waypoint.1=B, A, N2* 00.00', E2* 00.00', +0, \r\nremark=x\r\n",
       "Error of reading the file O'Hare.trip.pln"},
      {"single.pln", "[flightplan]\r\nwaypoint.0=A, A, N1* 00.00', E1* 00.00', +0, \r\n",
       "Wrong format of the file single.pln"},
  };
  for (const Case& c : cases) {
    const PlanImport imported = Import(WritePlan(c.name, c.text));
    EXPECT_FALSE(imported.ok);
    EXPECT_EQ(imported.message, c.message);
    ASSERT_GT(imported.route, 0);
    EXPECT_EQ(RoutePoints(db_, imported.route).size(), 0u);
  }
  // The route keeps the file's name without its last extension, with the apostrophe stored as a
  // backquote.
  EXPECT_EQ(Value("SELECT Name FROM Routes ORDER BY Code").toString(), "O`Hare.trip");
  // No point is stored by either failed import.
  EXPECT_EQ(Count("Punkts"), 0);
}

// A plan beyond the largest real one is refused before it is read, naming the limit, and leaves
// no route behind. The waypoint count is read from the last line, as the import reads it.
TEST_F(FlightPlanTest, PlansBeyondTheLimitsAreRefusedWithoutARoute) {
  const QByteArray first = "[flightplan]\r\nwaypoint.0=A, A, N1* 00.00', E1* 00.00', +0, \r\n";
  struct Case {
    const char* name;
    QByteArray text;
    const char* reason;
  } cases[] = {
      {"many.pln", first + "waypoint.100000=B, A, N2* 00.00', E2* 00.00', +0, \r\n",
       "The plan has 100001 waypoints; a flight plan has at most 100000"},
      {"long.pln",
       first + QByteArray(kMaxPlanBytes - first.size() - 2, ';') + "\r\n" + "x",
       "The plan is 16777217 bytes long; a flight plan is at most 16777216 bytes (16 MB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlanImport imported = Import(WritePlan(c.name, c.text));
    EXPECT_FALSE(imported.ok);
    EXPECT_EQ(imported.message,
              QStringLiteral("Error of reading the file %1\r\n%2").arg(c.name, c.reason));
    // Refused before reading, so no route is made and the route value is -1.
    EXPECT_EQ(imported.route, -1);
  }
  EXPECT_EQ(Count("Routes"), 0);

  // At the limit the plan is read: here it lacks waypoint.1.
  const PlanImport atLimit = Import(
      WritePlan("limit.pln", first + "waypoint.99999=B, A, N2* 00.00', E2* 00.00', +0, \r\n"));
  EXPECT_TRUE(atLimit.message.endsWith("waypoint.1 is missing")) << atLimit.message.toStdString();
  EXPECT_GT(atLimit.route, 0);
}

TEST_F(FlightPlanTest, BadWaypointAddsNothing) {
  const QString head =
      "[flightplan]\r\n"
      "waypoint.0=NEW1, I, N50* 00.00', E030* 00.00', +000100.00, \r\n";
  struct Case {
    const char* name;
    QString waypoints;
    QString reason;
  } cases[] = {
      {"absent", "waypoint.2=B, I, N51* 00.00', E31* 00.00', +0, \r\n", "waypoint.1 is missing"},
      {"empty id", "waypoint.1=  , I, N51* 00.00', E31* 00.00', +0, \r\n", "identifier"},
      {"latitude", "waypoint.1=B, I, N95* 00.00', E31* 00.00', +0, \r\n", "N95* 00.00'"},
      {"minutes", "waypoint.1=B, I, N51* 61.00', E31* 00.00', +0, \r\n", "latitude"},
      {"hemisphere", "waypoint.1=B, I, E51* 00.00', E31* 00.00', +0, \r\n", "latitude"},
      {"longitude", "waypoint.1=B, I, N51* 00.00', E181* 00.00', +0, \r\n", "longitude"},
      {"no fields", "waypoint.1=B\r\n", "latitude"},
      {"altitude", "waypoint.1=B, I, N51* 00.00', E31* 00.00', +12ft, \r\n", "+12ft"},
      {"no altitude", "waypoint.1=B, I, N51* 00.00', E31* 00.00'\r\n", "altitude"},
  };
  for (const Case& c : cases) {
    const int punkts = Count("Punkts");
    const int points = Count("Points");
    const QString name = QStringLiteral("bad %1.pln").arg(c.name);
    const PlanImport imported = Import(WritePlan(name, (head + c.waypoints).toUtf8()));
    EXPECT_FALSE(imported.ok) << c.name;
    EXPECT_TRUE(imported.message.startsWith("Error of reading the file " + name + "\r\n"))
        << imported.message.toStdString();
    EXPECT_TRUE(imported.message.contains(c.reason)) << imported.message.toStdString();
    EXPECT_EQ(Count("Punkts"), punkts) << c.name;
    EXPECT_EQ(Count("Points"), points) << c.name;
    EXPECT_GT(imported.route, 0) << c.name;
  }
}

TEST_F(FlightPlanTest, MissingVariationFailsTheImportNamingTheGrid) {
  const QString plan = WritePlan("grid.pln",
                                 "[flightplan]\r\n"
                                 "waypoint.0=A, I, N50* 00.00', E30* 00.00', +0, \r\n"
                                 "waypoint.1=B, I, N51* 00.00', E31* 00.00', +0, \r\n");
  const QString shortGrid = dir_.filePath("short.bgl");
  // A grid cut to its first 200 bytes stands with a missing grid file as the two grids that give
  // no variation. Both messages must name the grid's path.
  ASSERT_TRUE(testing::WriteFile(shortGrid, testing::MagVarGrid(testing::CellCode).left(200)));
  for (const QString& grid : {dir_.filePath("none.bgl"), shortGrid}) {
    const PlanImport imported = ImportPln(db_, Language(), grid, plan);
    EXPECT_FALSE(imported.ok);
    EXPECT_TRUE(imported.message.startsWith("Error of reading the file grid.pln\r\n"));
    EXPECT_TRUE(imported.message.contains(grid)) << imported.message.toStdString();
  }
  EXPECT_EQ(Count("Punkts"), 0);
  EXPECT_EQ(Count("Points"), 0);
}

TEST_F(FlightPlanTest, ProposedNameKeepsTheFileInItsFolder) {
  // The proposed name replaces backslashes, slashes and colons with underscores, while dots stay.
  EXPECT_EQ(ProposedPlanName("UUEE", "UUDD"), "UUEE to UUDD (by Plotwise).PLN");
  EXPECT_EQ(ProposedPlanName("..\\..\\x", "a/b:c"), ".._.._x to a_b_c (by Plotwise).PLN");
  struct Case {
    QString in, out;
  } cases[] = {{"<>:\"|?*", "_______"}, {"A\tB\nC\x7f", "A_B_C_"}, {"UU EE.1", "UU EE.1"}};
  for (const Case& c : cases) EXPECT_EQ(SafeFileNamePart(c.in), c.out) << c.in.toStdString();
}

TEST_F(FlightPlanTest, FailedExportLeavesTheOldPlanWhole) {
  const qint64 route = MoscowRoute(10100);
  const QString path = WritePlan("old.PLN", "old plan\r\n");
  struct Case {
    platform::WholeFileStep step;
    int error;
  } cases[] = {{platform::WholeFileStep::kCreate, EACCES},  // a folder that takes no new file
               {platform::WholeFileStep::kWrite, ENOSPC},
               {platform::WholeFileStep::kRename, EACCES}};
  for (const Case& c : cases) {
    platform::ScopedWholeFileFault fault(c.step, c.error);
    const ExchangeOutcome outcome = ExportPln(db_, Language(), route, path);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.message.startsWith("Error of saving to file\r\n"))
        << outcome.message.toStdString();
    EXPECT_EQ(Read(path), "old plan\r\n");
  }
  // A read-only plan is refused, even for a user whom the system would let write it.
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  EXPECT_FALSE(ExportPln(db_, Language(), route, path).ok);
  EXPECT_EQ(Read(path), "old plan\r\n");
  // Write permission is given back so the fixture can clean up.
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));

  // A route without points writes nothing.
  const qint64 empty = AddRouteRow("empty");
  const ExchangeOutcome none = ExportPln(db_, Language(), empty, path);
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.message, "Error of query opening [Routes]");
  EXPECT_EQ(Read(path), "old plan\r\n");
  // Nothing is left beside it.
  QStringList left;
  for (QDirIterator it(dir_.path(), QDir::Files); it.hasNext();) left << it.next();
  left.sort();
  // The only files left are the grid, the plan and the fixture's path_, so no partial file was
  // left beside the plan.
  EXPECT_EQ(left, QStringList({dir_.filePath("magdec.bgl"), path, path_}));
}

}  // namespace
}  // namespace plotwise
