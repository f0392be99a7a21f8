// The two ends of the route files joined: a route of the sample database is calculated by the
// route calculator's core and written as a route file into a simulator folder; the navigation
// complex, loaded in the stand-in and powered, reads it through "VirtNav", enters leg 1 and flies
// along the legs with automatic entry, changing legs at the turn anticipation of each.
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/routecalc.h"
#include "data/coords.h"
#include "data/routedb.h"
#include "export/nvudata.h"
#include "main/language.h"
#include "main/settings.h"
#include "testbed.h"

namespace plotwise {
namespace {

constexpr char kModule[] = "navcomplex";
constexpr qint64 kRoute = 1;  // Moscow - St Petersburg, five points
constexpr int kCell = 1;

// A leg of the route as the database holds it after the calculation.
struct RouteLeg {
  double lengthKm;
  double track;  // referred to the departure meridian
  int turnKm;
};

// The panel's child areas used here.
constexpr int kFileRead = 4;
constexpr int kAutoEntry = 5;
constexpr int kEnter = 6;

double Wrap180(double a) {
  while (a > 180.0) a -= 360.0;
  while (a < -180.0) a += 360.0;
  return a;
}

class RouteToNvu : public testbed::ModuleTest {
 protected:
  RouteToNvu() : ModuleTest({kModule}) {}

  void SetUp() override {
    ModuleTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
    const QString dbPath = dir_.filePath(kDatabaseFileName);
    ASSERT_TRUE(QFile::copy(PLOTWISE_SAMPLE_DB, dbPath));
    QString error;
    ASSERT_TRUE(db_.Open(dbPath, &error)) << error.toStdString();
    const CalcOutcome outcome = CalculateRoute(db_, Language(), kRoute);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();

    // The route calculator points its setting at the folder the navigation complex reads.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(InFolder("gauges/Vk730m_cfg"))));
    Settings settings;
    settings.fsPath = QString::fromStdString(Folder()) + u'/';
    settings.naDataPathVk730 = kDefaultNaDataPathVk730;
    ASSERT_TRUE(ExportNvuData(db_, settings, kRoute, kCell, &error)) << error.toStdString();

    QSqlQuery q(db_.Connection());
    ASSERT_TRUE(db_.Exec(q,
                         "SELECT S, OZMPU_V, LUR FROM Points WHERE Route = :r "
                         "ORDER BY Number",
                         {{":r", kRoute}}, &error));
    while (q.next()) {
      if (q.value(0).isNull()) break;  // the last point starts no leg
      legs_.push_back({std::fabs(q.value(0).toDouble()), q.value(1).toDouble(),
                       q.value(2).isNull() ? 0 : q.value(2).toInt()});
    }
    ASSERT_EQ(legs_.size(), 4u);
  }

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }

  // One tick with what the parts of the cockpit that are not here would do: the control panel
  // copies the turn-anticipation preset for the computer, and the crew (or the autopilot) holds
  // the desired track, turning toward the leg by a degree per 200 m of lateral deviation.
  void FlyTick() {
    Set("NvuTurnPreset", P("SORB_nvu_v51_per_lbu"));
    const double correction = std::clamp(P("NvuCurrentZ") / 200.0, -30.0, 30.0);
    double heading = P("NvuTrackAngle") - correction;
    if (heading < 0.0) heading += 360.0;
    if (heading >= 360.0) heading -= 360.0;
    Set("SORB_tks_ga_1_pos", heading);
    Tick();
  }

  QTemporaryDir dir_;
  RouteDb db_;
  std::vector<RouteLeg> legs_;
};

TEST_F(RouteToNvu, TheWrittenRouteFileIsTheFixtureTheScenariosFly) {
  QFile written(QString::fromStdString(InFolder("gauges/Vk730m_cfg/nvu_dat_1.dat")));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray bytes = written.readAll();
  EXPECT_EQ(bytes.size(), 4096);
  QFile fixture(VK_ROUTE_FIXTURE);
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly)) << VK_ROUTE_FIXTURE;
  EXPECT_EQ(bytes, fixture.readAll())
      << "the sample route's file differs from " << VK_ROUTE_FIXTURE;
}

TEST_F(RouteToNvu, TheNavigationComplexFliesTheCalculatedRoute) {
  // Powered: main DC and the instrument bus, the computer and dead reckoning on, the Doppler in
  // its test mode (710 km/h), the simulation eight times as fast.
  WriteSlot(109, 1.0);
  WriteSlot(113, 1.0);
  Set("InDcPower", 1);
  Set("InBus5Powered", 1);
  Set("SORB_nvu_v51_key_set", 1);
  Set("NvuDeadReckoningOn", 1);
  Set("SORB_nvu_v51_key_scisl", 1);  // the control panel's switch the computer copies
  Set("SORB_diss_azs_vkl", 1);
  SetToken(336, 8.0);
  ASSERT_TRUE(OpenGauge("VirtNav"));

  Click("VirtNav", Area(kFileRead));
  Tick();
  ASSERT_EQ(P("NvuRouteFileResult"), 1.0);
  EXPECT_EQ(P("NvuRoutePointCount"), 5.0);
  for (int k = 1; k <= 4; ++k) {
    const RouteLeg& leg = legs_[static_cast<size_t>(k - 1)];
    const std::string at = "[" + std::to_string(k) + "]";
    EXPECT_EQ(P("NvuRouteLength" + at), RoundToTenth(leg.lengthKm)) << k;
    EXPECT_EQ(P("NvuRouteTrack" + at), RoundToTenth(leg.track)) << k;
    EXPECT_EQ(P("NvuRouteTurnAnticipation" + at), leg.turnKm) << k;
  }

  Click("VirtNav", Area(kEnter));
  Tick();
  EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_s"), -RoundToTenth(legs_[0].lengthKm) * 1000.0);
  EXPECT_EQ(P("SORB_nvu_v52_1_in_dig_z"), 0.0);
  EXPECT_EQ(P("SORB_nvu_v140_zpu_1"), RoundToTenth(legs_[0].track));
  EXPECT_EQ(P("SORB_nvu_v52_2_in_dig_s_p"), -RoundToTenth(legs_[1].lengthKm) * 1000.0);
  EXPECT_EQ(P("SORB_nvu_v140_zpu_2"), RoundToTenth(legs_[1].track));
  Click("VirtNav", Area(kAutoEntry));

  // Fly leg by leg: each change comes when S rises above the leg's turn anticipation, the next
  // leg then works, and 37 ticks later the leg after it is on standby.
  for (int leg = 1; leg <= 3; ++leg) {
    SCOPED_TRACE(leg);
    const RouteLeg& current = legs_[static_cast<size_t>(leg - 1)];
    const RouteLeg& next = legs_[static_cast<size_t>(leg)];
    const double anticipation = current.turnKm * 1000.0;
    ASSERT_GT(anticipation, 0.0);
    const double working = P("SORB_nvu_rab_kompl");
    double lastS = P("NvuCurrentS");
    int ticks = 0;
    while (P("SORB_nvu_smena_kompl") == 0.0) {
      lastS = P("NvuCurrentS");
      FlyTick();
      ASSERT_LT(++ticks, 20000) << "no leg change; S " << P("NvuCurrentS");
    }
    // The change was asked for at the tick S rose above the anticipation point.
    EXPECT_LE(lastS + anticipation, 0.0);
    EXPECT_GT(P("NvuCurrentS") + anticipation, 0.0);
    EXPECT_LT(std::fabs(P("NvuCurrentZ")), 500.0);
    const double targetS = P("NvuStandbyTargetS");
    const double targetZ = P("NvuStandbyTargetZ");
    FlyTick();
    EXPECT_NE(P("SORB_nvu_rab_kompl"), working);
    EXPECT_EQ(P("NvuTrackAngle"), RoundToTenth(next.track));
    // The standby set had caught the converted position: the new working set goes on from it.
    EXPECT_NEAR(P("NvuCurrentS"), targetS, 200.0);
    EXPECT_NEAR(P("NvuCurrentZ"), targetZ, 200.0);
    // About the next leg's length (less what the anticipation cut off the corner) to go.
    EXPECT_NEAR(P("NvuCurrentS"), -next.lengthKm * 1000.0, anticipation + 1000.0);
    for (int i = 0; i < 36; ++i) FlyTick();
    EXPECT_EQ(P("SORB_c_num"), leg + 1);
    FlyTick();  // the computer's copies show the entry from the next tick
    if (leg < 3) {
      const RouteLeg& after = legs_[static_cast<size_t>(leg + 1)];
      EXPECT_EQ(P("NvuStandbyTrackAngle"), RoundToTenth(after.track));
      EXPECT_EQ(P("NvuStandbyOffsetS"), -RoundToTenth(after.lengthKm) * 1000.0);
    }
  }

  // The last leg has no turn anticipation: the aircraft flies over the arrival airport and on.
  EXPECT_EQ(P("SORB_nvu_v51_per_lbu"), 0.0);
  const double working = P("SORB_nvu_rab_kompl");
  int ticks = 0;
  while (P("NvuCurrentS") < 5000.0) {
    FlyTick();
    ASSERT_LT(++ticks, 20000);
  }
  EXPECT_EQ(P("SORB_nvu_rab_kompl"), working);
  EXPECT_EQ(P("SORB_c_num"), 4.0);
  EXPECT_LT(std::fabs(Wrap180(P("NvuHeading") - legs_[3].track)), 1.0);
  EXPECT_LT(std::fabs(P("NvuCurrentZ")), 500.0);
}

}  // namespace
}  // namespace plotwise
