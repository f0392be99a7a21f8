// The engine instrument panel "Vk730MENGCTL": three tachometers, three exhaust-gas temperature
// indicators, three triple indicators, the three lamp boards, the five general lamps and the
// "Egt control" button. Every callback reads what EngineInstrumentsUpdate computed.
#include <cmath>
#include <vector>

#include "dial_marks.h"
#include "electrical.h"
#include "engines/engine_instruments.h"
#include "frame/gauge_builder.h"
#include "frame/shield.h"
#include "lamps.h"
#include "master_update.h"
#include "shared_vars.h"
#include "sound_bank.h"

namespace engsystems {

namespace {

constexpr uint32_t kBmpBackground = 0x5700;
constexpr uint32_t kBmpOverlay = 0x5701;
constexpr uint32_t kBmpTachoFace = 0x5702;
constexpr uint32_t kBmpN1Needle = 0x5703;
constexpr uint32_t kBmpN2Needle = 0x5704;
constexpr uint32_t kBmpEgtFace = 0x5705;
constexpr uint32_t kBmpEgtNeedle = 0x5706;
constexpr uint32_t kBmpEgtFine = 0x5707;
constexpr uint32_t kBmpTripleFace = 0x5708;
constexpr uint32_t kBmpOilPressureNeedle = 0x5709;
constexpr uint32_t kBmpOilTempNeedle = 0x570A;
constexpr uint32_t kBmpFeedNeedle = 0x570B;
constexpr uint32_t kBmpTripleGlass = 0x570C;
constexpr uint32_t kBmpBoardOverlay = 0x570D;
constexpr uint32_t kBmpBoardLamp = 0x5710;    // lamp n of a board: 0x5710 + n
constexpr uint32_t kBmpGeneralLamp = 0x5720;  // lamp 36 + n: 0x5720 + n
constexpr uint32_t kBmpButton = 0x5730;

// ---- element callbacks --------------------------------------------------------------------------

double PanelFace(sdk::ElementHeader* element) { return PanelLitFrame(element); }
double GaugeFace(sdk::ElementHeader* element) { return GaugeLitFrame(element); }
double AlwaysFrame0(sdk::ElementHeader*) { return 0.0; }

template <int Row, int Engine>
double ParamNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  return EngineParamValue(Row, Engine);
}

template <int Engine>
double OilTempNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  return MainDcPower != 0 ? EngineParamValue(kParamOilTemp, Engine) : -50.0;
}

template <int Engine>
double EgtNeedle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  return EgtIndication(Engine);
}

// The fine needle turns a full circle every 100 degrees C.
template <int Engine>
double EgtFineAngle(sdk::ElementHeader* element) {
  GaugeLitElement(element);
  const double egt = EgtIndication(Engine);
  const int64_t whole = std::isfinite(egt) && std::fabs(egt) < 1e15 ? static_cast<int64_t>(egt) : 0;
  return static_cast<double>(whole % 100) * 3.6 + 90.0;
}

// A board lamp is drawn lit or not drawn at all.
template <int Lamp>
double BoardLamp(sdk::ElementHeader*) {
  return EngineLamp[Lamp] != 0 ? 0.0 : -1.0;
}

template <int Lamp>
double GeneralLamp(sdk::ElementHeader* element) {
  return LampFrameLit(element, &EngineLamp[Lamp]);
}

// The button's glow follows the panel lighting on every call, as the lamps and needles do.
double EgtButtonImage(sdk::ElementHeader* element) {
  PanelLitElement(element);
  return (EgtCheck != 0 ? 1 : 0) + (QV_PANEL_LIGHT != 0 ? 2 : 0);
}

// A press or the held repeat holds the check, with one press sound; anything else releases it.
int32_t EgtCheckMouse(sdk::PixPoint*, uint32_t flags) {
  if ((flags & (sdk::kMouseLeftSingle | sdk::kMouseDownRepeat)) != 0) {
    EgtCheck = 1;
    if (EgtCheckClick == 0) SoundBankPlay(kSoundRowButton, 0, 0);
    EgtCheckClick = 1;
  } else {
    EgtCheck = 0;
    EgtCheckClick = 0;
    SoundBankPlay(kSoundRowButton, 0, 0);
  }
  return 1;
}

// ---- the tables ---------------------------------------------------------------------------------

std::vector<frame::MouseDef> MouseTable() {
  std::vector<frame::MouseDef> m;
  m.push_back(frame::MouseParent());
  m.push_back(frame::MouseParent(316, 494, 21, 21));
  m.push_back(frame::MouseTooltip("Egt control"));
  m.push_back(frame::MouseChild(
      0, 0, 21, 21, sdk::kCursorHand,
      sdk::kMouseLeftSingle | sdk::kMouseDownRepeat | sdk::kMouseLeftRelease | sdk::kMouseLeave,
      frame::Shielded<EgtCheckMouse>));
  m.push_back(frame::MouseParentEnd());
  m.push_back(frame::MouseParentEnd());
  return m;
}

// A scale of marks from `from` to `to` over 270 degrees (reversed: from the top value down).
std::vector<sdk::NonlinearityEntry> Scale(int32_t x, int32_t y, double from, double to, double step,
                                          bool reversed = false) {
  return DialMarks(x, y, from, to, step, 30.0, 270.0, reversed);
}

// The panel's needles turn about (2, 2) of their bitmaps.
constexpr int32_t kNeedlePivot = 2;

template <int Engine>
void AddEngine(frame::ElementList& b, int o, int32_t tx, int32_t ex, int32_t ey, int32_t ox,
               int32_t oy, int32_t bx) {
  // Tachometer.
  const int tacho = b.Icon(kBmpTachoFace, tx, 261, o, frame::Shielded<GaugeFace>, 2);
  const int32_t tcx = tx + 50, tcy = 311;
  b.Needle(kBmpN1Needle, tcx, tcy, tacho, frame::Shielded<ParamNeedle<kParamN1, Engine>>,
           Scale(tcx, tcy, 0.0, 110.0, 10.0), 10.0, kNeedlePivot);
  b.Needle(kBmpN2Needle, tcx, tcy, tacho, frame::Shielded<ParamNeedle<kParamN2, Engine>>,
           Scale(tcx, tcy, 0.0, 110.0, 10.0), 10.0, kNeedlePivot);
  // Exhaust-gas temperature: main and fine needle.
  const int egt = b.Icon(kBmpEgtFace, ex, ey, o, frame::Shielded<GaugeFace>, 2);
  b.Needle(kBmpEgtNeedle, ex + 50, ey + 50, egt, frame::Shielded<EgtNeedle<Engine>>,
           Scale(ex + 50, ey + 50, 0.0, 1200.0, 200.0), 0.0, kNeedlePivot);
  b.Add({.kind = sdk::kElementSprite,
         .bitmap = kBmpEgtFine,
         .x = ex + 50,
         .y = ey + 50,
         .parent = egt,
         .callbackAngle = frame::Shielded<EgtFineAngle<Engine>>});
  // Triple indicator: oil pressure (reversed scale), oil temperature, fuel feed.
  const int triple = b.Icon(kBmpTripleFace, ox, oy, o, frame::Shielded<GaugeFace>, 2);
  b.Needle(kBmpOilPressureNeedle, ox + 25, oy + 30, triple,
           frame::Shielded<ParamNeedle<kParamOilPressure, Engine>>,
           Scale(ox + 25, oy + 30, 0.0, 8.0, 2.0, true), 1.0, kNeedlePivot);
  b.Needle(kBmpOilTempNeedle, ox + 75, oy + 30, triple, frame::Shielded<OilTempNeedle<Engine>>,
           Scale(ox + 75, oy + 30, -50.0, 150.0, 50.0), 12.0, kNeedlePivot);
  b.Needle(kBmpFeedNeedle, ox + 50, oy + 70, triple,
           frame::Shielded<ParamNeedle<kParamFuelFeed, Engine>>,
           Scale(ox + 50, oy + 70, 0.0, 100.0, 50.0), Engine == 3 ? 10.0 : 1.0, kNeedlePivot);
  b.Icon(kBmpTripleGlass, ox, oy, triple, frame::Shielded<AlwaysFrame0>, 1);
  // Lamp board: two columns of six, 39 pixels apart.
  const int board =
      b.Icon(kBmpBoardOverlay, bx, 20, o,
             Engine == 1 ? frame::Shielded<PanelFace> : frame::Shielded<AlwaysFrame0>, 2);
  constexpr int base = kLampBoardBase[Engine - 1];
  [&]<int... K>(std::integer_sequence<int, K...>) {
    (b.Icon(kBmpBoardLamp + K, bx + (K < 6 ? 0 : 60), 20 + 39 * (K % 6), board,
            frame::Shielded<BoardLamp<base + K>>, 1),
     ...);
  }
  (std::make_integer_sequence<int, 12>());
}

std::vector<frame::ElementDef> Elements() {
  frame::ElementList b;
  b.Add({.kind = sdk::kElementStatic, .bitmap = kBmpBackground});
  const int o = b.Icon(kBmpOverlay, 0, 0, 0, frame::Shielded<PanelFace>, 2);
  AddEngine<1>(b, o, 36, 35, 418, 42, 547, 11);
  AddEngine<2>(b, o, 196, 194, 418, 198, 545, 198);
  AddEngine<3>(b, o, 357, 352, 418, 355, 547, 382);
  b.Icon(kBmpGeneralLamp + 0, 156, 435, o, frame::Shielded<GeneralLamp<36>>, 3);
  b.Icon(kBmpGeneralLamp + 1, 319, 436, o, frame::Shielded<GeneralLamp<37>>, 3);
  b.Icon(kBmpGeneralLamp + 2, 478, 435, o, frame::Shielded<GeneralLamp<38>>, 3);
  b.Icon(kBmpGeneralLamp + 3, 157, 494, o, frame::Shielded<GeneralLamp<39>>, 3);
  b.Icon(kBmpGeneralLamp + 4, 474, 497, o, frame::Shielded<GeneralLamp<40>>, 3);
  b.Icon(kBmpButton, 316, 494, o, frame::Shielded<EgtButtonImage>, 4);
  return b.Take();
}

}  // namespace

sdk::GaugeHeader* EngineInstrumentsGauge() {
  static frame::Gauge gauge({
      .name = "Vk730MENGCTL",
      .sizeMm = 100,
      .elements = Elements(),
      .mouse = MouseTable(),
  });
  return gauge.header();
}

}  // namespace engsystems
