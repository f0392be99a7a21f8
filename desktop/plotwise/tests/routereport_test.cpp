// The route report's data: the data sets and variables of a calculated route, the captions in
// the current language, the failures, and the shipped template filled from them.
#include "report/routereport.h"

#include <QSqlQuery>

#include "calc/routecalc.h"
#include "test_support.h"

namespace plotwise {
namespace {

// UAAA (no name, beacon KRS with channel 35, every figure set) - MID (a name with "'", "<" and
// "&") - UBBB (no beacon, no ATIS, H, FL_PER or H_PER); two runways at UAAA, one at UBBB.
class RouteReportTest : public testing::DbFixture {
 protected:
  void SetUp() override {
    DbFixture::SetUp();
    beacon_ = AddBeacon("KRS", "N55*30.00", "E037*30.00", 10.0);
    departure_ = Insert(
        "INSERT INTO Punkts (ID, Name, Type, LAT, LON, MS, H, ATIS, RSBN, H_PER, FL_PER) "
        "VALUES ('UAAA', NULL, 'Airport', 'N55*00.00', 'E037*00.00', 10, 120.5, '128.50', "
        ":rsbn, 1800, 2100)",
        {{":rsbn", beacon_}});
    const qint64 middle = Insert(
        "INSERT INTO Punkts (ID, Name, Type, LAT, LON, MS) "
        "VALUES ('MID', :name, 'Intersection', 'N56*00.00', 'E036*00.00', 10.5)",
        {{":name", kOddName}});
    destination_ = Insert(
        "INSERT INTO Punkts (ID, Name, Type, LAT, LON, MS) "
        "VALUES ('UBBB', 'Dest Field', 'Airport', 'N57*00.00', 'E035*00.00', 11)",
        {});
    for (const auto& [ap, runway] : {std::pair{departure_, "06"}, std::pair{departure_, "24"},
                                     std::pair{destination_, "18"}}) {
      Insert(
          "INSERT INTO Runways (AP, Runway, TMCourse, IZPU_P, Sm_P, Zm_P) "
          "VALUES (:ap, :runway, 64.0, 74.26, 1.5, -0.5)",
          {{":ap", ap}, {":runway", runway}});
    }
    QString error;
    route_ = AddRoute(db_, {"UAAA - UBBB", 10100, "UAAA", "UBBB", {}, {}}, &error);
    ASSERT_GT(route_, 0) << error.toStdString();
    AddPoint(route_, 1, departure_);
    AddPoint(route_, 2, middle, beacon_);
    AddPoint(route_, 3, destination_);
    const CalcOutcome calc = CalculateRoute(db_, Language(), route_);
    ASSERT_TRUE(calc.ok) << calc.error.toStdString();
  }

  // Whether the connection has no statement left open: SQLite refuses to drop a table while
  // one is.
  bool NoQueryOpen() {
    QString error;
    const bool ok = db_.Exec("CREATE TABLE Probe (X INTEGER)", {}, &error) &&
                    db_.Exec("DROP TABLE Probe", {}, &error);
    EXPECT_TRUE(ok) << error.toStdString();
    return ok;
  }

  static constexpr char kOddName[] = "O'Hare <North> & Co";
  qint64 beacon_ = 0, departure_ = 0, destination_ = 0, route_ = 0;
};

TEST_F(RouteReportTest, HandsTheRouteAndItsEndPoints) {
  const RouteReportOutcome report = RouteReportData(db_, Language(), route_);
  ASSERT_TRUE(report.ok) << report.error.toStdString();
  const auto& v = report.data.variables;
  EXPECT_EQ(v.at("Name"), QVariant("UAAA - UBBB"));
  EXPECT_EQ(v.at("AP_V"), QVariant("UAAA"));
  EXPECT_EQ(v.at("AP_P"), QVariant("UBBB"));
  EXPECT_EQ(v.at("SO").toDouble(),
            Value("SELECT S FROM Routes WHERE Code = :r", {{":r", route_}}).toDouble());
  EXPECT_GT(v.at("SO").toDouble(), 200.0);
  EXPECT_EQ(v.at("Vilka").toDouble(),
            Value("SELECT Vilka FROM Routes WHERE Code = :r", {{":r", route_}}).toDouble());
  EXPECT_EQ(v.at("FL").toInt(), 10100);
  // A departure without a name: its identifier alone.
  EXPECT_EQ(v.at("VName"), QVariant("UAAA"));
  EXPECT_EQ(v.at("VH").toDouble(), 120.5);
  EXPECT_EQ(v.at("VATIS"), QVariant("128.50"));
  EXPECT_EQ(v.at("VFLPer").toDouble(), 2100);
  EXPECT_EQ(v.at("VHPer").toDouble(), 1800);
  EXPECT_EQ(v.at("VRSBN"), QVariant("KRS KRS 35"));
  // The identifier, two blanks and the name; 0 for each figure the destination lacks, and a
  // correction text of empty parts.
  EXPECT_EQ(v.at("PName"), QVariant("UBBB  Dest Field"));
  for (const char* name : {"PH", "PATIS", "PFLPer", "PHPer"}) {
    EXPECT_EQ(v.at(name), QVariant(0)) << name;
  }
  EXPECT_EQ(v.at("PRSBN"), QVariant("  "));
  EXPECT_TRUE(NoQueryOpen());
}

// A VOR-DME is stored with an empty channel (older files hold none): an airport's beacon text
// gives its frequency either way.
TEST_F(RouteReportTest, AirportVorDmeShowsItsFrequency) {
  for (const char* channel : {"''", "NULL"}) {
    SCOPED_TRACE(channel);
    const qint64 vor = Insert(QStringLiteral("INSERT INTO RSBN (ID, Name, LAT, LON, Freq, FVOR, "
                                             "Channel) VALUES ('KZN', 'Kazan', 'N55*36.60', "
                                             "'E049*17.60', '113.60', 1, %1)")
                                  .arg(channel),
                              {});
    Insert("UPDATE Punkts SET RSBN = :b WHERE Code = :c", {{":b", vor}, {":c", destination_}});
    const RouteReportOutcome report = RouteReportData(db_, Language(), route_);
    ASSERT_TRUE(report.ok) << report.error.toStdString();
    EXPECT_EQ(report.data.dataSets.at("FRDB1").Value(2, "BFreqs"), QVariant("113.60"));
    EXPECT_EQ(report.data.variables.at("PRSBN"), QVariant("KZN Kazan 113.60"));
  }
}

TEST_F(RouteReportTest, HandsThePointsAndBothAirportsRunways) {
  const RouteReportOutcome report = RouteReportData(db_, Language(), route_);
  ASSERT_TRUE(report.ok) << report.error.toStdString();
  const ReportDataSet& points = report.data.dataSets.at("FRDB1");
  ASSERT_EQ(points.rows.size(), 3u);
  // Every column of QP; the repeated names of the leg beacon's columns numbered.
  for (const char* column :
       {"Number", "Punkt", "ID", "Name", "RSBNKorr", "BFreqs", "S", "Sp", "MPU", "OZMPU_V", "ID_1",
        "Name_1", "Freq_1", "Channel_1", "FVOR_1", "FBeacon", "Angle"}) {
    EXPECT_TRUE(points.columns.contains(column)) << column;
  }
  EXPECT_EQ(points.columns.size(), 40);
  EXPECT_EQ(points.Value(1, "Name"), QVariant(kOddName));
  EXPECT_EQ(points.Value(1, "ID_1"), QVariant("KRS"));  // the leg's correction beacon
  EXPECT_EQ(points.Value(0, "BFreqs"), QVariant("35"));
  // A point without a beacon of its own: empty text, as the original database gave.
  EXPECT_EQ(points.Value(2, "BFreqs"), QVariant(""));
  EXPECT_LT(points.Value(0, "S").toDouble(), 0.0);  // stored negative
  auto runways = [&](const char* set) {
    QStringList names;
    const ReportDataSet& data = report.data.dataSets.at(set);
    for (int row = 0; row < static_cast<int>(data.rows.size()); ++row) {
      names << data.Value(row, "Runway").toString();
    }
    return names;
  };
  EXPECT_EQ(runways("FRDB2"), (QStringList{"06", "24"}));
  EXPECT_EQ(runways("FRDB3"), (QStringList{"18"}));
  EXPECT_EQ(report.data.dataSets.at("FRDB2").columns,
            (QStringList{"Code", "AP", "Runway", "DPRM", "BPRM", "ILSFreq", "TMCourse", "Type",
                         "IZPU_P", "Zm_P", "Sm_P"}));
}

TEST_F(RouteReportTest, CaptionsComeFromTheLanguageFileOrInEnglish) {
  const RouteReportOutcome english = RouteReportData(db_, Language(), route_);
  ASSERT_TRUE(english.ok);
  const auto& v = english.data.variables;
  EXPECT_EQ(v.at("LDistanceKm"), QVariant("Distance, km."));
  EXPECT_EQ(v.at("InchHg"), QVariant("\" Hg"));
  EXPECT_EQ(v.at("mBar"), QVariant("mBar"));
  EXPECT_EQ(v.at("LRSBN"), QVariant("VORDME/RSBN"));
  EXPECT_EQ(v.at("Course"), QVariant("Mag. course"));
  EXPECT_EQ(v.at("TypeV"), QVariant("VORDME"));
  EXPECT_EQ(v.at("TypeR"), QVariant("RSBN"));
  // 46 captions, TypeV and TypeR, and the route's and end points' values.
  EXPECT_EQ(v.size(), 46u + 2u + 6u + 12u);

  // A file without [REPORT]: English captions; one with a caption: that caption.
  const QString folder = dir_.path();
  ASSERT_TRUE(testing::WriteFile(folder + "/plain.lng", "[LANGUAGE]\r\nRSBN=RSBN-K\r\n"));
  ASSERT_TRUE(testing::WriteFile(
      folder + "/rus.lng",
      "[REPORT]\r\nDistanceKm=\xD0\x94\xD0\xB0\xD0\xBB\xD1\x8C\xD0\xBD\xD0\xBE\xD1\x81\xD1\x82"
      "\xD1\x8C, \xD0\xBA\xD0\xBC.\r\n"));
  const RouteReportOutcome plain = RouteReportData(db_, Language(folder, "plain.lng"), route_);
  EXPECT_EQ(plain.data.variables.at("LDistanceKm"), QVariant("Distance, km."));
  EXPECT_EQ(plain.data.variables.at("TypeR"), QVariant("RSBN-K"));
  const RouteReportOutcome russian = RouteReportData(db_, Language(folder, "rus.lng"), route_);
  EXPECT_EQ(russian.data.variables.at("LDistanceKm"),
            QVariant(QString::fromUtf8("\xD0\x94\xD0\xB0\xD0\xBB\xD1\x8C\xD0\xBD\xD0\xBE\xD1\x81"
                                       "\xD1\x82\xD1\x8C, \xD0\xBA\xD0\xBC.")));
  EXPECT_EQ(russian.data.variables.at("mBar"), QVariant("mBar"));
}

TEST_F(RouteReportTest, FailuresGiveTheirBoxesAndLeaveNoQueryOpen) {
  Insert("ALTER TABLE Runways RENAME TO RunwaysGone", {});
  RouteReportOutcome report = RouteReportData(db_, Language(), route_);
  EXPECT_FALSE(report.ok);
  EXPECT_TRUE(report.error.startsWith("Error of report opening pp.fr3\r\n"))
      << report.error.toStdString();
  EXPECT_TRUE(report.error.contains("Runways")) << report.error.toStdString();
  EXPECT_TRUE(NoQueryOpen());

  Insert("ALTER TABLE Points RENAME TO PointsGone", {});
  report = RouteReportData(db_, Language(), route_);
  EXPECT_FALSE(report.ok);
  EXPECT_TRUE(report.error.startsWith("Error of query opening [DM.QP]\r\n"))
      << report.error.toStdString();
  EXPECT_TRUE(NoQueryOpen());
}

TEST(RouteReportColumns, RepeatedNamesAreNumbered) {
  EXPECT_EQ(UniqueColumnNames({"ID", "Name", "ID", "ID", "ID_1", "Name"}),
            (QStringList{"ID", "Name", "ID_1", "ID_2", "ID_1_1", "Name_1"}));
}

// The shipped template reads every value it prints from the report's data: no unknown name,
// the odd name printed literally, leg lengths with one decimal and without their stored sign.
TEST_F(RouteReportTest, ShippedTemplatePrintsTheRoute) {
  QString error;
  const auto report = ReportTemplate::Load(PLOTWISE_REPORT_TEMPLATE, &error);
  ASSERT_TRUE(report.has_value()) << error.toStdString();
  const RouteReportOutcome data = RouteReportData(db_, Language(), route_);
  ASSERT_TRUE(data.ok);
  const auto html = report->Fill(data.data, &error);
  ASSERT_TRUE(html.has_value()) << error.toStdString();
  EXPECT_TRUE(html->contains("O&#39;Hare &lt;North&gt; &amp; Co")) << html->toStdString();
  const double firstLeg = -data.data.dataSets.at("FRDB1").Value(0, "S").toDouble();
  EXPECT_TRUE(html->contains(QStringLiteral(">%1<").arg(firstLeg, 0, 'f', 1)));
  for (const char* text :
       {"UBBB &nbsp;Dest Field", "Distance, km.", ">06<", ">24<", ">18<", ">74.3<", "KRS KRS 35"}) {
    EXPECT_TRUE(html->contains(text)) << text;
  }
}

}  // namespace
}  // namespace plotwise
