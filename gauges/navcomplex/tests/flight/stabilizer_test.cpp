// The automatic stabilizer's formulas: presets, flap bands and one update's move.
#include "flight/stabilizer.h"

#include <gtest/gtest.h>

namespace navcomplex {
namespace {

// Only selectors 1 and 2 have presets, and selector 2's low preset equals selector 1's high one;
// 0, 3 and -1 give zero for both bounds.
TEST(StabilizerFormulas, PresetsOfTheSelector) {
  struct Case {
    int32_t selector;
    double low, high;
  };
  for (const Case& c : {Case{0, 0.0, 0.0}, Case{1, 4409.0, 9056.0}, Case{2, 9056.0, 16384.0},
                        Case{3, 0.0, 0.0}, Case{-1, 0.0, 0.0}}) {
    const StabPresets p = StabPresetsOf(c.selector);
    EXPECT_EQ(p.low, c.low) << c.selector;
    EXPECT_EQ(p.high, c.high) << c.selector;
  }
}

// Handles up to 999 give band 0, 3001–5999 band 15, 6501–10999 band 28 and 11501 on band 45. In
// the gaps 1000–3000, 6000–6500 and 11000–11500 the band passed in comes back unchanged.
TEST(StabilizerFormulas, FlapBandsAndTheirGapsKeepTheBand) {
  struct Case {
    double handle;
    int32_t before, band;
  };
  const Case cases[] = {
      {0.0, 45, 0},     {999.0, 15, 0},    {1000.0, 28, 28},  {2000.0, 15, 15}, {3000.0, 0, 0},
      {3001.0, 0, 15},  {5999.0, 0, 15},   {6000.0, 15, 15},  {6500.0, 45, 45}, {6501.0, 0, 28},
      {10999.0, 0, 28}, {11000.0, 28, 28}, {11500.0, 28, 28}, {11501.0, 0, 45}, {16383.0, 0, 45},
  };
  for (const Case& c : cases) EXPECT_EQ(FlapBandOf(c.handle, c.before), c.band) << c.handle;
}

TEST(StabilizerFormulas, OneUpdateMovesBy33TowardTheCase) {
  const StabPresets one = StabPresetsOf(1);  // 4409, 9056
  struct Case {
    const char* what;
    int32_t band;
    double flaps, position;
    bool changed;
    int32_t running;
    double expected;
    int32_t runningAfter;
  };
  // A running of -1 means moving down, 1 up and 0 at rest. A stop 35 or less from the preset stays
  // put unless a run is already under way: 4444 − 4409 = 35 rests, 4444.1 moves to 4411.1, and
  // 4389 with running 1 ends clamped at 4409. In band 0, flaps of 15.5 or more aim at the lower
  // preset instead of zero.
  const Case cases[] = {
      {"retracted runs to zero", 0, 15.4, 100.0, false, 0, 67.0, -1},
      {"retracted stops at zero", 0, 15.4, 20.0, false, 0, 0.0, -1},
      {"flaps still out: down to the lower preset", 0, 15.5, 9056.0, false, 0, 9023.0, -1},
      {"flaps still out: not below the preset", 0, 20.0, 4420.0, false, -1, 4409.0, -1},
      {"at rest within 35 above the preset", 28, 28.0, 4444.0, false, 0, 4444.0, 0},
      {"just beyond 35 above the preset", 28, 28.0, 4444.1, false, 0, 4411.1, -1},
      {"landing flaps keep the position", 28, 28.5, 9056.0, false, 0, 9056.0, 0},
      {"a changed selector never runs down", 0, 10.0, 100.0, true, 0, 100.0, 0},
      {"take-off band runs up", 15, 0.0, 0.0, false, 0, 33.0, 1},
      {"at rest within 35 below the preset", 28, 0.0, 4374.0, false, 0, 4374.0, 0},
      {"just beyond 35 below the preset", 28, 0.0, 4373.9, false, 0, 4406.9, 1},
      {"a run goes on to the preset", 28, 0.0, 4389.0, false, 1, 4409.0, 1},
      {"a changed selector still runs up", 28, 0.0, 0.0, true, 0, 33.0, 1},
      {"landing band runs to the upper preset", 45, 40.0, 4409.0, false, 0, 4442.0, 1},
      {"landing band stops at the upper preset", 45, 40.0, 9040.0, false, 1, 9056.0, 1},
      {"landing band at the upper preset", 45, 40.0, 9056.0, false, 1, 9056.0, 0},
  };
  for (const Case& c : cases) {
    // The previous running is passed back in, so a run started on one update carries on through
    // the dead zone on the next.
    const StabMove m = StabStep(c.band, c.flaps, c.position, one, c.changed, c.running);
    EXPECT_DOUBLE_EQ(m.position, c.expected) << c.what;
    EXPECT_EQ(m.running, c.runningAfter) << c.what;
  }
}

}  // namespace
}  // namespace navcomplex
