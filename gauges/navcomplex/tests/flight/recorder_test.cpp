// The recorder's formulas: the el_time text, one row and the headers byte for byte, the log's
// base name, the row period and the low-altitude hysteresis.
#include "flight/recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace navcomplex {
namespace {

TEST(MsrpElapsedText, WritesTwentyTwoDigitsCutToElevenCharacters) {
  const struct {
    double seconds;
    const char* text;
  } kCases[] = {
      {0.0, "0."},
      {12.0, "12."},            // trailing zeros go, the point stays
      {123.45, "123.4500000"},  // 123.4500000000000028422 cut to 11
      {0.5, "0.5"},
      {0.1, "0.100000000"},    // 0.1000000000000000055511
      {0.055, "0.055000000"},  // below 0.1: plain decimal, never "5.500000000"
      {0.0001, "0.000100000"},
      {1.0 / 3.0, "0.333333333"},
      {3.0, "3."},
      {9.5, "9.5"},
      {61.11111111111111, "61.11111111"},
      {100000.25, "100000.25"},
      {12345678901.0, "12345678901"},  // the point falls past the cut
      {123456789012.5, "12345678901"},
      {0.1666666666666666574, "0.166666666"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ElapsedText(c.seconds), c.text) << c.seconds;
  }
}

TEST(MsrpElapsedText, RoundsTheTwentySecondDigitOnTheExactValue) {
  // 2^-30 = 9.31322574615478515625e-10 has exactly 21 significant digits; 2^-40 has 28 and
  // rounds at the 22nd (…9094947017729282379150390625 → …909494701772928238). The cut keeps
  // only the leading characters, so both read through their first digits.
  EXPECT_EQ(ElapsedText(std::ldexp(1.0, -30)), "0.000000000");
  EXPECT_EQ(ElapsedText(std::ldexp(1.0, 40)), "10995116277");
  EXPECT_EQ(ElapsedText(std::ldexp(1.0, 70)), "11805916207");  // 1180591620717411303424
  EXPECT_EQ(ElapsedText(std::numeric_limits<double>::denorm_min()), "0.000000000");
}

TEST(MsrpRowText, WritesThirtyOneTabTerminatedFieldsAndCrLf) {
  MsrpRow r;
  r.elapsed = 123.45;
  r.hour = 7;
  r.minute = 5;
  r.second = 9;
  r.heading = 271.456;
  r.bank = -3.14159;
  r.pitch = 2.5;
  r.altBar = 1234.56;
  r.altRadio = 3000.0;
  r.iasKmh = 350.26;
  r.vs = -5.555;
  r.alpha = 4.126;
  r.ny = 1.0;
  r.column = -12.34;
  r.elevator = 0.0;
  r.trim = 45.0;
  r.stabilizer = -1.5;
  r.elevatorPos = 3.333;
  r.rudderPos = -0.004;
  r.flaps = 15.0;
  r.cog = 25.55;
  r.n1 = 88.8;
  r.n2 = 95.44;
  r.fuelFlow = 2.7215;
  r.latitude = 55.972;
  r.longitude = -37.4125;
  r.onGround = 0;
  r.apRoll = 3;
  r.apPitch = 2;
  r.at = 1;
  r.gear = 1;
  r.spoilers = 0;
  r.markers = 1;
  EXPECT_EQ(MsrpRowText(r),
            "123.4500000\t07:05:09\t271.46\t-3.14\t2.50\t1234.6\t3000.0\t350.3\t-5.55\t4.13\t"
            "1.00\t-12.3\t0.00\t45.0\t-1.50\t3.33\t-0.00\t15.0\t25.6\t88.8\t95.4\t2.721\t"
            "55.97200\t-37.41250\t0\t3\t2\t1\t1\t0\t1\t\r\n");
}

TEST(MsrpRowText, EveryRowHasThirtyOneFields) {
  const std::string row = MsrpRowText(MsrpRow{});
  ASSERT_GE(row.size(), 3u);
  EXPECT_EQ(row.substr(row.size() - 3), "\t\r\n");
  std::size_t tabs = 0;
  for (char c : row) tabs += c == '\t' ? 1 : 0;
  EXPECT_EQ(tabs, 31u);
}

TEST(MsrpHeaderText, HeaderColumnNamesAndUnitsAsTheLogBegins) {
  const int8_t wheels[9] = {0, 8, 1, 0, 4, 2, 0, 0, 4};
  EXPECT_EQ(MsrpHeaderText(wheels),
            "#\t08_10_4_2004\r\n"
            "#el_time\ttime\tm_kurs\tkren\ttang\talt_bar\talt_r\tIAS\tv_y\talpfa\tn_y\tkolonka\t"
            "RV_pos\tmet\tstab_pos\tel_pos\tRP_pos\tflaps_pos\tCOG\teng1_n1\teng1_n2\tfuelflow\t"
            "latt\tlong\ton_ground\tAP_kren\tAP_tang\tAT\tgear\tspoilers\tOMI\r\n"
            "#(sek)\tHH:MM:SS\t(deg)\t(deg)\t(deg)\t(m)\t(m)\t(km/h)\t(m/sek)\t(deg)\t(g)\t(mm)\t"
            "(deg)\t(mm)\t(deg)\t(deg)\t(deg)\t(deg)\t(deg)\t(rpm)\t(rpm)\t(t/hour)\t(deg)\t"
            "(deg)\r\n\r\n");
}

TEST(MsrpBaseName, TakesTheHeaderGroupsThirdSecondFirstFourth) {
  const int8_t atLoad[9] = {0, 8, 1, 0, 4, 2, 0, 0, 4};
  EXPECT_EQ(MsrpBaseName(atLoad), "4_10_08_2004");
  const int8_t counting[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(MsrpBaseName(counting), "5_34_12_6789");
}

TEST(MsrpPeriod, FirstMatchingRuleGivesTheTicksBetweenRows) {
  const struct {
    int32_t fast;
    double radio, ias;
    int32_t low;
    double flaps;
    int32_t period;
  } kCases[] = {
      {1, 3000.0, 0.0, 0, 0.0, 3},   // fast-rate switch wins over everything
      {0, 49.9, 180.1, 1, 30.0, 3},  // near the ground at speed
      {0, 50.0, 180.1, 1, 30.0, 9},  // at 50 m: not near the ground
      {0, 49.9, 180.0, 1, 30.0, 9},  // at 180 km/h: not at speed
      {0, 49.9, 180.0, 0, 30.0, 18},  {0, 3000.0, 400.0, 0, 5.0, 54},  // flaps at 5 or less
      {0, 3000.0, 400.0, 0, 5.1, 18}, {0, 3000.0, 400.0, 0, -1.0, 54},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(MsrpPeriodOf(c.fast, c.radio, c.ias, c.low, c.flaps), c.period)
        << c.fast << " " << c.radio << " " << c.ias << " " << c.low << " " << c.flaps;
  }
}

TEST(MsrpLowAltitude, HysteresisBetweenThreeHundredAndThreeHundredFifty) {
  const struct {
    double radio;
    int32_t before, after;
  } kCases[] = {
      {350.1, 1, 0}, {350.0, 1, 1}, {350.0, 0, 0}, {325.0, 1, 1},  {325.0, 0, 0},
      {300.0, 0, 0}, {299.9, 0, 1}, {299.9, 1, 1}, {3000.0, 1, 0},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(MsrpLowAltitudeOf(c.radio, c.before), c.after) << c.radio << " " << c.before;
  }
}

}  // namespace
}  // namespace navcomplex
