/*
 * Models the AGR-72 standby attitude indicator, whose indicated pitch and bank are the true
 * attitude plus a stored deviation. Agr72Step runs once a tick and keeps that sum; the element
 * callbacks only draw the results. While unpowered, the indication holds still, so the deviation
 * grows as the aircraft moves. With power, fast and slow erection work the deviation back. The
 * mouse functions only change shared state that the step and callbacks read: the erection rate,
 * the knob offset and the power switch.
 */
#include "cockpit/agr72.h"

#include <algorithm>
#include <cmath>

#include "electrical.h"
#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "sim_inputs.h"
#include "sound_bank.h"

namespace engsystems {

int32_t bAGR72Switch = 0;
VK_PROBE(bAGR72Switch);
double fAGR72Pitch = 0.0;
VK_PROBE(fAGR72Pitch);
double fAGR72Bank = 0.0;
VK_PROBE(fAGR72Bank);
double fAGR72PitchDeviation = 0.0;
VK_PROBE(fAGR72PitchDeviation);
double fAGR72BankDeviation = 0.0;
VK_PROBE(fAGR72BankDeviation);
// Starts at 1, so the flag shows from load until a powered step finds both deviations within the
// flag limit.
int32_t Agr72Flag = 1;
VK_PROBE(Agr72Flag);
// Only the cage button changes this, and Agr72Step passes it to the fast erection.
double Agr72ErectionRate = kAgr72FastRate;
VK_PROBE(Agr72ErectionRate);
double Agr72PitchKnob = 0.0;
VK_PROBE(Agr72PitchKnob);

namespace {

constexpr uint32_t kBmpAgrHorizon = 0x7401;
constexpr uint32_t kBmpAgrPointer = 0x7402;
constexpr uint32_t kBmpAgrFlag = 0x7403;
constexpr uint32_t kBmpAgrSwitch = 0x7410;
// Fast erection stops once a deviation's size is no more than the attitude's size plus this
// margin.
constexpr double kFastMargin = 0.5;

bool Within(double value, double limit) { return value >= -limit && value <= limit; }

// ---- element callbacks ----------------------------------------------------------------------

// The horizon moves 2 pixels a degree of indicated pitch less the knob's offset.
double HorizonShift(sdk::ElementHeader*) { return 2.0 * (Agr72PitchKnob - fAGR72Pitch); }
double HorizonTurn(sdk::ElementHeader*) { return fAGR72Bank; }
double BankPointer(sdk::ElementHeader*) { return fAGR72Bank; }
// Picture 0 while the flag is set, picture 1 once it clears.
double FlagImage(sdk::ElementHeader*) { return Agr72Flag != 0 ? 0.0 : 1.0; }
double SwitchImage(sdk::ElementHeader*) { return bAGR72Switch == 1 ? 1.0 : 0.0; }

// ---- mouse functions ----------------------------------------------------------------------------

int32_t CageMouse(sdk::PixPoint*, uint32_t flags) {
  // Press and repeat give the caged rate. Release and leave also reach this area and restore the
  // fast rate, so caging ends when the button is let go or the pointer slides off.
  const bool held = (flags & (sdk::kMouseLeftSingle | sdk::kMouseDownRepeat)) != 0;
  Agr72ErectionRate = held ? kAgr72CagedRate : kAgr72FastRate;
  return 0;
}

template <int Direction>
int32_t KnobMouse(sdk::PixPoint*, uint32_t) {
  // Each call moves the knob one step and clamps it to ±kAgr72KnobLimit, so at 10.0 another
  // increase stays at 10.0.
  Agr72PitchKnob =
      std::clamp(Agr72PitchKnob + Direction * kAgr72KnobStep, -kAgr72KnobLimit, kAgr72KnobLimit);
  return 0;
}

int32_t SwitchMouse(sdk::PixPoint*, uint32_t) {
  bAGR72Switch = bAGR72Switch == 1 ? 0 : 1;
  SoundBankPlay(kSoundRowSwitch, 0, 0);
  return 0;
}

constexpr uint32_t kHeld = sdk::kMouseLeftSingle | sdk::kMouseDownRepeat;

}  // namespace

// Moves the deviation by rate towards -attitude, that is towards an indication of zero, while its
// size exceeds the attitude's by more than kFastMargin. With pitch 2 and rate 0.15, a deviation of
// 10 becomes 9.85, -10 becomes -9.85, and 2.3 is returned unchanged, since 2.3 is not above 2.5.
double Agr72FastErection(double deviation, double attitude, double rate) {
  if (!(std::fabs(deviation) > std::fabs(attitude) + kFastMargin)) return deviation;
  return deviation >= -attitude ? deviation - rate : deviation + rate;
}

// The two tests are separate, so 1.0 becomes 0.97, -1.0 becomes -0.97, and 0 stays 0.
double Agr72SlowErection(double deviation) {
  if (deviation > 0.0) deviation -= kAgr72SlowRate;
  if (deviation < 0.0) deviation += kAgr72SlowRate;
  return deviation;
}

void Agr72Step() {
  // The wrap is written back into SimBank itself, so 350 becomes -10.
  if (SimBank > 180.0) SimBank -= 360.0;
  const double pitch = SimPitch;
  const double bank = SimBank;
  const bool powered = bAGR72Switch != 0 && ElecBusPowered[kBus36Inverter1] != 0;
  if (!powered) {
    Agr72Flag = 1;
    // Recomputing the deviation from the held indication keeps fAGR72Pitch frozen. For example, an
    // indicated 5 with the aircraft at 8 stores -3.
    fAGR72PitchDeviation = fAGR72Pitch - pitch;
    fAGR72BankDeviation = fAGR72Bank - bank;
    return;
  }
  // The flag is judged on the deviations left by the previous tick, before this tick's erection.
  Agr72Flag =
      Within(fAGR72PitchDeviation, kAgr72FlagLimit) && Within(fAGR72BankDeviation, kAgr72FlagLimit)
          ? 0
          : 1;
  if (Agr72Flag != 0) {
    fAGR72PitchDeviation = Agr72FastErection(fAGR72PitchDeviation, pitch, Agr72ErectionRate);
    fAGR72BankDeviation = Agr72FastErection(fAGR72BankDeviation, bank, Agr72ErectionRate);
  }
  // Slow erection needs the aircraft itself within the flag limit in both axes, and it can follow
  // a fast step in the same tick.
  if (Within(pitch, kAgr72FlagLimit) && Within(bank, kAgr72FlagLimit)) {
    fAGR72PitchDeviation = Agr72SlowErection(fAGR72PitchDeviation);
    fAGR72BankDeviation = Agr72SlowErection(fAGR72BankDeviation);
  }
  fAGR72Pitch = pitch + fAGR72PitchDeviation;
  fAGR72Bank = bank + fAGR72BankDeviation;
}

// Built once on the first call, with the same header returned after that. The three mouse areas
// are the cage button and the knob's decreasing and increasing halves.
sdk::GaugeHeader* Agr72Gauge() {
  static frame::Gauge gauge({
      .name = "LS_AGR_72",
      .sizeMm = 100,
      .elements =
          {
              {.kind = sdk::kElementSprite,
               .bitmap = kBmpAgrHorizon,
               .x = 100,
               .y = 100,
               .pivotX = 100,
               .pivotY = 100,
               .callback = frame::Shielded<HorizonShift>,
               .callbackAngle = frame::Shielded<HorizonTurn>},
              {.kind = sdk::kElementNeedle,
               .bitmap = kBmpAgrPointer,
               .x = 100,
               .y = 100,
               .pivotX = 3,
               .pivotY = 90,
               .callback = frame::Shielded<BankPointer>,
               .maxDegreesPerTick = 30.0},
              {.kind = sdk::kElementIcon,
               .bitmap = kBmpAgrFlag,
               .x = 40,
               .y = 60,
               .callback = frame::Shielded<FlagImage>,
               .pictures = 2},
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(15, 186, 20, 20, sdk::kCursorHand,
                                kHeld | sdk::kMouseLeftRelease | sdk::kMouseLeave,
                                frame::Shielded<CageMouse>),
              frame::MouseChild(163, 186, 15, 20, sdk::kCursorUpArrow, kHeld,
                                frame::Shielded<KnobMouse<-1>>),
              frame::MouseChild(178, 186, 15, 20, sdk::kCursorDownArrow, kHeld,
                                frame::Shielded<KnobMouse<1>>),
              frame::MouseParentEnd(),
          },
  });
  return gauge.header();
}

sdk::GaugeHeader* Agr72SwitchGauge() {
  static frame::Gauge gauge({
      .name = "LS_AGR_72_Switch",
      .sizeMm = 100,
      .elements = {{.kind = sdk::kElementIcon,
                    .bitmap = kBmpAgrSwitch,
                    .callback = frame::Shielded<SwitchImage>,
                    .pictures = 2}},
      .mouse = {frame::MouseParent(0, 0, 34, 100), frame::MouseTooltip("AGR-72 switch"),
                frame::MouseChild(0, 0, 34, 100, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                  frame::Shielded<SwitchMouse>),
                frame::MouseParentEnd()},
  });
  return gauge.header();
}

}  // namespace engsystems
