/*
 * Turns the polled controllers into shaped axis channels and button command states once per
 * update, and drives the brake and spoiler channels itself. JoystickUpdate reads token 1 and token
 * 13, copies each device's axes, buttons and hats into the raw tables (a hat becomes
 * pseudo-buttons), shapes channels 1..12, forms the command states through a cached map of the
 * assignments, sends the spoiler and brake values, runs ButtonCommandsUpdate and then at most one
 * file save or reload. JoyPrevTick is written last, so JoyTickAdvanced compares this update's tick
 * with the previous update's. JoystickInit resets every assignment and shaping value and asks for
 * a reload.
 */
#include "input/joystick.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frame/convert.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "input/button_commands.h"
#include "input/joystick_file.h"
#include "input/joystick_panel.h"
#include "published_vars.h"
#include "tick_tokens.h"

namespace navcomplex {

int32_t JoyAxisDevice[kJoyChannels] = {};
VK_PROBE(JoyAxisDevice);
int32_t JoyAxisIndex[kJoyChannels] = {};
VK_PROBE(JoyAxisIndex);
int32_t JoyAxisInvert[kJoyChannels] = {};
VK_PROBE(JoyAxisInvert);
int8_t JoyAxisDeadZone[kJoyChannels] = {};
VK_PROBE(JoyAxisDeadZone);
double JoyAxisGain[kJoyChannels] = {};
VK_PROBE(JoyAxisGain);
double JoyAxisCentre[kJoyChannels] = {};
VK_PROBE(JoyAxisCentre);
double JoyAxisFilter[kJoyChannels] = {};
VK_PROBE(JoyAxisFilter);
double JoyAxisCurve[kJoyChannels] = {};
VK_PROBE(JoyAxisCurve);
int32_t JoyAxisActive[kJoyChannels] = {};
VK_PROBE(JoyAxisActive);
double JoyAxisRaw[kJoyChannels] = {};
VK_PROBE(JoyAxisRaw);
double JoyAxisFiltered[kJoyChannels] = {};
VK_PROBE(JoyAxisFiltered);
double JoyAxisValue[kJoyChannels] = {};
VK_PROBE(JoyAxisValue);

int32_t JoyCmdDevice[kJoyCommands] = {};
VK_PROBE(JoyCmdDevice);
int32_t JoyCmdButton[kJoyCommands] = {};
VK_PROBE(JoyCmdButton);
int32_t JoyCmdSwitch[kJoyCommands] = {};
VK_PROBE(JoyCmdSwitch);
int32_t JoyCmdAssigned[kJoyCommands] = {};
VK_PROBE(JoyCmdAssigned);
int32_t JoyCmdState[kJoyCommands] = {};
VK_PROBE(JoyCmdState);
int32_t JoyCmdPrevious[kJoyCommands] = {};
VK_PROBE(JoyCmdPrevious);

int32_t JoyRawAxes[kJoyMaxDevices][kJoyMaxAxes] = {};
VK_PROBE(JoyRawAxes);
int32_t JoyRawButtons[kJoyMaxDevices][kJoyRawButtons] = {};
VK_PROBE(JoyRawButtons);
int32_t JoyPovRaw[kJoyMaxDevices][kJoyMaxHats] = {};
VK_PROBE(JoyPovRaw);
int32_t JoyPovPrevious[kJoyMaxDevices][kJoyMaxHats] = {};
VK_PROBE(JoyPovPrevious);

int32_t JoyTick = 0;
VK_PROBE(JoyTick);
int32_t JoyPrevTick = 0;
VK_PROBE(JoyPrevTick);
int32_t JoyPitotHeatState = 0;
VK_PROBE(JoyPitotHeatState);
int32_t JoyLeftBrakeRamp = 0;
VK_PROBE(JoyLeftBrakeRamp);
int32_t JoyRightBrakeRamp = 0;
VK_PROBE(JoyRightBrakeRamp);
int32_t JoyCfgSaveRequest = 0;
VK_PROBE(JoyCfgSaveRequest);
int32_t JoyCfgReadRequest = 0;
VK_PROBE(JoyCfgReadRequest);
int32_t JoySpoilerValue = 0;
VK_PROBE(JoySpoilerValue);
int32_t JoySpoilerAssigned = 0;
VK_PROBE(JoySpoilerAssigned);

// Indexed by channel number, so the order must match the channel constants below: 3 RUDDER, 7
// SPOILER, 9..11 the three brake channels.
const char kJoyChannelNames[kJoyChannels][31] = {"",
                                                 "AILERONS",
                                                 "ELEVATOR",
                                                 "RUDDER",
                                                 "THROTTLE 1",
                                                 "THROTTLE 2",
                                                 "THROTTLE 3",
                                                 "SPOILER",
                                                 "AP TURN HANDLE",
                                                 "LEFT_BRAKE",
                                                 "RIGHT_BRAKE",
                                                 "DIFF_BRAKES",
                                                 "NOSE WHEEL HANDLE"};

// Indexed by command number: for example entry 53 is "NVU SCHISL" and 57..60 are GEAR_UP,
// GEAR_ZERO, GEAR_DOWN, GEAR_TOGGLE. The trailing blanks some entries carry are part of their
// texts.
const char kJoyCommandNames[kJoyCommands][31] = {
    "",
    "AP OFF",
    "AT OFF",
    "ELEVATOR TRIM UP",
    "ELEVATOR TRIM DOWN",
    "AILERONS TRIM LEFT",
    "AILERONS TRIM RIGHT",
    "BRAKES",
    "BRAKE LEFT",
    "BRAKE RIGHT",
    "LOOK FORWARD",
    "LOOK FORWARD RIGHT",
    "LOOK RIGHT",
    "LOOK BACK RIGHT",
    "LOOK BACK",
    "LOOK BACK LEFT",
    "LOOK LEFT",
    "LOOK FORWARD LEFT",
    "SPOILERS",
    "FLAPS 0",
    "FLAPS 1",
    "FLAPS 2",
    "FLAPS 3",
    "FLAPS 4",
    "AP TURN HANDLE ON",
    "UCHOD     ",
    "AZS PITOT HEAT",
    "AZS VOR1_DME1",
    "AZS VOR2_DME2",
    "NOSEWHEEL ON   ",
    "NOSEWHEEL 10-63 ",
    "AP STAB     ",
    "AP H MODE    ",
    "AP M MODE    ",
    "AP V MODE    ",
    "AP RESET    ",
    "AP LOCALIZER  ",
    "AP GLIDESLOPE  ",
    "AP NAV KEY    ",
    "AP APPROACH KEY ",
    "AP DIRECTOR KEY ",
    "AP BANK KEY   ",
    "AP PITCH KEY  ",
    "AP ARRETIR   ",
    "AP HEADING MODE ",
    "AP NVU MODE   ",
    "AP NAV1 MODE  ",
    "AP NAV2 MODE  ",
    "AP PITCH UP   ",
    "AP PITCH DN   ",
    "AT TOGGLE      ",
    "AT SPEED INC  ",
    "AT SPEED DEC  ",
    "NVU SCHISL   ",
    "REVERS",
    "FLAPS UP",
    "FLAPS_DOWN",
    "GEAR_UP",
    "GEAR_ZERO",
    "GEAR_DOWN",
    "GEAR_TOGGLE",
    "WINDIW OPEN-CLOSE",
    "LIGHT KR POS",
    "LIGHT FUZ POS",
    "LAND LIGHT KR",
    "TAXI LIGHT KR",
    "LAND LIGHT FUZ",
    "TAXI LIGHT FUZ",
    "LOGO LIGHT",
    "STAB ZAD KRY",
    "STAB ZAD POS Z",
    "STAB ZAD POS P",
    "STAB ZAD PIK",
    "STAB ZAD KABR",
    "AZS BKK TEST 1",
    "AZS BKK TEST 2",
    "AZS BKK",
    "AZS SAU STU",
    "AZS PKP L",
    "AZS PKP R",
    "AZS MGV K",
    "AZS AUASP TEST",
    "AZS AUASP TEST OFF",
    "AZS DME 1 SEL",
    "AZS DME 2 SEL",
    "AZS NVU DISS",
    "AZS DISS TEST",
    "AZS VBE 1",
    "AZS VBE 2",
    "AZS AUASP PIT",
    "AZS UVID",
    "AZS EUP",
    "AZS TKS GA 1",
    "AZS TKS GA 2",
    "AZS TKS GA OBOGR",
    "AZS BGMK 1",
    "AZS BGMK 2",
    "AZS KURS PNP L",
    "AZS KURS PNP R",
    "AZS SVS PIT",
    "AZS SVS OBOGR",
    "AZS KURS MP 1",
    "AZS KURS MP 2",
    "AZS PSBN PIT",
    "AZS PSBN OPOZN",
    "AZS RV-5 1",
    "AZS RV-5 2",
    "AZS COM 1",
    "AZS COM 2",
    "AZS TKS GA1 STAB",
    "AZS TKS GA2 STAB",
    "AZS MICRON 1",
    "AZS MICRON 2",
    "AZS SPU",
    "AZS SGS",
    "AZS SD-75 1",
    "AZS SD-75 2",
    "AZS MARS",
    "AZS DISS PIT",
    "AZS DISS SUSHA",
    "AZS VENTIL L",
    "AZS VENTIL R",
    "AZS ZAST REMNI",
    "AZS NO SMOKING",
    "AZS EXIT",
    "AZS OBOGR STEK L +",
    "AZS OBOGR STEK L -",
    "AZS OBOGR STEK C +",
    "AZS OBOGR STEK C -",
    "AZS OBOGR STEK R +",
    "AZS OBOGR STEK R -",
    "AZS BOOSTER 1",
    "AZS BOOSTER 2",
    "AZS BOOSTER 3",
    "BOOSTER KRY",
    "ADF1 ON KEY",
    "ADF1 ACT-STBY KEY",
    "ADF2 ON KEY",
    "ADF2 ACT-STBY KEY",
    "AT PULT PODG KEY",
    "AT PULT IAS SOURSE",
    "TKS MK-GPK",
    "TKS OSN-CONTR",
    "TKS LAT +",
    "TKS LAT -",
    "TKS KURS +",
    "TKS KURS -",
    "TKS SOGLAS",
    "VBE1 ALT +",
    "VBE1 ALT -",
    "VBE1 ALT OFF",
    "VBE1 hPa +",
    "VBE1 hPa -",
    "VBE1 hPa 1013",
    "VBE1 FEET",
    "PNP_ZK -",
    "PNP_ZK +",
    "PNP_ZPU -",
    "PNP_ZPU +",
    "RV-5 AltWarn-",
    "RV-5 AltWarn+",
    "UVO BAR-",
    "UVO BAR+",
    "LEFT DUCT VALVE UP",
    "LEFT DUCT VALVE DOWN",
    "RIGHT DUCT VALVE UP",
    "RIGHT DUCT VALVE DOWN",
    "GEAR VENTILATION",
    "APU MASTER SWITCH",
    "APU START/CRANK SWITCH",
    "APU BLEED SWITCH UP",
    "APU BLEED SWITCH DOWN",
    "APU START BUTTON",
    "APU STOP BUTTON",
    "ENGINE STOP LEVER NO.1",
    "ENGINE STOP LEVER NO.2",
    "ENGINE STOP LEVER NO.3",
    "ENGINE MASTER SWITCH",
    "ENGINE START/CRANK",
    "TOGGLE E.START SELECTOR",
    "ENG START SELECTOR - 1",
    "ENG START SELECTOR - 2",
    "ENG START SELECTOR - 3",
    "ENGINE START BUTTON",
    "ENGINE STOP BUTTON",
    "IN FLIGHT ENGINE 1 START",
    "IN FLIGHT ENGINE 2 START",
    "IN FLIGHT ENGINE 3 START",
    "ENGINE START PANEL COVER",
    "VIEW MODE",
    "VIEW MODE REV",
};

namespace {

// Half of the axis range; shaping maps the released or full end of an axis to plus or minus this
// value.
constexpr double kHalfRange = 16384.0;
// 16384 / 100, so a dead zone of 10 percent is 1638.4 axis units.
constexpr double kDeadZoneUnit = 163.84;  // axis units per percent of the half range
constexpr double kBrakeBand = 8192.0;     // rudder beyond this x gain brakes one side
constexpr int32_t kBrakeRelease = 910;    // per tick: full to released in 37 ticks
constexpr int32_t kBrakeReleased = -16384;
constexpr int32_t kSpoilerFull = 16383;
constexpr uint32_t kKeyLeftBrake = 0x10353;
constexpr uint32_t kKeyRightBrake = 0x10354;
constexpr int32_t kChannelRudder = 3;
constexpr int32_t kChannelSpoiler = 7;
constexpr int32_t kChannelLeftBrake = 9;
constexpr int32_t kChannelRightBrake = 10;
constexpr int32_t kChannelBothBrakes = 11;
// Directions run 0..7, one per 45 degrees: 13500 gives 13500 / 4500 = 3, and 35999 gives 7.
constexpr int32_t kHatDirectionDegrees = 4500;  // hundredths of a degree per direction
constexpr int32_t kHatLastValue = 35999;

// Token 1 (the tick counter) and token 13 (pitot heat), looked up each update.
sdk::MODULE_VAR JoyTickVar = {1, nullptr, 0, 0.0, 0.0};
sdk::MODULE_VAR JoyPitotVar = {13, nullptr, 0, 0.0, 0.0};

// When CheckedTrunc refuses the value, the caller's previous value comes back unchanged, so a bad
// token never overwrites JoyTick or JoyPitotHeatState.
int32_t IntOf(const sdk::MODULE_VAR& var, int32_t keep) {
  int64_t wide = 0;
  if (!frame::CheckedTrunc(var.var_value, wide)) return keep;
  return static_cast<int32_t>(wide);
}

int32_t TokenAsInt(sdk::MODULE_VAR& var, int32_t keep) {
  frame::host::lookup_var(&var);
  return IntOf(var, keep);
}

// Channels 1..3 get the centred dead zone and 9..11 the lever dead zone; every other channel is
// shaped without a dead zone.
bool CentredChannel(int32_t c) { return c >= 1 && c <= 3; }
bool LeverChannel(int32_t c) { return c >= 9 && c <= 11; }

// A centred hat reports a value whose low 16 bits are 0xFFFF; a value outside one turn names
// no direction either.
bool HatDirection(int32_t value, int32_t* direction) {
  // A value of -1 has low bits 0xFFFF as well, so it is rejected here before the range test.
  if ((static_cast<uint32_t>(value) & 0xFFFF) == 0xFFFF) return false;
  if (value < 0 || value > kHatLastValue) return false;
  *direction = value / kHatDirectionDegrees;
  return true;
}

// A device whose poll does not return 1 keeps its raw values from the last successful poll, so its
// axes and buttons hold still rather than drop to 0.
void PollDevices() {
  const int32_t count = std::min(JoyGetDeviceCount(), kJoyMaxDevices);
  for (int32_t d = 0; d < count; ++d) {
    if (JoyPoll(d) != 1) continue;
    const int32_t axes = std::min(JoyAxisCount(d), kJoyMaxAxes);
    for (int32_t a = 0; a < axes; ++a) JoyRawAxes[d][a] = JoyReadAxis(d, a);
    const int32_t buttons = std::min(JoyButtonCount(d), kJoyMaxButtons);
    JoyReadButtons(d, buttons, JoyRawButtons[d]);
    const int32_t hats = std::min(JoyPovCount(d), kJoyMaxHats);
    for (int32_t h = 0; h < hats; ++h) {
      const int32_t p = JoyReadPov(d, h);
      JoyPovRaw[d][h] = p;
      // The pseudo-buttons are rewritten only when the hat value changes, so a held direction
      // stays 1 across updates until the hat moves.
      if (p == JoyPovPrevious[d][h]) continue;
      // Pseudo-buttons for hat h start at 200 + 10 x h; a hat at 9000 on hat 1 sets code 200 + 10
      // + 2 = 212. Only the first 8 of the 10 slots are cleared.
      int32_t* pseudo = &JoyRawButtons[d][kJoyHatCodeBase + 10 * h];
      std::fill(pseudo, pseudo + 8, 0);
      int32_t direction = 0;
      if (HatDirection(p, &direction)) pseudo[direction] = 1;
      JoyPovPrevious[d][h] = p;
    }
  }
}

// A channel counts as active only while its device and axis index both exist. An inactive channel
// returns early and keeps its last raw, smoothing and output values.
void ShapeChannel(int32_t c) {
  const int32_t device = JoyAxisDevice[c];
  JoyAxisActive[c] = device >= 0 && device < JoyGetDeviceCount() && JoyAxisIndex[c] >= 0 &&
                             JoyAxisIndex[c] < JoyAxisCount(device)
                         ? 1
                         : 0;
  if (JoyAxisActive[c] == 0) return;
  // Keeps the read inside JoyRawAxes even if the device reported more axes than the table holds.
  const int32_t index = std::min(JoyAxisIndex[c], kJoyMaxAxes - 1);
  // Inverted once here: with the default invert 1 a raw 1000 becomes -1000, with -1 it becomes
  // 1000. The 64-bit product and clamp cover any other invert value.
  const int64_t product = -static_cast<int64_t>(JoyRawAxes[device][index]) * JoyAxisInvert[c];
  const int32_t v = static_cast<int32_t>(std::clamp<int64_t>(product, INT32_MIN, INT32_MAX));
  JoyAxisRaw[c] = v;
  JoyShape(c, v, JoyAxisDeadZone[c], JoyAxisGain[c], JoyAxisCentre[c], JoyAxisCurve[c],
           JoyAxisFilter[c], JoyAxisFiltered[c]);
  // The new smoothing state itself stays unclamped; only the published output is limited to plus
  // or minus 21300.
  JoyAxisValue[c] = std::clamp(JoyAxisFiltered[c], -kJoyOutputLimit, kJoyOutputLimit);
}

// The assignments as UpdateCommandStates last took them whole, and the commands among them
// that are assigned, each with its place in the input table. Only the panel, the file reader,
// initialisation and the probes change the assignments, and each of those leaves them different
// from this copy, so while they equal it the unassigned commands hold the 0 and 0 that the last
// whole pass wrote (nothing else writes them) and only the assigned ones need their input read.
struct CommandMap {
  bool valid = false;
  int32_t device[kJoyCommands] = {};
  int32_t button[kJoyCommands] = {};
  int32_t assignedCount = 0;
  // Command numbers of the assigned commands in ascending order; only the first assignedCount
  // entries are meaningful.
  int16_t command[kJoyCommands] = {};
  int16_t input[kJoyCommands] = {};  // device x kJoyRawButtons + button
};
CommandMap JoyCommandMap;
// Every input index device x 250 + button must fit the int16_t in CommandMap.
static_assert(kJoyMaxDevices * kJoyRawButtons <= INT16_MAX);

void UpdateCommandStates() {
  static_assert(kJoyNotAssigned < 0);
  // The cache is reused only while both the device and button tables are byte-for-byte equal to
  // the copy. Switch flags do not take part because they do not change a state.
  if (JoyCommandMap.valid &&
      std::memcmp(JoyCommandMap.device, JoyCmdDevice, sizeof JoyCmdDevice) == 0 &&
      std::memcmp(JoyCommandMap.button, JoyCmdButton, sizeof JoyCmdButton) == 0) {
    const int32_t* inputs = &JoyRawButtons[0][0];
    for (int32_t i = 0; i < JoyCommandMap.assignedCount; ++i) {
      const int32_t n = JoyCommandMap.command[i];
      JoyCmdAssigned[n] = 1;
      JoyCmdState[n] = inputs[JoyCommandMap.input[i]];
    }
    return;
  }
  // Full pass: every command's assigned flag and state are written, and the map is rebuilt from
  // scratch.
  JoyCommandMap.assignedCount = 0;
  for (int32_t n = 1; n < kJoyCommands; ++n) {
    // An assignment the input table cannot hold (a hand-edited file) counts as none, as does
    // kJoyNotAssigned: as unsigned numbers every negative one lies beyond the table.
    const auto device = static_cast<uint32_t>(JoyCmdDevice[n]);
    const auto button = static_cast<uint32_t>(JoyCmdButton[n]);
    const bool assigned = device < static_cast<uint32_t>(kJoyMaxDevices) &&
                          button < static_cast<uint32_t>(kJoyRawButtons);
    JoyCmdAssigned[n] = assigned ? 1 : 0;
    // The button code indexes JoyRawButtons directly, so codes 200 and above read the hat
    // pseudo-buttons.
    JoyCmdState[n] = assigned ? JoyRawButtons[device][button] : 0;
    if (assigned) {
      const int32_t i = JoyCommandMap.assignedCount++;
      JoyCommandMap.command[i] = static_cast<int16_t>(n);
      JoyCommandMap.input[i] = static_cast<int16_t>(device * kJoyRawButtons + button);
    }
  }
  // The snapshot is taken only after the full pass, so the next update can take the short path.
  std::memcpy(JoyCommandMap.device, JoyCmdDevice, sizeof JoyCmdDevice);
  std::memcpy(JoyCommandMap.button, JoyCmdButton, sizeof JoyCmdButton);
  JoyCommandMap.valid = true;
}

// Maps the channel output onto 0..16383: -16383 gives 0, 0 gives trunc(8191.5) = 8191, and 21300
// gives 18841, which is clamped to 16383. While the channel is inactive, JoySpoilerValue keeps its
// last value and only JoySpoilerAssigned drops to 0.
void UpdateSpoiler() {
  if (JoyAxisActive[kChannelSpoiler] == 1) {
    const double half = (JoyAxisValue[kChannelSpoiler] + kSpoilerFull) / 2.0;
    JoySpoilerValue = std::clamp(static_cast<int32_t>(std::trunc(half)), 0, kSpoilerFull);
  }
  JoySpoilerAssigned = JoyAxisActive[kChannelSpoiler];
}

// The signed brake value goes into the event word as its two's-complement bits: -16384 becomes
// 0xFFFFC000.
uint32_t BrakeWord(int32_t value) { return static_cast<uint32_t>(value); }
// Negated and truncated, so a shaped output of -16384 becomes a brake value of 16384.
int32_t Pedal(int32_t channel) { return -static_cast<int32_t>(std::trunc(JoyAxisValue[channel])); }

// The separate left and right channels send first. The combined channel then sends in the same
// update, so when both kinds are active the combined values are the last ones sent.
void UpdateBrakes() {
  if (JoyAxisActive[kChannelLeftBrake] == 1) {
    frame::host::trigger_key_event(kKeyLeftBrake, BrakeWord(Pedal(kChannelLeftBrake)));
  }
  if (JoyAxisActive[kChannelRightBrake] == 1) {
    frame::host::trigger_key_event(kKeyRightBrake, BrakeWord(Pedal(kChannelRightBrake)));
  }
  if (JoyAxisActive[kChannelBothBrakes] != 1) return;
  const int32_t p = Pedal(kChannelBothBrakes);
  if (JoyAxisActive[kChannelRudder] != 1) {
    frame::host::trigger_key_event(kKeyLeftBrake, BrakeWord(p));
    frame::host::trigger_key_event(kKeyRightBrake, BrakeWord(p));
    return;
  }
  // With gain 1 the band is 8192. A rudder value of 10000 sends the pedal to the left brake and
  // steps the right brake ramp toward release; -10000 does the reverse.
  const double r = JoyAxisValue[kChannelRudder];
  const double band = kBrakeBand * JoyAxisGain[kChannelRudder];
  if (r > band) {
    frame::host::trigger_key_event(kKeyLeftBrake, BrakeWord(p));
    // The ramp steps, and its event is sent, only when the tick has advanced; on other updates the
    // released side gets no event at all.
    if (JoyTickAdvanced()) {
      JoyRightBrakeRamp = std::max(JoyRightBrakeRamp - kBrakeRelease, kBrakeReleased);
      frame::host::trigger_key_event(kKeyRightBrake, BrakeWord(JoyRightBrakeRamp));
    }
  } else if (r < -band) {
    if (JoyTickAdvanced()) {
      JoyLeftBrakeRamp = std::max(JoyLeftBrakeRamp - kBrakeRelease, kBrakeReleased);
      frame::host::trigger_key_event(kKeyLeftBrake, BrakeWord(JoyLeftBrakeRamp));
    }
    frame::host::trigger_key_event(kKeyRightBrake, BrakeWord(p));
  } else {
    frame::host::trigger_key_event(kKeyLeftBrake, BrakeWord(p));
    frame::host::trigger_key_event(kKeyRightBrake, BrakeWord(p));
    // Inside the band both ramps follow the pedal, so a later release starts from the pedal value
    // of the last update inside the band.
    JoyLeftBrakeRamp = p;
    JoyRightBrakeRamp = p;
  }
}

}  // namespace

// Cuts plus or minus d around zero and rescales so 16384 still maps to 16384. With d = 1638.4, v =
// 9011.2 gives 7372.8 x 16384 / 14745.6 = 8192.
double JoyDeadZoneCentred(double v, double d) {
  if (v > d) return (v - d) * kHalfRange / (kHalfRange - d);
  if (v < -d) return (v + d) * kHalfRange / (kHalfRange - d);
  return 0.0;
}

// t is the distance from the 16384 end, and the dead zone covers t up to d. Both ends keep their
// values: v = 16384 - d gives 16384, and v = -16384 gives t = 32768, which maps back to -16384.
double JoyDeadZoneLever(double v, double d) {
  const double t = kHalfRange - v;
  const double shaped = t <= d ? 0.0 : (t - d) * 2.0 * kHalfRange / (2.0 * kHalfRange - d);
  return kHalfRange - shaped;
}

// Keeps the sign and applies the exponent to the magnitude: v = 8192 with exponent 2 gives 0.25 x
// 16384 = 4096. Exponent 1 leaves v unchanged.
double JoyCurve(double v, double exponent) {
  if (v > 0.0) return std::pow(v / kHalfRange, exponent) * kHalfRange;
  return -std::pow(v / -kHalfRange, exponent) * kHalfRange;
}

// Filter 0 passes the input straight through, 100 freezes the state, and 25 moves three quarters
// of the way: state 0 and input 1000 give 750.
double JoySmooth(double state, double input, double filterPercent) {
  return state + (input - state) * (1.0 - filterPercent / 100.0);
}

double JoyShape(int32_t channel, int32_t v, double deadZonePercent, double gain, double centre,
                double curve, double filterPercent, double& state) {
  double x = v;
  const double d = deadZonePercent * kDeadZoneUnit;
  if (CentredChannel(channel)) {
    x = JoyDeadZoneCentred(x, d);
  } else if (LeverChannel(channel)) {
    x = JoyDeadZoneLever(x, d);
  }
  x = JoyCurve(x, curve);
  const double w = gain * x - centre * kHalfRange;
  state = JoySmooth(state, w, filterPercent);
  return state;
}

// JoyAxisIndex is not reset here. Invalidating the map forces a full pass in the next
// UpdateCommandStates.
void JoystickInit() {
  for (int32_t n = 0; n < kJoyCommands; ++n) {
    JoyCmdDevice[n] = kJoyNotAssigned;
    JoyCmdButton[n] = 0;
    JoyCmdSwitch[n] = 0;
    JoyCmdState[n] = 0;
    JoyCmdPrevious[n] = 0;
    JoyCmdAssigned[n] = 0;
  }
  for (int32_t c = 0; c < kJoyChannels; ++c) {
    JoyAxisDevice[c] = kJoyNotAssigned;
    JoyAxisInvert[c] = 1;
    JoyAxisDeadZone[c] = 0;
    JoyAxisGain[c] = 1.0;
    JoyAxisCentre[c] = 0.0;
    JoyAxisFilter[c] = 0.0;
    JoyAxisCurve[c] = 1.0;
  }
  JoyCommandMap.valid = false;
  ButtonCommandsInit();
  JoyPanelChannel = 1;
  // The reload runs at the end of the first JoystickUpdate, so that update's commands run with
  // everything unassigned.
  JoyCfgReadRequest = 1;
}

void JoystickUpdate() {
  TakeTickCounter(JoyTickVar);
  // The previous tick is kept if the token cannot be read, so JoyTickAdvanced then reports no
  // advance.
  JoyTick = IntOf(JoyTickVar, JoyTick);
  JoyPitotHeatState = TokenAsInt(JoyPitotVar, JoyPitotHeatState);
  // With no devices, polling is skipped; shaping still runs and marks every channel inactive,
  // since no device index is below a count of 0.
  if (JoyGetDeviceCount() > 0) PollDevices();
  for (int32_t c = 1; c < kJoyChannels; ++c) ShapeChannel(c);
  // Command states must be formed before ButtonCommandsUpdate, which acts on them; the brakes and
  // spoiler use only axis values.
  UpdateCommandStates();
  UpdateSpoiler();
  UpdateBrakes();
  ButtonCommandsUpdate();
  // At most one of save and reload per tick: a reload asked together with a save waits.
  if (JoyCfgSaveRequest == 1) {
    JoyCfgWrite();
    JoyCfgSaveRequest = 0;
  } else if (JoyCfgReadRequest == 1) {
    JoyCfgRead();
    JoyCfgReadRequest = 0;
  }
  // Written last, so every JoyTickAdvanced call during this update compares against the previous
  // update's tick.
  JoyPrevTick = JoyTick;
}

}  // namespace navcomplex
