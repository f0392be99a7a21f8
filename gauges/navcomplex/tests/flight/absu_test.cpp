// The autopilot frame's formulas: the coefficient file's reading, the built-in table, the step of
// an update, the panel-opening switch and the rate signal.
#include "flight/absu.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace navcomplex {
namespace {

// The table as the file holds it: little-endian doubles, whatever the host's order.
std::vector<unsigned char> FileBytes(const std::array<double, kGainTableSize>& table) {
  std::vector<unsigned char> bytes;
  for (double v : table) {
    const uint64_t word = std::bit_cast<uint64_t>(v);
    for (int b = 0; b < 8; ++b) bytes.push_back(static_cast<unsigned char>(word >> (8 * b)));
  }
  return bytes;
}

TEST(AbsuGainTable, BuiltInTableHoldsTheNamedCellsAndZerosElsewhere) {
  const auto t = BuiltInGainTable();
  EXPECT_EQ(t[0], 3000.0);        // kren_kp
  EXPECT_EQ(t[3], 50.0);          // el_ogr
  EXPECT_EQ(t[2 * 5 + 3], 20.0);  // rp_ogr
  EXPECT_EQ(t[9 * 5 + 1], 28.0);  // ap_zah_kd
  EXPECT_EQ(t[11 * 5 + 0], 120.0);
  EXPECT_EQ(t[11 * 5 + 1], -20.0);
  for (std::size_t c = 0; c < kGainChannels; ++c) EXPECT_EQ(t[c * 5 + 4], 0.0) << c;
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(t[10 * 5 + k], 0.0) << k;
  EXPECT_EQ(t[6 * 5 + 2], 0.0);  // VOR has no integral gain
}

TEST(AbsuGainTable, FileBytesAreLittleEndianDoubles) {
  std::vector<unsigned char> bytes(kGainFileBytes, 0);
  // 3000.0 is 0x40A7700000000000: its lowest byte first.
  const unsigned char kren[8] = {0, 0, 0, 0, 0, 0x70, 0xA7, 0x40};
  std::memcpy(bytes.data(), kren, 8);
  std::array<double, kGainTableSize> table{};
  ASSERT_TRUE(ParseGainTable(bytes, table));
  EXPECT_EQ(table[0], 3000.0);
  EXPECT_EQ(table[1], 0.0);
}

TEST(AbsuGainTable, OnlyACompleteTableOfPlausibleCoefficientsIsTaken) {
  auto source = BuiltInGainTable();
  source[7] = 777.0;
  const std::array<double, kGainTableSize> untouched = [] {
    std::array<double, kGainTableSize> t{};
    t.fill(-1.0);
    return t;
  }();
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    bool taken;
  };
  std::vector<unsigned char> longer = FileBytes(source);
  longer.push_back(0xFF);
  std::vector<unsigned char> shorter = FileBytes(source);
  shorter.pop_back();
  auto nanNamed = source;
  nanNamed[1 * 5 + 0] = std::numeric_limits<double>::quiet_NaN();  // tang_kp
  auto vorHuge = source;
  vorHuge[6 * 5 + 0] = 1e308;  // ap_vor_kp
  auto tangAtLimit = source;
  tangAtLimit[1 * 5 + 0] = -kGainMagnitudeLimit;
  auto tangBeyond = source;
  tangBeyond[1 * 5 + 0] = std::nextafter(kGainMagnitudeLimit, 2e6);
  auto infNamed = source;
  infNamed[11 * 5 + 1] = -std::numeric_limits<double>::infinity();  // met_ny_0
  auto nanUnused = source;
  nanUnused[13 * 5 + 4] = std::numeric_limits<double>::quiet_NaN();  // carried, never used
  const Case cases[] = {
      {"exactly 640 bytes", FileBytes(source), true},
      {"longer: the first 640 bytes", longer, true},
      {"one byte short", shorter, false},
      {"empty", {}, false},
      {"a named cell not a number", FileBytes(nanNamed), false},
      {"a named cell infinite", FileBytes(infNamed), false},
      {"an unused cell not a number", FileBytes(nanUnused), true},
      {"ap_vor_kp of 1e308", FileBytes(vorHuge), false},
      {"tang_kp at the limit", FileBytes(tangAtLimit), true},
      {"tang_kp just beyond the limit", FileBytes(tangBeyond), false},
  };
  for (const Case& c : cases) {
    auto table = untouched;
    EXPECT_EQ(ParseGainTable(c.bytes, table), c.taken) << c.what;
    if (c.taken) {
      EXPECT_EQ(table[7], 777.0) << c.what;
    } else {
      EXPECT_EQ(table, untouched) << c.what;
    }
  }
}

TEST(AbsuTiming, StepsAboveOneSecondOrNotAboveZeroCountAsAStall) {
  struct Case {
    int64_t counts, frequency;
    double step;
  } cases[] = {
      {1000, 18000, 1000.0 / 18000.0},
      {1'000'000, 1'000'000, 1.0},    // exactly one second is a step
      {1'000'001, 1'000'000, 0.055},  // just above
      {0, 1'000'000, 0.055},          // no time at all: the rates would divide by zero
      {-5, 1'000'000, 0.055},         // a counter that went back
      {1000, 0, 0.055},               // no frequency
      {0, 0, 0.055},                  // not a number
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(AbsuStep(c.counts, c.frequency), c.step) << c.counts << "/" << c.frequency;
  }
}

TEST(AbsuPanelAuto, OnlyAValueOfOneOpensThePanels) {
  struct Case {
    const char* text;
    int32_t countdown;
  } cases[] = {
      {"1", 35}, {"1.9", 35}, {" 1", 35}, {"0", 0},   {"2", 0},
      {"-1", 0}, {"abc", 0},  {"", 0},    {"nan", 0}, {"1e300", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(PanelAutoCountdownOf(c.text), c.countdown) << c.text;
}

TEST(AbsuRates, DifferenceRateIsScaledByTheStepAndClamped) {
  EXPECT_DOUBLE_EQ(DifferenceRate(1.0, 0.0, 2.5, 0.05, 150.0), 50.0);
  EXPECT_DOUBLE_EQ(DifferenceRate(10.0, 0.0, 2.5, 0.05, 150.0), 150.0);
  EXPECT_DOUBLE_EQ(DifferenceRate(-10.0, 0.0, 2.5, 0.05, 150.0), -150.0);
  EXPECT_DOUBLE_EQ(LagStep(10.0, 20.0, 0.15), 11.5);
  EXPECT_DOUBLE_EQ(LagStep(10.0, 20.0, 0.0), 10.0);  // simulation time frozen
  // A step that gives no number keeps the value.
  EXPECT_EQ(LagStep(10.0, std::numeric_limits<double>::infinity(), 0.0), 10.0);
  EXPECT_EQ(LagStep(10.0, std::nan(""), 0.15), 10.0);
  EXPECT_EQ(LagStep(10.0, -1e308, 1e308), 10.0);
}

}  // namespace
}  // namespace navcomplex
