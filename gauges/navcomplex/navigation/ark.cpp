/*
 * Simulates two automatic direction finders. Each is an `Ark` record of references to its saved
 * panel globals and its published outputs. `ArkUpdate` runs once per tick in a fixed order: it
 * sets power for both receivers, then reads the simulator's bearing, frequency words and signal
 * for ADF 1 and 2. Next it reworks each panel's channel forms when its wheels changed and sends
 * the tuning key while the simulator holds another frequency. Last it steps each powered needle
 * and copies it out. The panel gauges are templates over `Ark1` or `Ark2` that only change the
 * mode, wheels, channel switch and loop button, which the next `ArkUpdate` picks up.
 */
#include "ark.h"

#include <cmath>

#include "cockpit_vars.h"
#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "tick_tokens.h"

namespace navcomplex {

// Saved panel state comes first: mode, channel switch and the four wheels of each channel, whose
// start values give the channels named beside their declarations. Then come the loop buttons, the
// two working forms of each channel and the per-receiver outputs.
int8_t SORB_ark_1_vkl = 0;
VK_PROBE(SORB_ark_1_vkl);
int8_t SORB_ark_2_vkl = 0;
VK_PROBE(SORB_ark_2_vkl);
int32_t SORB_t_ark_1_key = 0;
VK_PROBE(SORB_t_ark_1_key);
int32_t SORB_t_ark_2_key = 0;
VK_PROBE(SORB_t_ark_2_key);
int8_t two_ark_1_pult_left_dig_s = 4;
VK_PROBE(two_ark_1_pult_left_dig_s);
int8_t two_ark_1_pult_left_dig_d = 1;
VK_PROBE(two_ark_1_pult_left_dig_d);
int8_t two_ark_1_pult_left_dig_0 = 40;
VK_PROBE(two_ark_1_pult_left_dig_0);
int8_t two_ark_1_pult_left_dig_dr = 0;
VK_PROBE(two_ark_1_pult_left_dig_dr);
int8_t two_ark_1_pult_right_dig_s = 2;
VK_PROBE(two_ark_1_pult_right_dig_s);
int8_t two_ark_1_pult_right_dig_d = 0;
VK_PROBE(two_ark_1_pult_right_dig_d);
int8_t two_ark_1_pult_right_dig_0 = 0;
VK_PROBE(two_ark_1_pult_right_dig_0);
int8_t two_ark_1_pult_right_dig_dr = 0;
VK_PROBE(two_ark_1_pult_right_dig_dr);
int8_t two_ark_2_pult_left_dig_s = 3;
VK_PROBE(two_ark_2_pult_left_dig_s);
int8_t two_ark_2_pult_left_dig_d = 6;
VK_PROBE(two_ark_2_pult_left_dig_d);
int8_t two_ark_2_pult_left_dig_0 = 80;
VK_PROBE(two_ark_2_pult_left_dig_0);
int8_t two_ark_2_pult_left_dig_dr = 0;
VK_PROBE(two_ark_2_pult_left_dig_dr);
int8_t two_ark_2_pult_right_dig_s = 4;
VK_PROBE(two_ark_2_pult_right_dig_s);
int8_t two_ark_2_pult_right_dig_d = 1;
VK_PROBE(two_ark_2_pult_right_dig_d);
int8_t two_ark_2_pult_right_dig_0 = 0;
VK_PROBE(two_ark_2_pult_right_dig_0);
int8_t two_ark_2_pult_right_dig_dr = 0;
VK_PROBE(two_ark_2_pult_right_dig_dr);
int32_t Ark1LoopButton = 0;
VK_PROBE(Ark1LoopButton);
int32_t Ark2LoopButton = 0;
VK_PROBE(Ark2LoopButton);
int32_t Ark1ChannelDecimal[2] = {};
VK_PROBE(Ark1ChannelDecimal);
int32_t Ark2ChannelDecimal[2] = {};
VK_PROBE(Ark2ChannelDecimal);
uint32_t Ark1ChannelBcd[2] = {};
VK_PROBE(Ark1ChannelBcd);
uint32_t Ark2ChannelBcd[2] = {};
VK_PROBE(Ark2ChannelBcd);
int32_t Adf1HostFrequencyWord = 0;
VK_PROBE(Adf1HostFrequencyWord);
int32_t Adf1HostFrequencyExt = 0;
VK_PROBE(Adf1HostFrequencyExt);
int32_t Adf2HostFrequencyWord = 0;
VK_PROBE(Adf2HostFrequencyWord);
int32_t Adf2HostFrequencyExt = 0;
VK_PROBE(Adf2HostFrequencyExt);
double Adf1Signal = 0.0;
VK_PROBE(Adf1Signal);
double Adf2Signal = 0.0;
VK_PROBE(Adf2Signal);
// Shared by both receivers: in a tick, either receiver's wander and oscillation read these same
// two values.
double ArkSimSeconds = 0.0;
VK_PROBE(ArkSimSeconds);
int64_t ArkTick = 0;
VK_PROBE(ArkTick);
// The working angle that `AdfNeedleStep` advances; `Adf1Needle` and `Adf2Needle` take it only at
// the end of `ArkUpdate`.
double Adf1NeedleState = 0.0;
VK_PROBE(Adf1NeedleState);
double Adf2NeedleState = 0.0;
VK_PROBE(Adf2NeedleState);
int32_t Adf1Powered = 0;
VK_PROBE(Adf1Powered);
int32_t Adf2Powered = 0;
VK_PROBE(Adf2Powered);
double Adf1Bearing = 0.0;
VK_PROBE(Adf1Bearing);
double Adf2Bearing = 0.0;
VK_PROBE(Adf2Bearing);
int32_t Adf1HostFrequency = 0;
VK_PROBE(Adf1HostFrequency);
int32_t Adf2HostFrequency = 0;
VK_PROBE(Adf2HostFrequency);
int32_t Adf1PanelFrequency = 0;
VK_PROBE(Adf1PanelFrequency);
int32_t Adf2PanelFrequency = 0;
VK_PROBE(Adf2PanelFrequency);
double Adf1Needle = 0.0;
VK_PROBE(Adf1Needle);
double Adf2Needle = 0.0;
VK_PROBE(Adf2Needle);
int32_t Adf1LoopNull = 0;
VK_PROBE(Adf1LoopNull);
int32_t Adf2LoopNull = 0;
VK_PROBE(Adf2LoopNull);

// ---- formulas -----------------------------------------------------------------------------------

namespace {

// The digits of a channel: T and H of the hundreds wheel, tens, U and t of the units wheel.
struct ChannelDigits {
  int t10, h, tens, u, t;
};

// Splits the wheels into five digits. Units carries both the units digit and the tenths: units 40
// gives u 4 and t 0, units 95 gives u 9 and t 5, and hundreds 16 gives t10 1 and h 6. No range is
// checked; the wheel steppers keep the inputs in 1..16, 0..9 and 0..95.
ChannelDigits Digits(int hundreds, int tens, int units) {
  const int t = units % 10;
  return {hundreds / 10, hundreds % 10, tens, (units - t) / 10, t};
}

}  // namespace

// Example: wheels 4, 1, 40 give 0*10000 + 4*1000 + 1*100 + 4*10 + 0 = 4140, that is 414.0 kHz;
// wheels 16, 9, 95 give 16995.
int32_t ArkDecimalFrequency(int hundreds, int tens, int units) {
  const ChannelDigits d = Digits(hundreds, tens, units);
  return d.t10 * 10000 + d.h * 1000 + d.tens * 100 + d.u * 10 + d.t;
}

// Packs the same five digits one per nibble, from bit 28 down to bit 12, leaving bits 0..11 zero;
// wheels 4, 1, 40 give 0x04140000. The 0xF mask keeps a wider value from spilling into the next
// digit.
uint32_t ArkBcd32Frequency(int hundreds, int tens, int units) {
  const ChannelDigits d = Digits(hundreds, tens, units);
  const auto nibble = [](int v, int shift) { return (static_cast<uint32_t>(v) & 0xFu) << shift; };
  return nibble(d.t10, 28) | nibble(d.h, 24) | nibble(d.tens, 20) | nibble(d.u, 16) |
         nibble(d.t, 12);
}

// `word / 256` takes the whole high byte as one number for the thousands, and the two nibbles of
// the low byte give hundreds and tens. The extension's high byte gives the ten-thousands and its
// low byte the tenths. Example: word 0x0414 with extension 0 gives 4*1000 + 1*100 + 4*10 + 0 =
// 4140, the same as `ArkDecimalFrequency(4, 1, 40)`, which `TunePanel` compares it with.
int32_t AdfHostDecimalFrequency(int32_t word, int32_t extension) {
  return (extension / 256) * 10000 + (word / 256) * 1000 + ((word % 256) / 16) * 100 +
         (word % 16) * 10 + extension % 256;
}

// Overshooting returns the far end rather than a modulus, so the +1 and -1 steps the panel sends
// go round the ring: 16 + 1 gives 1 and 1 - 1 gives 16.
int ArkHundredsStep(int hundreds, int step) {
  const int next = hundreds + step;
  if (next < 1) return 16;
  if (next > 16) return 1;
  return next;
}

int ArkTensStep(int tens, int step) {
  const int next = tens + step;
  if (next < 0) return 9;
  if (next > 9) return 0;
  return next;
}

// One step is five units: 95 + 5 wraps to 0 and 0 - 5 to 95, so a units value that starts as a
// multiple of 5 stays one.
int ArkUnitsStep(int units, int step) {
  const int next = units + step * 5;
  if (next < 0) return 95;
  if (next > 95) return 0;
  return next;
}

// The per-tick increment added to the needle when there is no station: four sines whose periods
// are counted in ticks. Its size is at most 0.5 * (1.05*0.5 + 1.05*0.8 + 0.3 + 0.3), about 0.98,
// so the needle drifts under a degree a tick. Receiver 2 uses other periods, so the two needles do
// not move alike.
double ArkWander(int receiver, int64_t k) {
  const double x = static_cast<double>(k);
  if (receiver == 1) {
    return 0.5 * ((std::sin(x / 5.0) + 0.05) * 0.5 + (std::sin(x / 23.0) - 0.05) * 0.8 +
                  std::sin(x / 111.0) * 0.3 + std::sin(x / 166.0) * 0.3);
  }
  return 0.5 * ((std::sin(x / 6.0) + 0.05) * 0.5 + (std::sin(x / 15.0) - 0.05) * 0.8 +
                std::sin(x / 132.0) * 0.3 + std::sin(x / 178.0) * 0.3);
}

// Two sines of nearby frequencies in simulation seconds, so they beat. The sum lies in -2..2 and
// `AdfNeedleStep` halves it, so the needle swings at most one degree either side of the bearing.
double ArkOscillation(int receiver, double t) {
  if (receiver == 1) return std::sin(2.0 * t) + std::sin(2.91 * t);
  return std::sin(2.05 * t) + std::sin(2.96 * t);
}

// A `d1` above 350 catches the wrap at north: needle 355 and bearing 3 give `d1` 352, so the loop
// is on station. The reciprocal is taken modulo 360, so bearing 270 checks against 90.
bool ArkLoopOnStation(double needle, double bearing) {
  const double d1 = std::fabs(needle - bearing);
  const double d2 = std::fabs(needle - std::fmod(bearing + 180.0, 360.0));
  return d1 < 10.0 || d1 > 350.0 || d2 < 10.0 || d2 > 350.0;
}

// In compass mode a held loop button turns the needle one degree a tick, wrapped at 360.
// Otherwise, with signal at or below 1, the wander is added unwrapped, and with more signal the
// needle sits on the bearing plus half the oscillation. Compass and antenna modes clear the loop
// flag. Loop mode turns only while the button is held and sets the flag from `ArkLoopOnStation`.
// Any other mode returns `now` unchanged.
AdfStep AdfNeedleStep(int mode, AdfStep now, double bearing, double signal, bool loopHeld,
                      double wander, double oscillation) {
  AdfStep next = now;
  switch (mode) {
    case 1:  // compass
      if (loopHeld) {
        next.needle = std::fmod(now.needle + 1.0, 360.0);
      } else if (signal <= 1.0) {
        next.needle = now.needle + wander;
      } else {
        next.needle = bearing + 0.5 * oscillation;
      }
      next.loopNull = 0;
      break;
    case 2:  // antenna: the needle stays
      next.loopNull = 0;
      break;
    case 3:  // loop
      next.needle = std::fmod(loopHeld ? now.needle + 1.0 : now.needle, 360.0);
      next.loopNull = ArkLoopOnStation(next.needle, bearing) ? 1 : 0;
      break;
    default:
      break;
  }
  return next;
}

// ---- the receivers ------------------------------------------------------------------------------

namespace {

constexpr double kDegreesPerRadian = 57.29578;

// Token 1 feeds the wander and token 604 the oscillation; `ArkUpdate` reads both each tick.
sdk::MODULE_VAR TickVar = {1, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR SimSecondsVar = {604, nullptr, 0, 0.0, 0.0};

// References into one channel's saved wheel globals, so the panel callbacks and `TunePanel` change
// the saved values themselves.
struct ArkChannel {
  int8_t& hundreds;
  int8_t& tens;
  int8_t& units;
  int8_t& tenths;
};

// One direction finder: its panel's state and its receiver's.
struct Ark {
  int receiver;  // 1 or 2: the simulator's ADF index
  // Key event sent with the working channel's BCD word while the simulator's frequency differs
  // from the panel's.
  uint32_t tuneKey;
  // The bus this receiver needs besides DC power.
  const int32_t& bus;
  int8_t& mode;
  int32_t& channelKey;
  ArkChannel channel[2];  // left, right
  int32_t& loopButton;
  int32_t (&decimal)[2];
  uint32_t (&bcd)[2];
  int32_t& powered;
  double& bearing;
  int32_t& hostWord;
  int32_t& hostExt;
  double& signal;
  int32_t& hostFrequency;
  int32_t& panelFrequency;
  double& needleState;
  double& needle;
  int32_t& loopNull;
  // The wheels (hundreds, tens, units of both channels) the tenths, decimal and BCD forms were
  // last worked from: wheels nobody turned give the same forms, kept here beside the globals.
  uint64_t tunedWheels = 0;
  // False until the first `TunePanel`, so the forms are worked out once even if the wheels pack to
  // the initial `tunedWheels` of 0.
  bool tuned = false;
  // The tenths digit each channel's units wheel gave at the last tuning; it is written back to the
  // `dr` globals every tick.
  int8_t tunedTenths[2] = {};
};

// Receiver 1: ADF index 1, bus 7 and the panel 1 globals.
Ark Ark1{1,
         0x103AF,
         InBus7Powered,
         SORB_ark_1_vkl,
         SORB_t_ark_1_key,
         {{two_ark_1_pult_left_dig_s, two_ark_1_pult_left_dig_d, two_ark_1_pult_left_dig_0,
           two_ark_1_pult_left_dig_dr},
          {two_ark_1_pult_right_dig_s, two_ark_1_pult_right_dig_d, two_ark_1_pult_right_dig_0,
           two_ark_1_pult_right_dig_dr}},
         Ark1LoopButton,
         Ark1ChannelDecimal,
         Ark1ChannelBcd,
         Adf1Powered,
         Adf1Bearing,
         Adf1HostFrequencyWord,
         Adf1HostFrequencyExt,
         Adf1Signal,
         Adf1HostFrequency,
         Adf1PanelFrequency,
         Adf1NeedleState,
         Adf1Needle,
         Adf1LoopNull};

// Receiver 2: ADF index 2, bus 5 and the panel 2 globals.
Ark Ark2{2,
         0x103FC,
         InBus5Powered,
         SORB_ark_2_vkl,
         SORB_t_ark_2_key,
         {{two_ark_2_pult_left_dig_s, two_ark_2_pult_left_dig_d, two_ark_2_pult_left_dig_0,
           two_ark_2_pult_left_dig_dr},
          {two_ark_2_pult_right_dig_s, two_ark_2_pult_right_dig_d, two_ark_2_pult_right_dig_0,
           two_ark_2_pult_right_dig_dr}},
         Ark2LoopButton,
         Ark2ChannelDecimal,
         Ark2ChannelBcd,
         Adf2Powered,
         Adf2Bearing,
         Adf2HostFrequencyWord,
         Adf2HostFrequencyExt,
         Adf2Signal,
         Adf2HostFrequency,
         Adf2PanelFrequency,
         Adf2NeedleState,
         Adf2Needle,
         Adf2LoopNull};

// Unit enums looked up by name each tick and shared by both `ReadReceiver` calls.
struct Units {
  int32_t radian, bcd16, number;
};

// `varget` is the simulator's getter taken once for both receivers this tick; none (a slot the
// host left empty) reads every variable as 0, as the wrapper would.
void ReadReceiver(Ark& a, const Units& units, sdk::AircraftVargetFn varget) {
  const auto index = static_cast<uint32_t>(a.receiver);
  const auto get = [varget, index](uint32_t simvar, int32_t unit) {
    return varget != nullptr ? varget(simvar, unit, index) : 0.0;
  };
  const double bearing = get(486, units.radian) * kDegreesPerRadian;
  // `fmod` keeps the sign, so a negative angle is lifted by 360: -0.5 rad gives about -28.6
  // degrees, then 331.4.
  a.bearing = std::fmod(bearing, 360.0);
  if (a.bearing < 0.0) a.bearing += 360.0;
  // Each word holds four BCD digits: a value outside 16 bits is refused like one that is not a
  // number, and the last good word stays.
  uint16_t word = 0;
  if (frame::CheckedTrunc(get(480, units.bcd16), word)) {
    a.hostWord = word;
  }
  if (frame::CheckedTrunc(get(481, units.bcd16), word)) {
    a.hostExt = word;
  }
  // The signal is taken as read; `AdfNeedleStep` compares it with 1.
  a.signal = get(485, units.number);
  // Recomputed every tick from the kept words, so a refused read still yields the last good
  // frequency.
  a.hostFrequency = AdfHostDecimalFrequency(a.hostWord, a.hostExt);
}

// The tenths digits and both forms of both channels; the working channel is tuned whenever the
// simulator holds another frequency, powered or not.
void TunePanel(Ark& a) {
  // Each `int8` wheel goes in as its unsigned byte in its own 8 bits, six wheels in 48 bits, so a
  // change to any one wheel changes the key.
  const auto wheel = [](int8_t v, int shift) {
    return static_cast<uint64_t>(static_cast<uint8_t>(v)) << shift;
  };
  const ArkChannel& left = a.channel[0];
  const ArkChannel& right = a.channel[1];
  const uint64_t wheels = wheel(left.hundreds, 0) | wheel(left.tens, 8) | wheel(left.units, 16) |
                          wheel(right.hundreds, 24) | wheel(right.tens, 32) |
                          wheel(right.units, 40);
  if (!a.tuned || wheels != a.tunedWheels) {
    for (int c = 0; c < 2; ++c) {
      const ArkChannel& ch = a.channel[c];
      // `units % 10` is the tenths digit: units 95 gives 5.
      a.tunedTenths[c] = static_cast<int8_t>(ch.units % 10);
      a.decimal[c] = ArkDecimalFrequency(ch.hundreds, ch.tens, ch.units);
      a.bcd[c] = ArkBcd32Frequency(ch.hundreds, ch.tens, ch.units);
    }
    a.tunedWheels = wheels;
    a.tuned = true;
  }
  // The tenths wheel is a saved position: a restored one is put back to the units wheel's digit.
  a.channel[0].tenths = a.tunedTenths[0];
  a.channel[1].tenths = a.tunedTenths[1];
  // Any channel key other than 0 selects the right channel.
  const int working = a.channelKey == 0 ? 0 : 1;
  a.panelFrequency = a.decimal[working];
  // The key goes out every tick the two differ, whatever the power, until the frequency read at
  // the start of a later tick matches. `ReadReceiver` must run before this in the tick so the
  // comparison sees this tick's simulator frequency.
  if (a.hostFrequency != a.panelFrequency)
    frame::host::trigger_key_event(a.tuneKey, a.bcd[working]);
}

void MoveNeedle(Ark& a) {
  // When unpowered, both the needle state and the loop flag keep their last values.
  if (a.powered != 1) return;
  const AdfStep next =
      AdfNeedleStep(a.mode, {a.needleState, a.loopNull}, a.bearing, a.signal, a.loopButton == 1,
                    ArkWander(a.receiver, ArkTick), ArkOscillation(a.receiver, ArkSimSeconds));
  a.needleState = next.needle;
  a.loopNull = next.loopNull;
}

}  // namespace

void ArkUpdate() {
  // 1.
  for (Ark* a : {&Ark1, &Ark2}) {
    // Power is set first so `MoveNeedle`, later in this tick, uses this tick's value. Mode 0 never
    // powers a receiver, so `AdfNeedleStep` sees only modes 1 to 3.
    a->powered = InDcPower != 0 && a->bus != 0 && a->mode >= 1 ? 1 : 0;
  }
  // 2 to 4.
  TakeSimSeconds(SimSecondsVar);
  ArkSimSeconds = SimSecondsVar.var_value;
  const Units units{frame::host::get_units_enum("radian"),
                    frame::host::get_units_enum("Frequency BCD16"),
                    frame::host::get_units_enum("number")};
  const auto varget = frame::host::PanelService<sdk::AircraftVargetFn>(sdk::kSlotAircraftVarget);
  ReadReceiver(Ark1, units, varget);
  ReadReceiver(Ark2, units, varget);
  // 5, 6.
  TunePanel(Ark1);
  TunePanel(Ark2);
  // 7 to 9.
  TakeTickCounter(TickVar);
  frame::CheckedTrunc(TickVar.var_value, ArkTick);
  MoveNeedle(Ark1);
  MoveNeedle(Ark2);
  // 10.
  Adf1Needle = Adf1NeedleState;
  Adf2Needle = Adf2NeedleState;
}

// ---- panels -------------------------------------------------------------------------------------

namespace {

constexpr uint32_t kBmpPult = 0x2300;
constexpr uint32_t kBmpModeKnob = 0x2301;
constexpr uint32_t kBmpDrumHundreds = 0x2302;
constexpr uint32_t kBmpDrumTens = 0x2303;
constexpr uint32_t kBmpDrumUnits = 0x2304;
constexpr uint32_t kBmpChannelSwitch = 0x2305;
constexpr uint32_t kBmpChannelLamp = 0x2306;
constexpr uint32_t kBmpLoopButton = 0x2307;

constexpr uint32_t kImage = sdk::kImageUseTransparency | sdk::kImageUseErase;
constexpr uint32_t kLit = kImage | sdk::kImageUseBright;
// A single click plus repeats while held, so holding a wheel arrow keeps stepping it.
constexpr uint32_t kLeftRepeat = sdk::kMouseLeftSingle | sdk::kMouseDownRepeat;
// The loop button's area also gets release and leave events, which `LoopButtonMouse` uses to let
// go.
constexpr uint32_t kHeld =
    sdk::kMouseLeftSingle | sdk::kMouseDownRepeat | sdk::kMouseLeftRelease | sdk::kMouseLeave;

enum Wheel { kHundreds, kTens, kUnits };

// The drum position is the wheel's raw value: hundreds 1..16, tens 0..9, units 0..95.
template <Ark& A, int Channel, Wheel W>
double WheelValue(sdk::ElementHeader*) {
  const ArkChannel& ch = A.channel[Channel];
  return W == kHundreds ? ch.hundreds : W == kTens ? ch.tens : ch.units;
}

// `W` is fixed for each instantiation, so exactly one branch runs; every click returns 1.
template <Ark& A, int Channel, Wheel W, int Step>
int32_t WheelStep(sdk::PixPoint*, uint32_t) {
  ArkChannel& ch = A.channel[Channel];
  if (W == kHundreds) ch.hundreds = static_cast<int8_t>(ArkHundredsStep(ch.hundreds, Step));
  if (W == kTens) ch.tens = static_cast<int8_t>(ArkTensStep(ch.tens, Step));
  if (W == kUnits) ch.units = static_cast<int8_t>(ArkUnitsStep(ch.units, Step));
  return 1;
}

template <Ark& A>
double ModeValue(sdk::ElementHeader*) {
  return A.mode;
}

// Steps the mode knob without wrapping: it stops at 0 and at 3.
template <Ark& A, int Step>
int32_t ModeStep(sdk::PixPoint*, uint32_t) {
  if (Step < 0 && A.mode > 0) --A.mode;
  if (Step > 0 && A.mode < 3) ++A.mode;
  return 1;
}

template <Ark& A>
double ChannelSwitchValue(sdk::ElementHeader*) {
  return A.channelKey == 0 ? 0.0 : 1.0;
}

template <Ark& A>
int32_t ChannelSwitchToggle(sdk::PixPoint*, uint32_t) {
  A.channelKey = A.channelKey == 0 ? 1 : 0;
  return 1;
}

// A channel lamp is lit while its channel works and the receiver has power.
template <Ark& A, int Channel>
double ChannelLamp(sdk::ElementHeader*) {
  const int working = A.channelKey == 0 ? 0 : 1;
  // Picture 0 when lit, -1 otherwise.
  return A.powered == 1 && working == Channel ? 0.0 : -1.0;
}

template <Ark& A>
double LoopButtonValue(sdk::ElementHeader*) {
  return A.loopButton == 1 ? 0.0 : -1.0;
}

// Held from the press (and its repeats) until the left button is released or the pointer
// leaves the area.
template <Ark& A>
int32_t LoopButtonMouse(sdk::PixPoint*, uint32_t flags) {
  // Any event carrying release or leave clears the flag; a press or a repeat sets it.
  A.loopButton = (flags & (sdk::kMouseLeftRelease | sdk::kMouseLeave)) != 0 ? 0 : 1;
  return 1;
}

frame::ElementDef Drum(uint32_t bitmap, int32_t x, int32_t y, sdk::ElementCallback value) {
  return {.kind = sdk::kElementMoving,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .flags = kImage,
          .callback = value};
}

frame::ElementDef Icon(uint32_t bitmap, int32_t x, int32_t y, uint32_t flags, uint32_t pictures,
                       sdk::ElementCallback value) {
  return {.kind = sdk::kElementIcon,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .flags = flags,
          .callback = value,
          .pictures = pictures};
}

// Three rows of 35 by 22 arrow areas at y 212, 235 and 258 for hundreds, tens and units. `downX`
// and `upX` place the down and up arrows either side of the drums, which `PultDef` draws at x 86
// or 272.
template <Ark& A, int Channel>
void AddWheelAreas(std::vector<frame::MouseDef>& mouse, int32_t downX, int32_t upX) {
  using sdk::kCursorDownArrow, sdk::kCursorUpArrow;
  const auto area = [&](int32_t x, int32_t y, int32_t cursor, sdk::MouseFunction f) {
    mouse.push_back(frame::MouseChild(x, y, 35, 22, cursor, kLeftRepeat, f));
  };
  area(downX, 212, kCursorDownArrow, frame::Shielded<WheelStep<A, Channel, kHundreds, -1>>);
  area(upX, 212, kCursorUpArrow, frame::Shielded<WheelStep<A, Channel, kHundreds, 1>>);
  area(downX, 235, kCursorDownArrow, frame::Shielded<WheelStep<A, Channel, kTens, -1>>);
  area(upX, 235, kCursorUpArrow, frame::Shielded<WheelStep<A, Channel, kTens, 1>>);
  area(downX, 258, kCursorDownArrow, frame::Shielded<WheelStep<A, Channel, kUnits, -1>>);
  area(upX, 258, kCursorUpArrow, frame::Shielded<WheelStep<A, Channel, kUnits, 1>>);
}

// The two panels are alike, each working on its own direction finder. Elements: the mode knob,
// the left channel's hundreds, tens and units drums, the right channel's, the channel switch,
// the left and right channel lamps, the loop button.
template <Ark& A>
frame::GaugeDef PultDef(const char* name) {
  // Between the parent and its end marker: twelve wheel arrows, the channel switch, mode up and
  // down, and the loop button.
  std::vector<frame::MouseDef> mouse{frame::MouseParent()};
  AddWheelAreas<A, 0>(mouse, 50, 112);
  AddWheelAreas<A, 1>(mouse, 236, 298);
  mouse.push_back(frame::MouseChild(157, 122, 58, 35, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                    frame::Shielded<ChannelSwitchToggle<A>>));
  mouse.push_back(frame::MouseChild(256, 70, 40, 35, sdk::kCursorUpArrow, sdk::kMouseLeftSingle,
                                    frame::Shielded<ModeStep<A, 1>>));
  mouse.push_back(frame::MouseChild(220, 70, 40, 35, sdk::kCursorDownArrow, sdk::kMouseLeftSingle,
                                    frame::Shielded<ModeStep<A, -1>>));
  mouse.push_back(frame::MouseChild(60, 121, 20, 20, sdk::kCursorHand, kHeld,
                                    frame::Shielded<LoopButtonMouse<A>>));
  mouse.push_back(frame::MouseParentEnd());
  // The mode knob is a needle element with rotation turned off, and its nonlinearity places modes
  // 0..3 at four points round its pivot.
  return {
      .name = name,
      .sizeMm = 150,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpPult},
              {.kind = sdk::kElementNeedle,
               .bitmap = kBmpModeKnob,
               .x = 258,
               .y = 88,
               .pivotX = 15,
               .pivotY = 15,
               .flags = kImage | sdk::kImageNoRotation,
               .callback = frame::Shielded<ModeValue<A>>,
               .nonlinearity =
                   {{{240, 88}, 0.0}, {{250, 70}, 1.0}, {{266, 70}, 2.0}, {{276, 88}, 3.0}}},
              Drum(kBmpDrumHundreds, 86, 212, frame::Shielded<WheelValue<A, 0, kHundreds>>),
              Drum(kBmpDrumTens, 86, 235, frame::Shielded<WheelValue<A, 0, kTens>>),
              Drum(kBmpDrumUnits, 86, 258, frame::Shielded<WheelValue<A, 0, kUnits>>),
              Drum(kBmpDrumHundreds, 272, 212, frame::Shielded<WheelValue<A, 1, kHundreds>>),
              Drum(kBmpDrumTens, 272, 235, frame::Shielded<WheelValue<A, 1, kTens>>),
              Drum(kBmpDrumUnits, 272, 258, frame::Shielded<WheelValue<A, 1, kUnits>>),
              Icon(kBmpChannelSwitch, 157, 122, kImage, 2, frame::Shielded<ChannelSwitchValue<A>>),
              Icon(kBmpChannelLamp, 120, 128, kLit, 1, frame::Shielded<ChannelLamp<A, 0>>),
              Icon(kBmpChannelLamp, 230, 128, kLit, 1, frame::Shielded<ChannelLamp<A, 1>>),
              Icon(kBmpLoopButton, 60, 121, kImage, 1, frame::Shielded<LoopButtonValue<A>>),
          },
      .mouse = std::move(mouse),
  };
}

}  // namespace

// Built on the first call and kept; later calls return the same header.
sdk::GaugeHeader* Ark151PultGauge() {
  static frame::Gauge gauge(PultDef<Ark1>("ARK15_1_Pult"));
  return gauge.header();
}

sdk::GaugeHeader* Ark152PultGauge() {
  static frame::Gauge gauge(PultDef<Ark2>("ARK15_2_Pult"));
  return gauge.header();
}

}  // namespace navcomplex
