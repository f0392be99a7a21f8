/*
 * Builds the joystick assignment panel gauge. Its string, icon and slider callbacks draw the
 * selected channel's and command's assignment straight from the shared tables. Its mouse areas
 * edit those tables in place or raise the save and reload requests. Selection lives in
 * JoyPanelChannel and JoyPanelCommand, which are clamped before use as an index. On each
 * pre-update service call the gauge callback advances the save-guard and file-result countdowns
 * into the lamps. It then sets the hidden flags of the two dead-zone markers.
 */
#include "input/joystick_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "gauge_list.h"
#include "input/joystick.h"
#include "input/joystick_devices.h"
#include "input/joystick_file.h"

namespace navcomplex {

// The selection is 1-based. The step buttons wrap it within 1..kJoyChannels-1, and readers index
// through Channel().
int32_t JoyPanelChannel = 1;
VK_PROBE(JoyPanelChannel);
int32_t JoyPanelCommand = 1;
VK_PROBE(JoyPanelCommand);
// A value of 1 keeps saving disabled. A right click on the save button sets it to 0 and starts a
// countdown in JoyPanelGuardTicks.
int32_t JoyPanelSaveGuard = 1;
VK_PROBE(JoyPanelSaveGuard);
int32_t JoyPanelGuardTicks = 0;
VK_PROBE(JoyPanelGuardTicks);
// Each lamp is 1 while its result counter is still at least 1 after this update's decrement.
int32_t JoyPanelReadLamp = 0;
VK_PROBE(JoyPanelReadLamp);
int32_t JoyPanelSaveLamp = 0;
VK_PROBE(JoyPanelSaveLamp);

namespace {

constexpr uint32_t kBmpJoyPanel = 0x4A00;
constexpr uint32_t kBmpJoyLamp = 0x4A01;
constexpr uint32_t kBmpJoyGuard = 0x4A02;
constexpr uint32_t kBmpJoyBar = 0x4A03;
constexpr uint32_t kBmpJoyMarker = 0x4A04;
constexpr uint32_t kBmpJoyHat = 0x4A05;
constexpr uint32_t kImage = sdk::kImageUseTransparency | sdk::kImageUseErase;
constexpr uint32_t kLeftRepeat = sdk::kMouseLeftSingle | sdk::kMouseDownRepeat;
constexpr uint32_t kBothRepeat =
    sdk::kMouseLeftSingle | sdk::kMouseRightSingle | sdk::kMouseDownRepeat;
constexpr uint32_t kBoth = sdk::kMouseLeftSingle | sdk::kMouseRightSingle;
// This is the only service id PanelCallback acts on.
constexpr int32_t kServicePreUpdate = 6;
// The guard reopens for this many pre-updates unless a second right click closes it sooner.
constexpr int32_t kGuardUpdates = 200;
// Icon callbacks return this for an unlit lamp or an unavailable hat.
constexpr double kDark = -1.0;
// Slider offset is a value times this factor. A full axis of 16384 gives about 150 pixels.
constexpr double kPixelsPerUnit = 0.009155;
// One dead-zone step is 163.84 axis units, a hundredth of 16384. So a zone of 50 is 8192 units,
// about 75 pixels.
constexpr double kDeadZoneUnit = 163.84;
// This is shown in place of a device, axis or button line when nothing is assigned.
constexpr char kNone[] = "     ----";

bool RightButton(uint32_t flags) { return (flags & sdk::kMouseRightSingle) != 0; }
// Indexing through the clamp keeps a stray JoyPanelChannel value inside the tables.
int32_t Channel() { return std::clamp(JoyPanelChannel, 1, kJoyChannels - 1); }
int32_t Command() { return std::clamp(JoyPanelCommand, 1, kJoyCommands - 1); }
// These are the same channels that show the first dead-zone marker.
bool DeadZoneChannel(int32_t c) { return (c >= 1 && c <= 3) || (c >= 9 && c <= 11); }
// With no devices attached this is -1, so StepDevice stays on -1 in both directions.
int32_t LastDevice() { return JoyGetDeviceCount() - 1; }

// Writes into a string element's buffer, cut to the element's field.
template <typename... Args>
double Print(sdk::ElementHeader* e, const char* format, Args... args) {
  // This is valid only for elements built by Text(). snprintf cuts the text to text_size, which
  // Text() sets to the field width plus one.
  auto* text = reinterpret_cast<sdk::StringElement*>(e);
  if (text->text != nullptr && text->text_size > 0) {
    std::snprintf(text->text, text->text_size, format, args...);
  }
  return 0.0;
}
const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

// A lamp is lit only for exactly 1; any other value is dark.
double Lamp(int32_t lit) { return lit == 1 ? 0.0 : kDark; }
double ReadLamp(sdk::ElementHeader*) { return Lamp(JoyPanelReadLamp); }
double SaveLamp(sdk::ElementHeader*) { return Lamp(JoyPanelSaveLamp); }
double Guard(sdk::ElementHeader*) { return Lamp(JoyPanelSaveGuard); }

double ChannelLine(sdk::ElementHeader* e) {
  const int32_t c = Channel();
  // The number printed is the raw selection, while the name comes from the clamped index.
  return Print(e, "%2d__%s", static_cast<int>(JoyPanelChannel), kJoyChannelNames[c]);
}
double ChannelDeviceLine(sdk::ElementHeader* e) {
  const int32_t c = Channel();
  // An inactive channel shows the dashes rather than its device.
  if (JoyAxisActive[c] != 1) return Print(e, "%s", kNone);
  return Print(e, "%2d__%s", static_cast<int>(JoyAxisDevice[c]),
               OrEmpty(JoyDeviceName(JoyAxisDevice[c])));
}
double ChannelAxisLine(sdk::ElementHeader* e) {
  const int32_t c = Channel();
  if (JoyAxisActive[c] != 1) return Print(e, "%s", kNone);
  // Kind 0 asks for an axis name. A null name for a bad device or index prints as empty.
  return Print(e, "%2d__%s", static_cast<int>(JoyAxisIndex[c]),
               OrEmpty(JoyObjectName(JoyAxisDevice[c], 0, JoyAxisIndex[c])));
}
// The shaped value and the raw value of the same channel drive two bars, so the effect of the
// shaping settings shows side by side.
double ShapedBar(sdk::ElementHeader*) { return -JoyAxisValue[Channel()] * kPixelsPerUnit; }
double RawBar(sdk::ElementHeader*) { return -JoyAxisRaw[Channel()] * kPixelsPerUnit; }
// The dead-zone markers: the first for the centred channels 1 to 3 and the levers 9 to 11, the
// second for the centred channels only. Their hidden flags are set by the gauge callback before
// each drawing: a hidden element is not evaluated, so it could never show itself again.
bool MarkerShown(bool first) {
  const int32_t c = Channel();
  const bool centred = c >= 1 && c <= 3;
  const bool lever = c >= 9 && c <= 11;
  return first ? centred || lever : centred;
}
// For example, a centred channel with zone 10 gives +15.0 and -15.0 pixels. A lever with zone 10
// gives (10 - 100) × 163.84 × 0.009155, about -135 pixels.
double Marker(bool first) {
  if (!MarkerShown(first)) return 0.0;
  const int32_t c = Channel();
  const double zone = JoyAxisDeadZone[c];
  const bool lever = c >= 9 && c <= 11;
  if (!first) return -zone * kDeadZoneUnit * kPixelsPerUnit;
  // For levers the marker sits zone steps in from the -100 end rather than from centre.
  return (lever ? zone - 100.0 : zone) * kDeadZoneUnit * kPixelsPerUnit;
}
double FirstMarker(sdk::ElementHeader*) { return Marker(true); }
double SecondMarker(sdk::ElementHeader*) { return Marker(false); }
double Inversion(sdk::ElementHeader* e) {
  // This shows 1 when the channel is inverted and 0 for normal.
  return Print(e, "%1d", JoyAxisInvert[Channel()] == 1 ? 0 : 1);
}
double Curve(sdk::ElementHeader* e) { return Print(e, "%2.2f", JoyAxisCurve[Channel()]); }
double Smoothing(sdk::ElementHeader* e) {
  // The clamp keeps the conversion to int defined and the text no wider than four characters.
  return Print(e, "%3d", static_cast<int>(std::clamp(JoyAxisFilter[Channel()], -999.0, 999.0)));
}
double Centre(sdk::ElementHeader* e) { return Print(e, "%2.2f", JoyAxisCentre[Channel()]); }
double Gain(sdk::ElementHeader* e) { return Print(e, "%2.2f", JoyAxisGain[Channel()]); }
double CommandLamp(sdk::ElementHeader*) { return Lamp(JoyCmdState[Command()]); }

// Hat h uses codes base+10h to base+10h+7, one per direction; for example, code base+13 on hat 1
// shows picture 4. This returns picture 1..8 for the assigned direction. It returns 0 when the
// device has this hat but the command uses another code, and dark when the command is unassigned
// or the device lacks the hat.
template <int32_t Hat>
double HatImage(sdk::ElementHeader*) {
  const int32_t n = Command();
  const int32_t code = JoyCmdButton[n];
  const int32_t base = kJoyHatCodeBase + 10 * Hat;
  if (JoyCmdDevice[n] == kJoyNotAssigned) return kDark;
  if (code >= base && code <= base + 7) return code - base + 1;
  return Hat < JoyPovCount(JoyCmdDevice[n]) ? 0.0 : kDark;
}

double CommandLine(sdk::ElementHeader* e) {
  return Print(e, "%3d___%s", static_cast<int>(JoyPanelCommand), kJoyCommandNames[Command()]);
}
double CommandDeviceLine(sdk::ElementHeader* e) {
  const int32_t n = Command();
  if (JoyCmdDevice[n] == kJoyNotAssigned) return Print(e, "%s", kNone);
  return Print(e, "%2d___%s", static_cast<int>(JoyCmdDevice[n]),
               OrEmpty(JoyDeviceName(JoyCmdDevice[n])));
}
double CommandButtonLine(sdk::ElementHeader* e) {
  const int32_t n = Command();
  const int32_t device = JoyCmdDevice[n];
  const int32_t code = JoyCmdButton[n];
  if (device == kJoyNotAssigned) return Print(e, "%s", kNone);
  // Codes 0..128 are named as buttons (kind 1).
  if (code >= 0 && code <= 128) {
    return Print(e, "%3d__%s", static_cast<int>(code), OrEmpty(JoyObjectName(device, 1, code)));
  }
  // For hat codes the tens step picks the hat and the units digit 0..7 the direction, so base+23
  // names hat 2.
  if (code >= kJoyHatCodeBase && code < kJoyHatCodeBase + 10 * kJoyMaxHats && code % 10 < 8) {
    const int32_t hat = (code - kJoyHatCodeBase) / 10;
    return Print(e, "%3d__%s", static_cast<int>(code), OrEmpty(JoyObjectName(device, 2, hat)));
  }
  return 0.0;  // any other code leaves the line as it was
}
double SwitchFlag(sdk::ElementHeader* e) { return Print(e, "%1d", JoyCmdSwitch[Command()]); }

// ---- mouse functions --------------------------------------------------------------------------

// A device number stepped through -1 (not assigned) and the attached devices.
int32_t StepDevice(int32_t device, int32_t step) {
  // For example, with two devices, device 1 stepped up becomes -1, and -1 stepped down becomes 1.
  int32_t next = device + step;
  if (next > LastDevice()) next = kJoyNotAssigned;
  if (next < kJoyNotAssigned) next = LastDevice();
  return next;
}

template <int32_t Step>
int32_t ChannelStep(sdk::PixPoint*, uint32_t) {
  JoyPanelChannel = JoyPanelChannel + Step;
  if (JoyPanelChannel > kJoyChannels - 1) JoyPanelChannel = 1;
  if (JoyPanelChannel < 1) JoyPanelChannel = kJoyChannels - 1;
  return 1;
}
template <int32_t Step>
int32_t ChannelDevice(sdk::PixPoint*, uint32_t) {
  JoyAxisDevice[Channel()] = StepDevice(JoyAxisDevice[Channel()], Step);
  return 1;
}
template <int32_t Step>
int32_t ChannelAxis(sdk::PixPoint*, uint32_t) {
  const int32_t c = Channel();
  // A device with no recorded axes, or a bad device number, gives last -1. A step up then sets
  // index 0 and a step down sets -1.
  const int32_t last = JoyAxisCount(JoyAxisDevice[c]) - 1;
  int32_t next = JoyAxisIndex[c] + Step;
  if (next > last) next = 0;
  if (next < 0) next = last;
  JoyAxisIndex[c] = next;
  return 1;
}
int32_t InvertClick(sdk::PixPoint*, uint32_t) {
  JoyAxisInvert[Channel()] = JoyAxisInvert[Channel()] == 1 ? -1 : 1;
  return 1;
}
// A right click toggles the guard. A left click raises JoyCfgSaveRequest only while the guard is
// open. A save does not close the guard; the countdown or a second right click does.
int32_t SaveClick(sdk::PixPoint*, uint32_t flags) {
  if (RightButton(flags)) {
    if (JoyPanelSaveGuard == 1) {
      JoyPanelSaveGuard = 0;
      JoyPanelGuardTicks = kGuardUpdates;
    } else {
      JoyPanelSaveGuard = 1;
      JoyPanelGuardTicks = 0;
    }
  } else if (JoyPanelSaveGuard == 0) {
    JoyCfgSaveRequest = 1;
  }
  return 1;
}
int32_t ReloadClick(sdk::PixPoint*, uint32_t) {
  // Reload has no guard and answers either button.
  JoyCfgReadRequest = 1;
  return 1;
}
template <double* Table, int Step100, int Low100, int High100>
int32_t Adjust(sdk::PixPoint*, uint32_t) {
  double& v = Table[Channel()];
  // The clamp also pulls a value loaded outside the range back on the first click: a gain of 3.00
  // stepped up becomes 2.50.
  v = std::clamp(v + Step100 / 100.0, Low100 / 100.0, High100 / 100.0);
  return 1;
}
template <int32_t Step>
int32_t DeadZoneStep(sdk::PixPoint*, uint32_t) {
  int8_t& zone = JoyAxisDeadZone[Channel()];
  // On channels without a dead zone every click forces the zone to 0.
  if (!DeadZoneChannel(Channel())) {
    zone = 0;
  } else if (Step < 0 && zone > 0) {
    --zone;
  } else if (Step > 0 && zone < 50) {
    ++zone;
  }
  return 1;
}
int32_t DeadZoneReset(sdk::PixPoint*, uint32_t) {
  JoyAxisDeadZone[Channel()] = 0;
  return 1;
}
template <int32_t Sign>
int32_t CommandStep(sdk::PixPoint*, uint32_t flags) {
  // A right click steps ten commands. Overshooting either end wraps to the other end, not by the
  // remainder.
  const int32_t step = RightButton(flags) ? 10 : 1;
  JoyPanelCommand += Sign * step;
  if (JoyPanelCommand > kJoyCommands - 1) JoyPanelCommand = 1;
  if (JoyPanelCommand < 1) JoyPanelCommand = kJoyCommands - 1;
  return 1;
}
template <int32_t Step>
int32_t CommandDevice(sdk::PixPoint*, uint32_t) {
  JoyCmdDevice[Command()] = StepDevice(JoyCmdDevice[Command()], Step);
  return 1;
}
template <int32_t Step>
int32_t ButtonStep(sdk::PixPoint*, uint32_t) {
  const int32_t n = Command();
  const int32_t device = JoyCmdDevice[n];
  const int32_t buttons = JoyButtonCount(device), hats = JoyPovCount(device);
  // An unassigned device, or one with neither buttons nor hats, keeps its code unchanged.
  if (buttons <= 0 && hats <= 0) return 1;
  JoyCmdButton[n] = Step > 0 ? JoyNextButtonCode(JoyCmdButton[n], buttons, hats)
                             : JoyPreviousButtonCode(JoyCmdButton[n], buttons, hats);
  return 1;
}
int32_t SwitchClick(sdk::PixPoint*, uint32_t) {
  JoyCmdSwitch[Command()] = JoyCmdSwitch[Command()] == 0 ? 1 : 0;
  return 1;
}

// The panel's gauge and the indexes of its two dead-zone markers in its element list.
frame::Gauge* JoyPanelGauge = nullptr;
// These count the static background as element 0, so they must follow any reordering of the
// element list.
constexpr std::size_t kFirstMarker = 9;
constexpr std::size_t kSecondMarker = 10;

void PanelCallback(sdk::GaugeHeader*, int32_t serviceId, uintptr_t) {
  if (serviceId != kServicePreUpdate) return;
  // The countdowns run even before the gauge pointer is set.
  JoyPanelPreUpdate();
  if (JoyPanelGauge == nullptr) return;
  frame::SetHidden(JoyPanelGauge->element(kFirstMarker), !MarkerShown(true));
  frame::SetHidden(JoyPanelGauge->element(kSecondMarker), !MarkerShown(false));
}

// Hat icons pass 9 pictures: 0 for "hat present" and one for each of the eight directions.
frame::ElementDef Icon(uint32_t bitmap, int32_t x, int32_t y, sdk::ElementCallback callback,
                       uint32_t pictures = 1) {
  return {.kind = sdk::kElementIcon,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .callback = callback,
          .pictures = pictures};
}
// The extra byte holds the terminator that Print's snprintf writes.
frame::ElementDef Text(int32_t x, int32_t y, uint32_t chars, sdk::ElementCallback callback) {
  return {.kind = sdk::kElementString,
          .x = x,
          .y = y,
          .flags = kImage,
          .callback = callback,
          .textSize = chars + 1};
}
frame::ElementDef Slider(uint32_t bitmap, int32_t x, int32_t y, sdk::ElementCallback callback) {
  return {.kind = sdk::kElementSlider, .bitmap = bitmap, .x = x, .y = y, .callback = callback};
}

}  // namespace

// Order is buttons 0..buttons-1, then each hat's eight codes, then back to 0, or to the first hat
// code when there are no buttons. For example, with 12 buttons and 1 hat: 11 goes to base, and
// base+7 goes to base+8, then base+10, which is past the last hat code, so 0.
int32_t JoyNextButtonCode(int32_t code, int32_t buttons, int32_t hats) {
  const int32_t lastHatCode = hats > 0 ? kJoyHatCodeBase + 10 * (hats - 1) + 7 : -1;
  int32_t next = code + 1;
  if (next >= buttons && next < kJoyHatCodeBase) next = hats > 0 ? kJoyHatCodeBase : 0;
  if (next >= kJoyHatCodeBase && next % 10 > 7) next = (next / 10 + 1) * 10;
  if (next >= kJoyHatCodeBase && next > lastHatCode) next = 0;
  if (buttons <= 0 && next == 0 && hats > 0) next = kJoyHatCodeBase;
  return next;
}

// This is the reverse order of JoyNextButtonCode. The first code of hat k>0 goes to hat k-1's +7,
// base goes to the last button, and anything below 0 wraps to the last hat code. With 12 buttons
// and 1 hat, 0 goes to base+7 and base goes to 11.
int32_t JoyPreviousButtonCode(int32_t code, int32_t buttons, int32_t hats) {
  const int32_t lastHatCode = hats > 0 ? kJoyHatCodeBase + 10 * (hats - 1) + 7 : -1;
  int32_t previous = code - 1;
  if (code > kJoyHatCodeBase && code % 10 == 0) previous = code - 3;  // 210 -> 207
  if (code == kJoyHatCodeBase) previous = buttons - 1;
  if (previous < 0) previous = hats > 0 ? lastHatCode : buttons - 1;
  // A code above this device's buttons, left from another device, drops to its last button.
  if (previous >= buttons && previous < kJoyHatCodeBase) previous = buttons - 1;
  return previous;
}

// A result of 36 keeps its lamp lit for 35 pre-updates; the 36th decrement reaches 0. A guard
// countdown of 200 closes the guard on the 200th.
void JoyPanelPreUpdate() {
  if (JoyPanelGuardTicks > 0) {
    if (--JoyPanelGuardTicks == 0) JoyPanelSaveGuard = 1;
  }
  if (JoyCfgWriteResult > 0) --JoyCfgWriteResult;
  JoyPanelSaveLamp = JoyCfgWriteResult >= 1 ? 1 : 0;
  if (JoyCfgReadResult > 0) --JoyCfgReadResult;
  JoyPanelReadLamp = JoyCfgReadResult >= 1 ? 1 : 0;
}

sdk::GaugeHeader* JoyService2Gauge() {
  using frame::MouseChild, frame::Shielded;
  using sdk::kCursorDownArrow, sdk::kCursorUpArrow, sdk::kCursorHand;
  // The gauge is built once on the first call, and later calls return the same header.
  static frame::Gauge gauge(
      {
          .name = "JoyService2",
          .sizeMm = 480,
          .elements =
              {
                  {.kind = sdk::kElementStatic, .bitmap = kBmpJoyPanel},
                  Icon(kBmpJoyLamp, 398, 104, Shielded<ReadLamp>),
                  Icon(kBmpJoyLamp, 444, 104, Shielded<SaveLamp>),
                  Icon(kBmpJoyGuard, 435, 93, Shielded<Guard>),
                  Text(118, 10, 30, Shielded<ChannelLine>),
                  Text(10, 40, 48, Shielded<ChannelDeviceLine>),
                  Text(56, 70, 28, Shielded<ChannelAxisLine>),
                  Slider(kBmpJoyBar, 230, 183, Shielded<ShapedBar>),
                  Slider(kBmpJoyBar, 236, 181, Shielded<RawBar>),
                  Slider(kBmpJoyMarker, 239, 168, Shielded<FirstMarker>),
                  Slider(kBmpJoyMarker, 239, 168, Shielded<SecondMarker>),
                  Text(433, 70, 1, Shielded<Inversion>),
                  Text(300, 130, 8, Shielded<Curve>),
                  Text(100, 130, 8, Shielded<Smoothing>),
                  Text(300, 100, 8, Shielded<Centre>),
                  Text(100, 100, 8, Shielded<Gain>),
                  Icon(kBmpJoyLamp, 365, 270, Shielded<CommandLamp>),
                  Icon(kBmpJoyHat, 20, 295, Shielded<HatImage<0>>, 9),
                  Icon(kBmpJoyHat, 100, 295, Shielded<HatImage<1>>, 9),
                  Icon(kBmpJoyHat, 180, 295, Shielded<HatImage<2>>, 9),
                  Icon(kBmpJoyHat, 260, 295, Shielded<HatImage<3>>, 9),
                  Text(118, 215, 30, Shielded<CommandLine>),
                  Text(10, 245, 48, Shielded<CommandDeviceLine>),
                  Text(56, 275, 28, Shielded<CommandButtonLine>),
                  Text(433, 315, 1, Shielded<SwitchFlag>),
              },
          .mouse =
              {
                  frame::MouseParent(),
                  MouseChild(448, 4, 20, 13, kCursorUpArrow, kLeftRepeat, Shielded<ChannelStep<1>>),
                  MouseChild(448, 17, 20, 13, kCursorDownArrow, kLeftRepeat,
                             Shielded<ChannelStep<-1>>),
                  MouseChild(448, 34, 20, 13, kCursorUpArrow, kLeftRepeat,
                             Shielded<ChannelDevice<1>>),
                  MouseChild(448, 47, 20, 13, kCursorDownArrow, kLeftRepeat,
                             Shielded<ChannelDevice<-1>>),
                  MouseChild(314, 64, 20, 13, kCursorUpArrow, kLeftRepeat,
                             Shielded<ChannelAxis<1>>),
                  MouseChild(314, 77, 20, 13, kCursorDownArrow, kLeftRepeat,
                             Shielded<ChannelAxis<-1>>),
                  MouseChild(433, 70, 9, 15, kCursorHand, sdk::kMouseLeftSingle,
                             Shielded<InvertClick>),
                  MouseChild(444, 104, 25, 35, kCursorHand, kBoth, Shielded<SaveClick>),
                  MouseChild(398, 104, 25, 35, kCursorHand, kBoth, Shielded<ReloadClick>),
                  MouseChild(161, 94, 20, 13, kCursorUpArrow, kLeftRepeat,
                             Shielded<Adjust<JoyAxisGain, 1, 10, 250>>),
                  MouseChild(161, 107, 20, 13, kCursorDownArrow, kLeftRepeat,
                             Shielded<Adjust<JoyAxisGain, -1, 10, 250>>),
                  MouseChild(359, 94, 20, 13, kCursorUpArrow, kLeftRepeat,
                             Shielded<Adjust<JoyAxisCentre, 1, -130, 130>>),
                  MouseChild(359, 107, 20, 13, kCursorDownArrow, kLeftRepeat,
                             Shielded<Adjust<JoyAxisCentre, -1, -130, 130>>),
                  MouseChild(161, 124, 20, 13, kCursorUpArrow, kLeftRepeat,
                             Shielded<Adjust<JoyAxisFilter, 100, 0, 10000>>),
                  MouseChild(161, 137, 20, 13, kCursorDownArrow, kLeftRepeat,
                             Shielded<Adjust<JoyAxisFilter, -100, 0, 10000>>),
                  MouseChild(359, 124, 20, 13, kCursorUpArrow, kLeftRepeat,
                             Shielded<Adjust<JoyAxisCurve, 2, 100, 250>>),
                  MouseChild(359, 137, 20, 13, kCursorDownArrow, kLeftRepeat,
                             Shielded<Adjust<JoyAxisCurve, -2, 100, 250>>),
                  MouseChild(0, 164, 22, 20, kCursorDownArrow, kLeftRepeat,
                             Shielded<DeadZoneStep<-1>>),
                  MouseChild(22, 164, 22, 20, kCursorUpArrow, kLeftRepeat,
                             Shielded<DeadZoneStep<1>>),
                  MouseChild(8, 185, 30, 20, kCursorHand, sdk::kMouseLeftSingle,
                             Shielded<DeadZoneReset>),
                  MouseChild(448, 209, 20, 13, kCursorUpArrow, kBothRepeat,
                             Shielded<CommandStep<1>>),
                  MouseChild(448, 222, 20, 13, kCursorDownArrow, kBothRepeat,
                             Shielded<CommandStep<-1>>),
                  MouseChild(448, 239, 20, 13, kCursorUpArrow, kLeftRepeat,
                             Shielded<CommandDevice<1>>),
                  MouseChild(448, 252, 20, 13, kCursorDownArrow, kLeftRepeat,
                             Shielded<CommandDevice<-1>>),
                  MouseChild(314, 269, 20, 13, kCursorUpArrow, kLeftRepeat,
                             Shielded<ButtonStep<1>>),
                  MouseChild(314, 282, 20, 13, kCursorDownArrow, kLeftRepeat,
                             Shielded<ButtonStep<-1>>),
                  MouseChild(433, 315, 9, 15, kCursorHand, sdk::kMouseLeftSingle,
                             Shielded<SwitchClick>),
                  frame::MouseParentEnd(),
              },
          .callback = Shielded<PanelCallback>,
      });
  // This gives PanelCallback access to the marker elements; until it runs, the callback only
  // advances the countdowns.
  JoyPanelGauge = &gauge;
  return gauge.header();
}

}  // namespace navcomplex
