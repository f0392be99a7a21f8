// The hydraulic systems' gauges: the flight engineer's panel "Vk730M_HydrSys", the stand-alone
// pressure gauges and low-pressure lamps, the nine RA-56 channel switches with gang switching, the
// RA-56 failure lamps with their test button and the guarded RA-56 crossover feeding switch. They
// only show the model's state and change its switches; the model reads them on the next tick.
#include <algorithm>
#include <vector>

#include "electrical.h"
#include "frame/gauge_builder.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "hydraulics/hydraulics.h"
#include "lamps.h"
#include "mouse_control.h"
#include "shared_vars.h"
#include "sound_bank.h"

namespace engsystems {

// Set only while the panel's warning-lights button is held (MomentaryMouse<0>). While it is
// nonzero, PanelLowLamp lights all four panel low-pressure lamps. The stand-alone lamp gauges do
// not read it.
int32_t WarningLightsCheck = 0;
VK_PROBE(WarningLightsCheck);

// Set while the RA56LampTest button is pressed or held, and cleared by any other event in its
// mask. While it is nonzero, Ra56LampImage lights every RA-56 lamp that has main DC power.
int32_t Ra56LampTest = 0;
VK_PROBE(Ra56LampTest);
// One memory slot per pressure indicator, passed to PressureIndicatorStep. Slots 0..3 belong to
// the panel columns and 4..7 to the stand-alone gauges, so the panel and stand-alone indicators of
// one system keep separate state.
double PressureIndicatorMemory[8] = {};
VK_PROBE(PressureIndicatorMemory);
// Whether each momentary button is currently held: 0 warning-lights check, 1 brake charge, 2 fluid
// check 1, 3 fluid check 2. MomentaryMouse uses it so a hold clicks once on its first press
// instead of on every repeat.
int32_t HydraulicButtonLatch[4] = {};
VK_PROBE(HydraulicButtonLatch);

namespace {

constexpr uint32_t kBmpPanel = 0x3100;
constexpr uint32_t kBmpPanelOverlay = 0x3101;
constexpr uint32_t kBmpButton = 0x3102;
constexpr uint32_t kBmpColumnFace = 0x3103;
constexpr uint32_t kBmpSlider = 0x3104;
constexpr uint32_t kBmpColumnGlass = 0x3105;
constexpr uint32_t kBmpLowPressureLamp = 0x3106;
constexpr uint32_t kBmpValveFace = 0x3107;
constexpr uint32_t kBmpValve = 0x3108;
constexpr uint32_t kBmpCover = 0x3109;
constexpr uint32_t kBmpSwitch = 0x310A;
constexpr uint32_t kBmpFluidFace = 0x310B;
constexpr uint32_t kBmpFluidNeedle = 0x310C;
constexpr uint32_t kBmpPressureGauge = 0x3110;
constexpr uint32_t kBmpLamp = 0x3111;
constexpr uint32_t kBmpRa56Switch = 0x3120;
constexpr uint32_t kBmpRa56Lamps = 0x3121;
constexpr uint32_t kBmpRa56Lamp = 0x3122;
constexpr uint32_t kBmpRa56Test = 0x3123;
constexpr uint32_t kBmpKolcBase = 0x3124;
constexpr uint32_t kBmpKolcSwitch = 0x3125;
constexpr uint32_t kBmpKolcCover = 0x3126;

// Low-pressure thresholds. Systems 1..3 use kLowPressure and the accumulator column uses
// kBrakeLowPressure. At 150 the system 1 lamp is dark, while the accumulator lamp is lit because
// 150 < 190.
constexpr double kLowPressure = 100.0;
constexpr double kBrakeLowPressure = 190.0;
// A channel's system pressure below this counts as an RA-56 failure, but only once that channel's
// actuator has moved.
constexpr double kRa56LampPressure = 170.0;
// Written into a lamp element's image_flags, lit or dark, on each Ra56LampImage call that has an
// element.
constexpr int32_t kRa56LampLitFlags = 7;
constexpr int32_t kRa56LampDarkFlags = 3;

// The four pressures the columns show: systems 1..3 as published, then the accumulator.
double ColumnPressure(int column) {
  // Columns 0..2 map to systems 1..3. The default covers column 3 and any other value, all of
  // which read the accumulator pressure.
  switch (column) {
    case 0:
      return HYDRO_SET_1_P;
    case 1:
      return HYDRO_SET_2_P;
    case 2:
      return HYDRO_SET_3_P;
    default:
      return efBrakeEmP;
  }
}

// Example: column 3 at 185 is low (185 < 190), while column 1 at 185 is not (185 >= 100).
int32_t ColumnLow(int column) {
  return ColumnPressure(column) < (column == 3 ? kBrakeLowPressure : kLowPressure) ? 1 : 0;
}

// Either DC bus is enough. Without both, the fluid-level needles fall to their rest value of 0.
bool DcBusesPowered() {
  return ElecBusPowered[kBusDcLeft] != 0 || ElecBusPowered[kBusDcRight] != 0;
}

// ---- element callbacks ----------------------------------------------------------------------

double PanelLit(sdk::ElementHeader* element) { return PanelLitFrame(element); }
double GaugeLit(sdk::ElementHeader* element) { return GaugeLitFrame(element); }

// Instantiated once per state variable, so a single callback type serves every two-position button
// and switch image on the panel.
template <const int32_t* State>
double SwitchImage(sdk::ElementHeader* element) {
  return SwitchFrame2(element, *State);
}

// The panel's columns are powered by the 36 V bus on inverter 1; the stand-alone gauges by DC.
template <int Column>
double PanelSlider(sdk::ElementHeader*) {
  // Uses slots 0..3 of PressureIndicatorMemory, indexed by column.
  return PressureIndicatorStep(ColumnPressure(Column), ElecBusPowered[kBus36Inverter1] != 0,
                               &PressureIndicatorMemory[Column]);
}

// Uses slots 4..7 of PressureIndicatorMemory. For example, Pressure1Gauge (Column 0) keeps its
// state in slot 4.
template <int Column>
double StandaloneSlider(sdk::ElementHeader*) {
  return PressureIndicatorStep(ColumnPressure(Column), MainDcPower != 0,
                               &PressureIndicatorMemory[4 + Column]);
}

// Lit when the column is low or the warning-lights button is held. LampFrameLit takes the state by
// address, so it is held in a local.
template <int Column>
double PanelLowLamp(sdk::ElementHeader* element) {
  const int32_t lit = ColumnLow(Column) != 0 || WarningLightsCheck != 0 ? 1 : 0;
  return LampFrameLit(element, &lit);
}

// Tested by LampTestActive rather than WarningLightsCheck, so the panel's check button does not
// light these lamps. This lamp uses the no-panel frame variant.
template <int Column>
double StandaloneLowLamp(sdk::ElementHeader* element) {
  return LampFrameLitNoPanel(element, ColumnLow(Column) != 0 || LampTestActive != 0 ? 1 : 0);
}

// Shows systems 1 and 2 together, only while check button 1 is held and a DC bus is powered. The
// sum is clamped to the needle's 5..60 scale, so 30 + 40 reads 60. The unpowered 0.0 is the
// needle's first nonlinearity point, its rest position.
double FluidNeedle1(sdk::ElementHeader*) {
  if (FluidCheckButton1 == 0 || !DcBusesPowered()) return 0.0;
  return std::clamp(HYDRO_SET_1_V + HYDRO_SET_2_V, 5.0, 60.0);
}

// Shows system 3 alone, clamped to its own 12..35 scale. For example, 8 reads 12.
double FluidNeedle2(sdk::ElementHeader*) {
  if (FluidCheckButton2 == 0 || !DcBusesPowered()) return 0.0;
  return std::clamp(HYDRO_SET_3_V.Read(), 12.0, 35.0);
}

// ---- the panel's mouse functions --------------------------------------------------------------

// A momentary button: set on the left click or while held, cleared on any other event; its click
// on the first press of a hold and on every release.
template <int Latch, int32_t* Flag>
int32_t MomentaryMouse(sdk::PixPoint*, uint32_t flags) {
  // The mask (kHeld) delivers the press, the repeats and the release. The press and repeats set
  // the flag, and the release falls through to the else branch.
  if ((flags & (sdk::kMouseLeftSingle | sdk::kMouseDownRepeat)) != 0) {
    *Flag = 1;
    if (HydraulicButtonLatch[Latch] == 0) SoundBankPlay(kSoundRowButton, 0, 0);
    HydraulicButtonLatch[Latch] = 1;
  } else {
    *Flag = 0;
    HydraulicButtonLatch[Latch] = 0;
    if ((flags & sdk::kMouseLeftRelease) != 0) SoundBankPlay(kSoundRowButton, 0, 0);
  }
  return 1;
}

// A left click moves the valve only while its cover is open. A right click opens or closes the
// cover. Closing the cover with the valve open also shuts the valve, which plays a second switch
// sound.
int32_t TransferValveMouse(sdk::PixPoint*, uint32_t flags) {
  if ((flags & sdk::kMouseLeftSingle) != 0) {
    if (bHydrJoinSwitchKolp != 0) {
      ebJoinSwitch = ebJoinSwitch == 0 ? 1 : 0;
      SoundBankPlay(kSoundRowSwitch, 0, 0);
    }
  } else if ((flags & sdk::kMouseRightSingle) != 0) {
    bHydrJoinSwitchKolp = bHydrJoinSwitchKolp == 0 ? 1 : 0;
    SoundBankPlay(kSoundRowGuard, 0, 0);
    if (bHydrJoinSwitchKolp == 0 && ebJoinSwitch != 0) {
      ebJoinSwitch = 0;  // the closing cover pushes the valve shut
      SoundBankPlay(kSoundRowSwitch, 0, 0);
    }
  }
  return 1;
}

// Toggles on every event its mask passes. Both pump switches are registered with kLeft, so only a
// left click reaches it.
template <int32_t* Switch>
int32_t PumpSwitchMouse(sdk::PixPoint*, uint32_t) {
  *Switch = *Switch == 0 ? 1 : 0;
  SoundBankPlay(kSoundRowSwitch, 0, 0);
  return 1;
}

// ---- RA-56 ------------------------------------------------------------------------------------

enum Axis { kPitch, kBank, kYaw };
// The RA-56 channel switches, indexed [axis][channel 0..2]. Ra56SwitchMouse writes them and the
// model reads them.
int32_t* const kRa56Switches[3][3] = {
    {&ebRA56_Switch_Pitch1, &ebRA56_Switch_Pitch2, &ebRA56_Switch_Pitch3},
    {&ebRA56_Switch_Bank1, &ebRA56_Switch_Bank2, &ebRA56_Switch_Bank3},
    {&ebRA56_Switch_Yaw1, &ebRA56_Switch_Yaw2, &ebRA56_Switch_Yaw3},
};
// Per-channel availability flags from the model. A 0 marks the channel failed once its actuator
// has moved.
const int32_t* const kRa56Available[3][3] = {
    {&HYDRO_RA56_PITCH1, &HYDRO_RA56_PITCH2, &HYDRO_RA56_PITCH3},
    {&HYDRO_RA56_BANK1, &HYDRO_RA56_BANK2, &HYDRO_RA56_BANK3},
    {&HYDRO_RA56_YAW1, &HYDRO_RA56_YAW2, &HYDRO_RA56_YAW3},
};
// The actuator of each axis, used as ActuatorMoved's second index. The axis order must match the
// Axis enum.
constexpr int kAxisActuator[3] = {kActuatorElevator, kActuatorAileron, kActuatorRudder};
// Channel n is judged by the published pressure of system n + 1.
const frame::PublishedDouble* const kPublishedPressure[3] = {&HYDRO_SET_1_P, &HYDRO_SET_2_P,
                                                             &HYDRO_SET_3_P};

template <Axis A, int Channel>
double Ra56SwitchImage(sdk::ElementHeader*) {
  return *kRa56Switches[A][Channel] != 0 ? 1.0 : 0.0;
}

// Any click toggles the switch; a right click sets the axis's other two switches the same.
template <Axis A, int Channel>
int32_t Ra56SwitchMouse(sdk::PixPoint*, uint32_t flags) {
  // Any value other than 1 toggles to 1.
  int32_t& own = *kRa56Switches[A][Channel];
  own = own == 1 ? 0 : 1;
  // Gang switching: the loop also assigns the switch's own entry, so all three channels of the
  // axis end with the new state. Example: a right click on Bank2 while it is 0 sets Bank1, Bank2
  // and Bank3 all to 1.
  if ((flags & sdk::kMouseRightSingle) != 0) {
    for (int32_t* other : kRa56Switches[A]) *other = own;
  }
  SoundBankPlay(kSoundRowSwitch, 0, 0);
  // Returns 1 for the pitch axis and 0 for bank and yaw.
  return A == kPitch ? 1 : 0;
}

template <Axis A, int Channel>
double Ra56LampImage(sdk::ElementHeader* element) {
  // Failed means the channel's actuator has moved and the channel is either unavailable or fed
  // below 170. Before any movement, the lamp stays dark whatever the pressure.
  const bool failed =
      ActuatorMoved[Channel][kAxisActuator[A]] != 0 &&
      (*kRa56Available[A][Channel] == 0 || *kPublishedPressure[Channel] < kRa56LampPressure);
  // Main DC power is required even for the test.
  const bool lit = MainDcPower != 0 && (Ra56LampTest != 0 || failed);
  if (element != nullptr) element->image_flags = lit ? kRa56LampLitFlags : kRa56LampDarkFlags;
  // Lit lamps show frame Channel + 1, so channels 0..2 use frames 1..3 of their four-picture icon,
  // and frame 0 is dark.
  return lit ? Channel + 1 : 0;
}

double Ra56TestImage(sdk::ElementHeader*) { return Ra56LampTest != 0 ? 0.0 : -1.0; }

// Press and repeat keep the test on, and the click plays only on the first of them. A release or
// the cursor leaving (kHeldOrLeave) clears it, so the test cannot stay on after the pointer slides
// off.
int32_t Ra56TestMouse(sdk::PixPoint*, uint32_t flags) {
  if ((flags & (sdk::kMouseLeftSingle | sdk::kMouseDownRepeat)) != 0) {
    if (Ra56LampTest == 0) SoundBankPlay(kSoundRowButton, 0, 0);
    Ra56LampTest = 1;
  } else {
    Ra56LampTest = 0;
    SoundBankPlay(kSoundRowButton, 0, 0);
  }
  // Unlike the other mouse functions, this one returns 0.
  return 0;
}

// The crossover gauge's base overlay always shows frame 0.
double Zero(sdk::ElementHeader*) { return 0.0; }
// Inverted: state 0 shows frame 1. The closing cover treats 1 as the normal position.
double KolcSwitchImage(sdk::ElementHeader*) { return HYDRO_RA56_KOLC_SWITCH == 0 ? 1.0 : 0.0; }
double KolcCoverImage(sdk::ElementHeader*) { return bKolcSwitchKolp != 0 ? 1.0 : 0.0; }

// Same cover logic as TransferValveMouse, except that closing the cover returns the switch to 1
// rather than to 0.
int32_t KolcSwitchMouse(sdk::PixPoint*, uint32_t flags) {
  if ((flags & sdk::kMouseLeftSingle) != 0) {
    if (bKolcSwitchKolp != 0) {
      HYDRO_RA56_KOLC_SWITCH = HYDRO_RA56_KOLC_SWITCH == 0 ? 1 : 0;
      SoundBankPlay(kSoundRowSwitch, 0, 0);
    }
  } else if ((flags & sdk::kMouseRightSingle) != 0) {
    bKolcSwitchKolp = bKolcSwitchKolp == 0 ? 1 : 0;
    SoundBankPlay(kSoundRowGuard, 0, 0);
    if (bKolcSwitchKolp == 0 && HYDRO_RA56_KOLC_SWITCH == 0) {
      HYDRO_RA56_KOLC_SWITCH = 1;  // the closing cover returns the switch to normal
      SoundBankPlay(kSoundRowSwitch, 0, 0);
    }
  }
  return 1;
}

// ---- tables ---------------------------------------------------------------------------------

constexpr uint32_t kLeft = sdk::kMouseLeftSingle;
// Mouse masks. kHeld includes the release so momentary buttons see their release. kHeldOrLeave
// adds leaving the area, which the RA-56 test button relies on.
constexpr uint32_t kLeftOrRight = sdk::kMouseLeftSingle | sdk::kMouseRightSingle;
constexpr uint32_t kHeld = sdk::kMouseLeftSingle | sdk::kMouseDownRepeat | sdk::kMouseLeftRelease;
constexpr uint32_t kHeldOrLeave = kHeld | sdk::kMouseLeave;

// The first element of every list. Elements whose parent is 0 are placed under it.
frame::ElementDef Root(uint32_t bitmap) { return {.kind = sdk::kElementStatic, .bitmap = bitmap}; }

// pictures is the icon's frame count, and callbacks return a frame index within it.
frame::ElementDef Icon(uint32_t bitmap, int32_t x, int32_t y, int parent,
                       sdk::ElementCallback callback, uint32_t pictures) {
  return {.kind = sdk::kElementIcon,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .parent = parent,
          .callback = callback,
          .pictures = pictures};
}

frame::ElementDef Slider(uint32_t bitmap, int32_t x, int32_t y, int parent,
                         sdk::ElementCallback callback) {
  return {.kind = sdk::kElementSlider,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .parent = parent,
          .callback = callback};
}

// The needle pivots at (3, 3). Its three nonlinearity points are 0.0 at 30 px left of (x, y), low
// at 20 px up-left and high at 20 px up-right. For fluid needle 1 at (150, 50), 0 maps to (120,
// 50), 5 to (130, 30) and 60 to (170, 30). The needle turns at most 30 degrees per tick.
frame::ElementDef Needle(uint32_t bitmap, int32_t x, int32_t y, int parent,
                         sdk::ElementCallback callback, double low, double high) {
  return {.kind = sdk::kElementNeedle,
          .bitmap = bitmap,
          .x = x,
          .y = y,
          .pivotX = 3,
          .pivotY = 3,
          .parent = parent,
          .callback = callback,
          .nonlinearity = {{{x - 30, y}, 0.0}, {{x - 20, y - 20}, low}, {{x + 20, y - 20}, high}},
          .maxDegreesPerTick = 30.0};
}

// Parent fields refer to positions in this vector. The root is 0 and the overlay at 1 parents most
// elements. Inserting an element shifts every later index, including those captured from e.size().
std::vector<frame::ElementDef> PanelElements() {
  std::vector<frame::ElementDef> e;
  e.push_back(Root(kBmpPanel));
  e.push_back(Icon(kBmpPanelOverlay, 0, 0, 0, frame::Shielded<PanelLit>, 2));  // 1
  e.push_back(Icon(kBmpButton, 66, 154, 1, frame::Shielded<SwitchImage<&WarningLightsCheck>>, 4));
  // The callbacks need a constant template argument, so they are listed here and the loop picks
  // one by column.
  const sdk::ElementCallback sliders[4] = {
      frame::Shielded<PanelSlider<0>>, frame::Shielded<PanelSlider<1>>,
      frame::Shielded<PanelSlider<2>>, frame::Shielded<PanelSlider<3>>};
  // Columns sit at x = 20, 60, 100 and 140. Each face's index becomes the parent of its slider and
  // glass, and the glass is pushed after the slider.
  for (int c = 0; c < 4; ++c) {  // 3..14: face, slider, glass of each column
    const int32_t x = 20 + 40 * c;
    const int face = static_cast<int>(e.size());
    e.push_back(Icon(kBmpColumnFace, x, 10, 1, frame::Shielded<GaugeLit>, 2));
    e.push_back(Slider(kBmpSlider, x, 10, face, sliders[c]));
    e.push_back(Icon(kBmpColumnGlass, x, 10, face, frame::Shielded<PanelLit>, 2));
  }
  const sdk::ElementCallback lamps[4] = {
      frame::Shielded<PanelLowLamp<0>>, frame::Shielded<PanelLowLamp<1>>,
      frame::Shielded<PanelLowLamp<2>>, frame::Shielded<PanelLowLamp<3>>};
  for (int c = 0; c < 4; ++c) {  // 15..18
    e.push_back(Icon(kBmpLowPressureLamp, 20 + 40 * c, 70, 1, lamps[c], 3));
  }
  // The valve and its cover are both parented to this face. The cover comes after the valve.
  const int valveFace = static_cast<int>(e.size());  // 19
  e.push_back(Icon(kBmpValveFace, 195, 103, 1, frame::Shielded<PanelLit>, 2));
  e.push_back(
      Icon(kBmpValve, 205, 120, valveFace, frame::Shielded<SwitchImage<&ebJoinSwitch>>, 4));  // 20
  e.push_back(Icon(kBmpCover, 195, 103, valveFace,
                   frame::Shielded<SwitchImage<&bHydrJoinSwitchKolp>>, 4));             // 21
  e.push_back(Icon(kBmpSwitch, 244, 136, 1, frame::Shielded<SwitchImage<&ebES2>>, 4));  // 22
  e.push_back(Icon(kBmpSwitch, 285, 136, 1, frame::Shielded<SwitchImage<&ebES3>>, 4));  // 23
  e.push_back(
      Icon(kBmpButton, 159, 152, 1, frame::Shielded<SwitchImage<&BrakeChargeButton>>, 4));  // 24
  e.push_back(
      Icon(kBmpButton, 151, 80, 1, frame::Shielded<SwitchImage<&FluidCheckButton1>>, 4));  // 25
  e.push_back(
      Icon(kBmpButton, 182, 80, 1, frame::Shielded<SwitchImage<&FluidCheckButton2>>, 4));  // 26
  // Each fluid face's index parents its needle.
  const int fluid1 = static_cast<int>(e.size());                                           // 27, 28
  e.push_back(Icon(kBmpFluidFace, 120, 20, 1, frame::Shielded<GaugeLit>, 2));
  e.push_back(Needle(kBmpFluidNeedle, 150, 50, fluid1, frame::Shielded<FluidNeedle1>, 5.0, 60.0));
  const int fluid2 = static_cast<int>(e.size());  // 29, 30
  e.push_back(Icon(kBmpFluidFace, 200, 20, 1, frame::Shielded<GaugeLit>, 2));
  e.push_back(Needle(kBmpFluidNeedle, 230, 50, fluid2, frame::Shielded<FluidNeedle2>, 12.0, 35.0));
  return e;
}

// Each control's rectangle matches the element it drives; for example, the warning-lights area at
// (66, 154) covers element 2. The controls must stay between MouseParent and MouseParentEnd.
std::vector<frame::MouseDef> PanelMouse() {
  std::vector<frame::MouseDef> m;
  m.push_back(frame::MouseParent());
  Control(m, "Warning Lights Check", 66, 154, 18, 18, kHeld,
          frame::Shielded<MomentaryMouse<0, &WarningLightsCheck>>);
  Control(m, "Hydrosystem 1 from 2 Transfer valve", 195, 103, 50, 104, kLeftOrRight,
          frame::Shielded<TransferValveMouse>);
  Control(m, "Hydraulic system #2 Electric pump switch", 244, 136, 30, 60, kLeft,
          frame::Shielded<PumpSwitchMouse<&ebES2>>);
  Control(m, "Hydraulic system #3 Electric pump switch", 285, 136, 30, 60, kLeft,
          frame::Shielded<PumpSwitchMouse<&ebES3>>);
  Control(m, "Emergency brake system accumulator charge button", 159, 152, 18, 18, kHeld,
          frame::Shielded<MomentaryMouse<1, &BrakeChargeButton>>);
  Control(m, "Fluid level check", 151, 80, 18, 18, kHeld,
          frame::Shielded<MomentaryMouse<2, &FluidCheckButton1>>);
  Control(m, "Fluid level check", 182, 80, 18, 18, kHeld,
          frame::Shielded<MomentaryMouse<3, &FluidCheckButton2>>);
  m.push_back(frame::MouseParentEnd());
  return m;
}

// The gauge is a function-local static built on the first call, one per Column instantiation. A
// later call with another name returns the same gauge, named from the first call.
template <int Column>
sdk::GaugeHeader* PressureGauge(const char* name) {
  static frame::Gauge gauge({
      .name = name,
      .sizeMm = 20,
      .elements = {Root(kBmpPressureGauge),
                   Slider(kBmpSlider, 10, 10, 0, frame::Shielded<StandaloneSlider<Column>>)},
      .hasMouseTable = false,
  });
  return gauge.header();
}

// Like PressureGauge, this is one static per Column, named on the first call.
template <int Column>
sdk::GaugeHeader* LowPressureLampGauge(const char* name) {
  static frame::Gauge gauge({
      .name = name,
      .sizeMm = 10,
      .elements = {Root(kBmpLamp),
                   Icon(kBmpLamp + 1, 0, 0, 0, frame::Shielded<StandaloneLowLamp<Column>>, 2)},
      .hasMouseTable = false,
  });
  return gauge.header();
}

// There is one static per axis and channel. The 30 x 60 area takes left and right clicks, and a
// right click gangs the axis.
template <Axis A, int Channel>
sdk::GaugeHeader* Ra56SwitchGauge(const char* name, const char* tooltip) {
  static frame::Gauge gauge({
      .name = name,
      .sizeMm = 15,
      .elements = {Root(kBmpRa56Switch), Icon(kBmpRa56Switch + 1, 0, 0, 0,
                                              frame::Shielded<Ra56SwitchImage<A, Channel>>, 2)},
      .mouse = {frame::MouseParent(), frame::MouseTooltip(tooltip),
                frame::MouseChild(0, 0, 30, 60, sdk::kCursorHand, kLeftOrRight,
                                  frame::Shielded<Ra56SwitchMouse<A, Channel>>),
                frame::MouseParentEnd()},
  });
  return gauge.header();
}

// Three lamps sit at x = 0, 25 and 50, one per channel of the axis.
template <Axis A>
sdk::GaugeHeader* Ra56LampGauge(const char* name) {
  static frame::Gauge gauge({
      .name = name,
      .sizeMm = 30,
      .elements = {Root(kBmpRa56Lamps),
                   Icon(kBmpRa56Lamp, 0, 0, 0, frame::Shielded<Ra56LampImage<A, 0>>, 4),
                   Icon(kBmpRa56Lamp, 25, 0, 0, frame::Shielded<Ra56LampImage<A, 1>>, 4),
                   Icon(kBmpRa56Lamp, 50, 0, 0, frame::Shielded<Ra56LampImage<A, 2>>, 4)},
      .hasMouseTable = false,
  });
  return gauge.header();
}

}  // namespace

// Built once, on the first call, from PanelElements and PanelMouse.
sdk::GaugeHeader* HydraulicPanelGauge() {
  static frame::Gauge gauge({
      .name = "Vk730M_HydrSys",
      .sizeMm = 100,
      .elements = PanelElements(),
      .mouse = PanelMouse(),
  });
  return gauge.header();
}

sdk::GaugeHeader* Pressure1Gauge() { return PressureGauge<0>("Pressure1Gauge"); }
sdk::GaugeHeader* Pressure2Gauge() { return PressureGauge<1>("Pressure2Gauge"); }
sdk::GaugeHeader* Pressure3Gauge() { return PressureGauge<2>("Pressure3Gauge"); }
// Column 3 is the accumulator, so the matching lamp at EmBrakeLowPressureLampGauge uses the 190
// threshold.
sdk::GaugeHeader* EmBrakePressureGauge() { return PressureGauge<3>("EmBrakePressureGauge"); }
sdk::GaugeHeader* LowPressureLamp1Gauge() { return LowPressureLampGauge<0>("LowPressureLamp1"); }
sdk::GaugeHeader* LowPressureLamp2Gauge() { return LowPressureLampGauge<1>("LowPressureLamp2"); }
sdk::GaugeHeader* LowPressureLamp3Gauge() { return LowPressureLampGauge<2>("LowPressureLamp3"); }
sdk::GaugeHeader* EmBrakeLowPressureLampGauge() {
  return LowPressureLampGauge<3>("EmBrakeLowPressureLamp");
}

sdk::GaugeHeader* Ra56Pitch1Gauge() {
  return Ra56SwitchGauge<kPitch, 0>("RA56Pitch1", "RA-56 Pitch channel No.1 switch");
}
sdk::GaugeHeader* Ra56Pitch2Gauge() {
  return Ra56SwitchGauge<kPitch, 1>("RA56Pitch2", "RA-56 Pitch channel No.2 switch");
}
sdk::GaugeHeader* Ra56Pitch3Gauge() {
  return Ra56SwitchGauge<kPitch, 2>("RA56Pitch3", "RA-56 Pitch channel No.3 switch");
}
sdk::GaugeHeader* Ra56Bank1Gauge() {
  return Ra56SwitchGauge<kBank, 0>("RA56Bank1", "RA-56 Bank channel No.1 switch");
}
sdk::GaugeHeader* Ra56Bank2Gauge() {
  return Ra56SwitchGauge<kBank, 1>("RA56Bank2", "RA-56 Bank channel No.2 switch");
}
sdk::GaugeHeader* Ra56Bank3Gauge() {
  return Ra56SwitchGauge<kBank, 2>("RA56Bank3", "RA-56 Bank channel No.3 switch");
}
sdk::GaugeHeader* Ra56Yaw1Gauge() {
  return Ra56SwitchGauge<kYaw, 0>("RA56Yaw1", "RA-56 Yaw channel No.1 switch");
}
sdk::GaugeHeader* Ra56Yaw2Gauge() {
  return Ra56SwitchGauge<kYaw, 1>("RA56Yaw2", "RA-56 Yaw channel No.2 switch");
}
sdk::GaugeHeader* Ra56Yaw3Gauge() {
  return Ra56SwitchGauge<kYaw, 2>("RA56Yaw3", "RA-56 Yaw channel No.3 switch");
}

sdk::GaugeHeader* Ra56LampPitchGauge() { return Ra56LampGauge<kPitch>("RA56LampPitch"); }
sdk::GaugeHeader* Ra56LampBankGauge() { return Ra56LampGauge<kBank>("RA56LampBank"); }
sdk::GaugeHeader* Ra56LampYawGauge() { return Ra56LampGauge<kYaw>("RA56LampYaw"); }

// The 20 x 20 area uses kHeldOrLeave, so the test ends on release or when the cursor leaves.
sdk::GaugeHeader* Ra56LampTestGauge() {
  static frame::Gauge gauge({
      .name = "RA56LampTest",
      .sizeMm = 10,
      .elements = {Root(kBmpRa56Test),
                   Icon(kBmpRa56Test + 1, 0, 0, 0, frame::Shielded<Ra56TestImage>, 1)},
      .mouse = {frame::MouseParent(), frame::MouseTooltip("Warning Lights Check"),
                frame::MouseChild(0, 0, 20, 20, sdk::kCursorHand, kHeldOrLeave,
                                  frame::Shielded<Ra56TestMouse>),
                frame::MouseParentEnd()},
  });
  return gauge.header();
}

// The switch and cover are parented to the base overlay at index 1. A single 50 x 104 area covers
// both: a left click works the switch and a right click works the cover.
sdk::GaugeHeader* Ra56KolcSwitchGauge() {
  static frame::Gauge gauge({
      .name = "RA56KolcSwitch",
      .sizeMm = 20,
      .elements = {Root(kBmpKolcBase), Icon(kBmpKolcBase + 1, 0, 0, 0, frame::Shielded<Zero>, 1),
                   Icon(kBmpKolcSwitch, 10, 20, 1, frame::Shielded<KolcSwitchImage>, 2),
                   Icon(kBmpKolcCover, 0, 0, 1, frame::Shielded<KolcCoverImage>, 2)},
      .mouse = {frame::MouseParent(), frame::MouseTooltip("RA-56 crossover feeding switch"),
                frame::MouseChild(0, 0, 50, 104, sdk::kCursorHand, kLeftOrRight,
                                  frame::Shielded<KolcSwitchMouse>),
                frame::MouseParentEnd()},
  });
  return gauge.header();
}

}  // namespace engsystems
