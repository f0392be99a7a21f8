// The threat logic's formulas on their own: geometry against an independent great-circle oracle,
// the taus at their limits, the sensitivity table at its bounds, the rate bands and the sense
// choice, the voices of a changed sense, the display indication, flight levels, the rule that
// picks aircraft reporting no altitude, and the configuration's number reading.
#include "tcas_formulas.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "tcas_config.h"

namespace tcasgauge {
namespace {

constexpr double kRad = std::numbers::pi / 180.0;

// Initial great-circle course by the atan2 form, an oracle independent of TcasBearing's.
double OracleCourse(double lat1, double lon1, double lat2, double lon2) {
  const double dLon = (lon2 - lon1) * kRad;
  const double y = std::sin(dLon) * std::cos(lat2 * kRad);
  const double x = std::cos(lat1 * kRad) * std::sin(lat2 * kRad) -
                   std::sin(lat1 * kRad) * std::cos(lat2 * kRad) * std::cos(dLon);
  return std::fmod(std::atan2(y, x) / kRad + 360.0, 360.0);
}

// Haversine distance in nm, the oracle for TcasDistance.
double OracleDistance(double lat1, double lon1, double lat2, double lon2) {
  const double a = std::pow(std::sin((lat2 - lat1) * kRad / 2), 2) +
                   std::cos(lat1 * kRad) * std::cos(lat2 * kRad) *
                       std::pow(std::sin((lon2 - lon1) * kRad / 2), 2);
  return 2 * std::asin(std::sqrt(a)) / kRad * 60.0;
}

TEST(TcasGeometry, BearingAgreesWithTheGreatCircleCourseAllRound) {
  const double own[][2] = {{55.0, 37.0}, {0.0, 0.0}, {-33.9, 151.2}, {64.1, -21.9}};
  for (const auto& o : own) {
    for (int deg = 0; deg < 360; deg += 15) {
      // A target 20 nm away on each course.
      const double d = 20.0 / 60.0;
      const double lat = o[0] + d * std::cos(deg * kRad);
      const double lon = o[1] + d * std::sin(deg * kRad) / std::cos(o[0] * kRad);
      const double got = TcasBearing(o[0], o[1], lat, lon);
      const double want = OracleCourse(o[0], o[1], lat, lon);
      // Along a meridian the longitude difference counts as 0.0001 degrees: a few hundredths.
      EXPECT_NEAR(std::fabs(Wrap180(got - want)), 0.0, 0.05)
          << "own " << o[0] << "," << o[1] << " course " << deg;
      EXPECT_GE(got, 0.0);
      EXPECT_LT(got, 360.0);
    }
  }
}

TEST(TcasGeometry, BearingDueEastAndWestAlongTheEquator) {
  EXPECT_NEAR(TcasBearing(0, 10, 0, 10.5), 90.0, 1e-9);
  EXPECT_NEAR(TcasBearing(0, 10, 0, 9.5), 270.0, 1e-9);
  // Across the date line the shorter way round counts.
  EXPECT_NEAR(TcasBearing(0, 179.9, 0, -179.9), 90.0, 1e-9);
  // Straight north and south, where the longitudes agree.
  EXPECT_NEAR(TcasBearing(50, 10, 50.2, 10), 0.0, 0.05);
  EXPECT_NEAR(TcasBearing(50, 10, 49.8, 10), 180.0, 0.05);
}

TEST(TcasGeometry, DistanceAgreesWithHaversine) {
  const double cases[][4] = {
      {55, 37, 55.1, 37}, {55, 37, 55, 37.3}, {0, 0, 0.05, 0.05}, {-33.9, 151.2, -34.2, 151.0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(TcasDistance(c[0], c[1], c[2], c[3]), OracleDistance(c[0], c[1], c[2], c[3]), 1e-6);
  }
  EXPECT_NEAR(TcasDistance(55, 37, 56, 37), 60.0, 1e-9);
}

TEST(TcasGeometry, TheSamePointIsNoDistanceNotANumberlessOne) {
  // At these latitudes the rounded cosine of the zero angle comes out above 1.
  for (const double lat : {55.123456789, 47.6062, 33.333333, -12.3456789}) {
    const double d = TcasDistance(lat, 37.7, lat, 37.7);
    EXPECT_TRUE(std::isfinite(d)) << lat;
    EXPECT_NEAR(d, 0.0, 1e-4) << lat;
  }
}

// The own position's trigonometry worked out once gives, bit for bit, what the per-call forms give:
// all round, across the date line, along meridians and the equator, at the poles, at one point.
TEST(TcasGeometry, OwnPositionFormsEqualThePerCallOnes) {
  const double own[][2] = {{55.0, 37.0},  {0.0, 0.0},   {-33.9, 151.2}, {64.1, -21.9},
                           {0.0, 179.9},  {89.99, 0.0}, {-90.0, 10.0},  {55.123456789, 37.7},
                           {-0.0, -180.0}};
  for (const auto& o : own) {
    const OwnPosition pos = OwnPositionAt(o[0], o[1]);
    for (int deg = 0; deg < 360; deg += 5) {
      for (const double nm : {0.0, 0.01, 3.0, 20.0, 400.0}) {
        const double lat = o[0] + nm / 60.0 * std::cos(deg * kRad);
        const double lon = o[1] + nm / 60.0 * std::sin(deg * kRad);
        SCOPED_TRACE(testing::Message() << o[0] << "," << o[1] << " " << deg << " " << nm);
        const double bearing = TcasBearing(pos, lat, lon);
        const double distance = TcasDistance(pos, lat, lon);
        const double wantBearing = TcasBearing(o[0], o[1], lat, lon);
        const double wantDistance = TcasDistance(o[0], o[1], lat, lon);
        EXPECT_EQ(std::bit_cast<uint64_t>(bearing), std::bit_cast<uint64_t>(wantBearing));
        EXPECT_EQ(std::bit_cast<uint64_t>(distance), std::bit_cast<uint64_t>(wantDistance));
      }
    }
  }
}

// A slot's text matches a tag's key exactly when strcmp finds them equal: tags of every length
// from empty to 11 characters, texts that differ at each place, texts equal up to the terminator
// with other bytes after it, and texts whose terminator comes late or early.
TEST(TcasTags, KeyMatchesAsStrcmpTellsEquality) {
  const char* tags[] = {"", "A", "RA-8500", "RA-85001", "RA-850012", "RA-8500123", "QQQQQQQQQQQ",
                        "----------", "RA-85002", "ra-85001"};
  std::vector<std::array<char, 12>> texts;
  for (const char* t : tags) {
    std::array<char, 12> text{};
    std::memcpy(text.data(), t, std::strlen(t));
    texts.push_back(text);
    // The same text with bytes other than zero after its terminator.
    for (std::size_t k = std::strlen(t) + 1; k < 12; ++k) text[k] = 'x';
    texts.push_back(text);
    // Each character in turn changed, and the terminator replaced by a character.
    for (std::size_t k = 0; k <= std::strlen(t) && k < 11; ++k) {
      std::array<char, 12> changed{};
      std::memcpy(changed.data(), t, std::strlen(t));
      changed[k] = static_cast<char>(changed[k] + 1);
      texts.push_back(changed);
    }
  }
  for (const char* t : tags) {
    const TagKey key = TagKeyOf(t);
    for (const auto& text : texts) {
      char slot[12];
      std::memcpy(slot, text.data(), 12);
      SCOPED_TRACE(testing::Message() << '"' << t << "\" against \"" << std::string(slot, 11) << '"');
      EXPECT_EQ(TagMatches(slot, key), std::strcmp(slot, t) == 0);
    }
  }
  // A longer text counts by its first 11 characters, as the slot's tag is made from them.
  const TagKey longKey = TagKeyOf("RA-850012345678");
  char slot[12] = "RA-85001234";
  EXPECT_TRUE(TagMatches(slot, longKey));
}

// Inside one turn the wrap keeps the angle as the library's remainder would; beyond it, as before.
TEST(TcasGeometry, WrapWithinAndBeyondOneTurn) {
  const double cases[] = {0.0,    -0.0,   1e-300, -1e-300, 359.99999999999994, 360.0, -360.0,
                          -359.99999999999994,    180.0,   -180.0, 180.00000000000003, 725.5,
                          -725.5, 1e18,   -1e18,  std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  for (const double a : cases) {
    SCOPED_TRACE(a);
    double want = std::fmod(a, 360.0);
    if (want < 0.0) want += 360.0;
    if (want >= 360.0) want = 0.0;
    const double got = Wrap360(a);
    EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want));
  }
}

// The wraps against the general rule they shortcut (fmod within one turn left out, a negative
// angle turned once, a full turn as zero, beyond 180 turned back), bit for bit: the edges of both
// shortcuts, signed zeros, tiny and huge values, infinities and NaN, then random angles over
// several turns either way and near the edges.
double GeneralWrap360(double degrees) {
  double d = std::fabs(degrees) < 360.0 ? degrees : std::fmod(degrees, 360.0);
  if (d < 0.0) d += 360.0;
  return d >= 360.0 ? 0.0 : d;
}
double GeneralWrap180(double degrees) {
  double d = GeneralWrap360(degrees);
  if (d > 180.0) d -= 360.0;
  return d;
}

TEST(TcasGeometry, WrapsEqualTheGeneralRuleBitForBit) {
  std::vector<double> cases = {0.0,
                               -0.0,
                               1e-300,
                               -1e-300,
                               std::numeric_limits<double>::denorm_min(),
                               -std::numeric_limits<double>::denorm_min(),
                               1e-17,
                               -1e-17,
                               179.99999999999997,
                               180.0,
                               180.00000000000003,
                               -180.0,
                               -179.99999999999997,
                               -180.00000000000003,
                               359.99999999999994,
                               360.0,
                               360.00000000000006,
                               -359.99999999999994,
                               -360.0,
                               -360.00000000000006,
                               -1e-14,
                               -5.6843418860808015e-14,
                               540.0,
                               -540.0,
                               1e18,
                               -1e18,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               -std::numeric_limits<double>::quiet_NaN()};
  uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<double>(state >> 11) / 9007199254740992.0;  // 0..1
  };
  for (int i = 0; i < 20000; ++i) {
    cases.push_back((next() - 0.5) * 2000.0);
    cases.push_back((next() - 0.5) * 1e-6 + (i % 2 == 0 ? 180.0 : 0.0));
    cases.push_back((next() - 0.5) * 1e-6 + (i % 2 == 0 ? 360.0 : -180.0));
    // Just below 0 (where a turn added rounds to 360) and about one turn below it.
    cases.push_back(-next() * 1e-12);
    cases.push_back((next() - 0.5) * 1e-6 - 360.0);
  }
  for (const double a : cases) {
    EXPECT_EQ(std::bit_cast<uint64_t>(Wrap360(a)), std::bit_cast<uint64_t>(GeneralWrap360(a)))
        << a;
    EXPECT_EQ(std::bit_cast<uint64_t>(Wrap180(a)), std::bit_cast<uint64_t>(GeneralWrap180(a)))
        << a;
  }
}

TEST(TcasTaus, RangeTauIsDistanceOverClosureWithinItsLimits) {
  struct Case {
    double distance, closure, tau;
  } cases[] = {
      {5.0, 500.0, 36.0}, {1.0, -360.0, -10.0}, {10.0, 50.0, 550.0}, {10.0, -100.0, -100.0},
      {0.0, 300.0, 0.0},  {3.0, 0.0, 550.0},    {0.0, 0.0, 550.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(RangeTau(c.distance, c.closure), c.tau) << c.distance << " " << c.closure;
  }
}

TEST(TcasTaus, VerticalTauByTheSideTheIntruderIsOn) {
  struct Case {
    double relAlt, ownVs, intruderVs, tau;
  } cases[] = {
      {1000, 0, -2000, 30},   // above, descending onto the own level
      {1000, 1000, 0, 60},    // above, the own aircraft climbing to it
      {-1000, 0, 2000, 30},   // below, climbing
      {-1000, -1000, 0, 60},  // below, the own aircraft descending
      {1000, 0, 2000, -30},   // above, climbing away
      {1000, 500, 500, 550},  // level flight together: no threat
      {0, 0, 0, 550},         // at the same level and rates: no threat
      {500, 0, -10, 550},     // far off in time
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(VerticalTau(c.relAlt, c.ownVs, c.intruderVs), c.tau)
        << c.relAlt << " " << c.ownVs << " " << c.intruderVs;
  }
}

TEST(TcasTaus, ClosureIsBothSpeedsAlongTheLineOfSight) {
  // Head-on: the intruder north, flying south; the own aircraft flying north.
  EXPECT_NEAR(ClosureKt(250, 0, 250, 180, 0), 500.0, 1e-9);
  // Overtaking from behind at the same heading.
  EXPECT_NEAR(ClosureKt(300, 0, 200, 0, 0), 100.0, 1e-9);
  // Crossing at right angles: only the own speed closes.
  EXPECT_NEAR(ClosureKt(250, 0, 250, 270, 0), 250.0, 1e-9);
}

// The classification as it was written before NextClass: every test evaluated, the steps in turn.
int32_t ClassByTheSteps(int32_t c, double rangeTau, double vertTau, double distance, double height,
                        double altitude, int32_t type, int32_t mode, int32_t level,
                        int32_t raCountOld, const Sensitivity& s) {
  const bool tR = s.taTau > rangeTau && rangeTau > 1.0;
  const bool tV = s.taTau > vertTau && vertTau > 1.0;
  const bool dT = distance < s.dmod * 1.18;
  const bool zT = height < s.zthrTa;
  const bool rR = s.raTau > rangeTau && rangeTau > 1.0;
  const bool rV = s.raTau > vertTau && vertTau > 1.0;
  const bool dR = distance < s.dmod;
  const bool zR = height < s.zthrRa;
  if (c == 3 && mode != 7) c = 2;
  if (c == 3 && ((rangeTau < -5.0 && !zR) || (rangeTau < -1.0 && !dR))) c = 2;
  if (c == 2 && ((rangeTau < -15.0 && !dT) || (vertTau < -10.0 && !zT))) c = 1;
  if ((distance > 6.0 || height > 1200.0) &&
      (vertTau > 60.0 || rangeTau > 60.0 || rangeTau < -1.0)) {
    c = 0;
  }
  if (level >= 3 && mode == 7 && c < 3 && (rR || dR) && (rV || zR) && type != 2 &&
      raCountOld < 3) {
    c = 3;
  } else if (mode >= 6 && c < 2 && (tR || dT) && (tV || zT)) {
    c = 2;
  }
  if (altitude < 380.0) c = 0;
  return c;
}

// NextClass gives the class the step-by-step rule gives, over taus, distances and heights at and
// around every bound of the levels tried, not-a-number inputs, every class (and one that is none),
// the modes, the RA count and both altitude kinds.
TEST(TcasClasses, NextClassAsTheStepsGiveIt) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double taus[] = {nan,  -100.0, -15.5, -15.0, -10.0, -5.0, -1.0, 0.0,
                         1.0,  15.0,   24.9,  30.0,  45.0,  60.0, 60.5, 550.0};
  const double distances[] = {nan, 0.0, 0.2, 0.236, 0.5, 0.944, 1.1, 1.298, 6.0, 6.5, 100.0};
  const double heights[] = {nan, 0.0, 599.0, 600.0, 700.0, 850.0, 1200.0, 1300.0};
  const double altitudes[] = {nan, 379.0, 380.0, 11000.0};
  Sensitivity levels[3];
  ASSERT_TRUE(SensitivityFor(450.0, 450.0, levels[0]));     // level 2: no RA
  ASSERT_TRUE(SensitivityFor(3000.0, 7000.0, levels[1]));   // level 5
  ASSERT_TRUE(SensitivityFor(9000.0, 30000.0, levels[2]));  // level 7
  const struct {
    int32_t mode, raCountOld, type;
  } contexts[] = {{7, 0, 1}, {7, 3, 1}, {7, 0, 2}, {6, 0, 1}, {0, 0, 1}};
  long differences = 0;
  for (const Sensitivity& s : levels) {
    for (const auto& ctx : contexts) {
      const ClassLimits limits{s.taTau,  s.raTau,  s.dmod,         s.dmod * 1.18,
                               s.zthrTa, s.zthrRa, ctx.mode == 7,
                               s.level >= 3 && ctx.mode == 7 && ctx.raCountOld < 3,
                               ctx.mode >= 6};
      for (const int32_t c : {0, 1, 2, 3, 7}) {
        for (const double altitude : altitudes) {
          for (const double rangeTau : taus) {
            for (const double vertTau : taus) {
              for (const double distance : distances) {
                for (const double height : heights) {
                  const int32_t want =
                      ClassByTheSteps(c, rangeTau, vertTau, distance, height, altitude, ctx.type,
                                      ctx.mode, s.level, ctx.raCountOld, s);
                  const int32_t got = NextClass(c, rangeTau, vertTau, distance, height, altitude,
                                                ctx.type != 2, limits);
                  if (got != want && ++differences <= 10) {
                    ADD_FAILURE() << "level " << s.level << " mode " << ctx.mode << " class " << c
                                  << " altitude " << altitude << " taus " << rangeTau << " "
                                  << vertTau << " distance " << distance << " height " << height
                                  << ": " << got << " against " << want;
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

// The bearing from a latitude's tangent kept from an earlier tick is the bearing worked out afresh,
// bit for bit, for targets on both sides of the date line, at the poles and at the own position.
TEST(TcasGeometry, BearingByAKeptTangentEqualsTheFreshOne) {
  const double own[][2] = {{55.0, 37.0}, {0.0, 179.99}, {-0.0, -180.0}, {89.999, 10.0},
                           {-90.0, 0.0}, {47.5, -0.0}};
  const double targets[][2] = {{55.0, 37.0},  {55.01, 37.02}, {0.0, -179.99}, {0.0, 180.0},
                               {90.0, 0.0},   {-90.0, 5.0},   {89.99, -170.0}, {-0.0, 0.0},
                               {47.5, 1e-12}, {47.5, -1e-12}, {12.3, 192.3}, {-33.3, -540.0}};
  for (const auto& o : own) {
    const OwnPosition pos = OwnPositionAt(o[0], o[1]);
    for (const auto& t : targets) {
      const double kept = TargetLatitudeTan(t[0]);
      const double got = TcasBearingByTan(pos, kept, t[1]);
      const double want = TcasBearing(o[0], o[1], t[0], t[1]);
      EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want))
          << o[0] << "," << o[1] << " to " << t[0] << "," << t[1];
    }
  }
}

TEST(TcasSensitivity, RowsAtTheirBounds) {
  struct Case {
    double radio, pressure;
    bool found;
    int32_t level;
    double raTau, alim, zthrRa;
  } cases[] = {
      {379.9, 300, true, 2, -1, 300, 600},
      {380, 300, false, 0, 0, 0, 0},
      {380.1, 400, true, 2, -1, 300, 600},
      {500, 500, false, 0, 0, 0, 0},
      {999.9, 1000, true, 2, -1, 300, 600},
      {1000, 1000, false, 0, 0, 0, 0},
      {1000.1, 1000, true, 3, 15, 300, 600},
      {1100, 1100, false, 0, 0, 0, 0},
      {1449.9, 1450, true, 3, 15, 300, 600},
      {1450, 1450, false, 0, 0, 0, 0},
      {1450.1, 2349.9, true, 3, 15, 300, 600},
      {1450.1, 2350, false, 0, 0, 0, 0},
      {2000, 2350.1, true, 4, 20, 300, 600},
      {5000, 4999.9, true, 4, 20, 300, 600},
      {5000, 5000, false, 0, 0, 0, 0},
      {5000, 5000.1, true, 5, 25, 350, 600},
      {9000, 9999.9, true, 5, 25, 350, 600},
      {9000, 10000, false, 0, 0, 0, 0},
      {9000, 10000.1, true, 6, 30, 400, 600},
      {9000, 19999.9, true, 6, 30, 400, 600},
      {9000, 20000.1, true, 7, 35, 600, 700},
      {9000, 41999.9, true, 7, 35, 600, 700},
      {9000, 42000, false, 0, 0, 0, 0},
      {9000, 42000.1, true, 7, 35, 700, 800},
      // A radio altitude from the ground's reach up decides before the pressure altitude.
      {300, 30000, true, 2, -1, 300, 600},
      {1200, 30000, true, 3, 15, 300, 600},
  };
  for (const Case& c : cases) {
    Sensitivity s;
    s.level = -7;
    EXPECT_EQ(SensitivityFor(c.radio, c.pressure, s), c.found) << c.radio << " " << c.pressure;
    if (!c.found) {
      EXPECT_EQ(s.level, -7) << "a value on a bound keeps the parameters";
      continue;
    }
    EXPECT_EQ(s.level, c.level) << c.radio << " " << c.pressure;
    EXPECT_EQ(s.raTau, c.raTau) << c.radio << " " << c.pressure;
    EXPECT_EQ(s.alim, c.alim) << c.radio << " " << c.pressure;
    EXPECT_EQ(s.zthrRa, c.zthrRa) << c.radio << " " << c.pressure;
  }
  Sensitivity top;
  ASSERT_TRUE(SensitivityFor(9000, 45000, top));
  EXPECT_EQ(top.zthrTa, 1200);
  EXPECT_EQ(top.dmod, 1.1);
  EXPECT_EQ(top.taTau, 48);
}

TEST(TcasBands, ComplianceAtTheBandEdges) {
  struct Case {
    int32_t sense;
    double vs;
    int32_t compliance;
  } cases[] = {
      // On an edge is outside the band, and only below the lower edge counts as below.
      {kSenseClimb, 1475, -1},
      {kSenseClimb, 1476, 1},
      {kSenseClimb, 1477, 0},
      {kSenseClimb, 1967, 0},
      {kSenseClimb, 1968, 1},
      {kSenseLimitVs, -196, 1},
      {kSenseLimitVs, -197, -1},
      {kSenseLimitVs, 0, 0},
      {kSenseLimitVs, 196, 1},
      {kSenseDontDescend, -1, -1},
      {kSenseDontClimb, 1, 1},
      {kSenseDescend, -1500, 0},
      {kSenseIncreaseDescent, -2000, 1},
      {kSenseNone, 5000, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TcasBandCompliance(c.sense, c.vs), c.compliance) << c.sense << " " << c.vs;
  }
}

// A threat at the own level closing head-on in 30 s, the own aircraft level: a climb reached
// after 5 s at 0.25 g leaves it 577.4 ft below at the closest approach (band's lower edge, with
// the delay), a descent as far above: the delay counts the same both ways.
TEST(TcasBands, ClimbFromLevelMissesACoAltitudeThreatBy577Feet) {
  const Threat threats[kThreatCount] = {{true, 0.0, 0.0, 30.0}, {}, {}};
  const BandResult climb = TcasBandResolves(kSenseClimb, threats, 0.0, 577.0, 5.0, 0.25);
  EXPECT_TRUE(climb.resolves);
  EXPECT_NEAR(climb.miss[0], -577.42, 0.01);
  EXPECT_TRUE(climb.below);
  EXPECT_FALSE(climb.above);
  EXPECT_FALSE(climb.crossing[0]);
  // Time to reach 1968 ft/min: 5 s and the rate change at 0.25 g.
  EXPECT_NEAR(climb.timeToRate, 7.0367, 0.001);
  EXPECT_FALSE(TcasBandResolves(kSenseClimb, threats, 0.0, 578.0, 5.0, 0.25).resolves);
  const BandResult descend = TcasBandResolves(kSenseDescend, threats, 0.0, 577.0, 5.0, 0.25);
  EXPECT_NEAR(descend.miss[0], 577.42, 0.01);
  EXPECT_TRUE(descend.above);
  // Already inside the band, no time is needed to reach it.
  EXPECT_EQ(TcasBandResolves(kSenseClimb, threats, 1500.0, 300.0, 5.0, 0.25).timeToRate, 0.0);
  // Inactive threats are resolved; a value that is no sense resolves nothing.
  const Threat none[kThreatCount] = {};
  EXPECT_TRUE(TcasBandResolves(kSenseLimitVs, none, 0.0, 300.0, 5.0, 0.25).resolves);
  EXPECT_FALSE(TcasBandResolves(kSenseNone, none, 0.0, 300.0, 5.0, 0.25).resolves);
}

TEST(TcasBands, CurrentRateResolvesWhenTheStraightMissExceedsAlim) {
  // 500 ft above, level, 30 s: the own level flight misses it by 500 ft.
  const Threat above[kThreatCount] = {{true, 500.0, 0.0, 30.0}, {}, {}};
  EXPECT_TRUE(TcasCurrentResolves(above, 0.0, 400.0));
  EXPECT_FALSE(TcasCurrentResolves(above, 0.0, 500.0));
  // Climbing at 1000 ft/min for 30 s closes it to 0.
  EXPECT_FALSE(TcasCurrentResolves(above, 1000.0, 400.0));
}

TEST(TcasSenseChoice, TheSpeedLimitWhenItIsEnough) {
  const Threat far[kThreatCount] = {{true, 1000.0, 0.0, 30.0}, {}, {}};
  const SenseChoice c = TcasChooseSense(far, 0.0, 400.0, 5.0, 0.25, {});
  ASSERT_TRUE(c.found);
  EXPECT_EQ(c.sense, kSenseLimitVs);
  EXPECT_TRUE(c.above);
}

TEST(TcasSenseChoice, ClimbOrDescendByTheirLimitsAndTies) {
  const Threat level[kThreatCount] = {{true, 0.0, 0.0, 30.0}, {}, {}};
  // Both resolve, neither crosses: the tie goes to climb.
  SenseChoice c = TcasChooseSense(level, 0.0, 400.0, 5.0, 0.25, {});
  ASSERT_TRUE(c.found);
  EXPECT_EQ(c.sense, kSenseClimb);
  // Above 38000 ft only the descent is left; low, the descent is inhibited.
  c = TcasChooseSense(level, 0.0, 400.0, 5.0, 0.25, {.climbAllowed = false});
  EXPECT_EQ(c.sense, kSenseDescend);
  c = TcasChooseSense(level, 0.0, 400.0, 5.0, 0.25, {.descendInhibited = true});
  EXPECT_EQ(c.sense, kSenseClimb);
  // A threat above descending onto the own level: both resolve, but climbing would cross it.
  const Threat above[kThreatCount] = {{true, 600.0, -1500.0, 30.0}, {}, {}};
  c = TcasChooseSense(above, 0.0, 400.0, 5.0, 0.25, {});
  ASSERT_TRUE(c.found);
  EXPECT_EQ(c.sense, kSenseDescend);
  // Nothing resolves a threat too close in time.
  const Threat close[kThreatCount] = {{true, 0.0, 0.0, 3.0}, {}, {}};
  c = TcasChooseSense(close, 0.0, 400.0, 5.0, 0.25, {});
  EXPECT_FALSE(c.found);
  EXPECT_EQ(c.sense, kSenseNone);
}

TEST(TcasSenseChoice, TheSenseThatDoesNotCrossTheFirstThreat) {
  // 200 ft above and 40 s out, level: climbing above it resolves too but crosses its altitude;
  // descending stays beneath it and is chosen.
  const Threat slightlyAbove[kThreatCount] = {{true, 200.0, 0.0, 40.0}, {}, {}};
  const BandResult up = TcasBandResolves(kSenseClimb, slightlyAbove, 0.0, 300.0, 5.0, 0.25);
  const BandResult down = TcasBandResolves(kSenseDescend, slightlyAbove, 0.0, 300.0, 5.0, 0.25);
  ASSERT_TRUE(up.resolves && down.resolves);
  EXPECT_TRUE(up.crossing[0]);
  EXPECT_FALSE(down.crossing[0]);
  const SenseChoice c = TcasChooseSense(slightlyAbove, 0.0, 300.0, 5.0, 0.25, {});
  EXPECT_EQ(c.sense, kSenseDescend);
  EXPECT_FALSE(c.crossing);
  // With the descent inhibited the climb is taken, and it crosses.
  const SenseChoice low =
      TcasChooseSense(slightlyAbove, 0.0, 300.0, 5.0, 0.25, {.descendInhibited = true});
  EXPECT_EQ(low.sense, kSenseClimb);
  EXPECT_TRUE(low.crossing);
}

TEST(TcasVoices, ChangeOfSense) {
  struct Case {
    int32_t previous, next;
    bool crossing;
    int32_t voice;
  } cases[] = {
      {kSenseClimb, kSenseLimitVs, false, kVoiceMonitorSpeed},
      {kSenseDescend, kSenseClimb, false, kVoiceClimbNow},
      {kSenseDontClimb, kSenseIncreaseClimb, false, kVoiceClimbNow},
      {kSenseDontDescend, kSenseClimb, false, kVoiceIncreaseClimb},
      {kSenseLimitVs, kSenseClimb, false, kVoiceClimb},
      {kSenseLimitVs, kSenseClimb, true, kVoiceClimbCrossing},
      {kSenseNone, kSenseIncreaseClimb, false, kVoiceClimb},
      {kSenseClimb, kSenseIncreaseClimb, false, kNoVoice},
      {kSenseDontDescend, kSenseIncreaseClimb, false, kNoVoice},
      {kSenseClimb, kSenseDescend, false, kVoiceDescendNow},
      {kSenseDontClimb, kSenseDescend, false, kVoiceIncreaseDescent},
      {kSenseLimitVs, kSenseDescend, true, kVoiceDescendCrossing},
      {kSenseDescend, kSenseIncreaseDescent, false, kNoVoice},
      {kSenseClimb, kSenseClimb, false, kNoVoice},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VoiceForSenseChange(c.previous, c.next, c.crossing), c.voice)
        << c.previous << " -> " << c.next;
  }
  EXPECT_EQ(VoiceForNewSense(kSenseLimitVs, false), kVoiceMonitorSpeed);
  EXPECT_EQ(VoiceForNewSense(kSenseIncreaseClimb, true), kVoiceClimbCrossing);
  EXPECT_EQ(VoiceForNewSense(kSenseDescend, false), kVoiceDescend);
}

TEST(TcasIndication, BySenseAndState) {
  struct Case {
    bool powered, test, ra;
    int32_t sense;
    bool above, below;
    int32_t value;
  } cases[] = {
      {false, true, true, kSenseClimb, false, false, -1},
      {true, true, true, kSenseClimb, false, false, 8},
      {true, false, false, kSenseClimb, false, false, 0},
      {true, false, true, kSenseIncreaseDescent, false, false, 6},
      {true, false, true, kSenseDescend, false, false, 5},
      {true, false, true, kSenseDontClimb, false, false, 7},
      {true, false, true, kSenseLimitVs, true, false, 10},
      {true, false, true, kSenseLimitVs, false, true, 9},
      {true, false, true, kSenseLimitVs, true, true, 1},
      {true, false, true, kSenseLimitVs, false, false, 1},
      {true, false, true, kSenseDontDescend, false, false, 4},
      {true, false, true, kSenseClimb, false, false, 2},
      {true, false, true, kSenseIncreaseClimb, false, false, 3},
      {true, false, true, kSenseNone, false, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RaIndication(c.powered, c.test, c.ra, c.sense, c.above, c.below), c.value) << c.sense;
  }
}

TEST(TcasFlightLevel, HundredsOfFeetRoundedUpAboveFifty) {
  struct Case {
    double pa;
    int32_t fl;
  } cases[] = {{35049.9, 350}, {35050.0, 350}, {35050.9, 350}, {35051.0, 351},
               {99.0, 1},      {0.0, 0},       {-151.0, -1}};
  for (const Case& c : cases) {
    int32_t fl = -99;
    ASSERT_TRUE(FlightLevelOf(c.pa, fl)) << c.pa;
    EXPECT_EQ(fl, c.fl) << c.pa;
  }
  int32_t kept = 123;
  EXPECT_FALSE(FlightLevelOf(std::nan(""), kept));
  EXPECT_FALSE(FlightLevelOf(1e300, kept));
  EXPECT_EQ(kept, 123);
}

TEST(TcasNoAltitudeRule, NonZeroMultiplesOfTheDivisor) {
  struct Case {
    const char* id;
    int32_t noAlt, k;
    bool picked;
  } cases[] = {
      {"N246", 1, 123, true},  {"N123", 1, 123, true},
      {"N245", 1, 123, false}, {"N0", 1, 123, false},
      {"N", 1, 123, false},    {"", 1, 123, false},
      {"NABC", 1, 123, false}, {"D246XY", 1, 123, true},
      {"N-246", 1, 123, true}, {"N 369", 1, 123, true},
      {"N246", 0, 123, false}, {"N246", 2, 123, false},
      {"N246", 1, 0, false},   {"N246", 1, -123, false},
      {"N246", 1, 1, true},    {"N99999999999999999999999", 1, 3, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReportsNoAltitude(c.id, c.noAlt, c.k), c.picked)
        << c.id << " " << c.noAlt << " " << c.k;
  }
}

}  // namespace
}  // namespace tcasgauge
