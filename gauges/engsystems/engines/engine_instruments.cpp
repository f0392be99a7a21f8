#include "engines/engine_instruments.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>

#include "electrical.h"
#include "engines/engine_control.h"
#include "engines/vibration.h"
#include "frame/probe.h"
#include "fuel/fuel_system.h"
#include "shared_vars.h"
#include "sim_inputs.h"

namespace engsystems {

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

int Cell(int row, int engine) { return row * 3 + engine - 1; }

bool AutothrottleOn() {
  int32_t on = 0;
  return NavVarInt(NavVar::kAtOn, &on) && on == 1;
}

// Board positions 1, 7 and 9 and lamps 36..38 light only in the check.
constexpr bool CheckOnlyLamp(int lamp) {
  if (lamp >= 36) return lamp <= 38;
  const int k = lamp % 12;
  return k == 1 || k == 7 || k == 9;
}

// The check-only lamps in order, found once when the module is built rather than every tick.
constexpr int kCheckOnlyCount = [] {
  int n = 0;
  for (int lamp = 0; lamp < kEngineLampCount; ++lamp) n += CheckOnlyLamp(lamp) ? 1 : 0;
  return n;
}();
constexpr auto kCheckOnlyLamps = [] {
  std::array<int, kCheckOnlyCount> lamps{};
  int n = 0;
  for (int lamp = 0; lamp < kEngineLampCount; ++lamp) {
    if (CheckOnlyLamp(lamp)) lamps[static_cast<std::size_t>(n++)] = lamp;
  }
  return lamps;
}();

bool BoardCondition(int engine, int k) {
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
      return AutothrottleOn();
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

bool NoTransferPressure() {
  for (int pump : kFirstTransferPumps) {
    if (TransferPumpPressure[pump] > 0.0) return false;
  }
  return FuelSupplyAvailable();
}

void EngineLampsUpdate() {
  const bool dc = MainDcPower != 0;
  if (dc && EngineLampsCheck != 0) {
    std::fill(std::begin(EngineLamp), std::end(EngineLamp), 1);
    return;
  }
  for (int engine = 1; engine <= 3; ++engine) {
    for (int k = 0; k < 12; ++k) {
      EngineLamp[kLampBoardBase[engine - 1] + k] = dc && BoardCondition(engine, k) ? 1 : 0;
    }
  }
  EngineLamp[39] = dc && Tank1Kg <= kTank1LowKg ? 1 : 0;
  EngineLamp[40] = dc && NoTransferPressure() ? 1 : 0;
  // The check-only lamps go dark whenever the check does not light them, a dead panel's too.
  for (const int lamp : kCheckOnlyLamps) EngineLamp[lamp] = 0;
}

double RawInput(int row, int engine) {
  const int i = engine - 1;
  switch (row) {
    case kParamN1:
      return *kN1[i];
    case kParamN2:
      return *kN2[i];
    case kParamEgt:
      return std::max(*kEgt[i], 0.0);
    case kParamFuelFeed:
      return std::max(EngineFuelFeed[i], 0.0);
    case kParamOilPressure:
      return *kN2[i] * 3.8 / 98.0;
    case kParamOilTemp:
      return std::max(*kOilTemp[i], 0.0);
    default:
      return FUELbUS3T_5T_Switch != 0 ? std::max(*kFuelFlow[i], 0.0) : 0.0;
  }
}

void EngineParamsUpdate() {
  if (MainDcPower == 0) {
    std::fill(std::begin(EngineParam), std::end(EngineParam), 0.0);
    std::fill(std::begin(EngineParamRaw), std::end(EngineParamRaw), 0.0);
    return;
  }
  for (int row = 0; row < kEngineParamRows; ++row) {
    for (int engine = 1; engine <= 3; ++engine) {
      const int c = Cell(row, engine);
      const double raw = RawInput(row, engine);
      EngineParam[c] = StepLimited(EngineParamRaw[c], raw, kLargestStep[row]);
      EngineParamRaw[c] = raw;
    }
  }
}

}  // namespace

double StepLimited(double previousRaw, double raw, double step) {
  if (std::fabs(raw - previousRaw) <= step) return raw;
  return raw > previousRaw ? previousRaw + step : previousRaw - step;
}

ReverserIndication ReverserStep(ReverserIndication r, double lever, double n2) {
  if (!(n2 > kReverserIdleN2)) {
    r.transit = lever < kReverseSelected ? 1.0f : 0.0f;
    return r;
  }
  if (lever < kReverseSelected) {
    if (r.transit == 0.0f && r.deployed == 0.0f) {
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
  ReverserIndication r1{ReverserTransit1, ReverserDeployed1, ReverserTimer1};
  r1 = ReverserStep(r1, ThrottleLever1, N2Engine1);
  ReverserTransit1 = r1.transit, ReverserDeployed1 = r1.deployed, ReverserTimer1 = r1.timer;
  ReverserIndication r3{ReverserTransit3, ReverserDeployed3, ReverserTimer3};
  r3 = ReverserStep(r3, ThrottleLever3, N2Engine3);
  ReverserTransit3 = r3.transit, ReverserDeployed3 = r3.deployed, ReverserTimer3 = r3.timer;
}

double EngineParamValue(int row, int engine) {
  if (row < 0 || row >= kEngineParamRows || engine < 1 || engine > 3) return 0.0;
  return EngineParam[Cell(row, engine)];
}

double EgtIndication(int engine) {
  if (engine < 1 || engine > 3) return 0.0;
  if (EgtCheck != 0 && MainDcPower != 0 && EngineControlSwitch[engine - 1] == 0) {
    return kEgtCheckValue;
  }
  return EngineParam[Cell(kParamEgt, engine)];
}

}  // namespace engsystems
