// The engine instruments' tick (lamps, then the shown values) against the rule it has always
// followed, written here lamp by lamp and cell by cell as the reference: a long run of ticks with
// inputs drawn from each comparison's edges, with and without DC power, in the lamp check, with
// the flowmeter on and off and the autothrottle's variable unpublished, off, on and at 2.
#include "engines/engine_instruments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "electrical.h"
#include "engines/engine_control.h"
#include "engines/vibration.h"
#include "fuel/fuel_panel.h"
#include "fuel/fuel_system.h"
#include "shared_vars.h"
#include "sim_inputs.h"

namespace engsystems {
namespace {

// Drawn among the inputs, so the tick and the reference must agree on values that are not numbers
// and on infinities.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// What one tick should leave: every lamp, the shown table, and the raw readings the table was
// stepped toward, each table indexed by Cell.
struct Expected {
  std::array<int32_t, kEngineLampCount> lamp{};
  std::array<double, kEngineParamRows * 3> param{};
  std::array<double, kEngineParamRows * 3> raw{};
};

// ---- the reference rule -------------------------------------------------------------------------

double* const kN1[] = {&N1Engine1, &N1Engine2, &N1Engine3};
double* const kN2[] = {&N2Engine1, &N2Engine2, &N2Engine3};
double* const kEgt[] = {&EgtEngine1, &EgtEngine2, &EgtEngine3};
double* const kOilTemp[] = {&OilTempEngine1, &OilTempEngine2, &OilTempEngine3};
double* const kFuelFlow[] = {&FuelFlowEngine1, &FuelFlowEngine2, &FuelFlowEngine3};

// Row-major with three engines to a row and engines counted from 1, so row 2, engine 3 is cell 2 *
// 3 + 3 - 1 = 8.
int Cell(int row, int engine) { return row * 3 + engine - 1; }

// On only when the variable is published and holds exactly 1; unpublished, 0 and 2 all count as
// off.
bool ReferenceAutothrottleOn() {
  int32_t on = 0;
  return NavVarInt(NavVar::kAtOn, &on) && on == 1;
}

// k is the lamp's place on the engine's board of twelve; places not listed give false. The oil
// pressure case reads the shown table as it stands before this tick's update, because lamps are
// settled before the table. A reading that is not a number makes every comparison false, so its
// lamp stays dark.
bool ReferenceBoardCondition(int engine, int k) {
  constexpr double kN2LowLimit[3] = {75.0, 73.0, 77.0};
  const double n2 = *kN2[engine - 1];
  const double vibration = EngineVibration[engine - 1];
  switch (k) {
    case 0:
      return vibration > 65.0;
    case 2:
      return EngineParam[Cell(kParamOilPressure, engine)] < 2.2;
    case 3:
      return n2 > 12.0 && n2 < kN2LowLimit[engine - 1];
    case 4:
      return n2 < 74.0;
    case 5:
      if (engine == 1) return ReverserTransit1 != 0.0f;
      if (engine == 3) return ReverserTransit3 != 0.0f;
      return ReferenceAutothrottleOn();
    case 6:
      return vibration > 55.0;
    case 8:
      return FuelPressure[engine - 1] < 1.6;
    case 10:
      return n2 < 90.5;
    case 11:
      if (engine == 1) return ReverserDeployed1 != 0.0f;
      if (engine == 3) return ReverserDeployed3 != 0.0f;
      return false;
    default:
      return false;
  }
}

// Lamps 36 to 38, and those 1, 7 or 9 past a multiple of 12 below 36, light only in the lamp
// check; lamp 19, for one, gives 19 % 12 = 7.
bool ReferenceCheckOnly(int lamp) {
  if (lamp >= 36) return lamp <= 38;
  const int k = lamp % 12;
  return k == 1 || k == 7 || k == 9;
}

// What one tick leaves, from the globals as they stand before it.
Expected Reference() {
  Expected e;
  const bool dc = MainDcPower != 0;
  // With DC and the check set, every lamp lights and no condition is looked at.
  if (dc && EngineLampsCheck != 0) {
    e.lamp.fill(1);
  } else {
    for (int engine = 1; engine <= 3; ++engine) {
      for (int k = 0; k < 12; ++k) {
        e.lamp[static_cast<std::size_t>(kLampBoardBase[engine - 1] + k)] =
            dc && ReferenceBoardCondition(engine, k) ? 1 : 0;
      }
    }
    // Lights at or below 2500 kg, so 2500.0 lights and 2500.1 does not.
    e.lamp[39] = dc && Tank1Kg <= 2500.0 ? 1 : 0;
    bool noTransfer = true;
    // True only when none of these five pumps reports pressure above 0; a pressure of -1.0 counts
    // as none.
    for (int pump : {0, 5, 2, 7, 10})
      noTransfer = noTransfer && !(TransferPumpPressure[pump] > 0.0);
    e.lamp[40] = dc && noTransfer && FuelSupplyAvailable() ? 1 : 0;
    // Runs after the condition lamps so it clears any check-only lamp they set.
    for (int lamp = 0; lamp < kEngineLampCount; ++lamp) {
      if (ReferenceCheckOnly(lamp)) e.lamp[static_cast<std::size_t>(lamp)] = 0;
    }
  }
  // Without DC the tick leaves every shown value and raw reading at 0.
  if (!dc) return e;  // the table and its raw inputs all 0
  // The most each row's shown value may move in one tick, in row order, handed to StepLimited.
  constexpr double kLargestStep[kEngineParamRows] = {2.0, 2.0, 5.0, 2.0, 15.0, 5.0, 500.0};
  for (int row = 0; row < kEngineParamRows; ++row) {
    for (int engine = 1; engine <= 3; ++engine) {
      const int i = engine - 1;
      double raw = 0.0;
      switch (row) {
        case kParamN1:
          raw = *kN1[i];
          break;
        case kParamN2:
          raw = *kN2[i];
          break;
        case kParamEgt:
          // std::max keeps its first argument unless it is below the second, so -infinity gives 0,
          // while NaN and -0.0 pass through unchanged.
          raw = std::max(*kEgt[i], 0.0);
          break;
        case kParamFuelFeed:
          raw = std::max(EngineFuelFeed[i], 0.0);
          break;
        case kParamOilPressure:
          // Oil pressure follows N2 alone: N2 98 gives 3.8, and N2 below about 56.7 gives less
          // than the lamp's 2.2.
          raw = *kN2[i] * 3.8 / 98.0;
          break;
        case kParamOilTemp:
          raw = std::max(*kOilTemp[i], 0.0);
          break;
        default:
          // Fuel flow shows only while the switch is set, otherwise 0.
          raw = FUELbUS3T_5T_Switch != 0 ? std::max(*kFuelFlow[i], 0.0) : 0.0;
          break;
      }
      const auto c = static_cast<std::size_t>(Cell(row, engine));
      // StepLimited gets the raw reading stored by the previous tick, not the shown value.
      e.param[c] = StepLimited(EngineParamRaw[c], raw, kLargestStep[row]);
      e.raw[c] = raw;
    }
  }
  return e;
}

// ---- the inputs
// -----------------------------------------------------------------------------------

template <std::size_t N>
double Pick(std::mt19937& rng, const double (&values)[N]) {
  // Both ends are inclusive, so any of the N values can come.
  return values[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

// Each input from the edges its comparisons test, with values that are not numbers among them.
void DrawInputs(std::mt19937& rng, int32_t* autothrottle) {
  // Pairs on each side of every N2 threshold the board tests: 12, 73, 74, 75, 77 and 90.5.
  const double n2s[] = {-5.0, 0.0,  12.0, 12.5, 40.0, 72.9,  73.0, 74.0,
                        75.0, 76.9, 77.0, 90.4, 90.5, 100.0, kNaN, kInf};
  const double vibrations[] = {0.0, 55.0, 55.01, 65.0, 65.01, 100.0, kNaN};
  const double temperatures[] = {-40.0, 0.0, 350.0, 720.0, -kInf, kNaN};
  const double flows[] = {-1.0, 0.0, 1500.0, 2600.0, kNaN};
  const double pressures[] = {0.0, 1.5999, 1.6, 2.4, kNaN};
  const double tank[] = {0.0, 2499.9, 2500.0, 2500.1, 9000.0};
  // 0.0 listed twice, so half the draws give no pressure.
  const double transfer[] = {0.0, 0.0, 1.05, -1.0};
  // Returns 1 with a chance of one in oneIn.
  const auto flag = [&rng](int oneIn) {
    return std::uniform_int_distribution<int>(0, oneIn - 1)(rng) == 0 ? 1 : 0;
  };
  // DC is off one tick in six.
  MainDcPower = flag(6) != 0 ? 0 : 1;
  EngineLampsCheck = flag(8);
  FUELbUS3T_5T_Switch = flag(2);
  for (int i = 0; i < 3; ++i) {
    // An engine moves by small steps most ticks, so the step limit is met from both sides.
    *kN2[i] = flag(3) != 0 ? Pick(rng, n2s)
                           : *kN2[i] + std::uniform_real_distribution<double>(-3.0, 3.0)(rng);
    *kN1[i] = flag(3) != 0 ? Pick(rng, n2s) : *kN2[i] * 0.9;
    *kEgt[i] = Pick(rng, temperatures);
    *kOilTemp[i] = Pick(rng, temperatures);
    *kFuelFlow[i] = Pick(rng, flows);
    EngineFuelFeed[i] = Pick(rng, flows);
    EngineVibration[i] = Pick(rng, vibrations);
    FuelPressure[i] = Pick(rng, pressures);
  }
  ReverserTransit1 = static_cast<float>(flag(3));
  ReverserTransit3 = static_cast<float>(flag(3));
  ReverserDeployed1 = static_cast<float>(flag(3));
  ReverserDeployed3 = static_cast<float>(flag(3));
  Tank1Kg = Pick(rng, tank);
  for (double& p : TransferPumpPressure) p = Pick(rng, transfer);
  FeedPumpsDelivering = flag(2);
  StandbyFeed = flag(3);
  // "AT_ON" not published, or published at 0, 1 or 2.
  const int at = std::uniform_int_distribution<int>(0, 3)(rng);
  *autothrottle = at - 1;
  // A draw of 0 unpublishes the variable by clearing its address; draws 1 to 3 publish -1's
  // successors 0, 1 or 2, and only a draw of 2 turns the autothrottle on.
  NavVarAddresses[static_cast<std::size_t>(NavVar::kAtOn)] = at == 0 ? nullptr : autothrottle;
}

// NaN matches NaN, and since == is used, +0 matches -0.
bool SameDouble(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

TEST(EngineInstrumentsTick, EqualsTheReferenceRuleTickForTick) {
  // Fixed seed, so a failing tick repeats on every run.
  std::mt19937 rng(7301);
  int32_t autothrottle = 0;
  // Saved and put back at the end, so the address of this test's local does not outlive it.
  const void* const savedAt = NavVarAddresses[static_cast<std::size_t>(NavVar::kAtOn)];
  EngineInstrumentsInit();
  for (int tick = 0; tick < 4000; ++tick) {
    DrawInputs(rng, &autothrottle);
    const Expected e = Reference();
    // The reference is taken first because it reads the globals, the stored raw readings included,
    // as they stand before the tick.
    EngineInstrumentsUpdate();
    for (int lamp = 0; lamp < kEngineLampCount; ++lamp) {
      ASSERT_EQ(EngineLamp[lamp], e.lamp[static_cast<std::size_t>(lamp)])
          << "tick " << tick << " lamp " << lamp;
    }
    for (std::size_t c = 0; c < e.param.size(); ++c) {
      ASSERT_TRUE(SameDouble(EngineParam[c], e.param[c]))
          << "tick " << tick << " cell " << c << ": " << EngineParam[c] << " vs " << e.param[c];
      ASSERT_TRUE(SameDouble(EngineParamRaw[c], e.raw[c])) << "tick " << tick << " cell " << c;
    }
  }
  NavVarAddresses[static_cast<std::size_t>(NavVar::kAtOn)] = savedAt;
  EngineInstrumentsInit();
}

// Stricter than SameDouble: +0 and -0 differ, and NaNs match only with the same bits.
bool SameBits(double a, double b) {
  uint64_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

// Readings held for a few ticks, so the shown table settles on them and later ticks repeat it,
// then moved: one cell by a small step, one to the other zero's sign, or to a value that is not a
// number. Every tick's table equals the reference bit for bit, settled or not.
TEST(EngineInstrumentsTick, HeldReadingsEqualTheReferenceBitForBit) {
  std::mt19937 rng(7302);
  int32_t autothrottle = 0;
  const void* const savedAt = NavVarAddresses[static_cast<std::size_t>(NavVar::kAtOn)];
  double* const readings[] = {kN1[0],
                              kN1[1],
                              kN1[2],
                              kN2[0],
                              kN2[1],
                              kN2[2],
                              kEgt[0],
                              kEgt[1],
                              kEgt[2],
                              kOilTemp[0],
                              kOilTemp[1],
                              kOilTemp[2],
                              kFuelFlow[0],
                              kFuelFlow[1],
                              kFuelFlow[2],
                              &EngineFuelFeed[0],
                              &EngineFuelFeed[1],
                              &EngineFuelFeed[2]};
  EngineInstrumentsInit();
  int tick = 0;
  for (int round = 0; round < 600; ++round) {
    // Every third round redraws all inputs; the others move one reading, so held values are met as
    // well as fresh ones.
    if (round % 3 == 0) {
      DrawInputs(rng, &autothrottle);
    } else {
      double& v = *readings[std::uniform_int_distribution<std::size_t>(0, 17)(rng)];
      switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
        case 0:
          // Moves the reading up by the smallest step a double can take; NaN stays NaN.
          v = std::nextafter(v, 1e9);
          break;
        case 1:
          v = v == 0.0 ? -v : 0.0;  // +0 and -0 alternate
          break;
        case 2:
          v = kNaN;
          break;
        default:
          v += 0.75;
          break;
      }
    }
    // The same inputs for one to four ticks, so the stepped table can settle and then repeat.
    const int hold = std::uniform_int_distribution<int>(1, 4)(rng);
    for (int h = 0; h < hold; ++h, ++tick) {
      const Expected e = Reference();
      EngineInstrumentsUpdate();
      for (std::size_t c = 0; c < e.param.size(); ++c) {
        ASSERT_TRUE(SameBits(EngineParam[c], e.param[c]))
            << "tick " << tick << " cell " << c << ": " << EngineParam[c] << " vs " << e.param[c];
        ASSERT_TRUE(SameBits(EngineParamRaw[c], e.raw[c])) << "tick " << tick << " cell " << c;
      }
    }
  }
  // Puts back the published address and resets the module for later tests.
  NavVarAddresses[static_cast<std::size_t>(NavVar::kAtOn)] = savedAt;
  EngineInstrumentsInit();
}

}  // namespace
}  // namespace engsystems
