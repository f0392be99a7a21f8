// The hydraulic model's formulas on their own: pump flows, the electric pump's ramp, the transfer
// valve's fraction, RA-56 channel availability and the pressure indicator's step.
#include "hydraulics/hydraulics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "eqm_config.h"
#include "gear/gear.h"
#include "master_update.h"
#include "shared_vars.h"
#include "sim_inputs.h"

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

// The actuators of all three systems drain by the factors of the tick's autopilot channels and
// nose wheel steering (a flag counts while its name is published and it is not 0; the steering
// only on the ground). Nothing else moves the pressures here: the tanks are below their minimum,
// the transfer valve shut, the gear, spoilers and flaps still.
TEST(HydraulicActuators, EverySystemDrainsByTheTicksAutopilotAndSteeringFactors) {
  const double savedKoeff[] = {sau_bank_drain_koeff, sau_pitch_drain_koeff,
                               nose_gear_tm_drain_koeff, rp_koeff};
  const double savedModel[] = {mfHS1P, mfHS2P, mfHS3P, mfHS1V, mfHS2V, mfHS3V, TickDeltaSeconds};
  const int32_t savedOnGround = OnGround;
  sau_bank_drain_koeff = 1.5;
  sau_pitch_drain_koeff = 2.5;
  nose_gear_tm_drain_koeff = 0.25;
  rp_koeff = 0.1;
  TickDeltaSeconds = 1.0 / 18.0;
  ebJoinSwitch = 0;
  BrakeChargeButton = 0;
  HydraulicLowPressureFactor = 1.0;
  for (int32_t& d : GearDrain) d = 0;
  SimToken326 = SimToken326Previous = 0.0;
  SimToken907Slewed = SimToken907SlewedPrevious = 0.0;

  double commands[9] = {};  // aileron 1..3, elevator 1..3, rudder 1..3
  int32_t flags[3] = {};    // "AP_KREN_ON", "AP_TANG_ON", "AZS_KOLESO"
  const NavVar flagVars[3] = {NavVar::kApKrenOn, NavVar::kApTangOn, NavVar::kAzsKoleso};
  for (int k = 0; k < 9; ++k) {
    NavVarAddresses[static_cast<std::size_t>(NavVar::kHydroRpAileron1) + k] = &commands[k];
  }
  double* const pressure[] = {&mfHS1P, &mfHS2P, &mfHS3P};
  double* const volume[] = {&mfHS1V, &mfHS2V, &mfHS3V};
  const int32_t states[] = {-1, 0, 1, 3};  // -1: not published
  for (int32_t kren : states) {
    for (int32_t tang : states) {
      for (int32_t koleso : states) {
        for (int32_t ground : {0, 1}) {
          SCOPED_TRACE(testing::Message() << "kren " << kren << " tang " << tang << " koleso "
                                          << koleso << " on ground " << ground);
          const int32_t given[3] = {kren, tang, koleso};
          for (int f = 0; f < 3; ++f) {
            flags[f] = given[f];
            NavVarAddresses[static_cast<std::size_t>(flagVars[f])] =
                given[f] == -1 ? nullptr : &flags[f];
          }
          OnGround = ground;
          const double factor[3] = {kren > 0 ? 1.5 : 1.0, tang > 0 ? 2.5 : 1.0,
                                    koleso > 0 && ground != 0 ? 0.25 : 1.0};
          for (int n = 0; n < 3; ++n) {
            *pressure[n] = 150.0;
            *volume[n] = -1.0;  // below any tank minimum: no supply
            for (int a = 0; a < 3; ++a) {
              ActuatorCommandPrevious[n][a] = 0.0;
              commands[a * 3 + n] = 10.0 * (a + 1) + n;  // each actuator moved by its own amount
            }
          }
          HydraulicsUpdate();
          for (int n = 0; n < 3; ++n) {
            double expected = 150.0;
            for (int a = 0; a < 3; ++a) {
              expected -= (10.0 * (a + 1) + n) * (1.0 / 18.0) * 0.1 * 1.0 * factor[a];
            }
            EXPECT_DOUBLE_EQ(*pressure[n], expected) << "system " << n + 1;
          }
        }
      }
    }
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(NavVar::kCount); ++i) {
    NavVarAddresses[i] = nullptr;
  }
  sau_bank_drain_koeff = savedKoeff[0];
  sau_pitch_drain_koeff = savedKoeff[1];
  nose_gear_tm_drain_koeff = savedKoeff[2];
  rp_koeff = savedKoeff[3];
  mfHS1P = savedModel[0], mfHS2P = savedModel[1], mfHS3P = savedModel[2];
  mfHS1V = savedModel[3], mfHS2V = savedModel[4], mfHS3V = savedModel[5];
  TickDeltaSeconds = savedModel[6];
  OnGround = savedOnGround;
}

}  // namespace
}  // namespace engsystems
