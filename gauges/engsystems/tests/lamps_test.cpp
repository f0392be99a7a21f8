// How element callbacks light their pictures: frames and image flags by DC power and lighting.
#include "lamps.h"

#include <gtest/gtest.h>

#include "electrical.h"
#include "shared_vars.h"

namespace engsystems {
namespace {

// The fixture shares one element header across the callbacks, which write their lighting choice
// into its image flags.
class EngsystemsLamps : public ::testing::Test {
 protected:
  void SetUp() override { element_.image_flags = sdk::kImageUseTransparency; }
  // The power and lighting globals outlive a test, so zeroing them here keeps one test's state out
  // of the next.
  void TearDown() override { MainDcPower = QV_PANEL_LIGHT = QV_GAUGE_LIGHT = 0; }
  bool Flag(uint32_t f) const { return (element_.image_flags & f) != 0; }
  sdk::ElementHeader element_{};
};

TEST_F(EngsystemsLamps, PanelLampLightsWithPowerAndItsCondition) {
  // Each row gives the inputs, then the expected frame and bright flag. For example, {0, 1, 1, 2,
  // false} means no DC power but panel light on with the condition set: frame 2, not bright.
  const struct {
    int32_t power, panel, state;
    uint32_t frame;
    bool lit;
  } cases[] = {
      {1, 0, 1, 1, true},  {1, 1, 1, 1, true},  {0, 0, 1, 0, false},
      {0, 1, 1, 2, false}, {1, 1, 0, 2, false}, {1, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    MainDcPower = c.power;
    QV_PANEL_LIGHT = c.panel;
    EXPECT_EQ(LampFrameLit(&element_, &c.state), c.frame);
    EXPECT_EQ(Flag(sdk::kImageUseBright), c.lit);
    EXPECT_EQ(LampFrameLitNoPanel(&element_, c.state), c.lit ? 1u : 0u);
  }
  MainDcPower = 1;
  // A null state pointer is expected to give frame 0 and leave the transparency flag set.
  EXPECT_EQ(LampFrameLit(&element_, nullptr), 0u);
  EXPECT_TRUE(Flag(sdk::kImageUseTransparency));
}

TEST_F(EngsystemsLamps, SwitchesMoveToTheirLitFramesUnderPanelLighting) {
  EXPECT_EQ(SwitchFrame2(&element_, 5), 1u);
  EXPECT_FALSE(Flag(sdk::kImageUseLuminous));
  EXPECT_EQ(SwitchFrame3(&element_, 2), 2u);
  EXPECT_EQ(SwitchFrame4(&element_, 3), 3u);
  // Under panel lighting a switch frame becomes position plus frame count: 0 gives 0+2, 2 gives
  // 2+3, 3 gives 3+4.
  QV_PANEL_LIGHT = 1;
  EXPECT_EQ(SwitchFrame2(&element_, 0), 2u);
  EXPECT_EQ(SwitchFrame2(&element_, 1), 3u);
  EXPECT_EQ(SwitchFrame3(&element_, 2), 5u);
  EXPECT_EQ(SwitchFrame4(&element_, 3), 7u);
  EXPECT_TRUE(Flag(sdk::kImageUseLuminous));
  // A null element still yields the lit frame.
  EXPECT_EQ(SwitchFrame2(nullptr, 1), 3u);
}

TEST_F(EngsystemsLamps, FacesFollowTheirOwnLightingFlag) {
  QV_GAUGE_LIGHT = 1;
  // Each face reads only its own flag, so gauge lighting alone leaves the panel face unlit.
  EXPECT_EQ(PanelLitFrame(&element_), 0u);
  EXPECT_FALSE(Flag(sdk::kImageUseLuminous));
  EXPECT_EQ(GaugeLitFrame(&element_), 1u);
  EXPECT_TRUE(Flag(sdk::kImageUseLuminous));
  QV_GAUGE_LIGHT = 0;
  GaugeLitElement(&element_);
  EXPECT_FALSE(Flag(sdk::kImageUseLuminous));
  QV_PANEL_LIGHT = 1;
  PanelLitElement(&element_);
  EXPECT_TRUE(Flag(sdk::kImageUseLuminous));
  EXPECT_TRUE(Flag(sdk::kImageUseTransparency));
}

}  // namespace
}  // namespace engsystems
