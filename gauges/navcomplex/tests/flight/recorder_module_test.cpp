// The flight-data recorder through the stand-in: opening and naming its logs, the rows and their
// timing, the lamps, the panel's switches, cover and wheels, and the wrap after 10001 rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testbed.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";
constexpr char kGauge[] = "MSRP_64_Pult";
constexpr char kConfigFile[] = "gauges\\Vk730m_cfg\\vk730_gau.cfg";
constexpr char kFolder[] = "gauges/vk730m_cfg/MSRP";
constexpr char kOneFile[] = "gauges/vk730m_cfg/MSRP/msrp.txt";
constexpr char kHeaders[] =
    "#\t08_10_4_2004\r\n"
    "#el_time\ttime\tm_kurs\tkren\ttang\talt_bar\talt_r\tIAS\tv_y\talpfa\tn_y\tkolonka\t"
    "RV_pos\tmet\tstab_pos\tel_pos\tRP_pos\tflaps_pos\tCOG\teng1_n1\teng1_n2\tfuelflow\t"
    "latt\tlong\ton_ground\tAP_kren\tAP_tang\tAT\tgear\tspoilers\tOMI\r\n"
    "#(sek)\tHH:MM:SS\t(deg)\t(deg)\t(deg)\t(m)\t(m)\t(km/h)\t(m/sek)\t(deg)\t(g)\t(mm)\t"
    "(deg)\t(mm)\t(deg)\t(deg)\t(deg)\t(deg)\t(deg)\t(rpm)\t(rpm)\t(t/hour)\t(deg)\t(deg)"
    "\r\n\r\n";
constexpr double kKnotsPerKmh = 1.0 / 1.852;

// The lines of a log, each with its CR LF.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    end = end == std::string::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(start, end - start));
    start = end;
  }
  return lines;
}

bool IsRow(const std::string& line) {
  std::size_t tabs = 0;
  for (char c : line) tabs += c == '\t' ? 1 : 0;
  return tabs == 31 && line.size() > 3 && line.substr(line.size() - 3) == "\t\r\n" &&
         line[0] != '#';
}
bool IsSpaces(const std::string& line) {
  return line.size() >= 2 && line.substr(line.size() - 2) == "\r\n" &&
         line.find_first_not_of(' ') == line.size() - 2;
}
std::size_t RowCount(const std::string& bytes) {
  std::size_t rows = 0;
  for (const std::string& line : Lines(bytes)) rows += IsRow(line) ? 1 : 0;
  return rows;
}

class Recorder : public testbed::ModuleTest {
 protected:
  Recorder() : ModuleTest({}) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }
  void Start(const std::string& config = "", bool folder = true) {
    if (!config.empty()) WriteFile(kConfigFile, "[system]\r\n" + config);
    if (folder) std::filesystem::create_directories(InFolder(kFolder));
    ASSERT_TRUE(Load(kModule));
    ASSERT_TRUE(OpenGauge(kGauge));
    SetToken(61, 400.0 * kKnotsPerKmh);  // cruising, far above the minimum speed
    Power(true);
    Tick();  // the power flag is taken at the end of a tick
  }
  // The main DC power, as the engineering module's slot gives it (read at the end of a tick).
  void Power(bool on) { WriteSlot(109, on ? 1.0 : 0.0); }
  void Switch(int which) { Click(kGauge, Point(which == 1 ? 80 : 160, 180)); }
  void BothOn() {
    Switch(1);
    Switch(2);
  }
  std::string Log() { return ReadFile(kOneFile); }
};

// A key that does not read as a whole number of its range takes its default.
TEST_F(Recorder, ConfigurationKeysOutsideTheirRangeTakeTheirDefaults) {
  const struct {
    const char* config;
    double speedMin, oneFile;
  } cases[] = {
      {"msrp_speed_min=250\r\nmsrp_one_file=0\r\n", 250, 0},
      {"msrp_speed_min=abc\r\nmsrp_one_file=xyz\r\n", 100, 1},
      {"msrp_speed_min=-5\r\nmsrp_one_file=2\r\n", 100, 1},
      {"msrp_speed_min=99999999999\r\nmsrp_one_file=0.5\r\n", 100, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    Start(c.config);
    EXPECT_EQ(P("MsrpSpeedMin"), c.speedMin);
    EXPECT_EQ(P("MsrpOneFile"), c.oneFile);
    ASSERT_TRUE(Unload(kModule));
  }
}

TEST_F(Recorder, OneFileLogStartsWithTheHeadersAndTakesARowEveryPeriod) {
  Start();
  BothOn();
  Tick();
  ASSERT_EQ(P("MsrpFileOpen"), 1.0);
  EXPECT_EQ(Log(), kHeaders);
  EXPECT_EQ(P("MsrpPeriod"), 54.0);  // high, clean, slow rate
  Tick(52);                          // the opening tick counts: the first row comes on the 54th
  EXPECT_EQ(RowCount(Log()), 0u);
  Tick();
  EXPECT_EQ(RowCount(Log()), 1u);
  Tick(54);
  const std::string log = Log();
  ASSERT_EQ(log.substr(0, sizeof kHeaders - 1), kHeaders);
  const std::vector<std::string> lines = Lines(log);
  ASSERT_EQ(lines.size(), 6u);
  for (std::size_t i = 4; i < lines.size(); ++i) EXPECT_TRUE(IsRow(lines[i])) << lines[i];
  // el_time: 53 ticks from the opening to the first row, then 54 more.
  EXPECT_EQ(lines[4].substr(0, lines[4].find('\t')), "2.944444444");
  EXPECT_EQ(lines[5].substr(0, lines[5].find('\t')), "5.944444444");
  EXPECT_EQ(P("MsrpRowCount"), 2.0);
}

// Values from the host too long for a field's fixed-point text are written as the same number,
// in a form that fits; ordinary values keep their fixed-point text.
TEST_F(Recorder, AFieldTooLongForItsTextKeepsItsNumber) {
  Start();
  SetToken(626, 1e300);   // eng1_n1, "%4.1f"
  SetToken(627, -3e200);  // eng1_n2
  SetToken(638, 1.0e64);  // fuelflow: 4.5e60 t/h, 65 characters in fixed point
  SetToken(795, 0.255);   // COG 25.5
  BothOn();
  Tick(54);
  const std::vector<std::string> lines = Lines(Log());
  ASSERT_EQ(lines.size(), 5u);
  ASSERT_TRUE(IsRow(lines[4])) << lines[4];
  std::vector<std::string> fields;
  for (std::size_t start = 0, tab; (tab = lines[4].find('\t', start)) != std::string::npos;
       start = tab + 1) {
    fields.push_back(lines[4].substr(start, tab - start));
  }
  ASSERT_EQ(fields.size(), 31u);
  const struct {
    std::size_t column;
    double value;
  } cases[] = {{20, 1e300}, {21, -3e200}, {22, 1.0e64 * 0.000453592}};
  for (const auto& c : cases) {
    const std::string& f = fields[c.column - 1];
    EXPECT_LE(f.size(), 63u) << f;
    EXPECT_NEAR(std::strtod(f.c_str(), nullptr) / c.value, 1.0, 1e-3) << c.column << ": " << f;
  }
  EXPECT_EQ(fields[18], "25.5");
}

TEST_F(Recorder, PerRecordingLogsTakeTheNextFreeName) {
  Start("msrp_one_file=0\r\n");
  BothOn();
  Tick();
  EXPECT_TRUE(FileExists("gauges/vk730m_cfg/MSRP/4_10_08_2004.txt"));
  BothOn();  // both off: the log closes
  Tick();
  EXPECT_EQ(P("MsrpFileOpen"), 0.0);
  BothOn();
  Tick();
  EXPECT_TRUE(FileExists("gauges/vk730m_cfg/MSRP/4_10_08_2004_1.txt"));
  EXPECT_EQ(ReadFile("gauges/vk730m_cfg/MSRP/4_10_08_2004_1.txt"), kHeaders);
}

TEST_F(Recorder, WhenEveryNameIsTakenNothingIsOpenedOrOverwritten) {
  WriteFile("gauges/vk730m_cfg/MSRP/4_10_08_2004.txt", "keep");
  for (int n = 1; n <= 99; ++n) {
    WriteFile("gauges/vk730m_cfg/MSRP/4_10_08_2004_" + std::to_string(n) + ".txt", "keep");
  }
  Start("msrp_one_file=0\r\n");
  BothOn();
  Tick(3);
  EXPECT_EQ(P("MsrpFileOpen"), 0.0);
  EXPECT_EQ(ReadFile("gauges/vk730m_cfg/MSRP/4_10_08_2004_99.txt"), "keep");
  // A name freed is taken at the next tick.
  std::filesystem::remove(InFolder("gauges/vk730m_cfg/MSRP/4_10_08_2004_42.txt"));
  Tick();
  EXPECT_EQ(P("MsrpFileOpen"), 1.0);
  EXPECT_EQ(ReadFile("gauges/vk730m_cfg/MSRP/4_10_08_2004_42.txt"), kHeaders);
}

TEST_F(Recorder, MissingFolderKeepsTheRecorderClosedUntilItExists) {
  Start("", false);
  BothOn();
  Tick(5);
  EXPECT_EQ(P("MsrpFileOpen"), 0.0);
  EXPECT_EQ(P("MsrpLampA"), 0.0);
  // Found whatever its spelling.
  std::filesystem::create_directories(InFolder("gauges/Vk730m_cfg/msrp"));
  Tick();
  EXPECT_EQ(P("MsrpFileOpen"), 1.0);
  EXPECT_EQ(ReadFile("gauges/Vk730m_cfg/msrp/msrp.txt"), kHeaders);
}

TEST_F(Recorder, PathTheNameBufferWouldCutIsNeverOpened) {
  // A simulator folder of 230 characters: the log's path would need 262, and the cut one names
  // another file, so nothing is opened, in either naming mode.
  const std::string base = Folder();
  ASSERT_LT(base.size(), 200u);
  const std::string deep = base + "/" + std::string(229 - base.size(), 'd');
  std::error_code ec;
  std::filesystem::create_directories(deep, ec);
  if (ec) GTEST_SKIP() << "the system refuses a path this long: " << ec.message();
  std::string error;
  ASSERT_TRUE(host().SetFolder(deep, &error)) << error;
  WriteFile(kConfigFile, "");
  std::filesystem::create_directories(InFolder("gauges/Vk730m_cfg/MSRP"), ec);
  ASSERT_FALSE(ec) << ec.message();
  for (const char* config : {"msrp_one_file=1\r\n", "msrp_one_file=0\r\n"}) {
    WriteFile(kConfigFile, std::string("[system]\r\n") + config);
    ASSERT_TRUE(Load(kModule));
    ASSERT_TRUE(OpenGauge(kGauge));
    SetToken(61, 400.0 * kKnotsPerKmh);
    Power(true);
    Tick();
    BothOn();
    Tick(3);
    EXPECT_EQ(P("MsrpFileOpen"), 0.0) << config;
    EXPECT_TRUE(FolderEntries("gauges/Vk730m_cfg/MSRP").empty()) << config;
    ASSERT_TRUE(Unload(kModule));
  }
}

TEST_F(Recorder, OneFileIsEmptiedAtEachOpening) {
  Start();
  BothOn();
  Tick(60);
  ASSERT_EQ(RowCount(Log()), 1u);
  BothOn();
  Tick();
  BothOn();
  Tick();
  EXPECT_EQ(Log(), kHeaders);
  EXPECT_EQ(P("MsrpElapsed"), 0.0);
}

TEST_F(Recorder, SpeedEqualToTheMinimumWritesNoRowsWhileTheLampsBlink) {
  Start();
  SetToken(61, 54.0);
  Set("MsrpSpeedMin", 54.0 * 1.852);
  BothOn();
  std::vector<double> lampA;
  for (int i = 0; i < 120; ++i) {
    Tick();
    lampA.push_back(P("MsrpLampA"));
  }
  EXPECT_EQ(RowCount(Log()), 0u);
  EXPECT_NE(std::count(lampA.begin(), lampA.end(), 1.0), 0);
  EXPECT_NE(std::count(lampA.begin(), lampA.end(), 0.0), 0);
}

TEST_F(Recorder, PausedSimulationWritesNoRows) {
  Start();
  BothOn();
  Tick();
  host().SetPaused(true);
  Tick(120);
  EXPECT_EQ(RowCount(Log()), 0u);
  host().SetPaused(false);
  Tick(54);
  EXPECT_EQ(RowCount(Log()), 1u);
}

TEST_F(Recorder, OneSwitchOffKeepsTheLogOpenWithSteadyLampsAndResumesInIt) {
  Start();
  BothOn();
  Tick(60);
  ASSERT_EQ(RowCount(Log()), 1u);
  Switch(2);
  for (int i = 0; i < 60; ++i) {
    Tick();
    ASSERT_EQ(P("MsrpLampA"), 1.0) << i;
    ASSERT_EQ(P("MsrpLampB"), 1.0) << i;
  }
  EXPECT_EQ(P("MsrpFileOpen"), 1.0);
  EXPECT_EQ(RowCount(Log()), 1u);
  Switch(2);
  Tick(54);
  EXPECT_EQ(RowCount(Log()), 2u);
  EXPECT_EQ(Log().substr(0, sizeof kHeaders - 1), kHeaders);
}

TEST_F(Recorder, PowerLossClosesTheLogAndPowerBackOpensANewOneAtOnce) {
  Start("msrp_one_file=0\r\n");
  BothOn();
  Tick(60);
  Power(false);
  Tick(2);
  EXPECT_EQ(P("MsrpFileOpen"), 0.0);
  EXPECT_EQ(P("MsrpLampA"), 0.0);
  EXPECT_EQ(Element(kGauge, 6).value, -1.0);  // lamps dark without power
  Power(true);
  Tick(2);
  EXPECT_EQ(P("MsrpFileOpen"), 1.0);
  EXPECT_TRUE(FileExists("gauges/vk730m_cfg/MSRP/4_10_08_2004_1.txt"));
}

TEST_F(Recorder, SlotTwentyEightFollowsTheSwitchesWithoutPower) {
  Start();
  Power(false);
  Tick();
  BothOn();
  Tick();
  EXPECT_EQ(Slot(28), 1.0);
  Switch(1);
  Tick();
  EXPECT_EQ(Slot(28), 0.0);
}

TEST_F(Recorder, FastRateCoverClosesNinetyTicksAfterTheLastClickOnIt) {
  Start();
  Click(kGauge, Point(240, 180));  // left with the cover closed: nothing
  EXPECT_EQ(P("SORB_msrp_key_3"), 0.0);
  Click(kGauge, Point(240, 180), simhost::MouseEvent::kRight);
  EXPECT_EQ(P("MsrpCoverOpen"), 1.0);
  Tick(40);
  Click(kGauge, Point(240, 180));
  EXPECT_EQ(P("SORB_msrp_key_3"), 1.0);
  Tick(89);
  EXPECT_EQ(P("MsrpCoverOpen"), 1.0);
  Tick();
  EXPECT_EQ(P("MsrpCoverOpen"), 0.0);
  EXPECT_EQ(P("SORB_msrp_key_3"), 1.0);  // closing the cover never moves the switch
}

TEST_F(Recorder, WheelsWrapBothWays) {
  Start();
  Click(kGauge, Point(40, 100));  // wheel 0 down from 0
  EXPECT_EQ(P("SORB_msrp_pult_n0"), 9.0);
  Click(kGauge, Point(40, 30));
  EXPECT_EQ(P("SORB_msrp_pult_n0"), 0.0);
  Click(kGauge, Point(320, 30));  // wheel 8 up from 4
  EXPECT_EQ(P("SORB_msrp_pult_n8"), 5.0);
  EXPECT_EQ(Element(kGauge, 18).value, 5.0);
}

TEST_F(Recorder, RateChangeFromFiftyFourToThreeWritesOnTheNextCountedTick) {
  Start();
  BothOn();
  Tick(10);
  ASSERT_GT(P("MsrpSampleCounter"), 2.0);
  Set("SORB_msrp_key_3", 1);
  Tick();
  EXPECT_EQ(RowCount(Log()), 1u);
  EXPECT_EQ(P("MsrpSampleCounter"), 0.0);
}

TEST_F(Recorder, AfterTheWrapEveryLineIsAHeaderAWholeRowOrOneLineOfSpaces) {
  Start();
  Set("SORB_msrp_key_3", 1);  // a row every 3 ticks
  BothOn();
  SetToken(626, 123456789.0);  // long rows first
  Tick(12);
  ASSERT_EQ(RowCount(Log()), 4u);
  const std::size_t length = Log().size();
  Set("MsrpRowCount", 10000);  // the next row is row 10001
  Tick(3);
  EXPECT_EQ(P("MsrpRowCount"), 0.0);
  std::string log = Log();
  ASSERT_EQ(log.substr(0, sizeof kHeaders - 1), kHeaders);
  const std::size_t wrapped = log.size();
  EXPECT_GT(wrapped, length);
  SetToken(626, 1.0);  // a shorter row lands inside the oldest
  Tick(3);
  log = Log();
  EXPECT_EQ(log.size(), wrapped);
  std::vector<std::string> lines = Lines(log);
  ASSERT_EQ(lines.size(), 4u + 6u);
  EXPECT_TRUE(IsRow(lines[4]));
  EXPECT_NE(lines[4].find("\t 1.0\t"), std::string::npos);
  EXPECT_TRUE(IsSpaces(lines[5])) << lines[5];
  for (std::size_t i = 6; i < lines.size(); ++i) EXPECT_TRUE(IsRow(lines[i])) << i;
  // Longer rows again: they run through the spaces into the next older rows.
  SetToken(626, 123456789012345.0);
  Tick(6);
  lines = Lines(Log());
  int spaces = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i < 4) {
      EXPECT_EQ(lines[i][0] == '#' || lines[i] == "\r\n", true) << i;
    } else if (IsSpaces(lines[i])) {
      ++spaces;
    } else {
      EXPECT_TRUE(IsRow(lines[i])) << i << ": " << lines[i];
    }
  }
  EXPECT_LE(spaces, 1);
}

}  // namespace
}  // namespace navcomplex
