/*
 * Checks how a latitude and longitude text pair picks a cell of the magnetic-variation grid, and
 * how a cell's value is read from a grid file. MagVarCellFor turns the texts into a column (whole
 * degrees of longitude from 0 to 359, west wrapping round) and a row (latitude plus 90, from 0 to
 * 180), or into nothing for texts it cannot place. MagVarFromBgl reads that cell from a file built
 * by the test helpers and turns its units into degrees rounded to a tenth.
 */
#include "data/magvar.h"

#include <QTemporaryDir>

#include "data/coords.h"
#include "test_support.h"

namespace plotwise {
namespace {

using testing::CellCode;
using testing::MagVarGrid;
using testing::WriteFile;

// Both hemispheres of zero fall in row 90, and E180 and W180 share column 180. Halves round to the
// even whole degree, so 10*30 and 11*30 go different ways.
TEST(MagVarTest, CellAddressing) {
  struct Case {
    const char* lat;
    const char* lon;
    int column;
    int row;
  };
  const Case cases[] = {
      {"N57*20.00", "E061*55.00", 62, 147},
      {"S00*00.00", "E000*00.00", 0, 90},
      {"N00*00.00", "E000*00.00", 0, 90},
      {"N00*00.00", "W000*20.00", 0, 90},  // under half a degree west is column 0
      {"N00*00.00", "E180*00.00", 180, 90},
      {"N00*00.00", "W180*00.00", 180, 90},
      {"N00*00.00", "W001*00.00", 359, 90},
      {"S90*00.00", "E010*00.00", 10, 0},
      {"N90*00.00", "E010*00.00", 10, 180},
      {"N10*29.99", "E010*29.99", 10, 100},  // the last hundredths digit is ignored
      {"N10*30.09", "E010*30.09", 10, 100},  // 10.5 rounds to the even 10
      {"N11*30.09", "E011*30.09", 12, 102},  // 11.5 rounds to the even 12
  };
  for (const Case& c : cases) {
    const auto cell = MagVarCellFor(c.lat, c.lon);
    ASSERT_TRUE(cell.has_value()) << c.lat << " " << c.lon;
    EXPECT_EQ(cell->column, c.column) << c.lat << " " << c.lon;
    EXPECT_EQ(cell->row, c.row) << c.lat << " " << c.lon;
  }
}

// These are latitudes above 90, longitudes above 180, a sign where a digit belongs, and a text
// with no coordinate at all.
TEST(MagVarTest, TextsOutsideTheGridAddressNothing) {
  EXPECT_FALSE(MagVarCellFor("N91*00.00", "E010*00.00"));
  EXPECT_FALSE(MagVarCellFor("N10*00.00", "E400*00.00"));
  EXPECT_FALSE(MagVarCellFor("N-5*00.00", "E010*00.00"));
  EXPECT_FALSE(MagVarCellFor("garbage", "E010*00.00"));
}

TEST(MagVarTest, ReadsTheGridFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("magdec.bgl");
  ASSERT_TRUE(WriteFile(path, MagVarGrid(CellCode)));
  // Column 62, row 147: 6200 + 147 - 18000 = -11653 units of 360/65536 degrees = -64.01.
  EXPECT_DOUBLE_EQ(*MagVarFromBgl(path, "N57*20.00", "E061*55.00"), -64.0);
  // S90 E000 is column 0, row 0: the grid's first cell, whose code is -18000.
  EXPECT_DOUBLE_EQ(*MagVarFromBgl(path, "S90*00.00", "E000*00.00"),
                   RoundTenth(-18000 * 360.0 / 65536));
  // N90 W001 is the last column and the last row, 359 and 180.
  EXPECT_DOUBLE_EQ(*MagVarFromBgl(path, "N90*00.00", "W001*00.00"),
                   RoundTenth(CellCode(359, 180) * 360.0 / 65536));
}

TEST(MagVarTest, RealisticValuesAndZero) {
  QTemporaryDir dir;
  const QString path = dir.filePath("magdec.bgl");
  // 2549 units are 14.0 degrees east; -1 unit rounds to -0.0.
  ASSERT_TRUE(WriteFile(path, MagVarGrid([](int column, int) -> qint16 {
                          return column == 62 ? 2549 : (column == 1 ? -1 : 0);
                        })));
  EXPECT_DOUBLE_EQ(*MagVarFromBgl(path, "N57*20.00", "E061*55.00"), 14.0);
  EXPECT_DOUBLE_EQ(*MagVarFromBgl(path, "N57*20.00", "E001*00.00"), 0.0);
  // E030 is a column that the grid leaves at zero.
  EXPECT_DOUBLE_EQ(*MagVarFromBgl(path, "N57*20.00", "E030*00.00"), 0.0);
}

TEST(MagVarTest, ShortOrMissingFileGivesNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("magdec.bgl");
  // With no file there is no value.
  EXPECT_FALSE(MagVarFromBgl(path, "N57*20.00", "E061*55.00"));
  // 200 bytes stop long before the cell of N57 E061.
  ASSERT_TRUE(WriteFile(path, QByteArray(200, '\x01')));
  EXPECT_FALSE(MagVarFromBgl(path, "N57*20.00", "E061*55.00"));
  EXPECT_TRUE(MagVarFromBgl(path, "S90*00.00", "E000*00.00"));  // offset 136 is inside
}

}  // namespace
}  // namespace plotwise
