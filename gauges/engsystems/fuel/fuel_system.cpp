/*
 * Moves fuel once per tick in two passes that share the file-scope globals below, each exposed
 * through VK_PROBE. FuelFeedUpdate reads the six tanks from the simulator's aircraft record in kg
 * and works out feed pump output, automat transfer groups, balancing stops and transfer pump
 * pressures. It then moves fuel into tank 1, by automatic transfer or by crossfeed, burns APU
 * fuel, and writes the tanks back only when something moved. Each step reads what an earlier step
 * wrote this tick, so the call order in FuelFeedUpdate matters. FuelEngineUpdate then uses that
 * pump state to pick starved engines, set engine feed and shown pressures, and send cut-off keys.
 */
#include "fuel/fuel_system.h"

#include <algorithm>
#include <cmath>

#include "apu/apu.h"
#include "electrical.h"
#include "engines/engine_start.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "host_tables.h"
#include "master_update.h"
#include "module.h"
#include "sim_inputs.h"

namespace engsystems {

double Tank1Kg = 0.0;
VK_PROBE(Tank1Kg);
double Tank2LKg = 0.0;
VK_PROBE(Tank2LKg);
double Tank2RKg = 0.0;
VK_PROBE(Tank2RKg);
double Tank3LKg = 0.0;
VK_PROBE(Tank3LKg);
double Tank3RKg = 0.0;
VK_PROBE(Tank3RKg);
double Tank4Kg = 0.0;
VK_PROBE(Tank4Kg);
double FeedPumpOutput[4] = {};
VK_PROBE(FeedPumpOutput);
int32_t FeedPumpsDelivering = 0;
VK_PROBE(FeedPumpsDelivering);
int32_t StandbyFeed = 0;
VK_PROBE(StandbyFeed);
int32_t FuelAutomatPowered = 0;
VK_PROBE(FuelAutomatPowered);
int32_t FuelAutomatActive = 0;
VK_PROBE(FuelAutomatActive);
int32_t TransferGroup2 = 0;
VK_PROBE(TransferGroup2);
int32_t TransferGroup3 = 0;
VK_PROBE(TransferGroup3);
int32_t TransferGroup4 = 0;
VK_PROBE(TransferGroup4);
int32_t BalanceActive = 0;
VK_PROBE(BalanceActive);
int32_t BalanceStop2L = 0;
VK_PROBE(BalanceStop2L);
int32_t BalanceStop2R = 0;
VK_PROBE(BalanceStop2R);
int32_t BalanceStop3L = 0;
VK_PROBE(BalanceStop3L);
int32_t BalanceStop3R = 0;
VK_PROBE(BalanceStop3R);
double TransferPumpPressure[kTransferPumpCount] = {};
VK_PROBE(TransferPumpPressure);
int32_t CrossfeedTransfer = 0;
VK_PROBE(CrossfeedTransfer);
int32_t CrossfeedLamp = 0;
VK_PROBE(CrossfeedLamp);
int32_t Tank1FillRequest = 0;
VK_PROBE(Tank1FillRequest);
int32_t ApuFuelStarved = 0;
VK_PROBE(ApuFuelStarved);
double FlowmeterKg = 0.0;
VK_PROBE(FlowmeterKg);
// kNoStarvedEngine is 4, and EngineFeed compares StarvedEngine against engine numbers 1..3, so the
// starting value starves no engine.
int32_t StarvedEngine = kNoStarvedEngine;
VK_PROBE(StarvedEngine);
double StarvationTime = 0.0;
VK_PROBE(StarvationTime);
uint32_t StarvationIndex = 0;
VK_PROBE(StarvationIndex);
double EngineFuelFeed[3] = {};
VK_PROBE(EngineFuelFeed);
double FuelPressure[3] = {};
VK_PROBE(FuelPressure);
int32_t AllFeedPumpsOn = 0;
VK_PROBE(AllFeedPumpsOn);

namespace {

// ReadTank multiplies by this factor and WriteTank divides by it, so a tank that is read and
// written back unchanged keeps its pounds, up to rounding.
constexpr double kKgPerLbs = 0.453;
constexpr double kFeedPumpOutput = 10.0;
constexpr double kFeedPumpMinTank1Kg = 100.0;  // below it the feed pumps run dry
constexpr double kTransferPumpPressure = 1.05;
constexpr double kTankEmptyKg = 50.0;         // the automat and manual pumps stop at it
constexpr double kTakesPartKg = 10.0;         // a source above it gives fuel
constexpr double kGroup2OnlyKg = 3700.0;      // tanks 2 above it: group 2 alone
constexpr double kTransferPerTickKg = 150.0;  // the automatic transfer's most a tick
constexpr double kTank1FullKg = 3130.0;
constexpr double kTank1FillKg = 2980.0;
constexpr double kBalanceLimitKg = 800.0;  // a wider difference is a fault: nothing stops
constexpr double kBalance2Kg = 350.0;
constexpr double kBalance3Kg = 300.0;
constexpr double kTank2FullKg = 9498.0;                     // 9500 - 2
constexpr double kCrossfeedPerPumpKg = 0.0617283950617284;  // 4000 kg/h at 18 ticks a second
constexpr double kApuBurnKg = 0.0062;                       // a tick
constexpr double kApuStarvedKg = 50.0;
constexpr double kHighAltitudeM = 8000.0;
constexpr double kStandbyFlowLimitKgH = 2820.0;
constexpr double kStarvationSeconds = 120.0;
constexpr double kPressureSlewPerTick = 0.05555555555555555;
constexpr double kFuelOutN2 = 50.0;  // above it an engine without feed is cut off
constexpr double kGroundEgtLimit = 600.0;
// On the ground an engine is cut off only while its N2 is still below this value, so a hot engine
// at higher N2 is not cut off.
constexpr double kGroundEgtN2 = 74.5;
constexpr double kAirEgtLimit = 680.0;
constexpr int32_t kAirEgtHeightM = 5000;

// The host tank index of each tank and its order of writing back.
constexpr uint32_t kHostTank1 = 0, kHostTank2L = 2, kHostTank2R = 3, kHostTank3L = 4,
                   kHostTank3R = 6, kHostTank4 = 1;

// The source tanks in the order 2L, 2R, 3L, 3R, 4: their first transfer pump (the one the
// transfers test) and their pumps.
struct SourceTank {
  // Points at one of the tank globals, so transfers through the table change that tank in place.
  double* kg;
  // The index into TransferPumpPressure. The tank's pumps take consecutive slots: for 3L, with
  // first pump 2 and 3 pumps, the slots are 2, 3 and 4.
  int firstPump;
  int pumps;
};
// The order must match the manual switch array in TransferPumps and the sources and given arrays
// passed to AutoTransfer.
const SourceTank kSources[kSourceTankCount] = {
    {&Tank2LKg, 0, 2}, {&Tank2RKg, 5, 2}, {&Tank3LKg, 2, 3}, {&Tank3RKg, 7, 3}, {&Tank4Kg, 10, 2}};

// Index i is feed pump i+1. FeedPumpLimits relies on indices 0 and 2 hanging on AC bus 1, and 1
// and 3 on AC bus 3.
int32_t* const kFeedPumpSwitch[4] = {&FUELbPump325_0_, &FUELbPump325_1_, &FUELbPump325_2_,
                                     &FUELbPump325_3_};
int32_t* const kValve[3] = {&FUELbPkran_0_, &FUELbPkran_1_, &FUELbPkran_2_};
int32_t* const kLever[3] = {&FUELbROD1, &FUELbROD2, &FUELbROD3};
const double* const kN2[3] = {&N2Engine1, &N2Engine2, &N2Engine3};
const double* const kEgt[3] = {&EgtEngine1, &EgtEngine2, &EgtEngine3};

bool Powered(int bus) { return ElecBusPowered[bus] != 0; }
bool Dc() { return MainDcPower != 0; }

void Key(uint32_t id) { frame::host::trigger_key_event(id, 0); }

// The tanks are read, and written back, as a group from one fetch of the aircraft's record:
// nothing between the accesses calls into the simulator, so it gives the same record for each.
double ReadTank(void* record, uint32_t hostTank) {
  // ReadTank passes kHostRead in the slot where WriteTank passes pounds.
  return FuelTankLbsIn(record, kHostRead, hostTank) * kKgPerLbs;
}
void WriteTank(void* record, uint32_t hostTank, double kg) {
  FuelTankLbsIn(record, kg / kKgPerLbs, hostTank);
}

void ReadTanks() {
  void* const record = HostUserRecord();
  Tank1Kg = ReadTank(record, kHostTank1);
  Tank2LKg = ReadTank(record, kHostTank2L);
  Tank2RKg = ReadTank(record, kHostTank2R);
  Tank3LKg = ReadTank(record, kHostTank3L);
  Tank3RKg = ReadTank(record, kHostTank3R);
  Tank4Kg = ReadTank(record, kHostTank4);
}

void WriteTanks() {
  void* const record = HostUserRecord();
  WriteTank(record, kHostTank2L, Tank2LKg);
  WriteTank(record, kHostTank2R, Tank2RKg);
  WriteTank(record, kHostTank3L, Tank3LKg);
  WriteTank(record, kHostTank3R, Tank3RKg);
  WriteTank(record, kHostTank4, Tank4Kg);
  WriteTank(record, kHostTank1, Tank1Kg);
}

bool AnyBatteryOnline() {
  for (int b = 0; b < kBatteryCount; ++b) {
    // Batteries occupy consecutive source slots starting at kSrcBattery1, and any one of them
    // online is enough.
    if (ElecSourceOnline[kSrcBattery1 + b] != 0) return true;
  }
  return false;
}

void FeedPumps() {
  // Output here comes from the switches alone; the limits that need Tank1Kg come after ReadTanks.
  // Clearing the pressures each tick means only the pumps RunPumps starts this tick count in
  // TakesPart.
  for (int i = 0; i < 4; ++i) FeedPumpOutput[i] = *kFeedPumpSwitch[i] != 0 ? kFeedPumpOutput : 0.0;
  std::fill(std::begin(TransferPumpPressure), std::end(TransferPumpPressure), 0.0);
}

// Pumps 1 and 3 hang on AC bus 1, pumps 2 and 4 on AC bus 3; all run dry below 100 kg.
void FeedPumpLimits() {
  if (!Powered(kBusAc1)) FeedPumpOutput[0] = FeedPumpOutput[2] = 0.0;
  if (!Powered(kBusAc3)) FeedPumpOutput[1] = FeedPumpOutput[3] = 0.0;
  if (Tank1Kg < kFeedPumpMinTank1Kg)
    std::fill(std::begin(FeedPumpOutput), std::end(FeedPumpOutput), 0.0);
  FeedPumpsDelivering = 0;
  bool anySwitch = false;
  for (int i = 0; i < 4; ++i) {
    // Outputs are only 0 or 10, so this amounts to 'any pump delivers'.
    if (WholePartNonZero(FeedPumpOutput[i])) FeedPumpsDelivering = 1;
    if (*kFeedPumpSwitch[i] != 0) anySwitch = true;
  }
  // Standby feed applies only when no pump delivers. Example: a pump switch on, both AC buses off,
  // a battery online and airborne gives 1.
  StandbyFeed =
      FeedPumpsDelivering == 0 && anySwitch && AnyBatteryOnline() && OnGround == 0 ? 1 : 0;
}

void Automat() {
  FuelAutomatPowered = FUELbFuelAutomatSwitch != 0 && Dc() ? 1 : 0;
  const bool anySource = Tank2LKg > kTankEmptyKg || Tank2RKg > kTankEmptyKg ||
                         Tank3LKg > kTankEmptyKg || Tank3RKg > kTankEmptyKg ||
                         Tank4Kg > kTankEmptyKg;
  FuelAutomatActive =
      Dc() && FuelAutomatPowered != 0 && FUELbFuelAutomatModeSwitch != 0 && anySource ? 1 : 0;
  // The groups are computed whenever the automat is powered, but TransferPumps uses them only
  // while FuelAutomatActive is set.
  TransferGroups g{false, false, false};
  if (FuelAutomatPowered != 0)
    g = TransferGroupsFor(Tank2LKg, Tank2RKg, Tank3LKg, Tank3RKg, Tank4Kg);
  TransferGroup2 = g.g2 ? 1 : 0;
  TransferGroup3 = g.g3 ? 1 : 0;
  TransferGroup4 = g.g4 ? 1 : 0;
}

void LevelBalancing() {
  Balance b{false, false, false, false, false};
  // Without an active automat all balance flags stay false.
  if (Dc() && FUELbFuelLevelAutomatSwitch != 0 && FuelAutomatActive != 0) {
    b = BalanceFor(Tank2LKg, Tank2RKg, Tank3LKg, Tank3RKg);
  }
  BalanceActive = b.active ? 1 : 0;
  BalanceStop2L = b.stop2L ? 1 : 0;
  BalanceStop2R = b.stop2R ? 1 : 0;
  BalanceStop3L = b.stop3L ? 1 : 0;
  BalanceStop3R = b.stop3R ? 1 : 0;
}

void RunPumps(int source, bool run) {
  // This only sets pressure and never clears it; the reset to 0 happens in FeedPumps.
  if (!run) return;
  const SourceTank& s = kSources[source];
  for (int p = 0; p < s.pumps; ++p) TransferPumpPressure[s.firstPump + p] = kTransferPumpPressure;
}

void TransferPumps() {
  // Either AC bus alone runs every transfer pump here; with both off all pressures stay 0 and
  // nothing takes part.
  if (!Powered(kBusAc1) && !Powered(kBusAc3)) return;
  // In manual mode each switch runs its tank's pumps only while that tank holds over 50 kg.
  if (FuelAutomatActive == 0) {
    const int32_t manual[kSourceTankCount] = {FUELbFuelPumps2TL, FUELbFuelPumps2TR,
                                              FUELbFuelPumps3TL, FUELbFuelPumps3TR,
                                              FUELbFuelPumps4};
    for (int i = 0; i < kSourceTankCount; ++i) {
      RunPumps(i, manual[i] != 0 && *kSources[i].kg > kTankEmptyKg);
    }
    return;
  }
  const bool balancing = BalanceActive != 0;
  if (TransferGroup2 != 0) {
    // Balancing stops the lighter side. Example: 2L 4000 kg and 2R 4400 kg differ by 400, which is
    // over 350, so stop2L is set and only 2R keeps feeding.
    RunPumps(0, !(BalanceStop2L != 0 && balancing));
    RunPumps(1, !(BalanceStop2R != 0 && balancing));
  }
  if (TransferGroup3 != 0) {
    RunPumps(2, !(BalanceStop3L != 0 && balancing));
    RunPumps(3, !(BalanceStop3R != 0 && balancing));
  }
  if (TransferGroup4 != 0) RunPumps(4, true);
}

// At a simulation rate other than 1 the crossfeed switch drops back off.
void Crossfeed() {
  // Both flags are cleared every tick, so the lamp follows the switch and the power.
  CrossfeedTransfer = CrossfeedLamp = 0;
  if (!Dc() || FUELbFuelReservnPSwitch == 0) return;
  if (SimToken336 == 1) {
    CrossfeedTransfer = CrossfeedLamp = 1;
  } else {
    FUELbFuelReservnPSwitch = 0;
  }
}

bool TakesPart(int source) {
  const SourceTank& s = kSources[source];
  // A tank takes part only if its tested pump runs this tick and it holds more than 10 kg.
  return TransferPumpPressure[s.firstPump] > 0.0 && *s.kg > kTakesPartKg;
}

// Fuel into tank 1; true when any moved.
bool TransferIntoTank1() {
  // Crossfeed is checked first below, so it overrides the automatic transfer whenever both are
  // requested.
  if (Tank1FillRequest == 0 && CrossfeedTransfer == 0) return false;
  bool takesPart[kSourceTankCount];
  for (int i = 0; i < kSourceTankCount; ++i) takesPart[i] = TakesPart(i);
  if (CrossfeedTransfer == 0) {
    double sources[kSourceTankCount];
    double given[kSourceTankCount];
    for (int i = 0; i < kSourceTankCount; ++i) sources[i] = *kSources[i].kg;
    // Example: 2L and 2R each hold 2000 kg and take part. The sum is 4000, the share is min(4000,
    // 150) / 2 = 75, each gives 75 and tank 1 gains 150.
    const double gain = AutoTransfer(sources, takesPart, given);
    if (gain <= 0.0) return false;
    Tank1Kg += gain;
    for (int i = 0; i < kSourceTankCount; ++i) *kSources[i].kg -= given[i];
    return true;
  }
  double amounts[kSourceTankCount] = {};
  double total = 0.0;
  for (int i = 0; i < kSourceTankCount; ++i) {
    if (!takesPart[i]) continue;
    // A fixed amount per running pump: about 0.1235 kg for a two-pump tank and 0.1852 kg for a
    // three-pump tank.
    amounts[i] = kCrossfeedPerPumpKg * kSources[i].pumps;
    total += amounts[i];
  }
  const CrossfeedResult r = CrossfeedFor(Tank1Kg, Tank2LKg, Tank2RKg, total);
  if (!r.moved) return false;
  Tank1Kg += r.tank1Gain;
  Tank2LKg += r.tank2LGain;
  Tank2RKg += r.tank2RGain;
  // Sources lose their amounts even when 2L or 2R receive. Example: 2L, 2R, 3L and 3R take part,
  // tank 1 is full and neither tank 2 is full. The total of 0.6173 splits into 0.3086 each, so 2L
  // nets +0.1852.
  for (int i = 0; i < kSourceTankCount; ++i) *kSources[i].kg -= amounts[i];
  return true;
}

// True when the APU burnt fuel.
bool ApuBurn() {
  // With the APU stopped, ApuFuelStarved keeps its previous value.
  if (ApuRunning == 0 || !(ApuRpm > 0.0f)) return false;
  if (Tank1Kg <= kApuStarvedKg) {
    ApuFuelStarved = 1;
    return false;
  }
  // This is a fixed amount per tick, independent of SimTimeDelta.
  Tank1Kg -= kApuBurnKg;
  ApuFuelStarved = 0;
  return true;
}

void Flowmeter() {
  // The counter freezes without DC, with its switch off, or while time does not advance.
  if (!Dc() || FUELbUS3T_5T_Switch == 0 || !(SimTimeDelta > 0.0)) return;
  const double flow = FuelFlowEngine1 + FuelFlowEngine2 + FuelFlowEngine3;
  // Flow in kg/h becomes kg by /3600 × dt. Example: 3000 kg/h over 0.0556 s gives about 0.046 kg.
  FlowmeterKg = std::max(0.0, FlowmeterKg - flow / 3600.0 * SimTimeDelta);
}

void FuelSelector() {
  // The key is sent only while the selector differs, but this check runs every tick.
  if (SimToken307 != kFuelSelectorAll) Key(kKeyFuelSelectorAll);
}

// Engines flame out one at a time when nothing feeds them at altitude, in the shuffled order.
void StarvationPick() {
  const double now = Token604.value();
  // A delivering pump or acceptable high-altitude feed disarms starvation and refills the engine
  // order.
  if (FeedPumpsDelivering != 0 || HighAltitudeFeedOk()) {
    StarvationTime = 0.0;
    StarvationIndex = 0;
    StarvedEngine = kNoStarvedEngine;
    EngineOrderSet.Fill(now);
    return;
  }
  if (!(SimTimeDelta > 0.0)) return;
  // The first starving tick only arms the timer; no engine starves yet.
  if (StarvationTime == 0.0) {
    StarvationTime = now;
    StarvationIndex = 0;
    return;
  }
  if (StarvationIndex >= 3) return;
  // While the index is 0 the order is refilled every tick, so the first candidate is fixed only
  // when it is picked.
  if (StarvationIndex == 0) EngineOrderSet.Fill(now);
  const uint32_t candidate = EngineOrderSet.Get(StarvationIndex);
  // A candidate whose EngineToken is 0 is skipped at once, and the timer restarts for the next
  // one.
  if (EngineToken(static_cast<int>(candidate)) == 0.0) {
    StarvedEngine = kNoStarvedEngine;
    StarvationTime = now;
    ++StarvationIndex;
    return;
  }
  const double due = StarvationTime + kStarvationSeconds;
  // The due time must fall in this tick's window. Example: armed at 100 s, so due at 220 s; a tick
  // from 219.95 to 220.01 picks the candidate.
  if (due > SimTimePrevious && due <= now) {
    StarvedEngine = static_cast<int32_t>(candidate);
    StarvationTime = now;
    ++StarvationIndex;
  }
}

void EngineFeed() {
  for (int n = 0; n < 3; ++n) {
    EngineFuelFeed[n] =
        EngineFeedFor(*kValve[n] != 0, *kLever[n] != 0, StarvedEngine == n + 1, *kN2[n]);
  }
}

void FuelPressures() {
  const bool supply = FuelSupplyAvailable();
  for (int n = 0; n < 3; ++n) {
    double target = 0.0;
    // With no supply or a closed valve the target is 0, so the shown pressure falls at the slew
    // rate.
    if (supply && *kValve[n] != 0) target = FuelPressureFor(n + 1, *kN2[n]);
    FuelPressure[n] = Slewed(target, FuelPressure[n], kPressureSlewPerTick);
  }
}

void CutOffWithoutFeed() {
  for (int n = 0; n < 3; ++n) {
    // The key is sent again on every tick while N2 stays above 50 with zero feed.
    if (*kN2[n] > kFuelOutN2 && EngineFuelFeed[n] == 0.0) Key(kKeyFuelCutOff[n]);
  }
}

void ExhaustProtection() {
  // No exhaust cut-off is applied while an engine start runs.
  if (EngineStartRunning != 0) return;
  for (int n = 0; n < 3; ++n) {
    const bool hot = OnGround != 0 ? *kEgt[n] > kGroundEgtLimit && *kN2[n] < kGroundEgtN2
                                   : SimToken614 > kAirEgtHeightM && *kEgt[n] > kAirEgtLimit;
    if (hot) Key(kKeyFuelCutOff[n]);
  }
}

bool Starting(int engine) { return EngineStartRunning != 0 && EngineStartEngine == engine; }

}  // namespace

// ---- formulas -----------------------------------------------------------------------------------

TransferGroups TransferGroupsFor(double t2l, double t2r, double t3l, double t3r, double t4) {
  // Example: 2L 2000, 2R 2000, 3L 1000 and 3R 1000 give groups 2 and 3. With both tank 2 sides
  // above 3700, group 2 runs alone.
  if (t2l > kGroup2OnlyKg && t2r > kGroup2OnlyKg) return {true, false, false};
  if (t2l > kTankEmptyKg && t2r > kTankEmptyKg) {
    return {true, t3l > kTankEmptyKg && t3r > kTankEmptyKg, false};
  }
  if (t3l > kTankEmptyKg && t3r > kTankEmptyKg) return {false, true, false};
  if (t4 > kTankEmptyKg) return {false, false, true};
  return {false, false, false};
}

Balance BalanceFor(double t2l, double t2r, double t3l, double t3r) {
  // On a fault, active is false, so TransferPumps ignores the stop flags.
  if (std::fabs(t2l - t2r) >= kBalanceLimitKg || std::fabs(t3l - t3r) >= kBalanceLimitKg) {
    return {false, true, true, true, true};
  }
  return {true, t2r - t2l > kBalance2Kg, t2l - t2r > kBalance2Kg, t3r - t3l > kBalance3Kg,
          t3l - t3r > kBalance3Kg};
}

int32_t Tank1FillRequestFor(double tank1Kg, int32_t previous) {
  // This is hysteresis: at 3000 kg the previous request holds; it is set at 2980 and cleared at
  // 3130.
  if (tank1Kg >= kTank1FullKg) return 0;
  if (tank1Kg <= kTank1FillKg) return 1;
  return previous;
}

double AutoTransfer(const double sources[kSourceTankCount], const bool takesPart[kSourceTankCount],
                    double given[kSourceTankCount]) {
  double sum = 0.0;
  int count = 0;
  for (int i = 0; i < kSourceTankCount; ++i) {
    given[i] = 0.0;
    if (!takesPart[i]) continue;
    sum += sources[i];
    ++count;
  }
  if (count == 0) return 0.0;
  const double share = std::min(sum, kTransferPerTickKg) / count;
  double gain = 0.0;
  for (int i = 0; i < kSourceTankCount; ++i) {
    if (!takesPart[i]) continue;
    // A source holding less than the share gives only what it holds, and the rest is not shared
    // out. Example: 2L 20 and 2R 3000 give 20 + 75 = 95.
    given[i] = std::clamp(share, 0.0, std::max(sources[i], 0.0));
    gain += given[i];
  }
  return gain;
}

CrossfeedResult CrossfeedFor(double tank1, double t2l, double t2r, double total) {
  const bool full2L = t2l >= kTank2FullKg;
  const bool full2R = t2r >= kTank2FullKg;
  // Nothing moves and the sources lose nothing.
  if (full2L && full2R && tank1 >= kTank1FullKg) return {0.0, 0.0, 0.0, false};
  if (tank1 + total <= kTank1FullKg) return {total, 0.0, 0.0, true};
  if (!full2L && !full2R) return {0.0, total / 2.0, total / 2.0, true};
  if (!full2L) return {0.0, total, 0.0, true};
  if (!full2R) return {0.0, 0.0, total, true};
  // Tank 1 would overflow and both tank 2 sides are full, so the sources keep their fuel.
  return {0.0, 0.0, 0.0, false};
}

double EngineFeedFor(bool valveOpen, bool leverRun, bool starved, double n2) {
  if (!valveOpen || !leverRun || starved) return 0.0;
  // Example: N2 80 gives 50; between 16 and 50 the feed is a fixed 30; at 16 or below it is 0.
  if (n2 > 50.0) return n2 / 1.6;
  if (n2 > 16.0) return 30.0;
  return 0.0;
}

double FuelPressureFor(int engine, double n2) {
  // The slopes meet the caps at 60: engine 2 gives 1.8 + 0.8 = 2.6 and the others give 1.8 + 0.6 =
  // 2.4.
  if (engine == 2) return n2 < 60.0 ? 1.8 + 0.013333333333333334 * n2 : 2.6;
  return n2 < 60.0 ? 1.8 + 0.01 * n2 : 2.4;
}

// ---- the model ----------------------------------------------------------------------------------

bool FuelSupplyAvailable() { return FeedPumpsDelivering != 0 || StandbyFeed != 0; }

bool HighAltitudeFeedOk() {
  // At or below 8000 m feed is always acceptable. Above that it needs standby feed and a total
  // flow under 2820 kg/h.
  if (AltitudeAvg <= kHighAltitudeM) return true;
  return StandbyFeed != 0 &&
         FuelFlowEngine1 + FuelFlowEngine2 + FuelFlowEngine3 < kStandbyFlowLimitKgH;
}

void FuelFeedUpdate() {
  FeedPumps();
  ReadTanks();
  // The limits need Tank1Kg, so they come after ReadTanks. Automat, LevelBalancing, TransferPumps
  // and Crossfeed each use the flags of the step before.
  FeedPumpLimits();
  Automat();
  LevelBalancing();
  TransferPumps();
  Crossfeed();
  // The request is based on tank 1 before this tick's transfer.
  Tank1FillRequest = Tank1FillRequestFor(Tank1Kg, Tank1FillRequest);
  const bool transferred = TransferIntoTank1();
  const bool burnt = ApuBurn();
  // When nothing moved, the record is left as the simulator holds it.
  if (transferred || burnt) WriteTanks();
  Flowmeter();
  FuelSelector();
}

void FuelEngineUpdate() {
  StarvationPick();
  EngineFeed();
  FuelPressures();
  CutOffWithoutFeed();
  ExhaustProtection();
}

void UpdateAllFeedPumpsOn() {
  // This reads the switches, not the outputs, so it is 1 even with the buses unpowered.
  AllFeedPumpsOn =
      FUELbPump325_0_ != 0 && FUELbPump325_1_ != 0 && FUELbPump325_2_ != 0 && FUELbPump325_3_ != 0
          ? 1
          : 0;
}

void EngineFuelControl(int engine, int mode) {
  if (engine < 1 || engine > 3) return;
  bool supply = AllFeedPumpsOn != 0 && FuelSupplyAvailable();
  if (mode == 0) supply = supply && bEngineStartModeSwitch > 0;
  const int n = engine - 1;
  // Example: mode 1, all pumps on, fuel available, the valve open but the lever at stop sends the
  // cut-off key.
  Key(supply && *kValve[n] != 0 && *kLever[n] != 0 ? kKeyFuelRestore[n] : kKeyFuelCutOff[n]);
}

void EngineFuelRestore(int engine, int force) {
  // Force 1 acts on any engine, while force 0 acts only on the engine being started, in mode 0.
  if (force == 1) {
    EngineFuelControl(engine, 1);
  } else if (Starting(engine)) {
    EngineFuelControl(engine, 0);
  }
}

void EngineFuelCutOff(int engine) {
  if (engine < 1 || engine > 3) return;
  // The start is aborted before the cut-off key goes out.
  if (Starting(engine)) EngineStartAbort();
  Key(kKeyFuelCutOff[engine - 1]);
}

void CutOffIfNoFuelSupply() {
  // With no pump delivering and no standby feed, all three engines are cut off, and any start in
  // progress is aborted.
  if (FuelSupplyAvailable()) return;
  for (int n = 1; n <= 3; ++n) EngineFuelCutOff(n);
}

void RestoreStartingEngine() {
  // Force 0 limits this to the engine under start, if any.
  for (int n = 1; n <= 3; ++n) EngineFuelRestore(n, 0);
}

}  // namespace engsystems
