// The fuel panel "Vk730M_FuelSys": its switches and guards, the lamps of the fuel model, the
// quantity indicators, the flowmeter counter and three flight instruments. Callbacks present
// state; mouse functions move the switches with their clicks and call the fuel model's cut-off
// and restore at once.
#include <algorithm>
#include <cmath>
#include <vector>

#include "aircond/nav_math.h"
#include "dial_marks.h"
#include "electrical.h"
#include "engines/vibration.h"
#include "frame/convert.h"
#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "frame/state_key.h"
#include "fuel/fuel_system.h"
#include "hydraulics/hydraulics.h"
#include "lamps.h"
#include "mouse_control.h"
#include "shared_vars.h"
#include "sim_inputs.h"
#include "sound_bank.h"

namespace engsystems {

// Builds the fuel panel gauge and keeps the panel's switch states as globals that the mouse
// handlers flip and the drawing callbacks read. A click reaches a handler from the mouse table,
// moves a switch or guard, and for the engine valves and feed pumps immediately calls the fuel
// model's restore or cut-off operation. Lamps, quantity needles, the flowmeter and the flight
// instruments are callbacks that read fuel-model and input-stage values on each drawing. Quantity
// and airspeed needles keep their last shown value in globals, so they step or hold between
// drawings. Saving and loading walk one key table in which a null pointer stands for the flowmeter
// counter.
int32_t FUELbPkran_0_ = 0;
VK_PROBE(FUELbPkran_0_);
int32_t FUELbPkran_1_ = 0;
VK_PROBE(FUELbPkran_1_);
int32_t FUELbPkran_2_ = 0;
VK_PROBE(FUELbPkran_2_);
int32_t FUELbPKran1Kolp = 0;
VK_PROBE(FUELbPKran1Kolp);
int32_t FUELbPKran2Kolp = 0;
VK_PROBE(FUELbPKran2Kolp);
int32_t FUELbPKran3Kolp = 0;
VK_PROBE(FUELbPKran3Kolp);
int32_t FUELbROD1 = 0;
VK_PROBE(FUELbROD1);
int32_t FUELbROD2 = 0;
VK_PROBE(FUELbROD2);
int32_t FUELbROD3 = 0;
VK_PROBE(FUELbROD3);
int32_t FUELbPump325_0_ = 0;
VK_PROBE(FUELbPump325_0_);
int32_t FUELbPump325_1_ = 0;
VK_PROBE(FUELbPump325_1_);
int32_t FUELbPump325_2_ = 0;
VK_PROBE(FUELbPump325_2_);
int32_t FUELbPump325_3_ = 0;
VK_PROBE(FUELbPump325_3_);
int32_t FUELbFuelAutomatSwitch = 0;
VK_PROBE(FUELbFuelAutomatSwitch);
int32_t FUELbFuelAutomatSwitchKolp = 0;
VK_PROBE(FUELbFuelAutomatSwitchKolp);
int32_t FUELbFuelAutomatModeSwitch = 0;
VK_PROBE(FUELbFuelAutomatModeSwitch);
int32_t FUELbFuelLevelAutomatSwitch = 0;
VK_PROBE(FUELbFuelLevelAutomatSwitch);
int32_t FUELbFuelPumps2TL = 0;
VK_PROBE(FUELbFuelPumps2TL);
int32_t FUELbFuelPumps2TR = 0;
VK_PROBE(FUELbFuelPumps2TR);
int32_t FUELbFuelPumps3TL = 0;
VK_PROBE(FUELbFuelPumps3TL);
int32_t FUELbFuelPumps3TR = 0;
VK_PROBE(FUELbFuelPumps3TR);
int32_t FUELbFuelPumps4 = 0;
VK_PROBE(FUELbFuelPumps4);
int32_t FUELbFuelReservnPSwitch = 0;
VK_PROBE(FUELbFuelReservnPSwitch);
int32_t FUELbFuelReservnPSwitchKolp = 0;
VK_PROBE(FUELbFuelReservnPSwitchKolp);
int32_t FUELbFuelPrinudPorcSwitch = 0;
VK_PROBE(FUELbFuelPrinudPorcSwitch);
int32_t FUELbFuelPrinudPorcSwitchKolp = 0;
VK_PROBE(FUELbFuelPrinudPorcSwitchKolp);
int32_t FUELbUS3T_5T_Switch = 0;
VK_PROBE(FUELbUS3T_5T_Switch);
int32_t FUELbFuelmeter = 0;
VK_PROBE(FUELbFuelmeter);
// Indexed by dial 0..3 and set only by TestButtonMouse; kSavedKeys holds none of these buttons or
// needle memories.
int32_t FuelQtyTestZero[kFuelDialCount] = {};
VK_PROBE(FuelQtyTestZero);
int32_t FuelQtyTestFull[kFuelDialCount] = {};
VK_PROBE(FuelQtyTestFull);
// Indexes 0..5 follow kTankNeedles and index 6 is the total; the stored value is the starting
// point for the next NeedleToward step.
double FuelNeedleShown[kFuelNeedleCount] = {};
VK_PROBE(FuelNeedleShown);
// Updated only while the speed is inside its band, so it holds the last in-band value (0 before
// the first one).
double IasNeedleShown = 0.0;
VK_PROBE(IasNeedleShown);
double TasNeedleShown = 0.0;
VK_PROBE(TasNeedleShown);
double BaroNeedleShown = 0.0;
VK_PROBE(BaroNeedleShown);

namespace {

constexpr double kNeedleStepKg = 200.0;  // a drawing
// The total needle moves ten times as far per drawing as a tank needle, matching its tenfold
// scale.
constexpr double kTotalStepKg = 2000.0;
// The total needle's target while the tank 1 full-test button is held; kTotalMaxKg caps the normal
// sum.
constexpr double kTotalFullTestKg = 39750.0;
constexpr double kTotalMaxKg = 40000.0;
constexpr double kFlowmeterMaxShownKg = 50000.0;
// The knobs can set at most 45000 kg, while the needle shows any counter value up to 50000 kg.
constexpr double kFlowmeterMaxSetKg = 45000.0;
constexpr double kFlowmeterSmallStepKg = 100.0;
constexpr double kFlowmeterLargeStepKg = 1000.0;
// Bands are exclusive: a speed of exactly 50 or 730 km/h leaves the needle where it was.
constexpr double kIasMin = 50.0, kIasMax = 730.0;
constexpr double kTasMin = 370.0, kTasMax = 1100.0;

// ---- the saved keys -----------------------------------------------------------------------------

struct SavedSwitch {
  // The key name written to and read from the save file.
  const char* name;
  int32_t* value;  // null: the flowmeter counter
};
// The taps and their covers are switches; the flowmeter counts kilograms used, at most the
// aircraft's whole fuel many times over.
constexpr frame::KeyRange kFlowmeterKg = frame::KeyRange::Finite(0, 1e7);
// Save and load both walk this table in this order, so one entry per key gives 29 keys; only the
// entry with a null pointer is saved with the counter's range rather than as a switch.
const SavedSwitch kSavedKeys[] = {
    {"FUELbPkran_0_", &FUELbPkran_0_},
    {"FUELbPKran1Kolp", &FUELbPKran1Kolp},
    {"FUELbPkran_1_", &FUELbPkran_1_},
    {"FUELbPKran2Kolp", &FUELbPKran2Kolp},
    {"FUELbPkran_2_", &FUELbPkran_2_},
    {"FUELbPKran3Kolp", &FUELbPKran3Kolp},
    {"FUELbPump325_0_", &FUELbPump325_0_},
    {"FUELbPump325_1_", &FUELbPump325_1_},
    {"FUELbPump325_2_", &FUELbPump325_2_},
    {"FUELbPump325_3_", &FUELbPump325_3_},
    {"FUELbFuelAutomatSwitchKolp", &FUELbFuelAutomatSwitchKolp},
    {"FUELbFuelAutomatSwitch", &FUELbFuelAutomatSwitch},
    {"FUELbFuelAutomatModeSwitch", &FUELbFuelAutomatModeSwitch},
    {"FUELbFuelmeter", &FUELbFuelmeter},
    {"FUELbFuelLevelAutomatSwitch", &FUELbFuelLevelAutomatSwitch},
    {"FUELbFuelPumps2TL", &FUELbFuelPumps2TL},
    {"FUELbFuelPumps2TR", &FUELbFuelPumps2TR},
    {"FUELbFuelPumps3TL", &FUELbFuelPumps3TL},
    {"FUELbFuelPumps3TR", &FUELbFuelPumps3TR},
    {"FUELbFuelPumps4", &FUELbFuelPumps4},
    {"FUELbUS3T_5T_Switch", &FUELbUS3T_5T_Switch},
    {"FUELfUS3T_5T_Value", nullptr},
    {"FUELbFuelReservnPSwitchKolp", &FUELbFuelReservnPSwitchKolp},
    {"FUELbFuelReservnPSwitch", &FUELbFuelReservnPSwitch},
    {"FUELbFuelPrinudPorcSwitchKolp", &FUELbFuelPrinudPorcSwitchKolp},
    {"FUELbFuelPrinudPorcSwitch", &FUELbFuelPrinudPorcSwitch},
    {"FUELbROD1", &FUELbROD1},
    {"FUELbROD2", &FUELbROD2},
    {"FUELbROD3", &FUELbROD3},
};

// ---- lamps --------------------------------------------------------------------------------------

struct LampDef {
  // Pixel position of the lamp icon on the panel; the array index is the lamp number that
  // LampCondition tests.
  int32_t x, y;
};
// The order must match LampCondition's index ranges. For example, lamp 10 gives 10 - 7 = 3, so
// kPumpOfLamp[3] = 3 and it shows TransferPumpPressure[3].
constexpr LampDef kLamps[] = {
    {358, 650}, {398, 650}, {438, 650},              // 0..2 valves open
    {343, 551}, {382, 551}, {423, 551}, {462, 551},  // 3..6 feed pumps
    {381, 302}, {382, 341},                          // 7, 8: 2L pumps 0, 1
    {341, 302}, {341, 341}, {342, 380},              // 9..11: 3L pumps 2..4
    {421, 302}, {422, 341},                          // 12, 13: 2R pumps 5, 6
    {462, 302}, {462, 341}, {462, 382},              // 14..16: 3R pumps 7..9
    {423, 500}, {462, 500},                          // 17, 18: tank 4 pumps 10, 11
    {171, 648},                                      // 19 automat off
    {171, 530}, {171, 570}, {171, 609},              // 20..22 groups 2, 3, 4
    {91, 731},                                       // 23 balancing in force
    {382, 260}, {421, 260}, {341, 260}, {462, 260},  // 24..27 stops 2L 2R 3L 3R
    {221, 542}, {260, 542},                          // 28, 29 crossfeed
    {301, 542},                                      // 30 standby feed
};
// 31 lamps; AddLamps builds LampImage<0> through LampImage<30> from this count.
constexpr int kLampCount = sizeof kLamps / sizeof kLamps[0];
// The transfer pump of lamps 7..18, in panel order.
constexpr int kPumpOfLamp[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// Tests the index ranges in rising order, so each range's lower bound is the previous one's upper
// bound plus one; lamp 30 and any higher index fall through to the default case.
bool LampCondition(int lamp) {
  int32_t* const valves[3] = {&FUELbPkran_0_, &FUELbPkran_1_, &FUELbPkran_2_};
  if (lamp <= 2) return *valves[lamp] != 0;
  // Strictly above 1.0: an output of exactly 1.0 leaves the lamp dark.
  if (lamp <= 6) return FeedPumpOutput[lamp - 3] > 1.0;
  if (lamp <= 18) return TransferPumpPressure[kPumpOfLamp[lamp - 7]] > 1.0;
  switch (lamp) {
    case 19:
      // Lamps 20..22 also require the automat to be powered, so they go dark whenever lamp 19 is
      // lit.
      return FuelAutomatPowered == 0;
    case 20:
      return FuelAutomatPowered != 0 && TransferGroup2 != 0;
    case 21:
      return FuelAutomatPowered != 0 && TransferGroup3 != 0;
    case 22:
      return FuelAutomatPowered != 0 && TransferGroup4 != 0;
    case 23:
      return BalanceActive != 0;
    case 24:
      return BalanceStop2L != 0;
    case 25:
      return BalanceStop2R != 0;
    case 26:
      return BalanceStop3L != 0;
    case 27:
      return BalanceStop3R != 0;
    case 28:
      return CrossfeedTransfer != 0;
    case 29:
      return CrossfeedLamp != 0;
    default:
      // Lamp 30 is lit by the model's standby feed or by the reserve-pump check.
      return StandbyFeed != 0 || ReservePumpCheck != 0;
  }
}

// One callback per lamp; the template argument stands in for the element parameter that the
// callback lacks.
template <int Lamp>
double LampImage(sdk::ElementHeader* element) {
  // This parses as (condition || check) ? 1 : 0, so a held warning-lights check lights every lamp
  // regardless of its own condition.
  const int32_t lit = LampCondition(Lamp) || WarningLightsCheck != 0 ? 1 : 0;
  return LampFrameLit(element, &lit);
}

// ---- switches -----------------------------------------------------------------------------------

template <int32_t* State>
double SwitchImage(sdk::ElementHeader* element) {
  // Each switch gets its own instantiation, since the callback receives only the element and not
  // the state to draw.
  return SwitchFrame2(element, *State);
}

// Housings, glasses and the overlay follow panel lighting; dial faces use GaugeLit.
double PanelLit(sdk::ElementHeader* element) { return PanelLitFrame(element); }
double GaugeLit(sdk::ElementHeader* element) { return GaugeLitFrame(element); }

// ---- quantity needles ---------------------------------------------------------------------------

bool IndicatorsPowered() {
  // Both conditions are needed: either DC bus powered and the quantity-indicator switch on.
  return (ElecBusPowered[kBusDcLeft] != 0 || ElecBusPowered[kBusDcRight] != 0) &&
         FUELbFuelmeter != 0;
}

// kg points at the model's tank value; dial selects the test buttons that act on this needle;
// fullTest is both the full-test target and the upper clamp.
struct TankNeedle {
  const double* kg;
  int dial;
  double fullTest;
};
// Tanks 2L/2R share dial 1 and 3L/3R share dial 2, so one test button drives both needles of a
// pair.
const TankNeedle kTankNeedles[kFuelNeedleTotal] = {
    {&Tank1Kg, 0, 3300.0},  {&Tank2LKg, 1, 9500.0}, {&Tank2RKg, 1, 9500.0},
    {&Tank3LKg, 2, 5425.0}, {&Tank3RKg, 2, 5425.0}, {&Tank4Kg, 3, 6600.0},
};

template <int Needle>
double QuantityNeedle(sdk::ElementHeader* element) {
  // The lighting callback runs before the power check, so the dial stays lit even when the needle
  // is frozen.
  GaugeLitElement(element);
  double& shown = FuelNeedleShown[Needle];
  // Without power the needle stays where it last was instead of dropping to zero.
  if (!IndicatorsPowered()) return shown;
  // Needle is a template constant: the total never reaches the kTankNeedles lookup, whose six
  // entries have no index 6.
  if (Needle == kFuelNeedleTotal) {
    const double tanks[6] = {Tank1Kg, Tank2LKg, Tank2RKg, Tank3LKg, Tank3RKg, Tank4Kg};
    const double target = TotalNeedleTarget(tanks, FuelQtyTestZero, FuelQtyTestFull);
    shown = NeedleToward(target, shown, kTotalStepKg);
    return shown;
  }
  const TankNeedle& n = kTankNeedles[Needle];
  // Clamps a real quantity to the scale; for example, 3500 kg in tank 1 targets 3300.
  double target = std::clamp(*n.kg, 0.0, n.fullTest);
  // If both buttons of a dial are held, the zero test wins.
  if (FuelQtyTestZero[n.dial] != 0) {
    target = 0.0;
  } else if (FuelQtyTestFull[n.dial] != 0) {
    target = n.fullTest;
  }
  // Example: shown 1000, target 1500, step 200 gives 1200, then 1400, then 1500 on three drawings.
  shown = NeedleToward(target, shown, kNeedleStepKg);
  return shown;
}

double FlowmeterNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  // No power check: the counter is always shown, clamped to 0..50000 kg.
  return std::clamp(FlowmeterKg, 0.0, kFlowmeterMaxShownKg);
}

// ---- flight instruments -------------------------------------------------------------------------

double IasNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  if (IndicatedAirspeedKmh > kIasMin && IndicatedAirspeedKmh < kIasMax) {
    IasNeedleShown = IndicatedAirspeedKmh;
  }
  return IasNeedleShown;
}

double TasNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  // True airspeed is first corrected through NavMathInstance by average altitude and outside air
  // temperature, then held to its band like IAS.
  const double tas =
      NavMathInstance.TemperatureCorrected(TrueAirspeedKmh, AltitudeAvg, OutsideAirTemp);
  if (tas > kTasMin && tas < kTasMax) TasNeedleShown = tas;
  return TasNeedleShown;
}

double KilometreNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  // Returns degrees directly; the needle is added with an empty scale.
  return KilometreNeedleDeg(PressureAltitudeM);
}

double HundredMetreNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  return HundredMetreNeedleDeg(PressureAltitudeM);
}

double BaroNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  // Recomputed every drawing; the stored copy only records the last angle.
  BaroNeedleShown = BaroSettingNeedleDeg(BaroSettingMmHg);
  return BaroNeedleShown;
}

double VsiNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  // The raw value goes through the needle's DialScale, whose marks run -30..30.
  return VerticalSpeed;
}

// ---- mouse functions ----------------------------------------------------------------------------

void Click(int row) { SoundBankPlay(row, 0, 0); }
// Any nonzero value becomes 0 and 0 becomes 1, so a nonzero state other than 1 still toggles to
// off.
void Toggle(int32_t& state) { state = state != 0 ? 0 : 1; }

// A guarded switch hears only an event that is exactly a left or exactly a right click.
enum class GuardEvent { kNone, kSwitch, kGuard };
// Tests for equality, not bits, so a flag word with any extra bit set yields kNone.
GuardEvent GuardedEvent(uint32_t flags) {
  if (flags == sdk::kMouseLeftSingle) return GuardEvent::kSwitch;
  if (flags == sdk::kMouseRightSingle) return GuardEvent::kGuard;
  return GuardEvent::kNone;
}

// Right: the guard; left with the guard open: the switch. True when the switch moved.
bool GuardedToggle(uint32_t flags, int32_t& guard, int32_t& state) {
  switch (GuardedEvent(flags)) {
    case GuardEvent::kGuard:
      // The guard moves on every right click in either direction; the switch stays where it is.
      Toggle(guard);
      Click(kSoundRowGuard);
      return false;
    case GuardEvent::kSwitch:
      // A left click while the guard is closed does nothing and plays no sound.
      if (guard == 0) return false;
      Toggle(state);
      Click(kSoundRowSwitch);
      return true;
    default:
      return false;
  }
}

// Index Engine - 1: engine 1 maps to valve 0 and guard 1.
int32_t* const kValves[3] = {&FUELbPkran_0_, &FUELbPkran_1_, &FUELbPkran_2_};
int32_t* const kValveGuards[3] = {&FUELbPKran1Kolp, &FUELbPKran2Kolp, &FUELbPKran3Kolp};
int32_t* const kFeedPumps[4] = {&FUELbPump325_0_, &FUELbPump325_1_, &FUELbPump325_2_,
                                &FUELbPump325_3_};

// The fuel model is called only when GuardedToggle reports that the valve moved; guard clicks
// never reach it.
template <int Engine>
int32_t ValveMouse(sdk::PixPoint*, uint32_t flags) {
  int32_t& valve = *kValves[Engine - 1];
  if (GuardedToggle(flags, *kValveGuards[Engine - 1], valve)) {
    // Acts on the new position: a valve now open restores the engine's fuel, a valve now closed
    // cuts it off.
    if (valve != 0) {
      EngineFuelRestore(Engine, 0);
    } else {
      EngineFuelCutOff(Engine);
    }
  }
  return 1;
}

// Ignores the flags; the mouse table registers these controls for a left click only.
template <int Pump>
int32_t FeedPumpMouse(sdk::PixPoint*, uint32_t) {
  int32_t& pump = *kFeedPumps[Pump];
  Toggle(pump);
  Click(kSoundRowSwitch);
  // Turning a pump on calls RestoreStartingEngine; turning it off calls CutOffIfNoFuelSupply.
  if (pump != 0) {
    RestoreStartingEngine();
  } else {
    CutOffIfNoFuelSupply();
  }
  return 1;
}

// A plain switch: toggles and clicks, and makes no call into the fuel model.
template <int32_t* State>
int32_t ToggleMouse(sdk::PixPoint*, uint32_t) {
  Toggle(*State);
  Click(kSoundRowSwitch);
  return 1;
}

int32_t AutomatMouse(sdk::PixPoint*, uint32_t flags) {
  // The moved/not-moved result is not needed because no model call follows.
  GuardedToggle(flags, FUELbFuelAutomatSwitchKolp, FUELbFuelAutomatSwitch);
  return 1;
}

int32_t CrossfeedMouse(sdk::PixPoint*, uint32_t flags) {
  GuardedToggle(flags, FUELbFuelReservnPSwitchKolp, FUELbFuelReservnPSwitch);
  return 1;
}

// Closing its guard also puts the proportioner switch off.
int32_t ProportionerMouse(sdk::PixPoint*, uint32_t flags) {
  // Checked before GuardedToggle: on a right click with the guard open, the switch is set off
  // first, with its own sound, and only then does GuardedToggle close the guard. A right click on
  // a closed guard only opens it.
  if (GuardedEvent(flags) == GuardEvent::kGuard && FUELbFuelPrinudPorcSwitchKolp != 0) {
    if (FUELbFuelPrinudPorcSwitch != 0) {
      FUELbFuelPrinudPorcSwitch = 0;
      Click(kSoundRowSwitch);
    }
  }
  GuardedToggle(flags, FUELbFuelPrinudPorcSwitchKolp, FUELbFuelPrinudPorcSwitch);
  return 1;
}

// A test button: held on a left press or a repeat while held, released on any other event.
template <int Dial, bool Full>
int32_t TestButtonMouse(sdk::PixPoint*, uint32_t flags) {
  // Full selects the full-test array and otherwise the zero-test array for this dial.
  int32_t& button = Full ? FuelQtyTestFull[Dial] : FuelQtyTestZero[Dial];
  // A bit test: a press or a repeat holds the button at 1; the release, which kTestEvents
  // registers, clears it to 0.
  button = (flags & (sdk::kMouseLeftSingle | sdk::kMouseDownRepeat)) != 0 ? 1 : 0;
  return 1;
}

// The counter's knobs test the click bits: a repeat alone changes nothing. No click sound.
template <int Sign>
int32_t FlowmeterMouse(sdk::PixPoint*, uint32_t flags) {
  // Left adds 100 kg and right adds 1000 kg; both bits together give 1100.
  double change = 0.0;
  if ((flags & sdk::kMouseLeftSingle) != 0) change += kFlowmeterSmallStepKg;
  if ((flags & sdk::kMouseRightSingle) != 0) change += kFlowmeterLargeStepKg;
  if (change == 0.0) return 0;
  if (Sign < 0) {
    // Floors at 0: counter 300 minus 1000 gives 0.
    FlowmeterKg = std::max(0.0, FlowmeterKg - change);
  } else {
    // Caps at 45000: counter 44500 plus 1000 gives 45000.
    FlowmeterKg = std::min(kFlowmeterMaxSetKg, FlowmeterKg + change);
  }
  return 0;
}

// ---- the tables ---------------------------------------------------------------------------------

constexpr uint32_t kBmpBackground = 0x4000;
constexpr uint32_t kBmpOverlay = 0x4001;
constexpr uint32_t kBmpSwitch = 0x4002;
constexpr uint32_t kBmpGuard = 0x4003;
constexpr uint32_t kBmpHousing = 0x4004;
constexpr uint32_t kBmpLamp = 0x4005;
constexpr uint32_t kBmpDialFace = 0x4010;  // dial d: 0x4010 + d
// Glass for dial d is 0x4014 + d, right after the four face bitmaps 0x4010..0x4013.
constexpr uint32_t kBmpDialGlass = 0x4014;
constexpr uint32_t kBmpQuantityNeedle = 0x4018;
constexpr uint32_t kBmpFlowmeterFace = 0x4020;
constexpr uint32_t kBmpFlowmeterNeedle = 0x4021;
constexpr uint32_t kBmpFlowmeterGlass = 0x4022;
constexpr uint32_t kBmpSpeedFace = 0x4030;
constexpr uint32_t kBmpSpeedDisc = 0x4031;
constexpr uint32_t kBmpSpeedNeedle = 0x4032;
constexpr uint32_t kBmpAltimeterFace = 0x4040;
constexpr uint32_t kBmpAltimeterDisc = 0x4041;
constexpr uint32_t kBmpAltimeterNeedle = 0x4042;
constexpr uint32_t kBmpVsiFace = 0x4050;
constexpr uint32_t kBmpVsiNeedle = 0x4051;

constexpr uint32_t kLeft = sdk::kMouseLeftSingle;
// Guarded controls need both buttons: left for the switch and right for the guard.
constexpr uint32_t kLeftOrRight = sdk::kMouseLeftSingle | sdk::kMouseRightSingle;
// The release is included so TestButtonMouse sees it and lets the button go.
constexpr uint32_t kTestEvents =
    sdk::kMouseLeftSingle | sdk::kMouseDownRepeat | sdk::kMouseLeftRelease;
// Repeat is registered for the knobs, but FlowmeterMouse changes nothing on a repeat without a
// click bit.
constexpr uint32_t kKnobEvents =
    sdk::kMouseLeftSingle | sdk::kMouseRightSingle | sdk::kMouseDownRepeat;

// Each rectangle starts at the same point as its element in Elements; for example, valve 1 is at
// 353,675 in both. The entries sit between MouseParent and MouseParentEnd.
std::vector<frame::MouseDef> MouseTable() {
  std::vector<frame::MouseDef> m;
  m.push_back(frame::MouseParent());
  Control(m, "shut off valve (engine 1)", 353, 675, 40, 104, kLeftOrRight,
          frame::Shielded<ValveMouse<1>>);
  Control(m, "shut off valve (engine 2)", 395, 675, 40, 104, kLeftOrRight,
          frame::Shielded<ValveMouse<2>>);
  Control(m, "shut off valve (engine 3)", 437, 675, 40, 104, kLeftOrRight,
          frame::Shielded<ValveMouse<3>>);
  Control(m, "fuel pump 1 for tank No1", 337, 585, 30, 60, kLeft,
          frame::Shielded<FeedPumpMouse<0>>);
  Control(m, "fuel pump 2 for tank No1", 374, 585, 30, 60, kLeft,
          frame::Shielded<FeedPumpMouse<1>>);
  Control(m, "fuel pump 3 for tank No1", 410, 585, 30, 60, kLeft,
          frame::Shielded<FeedPumpMouse<2>>);
  Control(m, "fuel pump 4 for tank No1", 447, 585, 30, 60, kLeft,
          frame::Shielded<FeedPumpMouse<3>>);
  Control(m, "Automatic fuel transfer system master switch", 163, 677, 50, 104, kLeftOrRight,
          frame::Shielded<AutomatMouse>);
  Control(m, "Fuel transfer auto/manual mode", 124, 715, 30, 60, kLeft,
          frame::Shielded<ToggleMouse<&FUELbFuelAutomatModeSwitch>>);
  Control(m, "Flowmeter switch", 238, 705, 30, 75, kLeft,
          frame::Shielded<ToggleMouse<&FUELbUS3T_5T_Switch>>);
  Control(m, "fuel quantity indicators switch", 297, 716, 30, 60, kLeft,
          frame::Shielded<ToggleMouse<&FUELbFuelmeter>>);
  // On each dial the left box at x 42 (or 198) is the zero test and the right box at x 118 (or
  // 274) is the full test; both share one label.
  Control(m, "fuel quantity tank No1 and total fuel quantity", 42, 335, 20, 15, kTestEvents,
          frame::Shielded<TestButtonMouse<0, false>>);
  Control(m, "fuel quantity tank No1 and total fuel quantity", 118, 335, 20, 15, kTestEvents,
          frame::Shielded<TestButtonMouse<0, true>>);
  Control(m, "fuel quantity tank No2", 42, 492, 20, 15, kTestEvents,
          frame::Shielded<TestButtonMouse<1, false>>);
  Control(m, "fuel quantity tank No2", 118, 492, 20, 15, kTestEvents,
          frame::Shielded<TestButtonMouse<1, true>>);
  Control(m, "fuel quantity tank No3", 198, 492, 20, 15, kTestEvents,
          frame::Shielded<TestButtonMouse<2, false>>);
  Control(m, "fuel quantity tank No3", 274, 492, 20, 15, kTestEvents,
          frame::Shielded<TestButtonMouse<2, true>>);
  Control(m, "fuel quantity tank No4", 42, 654, 20, 15, kTestEvents,
          frame::Shielded<TestButtonMouse<3, false>>);
  Control(m, "fuel quantity tank No4", 118, 654, 20, 15, kTestEvents,
          frame::Shielded<TestButtonMouse<3, true>>);
  // The left knob decreases and the right knob increases the counter, each with its own arrow
  // cursor.
  Control(m, "Flowmeter", 290, 317, 12, 27, kKnobEvents, frame::Shielded<FlowmeterMouse<-1>>,
          sdk::kCursorDownArrow);
  Control(m, "Flowmeter", 304, 317, 12, 27, kKnobEvents, frame::Shielded<FlowmeterMouse<1>>,
          sdk::kCursorUpArrow);
  Control(m, "fuel pumps tank No2 (left/right)", 357, 195, 30, 60, kLeft,
          frame::Shielded<ToggleMouse<&FUELbFuelPumps2TL>>);
  Control(m, "fuel pumps tank No2 (left/right)", 427, 196, 30, 60, kLeft,
          frame::Shielded<ToggleMouse<&FUELbFuelPumps2TR>>);
  Control(m, "fuel pumps tank No3 (left/right)", 355, 418, 30, 60, kLeft,
          frame::Shielded<ToggleMouse<&FUELbFuelPumps3TL>>);
  Control(m, "fuel pumps tank No3 (left/right)", 436, 418, 30, 60, kLeft,
          frame::Shielded<ToggleMouse<&FUELbFuelPumps3TR>>);
  Control(m, "fuel pump tank  No4", 355, 485, 30, 60, kLeft,
          frame::Shielded<ToggleMouse<&FUELbFuelPumps4>>);
  Control(m, "Automatic fuel equalizer switch", 42, 705, 30, 75, kLeft,
          frame::Shielded<ToggleMouse<&FUELbFuelLevelAutomatSwitch>>);
  Control(m, "crossfeed", 232, 577, 50, 104, kLeftOrRight, frame::Shielded<CrossfeedMouse>);
  Control(m, "Proportioner positive engagement switch", 288, 577, 50, 104, kLeftOrRight,
          frame::Shielded<ProportionerMouse>);
  m.push_back(frame::MouseParentEnd());
  return m;
}

using frame::ElementList;

// Lamp icons are parented to the overlay and placed at their kLamps position.
template <int Lamp>
void AddLamp(ElementList& e, int parent) {
  e.Icon(kBmpLamp, kLamps[Lamp].x, kLamps[Lamp].y, parent, frame::Shielded<LampImage<Lamp>>, 3);
}

// The fold expression expands to AddLamp<0> through AddLamp<kLampCount - 1>, one callback
// instantiation per lamp.
template <int... Lamps>
void AddLamps(ElementList& e, int parent, std::integer_sequence<int, Lamps...>) {
  (AddLamp<Lamps>(e, parent), ...);
}

template <int32_t* State>
void AddSwitch(ElementList& e, int parent, int32_t x, int32_t y) {
  e.Icon(kBmpSwitch, x, y, parent, frame::Shielded<SwitchImage<State>>, 4);
}

// A guarded switch: its housing (a panel-lit overlay) with the switch and, above it, the guard.
template <int32_t* State, int32_t* Guard>
void AddGuarded(ElementList& e, int parent, int32_t x, int32_t y) {
  // The housing's index becomes the parent of the switch and guard icons.
  const int housing = e.Icon(kBmpHousing, x, y, parent, frame::Shielded<PanelLit>, 2);
  e.Icon(kBmpSwitch, x, y, housing, frame::Shielded<SwitchImage<State>>, 4);
  e.Icon(kBmpGuard, x, y, housing, frame::Shielded<SwitchImage<Guard>>, 4);
}

template <int Needle>
void AddQuantityNeedle(ElementList& e, int face, int32_t x, int32_t y, std::vector<double> marks) {
  e.Needle(kBmpQuantityNeedle, x, y, face, frame::Shielded<QuantityNeedle<Needle>>,
           DialScale(x, y, marks), 6.0);
}

// Returns the face's element index, which its needles and glass take as their parent.
int AddDial(ElementList& e, int parent, int dial, int32_t x, int32_t y) {
  return e.Icon(kBmpDialFace + static_cast<uint32_t>(dial), x, y, parent, frame::Shielded<GaugeLit>,
                2);
}

void AddGlass(ElementList& e, int face, int dial, int32_t x, int32_t y) {
  e.Icon(kBmpDialGlass + static_cast<uint32_t>(dial), x, y, face, frame::Shielded<PanelLit>, 2);
}

std::vector<frame::ElementDef> Elements() {
  ElementList e;
  e.Add({.kind = sdk::kElementStatic, .bitmap = kBmpBackground});
  // The overlay's index o is the parent of every lamp, switch and instrument added below.
  const int o = e.Icon(kBmpOverlay, 0, 0, 0, frame::Shielded<PanelLit>, 2);
  AddLamps(e, o, std::make_integer_sequence<int, kLampCount>());
  AddGuarded<&FUELbPkran_0_, &FUELbPKran1Kolp>(e, o, 353, 675);
  AddGuarded<&FUELbPkran_1_, &FUELbPKran2Kolp>(e, o, 395, 675);
  AddGuarded<&FUELbPkran_2_, &FUELbPKran3Kolp>(e, o, 437, 675);
  AddSwitch<&FUELbPump325_0_>(e, o, 337, 585);
  AddSwitch<&FUELbPump325_1_>(e, o, 374, 585);
  AddSwitch<&FUELbPump325_2_>(e, o, 410, 585);
  AddSwitch<&FUELbPump325_3_>(e, o, 447, 585);
  AddGuarded<&FUELbFuelAutomatSwitch, &FUELbFuelAutomatSwitchKolp>(e, o, 163, 677);
  AddSwitch<&FUELbFuelAutomatModeSwitch>(e, o, 124, 715);
  AddSwitch<&FUELbUS3T_5T_Switch>(e, o, 238, 705);
  AddSwitch<&FUELbFuelmeter>(e, o, 297, 716);
  AddSwitch<&FUELbFuelPumps2TL>(e, o, 357, 195);
  AddSwitch<&FUELbFuelPumps2TR>(e, o, 427, 196);
  AddSwitch<&FUELbFuelPumps3TL>(e, o, 355, 418);
  AddSwitch<&FUELbFuelPumps3TR>(e, o, 436, 418);
  AddSwitch<&FUELbFuelPumps4>(e, o, 355, 485);
  AddSwitch<&FUELbFuelLevelAutomatSwitch>(e, o, 42, 705);
  AddGuarded<&FUELbFuelReservnPSwitch, &FUELbFuelReservnPSwitchKolp>(e, o, 232, 577);
  AddGuarded<&FUELbFuelPrinudPorcSwitch, &FUELbFuelPrinudPorcSwitchKolp>(e, o, 288, 577);

  // The quantity indicators: face, needles, glass.
  const int dial1 = AddDial(e, o, 0, 22, 213);
  // Tank 1 and the total share dial 1 and its centre but use separate scales: 0..4500 kg and
  // 0..45000 kg.
  AddQuantityNeedle<0>(e, dial1, 89, 280, MarkSteps(0, 4500, 500));
  AddQuantityNeedle<kFuelNeedleTotal>(e, dial1, 89, 280, MarkSteps(0, 45000, 5000));
  AddGlass(e, dial1, 0, 22, 213);
  const int dial2 = AddDial(e, o, 1, 22, 370);
  // The left and right tank needles share one centre and one 0..11000 kg scale.
  AddQuantityNeedle<1>(e, dial2, 89, 437, MarkSteps(0, 11000, 1000));
  AddQuantityNeedle<2>(e, dial2, 89, 437, MarkSteps(0, 11000, 1000));
  AddGlass(e, dial2, 1, 22, 370);
  const int dial3 = AddDial(e, o, 2, 178, 370);
  AddQuantityNeedle<3>(e, dial3, 245, 437, MarkSteps(0, 6000, 1000));
  AddQuantityNeedle<4>(e, dial3, 245, 437, MarkSteps(0, 6000, 1000));
  AddGlass(e, dial3, 2, 178, 370);
  const int dial4 = AddDial(e, o, 3, 22, 532);
  AddQuantityNeedle<5>(e, dial4, 89, 599, MarkSteps(0, 8000, 1000));
  AddGlass(e, dial4, 3, 22, 532);

  // The flowmeter counter.
  const int flow = e.Icon(kBmpFlowmeterFace, 180, 210, o, frame::Shielded<GaugeLit>, 2);
  e.Needle(kBmpFlowmeterNeedle, 247, 277, flow, frame::Shielded<FlowmeterNeedle>,
           DialScale(247, 277, MarkSteps(0, 50000, 5000)), 6.0);
  e.Icon(kBmpFlowmeterGlass, 180, 210, flow, frame::Shielded<PanelLit>, 2);

  // The speed indicator: indicated and true airspeed.
  const int speed = e.Icon(kBmpSpeedFace, 21, 43, o, frame::Shielded<GaugeLit>, 2);
  // The IAS marks are uneven (0, 50, then every 100), so DialScale gets them as a list.
  e.Needle(kBmpSpeedNeedle, 88, 110, speed, frame::Shielded<IasNeedle>,
           DialScale(88, 110, {0, 50, 100, 200, 300, 400, 500, 600, 700}), 10.0);
  // The TAS needle is parented to the disc, which sits on the speed face, and uses a 400..1100
  // scale.
  const int disc = e.Icon(kBmpSpeedDisc, 21, 43, speed, frame::Shielded<PanelLit>, 2);
  e.Needle(kBmpSpeedNeedle, 88, 110, disc, frame::Shielded<TasNeedle>,
           DialScale(88, 110, MarkSteps(400, 1100, 100)), 10.0);

  // The altimeter: its needles take angles.
  const int alt = e.Icon(kBmpAltimeterFace, 183, 41, o, frame::Shielded<GaugeLit>, 2);
  const int altDisc = e.Icon(kBmpAltimeterDisc, 183, 41, alt, frame::Shielded<GaugeLit>, 2);
  // Empty scales: these three callbacks already return angles in degrees.
  e.Needle(kBmpAltimeterNeedle, 250, 108, altDisc, frame::Shielded<BaroNeedle>, {}, 15.0);
  e.Needle(kBmpAltimeterNeedle, 250, 108, altDisc, frame::Shielded<KilometreNeedle>, {}, 15.0);
  e.Needle(kBmpAltimeterNeedle, 250, 108, altDisc, frame::Shielded<HundredMetreNeedle>, {}, 15.0);

  // The vertical speed indicator.
  const int vsi = e.Icon(kBmpVsiFace, 342, 41, o, frame::Shielded<GaugeLit>, 2);
  e.Needle(kBmpVsiNeedle, 409, 108, vsi, frame::Shielded<VsiNeedle>,
           DialScale(409, 108, {-30, -20, -10, -5, 0, 5, 10, 20, 30}), 18.0);
  return e.Take();
}

}  // namespace

// ---- formulas -----------------------------------------------------------------------------------

double NeedleToward(double target, double shown, double step) {
  // Closes in by at most step per call and lands exactly on the target once within step; for
  // example, target 90 from shown 0 with step 200 gives 90 at once.
  if (target > shown + step) return shown + step;
  if (target < shown - step) return shown - step;
  return target;
}

double TotalNeedleTarget(const double tanksKg[6], const int32_t zero[kFuelDialCount],
                         const int32_t full[kFuelDialCount]) {
  // The sum is taken first, so each zero test can subtract its own tanks from it.
  const double sum = tanksKg[0] + tanksKg[1] + tanksKg[2] + tanksKg[3] + tanksKg[4] + tanksKg[5];
  // Example with tanks 3000, 9000, 9000, 5000, 5000, 6000 (sum 37000): tank 4 zero gives 31000,
  // tank 2 zero gives 19000, tank 3 zero gives 27000, and tank 1 zero gives 0 above all others.
  if (zero[0] != 0) return 0.0;
  if (zero[3] != 0) return sum - tanksKg[5];
  if (zero[1] != 0) return sum - tanksKg[1] - tanksKg[2];
  if (zero[2] != 0) return sum - tanksKg[3] - tanksKg[4];
  // Only the tank 1 full button affects the total; the other dials' full buttons are not read
  // here.
  if (full[0] != 0) return kTotalFullTestKg;
  // The sum is clamped to 0..40000; the full-test value of 39750 is returned without a clamp.
  return std::clamp(sum, 0.0, kTotalMaxKg);
}

// 36 degrees per kilometre with a -92 offset: 5000 m gives 180 - 92 = 88 degrees.
double KilometreNeedleDeg(double altitudeM) { return altitudeM / 1000.0 * 36.0 - 92.0; }

// The fraction of the kilometres, below 0 m too; a tenths value that rounds up to 10 is 0.
double HundredMetreNeedleDeg(double altitudeM) {
  const double km = altitudeM / 1000.0;
  // Example: 5300 m gives km 5.3 and tenths 3, so 3 * 36 - 90 = 18 degrees; -200 m gives floor -1,
  // fraction 0.8 and 198 degrees.
  double tenths = (km - std::floor(km)) * 10.0;
  if (tenths == 10.0) tenths = 0.0;
  return tenths * 36.0 - 90.0;
}

double BaroSettingNeedleDeg(double settingMmHg) {
  // Clamped to 600..800 mm Hg: 760 gives 40 * 1.67 - 168 = -101.2 degrees, 800 gives -168 and 600
  // gives 166.
  return (800.0 - std::clamp(settingMmHg, 600.0, 800.0)) * 1.67 - 168.0;
}

// ---- save and load ------------------------------------------------------------------------------

void FuelPanelSave(frame::ISaveLoadS* service) {
  // With no service nothing is written.
  if (service == nullptr) return;
  for (const SavedSwitch& key : kSavedKeys) {
    // Switches are written as doubles with the switch range; the counter entry writes FlowmeterKg
    // with its 0..1e7 range.
    frame::SaveStateKey(service, {key.name, key.value != nullptr ? frame::kSwitch : kFlowmeterKg},
                        key.value != nullptr ? static_cast<double>(*key.value) : FlowmeterKg);
  }
}

void FuelPanelLoad(frame::ISaveLoadS* service) {
  if (service == nullptr) return;
  for (const SavedSwitch& key : kSavedKeys) {
    if (key.value == nullptr) {
      // The null entry restores into FlowmeterKg; every other entry restores into the switch its
      // pointer names.
      frame::RestoreStateKey(service, {key.name, kFlowmeterKg}, FlowmeterKg);
    } else {
      frame::RestoreStateKey(service, {key.name, frame::kSwitch}, *key.value);
    }
  }
}

sdk::GaugeHeader* FuelPanelGauge() {
  // A function-local static: Elements and MouseTable run on the first call only, and every call
  // returns the same header.
  static frame::Gauge gauge({
      .name = "Vk730M_FuelSys",
      .sizeMm = 100,
      .elements = Elements(),
      .mouse = MouseTable(),
  });
  return gauge.header();
}

}  // namespace engsystems
