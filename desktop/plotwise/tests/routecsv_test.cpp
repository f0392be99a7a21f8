/*
 * Checks the export of a route to a comma-separated planner file named after its two airports.
 * Route() stores one point per leg plus a closing point, Export() runs ExportRoutePlannerCsv with
 * the fixture's settings, and Read() returns the bytes that were written. The tests cover number
 * text under another locale, a channel that is not a number, faults at each step of the file
 * write, a folder that cannot be made, and airport names that hold path separators.
 */
#include "export/routecsv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <cerrno>

#include "platform/whole_file.h"
#include "test_support.h"

namespace plotwise {
namespace {

// Values bound to the point's OZMPU_V, S, IPU, Am and Dm columns, plus the beacon key; a null
// QVariant leaves its column NULL.
struct Leg {
  QVariant ozmpuV, s, ipu, am, dm;
  QVariant beacon;
};

class RouteCsvTest : public testing::DbFixture {
 protected:
  void SetUp() override {
    DbFixture::SetUp();
    settings_.fsPath = dir_.filePath("sim") + u'/';
    settings_.naDataPathPz33 = "Aircraft\\Pz-33RV\\Utils\\RoutePlanner\\Data\\";
  }

  // Points AAAA, BBBB, ... with the legs starting at them; the last point has no leg.
  qint64 Route(const std::vector<Leg>& legs, const QString& from = "UUEE",
               const QString& to = "UUDD") {
    QString error;
    const qint64 route = AddRoute(db_, {"csv", 10100, from, to, {}, {}}, &error);
    EXPECT_GT(route, 0);
    // The extra pass adds the closing point with an empty Leg, so its columns stay NULL.
    for (size_t i = 0; i <= legs.size(); ++i) {
      // i = 0 gives "AAAA" and i = 2 gives "CCCC".
      const QString id(4, QChar(u'A' + static_cast<char16_t>(i)));
      const qint64 punkt = AddPunkt(id, "N55*00.00", "E037*00.00", 0);
      const Leg leg = i < legs.size() ? legs[i] : Leg{};
      const qint64 point = AddPoint(route, static_cast<int>(i + 1), punkt, leg.beacon);
      Insert(
          "UPDATE Points SET OZMPU_V = :oz, S = :s, IPU = :ipu, Am = :am, Dm = :dm "
          "WHERE Code = :c",
          {{":oz", leg.ozmpuV},
           {":s", leg.s},
           {":ipu", leg.ipu},
           {":am", leg.am},
           {":dm", leg.dm},
           {":c", point}});
    }
    return route;
  }

  qint64 Beacon(const QVariant& channel) {
    return Insert(
        "INSERT INTO RSBN (ID, Name, LAT, LON, FVOR, Channel) "
        "VALUES ('B', 'B', 'N55*00.00', 'E037*00.00', 0, :ch)",
        {{":ch", channel}});
  }

  QString FilePath(const QString& name) const {
    return QDir(RoutePlannerFolder(settings_)).filePath(name);
  }

  QByteArray Read(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  ExchangeOutcome Export(qint64 route) {
    return ExportRoutePlannerCsv(db_, Language(), settings_, route);
  }

  Settings settings_;
};

TEST_F(RouteCsvTest, LegLinesCarryTheThirteenFields) {
  // Numbers in the C form whatever the user's locale says.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const qint64 route = Route({
      {123.4, -56.7, 45.3, {}, {}, {}},
      {7.25, 12.3456, 90.0, 12.34, 5.5, Beacon("")},
      {359.96, 1.0, 0.0, 271.75, 0.05, Beacon("35")},
  });
  // Traced from the expected lines: S is written as its absolute value times 1000 (-56.7 gives
  // 56700), IPU times 10 (45.3 gives 453), and Am and Dm times 10 and twice (271.75 gives 2718,
  // 0.05 gives 0.5). NULL values and an empty channel are written as 0, and "35" as 35. The first
  // field has two decimals (359.96 gives 360.00). Each line ends with the quoted leg name and
  // CRLF.
  const ExchangeOutcome outcome = Export(route);
  QLocale::setDefault(QLocale::c());
  ASSERT_TRUE(outcome.ok) << outcome.message.toStdString();
  // The folder is made with its parents.
  EXPECT_EQ(Read(FilePath("UUEE-UUDD.dat")),
            "123.40,0,0,0,56700,0,5,0,0,453,0,0,\"AAAA-BBBB\"\r\n"
            "7.20,0,0,0,12345.6,0,5,123,55,900,123,55,\"BBBB-CCCC\"\r\n"
            "360.00,0,0,0,1000,35,5,2718,0.5,0,2718,0.5,\"CCCC-DDDD\"\r\n");
}

TEST_F(RouteCsvTest, ChannelThatIsNoNumberFailsAndKeepsTheOldFile) {
  const qint64 route = Route({{1.0, 1.0, 1.0, {}, {}, Beacon("X1")}});
  // The folder has to exist before the old file can be put in it.
  ASSERT_TRUE(QDir().mkpath(RoutePlannerFolder(settings_)));
  ASSERT_TRUE(testing::WriteFile(FilePath("UUEE-UUDD.dat"), "old\r\n"));
  const ExchangeOutcome outcome = Export(route);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message, "Error of saving to file\r\n'X1' is not a valid integer value");
  EXPECT_EQ(Read(FilePath("UUEE-UUDD.dat")), "old\r\n");
}

TEST_F(RouteCsvTest, FailedWriteKeepsTheOldFile) {
  const qint64 route = Route({{1.0, 1.0, 1.0, {}, {}, {}}});
  ASSERT_TRUE(QDir().mkpath(RoutePlannerFolder(settings_)));
  ASSERT_TRUE(testing::WriteFile(FilePath("UUEE-UUDD.dat"), "old\r\n"));
  for (const platform::WholeFileStep step :
       {platform::WholeFileStep::kCreate, platform::WholeFileStep::kWrite, platform::WholeFileStep::kRename}) {
    // The fault lasts for one loop pass, so each step fails on its own.
    platform::ScopedWholeFileFault fault(step, EACCES);
    const ExchangeOutcome outcome = Export(route);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.message.startsWith("Error of saving to file\r\n"));
    EXPECT_EQ(Read(FilePath("UUEE-UUDD.dat")), "old\r\n");
  }
  // Hidden files are listed too, so a temporary file left by any failed step would show up here.
  EXPECT_EQ(QDir(RoutePlannerFolder(settings_)).entryList(QDir::Files | QDir::Hidden),
            QStringList({"UUEE-UUDD.dat"}));
}

TEST_F(RouteCsvTest, FolderThatCannotBeMadeIsAnError) {
  // A plain file stands where a folder of the path has to go.
  ASSERT_TRUE(testing::WriteFile(dir_.filePath("sim/Aircraft"), "a file, not a folder"));
  const ExchangeOutcome outcome = Export(Route({{1.0, 1.0, 1.0, {}, {}, {}}}));
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message, "Error");
}

TEST_F(RouteCsvTest, AirportNamesStayInsideTheFolder) {
  // Each separator becomes '_' and the dots stay, so the file lands inside the data folder.
  const qint64 route = Route({{1.0, 1.0, 1.0, {}, {}, {}}}, "..\\..\\x", "../y");
  ASSERT_TRUE(Export(route).ok);
  QStringList files;
  for (QDirIterator it(dir_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
       it.hasNext();) {
    files << QDir(dir_.path()).relativeFilePath(it.next());
  }
  files.sort();
  EXPECT_EQ(files, QStringList({"plotwisedb.pwb",
                                "sim/Aircraft/Pz-33RV/Utils/RoutePlanner/Data/.._.._x-.._y.dat"}));
}

}  // namespace
}  // namespace plotwise
