/*
 * Builds the autothrottle panel "AT_Pult" and the throttle quadrant "RUD" and defines the panel
 * state they share with the autothrottle law and the mode logic. Each variable is registered as a
 * probe. Draw callbacks read that state to pick images and offsets. Mouse callbacks only write it:
 * switches, covers, the selected speed, test countdowns and the three throttle lever positions.
 * AtPultUpdate advances the countdowns once per tick. Each gauge is built from its definition on
 * the first request and then reused.
 */
#include "autothrottle_panel.h"

#include <algorithm>

#include "flight/absu_modes.h"
#include "flight/absu_panel.h"
#include "flight/absu_warnings.h"
#include "flight/autothrottle.h"
#include "flight/panel_gauges.h"
#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "published_vars.h"
#include "throttle.h"

namespace navcomplex {

using namespace panels;

// Stays 1 for exactly as many updates as the flight-director test countdown lasts; while it is 1,
// the approach and navigation lamps stay dark.
int32_t AtTestActive = 0;
VK_PROBE(AtTestActive);

int32_t AtPowerCoverOpen = 0;
VK_PROBE(AtPowerCoverOpen);
int32_t AtChannelCoverOpen = 0;
VK_PROBE(AtChannelCoverOpen);
// One counter for both covers: it runs while either cover is open, and a selection made through an
// open cover restarts it.
int32_t AtCoverOpenTicks = 0;
VK_PROBE(AtCoverOpenTicks);
int32_t AtChannelLampsOff = 0;
VK_PROBE(AtChannelLampsOff);
int8_t AtIasWheelImage = 0;
VK_PROBE(AtIasWheelImage);
int8_t AtIasWheelTicks = 0;
VK_PROBE(AtIasWheelTicks);
// Set only by the engage button when it disengages, so the autothrottle can raise the disengage
// signal again on its next update.
int32_t AtPanelOffRequest = 0;
VK_PROBE(AtPanelOffRequest);

int32_t AT_ON = 0;
VK_PROBE(AT_ON);
VK_PROBE_NAMED("SORB_at_on", AT_ON);  // the name it is saved under
int32_t SORB_at_podg_key = 0;
VK_PROBE(SORB_at_podg_key);
// Starts in the middle position, which ChannelSelector leaves undrawn.
int8_t SORB_at_kanal_key = 1;
VK_PROBE(SORB_at_kanal_key);
// All three switches start on, so the engage rule's need for at least two switches on is met from
// the start.
int32_t SORB_at_g1 = 1;
VK_PROBE(SORB_at_g1);
int32_t SORB_at_g2 = 1;
VK_PROBE(SORB_at_g2);
int32_t SORB_at_g3 = 1;
VK_PROBE(SORB_at_g3);
int8_t SORB_at_rezim = 0;
VK_PROBE(SORB_at_rezim);
int32_t SORB_at_usi_key = 0;
VK_PROBE(SORB_at_usi_key);
double SORB_at_usi_ind_pos = 0.0;
VK_PROBE(SORB_at_usi_ind_pos);
double SORB_at_usi_2p_ind_pos = 0.0;
VK_PROBE(SORB_at_usi_2p_ind_pos);
int8_t SORB_pnp_p_perekl = 0;
VK_PROBE(SORB_pnp_p_perekl);
int8_t SORB_stu_control_dig = 0;
VK_PROBE(SORB_stu_control_dig);
int8_t SORB_at_control_dig = 0;
VK_PROBE(SORB_at_control_dig);
int8_t SORB_at_control_dig_1 = 0;
VK_PROBE(SORB_at_control_dig_1);

namespace {

// Both covers close on the first update on which the counter exceeds this, the 361st update with a
// cover open.
constexpr int32_t kCoverCloseTicks = 360;
// After a click, the wheel shows turned for this many updates and then returns to its rest image.
constexpr int8_t kWheelTurnTicks = 12;
constexpr int8_t kDirectorTestTicks = 22;
constexpr int8_t kLampTestTicks = 25;
constexpr int8_t kLampTestHoldTicks = 100;  // held longer than this: the channel lamps go out
constexpr double kSpeedMin = 125.0;         // km/h
constexpr double kSpeedMax = 1000.0;
constexpr double kLeverFull = 16383.0;
constexpr int32_t kSpoilerFull = 16384;
constexpr double kLeverPixels = 167.0 / 16384.0;
constexpr double kMarkerPixels = 0.010193;  // the marker and the spoiler use the rounded factor
constexpr double kDark = -1.0;              // an icon value that draws nothing

constexpr uint32_t kBmpAtPult = 0x7100;
constexpr uint32_t kBmpAtChannelLamp = 0x7101;
constexpr uint32_t kBmpAtEngageLamp = 0x7102;
constexpr uint32_t kBmpAtSelector = 0x7103;
constexpr uint32_t kBmpAtSwitch = 0x7104;
constexpr uint32_t kBmpAtCover = 0x7105;
constexpr uint32_t kBmpAtWheel = 0x7106;
constexpr uint32_t kBmpAtKnob = 0x7107;
constexpr uint32_t kBmpAtStatusLamp = 0x7108;
constexpr uint32_t kBmpRud = 0x7110;
constexpr uint32_t kBmpRudMarker = 0x7111;
constexpr uint32_t kBmpRudLever = 0x7112;
constexpr uint32_t kBmpRudSpoiler = 0x7113;

constexpr uint32_t kLeft = sdk::kMouseLeftSingle;

// Image 0 is the lit lamp; kDark draws nothing, so the static background shows through.
double Lamp(bool lit) { return lit ? 0.0 : kDark; }
// These test single bits, unlike StepOf, which needs the flags to match exactly.
bool Left(uint32_t flags) { return (flags & sdk::kMouseLeftSingle) != 0; }
bool Right(uint32_t flags) { return (flags & sdk::kMouseRightSingle) != 0; }

// ---- "AT_Pult" elements

template <int32_t& Channel>
double ChannelSwitchLamp(sdk::ElementHeader*) {
  // Lit when the autothrottle is prepared or in any mode above 0 and this engine's channel switch
  // is off.
  return Lamp(SORB_at_rezim > 0 && Channel == 0);
}
double EngageLamp(sdk::ElementHeader*) { return Lamp(AT_ON == 1); }
// Selector position 0 draws image 0 and position 2 draws image 1; the middle or any other value
// draws nothing over the background.
double ChannelSelector(sdk::ElementHeader*) {
  switch (SORB_at_kanal_key) {
    case 0:
      return 0.0;
    case 2:
      return 1.0;
    default:
      return kDark;
  }
}
template <int32_t& Key>
double SwitchImage(sdk::ElementHeader*) {
  return Key;
}
template <int32_t& Open>
double Cover(sdk::ElementHeader*) {
  // A closed cover is drawn; an open cover is not, which shows the switch beneath it.
  return Open == 0 ? 0.0 : kDark;
}
double IasWheel(sdk::ElementHeader*) { return AtIasWheelImage; }
// Needle angle in steps of 30: position 0 gives -75 and position 4 gives 45.
double ModeKnob(sdk::ElementHeader*) { return SORB_pnp_p_perekl * 30.0 - 75.0; }
template <int32_t& Kanal>
double AtChannelLamp(sdk::ElementHeader*) {
  // Lit when the autothrottle is prepared and the selector has chosen this channel, unless the
  // lamp test has been held past its limit.
  return Lamp(SORB_at_podg_trig == 1 && Kanal == 1 && AtChannelLampsOff == 0);
}
double ApproachLamp(sdk::ElementHeader*) {
  return Lamp(SORB_absu_podg_pos == 1 && AbsuPowered == 1 && AtTestActive == 0);
}
double NavArmedLamp(sdk::ElementHeader*) {
  return Lamp(AbsuPowered == 1 && (SORB_absu_podg_pos == 1 || SORB_absu_podg_nav == 1) &&
              AtTestActive == 0);
}

// ---- "AT_Pult" mouse

template <int32_t& Channel>
int32_t ToggleChannel(sdk::PixPoint*, uint32_t) {
  // Any value other than 1, including 0, becomes 1.
  Channel = Channel == 1 ? 0 : 1;
  return 1;
}

int32_t EngageButton(sdk::PixPoint*, uint32_t) {
  // Engaging needs all of these: not engaged, prepared, no go-around latched, and at least two
  // channel switches on. A click that fails any of them while disengaged changes nothing.
  if (AT_ON == 0 && SORB_at_podg_trig == 1 && AbsuGoAroundLatched == 0 &&
      SORB_at_g1 + SORB_at_g2 + SORB_at_g3 > 1) {
    AT_ON = 1;
    SORB_at_rezim = 2;
  } else if (AT_ON == 1) {
    AT_ON = 0;
    // On disengage the mode falls back to 1 (prepared) or 0 (off), following the preparation
    // trigger.
    SORB_at_rezim = static_cast<int8_t>(SORB_at_podg_trig);
    // The events of an update are cleared at its start: the autothrottle raises this one again
    // in the update after the click, so the warnings hear it.
    AtOffSignal = 1;
    AtPanelOffRequest = 1;
  }
  return 1;
}

template <int8_t Position>
int32_t ChannelSelectorArea(sdk::PixPoint*, uint32_t flags) {
  // A right click checked first toggles the cover. A left click chooses the position only through
  // an open cover, so with the cover closed it does nothing.
  if (Right(flags)) {
    AtChannelCoverOpen = AtChannelCoverOpen == 1 ? 0 : 1;
  } else if (Left(flags) && AtChannelCoverOpen == 1) {
    SORB_at_kanal_key = Position;
    AtCoverOpenTicks = 0;
  }
  return 1;
}

int32_t PowerSwitchArea(sdk::PixPoint*, uint32_t flags) {
  if (Right(flags)) {
    AtPowerCoverOpen = AtPowerCoverOpen == 1 ? 0 : 1;
  } else if (Left(flags) && AtPowerCoverOpen == 1) {
    AtCoverOpenTicks = 0;
    // This is the same cover rule as the selector: right toggles the cover and left flips the
    // switch only when the cover is open.
    SORB_at_podg_key = SORB_at_podg_key == 1 ? 0 : 1;
    if (SORB_at_podg_key == 0) {
      // The law clears the mode on its next update.
      SORB_at_podg_trig = 0;
      AT_ON = 0;
      SORB_at_podg_dig = 0;
      AbsuSpeakerTicks = 0;
    } else if (AbsuBus113Powered != 0) {
      SORB_at_podg_dig = 9;
    }
  }
  return 1;
}

// The wheel changes the selected speed of the active source only while engaged; it turns anyway.
template <int Step>
int32_t IasWheelArea(sdk::PixPoint*, uint32_t) {
  if (AT_ON == 1) {
    // The captain's speed is chosen when the source switch is 1; any other value chooses the
    // copilot's.
    double& selected = SORB_at_usi_key == 1 ? SORB_at_usi_ind_pos : SORB_at_usi_2p_ind_pos;
    // The speed moves 1 km/h per click, only while it is below 1000 or above 125. A whole number
    // in range therefore stays within 125..1000.
    if (Step > 0 && selected < kSpeedMax) selected += 1.0;
    if (Step < 0 && selected > kSpeedMin) selected -= 1.0;
  }
  // AtPultUpdate returns the image to 1 (at rest) after kWheelTurnTicks updates.
  AtIasWheelImage = Step > 0 ? 2 : 0;
  AtIasWheelTicks = kWheelTurnTicks;
  return 1;
}

int32_t SourceSwitch(sdk::PixPoint*, uint32_t) {
  SORB_at_usi_key = SORB_at_usi_key == 1 ? 0 : 1;
  return 1;
}

template <int Step>
int32_t ModeSelectorArea(sdk::PixPoint*, uint32_t) {
  // The position stays within 0..4; clicks beyond either end do nothing.
  if (Step > 0 && SORB_pnp_p_perekl < 4) ++SORB_pnp_p_perekl;
  if (Step < 0 && SORB_pnp_p_perekl > 0) --SORB_pnp_p_perekl;
  return 1;
}

int32_t DirectorTestButton(sdk::PixPoint*, uint32_t) {
  SORB_stu_control_dig = kDirectorTestTicks;
  return 1;
}

int32_t LampTestButton(sdk::PixPoint*, uint32_t) {
  // Each click restarts the 25-update countdown. The hold counter passes 100 and the channel lamps
  // go out only if clicks keep the countdown from reaching zero for more than 100 updates.
  SORB_at_control_dig = kLampTestTicks;
  return 1;
}

// ---- "RUD"

double MarkerPixels(sdk::ElementHeader*) {
  // Clamped to the slider's 167-pixel travel.
  return std::clamp(AtServo1 * kMarkerPixels, 0.0, 167.0);
}
double Lever1Pixels(sdk::ElementHeader*) { return RudLeverPixels(RUD_1_POS, true); }
double Lever2Pixels(sdk::ElementHeader*) { return RudLeverPixels(RUD_2_POS, false); }
double Lever3Pixels(sdk::ElementHeader*) { return RudLeverPixels(RUD_3_POS, true); }
// Not clamped; a full spoiler of 16384 gives about 167.0 pixels.
double SpoilerPixels(sdk::ElementHeader*) { return SpoilerLever * kMarkerPixels; }

// The quadrant's areas act only on a plain left or right click.
int32_t StepOf(uint32_t flags, int32_t small, int32_t large) {
  if (flags == sdk::kMouseLeftSingle) return small;
  if (flags == sdk::kMouseRightSingle) return large;
  return 0;
}

template <int Sign>
int32_t SpoilerArea(sdk::PixPoint*, uint32_t flags) {
  // A left click moves 163 units (about 1% of full travel), a right click 1638 (about 10%).
  const int32_t step = StepOf(flags, 163, 1638);
  if (step != 0) SpoilerLever = std::clamp(SpoilerLever + Sign * step, 0, kSpoilerFull);
  return 1;
}

template <int Sign>
int32_t ThrottleArea(sdk::PixPoint*, uint32_t flags) {
  const int32_t step = StepOf(flags, 163, 1638);
  if (step != 0) {
    // All three levers jump together to the highest lever plus the step. Levers at 1000, 5000 and
    // 3000 with a left click up all become 5163; a right click down from a highest of 1000 sets
    // all three to 0.
    const double value = RudLeversAfter(RudLeverMax(), Sign * step);
    RUD_1_POS = RUD_2_POS = RUD_3_POS = value;
  }
  return 1;
}

// Returns a slider element whose offset comes from callbackY, the given pixel function.
frame::ElementDef Slider(uint32_t bitmap, int32_t x, int32_t y, sdk::ElementCallback pixels) {
  return {.kind = sdk::kElementSlider,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .callback = frame::Shielded<Zero>,
          .callbackY = pixels};
}

// The left column of status lamps.
constexpr int32_t kColumnX = 11;
// Rows from the top: 0 the navigation lamp, 1 and 2 the approach lamps, 3 channel 2, 4 channel 1.
constexpr int32_t kColumnY[5] = {10, 35, 60, 160, 185};

// The outer MouseParent wraps every area and closes at the end. The two test buttons sit directly
// in it, without a tooltip. The selector's three bands run from position 0 at the bottom (y 216)
// to position 2 at the top (y 186).
frame::GaugeDef AtPultDef() {
  using sdk::kCursorDownArrow, sdk::kCursorUpArrow, sdk::kCursorHand;
  return {
      .name = "AT_Pult",
      .sizeMm = 96,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpAtPult},
              Icon(kBmpAtChannelLamp, 5, 263, frame::Shielded<ChannelSwitchLamp<SORB_at_g1>>, 1,
                   kLit),
              Icon(kBmpAtChannelLamp, 56, 263, frame::Shielded<ChannelSwitchLamp<SORB_at_g2>>, 1,
                   kLit),
              Icon(kBmpAtChannelLamp, 109, 263, frame::Shielded<ChannelSwitchLamp<SORB_at_g3>>, 1,
                   kLit),
              Icon(kBmpAtEngageLamp, 48, 122, frame::Shielded<EngageLamp>, 1, kLit),
              Icon(kBmpAtSelector, 59, 193, frame::Shielded<ChannelSelector>, 2),
              Icon(kBmpAtSwitch, 94, 193, frame::Shielded<SwitchImage<SORB_at_podg_key>>, 2),
              Icon(kBmpAtSwitch, 123, 186, frame::Shielded<SwitchImage<SORB_at_usi_key>>, 2),
              Icon(kBmpAtCover, 46, 178, frame::Shielded<Cover<AtChannelCoverOpen>>, 1),
              Icon(kBmpAtCover, 81, 178, frame::Shielded<Cover<AtPowerCoverOpen>>, 1),
              Icon(kBmpAtWheel, 113, 107, frame::Shielded<IasWheel>, 3),
              {.kind = sdk::kElementNeedle,
               .bitmap = kBmpAtKnob,
               .x = 100,
               .y = 51,
               .pivotX = 12,
               .pivotY = 20,
               .callback = frame::Shielded<ModeKnob>},
              Icon(kBmpAtStatusLamp, kColumnX, kColumnY[3],
                   frame::Shielded<AtChannelLamp<SORB_at_kanal_2>>, 1, kLit),
              Icon(kBmpAtStatusLamp, kColumnX, kColumnY[4],
                   frame::Shielded<AtChannelLamp<SORB_at_kanal_1>>, 1, kLit),
              Icon(kBmpAtStatusLamp, kColumnX, kColumnY[2], frame::Shielded<ApproachLamp>, 1, kLit),
              Icon(kBmpAtStatusLamp, kColumnX, kColumnY[1], frame::Shielded<ApproachLamp>, 1, kLit),
              Icon(kBmpAtStatusLamp, kColumnX, kColumnY[0], frame::Shielded<NavArmedLamp>, 1, kLit),
          },
      .mouse =
          frame::InGaugePixels({
              frame::MouseParent(),
              frame::MouseParent(5, 263, 37, 28),
              frame::MouseTooltip("Throttle 1 Lever Unlock Buttons"),
              frame::MouseChild(5, 263, 37, 28, kCursorHand, kLeft,
                                frame::Shielded<ToggleChannel<SORB_at_g1>>),
              frame::MouseParentEnd(),
              frame::MouseParent(56, 263, 37, 28),
              frame::MouseTooltip("Throttle 2 Lever Unlock Buttons"),
              frame::MouseChild(56, 263, 37, 28, kCursorHand, kLeft,
                                frame::Shielded<ToggleChannel<SORB_at_g2>>),
              frame::MouseParentEnd(),
              frame::MouseParent(109, 263, 37, 28),
              frame::MouseTooltip("Throttle 3 Lever Unlock Buttons"),
              frame::MouseChild(109, 263, 37, 28, kCursorHand, kLeft,
                                frame::Shielded<ToggleChannel<SORB_at_g3>>),
              frame::MouseParentEnd(),
              frame::MouseParent(48, 122, 37, 28),
              frame::MouseTooltip("AT IAS Mode"),
              frame::MouseChild(48, 122, 37, 28, kCursorHand, kLeft, frame::Shielded<EngageButton>),
              frame::MouseParentEnd(),
              frame::MouseParent(52, 186, 22, 45),
              frame::MouseTooltip("AT Channel Power Switch"),
              frame::MouseChild(52, 216, 22, 15, kCursorDownArrow, kBothRepeat,
                                frame::Shielded<ChannelSelectorArea<0>>),
              frame::MouseChild(52, 201, 22, 15, kCursorHand, kBothRepeat,
                                frame::Shielded<ChannelSelectorArea<1>>),
              frame::MouseChild(52, 186, 22, 15, kCursorUpArrow, kBothRepeat,
                                frame::Shielded<ChannelSelectorArea<2>>),
              frame::MouseParentEnd(),
              frame::MouseParent(87, 193, 22, 30),
              frame::MouseTooltip("AT Power Switch"),
              frame::MouseChild(87, 193, 22, 30, kCursorHand, kBothRepeat,
                                frame::Shielded<PowerSwitchArea>),
              frame::MouseParentEnd(),
              frame::MouseParent(108, 98, 30, 75),
              frame::MouseTooltip("AT IAS Wheel"),
              frame::MouseChild(108, 98, 30, 35, kCursorUpArrow, kLeftRepeat,
                                frame::Shielded<IasWheelArea<1>>),
              frame::MouseChild(108, 139, 30, 35, kCursorDownArrow, kLeftRepeat,
                                frame::Shielded<IasWheelArea<-1>>),
              frame::MouseParentEnd(),
              frame::MouseParent(117, 187, 22, 26),
              frame::MouseTooltip("AT IAS Source Switch"),
              frame::MouseChild(117, 187, 22, 26, kCursorHand, kLeft,
                                frame::Shielded<SourceSwitch>),
              frame::MouseParentEnd(),
              frame::MouseParent(67, 33, 65, 40),
              frame::MouseTooltip("Right HSI Mode Selector"),
              frame::MouseChild(103, 33, 30, 40, kCursorUpArrow, kLeftRepeat,
                                frame::Shielded<ModeSelectorArea<1>>),
              frame::MouseChild(67, 33, 30, 40, kCursorDownArrow, kLeftRepeat,
                                frame::Shielded<ModeSelectorArea<-1>>),
              frame::MouseParentEnd(),
              frame::MouseChild(11, 114, 22, 22, kCursorHand, kLeftRepeat,
                                frame::Shielded<DirectorTestButton>),
              frame::MouseChild(11, 212, 22, 22, kCursorHand, kLeftRepeat,
                                frame::Shielded<LampTestButton>),
              frame::MouseParentEnd(),
          }),
  };
}

// The left 40-pixel strip moves the spoiler: its upper part lowers it and its lower part raises
// it. The strip from x 50 moves the throttle levers the opposite way: its upper part raises them.
frame::GaugeDef RudDef() {
  using sdk::kCursorDownArrow, sdk::kCursorUpArrow;
  return {
      .name = "RUD",
      .sizeMm = 100,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpRud},
              Slider(kBmpRudMarker, 66, 192, frame::Shielded<MarkerPixels>),
              Slider(kBmpRudLever, 46, 169, frame::Shielded<Lever1Pixels>),
              Slider(kBmpRudLever, 76, 169, frame::Shielded<Lever2Pixels>),
              Slider(kBmpRudLever, 106, 169, frame::Shielded<Lever3Pixels>),
              Slider(kBmpRudSpoiler, 0, 5, frame::Shielded<SpoilerPixels>),
          },
      .mouse =
          {
              frame::MouseParent(),
              frame::MouseChild(0, 0, 40, 104, kCursorDownArrow, kBothRepeat,
                                frame::Shielded<SpoilerArea<-1>>),
              frame::MouseChild(0, 108, 40, 120, kCursorUpArrow, kBothRepeat,
                                frame::Shielded<SpoilerArea<1>>),
              frame::MouseChild(50, 0, 84, 104, kCursorUpArrow, kBothRepeat,
                                frame::Shielded<ThrottleArea<1>>),
              frame::MouseChild(50, 108, 84, 120, kCursorDownArrow, kBothRepeat,
                                frame::Shielded<ThrottleArea<-1>>),
              frame::MouseParentEnd(),
          },
  };
}

}  // namespace

double RudLeverPixels(double position, bool reverseLever) {
  if (!reverseLever) return std::max(position * kLeverPixels, 0.0);
  // Levers 1 and 3: the reverse command shows at -10, the reverse range down to -18.
  if (position == -1.0) return -10.0;
  // Positions below about -1766 (-18 divided by 167/16384) all show at the -18 floor.
  return std::max(position * kLeverPixels, -18.0);
}

double RudLeversAfter(double highest, double step) {
  // The top is 16383, so 16300 plus a step of 163 gives 16383.
  return std::clamp(highest + step, 0.0, kLeverFull);
}

double RudLeverMax() {
  // If all levers sit at the reverse command of -1, the highest is -1, and a small click up sets
  // all three to 162.
  double highest = RUD_1_POS;
  if (RUD_2_POS > highest) highest = RUD_2_POS;
  if (RUD_3_POS > highest) highest = RUD_3_POS;
  return highest;
}

void AtPultUpdate() {
  // The wheel counts down only while set. On the update it reaches zero, the wheel image returns
  // to rest.
  if (AtIasWheelTicks > 0 && --AtIasWheelTicks == 0) AtIasWheelImage = 1;

  // Open covers close together once the shared counter passes kCoverCloseTicks. With both covers
  // closed, the counter is held at 0.
  if (AtChannelCoverOpen == 1 || AtPowerCoverOpen == 1) {
    if (++AtCoverOpenTicks > kCoverCloseTicks) {
      AtChannelCoverOpen = 0;
      AtPowerCoverOpen = 0;
      AtCoverOpenTicks = 0;
    }
  } else {
    AtCoverOpenTicks = 0;
  }

  if (SORB_stu_control_dig > 0) {
    AtTestActive = 1;
    // With the 22-update countdown, the test is active for 22 updates and clears on the update the
    // countdown reaches 0.
    if (--SORB_stu_control_dig == 0) AtTestActive = 0;
  }

  if (SORB_at_control_dig > 0) {
    // The hold counter rises once per update while the lamp test runs. Once it passes 100 it is
    // pinned at 101, which keeps it from running past the int8 range.
    if (++SORB_at_control_dig_1 > kLampTestHoldTicks) {
      AtChannelLampsOff = 1;
      SORB_at_control_dig_1 = kLampTestHoldTicks + 1;
    }
    // When the countdown ends, the lamps come back and the hold counter restarts at 0. A single
    // click lasts 25 updates and never puts the lamps out.
    if (--SORB_at_control_dig == 0) {
      AtChannelLampsOff = 0;
      SORB_at_control_dig_1 = 0;
    }
  }
}

sdk::GaugeHeader* AtPultGauge() {
  // The gauge is built on the first call; every later call returns the same header.
  static frame::Gauge gauge(AtPultDef());
  return gauge.header();
}

sdk::GaugeHeader* RudGauge() {
  static frame::Gauge gauge(RudDef());
  return gauge.header();
}

}  // namespace navcomplex
