// The autopilot frame through the stand-in: its start-up keys, the automatic panel opening, the
// simulator's own autopilot kept off, the coefficient file and its reload, the step of an update,
// frozen simulation time and the checked key-event values of the secondary callback.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "testbed.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";
constexpr char kConfigFile[] = "gauges\\Vk730m_cfg\\vk730_gau.cfg";
constexpr char kGainFile[] = "gauges\\vk730m_cfg\\ap\\ap_k.dat";
constexpr uint32_t kKeyWindow = 0x103CA;
constexpr uint32_t kKeySimAutopilotOff = 0x100FF;
constexpr uint32_t kKeyStabilizer = 0x100AA;
constexpr double kTickSeconds = 1.0 / 18.0;

// A coefficient file: 80 little-endian doubles, the cells given set, the rest 0.
std::string GainFile(std::initializer_list<std::pair<int, double>> cells, std::size_t size = 640) {
  std::vector<double> table(80, 0.0);
  for (const auto& [index, value] : cells) table[static_cast<std::size_t>(index)] = value;
  std::string bytes;
  for (double v : table) {
    const uint64_t word = std::bit_cast<uint64_t>(v);
    for (int b = 0; b < 8; ++b) bytes.push_back(static_cast<char>(word >> (8 * b)));
  }
  bytes.resize(size, '\0');
  return bytes;
}

class AbsuFrame : public testbed::ModuleTest {
 protected:
  // Loaded by each test, after its files are in place.
  AbsuFrame() : ModuleTest({}) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }
  uint64_t Sent(uint32_t id, uint32_t value) { return host().KeySentCount(id, value); }
  void Config(const std::string& panelAuto) {
    WriteFile(kConfigFile, "[system]\r\npanel_auto=" + panelAuto + "\r\n");
  }
};

TEST_F(AbsuFrame, InitialisationSendsTheStabilizerAtZero) {
  ASSERT_TRUE(Load(kModule));
  EXPECT_EQ(Sent(kKeyStabilizer, 0), 1u);
  EXPECT_EQ(KeyCount(kKeyStabilizer), 1u);
}

TEST_F(AbsuFrame, PanelsOpenAtTheEleventhUpdateAndCloseInReverseAtTheThirtyThird) {
  const uint32_t kIdents[] = {50, 11600, 12000, 11200, 11400, 12500, 12600};
  std::vector<uint32_t> order;
  host().SetKeyLog([&order](const std::string& line) {
    if (line.rfind("key 0x103CA ", 0) == 0) {
      order.push_back(static_cast<uint32_t>(std::stoul(line.substr(12))));
    }
  });
  ASSERT_TRUE(Load(kModule));  // no configuration file: "panel_auto" reads as 1
  Tick(10);
  EXPECT_EQ(KeyCount(kKeyWindow), 0u);
  Tick();
  ASSERT_EQ(order, std::vector<uint32_t>(std::begin(kIdents), std::end(kIdents)));
  for (uint32_t ident : kIdents) EXPECT_TRUE(host().WindowOpen(ident)) << ident;
  Tick(21);
  EXPECT_EQ(KeyCount(kKeyWindow), 7u);
  Tick();
  ASSERT_EQ(order.size(), 14u);
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(order[7 + i], kIdents[6 - i]) << i;
  for (uint32_t ident : kIdents) EXPECT_FALSE(host().WindowOpen(ident)) << ident;
  Tick(40);
  EXPECT_EQ(KeyCount(kKeyWindow), 14u);
}

TEST_F(AbsuFrame, PanelOpeningFollowsTheConfiguration) {
  struct Case {
    const char* value;
    uint64_t windowKeys;
  } cases[] = {{"1", 14}, {"0", 0}, {"abc", 0}, {"2", 0}, {"1.5", 14}};
  for (const auto& c : cases) {
    Config(c.value);
    ASSERT_TRUE(Load(kModule));
    const uint64_t before = KeyCount(kKeyWindow);
    Tick(40);
    EXPECT_EQ(KeyCount(kKeyWindow) - before, c.windowKeys) << c.value;
    ASSERT_TRUE(Unload(kModule));
  }
}

// The stabilizer indicator's scale: a percentage, else its default of 67.
TEST_F(AbsuFrame, UpsPercentOutsideItsRangeTakesTheDefault) {
  const struct {
    const char* text;
    double percent;
  } cases[] = {{"72", 72}, {"nan", 67}, {"inf", 67}, {"-1", 67}, {"1e308", 67}, {"abc", 67}};
  for (const auto& c : cases) {
    WriteFile(kConfigFile, std::string("[system]\r\nups_percent=") + c.text + "\r\n");
    ASSERT_TRUE(Load(kModule));
    EXPECT_EQ(P("UpsPercent"), c.percent) << c.text;
    ASSERT_TRUE(Unload(kModule));
  }
}

TEST_F(AbsuFrame, TheSimulatorsAutopilotIsSwitchedOffInEveryUpdateThatSeesIt) {
  ASSERT_TRUE(Load(kModule));
  Tick(3);
  EXPECT_EQ(KeyCount(kKeySimAutopilotOff), 0u);
  SetToken(103, 1.0);
  Tick(5);
  EXPECT_EQ(Sent(kKeySimAutopilotOff, 0), 5u);
  SetToken(103, 0.5);
  Tick(2);
  EXPECT_EQ(KeyCount(kKeySimAutopilotOff), 5u);
}

TEST_F(AbsuFrame, WithoutACoefficientFileTheBuiltInTableRules) {
  ASSERT_TRUE(Load(kModule));
  EXPECT_EQ(P("ApGainTable[0]"), 3000.0);
  EXPECT_EQ(P("ApGainTable[55]"), 120.0);
  Tick(2);
  EXPECT_EQ(P("kren_kp"), 3000.0);
  EXPECT_EQ(P("rp_ogr"), 20.0);
  EXPECT_EQ(P("AbsuGainReloadLampTicks"), 0.0);  // the reload found no file
  EXPECT_EQ(P("AbsuGainReloadRequest"), 0.0);
}

TEST_F(AbsuFrame, TheFilesValuesRuleFromTheSecondUpdateWithXNy1NeverZero) {
  WriteFile(kGainFile, GainFile({{0, 1234.0}, {16, 7.5}, {55, 0.0}, {56, -5.0}}));
  ASSERT_TRUE(Load(kModule));
  // The table holds the file; the working coefficients are still the built-in ones.
  EXPECT_EQ(P("ApGainTable[0]"), 1234.0);
  EXPECT_EQ(P("ApGainTable[55]"), 120.0);
  EXPECT_EQ(P("kren_kp"), 3000.0);
  Tick();  // the first update reads the file again and applies it at its end
  EXPECT_EQ(P("kren_kp"), 1234.0);
  EXPECT_EQ(P("ap_h_kd"), 7.5);
  EXPECT_EQ(P("x_ny_1"), 120.0);
  EXPECT_EQ(P("met_ny_0"), -5.0);
  EXPECT_EQ(P("rysk_kp"), 0.0);  // a zero in the file is a zero gain
  EXPECT_EQ(P("AbsuGainReloadLampTicks"), 18.0);
  Tick(5);
  EXPECT_EQ(P("AbsuGainReloadLampTicks"), 13.0);
}

TEST_F(AbsuFrame, AShortOrBrokenFileCountsAsMissing) {
  const std::string shortFile = GainFile({{0, 1234.0}}, 639);
  const std::string emptyFile;
  const std::string nanFile =
      GainFile({{0, 1234.0}, {5, std::numeric_limits<double>::quiet_NaN()}});
  for (const std::string* file : {&shortFile, &emptyFile, &nanFile}) {
    WriteFile(kGainFile, *file);
    ASSERT_TRUE(Load(kModule));
    EXPECT_EQ(P("ApGainTable[0]"), 3000.0);
    Tick(2);
    EXPECT_EQ(P("kren_kp"), 3000.0);
    EXPECT_EQ(P("tang_kp"), 150.0);
    EXPECT_EQ(P("AbsuGainReloadLampTicks"), 0.0);
    ASSERT_TRUE(Unload(kModule));
  }
}

TEST_F(AbsuFrame, AReloadTakesANewFileAndABadOneChangesNothing) {
  WriteFile(kGainFile, GainFile({{0, 1234.0}, {55, 90.0}}));
  ASSERT_TRUE(Load(kModule));
  Tick(20);
  ASSERT_EQ(P("kren_kp"), 1234.0);
  ASSERT_EQ(P("AbsuGainReloadLampTicks"), 0.0);
  // A tuning panel changed a working coefficient; a reload of a short file leaves it, the lamp
  // dark and no apply asked for.
  Set("kren_kp", 999.0);
  WriteFile(kGainFile, GainFile({{0, 4321.0}}, 100));
  Set("AbsuGainReloadRequest", 1);
  Tick();
  EXPECT_EQ(P("kren_kp"), 999.0);
  EXPECT_EQ(P("AbsuGainReloadLampTicks"), 0.0);
  EXPECT_EQ(P("AbsuGainApplyRequest"), 0.0);
  EXPECT_EQ(P("ApGainTable[0]"), 1234.0);
  // A good file: read, applied, lamp lit.
  WriteFile(kGainFile, GainFile({{0, 4321.0}, {55, 80.0}}));
  Set("AbsuGainReloadRequest", 1);
  Tick();
  EXPECT_EQ(P("kren_kp"), 4321.0);
  EXPECT_EQ(P("x_ny_1"), 80.0);
  EXPECT_EQ(P("AbsuGainReloadLampTicks"), 18.0);
}

TEST_F(AbsuFrame, TheStepIsTheTimeBetweenUpdatesAndAStallCountsAsASmallStep) {
  ASSERT_TRUE(Load(kModule));
  Tick();
  EXPECT_DOUBLE_EQ(P("AbsuDt"), 0.055);  // the first update after load
  Tick();
  EXPECT_NEAR(P("AbsuDt"), kTickSeconds, 1e-6);
  host().Wait(1500);
  Tick();
  EXPECT_DOUBLE_EQ(P("AbsuDt"), 0.055);
  host().Wait(900);
  Tick();
  EXPECT_NEAR(P("AbsuDt"), 0.9 + kTickSeconds, 1e-6);
}

TEST_F(AbsuFrame, FrozenSimulationTimeFreezesTheLagsWhileTheRatesKeepTheirValues) {
  ASSERT_TRUE(Load(kModule));
  SetToken(61, 300.0);  // knots
  SetToken(79, 2.0);    // bank
  Tick(3);
  SetToken(79, 4.0);
  Tick();
  EXPECT_EQ(P("AbsuSimRunning"), 1.0);
  const double rollRate = P("AbsuRollRate");
  EXPECT_NEAR(rollRate, 2.0 * 2.5 / kTickSeconds, 1e-3);
  EXPECT_NE(P("AbsuIasLead"), P("AbsuIasFiltered"));  // running: the lead is ahead
  host().SetPaused(true);
  Tick();
  EXPECT_EQ(P("AbsuSimRunning"), 0.0);
  const double filtered = P("AbsuIasFiltered");
  const double iasRate = P("AbsuIasRate");
  SetToken(61, 350.0);
  Tick(5);
  EXPECT_EQ(P("AbsuIasFiltered"), filtered);
  EXPECT_EQ(P("AbsuIasRate"), iasRate);
  EXPECT_EQ(P("AbsuRollRate"), rollRate);  // the bank stands: the rate keeps its value
  EXPECT_EQ(P("AbsuIasLead"), filtered);   // the lead is the filtered value with nothing added
  host().SetPaused(false);
  Tick();
  EXPECT_EQ(P("AbsuSimRunning"), 1.0);
  EXPECT_GT(P("AbsuIasFiltered"), filtered);
}

TEST_F(AbsuFrame, InputSignalsAreConverted) {
  ASSERT_TRUE(Load(kModule));
  SetToken(60, 1.0);
  SetToken(61, 100.0);
  SetToken(65, 512.0);
  SetToken(556, 10.0);
  SetToken(79, 350.0);
  SetToken(331, 0.0);
  SetToken(907, 15.0);
  Tick();
  EXPECT_EQ(P("OnGround"), 1.0);
  EXPECT_DOUBLE_EQ(P("AbsuIasKmh"), 185.2);
  EXPECT_DOUBLE_EQ(P("AbsuVsGlide"), 2.0);
  EXPECT_DOUBLE_EQ(P("AbsuVsMs"), 3.048);
  EXPECT_DOUBLE_EQ(P("AbsuHostBank"), -10.0);
  EXPECT_EQ(P("AbsuGearHandleZero"), 1.0);
  EXPECT_EQ(P("AbsuFlaps"), 15.0);
  // The flare speed takes the pitch of the previous update.
  SetToken(77, 60.0);
  Tick();
  EXPECT_DOUBLE_EQ(P("AbsuFlareVs"), 3.048);
  Tick();
  EXPECT_NEAR(P("AbsuFlareVs"), 3.048 * 0.5, 1e-9);
}

TEST_F(AbsuFrame, CommandsThatAreNotFiniteAreNotSent) {
  ASSERT_TRUE(Load(kModule));
  Tick();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Set("AbsuReplayCmd1", 100.0);
  Set("AbsuReplayCmd2", -200.0);
  Set("NoseWheelSteerAngle", 57.297469361769856);
  host().Poll();
  ASSERT_EQ(KeyCount(0x1009E), 1u);
  ASSERT_EQ(KeyCount(0x1009F), 1u);
  ASSERT_NEAR(host().SteeringAngle(), 1.0, 1e-12);
  const uint64_t stabilizer = KeyCount(kKeyStabilizer);
  Set("AbsuReplayCmd1", nan);
  Set("AbsuReplayCmd2", std::numeric_limits<double>::infinity());
  Set("SORB_stab_pos_zad", nan);
  Set("NoseWheelSteerAngle", nan);
  host().Poll(3);
  EXPECT_EQ(KeyCount(0x1009E), 1u);
  EXPECT_EQ(KeyCount(0x1009F), 1u);
  EXPECT_EQ(KeyCount(kKeyStabilizer), stabilizer);
  EXPECT_NEAR(host().SteeringAngle(), 1.0, 1e-12);
}

}  // namespace
}  // namespace navcomplex
