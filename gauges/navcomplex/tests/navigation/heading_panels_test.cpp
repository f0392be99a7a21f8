// The heading-system panels' formulas: the latitude and variation stops and the USH-3 mode
// indicator.
#include "navigation/heading_panels.h"

#include <gtest/gtest.h>

namespace navcomplex {
namespace {

// LatitudeStep moves one degree per press and holds at ±90. A stop holds only outward: -90 stepped
// up gives -89.
TEST(HeadingPanels, LatitudeKnobStopsAtThePoles) {
  const struct {
    double from;
    int direction;
    double to;
  } cases[] = {{89.0, 1, 90.0},    {90.0, 1, 90.0},  {-89.0, -1, -90.0},
               {-90.0, -1, -90.0}, {52.0, -1, 51.0}, {-90.0, 1, -89.0}};
  for (const auto& c : cases) EXPECT_EQ(LatitudeStep(c.from, c.direction), c.to) << c.from;
}

// The clamp comes after the step: 174.95 plus 0.1 is 175.05, held at 175. Within range a step of
// 0.1 lands exactly, as 0 to -0.1 shows.
TEST(HeadingPanels, VariationStopsAt175WhateverTheStep) {
  const struct {
    double from, delta, to;
  } cases[] = {{174.0, 2.0, 175.0},    {174.95, 0.1, 175.0},   {175.0, 0.1, 175.0},
               {-174.0, -2.0, -175.0}, {-175.0, -2.0, -175.0}, {0.0, -0.1, -0.1}};
  for (const auto& c : cases) EXPECT_EQ(VariationStep(c.from, c.delta), c.to) << c.from;
}

// When consumer and underCorrection differ the indicator shows 1 in any mode. When they match it
// shows mode plus one: 0, 1 or 2.
TEST(HeadingPanels, Ush3ShowsTheSlavingOnlyForTheUnitUnderCorrection) {
  const struct {
    int mode;
    int32_t consumer, underCorrection;
    int8_t indicator;
  } cases[] = {{-1, 1, 1, 0}, {-1, 0, 0, 0}, {1, 1, 1, 2}, {1, 0, 0, 2},
               {0, 1, 1, 1},  {-1, 1, 0, 1}, {1, 0, 1, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(Ush3Mode(c.mode, c.consumer, c.underCorrection), c.indicator)
        << c.mode << " " << c.consumer << " " << c.underCorrection;
  }
}

}  // namespace
}  // namespace navcomplex
