#include "export/nvudata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "test_support.h"

namespace plotwise {
namespace {

// A cell's value decoded here on its own: the eight bytes at (32 x r + c) x 8, low byte first.
double CellValue(const QByteArray& bytes, int row, int column) {
  const auto offset = static_cast<qsizetype>((32 * row + column) * 8);
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<uint8_t>(bytes[offset + i]);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A leg's stored values, as the calculation leaves them in the point that starts the leg.
struct Leg {
  QVariant s;
  QVariant ozmpuV;
  QVariant lur;
  QVariant beacon;  // the leg's correction beacon (its code), or none
  QVariant sm, zm, ukm;
};

class NvuDataTest : public testing::DbFixture {
 protected:
  void SetUp() override {
    DbFixture::SetUp();
    settings_.fsPath = dir_.filePath("sim") + u'/';
    settings_.naDataPathVk730 = "Gauges\\Vk730m_cfg\\";
    // The folder exists in another case, as a Windows folder may be spelt.
    ASSERT_TRUE(QDir().mkpath(dir_.filePath("sim/gauges/VK730M_CFG")));
    folder_ = dir_.filePath("sim/gauges/VK730M_CFG");
  }

  // A route whose points carry the given legs (one point more than legs), with its fork.
  qint64 MakeRoute(const std::vector<Leg>& legs, const QVariant& fork) {
    const qint64 route = AddRouteRow("test");
    Insert("UPDATE Routes SET Vilka = :v, FCalc = 1 WHERE Code = :c",
           {{":v", fork}, {":c", route}});
    for (size_t i = 0; i <= legs.size(); ++i) {
      const qint64 punkt = AddPunkt(QString("P%1").arg(i), "N55*00.00", "E037*00.00", 10.0);
      const Leg leg = i < legs.size() ? legs[i] : Leg{};
      const qint64 point = AddPoint(route, static_cast<int>(i + 1), punkt, leg.beacon);
      Insert(
          "UPDATE Points SET S = :s, OZMPU_V = :oz, LUR = :lur, Sm = :sm, Zm = :zm, UKm = :ukm "
          "WHERE Code = :c",
          {{":s", leg.s},
           {":oz", leg.ozmpuV},
           {":lur", leg.lur},
           {":sm", leg.sm},
           {":zm", leg.zm},
           {":ukm", leg.ukm},
           {":c", point}});
    }
    return route;
  }

  QString CellPath(int cell) const { return QDir(folder_).filePath(NvuDataFileName(cell)); }

  QByteArray Export(qint64 route, int cell) {
    QString error;
    EXPECT_TRUE(ExportNvuData(db_, settings_, route, cell, &error)) << error.toStdString();
    QFile file(CellPath(cell));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  // Every value outside the listed cells is 0.0.
  void ExpectZerosBeside(const QByteArray& bytes, const std::set<std::pair<int, int>>& written) {
    for (int r = 0; r < kNvuRows; ++r) {
      for (int c = 0; c < kNvuColumns; ++c) {
        if (written.count({r, c}) == 0) {
          EXPECT_EQ(CellValue(bytes, r, c), 0.0) << r << "," << c;
        }
      }
    }
  }

  Settings settings_;
  QString folder_;
};

TEST_F(NvuDataTest, TwoPointRouteFillsColumnOneWithRoundedValues) {
  // Halves of a tenth round to the even tenth: 12.25 to 12.2, 271.75 to 271.8, -3.25 to -3.2.
  const qint64 route = MakeRoute({{-12.25, 271.75, 10, {}, {}, {}, {}}}, -3.25);
  const QByteArray bytes = Export(route, 7);

  EXPECT_EQ(bytes.size(), 4096);
  EXPECT_TRUE(QFileInfo::exists(CellPath(7)));
  EXPECT_EQ(NvuDataFileName(7), "nvu_dat_7.dat");
  EXPECT_EQ(CellValue(bytes, 0, 0), 2.0);
  EXPECT_DOUBLE_EQ(CellValue(bytes, 0, 1), -3.2);
  EXPECT_DOUBLE_EQ(CellValue(bytes, 2, 1), 12.2);  // the length, positive
  EXPECT_DOUBLE_EQ(CellValue(bytes, 3, 1), 271.8);
  EXPECT_EQ(CellValue(bytes, 8, 1), 10.0);  // the turn anticipation as stored
  EXPECT_EQ(NvuDataValue(bytes, 3, 1), CellValue(bytes, 3, 1));
  ExpectZerosBeside(bytes, {{0, 0}, {0, 1}, {2, 1}, {3, 1}, {8, 1}});
}

TEST_F(NvuDataTest, FortyPointRouteWritesItsCountAndThirtyOneLegs) {
  std::vector<Leg> legs;
  for (int k = 1; k <= 39; ++k) legs.push_back({-10.0 * k, k + 0.5, 5, {}, {}, {}, {}});
  const QByteArray bytes = Export(MakeRoute(legs, 1.5), 20);

  EXPECT_EQ(bytes.size(), 4096);
  EXPECT_EQ(CellValue(bytes, 0, 0), 40.0);
  std::set<std::pair<int, int>> written = {{0, 0}, {0, 1}};
  for (int k = 1; k <= 31; ++k) {
    EXPECT_EQ(CellValue(bytes, 2, k), 10.0 * k) << k;
    EXPECT_EQ(CellValue(bytes, 3, k), k + 0.5) << k;
    EXPECT_EQ(CellValue(bytes, 8, k), 5.0) << k;
    written.insert({{2, k}, {3, k}, {8, k}});
  }
  // Nothing of a 32nd leg spills into the next row's first column.
  ExpectZerosBeside(bytes, written);
}

TEST_F(NvuDataTest, OnlyAShortRangeBeaconLegWritesItsBeacon) {
  const qint64 rsbn = AddBeacon("R", "N55*10.00", "E037*10.00", 11.0);
  const qint64 vor = AddBeacon("V", "N55*20.00", "E037*20.00", 12.0, true);
  Insert("UPDATE RSBN SET Channel = '22 main' WHERE Code = :c", {{":c", rsbn}});
  // Leg 1 with the VOR-DME, leg 2 with the short-range beacon, leg 3 without a beacon; the
  // calculation stores the beacon values of both beacon legs.
  const qint64 route = MakeRoute({{-100.0, 45.0, 15, vor, 12.5, -20.25, 33.75},
                                  {-50.0, 90.0, 20, rsbn, -7.75, 4.25, 301.25},
                                  {-25.0, 135.0, {}, {}, {}, {}, {}}},
                                 0.0);
  const QByteArray bytes = Export(route, 1);

  for (int row : {4, 5, 6, 7, 10}) EXPECT_EQ(CellValue(bytes, row, 1), 0.0) << row;
  EXPECT_DOUBLE_EQ(CellValue(bytes, 4, 2), 4.2);    // Zm
  EXPECT_DOUBLE_EQ(CellValue(bytes, 5, 2), -7.8);   // Sm
  EXPECT_DOUBLE_EQ(CellValue(bytes, 6, 2), 301.2);  // UKm
  EXPECT_EQ(CellValue(bytes, 7, 2), 1.0);
  EXPECT_EQ(CellValue(bytes, 10, 2), 22.0);  // the first two characters of the channel
  EXPECT_EQ(CellValue(bytes, 8, 3), 0.0);    // no anticipation stored on the last leg
  ExpectZerosBeside(bytes, {{0, 0},
                            {2, 1},
                            {3, 1},
                            {8, 1},
                            {2, 2},
                            {3, 2},
                            {8, 2},
                            {4, 2},
                            {5, 2},
                            {6, 2},
                            {7, 2},
                            {10, 2},
                            {2, 3},
                            {3, 3}});
}

TEST(NvuChannelNumber, TheFirstTwoCharactersMakeTheNumber) {
  const struct {
    const char* text;
    std::optional<int> number;
  } cases[] = {
      {"35", 35},
      {"7", 7},
      {"123", 12},
      {" 9", 9},
      {"5 ", 5},
      {"-3", -3},
      {"+4", 4},
      {"3A", std::nullopt},
      {"", {}},
      {"AB", std::nullopt},
      {"-", std::nullopt},
      {" ", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ChannelNumber(c.text), c.number) << c.text;
}

TEST_F(NvuDataTest, ABeaconChannelThatIsNoNumberFailsAndKeepsTheOldCell) {
  const qint64 beacon = AddBeacon("R", "N55*10.00", "E037*10.00", 11.0);
  Insert("UPDATE RSBN SET Channel = 'X1' WHERE Code = :c", {{":c", beacon}});
  ASSERT_TRUE(testing::WriteFile(CellPath(3), "old cell"));
  const qint64 route = MakeRoute({{-100.0, 45.0, 15, beacon, 1.0, 2.0, 3.0}}, 0.0);

  QString error;
  EXPECT_FALSE(ExportNvuData(db_, settings_, route, 3, &error));
  EXPECT_EQ(error, "'X1' is not a valid integer value");
  QFile file(CellPath(3));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "old cell");
}

TEST_F(NvuDataTest, AnExportReplacesTheOldCellWhole) {
  ASSERT_TRUE(testing::WriteFile(CellPath(2), QByteArray(5000, 'x')));
  const QByteArray bytes = Export(MakeRoute({{-1.0, 2.0, {}, {}, {}, {}, {}}}, 0.0), 2);
  EXPECT_EQ(bytes.size(), 4096);
  EXPECT_EQ(CellValue(bytes, 2, 1), 1.0);
  // Nothing but the cell is left in the folder.
  EXPECT_EQ(QDir(folder_).entryList(QDir::Files | QDir::Hidden), QStringList{NvuDataFileName(2)});
}

TEST_F(NvuDataTest, FailuresAreReportedAndKeepTheOldCell) {
  const qint64 route = MakeRoute({{-1.0, 2.0, {}, {}, {}, {}, {}}}, 0.0);
  QString error;
  for (int cell : {0, 21, -1}) {
    EXPECT_FALSE(ExportNvuData(db_, settings_, route, cell, &error)) << cell;
    EXPECT_TRUE(error.contains("no route cell")) << error.toStdString();
  }

  // A read-only cell cannot be written: the export says so and the old cell stays.
  ASSERT_TRUE(testing::WriteFile(CellPath(4), "old cell"));
  ASSERT_TRUE(QFile::setPermissions(CellPath(4), QFile::ReadOwner | QFile::ReadGroup));
  EXPECT_FALSE(ExportNvuData(db_, settings_, route, 4, &error));
  EXPECT_TRUE(error.contains("nvu_dat_4.dat")) << error.toStdString();
  QFile file(CellPath(4));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "old cell");

  // A folder that does not exist is a failure, and nothing is made on the way.
  settings_.naDataPathVk730 = "Gauges\\Missing_cfg\\";
  EXPECT_FALSE(ExportNvuData(db_, settings_, route, 1, &error));
  EXPECT_TRUE(error.contains("Missing_cfg")) << error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath("sim/gauges/Missing_cfg")));

  // A route the database does not hold.
  settings_.naDataPathVk730 = "Gauges\\Vk730m_cfg\\";
  EXPECT_FALSE(ExportNvuData(db_, settings_, route + 100, 1, &error));
  EXPECT_FALSE(QFileInfo::exists(CellPath(1)));
}

}  // namespace
}  // namespace plotwise
