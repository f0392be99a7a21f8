// The autopilot's tuning panels through the stand-in: the coefficient editor's channels, edits,
// load and save, the scaling grid, the window icon, the analog test dial and the demo strip.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <string>

#include "absu_fixture.h"
#include "group_member.h"
#include "testbed.h"

namespace navcomplex {
namespace {

constexpr char kModule[] = "navcomplex";
constexpr char kGainFile[] = "gauges/vk730m_cfg/ap/ap_k.dat";
constexpr uint32_t kKeyOpen = 0x103CB;
constexpr uint32_t kKeyClose = 0x103CC;

// The double of cell `index` of a coefficient file's bytes.
double Cell(const std::string& bytes, std::size_t index) {
  uint64_t word = 0;
  for (std::size_t b = 0; b < 8; ++b) {
    word |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[index * 8 + b])) << (8 * b);
  }
  return std::bit_cast<double>(word);
}

class AbsuTuning : public testbed::ModuleTest {
 protected:
  AbsuTuning() : ModuleTest({}) {}

  double P(const std::string& name, testbed::Where where = {}) {
    return Probe(kModule, name, where);
  }
  void Set(const std::string& name, double value, testbed::Where where = {}) {
    SetProbe(kModule, name, value, where);
  }
  std::string Text(const std::string& gauge, int index) { return Element(gauge, index).text; }
};

TEST_F(AbsuTuning, ChannelStepsWrapAndRebuildTheHeader) {
  ASSERT_TRUE(Load(kModule));
  ASSERT_TRUE(OpenGauge("AP_Service"));
  Tick();
  EXPECT_EQ(Text("AP_Service", 1),
            "   KREN     kren_kp    kren_kd    kren_ki     el_ogr             ");
  Click("AP_Service", Point(50, 30));  // down from 0
  Tick();
  EXPECT_EQ(P("ApServiceChannel"), 11.0);
  EXPECT_EQ(Text("AP_Service", 1),
            "SystUlUpr    x_ny_1    met_ny_0  ---------- ---------- ----------");
  EXPECT_EQ(Text("AP_Service", 2), "  120");  // x_ny_1
  EXPECT_EQ(Text("AP_Service", 3), "  -20");  // met_ny_0
  Click("AP_Service", Point(110, 30));        // up from 11
  Tick();
  EXPECT_EQ(P("ApServiceChannel"), 0.0);
  EXPECT_EQ(Text("AP_Service", 2), " 3000");
}

TEST_F(AbsuTuning, RightClickOnAColumnUpAddsTenAndTheAutopilotFliesIt) {
  ASSERT_TRUE(Load(kModule));
  ASSERT_TRUE(OpenGauge("AP_Service"));
  Tick();
  Click("AP_Service", Point(314, 30), simhost::MouseEvent::kRight);  // column 1 up: kren_kd
  EXPECT_EQ(P("ApGainTable[1]"), 710.0);
  EXPECT_EQ(P("AbsuGainApplyRequest"), 1.0);
  EXPECT_EQ(P("kren_kd"), 700.0);
  Tick();
  EXPECT_EQ(P("kren_kd"), 710.0);
  Click("AP_Service", Point(145, 30));  // column 0 down by 1: kren_kp
  Tick();
  EXPECT_EQ(P("kren_kp"), 2999.0);
  EXPECT_EQ(Text("AP_Service", 2), " 2999");
}

TEST_F(AbsuTuning, SaveWritesTheTableTheAutopilotReadsBackAndLightsTheLamp) {
  std::filesystem::create_directories(InFolder("gauges/vk730m_cfg/AP"));  // any spelling
  ASSERT_TRUE(Load(kModule));
  ASSERT_TRUE(OpenGauge("AP_Service"));
  Tick();
  Click("AP_Service", Point(314, 30), simhost::MouseEvent::kRight);
  Click("AP_Service", Point(645, 30));
  Tick();
  const std::string bytes = ReadFile("gauges/vk730m_cfg/AP/ap_k.dat");
  ASSERT_EQ(bytes.size(), 640u);
  EXPECT_EQ(Cell(bytes, 0), 3000.0);
  EXPECT_EQ(Cell(bytes, 1), 710.0);
  EXPECT_EQ(Cell(bytes, 55), 120.0);
  EXPECT_EQ(FolderEntries("gauges/vk730m_cfg/AP").size(), 1u);  // no temporary left
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(Element("AP_Service", 8).value, 0.0) << i;
    Tick();
  }
  EXPECT_EQ(Element("AP_Service", 8).value, -1.0);
  // The load button reads it back into use.
  Set("kren_kd", 1.0);
  Click("AP_Service", Point(15, 30));
  Tick();
  EXPECT_EQ(P("kren_kd"), 710.0);
  EXPECT_EQ(Element("AP_Service", 7).value, 0.0);  // reload lamp
}

TEST_F(AbsuTuning, SaveWithoutTheFolderLeavesTheLampDark) {
  ASSERT_TRUE(Load(kModule));
  ASSERT_TRUE(OpenGauge("AP_Service"));
  Click("AP_Service", Point(645, 30));
  Tick();
  EXPECT_EQ(P("ApServiceSaveLampTicks"), 0.0);
  EXPECT_EQ(Element("AP_Service", 8).value, -1.0);
  EXPECT_FALSE(FileExists(kGainFile));
}

TEST_F(AbsuTuning, SaveThatCannotCompleteLeavesThePreviousFile) {
  std::string previous(640, '\0');
  for (std::size_t i = 0; i < previous.size(); ++i) previous[i] = static_cast<char>(i * 7);
  WriteFile(kGainFile, previous);
  // The file is read-only (nobody may write it; on Windows its read-only attribute).
  namespace fs = std::filesystem;
  const fs::path gainFile = InFolder(kGainFile);
  fs::permissions(gainFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ASSERT_TRUE(Load(kModule));
  ASSERT_TRUE(OpenGauge("AP_Service"));
  Click("AP_Service", Point(645, 30));
  Tick();
  fs::permissions(gainFile, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(ReadFile(kGainFile), previous);
  EXPECT_EQ(P("ApServiceSaveLampTicks"), 0.0);
  for (const auto& entry : fs::directory_iterator(gainFile.parent_path())) {
    EXPECT_EQ(entry.path().filename(), "ap_k.dat");  // no temporary file left beside it
  }
}

#ifndef _WIN32
// The coefficient file and its folders belong to the account that installed the simulator and
// are shared with a group: a member of the group saves, the lamp lights, and the file holds the
// edit and stays the owner's, in the group, with its mode; so the owner, who is not in the group,
// saves it again after.
TEST_F(AbsuTuning, AGroupMemberSavesACoefficientFileAnotherUserOwns) {
  using namespace platform::test;
  if (!CanActAsGroupMember()) GTEST_SKIP() << "only root can hand files to another user";
  const std::string previous(640, '\0');
  WriteFile(kGainFile, previous);
  for (const char* shared : {"gauges", "gauges/vk730m_cfg", "gauges/vk730m_cfg/ap"}) {
    ASSERT_TRUE(ShareWithGroup(InFolder(shared), 0775)) << shared;
  }
  ASSERT_TRUE(ShareWithGroup(InFolder(kGainFile), 0660));
  ASSERT_TRUE(Load(kModule));
  ASSERT_TRUE(OpenGauge("AP_Service"));
  Tick();
  // kren_kd up by 10 a step, and saved.
  auto raiseAndSave = [&](int steps) {
    return [this, steps]() -> std::string {
      for (int i = 0; i < steps; ++i) {
        Click("AP_Service", Point(314, 30), simhost::MouseEvent::kRight);
      }
      Click("AP_Service", Point(645, 30));
      Tick();
      return P("ApServiceSaveLampTicks") > 0.0 ? "" : "the lamp stayed dark";
    };
  };
  const std::optional<std::string> failed =
      RunAsGroupMember(InFolder("gauges/vk730m_cfg/ap"), raiseAndSave(1));
  if (!failed) GTEST_SKIP() << "cannot act as another user here";
  EXPECT_EQ(*failed, "");
  const std::string bytes = ReadFile(kGainFile);
  ASSERT_EQ(bytes.size(), 640u);
  EXPECT_EQ(Cell(bytes, 1), 10.0);  // the file as the module read it, and the edit
  EXPECT_EQ(OwnerOf(InFolder(kGainFile)), (FileOwner{kFileOwner, kSharedGroup}));
  // The owner's save (this process has not seen the member's edit: from 0, two steps).
  EXPECT_EQ(RunAsFileOwner(InFolder("gauges/vk730m_cfg/ap"), raiseAndSave(2)),
            std::optional<std::string>(""));
  EXPECT_EQ(Cell(ReadFile(kGainFile), 1), 20.0);
  EXPECT_EQ(OwnerOf(InFolder(kGainFile)), (FileOwner{kFileOwner, kSharedGroup}));
  namespace fs = std::filesystem;
  EXPECT_EQ(fs::status(InFolder(kGainFile)).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::group_write);
  EXPECT_EQ(FolderEntries("gauges/vk730m_cfg/ap"), std::vector<std::string>{"ap_k.dat"});
}
#endif

TEST_F(AbsuTuning, IconOpensTheWindowAndTheCloseAreaClosesIt) {
  ASSERT_TRUE(Load(kModule));
  ASSERT_TRUE(OpenGauge("AP_Service_Icon"));
  ASSERT_TRUE(OpenGauge("AP_Service"));
  Click("AP_Service_Icon", Point(5, 5));
  EXPECT_EQ(LastKey(kKeyOpen), 12800u);
  EXPECT_TRUE(host().WindowOpen(12800));
  Click("AP_Service", Point(5, 5));
  EXPECT_EQ(LastKey(kKeyClose), 12800u);
  EXPECT_FALSE(host().WindowOpen(12800));
}

TEST_F(AbsuTuning, PanOtlScalesInPlaceAndShowsTruncatedValues) {
  ASSERT_TRUE(Load(kModule));
  ASSERT_TRUE(OpenGauge("ABSU_PanOtl"));
  Tick();
  EXPECT_EQ(Text("ABSU_PanOtl", 3), "     1");  // kren_ki, row 0 column 2
  Click("ABSU_PanOtl", Point(125, 5));          // its left area
  EXPECT_DOUBLE_EQ(P("kren_ki"), 0.97);
  EXPECT_EQ(Text("ABSU_PanOtl", 3), "     0");
  Click("ABSU_PanOtl", Point(35, 5));  // kren_kp up
  EXPECT_DOUBLE_EQ(P("kren_kp"), 3090.0);
  EXPECT_EQ(Text("ABSU_PanOtl", 1), "  3090");
  // The counter steps by one and shows one decimal; a blank cell shows 0.
  Click("ABSU_PanOtl", Point(215, 305));
  Click("ABSU_PanOtl", Point(215, 305));
  EXPECT_EQ(Text("ABSU_PanOtl", 54), "2.0");
  EXPECT_EQ(Text("ABSU_PanOtl", 4), "     0");
  // Row 7, column 4 shows 0 and scales rp_ogr.
  Click("ABSU_PanOtl", Point(275, 215));
  EXPECT_DOUBLE_EQ(P("rp_ogr"), 20.0 * 1.03);
  EXPECT_EQ(Text("ABSU_PanOtl", 40), "     0");
  // A value past the integer range shows the range's end.
  Set("AbsuFlareVsGain", 1e12);
  EXPECT_EQ(Text("ABSU_PanOtl", 51), "2147483647");
  // The next application of the table drops the scaling of a coefficient.
  Set("AbsuGainApplyRequest", 1);
  Tick();
  EXPECT_EQ(P("kren_kp"), 3000.0);
}

TEST_F(AbsuTuning, FieldsCarryTheirFontAndColours) {
  ASSERT_TRUE(Load(kModule));
  struct Case {
    const char* gauge;
    int first, last;  // string elements
    uint8_t fore[3], back[3];
  };
  const Case cases[] = {
      {"ABSU_PanOtl", 1, 55, {168, 40, 40}, {210, 210, 210}},  // the whole grid
      {"AP_Service", 1, 1, {185, 185, 185}, {18, 84, 84}},     // the header
      {"AP_Service", 2, 6, {50, 50, 50}, {185, 185, 185}},     // the five values
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(OpenGauge(c.gauge));
    for (int i = c.first; i <= c.last; ++i) {
      const simhost::ElementReading r = Element(c.gauge, i);
      EXPECT_EQ(r.fontFace, "Courier New") << c.gauge << " " << i;
      EXPECT_EQ(r.fontWeight, 700u) << c.gauge << " " << i;
      EXPECT_EQ(r.foreColor, sdk::Rgb(c.fore[0], c.fore[1], c.fore[2])) << c.gauge << " " << i;
      EXPECT_EQ(r.backColor, sdk::Rgb(c.back[0], c.back[1], c.back[2])) << c.gauge << " " << i;
    }
  }
  // The colour word keeps red in its low byte.
  EXPECT_EQ(Element("AP_Service", 1).backColor, 0x545412u);
}

TEST_F(AbsuTuning, DemoStripHiddenUntilItsCornerIsClicked) {
  ASSERT_TRUE(Load(kModule));
  ASSERT_TRUE(OpenGauge("ABSU_demo"));
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(Element("ABSU_demo", i).hidden) << i;
  EXPECT_FALSE(Element("ABSU_demo", 0).hidden);
  Click("ABSU_demo", Point(5, 5));
  Tick();
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(Element("ABSU_demo", i).hidden) << i;
  Set("KOLONKA_POS", 10.0);
  EXPECT_DOUBLE_EQ(Element("ABSU_demo", 4).value, -3.0);
  Click("ABSU_demo", Point(5, 5));
  Tick();
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(Element("ABSU_demo", i).hidden) << i;
}

// The analog test dial on a pad whose X and Y axes are the wheel and the column: needles 2 and 3
// follow the wheel and column values the autopilot holds, whether or not it is powered.
class AbsuAnalogTest : public AbsuFixture {};

TEST_F(AbsuAnalogTest, NeedlesFollowTheWheelAndColumnAndTheLampsStayDark) {
  LoadWithPad({}, "", true);
  ASSERT_TRUE(OpenGauge("ABSU_analog_test"));
  const struct {
    int32_t wheel, column;
    double wheelNeedle, columnNeedle;
  } cases[] = {{-5000, 5000, -140.0, -40.0}, {4500, -9000, -45.0, -180.0}, {0, 0, -90.0, -90.0}};
  for (const auto& c : cases) {
    Wheel(c.wheel);
    Column(c.column);
    Tick(2);  // polled in one update, read by the autopilot in the next
    EXPECT_EQ(Element("ABSU_analog_test", 1).value, -90.0) << c.wheel;
    EXPECT_EQ(Element("ABSU_analog_test", 2).value, c.wheelNeedle) << c.wheel;
    EXPECT_EQ(Element("ABSU_analog_test", 3).value, c.columnNeedle) << c.column;
    for (int i = 4; i <= 7; ++i) EXPECT_EQ(Element("ABSU_analog_test", i).value, -1.0) << i;
  }
}

}  // namespace
}  // namespace navcomplex
