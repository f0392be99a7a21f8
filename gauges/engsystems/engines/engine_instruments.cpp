/*
 * Turns the simulator's engine readings into what the engine instruments show: a per-engine table
 * of parameters, step-limited against the previous tick's readings; the engine lamp panel; and the
 * thrust-reverser transit and deployed flags for engines 1 and 3. EngineInstrumentsUpdate runs the
 * lamps before the table, so lamps that read EngineParam see the previous tick's values. Without
 * main DC power both lamps and table fall to 0, and the table's limiting then restarts from 0. The
 * control panel's switches and lamp-check button gate the EGT check and light every lamp.
 */
#include "engines/engine_instruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "electrical.h"
#include "engines/engine_control.h"
#include "engines/vibration.h"
#include "frame/probe.h"
#include "fuel/fuel_system.h"
#include "shared_vars.h"
#include "sim_inputs.h"

namespace engsystems {

// Shown values; EngineParamRaw holds the readings they were last stepped from.
double EngineParam[kEngineParamRows * 3] = {};
VK_PROBE(EngineParam);
double EngineParamRaw[kEngineParamRows * 3] = {};
VK_PROBE(EngineParamRaw);
int32_t EngineLamp[kEngineLampCount] = {};
VK_PROBE(EngineLamp);
int32_t EgtCheck = 0;
VK_PROBE(EgtCheck);
int32_t EgtCheckClick = 0;
VK_PROBE(EgtCheckClick);
float ReverserTransit1 = 0.0f;
VK_PROBE(ReverserTransit1);
float ReverserTransit3 = 0.0f;
VK_PROBE(ReverserTransit3);
float ReverserDeployed1 = 0.0f;
VK_PROBE(ReverserDeployed1);
float ReverserDeployed3 = 0.0f;
VK_PROBE(ReverserDeployed3);
int32_t ReverserTimer1 = 0;
VK_PROBE(ReverserTimer1);
int32_t ReverserTimer3 = 0;
VK_PROBE(ReverserTimer3);

namespace {

// Per row, the most a shown value may move away from the previous reading in one tick, in that
// row's own units.
constexpr double kLargestStep[kEngineParamRows] = {2.0, 2.0, 5.0, 2.0, 15.0, 5.0, 500.0};
constexpr double kN2LowLimit[3] = {75.0, 73.0, 77.0};  // board position 3, engines 1..3
constexpr double kReverseSelected = -0.1;              // throttle lever position, %
constexpr double kReverserIdleN2 = 40.0;               // %
// The first transfer pump of tanks 2L, 2R, 3L, 3R and 4.
constexpr int kFirstTransferPumps[] = {0, 5, 2, 7, 10};
constexpr double kTank1LowKg = 2500.0;

const double* const kN1[] = {&N1Engine1, &N1Engine2, &N1Engine3};
const double* const kN2[] = {&N2Engine1, &N2Engine2, &N2Engine3};
const double* const kEgt[] = {&EgtEngine1, &EgtEngine2, &EgtEngine3};
const double* const kOilTemp[] = {&OilTempEngine1, &OilTempEngine2, &OilTempEngine3};
const double* const kFuelFlow[] = {&FuelFlowEngine1, &FuelFlowEngine2, &FuelFlowEngine3};

// Engine is 1-based: row 2 of engine 3 is cell 8.
int Cell(int row, int engine) { return row * 3 + engine - 1; }

bool AutothrottleOn() {
  int32_t on = 0;
  // False both when the nav variable cannot be read and when it is not exactly 1.
  return NavVarInt(NavVar::kAtOn, &on) && on == 1;
}

// One engine's board of twelve lamps with DC power; the check-only positions 1, 7 and 9 dark.
// Position 2 reads the oil pressure shown the previous tick (the shown values follow the lamps).
void BoardLamps(int engine, int32_t* lamp) {
  const int i = engine - 1;
  const double n2 = *kN2[i];
  const double vibration = EngineVibration[i];
  const auto on = [](bool c) -> int32_t { return c ? 1 : 0; };
  lamp[0] = on(vibration > 65.0);
  lamp[1] = 0;
  lamp[2] = on(EngineParam[Cell(kParamOilPressure, engine)] < 2.2);
  // Lights between 12% and the engine's own limit: engine 2 lights at 72% but not at 73%.
  lamp[3] = on(n2 > 12.0 && n2 < kN2LowLimit[i]);
  lamp[4] = on(n2 < 74.0);
  // Engine 2 has no reverser here; its position 5 shows the autothrottle instead.
  lamp[5] = on(engine == 1   ? ReverserTransit1 != 0.0f
               : engine == 3 ? ReverserTransit3 != 0.0f
                             : AutothrottleOn());
  lamp[6] = on(vibration > 55.0);
  lamp[7] = 0;
  lamp[8] = on(FuelPressure[i] < 1.6);
  lamp[9] = 0;
  lamp[10] = on(n2 < 90.5);
  lamp[11] = on(engine == 1   ? ReverserDeployed1 != 0.0f
                : engine == 3 ? ReverserDeployed3 != 0.0f
                              : false);
}

bool NoTransferPressure() {
  for (int pump : kFirstTransferPumps) {
    // Any one of the five pumps with pressure clears the lamp; with none, it still depends on the
    // fuel supply being available.
    if (TransferPumpPressure[pump] > 0.0) return false;
  }
  return FuelSupplyAvailable();
}

void EngineLampsUpdate() {
  const bool dc = MainDcPower != 0;
  // The check needs DC too: pressed on a dead panel, every lamp stays dark.
  if (dc && EngineLampsCheck != 0) {
    std::fill(std::begin(EngineLamp), std::end(EngineLamp), 1);
    return;
  }
  // A dead panel: every lamp dark, the check-only ones too.
  if (!dc) {
    std::fill(std::begin(EngineLamp), std::end(EngineLamp), 0);
    return;
  }
  for (int engine = 1; engine <= 3; ++engine)
    BoardLamps(engine, &EngineLamp[kLampBoardBase[engine - 1]]);
  for (int lamp = 36; lamp <= 38; ++lamp) EngineLamp[lamp] = 0;  // check-only
  // Inclusive: exactly 2500 kg lights it.
  EngineLamp[39] = Tank1Kg <= kTank1LowKg ? 1 : 0;
  EngineLamp[40] = NoTransferPressure() ? 1 : 0;
}

// The step limit of each cell of the table (row r of engine n at r x 3 + n - 1).
constexpr auto kCellStep = [] {
  std::array<double, kEngineParamRows * 3> step{};
  for (int c = 0; c < kEngineParamRows * 3; ++c)
    step[static_cast<std::size_t>(c)] = kLargestStep[c / 3];
  return step;
}();

// Whether the table already shows `raw`: the readings are bit for bit the previous tick's and
// every shown value is that reading. A step from a reading to itself shows the reading (a quiet
// NaN passes through the step unchanged), so the full pass would store the same bits again.
bool SettledOn(const double (&raw)[kEngineParamRows * 3]) {
  // Compared as bit patterns, so a NaN matches itself and -0 differs from +0, where == would do
  // the opposite.
  uint64_t differ = 0;
  for (std::size_t c = 0; c < std::size(raw); ++c) {
    uint64_t r, p, s;
    std::memcpy(&r, &raw[c], sizeof r);
    std::memcpy(&p, &EngineParamRaw[c], sizeof p);
    std::memcpy(&s, &EngineParam[c], sizeof s);
    differ |= (r ^ p) | (r ^ s);
  }
  return differ == 0;
}

void EngineParamsUpdate() {
  if (MainDcPower == 0) {
    // Clearing the readings too makes the first powered tick step from 0: a flow of 3000 shows
    // 500, then 3000 on the next tick, since each step starts from the previous reading, not the
    // previous shown value.
    std::fill(std::begin(EngineParam), std::end(EngineParam), 0.0);
    std::fill(std::begin(EngineParamRaw), std::end(EngineParamRaw), 0.0);
    return;
  }
  const bool flowmeter = FUELbUS3T_5T_Switch != 0;
  double raw[kEngineParamRows * 3];
  for (int i = 0; i < 3; ++i) {
    raw[Cell(kParamN1, i + 1)] = *kN1[i];
    raw[Cell(kParamN2, i + 1)] = *kN2[i];
    raw[Cell(kParamEgt, i + 1)] = std::max(*kEgt[i], 0.0);
    raw[Cell(kParamFuelFeed, i + 1)] = std::max(EngineFuelFeed[i], 0.0);
    // Derived, not read: N2 98% gives 3.8, and N2 50% about 1.94, below the 2.2 of the
    // low-pressure lamp.
    raw[Cell(kParamOilPressure, i + 1)] = *kN2[i] * 3.8 / 98.0;
    raw[Cell(kParamOilTemp, i + 1)] = std::max(*kOilTemp[i], 0.0);
    // With the flowmeter switch off the flow row reads 0 and steps down to it.
    raw[Cell(kParamFuelFlow, i + 1)] = flowmeter ? std::max(*kFuelFlow[i], 0.0) : 0.0;
  }
  // Skipping the pass leaves both tables as they are, which is what the pass would have stored.
  if (SettledOn(raw)) return;
  for (std::size_t c = 0; c < std::size(raw); ++c) {
    EngineParam[c] = StepLimited(EngineParamRaw[c], raw[c], kCellStep[c]);
    EngineParamRaw[c] = raw[c];
  }
}

}  // namespace

double StepLimited(double previousRaw, double raw, double step) {
  // Example: previous 10, reading 14, step 2 shows 12; a reading of 11 shows 11.
  if (std::fabs(raw - previousRaw) <= step) return raw;
  return raw > previousRaw ? previousRaw + step : previousRaw - step;
}

ReverserIndication ReverserStep(ReverserIndication r, double lever, double n2) {
  // At or below idle N2, or with a NaN N2, transit just follows the lever, and deployed and the
  // timer are kept.
  if (!(n2 > kReverserIdleN2)) {
    r.transit = lever < kReverseSelected ? 1.0f : 0.0f;
    return r;
  }
  if (lever < kReverseSelected) {
    if (r.transit == 0.0f && r.deployed == 0.0f) {
      // Truncated toward zero: N2 81% starts at -20 and, counting this call, deploys on the 21st
      // call and ends transit on the 26th; higher N2 shortens both.
      r.timer = static_cast<int32_t>(-1620.0 / n2);
      r.transit = 1.0f;
    }
    if (r.transit != 0.0f) {
      ++r.timer;
      if (r.timer > 0) r.deployed = 1.0f;
      if (r.timer > 5) r.transit = 0.0f;
    }
  } else if (lever > 0.0) {
    if (r.deployed != 0.0f) {
      // Stowing is fixed: counting this call, transit clears on the 26th.
      r.timer = -25;
      r.transit = 1.0f;
      r.deployed = 0.0f;
    }
    if (r.transit != 0.0f) {
      ++r.timer;
      if (r.timer > 0) r.transit = 0.0f;
    }
  }
  return r;
}

void EngineInstrumentsInit() {
  std::fill(std::begin(EngineLamp), std::end(EngineLamp), 0);
  std::fill(std::begin(EngineParam), std::end(EngineParam), 0.0);
  std::fill(std::begin(EngineParamRaw), std::end(EngineParamRaw), 0.0);
}

void EngineInstrumentsUpdate() {
  EngineLampsUpdate();
  EngineParamsUpdate();
}

void ReverserIndicationUpdate() {
  // Only engines 1 and 3 keep reverser state, each stepped from its own lever and N2.
  ReverserIndication r1{ReverserTransit1, ReverserDeployed1, ReverserTimer1};
  r1 = ReverserStep(r1, ThrottleLever1, N2Engine1);
  ReverserTransit1 = r1.transit, ReverserDeployed1 = r1.deployed, ReverserTimer1 = r1.timer;
  ReverserIndication r3{ReverserTransit3, ReverserDeployed3, ReverserTimer3};
  r3 = ReverserStep(r3, ThrottleLever3, N2Engine3);
  ReverserTransit3 = r3.transit, ReverserDeployed3 = r3.deployed, ReverserTimer3 = r3.timer;
}

double EngineParamValue(int row, int engine) {
  // An out-of-range row or engine reads 0.0 rather than another cell.
  if (row < 0 || row >= kEngineParamRows || engine < 1 || engine > 3) return 0.0;
  return EngineParam[Cell(row, engine)];
}

double EgtIndication(int engine) {
  if (engine < 1 || engine > 3) return 0.0;
  // The check value replaces the shown EGT only with DC and only for an engine whose control
  // switch is at 0 (on).
  if (EgtCheck != 0 && MainDcPower != 0 && EngineControlSwitch[engine - 1] == 0) {
    return kEgtCheckValue;
  }
  return EngineParam[Cell(kParamEgt, engine)];
}

}  // namespace engsystems
