// The sample simulator folder in the tree (desktop/sample-sim): its variation grid is the one the
// generator makes, and it reads as the world's declination roughly is.
#include <QFile>

#include "data/magvar.h"
#include "gtest/gtest.h"
#include "tools/sample_magdec.h"

namespace plotwise {
namespace {

const QString kGridPath = QStringLiteral(PLOTWISE_SAMPLE_SIM "/Scenery/BASE/Scenery/magdec.bgl");

TEST(SampleSimTest, VariationGridIsTheGeneratorsOwn) {
  QFile file(kGridPath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kGridPath.toStdString();
  const QByteArray tree = file.readAll();
  const QByteArray made = sample::MagDecFile();
  ASSERT_EQ(tree.size(), made.size());
  EXPECT_EQ(tree.left(kMagVarGridOffset), made.left(kMagVarGridOffset));
  // Another compiler may round a value at a half the other way: one unit (0.0055 degrees).
  for (qsizetype i = kMagVarGridOffset; i < tree.size(); i += 2) {
    const auto value = [](const QByteArray& b, qsizetype at) {
      return static_cast<qint16>(static_cast<quint8>(b[at]) | static_cast<quint8>(b[at + 1]) << 8);
    };
    ASSERT_LE(std::abs(value(tree, i) - value(made, i)), 1) << "at byte " << i;
  }
}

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
    const auto variation = MagVarFromBgl(kGridPath, p.lat, p.lon);
    ASSERT_TRUE(variation.has_value()) << p.lat << " " << p.lon;
    EXPECT_NEAR(*variation, p.declination, 3.0) << p.lat << " " << p.lon;
  }
  // What start-up reads to accept a simulator folder: within -180..180 and not 0.
  const auto check = MagVarFromBgl(kGridPath, "N57*20.00", "E061*55.00");
  ASSERT_TRUE(check.has_value());
  EXPECT_NE(*check, 0);
}

}  // namespace
}  // namespace plotwise
