// The gear's gauges: the main tap, the two emergency taps, the gear indicator with its warning
// lamp and the stand-by indicator with its test button. Their mouse functions return 0.
#include <vector>

#include "electrical.h"
#include "frame/gauge_builder.h"
#include "frame/shield.h"
#include "gear/gear.h"
#include "master_update.h"
#include "shared_vars.h"
#include "sound_bank.h"

namespace engsystems {
namespace {

// Each gauge uses its base id for the background and base + 1 onward for its icons.
constexpr uint32_t kBmpGearMainTap = 0x3200;
constexpr uint32_t kBmpGearEmergencyTap = 0x3210;
constexpr uint32_t kBmpGearDupTap = 0x3220;
constexpr uint32_t kBmpGearIndicator = 0x3230;
constexpr uint32_t kBmpGearIndicatorBI = 0x3240;

// The legs as the indicators show them, left to right: left, nose, right.
int32_t* const kLegsLeftToRight[] = {&GearLegState2, &GearLegState1, &GearLegState3};

bool Dc() { return MainDcPower != 0; }

// Picture 0 is up, 2 is down, and any other tap value shows 1, neutral.
double MainTapImage(sdk::ElementHeader*) {
  switch (GearTapPosition) {
    case kGearTapUp:
      return 0.0;
    case kGearTapDown:
      return 2.0;
    default:
      return 1.0;
  }
}

// There is one instance per tap band. SetTap ignores a click on the current position and keeps the
// toggle sequence in step.
template <int32_t Position>
int32_t MainTapMouse(sdk::PixPoint*, uint32_t) {
  GearControl::SetTap(Position);
  return 0;
}

// Picture 0 shows the tap on and 1 shows it off.
double EmergencyTapImage(sdk::ElementHeader*) { return GearEmergencyTap == 0 ? 1.0 : 0.0; }

int32_t EmergencyTapMouse(sdk::PixPoint*, uint32_t) {
  GearControl::SetEmergencyTap(GearEmergencyTap == 0 ? 1 : 0);
  return 0;
}

double DupCoverImage(sdk::ElementHeader*) { return GearDupCoverOpen != 0 ? 1.0 : 0.0; }
// Only pictures 0 and 2 of the tap's three are used.
double DupTapImage(sdk::ElementHeader*) { return GearDupEmergencyTap != 0 ? 2.0 : 0.0; }

// A left click flips the tap only while the cover is open, and a right click opens a closed cover.
// Nothing here closes the cover, so once opened it stays open.
int32_t DupTapMouse(sdk::PixPoint*, uint32_t flags) {
  if ((flags & sdk::kMouseLeftSingle) != 0) {
    if (GearDupCoverOpen != 0) {
      GearControl::SetDupEmergencyTap(GearDupEmergencyTap == 0 ? 1 : 0);
      SoundBankPlay(kSoundRowSwitch, 0, 0);
    }
  } else if ((flags & sdk::kMouseRightSingle) != 0 && GearDupCoverOpen == 0) {
    GearDupCoverOpen = 1;
    SoundBankPlay(kSoundRowGuard, 0, 0);
  }
  return 0;
}

// Without DC the lamp shows picture 2, the same as an unlocked leg. Lamp test shows picture 0 on
// every leg.
template <int Leg>
double GreenLampImage(sdk::ElementHeader*) {
  if (!Dc()) return 2.0;
  return *kLegsLeftToRight[Leg] == kLegDownLocked || LampTestActive != 0 ? 0.0 : 2.0;
}

// Picture 0 appears only while a leg is in neither locked state or under lamp test. Up-locked and
// down-locked legs both show 1.
template <int Leg>
double RedLampImage(sdk::ElementHeader*) {
  if (!Dc()) return 1.0;
  return *kLegsLeftToRight[Leg] == kLegNeither || LampTestActive != 0 ? 0.0 : 1.0;
}

// The lamp shows picture 1 only with DC: blinking with Blink9 while the warning is active, or
// steady under lamp test.
double WarningLampImage(sdk::ElementHeader*) {
  return Dc() && ((GearWarningActive != 0 && Blink9 != 0) || LampTestActive != 0) ? 1.0 : 0.0;
}

// Returns -1 without DC and for an up-locked leg. The test button shows picture 2 on all three
// legs ahead of their states, and this indicator ignores LampTestActive.
template <int Leg>
double StandbyLampImage(sdk::ElementHeader*) {
  if (!Dc()) return -1.0;
  if (GearIndicatorTest != 0) return 2.0;
  const int32_t state = *kLegsLeftToRight[Leg];
  if (state == kLegDownLocked) return 0.0;
  if (state == kLegNeither) return 1.0;
  return -1.0;
}

// A press or held repeat sets the test, clicking only on the first press. Any other flag the gauge
// passes (release or leaving) clears the test and clicks again.
int32_t StandbyTestMouse(sdk::PixPoint*, uint32_t flags) {
  if ((flags & (sdk::kMouseLeftSingle | sdk::kMouseDownRepeat)) != 0) {
    if (GearIndicatorTest == 0) SoundBankPlay(kSoundRowButton, 0, 0);
    GearIndicatorTest = 1;
  } else {
    GearIndicatorTest = 0;
    SoundBankPlay(kSoundRowButton, 0, 0);
  }
  return 0;
}

// Icon elements take their picture index from the callback; pictures is how many the bitmap holds.
frame::ElementDef Icon(uint32_t bitmap, int32_t x, int32_t y, sdk::ElementCallback callback,
                       uint32_t pictures) {
  return {.kind = sdk::kElementIcon,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .callback = callback,
          .pictures = pictures};
}

frame::ElementDef Root(uint32_t bitmap) { return {.kind = sdk::kElementStatic, .bitmap = bitmap}; }

constexpr uint32_t kLeftOrRight = sdk::kMouseLeftSingle | sdk::kMouseRightSingle;
// Release and leave are included so the test ends when the button is let go or the cursor leaves.
constexpr uint32_t kMomentary =
    sdk::kMouseLeftSingle | sdk::kMouseDownRepeat | sdk::kMouseLeftRelease | sdk::kMouseLeave;

}  // namespace

// The tap is split into three 70 px bands from the top: up, neutral and down.
sdk::GaugeHeader* GearMainTapGauge() {
  static frame::Gauge gauge({
      .name = "GearMainTap",
      .sizeMm = 40,
      .elements = {Root(kBmpGearMainTap),
                   Icon(kBmpGearMainTap + 1, 0, 0, frame::Shielded<MainTapImage>, 3)},
      .mouse = {frame::MouseParent(),
                frame::MouseChild(0, 0, 98, 70, sdk::kCursorUpArrow, sdk::kMouseLeftSingle,
                                  frame::Shielded<MainTapMouse<kGearTapUp>>),
                frame::MouseChild(0, 70, 98, 70, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                  frame::Shielded<MainTapMouse<kGearTapNeutral>>),
                frame::MouseChild(0, 140, 98, 70, sdk::kCursorDownArrow, sdk::kMouseLeftSingle,
                                  frame::Shielded<MainTapMouse<kGearTapDown>>),
                frame::MouseParentEnd()},
  });
  return gauge.header();
}

// Left and right clicks both flip the emergency tap.
sdk::GaugeHeader* GearEmergencyTapGauge() {
  static frame::Gauge gauge({
      .name = "GearEmergencyTap",
      .sizeMm = 20,
      .elements = {Root(kBmpGearEmergencyTap),
                   Icon(kBmpGearEmergencyTap + 1, 0, 0, frame::Shielded<EmergencyTapImage>, 2)},
      .mouse = {frame::MouseParent(),
                frame::MouseChild(10, 30, 30, 75, sdk::kCursorHand, kLeftOrRight,
                                  frame::Shielded<EmergencyTapMouse>),
                frame::MouseParentEnd()},
  });
  return gauge.header();
}

sdk::GaugeHeader* GearDupEmergencyTapGauge() {
  static frame::Gauge gauge({
      .name = "GearDupEmergencyTap",
      .sizeMm = 20,
      .elements = {Root(kBmpGearDupTap),
                   Icon(kBmpGearDupTap + 1, 0, 0, frame::Shielded<DupTapImage>, 3),
                   Icon(kBmpGearDupTap + 2, 0, 0, frame::Shielded<DupCoverImage>, 2)},
      .mouse = {frame::MouseParent(),
                frame::MouseChild(0, 0, 30, 80, sdk::kCursorHand, kLeftOrRight,
                                  frame::Shielded<DupTapMouse>),
                frame::MouseParentEnd()},
  });
  return gauge.header();
}

// This gauge has no mouse table: green lamps on the top row, red lamps below and the warning lamp
// at the bottom.
sdk::GaugeHeader* GearIndicatorGauge() {
  static frame::Gauge gauge({
      .name = "GearIndicator",
      .sizeMm = 50,
      .elements = {Root(kBmpGearIndicator),
                   Icon(kBmpGearIndicator + 1, 10, 10, frame::Shielded<GreenLampImage<0>>, 3),
                   Icon(kBmpGearIndicator + 1, 40, 10, frame::Shielded<GreenLampImage<1>>, 3),
                   Icon(kBmpGearIndicator + 1, 70, 10, frame::Shielded<GreenLampImage<2>>, 3),
                   Icon(kBmpGearIndicator + 2, 10, 40, frame::Shielded<RedLampImage<0>>, 2),
                   Icon(kBmpGearIndicator + 2, 40, 40, frame::Shielded<RedLampImage<1>>, 2),
                   Icon(kBmpGearIndicator + 2, 70, 40, frame::Shielded<RedLampImage<2>>, 2),
                   Icon(kBmpGearIndicator + 3, 40, 70, frame::Shielded<WarningLampImage>, 2)},
      .hasMouseTable = false,
  });
  return gauge.header();
}

// The nose lamp sits raised between the left and right lamps, with a 15 px test button below.
sdk::GaugeHeader* GearIndicatorBIGauge() {
  static frame::Gauge gauge({
      .name = "GearIndicatorBI",
      .sizeMm = 30,
      .elements = {Root(kBmpGearIndicatorBI),
                   Icon(kBmpGearIndicatorBI + 1, 10, 20, frame::Shielded<StandbyLampImage<0>>, 3),
                   Icon(kBmpGearIndicatorBI + 1, 35, 5, frame::Shielded<StandbyLampImage<1>>, 3),
                   Icon(kBmpGearIndicatorBI + 1, 60, 20, frame::Shielded<StandbyLampImage<2>>, 3)},
      .mouse = {frame::MouseParent(),
                frame::MouseChild(57, 62, 15, 15, sdk::kCursorHand, kMomentary,
                                  frame::Shielded<StandbyTestMouse>),
                frame::MouseParentEnd()},
  });
  return gauge.header();
}

}  // namespace engsystems
