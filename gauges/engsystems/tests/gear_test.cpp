// The gear's and the flaps' small rules on their own: the toggle sequence after a panel move, the
// warning's flap angle, the flap events and the flap lamps' detents.
#include "gear/gear.h"

#include <gtest/gtest.h>

#include "gear/flaps.h"

namespace engsystems {
namespace {

TEST(GearControlRules, APanelMoveSetsTheSequenceThatTheNextToggleContinues) {
  const struct {
    int32_t from, to, sequence;
  } cases[] = {
      {kGearTapUp, kGearTapNeutral, 2},
      {kGearTapUp, kGearTapDown, 3},
      {kGearTapDown, kGearTapNeutral, 0},
      {kGearTapDown, kGearTapUp, 1},
      {kGearTapNeutral, kGearTapUp, 1},
      {kGearTapNeutral, kGearTapDown, 3},
      {0, kGearTapUp, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToggleSequenceAfterPanel(c.from, c.to), c.sequence) << c.from << " -> " << c.to;
  }
}

TEST(GearControlRules, TheWarningNeedsMoreFlapInModeZero) {
  EXPECT_EQ(GearWarnFlapAngle(0), 29.0);
  EXPECT_EQ(GearWarnFlapAngle(2), 5.0);
}

TEST(FlapsRules, PositionEventsAndTheirPositions) {
  const int32_t events[] = {0x1003B, 0x1003D, 0x1003F, 0x10041, 0x10043};
  for (int32_t p = 0; p < 5; ++p) {
    EXPECT_EQ(FlapsPositionEvent(p), events[p]);
    EXPECT_EQ(FlapsEventPosition(events[p]), p);
  }
  for (int32_t other : {0x10000, 0x100DE, 0x100DF, 0x1003C, 0x10045, 0}) {
    EXPECT_EQ(FlapsEventPosition(other), -1) << std::hex << other;
  }
}

TEST(FlapsRules, LampsKnowTheDetents) {
  const struct {
    double angle;
    bool between;
    int32_t leadingSteady;  // the leading-edge lamp without the blink
    int32_t leadingBlink;   // and with it
  } cases[] = {
      {0.0, false, 0, 0},  {0.5, false, 0, 0},  {0.6, true, 0, 1},   {14.4, true, 0, 1},
      {14.5, false, 1, 1}, {15.0, false, 1, 1}, {15.5, false, 1, 1}, {15.6, true, 0, 1},
      {27.4, true, 0, 1},  {27.5, false, 1, 1}, {28.0, false, 1, 1}, {28.6, true, 1, 1},
      {35.5, false, 1, 1}, {36.0, false, 1, 1}, {36.6, true, 1, 1},  {44.5, false, 1, 1},
      {45.0, false, 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FlapsBetweenDetents(c.angle), c.between) << c.angle;
    EXPECT_EQ(LeadingFlapsLampFor(c.angle, false), c.leadingSteady) << c.angle;
    EXPECT_EQ(LeadingFlapsLampFor(c.angle, true), c.leadingBlink) << c.angle;
  }
}

}  // namespace
}  // namespace engsystems
