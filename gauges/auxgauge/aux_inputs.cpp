#include "aux_inputs.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "frame/host.h"
#include "frame/probe.h"

namespace auxgauge {

AuxSnapshot AuxSnap;
VK_PROBE(AuxSnap.speedKmh);
VK_PROBE(AuxSnap.engine);
VK_PROBE(AuxSnap.outsideAirC);
VK_PROBE(AuxSnap.staticPressure);
VK_PROBE(AuxSnap.clockMinute);
VK_PROBE(AuxSnap.transponderCode);
VK_PROBE(AuxSnap.fuelGallons);
VK_PROBE(AuxSnap.onGround);
VK_PROBE(AuxSnap.brakes);
VK_PROBE(AuxSnap.coolingSelector);
VK_PROBE(AuxSnap.reverser);
VK_PROBE(AuxSnap.headingDeg);
double AuxSlotHeld[frame::xchg::kSlotCount] = {};
VK_PROBE(AuxSlotHeld);

namespace {

// The slots a step reads, read together at its start: one test of their guards instead of one
// for each read.
namespace x = frame::xchg;
constexpr int kStepSlots[] = {
    x::XchgRadioAltimeter1Power, x::XchgSirenSwitch,      x::XchgLightingMode,
    x::XchgFireSirenInhibit,     x::XchgEngine1FuelValve, x::XchgEngine2FuelValve,
    x::XchgEngine3FuelValve,     x::XchgDcPower,          x::XchgBus6Powered,
    x::XchgBus5Powered,          x::XchgBus2Powered,      x::XchgBus0Powered};
// This step's readings of kStepSlots, in that order (-1.0: refused).
double StepReadings[std::size(kStepSlots)] = {};

// Where each slot's reading stands in StepReadings (its first place in kStepSlots), -1 for a slot
// the step does not read together; laid out when the module is built.
constexpr auto kStepPlace = [] {
  std::array<int8_t, frame::xchg::kSlotCount> place{};
  place.fill(-1);
  for (std::size_t i = std::size(kStepSlots); i-- > 0;) {
    place[static_cast<std::size_t>(kStepSlots[i])] = static_cast<int8_t>(i);
  }
  return place;
}();
static_assert(std::size(kStepSlots) <= 127);

// The reading of `slot` in this step: taken at the step's start for the step's slots, now for
// any other.
double StepReading(int slot) {
  if (slot >= 0 && slot < frame::xchg::kSlotCount) {
    const int place = kStepPlace[static_cast<std::size_t>(slot)];
    if (place >= 0) return StepReadings[place];
  }
  return AuxExchangerClient().ReadSlot(slot);
}

constexpr uint32_t kHeadingVar = 54;
constexpr int32_t kHeadingUnits = 63;

// The snapshot's tokens, and their records, kept from tick to tick so that each keeps the last
// finite value it read (frame::host::KeepFiniteToken): a value that is no number at a touchdown
// or a first braking is taken as the one before it.
enum SnapshotToken : std::size_t {
  kSpeed,           // 832
  kEngine1,         // 625
  kEngine2,         // 644
  kEngine3,         // 663
  kOutsideAir,      // 341
  kStaticPressure,  // 342
  kClockMinute,     // 4
  kTransponder,     // 38
  kFuel,            // 386
  kOnGround,        // 60
  kBrakes,          // 322
  kCooling,         // 333
  kReverser1,       // 641
  kReverser2,       // 679
};
sdk::MODULE_VAR SnapshotVars[] = {
    {832, nullptr, 0, 0.0, 0.0}, {625, nullptr, 0, 0.0, 0.0}, {644, nullptr, 0, 0.0, 0.0},
    {663, nullptr, 0, 0.0, 0.0}, {341, nullptr, 0, 0.0, 0.0}, {342, nullptr, 0, 0.0, 0.0},
    {4, nullptr, 0, 0.0, 0.0},   {38, nullptr, 0, 0.0, 0.0},  {386, nullptr, 0, 0.0, 0.0},
    {60, nullptr, 0, 0.0, 0.0},  {322, nullptr, 0, 0.0, 0.0}, {333, nullptr, 0, 0.0, 0.0},
    {641, nullptr, 0, 0.0, 0.0}, {679, nullptr, 0, 0.0, 0.0},
};
static_assert(std::size(SnapshotVars) == kReverser2 + 1);

// The value of the snapshot's record `n` through `lookup` (the tick's lookup service); as it was
// when the host gave none.
double Token(frame::host::TokenLookup lookup, SnapshotToken n) {
  sdk::MODULE_VAR& var = SnapshotVars[n];
  lookup(&var);
  return var.var_value;
}

}  // namespace

void AuxTakeSnapshot() {
  AuxSnapshot& s = AuxSnap;
  // One lookup service for the snapshot's fourteen tokens, taken from the panels table now.
  const auto lookup = frame::host::LookupService();
  s.speedKmh = Token(lookup, kSpeed) * 3.6;
  s.engine[0] = Token(lookup, kEngine1);
  s.engine[1] = Token(lookup, kEngine2);
  s.engine[2] = Token(lookup, kEngine3);
  s.outsideAirC = Token(lookup, kOutsideAir);
  s.staticPressure = Token(lookup, kStaticPressure);
  s.clockMinute = Token(lookup, kClockMinute);
  s.transponderCode = Token(lookup, kTransponder);
  s.fuelGallons = Token(lookup, kFuel);
  s.onGround = Token(lookup, kOnGround) > 0.0 ? 1 : 0;
  s.brakes = Token(lookup, kBrakes) > 0.0 ? 1 : 0;
  s.coolingSelector = Token(lookup, kCooling);
  s.reverser[0] = Token(lookup, kReverser1);
  s.reverser[1] = Token(lookup, kReverser2);
  s.headingDeg = frame::host::aircraft_varget(kHeadingVar, kHeadingUnits, 0);
  AuxExchangerClient().ReadSlots(kStepSlots, std::size(kStepSlots), StepReadings);
}

int RunningEngines(const AuxSnapshot& snapshot) {
  int running = 0;
  for (double value : snapshot.engine) running += value > 50.0 ? 1 : 0;
  return running;
}

double FuelKg(const AuxSnapshot& snapshot) { return snapshot.fuelGallons * 6.69 * 0.45; }

double HeldReading(double reading, double previous) {
  if (reading == frame::kExchangerBusy || !std::isfinite(reading)) return previous;
  return reading;
}

double HeldSlot(int slot) {
  if (slot < 0 || slot >= frame::xchg::kSlotCount) return 0.0;
  double& held = AuxSlotHeld[slot];
  held = HeldReading(StepReading(slot), held);
  return held;
}

double PlainSlot(int slot) { return StepReading(slot); }

}  // namespace auxgauge
