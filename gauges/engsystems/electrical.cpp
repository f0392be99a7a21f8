/*
 * Models the aircraft's electrical network one tick at a time over global tables that probes
 * expose and other systems read. ElecInit puts the switches in their default positions, takes
 * every source and bus offline and registers the named variables it needs. ElecUpdate reads the
 * inputs and decides which sources are online from the bus state the previous tick left. It then
 * connects generators, ground power and the APU generator and keeps the simulator's generator
 * switches in step. ElecDistribute spreads the loads over the DC, AC and 36 V buses, and
 * ElecUpdateLamps sets the panel lamps. ElecSave and ElecLoad write and restore only the switch
 * and guard positions.
 */
#include "electrical.h"

#include <algorithm>

#include "apu/apu.h"
#include "cockpit/agr72.h"
#include "frame/convert.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/state_key.h"
#include "fuel/fuel_system.h"
#include "hydraulics/hydraulics.h"
#include "master_update.h"
#include "shared_vars.h"
#include "sim_inputs.h"
#include "sound_bank.h"
#include "switch_stepping.h"

namespace engsystems {

// Each source has three phase entries; SetOnline writes the same voltage and 400 Hz on all three.
double ElecSourceVoltage[kElecSourceCount][3] = {};
VK_PROBE(ElecSourceVoltage);
double ElecSourceFrequency[kElecSourceCount][3] = {};
VK_PROBE(ElecSourceFrequency);
double ElecSourceLoad[kElecSourceCount] = {};
VK_PROBE(ElecSourceLoad);
double ElecSourceDcVoltage[kElecSourceCount] = {};
VK_PROBE(ElecSourceDcVoltage);
int32_t ElecSourceOnline[kElecSourceCount] = {};
VK_PROBE(ElecSourceOnline);
int32_t ElecSourceFeedingBus[kElecSourceCount] = {};
VK_PROBE(ElecSourceFeedingBus);
double ElecBusVoltage[kElecBusCount][3] = {};
VK_PROBE(ElecBusVoltage);
double ElecBusFrequency[kElecBusCount][3] = {};
VK_PROBE(ElecBusFrequency);
double ElecBusDcVoltage[kElecBusCount] = {};
VK_PROBE(ElecBusDcVoltage);
int32_t ElecBusSource[kElecBusCount] = {};
VK_PROBE(ElecBusSource);
int32_t ElecBusPowered[kElecBusCount] = {};
VK_PROBE(ElecBusPowered);
int32_t ElecBusTied[kElecBusCount] = {};
VK_PROBE(ElecBusTied);
int32_t ElecBusApuStart[kElecBusCount] = {};
VK_PROBE(ElecBusApuStart);

// Set to 1 at the end of ElecDistribute when either DC bus is powered. ElecLatchPreviousPower
// copies it into MainDcPowerPrevious.
int32_t MainDcPower = 0;
VK_PROBE(MainDcPower);
int32_t MainDcPowerPrevious = 0;
VK_PROBE(MainDcPowerPrevious);

// ElecInit puts most switches at 2, the TR and generator switches at 1, and the meter selectors at
// 0 with their range.
int32_t ElecSwitchPos[kElecSwitchCount] = {};
VK_PROBE(ElecSwitchPos);
int32_t ElecSwitchRange[kElecSwitchCount] = {};
VK_PROBE(ElecSwitchRange);
int32_t ElecGuardClosed[kElecGuardCount] = {};
VK_PROBE(ElecGuardClosed);

// Written only through ElecSetSwitch, where 1 means the switch is at position 0. It also becomes
// the battery source's online flag on each tick.
int32_t BatterySwitchOn[kBatteryCount] = {};
VK_PROBE(BatterySwitchOn);
int32_t AnyBatterySwitchOn = 0;
VK_PROBE(AnyBatterySwitchOn);
int32_t AnyDcSource = 0;
VK_PROBE(AnyDcSource);
int32_t GeneratorConnected[kGeneratorCount] = {};
VK_PROBE(GeneratorConnected);
int32_t GeneratorsConnectedCount = 0;
VK_PROBE(GeneratorsConnectedCount);
int32_t GeneratorTrip[kGeneratorCount] = {};
VK_PROBE(GeneratorTrip);
int32_t ApuGeneratorTrip = 0;
VK_PROBE(ApuGeneratorTrip);
int32_t GroundPowerTrip = 0;
VK_PROBE(GroundPowerTrip);
int32_t GroundPowerAvailable = 0;
VK_PROBE(GroundPowerAvailable);
int32_t GroundPowerSwitchedOn = 0;
VK_PROBE(GroundPowerSwitchedOn);
int32_t GroundPowerConnected = 0;
VK_PROBE(GroundPowerConnected);
int32_t ApuGeneratorSwitchedOn = 0;
VK_PROBE(ApuGeneratorSwitchedOn);
int32_t ApuGeneratorConnected = 0;
VK_PROBE(ApuGeneratorConnected);
int32_t ApuGeneratorLoaded = 0;
VK_PROBE(ApuGeneratorLoaded);
int32_t TrUnitsBothOn = 0;
VK_PROBE(TrUnitsBothOn);
int32_t Tr3ForTr1 = 0;
VK_PROBE(Tr3ForTr1);
int32_t Tr3ForTr2 = 0;
VK_PROBE(Tr3ForTr2);

double AcLoadLeft = 0.0;
VK_PROBE(AcLoadLeft);
double AcLoadRight = 0.0;
VK_PROBE(AcLoadRight);
double DcLoadLeft = 0.0;
VK_PROBE(DcLoadLeft);
double DcLoadRight = 0.0;
VK_PROBE(DcLoadRight);

float FarySvetL = 0.0f;
VK_PROBE(FarySvetL);
float FarySvetR = 0.0f;
VK_PROBE(FarySvetR);
float SvetPolet = 0.0f;
VK_PROBE(SvetPolet);
int32_t SauStuElecOn = 0;
VK_PROBE(SauStuElecOn);
// Stay at -1 until ElecInit registers the named variables.
int32_t FarySvetLId = -1;
VK_PROBE(FarySvetLId);
int32_t FarySvetRId = -1;
VK_PROBE(FarySvetRId);
int32_t SvetPoletId = -1;
VK_PROBE(SvetPoletId);
int32_t SauStuElecOnId = -1;
VK_PROBE(SauStuElecOnId);

int32_t ElecLamps[kElecLampCount] = {};
VK_PROBE(ElecLamps);

// DcFromAc is 1 while any TR is online. The four Hum fields carry HumStep's state from one tick to
// the next.
int32_t DcFromAc = 0;
VK_PROBE(DcFromAc);
int32_t HumDcFromAcLast = 0;
VK_PROBE(HumDcFromAcLast);
double HumChangeTime = 0.0;
VK_PROBE(HumChangeTime);
int32_t HumRowPlaying = 0;
VK_PROBE(HumRowPlaying);
int32_t HumRowNext = 0;
VK_PROBE(HumRowNext);

namespace {

constexpr double kAcVolts = 115.0;
constexpr double kAcHz = 400.0;
constexpr double kAc36Volts = 36.0;
constexpr double kDcVolts = 27.0;
// The same threshold serves engine N2 for the engine generators and ApuRpm for the APU generator.
constexpr double kOnlineN2 = 47.0;         // %: generators and the APU generator
constexpr double kGeneratorLimit = 138.0;  // engine and APU generators trip above it
constexpr double kGroundPowerLimit = 130.0;
constexpr int32_t kParkingBrakeSet = 32001;
constexpr double kGroundPowerMaxKmh = 1.0;
constexpr double kAcBaseLoadLeft = 4.15;
constexpr double kAcBaseLoadRight = 24.15;
constexpr double kTieHoldApuRpm = 97.0;
constexpr double kApuStartMarksSeconds = 7.5;  // after the APU reached its running state
constexpr double kHumStartSeconds = 1.0;       // row 16 before the running row
constexpr double kHumStopSeconds = 2.0;        // row 18 before silence
constexpr int32_t kApuStateCrank = 1;
constexpr int32_t kApuStateStart = 2;
constexpr int32_t kApuStateRunning = 3;

// The switch under each guard.
constexpr int32_t kGuardedSwitch[kElecGuardCount] = {kSwInverter1, kSwInverter2, kSwDcBusTie,
                                                     kSwEmergencyInverter};

// The simulator's tokens the model reads.
TokenVar Token13{13}, Token619{619}, Token368{368};
// One token per generator for the simulator's own generator switch, compared in ElecUpdate with
// GeneratorConnected.
TokenVar GeneratorSwitchToken[kGeneratorCount] = {TokenVar{565}, TokenVar{575}, TokenVar{585}};

// Pointers let the generator loops index the three engines' N2.
const double* const kN2[kGeneratorCount] = {&N2Engine1, &N2Engine2, &N2Engine3};

bool Within(int32_t index, int count) { return index >= 0 && index < count; }

// An index out of range reads as 0, which cannot be told apart from a real position 0.
template <int Count>
int32_t Get(const int32_t (&table)[Count], int32_t index) {
  return Within(index, Count) ? table[index] : 0;
}

// Refuses a value of -1 as well as an index out of range, and reports the refusal by returning 0.
template <int Count>
int32_t Store(int32_t (&table)[Count], int32_t index, int32_t value) {
  if (value == -1 || !Within(index, Count)) return 0;
  table[index] = value;
  return 1;
}

bool SwitchAt(int index, int32_t position) { return ElecSwitchPos[index] == position; }
bool Online(int source) { return ElecSourceOnline[source] != 0; }
bool Powered(int bus) { return ElecBusPowered[bus] != 0; }

// Clears the load, so each tick must add loads only after the sources are set. SetOffline leaves
// the load and the DC voltage as they were.
void SetOnline(int source, double volts) {
  for (int phase = 0; phase < 3; ++phase) {
    ElecSourceVoltage[source][phase] = volts;
    ElecSourceFrequency[source][phase] = kAcHz;
  }
  ElecSourceLoad[source] = 0.0;
  ElecSourceOnline[source] = 1;
}

void SetOffline(int source) {
  for (int phase = 0; phase < 3; ++phase) {
    ElecSourceVoltage[source][phase] = 0.0;
    ElecSourceFrequency[source][phase] = 0.0;
  }
  ElecSourceOnline[source] = 0;
}

void SetAcSource(int source, bool online, double volts) {
  if (online) {
    SetOnline(source, volts);
  } else {
    SetOffline(source);
  }
}

// Records a source even on a dead bus. DistributeDcSide relies on this, then sets the powered flag
// itself to get zeroed AC fields with a live DC bus.
void BusUnpowered(int bus, int recordedSource) {
  for (int phase = 0; phase < 3; ++phase) {
    ElecBusVoltage[bus][phase] = 0.0;
    ElecBusFrequency[bus][phase] = 0.0;
  }
  ElecBusDcVoltage[bus] = 0.0;
  ElecBusSource[bus] = recordedSource;
  ElecBusPowered[bus] = 0;
}

// Copies only the AC phases, so the bus keeps whatever DC voltage it already held.
void BusFromSource(int bus, int source) {
  for (int phase = 0; phase < 3; ++phase) {
    ElecBusVoltage[bus][phase] = ElecSourceVoltage[source][phase];
    ElecBusFrequency[bus][phase] = ElecSourceFrequency[source][phase];
  }
  ElecBusSource[bus] = source;
  ElecBusPowered[bus] = 1;
}

// Copies the leader's AC phases, DC voltage, source and powered flag alike.
void BusFollows(int bus, int leader) {
  for (int phase = 0; phase < 3; ++phase) {
    ElecBusVoltage[bus][phase] = ElecBusVoltage[leader][phase];
    ElecBusFrequency[bus][phase] = ElecBusFrequency[leader][phase];
  }
  ElecBusDcVoltage[bus] = ElecBusDcVoltage[leader];
  ElecBusSource[bus] = ElecBusSource[leader];
  ElecBusPowered[bus] = ElecBusPowered[leader];
}

// ---- inputs --------------------------------------------------------------------------------

int32_t NamedVariableId(const char* name) {
  // Registers the name only when the host does not know it yet, so calling this again returns the
  // same id.
  const int32_t id = frame::host::check_named_variable(name);
  return id != -1 ? id : frame::host::register_named_variable(name);
}

// Through the getter taken once from the panels table (PanelService); none answers 0, as
// frame::host::get_named_variable_value does without one.
double NamedValue(sdk::GetNamedVariableValueFn get, int32_t id) {
  return get != nullptr ? get(id) : 0.0;
}

void ReadElecInputs() {
  // Only the simulator's values are read here: each service is taken once.
  const auto get = PanelService<sdk::GetNamedVariableValueFn>(sdk::kSlotGetNamedVariableValue);
  const frame::host::TokenLookup lookup = LookupVarService();
  FarySvetL = static_cast<float>(NamedValue(get, FarySvetLId));
  FarySvetR = static_cast<float>(NamedValue(get, FarySvetRId));
  SvetPolet = static_cast<float>(NamedValue(get, SvetPoletId));
  Token13.RefreshWith(lookup);
  Token619.RefreshWith(lookup);
  Token368.RefreshWith(lookup);
  frame::CheckedTrunc(NamedValue(get, SauStuElecOnId), SauStuElecOn);
}

// ---- sources ---------------------------------------------------------------------------------

void TransformerRectifiers() {
  ElecSourceOnline[kSrcTr1] = SwitchAt(kSwTr1, 0) && Powered(kBusAc1) ? 1 : 0;
  ElecSourceOnline[kSrcTr2] = SwitchAt(kSwTr2, 0) && Powered(kBusAc3) ? 1 : 0;
  Tr3ForTr1 = SwitchAt(kSwTr1, 2) && Powered(kBusAc3) ? 1 : 0;
  Tr3ForTr2 = SwitchAt(kSwTr2, 2) && Powered(kBusAc1) ? 1 : 0;
  ElecSourceOnline[kSrcTr3] = Tr3ForTr1 != 0 || Tr3ForTr2 != 0 ? 1 : 0;
  TrUnitsBothOn = Online(kSrcTr1) && Online(kSrcTr2) ? 1 : 0;
  for (int tr : {kSrcTr1, kSrcTr2, kSrcTr3}) {
    if (Online(tr)) {
      ElecSourceDcVoltage[tr] = kDcVolts;
      ElecSourceLoad[tr] = 0.0;
    }
  }
}

// Rows outside the hum range are ignored; only the running row is played with 1 as its second
// argument.
void PlayHumRow(int row) {
  if (row < kSoundRowHumStart || row > kSoundRowHumStop) return;
  SoundBankPlay(row, row == kSoundRowHumRunning ? 1 : 0, 0);
}

void TransformerRectifierHum() {
  DcFromAc = Online(kSrcTr1) || Online(kSrcTr2) || Online(kSrcTr3) ? 1 : 0;
  // HumStep works on a copy of the globals, and the copy is written back below.
  HumState state{HumDcFromAcLast, HumChangeTime, HumRowPlaying, HumRowNext};
  const HumDecision d = HumStep(state, {DcFromAc, Token604.value(), SimPaused, SimPausedPrevious,
                                        HostStateFlag, HostStateFlagPrevious});
  // A stop row of 0 means nothing was playing, so there is nothing to stop.
  if ((d.action == HumAction::kStop || d.action == HumAction::kStopAndPlay) && d.stopRow != 0) {
    SoundBankStop(d.stopRow);
  }
  if ((d.action == HumAction::kPlay || d.action == HumAction::kStopAndPlay) && d.playRow != 0) {
    PlayHumRow(d.playRow);
  }
  HumDcFromAcLast = state.last;
  HumChangeTime = state.changeTime;
  HumRowPlaying = state.playing;
  HumRowNext = state.next;
}

// The rules read the buses and the battery and TR flags as the previous tick left them.
void ElecUpdateSources() {
  // Built from the TR and battery flags before this tick changes them. Every AC source below needs
  // it to come online.
  AnyDcSource = Online(kSrcTr1) || Online(kSrcTr2) || Tr3ForTr1 != 0 || Tr3ForTr2 != 0 ? 1 : 0;
  for (int b = 0; b < kBatteryCount; ++b) AnyDcSource |= ElecSourceOnline[kSrcBattery1 + b];

  GroundPowerAvailable =
      OnGround != 0 && ParkingBrake >= kParkingBrakeSet && GroundSpeedKmh < kGroundPowerMaxKmh ? 1
                                                                                               : 0;
  // A trip latches from the load of the last distribution (above 138 for the generators, above 130
  // for ground power). It clears only when that source's speed drops below 47 or ground power
  // becomes unavailable. For example, generator 1 at a load of 140 stays offline until its
  // engine's N2 falls under 47.
  for (int n = 0; n < kGeneratorCount; ++n) {
    if (ElecSourceLoad[kSrcGenerator1 + n] > kGeneratorLimit) GeneratorTrip[n] = 1;
  }
  if (ElecSourceLoad[kSrcApuGenerator] > kGeneratorLimit) ApuGeneratorTrip = 1;
  if (ElecSourceLoad[kSrcGroundPower] > kGroundPowerLimit) GroundPowerTrip = 1;
  for (int n = 0; n < kGeneratorCount; ++n) {
    if (*kN2[n] < kOnlineN2) GeneratorTrip[n] = 0;
  }
  if (ApuRpm < kOnlineN2) ApuGeneratorTrip = 0;
  if (GroundPowerAvailable == 0) GroundPowerTrip = 0;

  for (int n = 0; n < kGeneratorCount; ++n) {
    // RestoreHoldRunning keeps a generator online even when its N2 is below 47.
    SetAcSource(kSrcGenerator1 + n,
                (*kN2[n] >= kOnlineN2 || RestoreHoldRunning != 0) && GeneratorTrip[n] == 0 &&
                    AnyDcSource != 0,
                kAcVolts);
  }
  const bool apuOnline = ApuRpm >= kOnlineN2 && ApuState == kApuStateRunning &&
                         ApuGeneratorTrip == 0 && AnyDcSource != 0;
  SetAcSource(kSrcApuGenerator, apuOnline, kAcVolts);
  ApuGeneratorSwitchedOn = apuOnline && SwitchAt(kSwApuGenerator, 0) ? 1 : 0;
  SetAcSource(kSrcGroundPower,
              GroundPowerAvailable != 0 && GroundPowerTrip == 0 && AnyDcSource != 0, kAcVolts);

  // Each transformer takes its own AC bus first, the other one when its own is dead.
  const struct {
    int source, own, other;
  } transformers[] = {{kSrcTransformer1, kBusAc1, kBusAc3}, {kSrcTransformer2, kBusAc3, kBusAc1}};
  for (const auto& t : transformers) {
    if (Powered(t.own) || Powered(t.other)) {
      // Transformers give 36 V at 400 Hz. An offline transformer records the other bus as its
      // feed, so lamps 13 and 14 also light when their transformer is dead and some DC bus is
      // powered.
      SetOnline(t.source, kAc36Volts);
      ElecSourceFeedingBus[t.source] = Powered(t.own) ? t.own : t.other;
    } else {
      SetOffline(t.source);
      ElecSourceFeedingBus[t.source] = t.other;
    }
  }

  TransformerRectifiers();
  TransformerRectifierHum();

  // The battery volts are reset to 27 each tick because ApuStartingLoad may lower batteries 3 and
  // 4 later in the same tick.
  for (int b = 0; b < kBatteryCount; ++b) {
    ElecSourceDcVoltage[kSrcBattery1 + b] = kDcVolts;
    ElecSourceLoad[kSrcBattery1 + b] = 0.0;
    ElecSourceOnline[kSrcBattery1 + b] = BatterySwitchOn[b];
  }

  // Inverter 1 also runs whenever bAGR72Switch is set; inverter 2 also runs when the right 36 V
  // bus was unpowered.
  SetAcSource(kSrcInverter1,
              Powered(kBusDcLeft) && (SwitchAt(kSwInverter1, 0) || bAGR72Switch != 0), kAc36Volts);
  SetAcSource(kSrcInverter2,
              Powered(kBusDcRight) && (SwitchAt(kSwInverter2, 0) || !Powered(kBus36Right)),
              kAc36Volts);
}

// ---- distribution ----------------------------------------------------------------------------

// The loads that do not depend on the buses.
void GatherLoads() {
  DcLoadLeft = DcLoadRight = 0.0;
  AcLoadLeft = kAcBaseLoadLeft;
  AcLoadRight = kAcBaseLoadRight;
  double dc = 0.0;
  for (float landing : {FarySvetL, FarySvetR}) {
    if (landing == -1.0f) dc += 20.0;
    if (landing == 1.0f) dc += 40.0;
  }
  if (SvetPolet == 1.0f) dc += 2.0;
  for (const TokenVar* light : {&Token619, &Token368, &Token13}) {
    if (light->value() > 0.0) dc += 5.0;
  }
  if (QV_PANEL_LIGHT != 0) dc += 5.0;
  if (SauStuElecOn != 0) dc += 55.0;
  DcLoadLeft += dc;
  DcLoadRight += dc;

  for (int pump = 0; pump < 4; ++pump) {
    // Even-numbered feed pumps load the left AC side and odd-numbered ones the right, 8 each.
    if (FeedPumpOutput[pump] > 0.0) (pump % 2 == 0 ? AcLoadLeft : AcLoadRight) += 8.0;
  }
  for (int first : {0, 5, 2, 7, 10}) {
    if (TransferPumpPressure[first] > 0.0) {
      AcLoadLeft += 2.5;
      AcLoadRight += 2.5;
    }
  }
  if (ElectricPumpRunning(3) != 0) AcLoadLeft += 28.0;   // system 3 runs on bus 0
  if (ElectricPumpRunning(2) != 0) AcLoadRight += 28.0;  // system 2 on bus 2
  // These add load only on the tick the slewed value changes, not while it holds steady.
  if (SimToken907Slewed != SimToken907SlewedPrevious && SimToken907Slewed <= 15.0) {
    AcLoadLeft += 6.0;
    AcLoadRight += 6.0;
  }
  if (SimToken783Slewed != SimToken783SlewedPrevious) {
    AcLoadLeft += 13.0;
    AcLoadRight += 13.0;
  }
}

// One DC bus with its own TR, TR 3 in its place and its two batteries; the other side's sources
// decide whether it carries the other side's load too.
struct DcSide {
  int bus;
  int tr;
  const int32_t& tr3For;
  int battery1, battery2;
  double& load;
};

bool HasDcSource(const DcSide& side) {
  return Online(side.tr) || side.tr3For != 0 || Online(side.battery1) || Online(side.battery2);
}

void DistributeDcSide(const DcSide& side, const DcSide& other) {
  // A side whose partner has no DC source of its own also carries the partner's load.
  const double sum = side.load + (HasDcSource(other) ? 0.0 : other.load);
  const int bus = side.bus;
  // A TR comes first: its own TR, otherwise TR3. The TR's load is assigned, while battery loads
  // accumulate. With two batteries the sum is split evenly and the bus takes the higher voltage;
  // for example, a sum of 50 puts 25 on each battery.
  if (Online(side.tr) || side.tr3For != 0) {
    const int tr = Online(side.tr) ? side.tr : kSrcTr3;
    // BusUnpowered zeroes the AC phases and records the source; the next line then marks the DC
    // bus live.
    BusUnpowered(bus, tr);
    ElecBusPowered[bus] = 1;
    ElecBusDcVoltage[bus] = ElecSourceDcVoltage[tr];
    ElecSourceLoad[tr] = sum;
  } else if (Online(side.battery1) || Online(side.battery2)) {
    BusUnpowered(bus, kSrcOnBatteries);
    ElecBusPowered[bus] = 1;
    if (Online(side.battery1) && Online(side.battery2)) {
      ElecBusDcVoltage[bus] =
          std::max(ElecSourceDcVoltage[side.battery1], ElecSourceDcVoltage[side.battery2]);
      ElecSourceLoad[side.battery1] += sum / 2.0;
      ElecSourceLoad[side.battery2] += sum / 2.0;
    } else {
      const int battery = Online(side.battery1) ? side.battery1 : side.battery2;
      ElecBusDcVoltage[bus] = ElecSourceDcVoltage[battery];
      ElecSourceLoad[battery] += sum;
    }
  } else {
    BusUnpowered(bus, kNoSource);
  }
}

void DcBusTie() {
  const int left = kBusDcLeft;
  const int right = kBusDcRight;
  // The tie switch at 0 or the APU master switch ties the buses. A dead bus then takes the live
  // bus's voltage and source. When both are live and exactly one runs on batteries, that one
  // records the other's source.
  if ((SwitchAt(kSwDcBusTie, 0) || ApuMasterSwitchOn != 0) && (Powered(left) || Powered(right))) {
    ElecBusTied[left] = ElecBusTied[right] = 1;
    if (Powered(left) != Powered(right)) {
      const int from = Powered(left) ? left : right;
      const int to = from == left ? right : left;
      ElecBusDcVoltage[to] = ElecBusDcVoltage[from];
      ElecBusSource[to] = ElecBusSource[from];
      ElecBusPowered[to] = 1;
    } else if ((ElecBusSource[left] == kSrcOnBatteries) !=
               (ElecBusSource[right] == kSrcOnBatteries)) {
      if (ElecBusSource[left] == kSrcOnBatteries) {
        ElecBusSource[left] = ElecBusSource[right];
      } else {
        ElecBusSource[right] = ElecBusSource[left];
      }
    }
  } else if (!(ApuRpm > kTieHoldApuRpm && SwitchAt(kSwDcBusTie, 2) && ApuRunning != 0 &&
               SwitchAt(kSwApuGenerator, 2))) {
    ElecBusTied[left] = ElecBusTied[right] = 0;
  }
}

void ApuStartingLoad() {
  // While the APU cranks or starts, both DC buses are shown powered from TR3 at 27 V. The start
  // load is added to both sides, and batteries 3 and 4 carry each side's total at the start
  // voltage. The early return keeps the start flags set.
  if (ApuState == kApuStateCrank || ApuState == kApuStateStart) {
    for (int bus : {kBusDcLeft, kBusDcRight}) {
      ElecBusApuStart[bus] = 1;
      ElecBusSource[bus] = kSrcTr3;
      ElecBusPowered[bus] = 1;
      ElecBusDcVoltage[bus] = kDcVolts;
    }
    const ApuStartLoad start =
        ApuStartLoadAt(ApuStateElapsed, ElecSourceDcVoltage[kSrcBattery1 + 2]);
    DcLoadLeft += start.load;
    DcLoadRight += start.load;
    (Online(kSrcTr1) ? ElecSourceLoad[kSrcTr1] : DcLoadLeft) += 10.0;
    (Online(kSrcTr2) ? ElecSourceLoad[kSrcTr2] : DcLoadRight) += 10.0;
    ElecSourceDcVoltage[kSrcTr3] = start.batteryVolts;
    ElecSourceLoad[kSrcTr3] = (DcLoadLeft + DcLoadRight) / 2.0;
    ElecSourceDcVoltage[kSrcBattery1 + 2] = start.batteryVolts;
    ElecSourceDcVoltage[kSrcBattery1 + 3] = start.batteryVolts;
    ElecSourceLoad[kSrcBattery1 + 2] += DcLoadLeft;
    ElecSourceLoad[kSrcBattery1 + 3] += DcLoadRight;
    return;
  }
  // The start flags stay set for 7.5 s after the APU reached its running state, then clear.
  const bool justRunning =
      ApuRunning != 0 && Token604.value() - ApuRunStartTime < kApuStartMarksSeconds;
  if (!justRunning) ElecBusApuStart[kBusDcLeft] = ElecBusApuStart[kBusDcRight] = 0;
}

// Each side's TR load is moved to the AC side by the voltage ratio; for example, 50 at 27 V adds
// 50 × 27 / 115 ≈ 11.7. TR3 counts only for the side it stands in for.
void DcLoadOnAcSide() {
  const auto converted = [](int tr) {
    return ElecSourceLoad[tr] * ElecSourceDcVoltage[tr] / kAcVolts;
  };
  if (Online(kSrcTr1)) {
    AcLoadLeft += converted(kSrcTr1);
  } else if (Tr3ForTr1 != 0) {
    AcLoadLeft += converted(kSrcTr3);
  }
  if (Online(kSrcTr2)) {
    AcLoadRight += converted(kSrcTr2);
  } else if (Tr3ForTr2 != 0) {
    AcLoadRight += converted(kSrcTr3);
  }
}

void AcBuses() {
  // AcFeedFor picks each AC bus's source and the sources that carry the left and right AC loads.
  // The two follower buses then copy AC buses 1 and 3.
  const AcFeed feed =
      AcFeedFor(GeneratorConnected[0] != 0, GeneratorConnected[1] != 0, GeneratorConnected[2] != 0,
                GroundPowerConnected != 0, ApuGeneratorConnected != 0);
  for (int bus = 0; bus < 3; ++bus) {
    if (feed.bus[bus] == kNoSource) {
      BusUnpowered(bus, kNoSource);
    } else {
      BusFromSource(bus, feed.bus[bus]);
    }
  }
  if (feed.leftLoad != kNoSource) ElecSourceLoad[feed.leftLoad] += AcLoadLeft;
  if (feed.rightLoad != kNoSource) ElecSourceLoad[feed.rightLoad] += AcLoadRight;
  BusFollows(kBusAc1Follower, kBusAc1);
  BusFollows(kBusAc3Follower, kBusAc3);
}

// A 36 V bus on a transformer: with its mode switch at 0 only the other side's transformer, else
// its own first. Unpowered, it keeps the other side's transformer as its record.
void Bus36(int bus, int modeSwitch, int own, int other) {
  if (SwitchAt(modeSwitch, 0)) {
    if (Online(other)) {
      BusFromSource(bus, other);
    } else {
      BusUnpowered(bus, other);
    }
  } else if (Online(own)) {
    BusFromSource(bus, own);
  } else if (Online(other)) {
    BusFromSource(bus, other);
  } else {
    BusUnpowered(bus, other);
  }
}

// The inverter comes first; otherwise the bus copies its 36 V bus, including that bus's source.
void Bus36Inverter(int bus, int inverter, int fallback) {
  if (Online(inverter)) {
    BusFromSource(bus, inverter);
  } else if (Powered(fallback)) {
    BusFollows(bus, fallback);
  } else {
    BusUnpowered(bus, kNoSource);
  }
}

void ElecDistribute() {
  // The order is fixed: DC sides, tie, APU start, then the DC-to-AC conversion that needs the TR
  // loads just set, then the AC buses that add the converted loads, then the 36 V buses.
  for (int s : {0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16}) ElecSourceLoad[s] = 0.0;
  GatherLoads();
  const DcSide left{kBusDcLeft, kSrcTr1, Tr3ForTr1, kSrcBattery1, kSrcBattery1 + 2, DcLoadLeft};
  const DcSide right{kBusDcRight,      kSrcTr2,          Tr3ForTr2,
                     kSrcBattery1 + 1, kSrcBattery1 + 3, DcLoadRight};
  DistributeDcSide(left, right);
  DistributeDcSide(right, left);
  DcBusTie();
  ApuStartingLoad();
  DcLoadOnAcSide();
  AcBuses();
  // Bus 5 normally on transformer 1, bus 6 on transformer 2.
  Bus36(kBus36Left, kSwTransformerModeLeft, kSrcTransformer1, kSrcTransformer2);
  Bus36(kBus36Right, kSwTransformerModeRight, kSrcTransformer2, kSrcTransformer1);
  Bus36Inverter(kBus36Inverter1, kSrcInverter1, kBus36Left);
  Bus36Inverter(kBus36Inverter2, kSrcInverter2, kBus36Right);
  ApuGeneratorLoaded = 0;
  // Only the three main AC buses count toward ApuGeneratorLoaded.
  for (int bus = 0; bus < 3; ++bus) {
    if (Powered(bus) && ElecBusSource[bus] == kSrcApuGenerator) ApuGeneratorLoaded = 1;
  }
  MainDcPower = Powered(kBusDcLeft) || Powered(kBusDcRight) ? 1 : 0;
}

void ElecUpdateLamps() {
  const bool left = Powered(kBusDcLeft);
  const bool right = Powered(kBusDcRight);
  const bool dc = left || right;
  // The APU lamp test lights every lamp, but only while some DC bus is powered.
  if (dc && ApuLampTest != 0) {
    std::fill(std::begin(ElecLamps), std::end(ElecLamps), 1);
    return;
  }
  const auto on = [](bool c) { return c ? 1 : 0; };
  ElecLamps[0] = on(left && Powered(kBus36Left) && ElecBusSource[kBus36Left] == kSrcTransformer2);
  ElecLamps[1] = on(left && Powered(kBus36Right) && ElecBusSource[kBus36Right] == kSrcTransformer1);
  ElecLamps[2] = on(left && !Online(kSrcInverter1));
  ElecLamps[3] = on(right && Online(kSrcInverter2));
  ElecLamps[4] = on(Tr3ForTr1 != 0 || ElecBusApuStart[kBusDcLeft] != 0);
  ElecLamps[5] = on(Tr3ForTr2 != 0 || ElecBusApuStart[kBusDcRight] != 0);
  ElecLamps[6] = on(left && ElecBusSource[kBusDcLeft] == kSrcOnBatteries);
  ElecLamps[7] = on(right && ElecBusSource[kBusDcRight] == kSrcOnBatteries);
  ElecLamps[8] = on(ElecBusTied[kBusDcLeft] != 0 && ElecBusTied[kBusDcRight] != 0);
  for (int n = 0; n < kGeneratorCount; ++n) {
    // A generator's lamp lights when the generator is offline or its switch is at 1, and only with
    // the left DC bus powered.
    ElecLamps[9 + n] = on(left && (!Online(kSrcGenerator1 + n) || SwitchAt(kSwGenerator1 + n, 1)));
  }
  ElecLamps[12] = on(GroundPowerSwitchedOn != 0);
  ElecLamps[13] = on(dc && ElecSourceFeedingBus[kSrcTransformer1] == kBusAc3);
  ElecLamps[14] = on(dc && ElecSourceFeedingBus[kSrcTransformer2] == kBusAc1);
}

}  // namespace

// ---- formulas ----------------------------------------------------------------------------------

AcFeed AcFeedFor(bool g1, bool g2, bool g3, bool groundPower, bool apuGenerator) {
  constexpr int none = kNoSource;
  const int gen1 = kSrcGenerator1, gen2 = kSrcGenerator1 + 1, gen3 = kSrcGenerator1 + 2;
  const int gp = groundPower ? kSrcGroundPower : none;
  const int apu = apuGenerator ? kSrcApuGenerator : none;
  const auto either = [](int first, int second) { return first != kNoSource ? first : second; };
  if (g1 && g2 && g3) return {{gen1, gen2, gen3}, gen1, gen3};
  if (g2 && g3) return {{gen2, gen2, gen3}, gen2, gen3};
  if (g1 && g3) return {{gen1, either(gp, gen1), gen3}, gen1, gen3};
  if (g1 && g2) return {{gen1, gen2, either(gp, gen2)}, gen1, gen2};
  if (g1) return {{gen1, either(gp, apu), either(gp, gen1)}, gen1, gen1};
  if (g2) return {{either(gp, gen2), apu, either(gp, gen2)}, gen2, gen2};
  if (g3) return {{either(gp, gen3), either(gp, apu), gen3}, gen3, gen3};
  if (gp != none && apu != none) return {{apu, apu, gp}, apu, gp};
  if (apu != none) return {{apu, apu, apu}, apu, apu};
  if (gp != none) return {{gp, gp, gp}, gp, gp};
  return {{none, none, none}, none, none};
}

// Returns the load and the battery voltage. For the first 5 s it is 220 at 20 V. It then falls
// linearly at 22 V; at t = 6.5 the load is 220 − 1.5/54 × 140 ≈ 216.1. From 8 s to 32 s it is 60
// at the battery's own voltage, and 0 after that.
ApuStartLoad ApuStartLoadAt(double t, double batteryVolts) {
  if (t <= 5.0) return {220.0, 20.0};
  if (t <= 8.0) return {220.0 - (t - 5.0) / 54.0 * 140.0, 22.0};
  if (t <= 32.0) return {60.0, batteryVolts};
  return {0.0, batteryVolts};
}

// When DC from AC appears, the start row plays, and after 1 s the running row replaces it. When it
// goes, the current row stops and the stop row plays, which is silenced after 2 s. While paused or
// with the host flag at 0, the row still advances but nothing starts, except the stop row. A pause
// or host-flag edge then overrides: stop as it begins, play the current row again as it ends. The
// decision names the old row to stop and the new one to play.
HumDecision HumStep(HumState& state, const HumInputs& in) {
  const bool quiet = in.paused != 0 || in.hostFlag == 0;
  HumAction action = HumAction::kNone;
  if (in.dcFromAc == state.last) {
    if (state.playing == kSoundRowHumStart && in.now - state.changeTime >= kHumStartSeconds) {
      state.next = kSoundRowHumRunning;
      if (!quiet) action = HumAction::kStopAndPlay;
    } else if (state.playing == kSoundRowHumStop && in.now - state.changeTime >= kHumStopSeconds) {
      state.next = 0;
      action = HumAction::kStop;
    }
  } else {
    if (in.dcFromAc != 0) {
      state.next = kSoundRowHumStart;
      if (!quiet) action = HumAction::kPlay;
    } else {
      state.next = kSoundRowHumStop;
      action = HumAction::kStopAndPlay;
    }
    state.changeTime = in.now;
  }
  const bool pauseBegan = in.paused != 0 && in.pausedPrevious == 0;
  const bool hostFlagCleared = in.hostFlag == 0 && in.hostFlagPrevious != 0;
  const bool pauseEnded = in.paused == 0 && in.pausedPrevious != 0;
  const bool hostFlagSet = in.hostFlag != 0 && in.hostFlagPrevious == 0;
  if (pauseBegan || hostFlagCleared) {
    action = HumAction::kStop;
  } else if (in.dcFromAc != 0 &&
             ((pauseEnded && in.hostFlag != 0) || (hostFlagSet && in.paused == 0))) {
    action = HumAction::kPlay;
  }
  const HumDecision decision{action, state.playing, state.next};
  state.playing = state.next;
  state.last = in.dcFromAc;
  return decision;
}

// ---- the system's operations --------------------------------------------------------------------

void ElecInit() {
  // Defaults: generators, TRs and ground power disconnected, all guards closed, lamps dark, every
  // source offline and every bus unpowered with no source.
  GeneratorsConnectedCount = 0;
  for (int i = 0; i < kElecSwitchCount; ++i) {
    ElecSwitchPos[i] = 2;
    ElecSwitchRange[i] = 0;
  }
  for (int i : {kSwTr1, kSwTr2, kSwGenerator1, kSwGenerator1 + 1, kSwGenerator1 + 2}) {
    ElecSwitchPos[i] = ElecSwitchRange[i] = 1;
  }
  const struct {
    int index;
    int32_t range;
  } selectors[] = {{kSwDcVoltmeter, 5},     {kSwDcAmmeterLeft, 3}, {kSwDcAmmeterRight, 3},
                   {kSwVoltmeter36, 8},     {kSwAcMeterSource, 9}, {kSwAcMeterPhase, 2},
                   {kSwAcAmmeterSource, 4}, {kSwAcAmmeterPhase, 2}};
  for (const auto& s : selectors) {
    ElecSwitchPos[s.index] = 0;
    ElecSwitchRange[s.index] = s.range;
  }
  std::fill(std::begin(ElecGuardClosed), std::end(ElecGuardClosed), 1);
  std::fill(std::begin(ElecLamps), std::end(ElecLamps), 0);

  for (int s = 0; s < kElecSourceCount; ++s) {
    SetOffline(s);
    ElecSourceLoad[s] = ElecSourceDcVoltage[s] = 0.0;
    ElecSourceFeedingBus[s] = 0;
  }
  Tr3ForTr1 = Tr3ForTr2 = 0;
  for (int bus = 0; bus < kElecBusCount; ++bus) {
    BusUnpowered(bus, kNoSource);
    ElecBusTied[bus] = ElecBusApuStart[bus] = 0;
  }
  DcFromAc = HumDcFromAcLast = HumRowPlaying = HumRowNext = 0;
  HumChangeTime = 0.0;

  // The named variables' ids, which ReadElecInputs uses on each tick.
  FarySvetLId = NamedVariableId("Fary_svet_L");
  FarySvetRId = NamedVariableId("Fary_svet_R");
  SvetPoletId = NamedVariableId("Svet_polet");
  SauStuElecOnId = NamedVariableId("sau_stu_elec_on");
  for (TokenVar* t : {&Token13, &Token619, &Token368}) t->Init();
  for (TokenVar& t : GeneratorSwitchToken) t.Init();

  std::fill(std::begin(GeneratorConnected), std::end(GeneratorConnected), 0);
  std::fill(std::begin(GeneratorTrip), std::end(GeneratorTrip), 0);
  ApuGeneratorConnected = GroundPowerConnected = GroundPowerSwitchedOn = 0;
  ApuGeneratorTrip = GroundPowerTrip = 0;
}

void ElecUpdate() {
  ReadElecInputs();
  ElecUpdateSources();
  // A generator connects only when it is online and its switch is at 0.
  for (int n = 0; n < kGeneratorCount; ++n) {
    GeneratorConnected[n] = Online(kSrcGenerator1 + n) && SwitchAt(kSwGenerator1 + n, 0) ? 1 : 0;
  }
  // The simulator's own generator switches follow; each key toggles one once.
  const frame::host::TokenLookup lookup = LookupVarService();
  for (int n = 0; n < kGeneratorCount; ++n) {
    int32_t simSwitch = 0;
    // When the simulator's switch differs from the model, one key event toggles it. A token that
    // cannot be read is skipped.
    if (frame::CheckedTrunc(GeneratorSwitchToken[n].RefreshWith(lookup), simSwitch) &&
        simSwitch != GeneratorConnected[n]) {
      frame::host::trigger_key_event(kKeyGeneratorSwitch1 + static_cast<uint32_t>(n), 0);
    }
  }
  GeneratorsConnectedCount = GeneratorConnected[0] + GeneratorConnected[1] + GeneratorConnected[2];
  GroundPowerSwitchedOn = GroundPowerConnected = 0;
  bool batteryOnline = false;
  for (int b = 0; b < kBatteryCount; ++b) batteryOnline |= Online(kSrcBattery1 + b);
  // Ground power connects only with a battery online, its switch at 0 and fewer than two
  // generators and APU generator connected.
  if (Online(kSrcGroundPower) && SwitchAt(kSwGroundPower, 0) && batteryOnline) {
    GroundPowerSwitchedOn = 1;
    // The APU generator as the previous tick connected it.
    if (GeneratorsConnectedCount + ApuGeneratorConnected < 2) GroundPowerConnected = 1;
  }
  // The APU generator connects only while fewer than two engine generators are connected.
  ApuGeneratorConnected =
      GeneratorsConnectedCount < 2 && Online(kSrcApuGenerator) && SwitchAt(kSwApuGenerator, 0) ? 1
                                                                                               : 0;
  ElecDistribute();
  ElecUpdateLamps();
}

// Copies this tick's MainDcPower so the next tick can compare against it.
void ElecLatchPreviousPower() { MainDcPowerPrevious = MainDcPower; }

namespace {

// The saved keys, in the order they are written and read.
struct ElecSavedKey {
  frame::StateKey key;
  int32_t* value;
};
// The panel's switches have three positions, their guards two.
constexpr frame::KeyRange kSwitchPositions = frame::KeyRange::Positions(0, 2);
// Each entry binds a saved key to the switch or guard it restores, with the position range the key
// accepts.
const ElecSavedKey kElecSavedKeys[] = {
    {{"EL_ELECSW_CONNTOTR_LEFT", kSwitchPositions}, &ElecSwitchPos[0]},
    {{"EL_ELECSW_CONNTOTR_RIGHT", kSwitchPositions}, &ElecSwitchPos[1]},
    {{"EL_ELECSW_PTS1", kSwitchPositions}, &ElecSwitchPos[2]},
    {{"EL_ELECSW_PTS2", kSwitchPositions}, &ElecSwitchPos[3]},
    {{"EL_ELECCV_PTS1", frame::kSwitch}, &ElecGuardClosed[0]},
    {{"EL_ELECCV_PTS2", frame::kSwitch}, &ElecGuardClosed[1]},
    {{"EL_ELECSW_BAT1", kSwitchPositions}, &ElecSwitchPos[4]},
    {{"EL_ELECSW_BAT2", kSwitchPositions}, &ElecSwitchPos[5]},
    {{"EL_ELECSW_BAT3", kSwitchPositions}, &ElecSwitchPos[6]},
    {{"EL_ELECSW_BAT4", kSwitchPositions}, &ElecSwitchPos[7]},
    {{"EL_ELECSW_TR1", kSwitchPositions}, &ElecSwitchPos[8]},
    {{"EL_ELECSW_TR2", kSwitchPositions}, &ElecSwitchPos[9]},
    {{"EL_ELECSW_PTS1_2", kSwitchPositions}, &ElecSwitchPos[10]},
    {{"EL_ELECSW_POS125", kSwitchPositions}, &ElecSwitchPos[16]},
    {{"EL_ELECCV_POS125", frame::kSwitch}, &ElecGuardClosed[3]},
    {{"EL_ELECSW_JOIN27", kSwitchPositions}, &ElecSwitchPos[14]},
    {{"EL_ELECCV_JOIN27", frame::kSwitch}, &ElecGuardClosed[2]},
    {{"EL_ELECSW_GEN1", kSwitchPositions}, &ElecSwitchPos[17]},
    {{"EL_ELECSW_GEN2", kSwitchPositions}, &ElecSwitchPos[18]},
    {{"EL_ELECSW_GEN3", kSwitchPositions}, &ElecSwitchPos[19]},
    {{"EL_ELECSW_RAP", kSwitchPositions}, &ElecSwitchPos[24]},
    {{"EL_ELECSW_APUGEN", kSwitchPositions}, &ElecSwitchPos[25]},
};

// Compares addresses, so only pointers into the battery slots of ElecSwitchPos match.
bool IsBatterySwitch(const int32_t* value) {
  return value >= &ElecSwitchPos[kSwBattery1] &&
         value < &ElecSwitchPos[kSwBattery1 + kBatteryCount];
}

}  // namespace

// A null service saves nothing.
void ElecSave(frame::ISaveLoadS* service) {
  if (service == nullptr) return;
  for (const ElecSavedKey& key : kElecSavedKeys) {
    frame::SaveStateKey(service, key.key, *key.value);
  }
}

// Only the positions: no click, no guard rule; each battery switch's flags follow its position.
void ElecLoad(frame::ISaveLoadS* service) {
  if (service == nullptr) return;
  for (const ElecSavedKey& key : kElecSavedKeys) {
    // A restored battery position goes through ElecSetSwitch again, so BatterySwitchOn and
    // AnyBatterySwitchOn match the loaded switches.
    if (frame::RestoreStateKey(service, key.key, *key.value) && IsBatterySwitch(key.value)) {
      ElecSetSwitch(static_cast<int32_t>(key.value - ElecSwitchPos), *key.value);
    }
  }
}

// ---- the switch tables' accessors ----------------------------------------------------------

int32_t ElecSwitchGet(int32_t index) { return Get(ElecSwitchPos, index); }
int32_t ElecSwitchRangeGet(int32_t index) { return Get(ElecSwitchRange, index); }
int32_t ElecGuardGet(int32_t index) { return Get(ElecGuardClosed, index); }

// Returns 0 and changes nothing for an index out of range or a position of -1. A battery switch
// counts as on only at position 0, and AnyBatterySwitchOn is rebuilt from all four batteries.
int32_t ElecSetSwitch(int32_t index, int32_t position) {
  if (Store(ElecSwitchPos, index, position) == 0) return 0;
  if (index >= kSwBattery1 && index < kSwBattery1 + kBatteryCount) {
    BatterySwitchOn[index - kSwBattery1] = position == 0 ? 1 : 0;
    AnyBatterySwitchOn = 0;
    for (int32_t on : BatterySwitchOn) AnyBatterySwitchOn |= on;
  }
  return 1;
}

int32_t ElecSetGuard(int32_t index, int32_t value) {
  if (Store(ElecGuardClosed, index, value) == 0) return 0;
  // Closing a guard (value 1) also passes the switch beneath it to StepSwitch; opening it only
  // stores the flag.
  if (value == 1) StepSwitch(kStepToggle, kSwitchesElectrical, kGuardedSwitch[index], kStepUp);
  return 1;
}

int32_t TrUnitsBothOnGet() { return TrUnitsBothOn; }

}  // namespace engsystems
