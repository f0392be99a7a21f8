// The autothrottle's formulas: the joystick lever, the end of go-around thrust, the speed hold.
#include "flight/autothrottle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "flight/autothrottle_panel.h"

namespace navcomplex {
namespace {

TEST(AutothrottleFormulas, JoystickLeverFromItsAxis) {
  EXPECT_DOUBLE_EQ(AtServoOf(16384.0), 0.0);
  EXPECT_DOUBLE_EQ(AtServoOf(-16384.0), 16384.0);
  EXPECT_DOUBLE_EQ(AtServoOf(0.0), 8192.0);
  EXPECT_DOUBLE_EQ(AtServoOf(14784.0), 800.0);  // the idle threshold
}

TEST(AutothrottleFormulas, GoAroundThrustReachedWithTwoHighLeversOfTheChannelsOn) {
  struct Case {
    int32_t high, channels;
    bool reached;
  };
  for (const Case& c : {Case{0, 3, false}, Case{1, 1, false}, Case{2, 2, true}, Case{2, 3, false},
                        Case{3, 3, true}, Case{3, 2, false}}) {
    EXPECT_EQ(AtGoAroundThrustReached(c.high, c.channels), c.reached)
        << c.high << " of " << c.channels;
  }
}

TEST(AutothrottleFormulas, SpeedHoldOutputAndIntegrator) {
  // (cmd - accel) x gain x 0.5 + integ; the integrator lags toward it by lag x 4e-5.
  const AtHold h = AtHoldStep(10.0, 2.0, 5000.0, 300.0, 80.0, 1.0);
  EXPECT_DOUBLE_EQ(h.out, 5000.0 + 8.0 * 150.0);
  EXPECT_DOUBLE_EQ(h.integ, 5000.0 + 1200.0 * 80.0 * 4e-5);
  // Frozen simulation time: the output is the integrator, which stands.
  const AtHold frozen = AtHoldStep(10.0, 2.0, 5000.0, 300.0, 80.0, 0.0);
  EXPECT_DOUBLE_EQ(frozen.out, 5000.0);
  EXPECT_DOUBLE_EQ(frozen.integ, 5000.0);
}

// An input or a coefficient that makes the step no number keeps the integrator where it was.
TEST(AutothrottleFormulas, AStepThatIsNoNumberKeepsTheIntegrator) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    double cmd, accel, gain, lag;
  } cases[] = {{std::nan(""), 2.0, 300.0, 80.0},
               {10.0, kInf, 300.0, 80.0},
               {10.0, 2.0, kInf, 80.0},
               {10.0, 2.0, 300.0, std::nan("")},
               {10.0, 2.0, 1e308, 1e308}};
  for (const auto& c : cases) {
    EXPECT_EQ(AtHoldStep(c.cmd, c.accel, 5000.0, c.gain, c.lag, 1.0).integ, 5000.0)
        << c.cmd << " " << c.accel << " " << c.gain << " " << c.lag;
  }
}

TEST(AutothrottlePanelFormulas, LeverPixels) {
  struct Case {
    double position;
    bool reverseLever;
    double pixels;
  };
  const Case cases[] = {
      {16384.0, false, 167.0},
      {16384.0, true, 167.0},
      {0.0, true, 0.0},
      {-1.0, true, -10.0},
      {-1.0, false, 0.0},
      {-18.0, true, -18.0 * 167.0 / 16384.0},
      {-1.5, true, -1.5 * 167.0 / 16384.0},
      {-3000.0, true, -18.0},
      {-5.0, false, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(RudLeverPixels(c.position, c.reverseLever), c.pixels)
        << c.position << " " << c.reverseLever;
  }
}

TEST(AutothrottlePanelFormulas, LeversAfterAClickStayWithinTheirTravel) {
  EXPECT_DOUBLE_EQ(RudLeversAfter(5000.0, 163.0), 5163.0);
  EXPECT_DOUBLE_EQ(RudLeversAfter(16300.0, 163.0), 16383.0);
  EXPECT_DOUBLE_EQ(RudLeversAfter(100.0, -163.0), 0.0);
  EXPECT_DOUBLE_EQ(RudLeversAfter(-18.0, 1638.0), 1620.0);
}

}  // namespace
}  // namespace navcomplex
