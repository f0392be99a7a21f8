// The hydraulic model's formulas on their own: pump flows, the electric pump's ramp, the transfer
// valve's fraction, RA-56 channel availability and the pressure indicator's step.
#include "hydraulics/hydraulics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engsystems {
namespace {

constexpr PumpConstants kDefaults{65.0, 30.0, 0.02, 0.01};

TEST(HydraulicPumps, EnginePumpFlowFollowsN2UpToNominalAndWindmillsFast) {
  const struct {
    double n2, kmh, flow;
  } cases[] = {
      {0.0, 0.0, 0.0},
      {32.5, 0.0, 15.0},
      {64.9, 0.0, 64.9 * 30.0 / 65.0},
      {65.0, 0.0, 30.0},
      {100.0, 500.0, 30.0},
      // Below 10 % N2 above 200 km/h the pump windmills: (v - 250)^2 x 0.02 x 0.01.
      {9.9, 200.0, 9.9 * 30.0 / 65.0},
      {9.9, 350.0, 100.0 * 100.0 * 0.0002},
      {10.0, 350.0, 10.0 * 30.0 / 65.0},
      // Held at rns_flow / 1.5.
      {0.0, 600.0, 20.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(EnginePumpFlowFor(c.n2, c.kmh, kDefaults), c.flow, 1e-9) << c.n2 << " " << c.kmh;
  }
}

TEST(HydraulicPumps, ElectricPumpRampsUpIn18SecondsAndDownIn9) {
  const double dt = 1.0 / 18.0;
  double flow = 0.0;
  int ticks = 0;
  while (flow < 35.0 && ticks < 1000) {
    flow = ElectricPumpRamp(flow, true, dt, 35.0, 18.0, 9.0);
    ++ticks;
  }
  EXPECT_NEAR(ticks, 18 * 18, 1);
  // At full flow it stays.
  EXPECT_EQ(ElectricPumpRamp(35.0, true, dt, 35.0, 18.0, 9.0), 35.0);
  ticks = 0;
  while (flow > 0.0 && ticks < 1000) {
    flow = ElectricPumpRamp(flow, false, dt, 35.0, 18.0, 9.0);
    ++ticks;
  }
  EXPECT_NEAR(ticks, 9 * 18, 1);
  EXPECT_EQ(flow, 0.0);  // never below 0
  // No time, no change.
  EXPECT_EQ(ElectricPumpRamp(10.0, true, 0.0, 35.0, 18.0, 9.0), 10.0);
}

TEST(HydraulicTransfer, TheFractionNeverCarriesSystem1PastSystem2) {
  EXPECT_NEAR(TransferFraction(1.0 / 18.0, 0.7), 1.0 / 18.0 / 0.7, 1e-12);
  EXPECT_EQ(TransferFraction(0.7, 0.7), 1.0);
  EXPECT_EQ(TransferFraction(60.0, 0.7), 1.0);  // a long gap between ticks
  EXPECT_EQ(TransferFraction(0.0, 0.7), 0.0);
}

TEST(Ra56Availability, ChannelsFollowSwitchesMovementsAndTheirNeighbours) {
  const struct {
    int32_t switches[3];
    int32_t moved[3];
    double pressures[3];
    bool normal;
    int32_t expected[3];
  } cases[] = {
      {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}, true, {1, 1, 1}},
      {{1, 1, 1}, {1, 0, 0}, {99.9, 210, 210}, true, {0, 1, 1}},
      {{1, 1, 1}, {1, 0, 0}, {100, 210, 210}, true, {1, 1, 1}},
      // Channel 1 dropped and channel 2 switched off: channel 3 drops too.
      {{1, 0, 1}, {1, 0, 0}, {99, 210, 210}, true, {0, 0, 0}},
      // Channel 3 dropped with channel 1 off: channel 2 follows, which does not bring 3 back.
      {{0, 1, 1}, {0, 0, 1}, {210, 210, 50}, true, {0, 0, 0}},
      // Channels 2 and 3 off: channel 1 drops although it is on and still.
      {{1, 0, 0}, {0, 0, 0}, {210, 210, 210}, true, {0, 0, 0}},
      // Crossover switched: the switches alone.
      {{1, 0, 0}, {1, 1, 1}, {0, 0, 0}, false, {1, 0, 0}},
      // A switch at any non-zero value counts as on.
      {{2, 1, 1}, {0, 0, 0}, {0, 0, 0}, false, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    const AxisChannels r = Ra56AxisFor(c.switches, c.moved, c.pressures, c.normal);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(r.channel[i], c.expected[i]) << "case " << (&c - cases) << " channel " << i + 1;
    }
  }
}

TEST(PressureIndicator, MovesAtMostSixATickAndShowsPressureOver369) {
  double memory = 0.0;
  EXPECT_NEAR(PressureIndicatorStep(210.0, true, &memory), 6.0 / 3.69, 1e-12);
  EXPECT_EQ(memory, 6.0);
  for (int i = 1; i < 35; ++i) PressureIndicatorStep(210.0, true, &memory);
  EXPECT_EQ(memory, 210.0);
  EXPECT_NEAR(PressureIndicatorStep(210.0, true, &memory), 56.91, 0.005);
  // Unpowered: down toward 0 at the same rate.
  PressureIndicatorStep(210.0, false, &memory);
  EXPECT_EQ(memory, 204.0);
  // Clamped to 0..240; within 6 it goes straight there.
  memory = 238.0;
  PressureIndicatorStep(300.0, true, &memory);
  EXPECT_EQ(memory, 240.0);
  memory = 3.0;
  EXPECT_EQ(PressureIndicatorStep(-20.0, true, &memory), 0.0);
  memory = 10.0;
  PressureIndicatorStep(std::numeric_limits<double>::quiet_NaN(), true, &memory);
  EXPECT_EQ(memory, 4.0);
}

}  // namespace
}  // namespace engsystems
