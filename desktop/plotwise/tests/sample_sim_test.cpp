// The sample simulator folder in the tree (desktop/sample-sim) and the sample route database: the
// variation grid is the one the generator makes and reads as the world's declination roughly is;
// the database agrees with the grid, so that saving its points and beacons unchanged changes
// nothing; and every export works on a fresh copy of the folder.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "calc/routecalc.h"
#include "data/beacondb.h"
#include "data/magvar.h"
#include "data/pointdb.h"
#include "data/routedb.h"
#include "export/k58ppm.h"
#include "export/nvudata.h"
#include "export/routecsv.h"
#include "gtest/gtest.h"
#include "main/inifile.h"
#include "main/language.h"
#include "main/settings.h"
#include "tools/sample_magdec.h"

namespace plotwise {
namespace {

// The grid inside the sample simulator folder: PLOTWISE_SAMPLE_SIM is a string-literal macro, and
// the compiler joins it to the path that follows.
const QString kGridPath = QStringLiteral(PLOTWISE_SAMPLE_SIM "/Scenery/BASE/Scenery/magdec.bgl");

// The grid in the tree must be the one sample::MagDecFile() makes. The sizes and the header before
// kMagVarGridOffset must match exactly, and after that each 16-bit cell may differ by at most one.
TEST(SampleSimTest, VariationGridIsTheGeneratorsOwn) {
  QFile file(kGridPath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kGridPath.toStdString();
  const QByteArray tree = file.readAll();
  const QByteArray made = sample::MagDecFile();
  // The sizes are checked first so that the loop below can read both arrays at the same offsets.
  ASSERT_EQ(tree.size(), made.size());
  EXPECT_EQ(tree.left(kMagVarGridOffset), made.left(kMagVarGridOffset));
  // Another compiler may round a value at a half the other way: one unit (0.0055 degrees).
  for (qsizetype i = kMagVarGridOffset; i < tree.size(); i += 2) {
    // Reads one cell as little-endian signed 16-bit: the low byte at `at`, the high byte at `at +
    // 1`. Each byte goes through quint8 so that a negative char is not sign-extended before the
    // OR. For example, bytes 0xFE, 0xFF give 0xFFFE, which is -2.
    const auto value = [](const QByteArray& b, qsizetype at) {
      return static_cast<qint16>(static_cast<quint8>(b[at]) | static_cast<quint8>(b[at + 1]) << 8);
    };
    // ASSERT stops at the first cell that is off by more than one, and the message gives that
    // cell's byte offset.
    ASSERT_LE(std::abs(value(tree, i) - value(made, i)), 1) << "at byte " << i;
  }
}

// Reads the grid through MagVarFromBgl at four known places and at the position start-up checks.
TEST(SampleSimTest, VariationGridReadsAsTheWorldsDeclination) {
  // Published declinations of 2020 to within 3 degrees.
  struct Place {
    const char* lat;
    const char* lon;
    double declination;
  };
  const Place places[] = {
      {"N55*58.00", "E037*25.00", 11.0},   // Moscow
      {"N51*28.00", "W000*27.00", 0.5},    // London
      {"N40*38.00", "W073*47.00", -13.0},  // New York
      {"S33*57.00", "E151*11.00", 12.8},   // Sydney
  };
  for (const Place& p : places) {
    // An empty result means the grid gave no value there. ASSERT ends the test at that place, so
    // the next line never dereferences an empty optional.
    const auto variation = MagVarFromBgl(kGridPath, p.lat, p.lon);
    ASSERT_TRUE(variation.has_value()) << p.lat << " " << p.lon;
    EXPECT_NEAR(*variation, p.declination, 3.0) << p.lat << " " << p.lon;
  }
  // What start-up reads to accept a simulator folder: within -180..180 and not 0.
  const auto check = MagVarFromBgl(kGridPath, "N57*20.00", "E061*55.00");
  ASSERT_TRUE(check.has_value());
  EXPECT_NE(*check, 0);
}

// A writable copy of the built sample database, every route calculated.
class SampleDatabaseTest : public ::testing::Test {
 protected:
  // Copies the built database into the temporary folder so the tests can write to it. The copy is
  // set to owner read and write so that it is writable whatever permissions the built file had.
  // Every route is then calculated, and any failure aborts the test before its body runs.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath(kDatabaseFileName);
    ASSERT_TRUE(QFile::copy(PLOTWISE_SAMPLE_DB, path_));
    ASSERT_TRUE(QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QString error;
    ASSERT_TRUE(db_.Open(path_, &error)) << error.toStdString();
    for (const qint64 route : Codes("SELECT Code FROM Routes")) {
      const CalcOutcome outcome = CalculateRoute(db_, Language(), route);
      ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    }
  }

  // Returns the first column of each row as qint64. A failing statement is reported, and it then
  // gives an empty list, so the caller's loop does nothing.
  std::vector<qint64> Codes(const QString& statement) {
    std::vector<qint64> codes;
    QSqlQuery q(db_.Connection());
    EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
    while (q.next()) codes.push_back(q.value(0).toLongLong());
    return codes;
  }
  // Every column of every row the statement selects, as text, in order.
  QStringList Rows(const QString& statement) {
    QStringList rows;
    QSqlQuery q(db_.Connection());
    EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
    while (q.next()) {
      QStringList row;
      for (int i = 0; i < q.record().count(); ++i) row << q.value(i).toString();
      // Joins the columns with '|', so columns "1" and "N55" become "1|N55". A NULL reads as empty
      // text, so two snapshots compare equal only when every value is the same.
      rows << row.join(u'|');
    }
    return rows;
  }

  // dir_ is declared before db_, so db_ is destroyed first, before the QTemporaryDir removes the
  // folder that holds the database.
  QTemporaryDir dir_;
  QString path_;
  RouteDb db_;
};

// Each statement gives a position, the stored variation and a label. For each row, the grid is
// read at that position and passed through StoredVariation, and the result must equal the stored
// value exactly, not merely nearly. Points and thresholds whose FHMS or TFHMS is nonzero are left
// out; the save test below passes those variations as handVariation.
TEST_F(SampleDatabaseTest, StoredVariationsAreTheGridsAtEveryPosition) {
  struct Kind {
    const char* what;
    const char* statement;  // LAT, LON, variation, description
  };
  const Kind kinds[] = {
      {"point", "SELECT LAT, LON, MS, ID FROM Punkts WHERE FHMS = 0"},
      {"threshold",
       "SELECT TLat, TLon, TMS, Runway FROM Runways WHERE FT = 1 AND TFHMS = 0"},
      {"VOR-DME", "SELECT LAT, LON, Angle, ID FROM RSBN WHERE FVOR = 1"},
  };
  int checked = 0;
  for (const Kind& kind : kinds) {
    QSqlQuery q(db_.Connection());
    ASSERT_TRUE(q.exec(kind.statement)) << kind.statement;
    while (q.next()) {
      const auto grid = MagVarFromBgl(kGridPath, q.value(0).toString(), q.value(1).toString());
      ASSERT_TRUE(grid.has_value()) << kind.what << " " << q.value(3).toString().toStdString();
      EXPECT_EQ(StoredVariation(*grid), q.value(2).toDouble())
          << kind.what << " " << q.value(3).toString().toStdString();
      ++checked;
    }
  }
  // Makes sure the statements matched at least one row, so empty tables cannot pass without a
  // check.
  EXPECT_GT(checked, 0);
  // Short-range beacons are oriented to true north and have the fixed range.
  EXPECT_EQ(Rows("SELECT ID FROM RSBN WHERE FVOR = 0 AND (Angle <> 0 OR Range <> 360)"),
            QStringList());
}

// Takes a snapshot of chosen columns from five tables, each row tagged with a letter and ordered
// by tag and then Code, so the order is stable. It then saves every point and beacon again through
// SavePoint and SaveBeacon with its own values. The snapshot must not change, including the route
// and route-point columns, so a save that alters anything beyond its own row also fails.
TEST_F(SampleDatabaseTest, PointsAndBeaconsSavedUnchangedChangeNothing) {
  const QString everything =
      "SELECT 'P', Code, ID, LAT, LON, MS, RSBN FROM Punkts UNION ALL "
      "SELECT 'R', Code, Name, FCalc, S, Vilka, '' FROM Routes UNION ALL "
      "SELECT 'L', Code, RSBN, Sm, Zm, UKm, OZMPU_V FROM Points UNION ALL "
      "SELECT 'B', Code, ID, FVOR, Angle, LAT, LON FROM RSBN UNION ALL "
      "SELECT 'W', Code, TMS, IZPU_P, Sm_P, Zm_P, '' FROM Runways ORDER BY 1, 2";
  const QStringList before = Rows(everything);
  ASSERT_FALSE(before.isEmpty());
  // SetUp has calculated every route, so no route may start with FCalc 0.
  EXPECT_EQ(Rows("SELECT Code FROM Routes WHERE FCalc = 0"), QStringList());

  QSqlQuery points(db_.Connection());
  ASSERT_TRUE(points.exec("SELECT Code, Type, ID, Name, Freq, LAT, LON, MS, FHMS FROM Punkts"));
  while (points.next()) {
    PointInput input;
    input.code = points.value(0).toLongLong();
    input.type = points.value(1).toString();
    input.id = points.value(2).toString();
    input.name = points.value(3).toString();
    input.freq = points.value(4).toString();
    // LAT is kept as one string, its first character being the hemisphere. "N55*58.00" splits into
    // ns "N" and lat "55*58.00"; LON is split the same way.
    input.ns = points.value(5).toString().left(1);
    input.lat = points.value(5).toString().mid(1);
    input.ew = points.value(6).toString().left(1);
    input.lon = points.value(6).toString().mid(1);
    // The stored variation is passed only when FHMS is nonzero. Otherwise SavePoint gets
    // magVarPath and reads the grid itself, which the test above shows gives the stored value.
    if (points.value(8).toInt() != 0) input.handVariation = points.value(7).toDouble();
    input.magVarPath = kGridPath;
    const PointSaveOutcome outcome = SavePoint(db_, Language(), input);
    EXPECT_TRUE(outcome.ok) << input.id.toStdString() << ": " << outcome.error.toStdString();
  }
  QSqlQuery beacons(db_.Connection());
  ASSERT_TRUE(
      beacons.exec("SELECT Code, FVOR, ID, Name, LAT, LON, Freq, Angle, Channel, Range FROM RSBN"));
  while (beacons.next()) {
    BeaconInput input;
    input.code = beacons.value(0).toLongLong();
    input.vor = beacons.value(1).toInt() != 0;
    input.id = beacons.value(2).toString();
    input.name = beacons.value(3).toString();
    input.ns = beacons.value(4).toString().left(1);
    input.lat = beacons.value(4).toString().mid(1);
    input.ew = beacons.value(5).toString().left(1);
    input.lon = beacons.value(5).toString().mid(1);
    input.freq = beacons.value(6).toString();
    // Only VOR beacons pass their Angle. For the others the angle is left unset, and the test
    // above requires their Angle to be 0.
    if (input.vor) input.angle = beacons.value(7).toDouble();
    input.channel = beacons.value(8).toString();
    input.range = beacons.value(9).toInt();
    const BeaconSaveOutcome outcome = SaveBeacon(db_, Language(), input);
    EXPECT_TRUE(outcome.ok) << input.id.toStdString() << ": " << outcome.error.toStdString();
  }
  EXPECT_EQ(Rows(everything), before);
}

TEST_F(SampleDatabaseTest, ElevationsAreFeet) {
  // The airports' published elevations in feet.
  const std::pair<const char*, int> airports[] = {
      {"UUEE", 630}, {"ULLI", 78}, {"USSS", 764}, {"UWKD", 411}};
  // H is compared as text with QString::number, so the stored value must read as exactly "630" for
  // UUEE, and likewise for the others.
  for (const auto& [id, feet] : airports) {
    EXPECT_EQ(Rows(QStringLiteral("SELECT H FROM Punkts WHERE ID = '%1'").arg(id)),
              QStringList{QString::number(feet)})
        << id;
  }
}

// Copies a folder with everything below it.
bool CopyFolder(const QString& from, const QString& to) {
  // Walks files only, hidden ones included, through every subfolder, so empty folders are not
  // copied. It stops and returns false at the first failure. Each copy is made owner-writable so
  // that the exports can overwrite it.
  for (QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString file = it.next();
    // The source file's path relative to `from`, placed under `to`: "<from>/Scenery/x.bgl" becomes
    // "<to>/Scenery/x.bgl".
    const QString target = to + u'/' + QDir(from).relativeFilePath(file);
    if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target) ||
        !QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
      return false;
    }
  }
  return true;
}

TEST_F(SampleDatabaseTest, EveryExportWorksOnAFreshCopyOfTheSampleFolder) {
  const QString sim = dir_.filePath("sim");
  ASSERT_TRUE(CopyFolder(PLOTWISE_SAMPLE_SIM, sim));
  // The sample settings, their simulator folder the copy.
  const QString program = dir_.filePath("program");
  ASSERT_TRUE(QDir().mkpath(program));
  QFile in(QStringLiteral(PLOTWISE_SAMPLE_SIM "/Plotwise/plotwise.ini.in"));
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QByteArray text = in.readAll();
  // The placeholder becomes the copy's path with a trailing '/', so every export writes into the
  // fresh copy rather than into the tree.
  text.replace("@PLOTWISE_SAMPLE_FS_PATH@", (sim + u'/').toLocal8Bit());
  QFile out(SettingsFilePath(program));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  ASSERT_EQ(out.write(text), text.size());
  // The file is closed so that its bytes are on disk before ReadSettings opens it.
  out.close();
  const Settings settings = ReadSettings(program);
  constexpr qint64 kRoute = 1;

  QString error;
  // Exports route 1 as NVU data file number 1, then checks that NvuDataFileName(1) exists in
  // NvuDataFolder.
  EXPECT_TRUE(ExportNvuData(db_, settings, kRoute, 1, &error)) << error.toStdString();
  EXPECT_TRUE(QFileInfo(QDir(NvuDataFolder(settings)).filePath(NvuDataFileName(1))).isFile());

  const ExchangeOutcome k58 = ExportK58Ppm(db_, Language(), settings, kRoute);
  EXPECT_TRUE(k58.ok) << k58.message.toStdString();
  QFile written(QDir(K58Folder(settings)).filePath(kK58FileName));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray k58Text = written.readAll();
  // The K-58 file must hold the section line and the first entry, with CRLF line ends.
  EXPECT_TRUE(k58Text.contains("[ppm]\r\nppm_01=56*51.50,035*54.00\r\n")) << k58Text.toStdString();

  // A second file, with kK58CopySuffix added to the name, must exist beside the K-58 file.
  EXPECT_TRUE(QFileInfo::exists(written.fileName() + kK58CopySuffix));

  const ExchangeOutcome csv = ExportRoutePlannerCsv(db_, Language(), settings, kRoute);
  EXPECT_TRUE(csv.ok) << csv.message.toStdString();
}

}  // namespace
}  // namespace plotwise
