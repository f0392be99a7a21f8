#include "tcas_display.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>
#include <vector>

#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "tcas_core.h"
#include "tcas_panel.h"

namespace tcasgauge {

int32_t TcasTrafficFlag1 = 1;
VK_PROBE(TcasTrafficFlag1);
int32_t TcasTrafficFlag2 = 1;
VK_PROBE(TcasTrafficFlag2);

namespace {

// Bitmap resource ids of the indicator faces and marks.
constexpr uint32_t kBmpIva = 0x3100;
constexpr uint32_t kBmpIvaDop = 0x3101;
constexpr uint32_t kBmpWindowMark = 0x3102;
constexpr uint32_t kBmpRaIndication = 0x3103;
constexpr uint32_t kBmpRangeMark = 0x3104;
constexpr uint32_t kBmpVsNeedle = 0x3105;
constexpr uint32_t kBmpStatusMark = 0x3106;

constexpr int32_t kTagLeft = 21;     // units left of the intruder's point
constexpr int32_t kTagBelow = 12;    // units below the point, for an intruder below
constexpr int32_t kTagAbove = 36;    // units above it, otherwise
constexpr double kTrendFpm = 500.0;  // vertical speed that shows a trend arrow
constexpr int32_t kLabelX = 5, kLabelY = 32;
constexpr int32_t kLevelShown = 180;  // lowest own level the flight-level mode shows

bool TrafficMode() { return TcasMode == 6 || TcasMode == 7; }
bool TestMode() { return TcasMode == kSelectorTest; }

// ---- element values ------------------------------------------------------------------------

double WindowMark(sdk::ElementHeader*) {
  return TcasWorking != 0 && TrafficMode() ? TcasWindowMode : -1.0;
}

double RaIndicationMark(sdk::ElementHeader*) { return TcasRaIndicationValue; }

template <int32_t* Flag>
double RangeMark(sdk::ElementHeader*) {
  if (TcasWorking == 0) return -1.0;
  return (TrafficMode() && *Flag != 0) || TestMode() ? TcasRangeIndex : -1.0;
}

double VsNeedle(sdk::ElementHeader*) { return TcasVsNeedle; }

double StatusMark(sdk::ElementHeader*) {
  if (TcasWorking == 0) return -1.0;
  if (TcasMode == 7) return -1.0;
  if (TcasMode == 6) return 2.0;
  if (TcasMode >= 2 && TcasMode <= 5) return 1.0;
  if (TestMode()) return 3.0;
  return -1.0;
}

// ---- mouse functions -----------------------------------------------------------------------

int32_t RangeDown(sdk::PixPoint*, uint32_t) {
  if (TrafficMode() && TcasRangeIndex > 0) --TcasRangeIndex;
  return 1;
}

int32_t RangeUp(sdk::PixPoint*, uint32_t) {
  if (TrafficMode() && TcasRangeIndex < kRangeIndexMax) ++TcasRangeIndex;
  return 1;
}

template <int32_t* Flag>
int32_t ToggleTrafficFlag(sdk::PixPoint*, uint32_t) {
  if (TrafficMode()) *Flag = *Flag != 0 ? 0 : 1;
  return 1;
}

int32_t ToggleWindow(sdk::PixPoint*, uint32_t) {
  frame::host::trigger_key_event(kKeyToggleAdditionalDisplay, kAdditionalDisplayWindow);
  return 1;
}

// ---- the picture ---------------------------------------------------------------------------

// The nearest whole number, halves away from zero, as std::lround gives it, without its call: the
// part beyond the whole number is exact below 2^52, so the comparisons decide as lround does.
int32_t Nearest(double v) {
  if (!(std::fabs(v) < 1e9)) return static_cast<int32_t>(std::lround(v));
  const auto whole = static_cast<int64_t>(v);
  const double part = v - static_cast<double>(whole);
  return static_cast<int32_t>(whole + (part >= 0.5 ? 1 : 0) - (part <= -0.5 ? 1 : 0));
}

// Display units to pixels, along one axis of a picture `pixels` wide.
struct Scale {
  double x, y;
  int32_t X(double units) const { return Nearest(units * x); }
  int32_t Y(double units) const { return Nearest(units * y); }
};

platform::Rgb ClassColour(int32_t cls) {
  if (cls == 3) return kColourRa;
  if (cls == 2) return kColourTa;
  return kColourOther;
}

// A polygon of at most kShapePoints corners around (cx, cy), built on the stack: a picture
// allocates nothing.
constexpr std::size_t kShapePoints = 8;

void ShapeAt(platform::DrawingSurface& s, const Scale& k, double cx, double cy,
             std::initializer_list<std::pair<int, int>> points) {
  std::array<platform::DrawPoint, kShapePoints> p;
  std::size_t n = 0;
  for (const auto& [dx, dy] : points) {
    if (n == p.size()) break;
    p[n++] = {k.X(cx + dx), k.Y(cy + dy)};
  }
  s.Polygon(p.data(), n);
}

void Symbol(platform::DrawingSurface& s, const Scale& k, double cx, double cy, int32_t cls) {
  switch (cls) {
    case 3:
      ShapeAt(s, k, cx, cy, {{-9, -9}, {9, -9}, {9, 9}, {-9, 9}});
      break;
    case 2:
      s.Ellipse(k.X(cx - 9), k.Y(cy - 9), k.X(cx + 9), k.Y(cy + 9));
      break;
    case 1:
      ShapeAt(s, k, cx, cy, {{0, 9}, {9, 0}, {0, -9}, {-9, 0}});
      break;
    default:
      // Other traffic: the diamond with its inside in the background's colour, so it shows hollow.
      ShapeAt(s, k, cx, cy, {{0, 9}, {9, 0}, {0, -9}, {-9, 0}});
      s.SetPen(kColourBackground, 1);
      s.SetBrush(kColourBackground);
      ShapeAt(s, k, cx, cy, {{0, 6}, {6, 0}, {0, -6}, {-6, 0}});
      break;
  }
}

void TrendArrow(platform::DrawingSurface& s, const Scale& k, double cx, double cy, double vsFpm) {
  if (vsFpm > kTrendFpm) {
    ShapeAt(s, k, cx, cy, {{18, 9}, {22, 9}, {22, 0}, {27, 0}, {20, -9}, {13, 0}, {18, 0}});
  } else if (vsFpm < -kTrendFpm) {
    ShapeAt(s, k, cx, cy, {{18, -9}, {18, 0}, {13, 0}, {20, 9}, {27, 0}, {22, 0}, {22, -9}});
  }
}

bool SlotDrawn(int i, int32_t trafficFlag) {
  if (TcasSlotShown[i] == 0 || TcasSlotAge[i] <= 6 || !(TcasSlotRadius[i] <= kPictureEdge) ||
      TcasWorking == 0) {
    return false;
  }
  const bool tagged =
      TcasSlotTag[i][0] != '\0' && std::string_view(TcasSlotTag[i]) != std::string_view(kFreeTag);
  return (trafficFlag != 0 && TrafficMode() && tagged) || TestMode();
}

// The gauge's own element-tree walk: its drawing element.
sdk::DrawingElement* FindIn(sdk::ElementHeader* e) {
  if (e == nullptr) return nullptr;
  if (e->kind == sdk::kElementStatic && (e->image_flags & sdk::kImageOwnBitmap) != 0) {
    return reinterpret_cast<sdk::DrawingElement*>(e);
  }
  if (e->child_list == nullptr) return nullptr;
  for (sdk::ElementHeader** c = e->child_list; *c != nullptr; ++c) {
    if (sdk::DrawingElement* d = FindIn(*c)) return d;
  }
  return nullptr;
}

template <int32_t* Flag>
void PaintTraffic(platform::DrawingSurface& s, int32_t width, int32_t height) {
  DrawTrafficPicture(s, width, height, *Flag);
}

// Each indicator's picture, kept between its frames.
enum Indicator { kCaptain, kSecondPilot, kVirtualCockpit, kAdditional, kIndicators };
std::array<platform::KeptPicture, kIndicators> gPictures;

template <int32_t* Flag, Indicator Which>
void DisplayCallback(sdk::GaugeHeader* gauge, int32_t service, uintptr_t) {
  PictureService(gauge, service, gPictures[Which], PaintTraffic<Flag>);
}

// The vertical-speed scale: 0 m/s at nine o'clock, climbs above it, descents below, +-30 m/s at
// 150 degrees either side, on a circle of 150 pixels around the face's centre.
std::vector<sdk::NonlinearityEntry> VsScale(int32_t cx, int32_t cy) {
  std::vector<sdk::NonlinearityEntry> rows;
  for (double v : {-30.0, -20.0, -10.0, -5.0, 0.0, 5.0, 10.0, 20.0, 30.0}) {
    const double angle = (180.0 + v * 5.0) * std::numbers::pi / 180.0;
    rows.push_back({{cx + static_cast<int32_t>(std::lround(150.0 * std::cos(angle))),
                     cy - static_cast<int32_t>(std::lround(150.0 * std::sin(angle)))},
                    v});
  }
  return rows;
}

// One indicator: its face; the window mark, advisory indication, range mark, vertical-speed
// needle and status mark; and the traffic picture's drawing element at (pictureX, pictureY).
frame::GaugeDef IndicatorDef(const char* name, uint32_t face, sdk::ElementCallback rangeMark,
                             int32_t pictureX, int32_t pictureY, std::vector<frame::MouseDef> mouse,
                             sdk::GaugeCallback callback) {
  const int32_t cx = pictureX + kPictureCentre, cy = pictureY + kPictureCentre;
  return {
      .name = name,
      .sizeMm = 160,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = face},
              {.kind = sdk::kElementIcon,
               .bitmap = kBmpWindowMark,
               .callback = frame::Shielded<WindowMark>,
               .pictures = 3},
              {.kind = sdk::kElementIcon,
               .bitmap = kBmpRaIndication,
               .callback = frame::Shielded<RaIndicationMark>,
               .pictures = 11},
              {.kind = sdk::kElementIcon,
               .bitmap = kBmpRangeMark,
               .callback = rangeMark,
               .pictures = 4},
              {.kind = sdk::kElementNeedle,
               .bitmap = kBmpVsNeedle,
               .x = cx,
               .y = cy,
               .callback = frame::Shielded<VsNeedle>,
               .nonlinearity = VsScale(cx, cy),
               .maxDegreesPerTick = 10.0},
              {.kind = sdk::kElementIcon,
               .bitmap = kBmpStatusMark,
               .callback = frame::Shielded<StatusMark>,
               .pictures = 4},
              {.kind = sdk::kElementStatic,
               .x = pictureX,
               .y = pictureY,
               .flags = sdk::kImageOwnBitmap,
               .surfaceWidth = kPictureUnits,
               .surfaceHeight = kPictureUnits},
          },
      .mouse = std::move(mouse),
      .callback = callback,
  };
}

// The mouse areas of the three main indicators, the traffic-flag area toggling `Flag`.
template <int32_t* Flag>
std::vector<frame::MouseDef> MainIndicatorMouse() {
  return {
      frame::MouseParent(),
      frame::MouseChild(374, 372, 35, 60, sdk::kCursorHand, sdk::kMouseLeftSingle,
                        frame::Shielded<RangeDown>),
      frame::MouseChild(411, 372, 35, 60, sdk::kCursorHand, sdk::kMouseLeftSingle,
                        frame::Shielded<RangeUp>),
      frame::MouseChild(412, 82, 38, 46, sdk::kCursorHand, sdk::kMouseLeftSingle,
                        frame::Shielded<ToggleTrafficFlag<Flag>>),
      frame::MouseChild(180, 170, 90, 90, sdk::kCursorHand, sdk::kMouseLeftSingle,
                        frame::Shielded<ToggleWindow>),
      frame::MouseParentEnd(),
  };
}

}  // namespace

int64_t TagHundreds(double relAltFt) {
  if (!std::isfinite(relAltFt) || std::fabs(relAltFt) > 1e9) return 0;
  // Whole feet, taken after a millionth of a foot so that a value a conversion left a hair short
  // of its hundred (-299.9999999 for 300 ft below) counts as the hundred it is.
  const int64_t feet = static_cast<int64_t>(std::trunc(std::round(relAltFt * 1e6) / 1e6));
  return feet / 100 + (feet % 100 > 50 ? 1 : 0);
}

std::string IntruderTag(double relAltFt, bool flightLevelMode, int32_t ownFl) {
  if (!std::isfinite(relAltFt) || std::fabs(relAltFt) > 1e9) return {};
  const int64_t hundreds = TagHundreds(relAltFt);
  char text[32];
  if (flightLevelMode && ownFl >= kLevelShown) {
    std::snprintf(text, sizeof text, "%s%03lld", "FL", static_cast<long long>(ownFl + hundreds));
  } else if (hundreds < 0) {
    std::snprintf(text, sizeof text, "%s%02lld", "-", static_cast<long long>(-hundreds));
  } else {
    std::snprintf(text, sizeof text, "%s%02lld", "+", static_cast<long long>(hundreds));
  }
  return text;
}

std::string OwnLevelLabel(bool flightLevelMode, int32_t ownFl) {
  if (!flightLevelMode) return "     ";
  if (ownFl < kLevelShown) return "FL---";
  char text[16];
  std::snprintf(text, sizeof text, "FL%03d", ownFl);
  return text;
}

namespace {

// Each slot's tag as last formatted, with what it was made from: a tag changes only with its
// hundreds, the mode and the own level, so the pictures format it only then.
struct TagMemo {
  bool valid = false;
  bool finite = false;
  int64_t hundreds = 0;
  bool flightLevelMode = false;
  int32_t ownFl = 0;
  std::string text;
};
std::array<TagMemo, kSlotCount> gTagMemo;

const std::string& SlotTag(int slot, double relAltFt, bool flightLevelMode, int32_t ownFl) {
  TagMemo& m = gTagMemo[static_cast<std::size_t>(slot)];
  const bool finite = std::isfinite(relAltFt) && std::fabs(relAltFt) <= 1e9;
  const int64_t hundreds = TagHundreds(relAltFt);
  if (!m.valid || m.finite != finite || m.hundreds != hundreds ||
      m.flightLevelMode != flightLevelMode || m.ownFl != ownFl) {
    m.valid = true;
    m.finite = finite;
    m.hundreds = hundreds;
    m.flightLevelMode = flightLevelMode;
    m.ownFl = ownFl;
    m.text = IntruderTag(relAltFt, flightLevelMode, ownFl);
  }
  return m.text;
}

}  // namespace

void DrawTrafficPicture(platform::DrawingSurface& s, int32_t width, int32_t height,
                        int32_t trafficFlag) {
  s.FillRect(0, 0, width, height, kColourBackground);
  if (TcasWorking == 0) return;
  const Scale k{static_cast<double>(width) / kPictureUnits,
                static_cast<double>(height) / kPictureUnits};
  s.SetFont({"Arial", height / 13, width / 23, 20});
  // Tags lie transparent over the picture, so one never hides another intruder's symbol.
  s.SetTextBackground(kColourTextBackground, true);
  s.SetTextColour(kColourTa);
  s.Text(k.X(kLabelX), k.Y(kLabelY), OwnLevelLabel(TcasFlMode != 0, TcasOwnFl));
  const int32_t penWidth = std::max(k.X(1), 1);
  for (int i = 0; i < kSlotCount; ++i) {
    if (!SlotDrawn(i, trafficFlag)) continue;
    const double cx = TcasSlotX[i] + kPictureCentre;
    const double cy = TcasSlotY[i] + kPictureCentre;
    const platform::Rgb colour = ClassColour(TcasSlotClass[i]);
    const bool reportsAltitude = TcasSlotType[i] != 2;
    if (reportsAltitude) {
      const std::string& tag = SlotTag(i, TcasSlotRelAlt[i], TcasFlMode != 0, TcasOwnFl);
      const double y = TagHundreds(TcasSlotRelAlt[i]) < 0 ? cy + kTagBelow : cy - kTagAbove;
      s.SetTextColour(colour);
      s.Text(k.X(cx - kTagLeft), k.Y(y), tag);
    }
    s.SetPen(colour, penWidth);
    s.SetBrush(colour);
    Symbol(s, k, cx, cy, TcasSlotClass[i]);
    if (reportsAltitude) {
      s.SetPen(colour, penWidth);
      s.SetBrush(colour);
      TrendArrow(s, k, cx, cy, TcasSlotVs[i]);
    }
  }
}

sdk::DrawingElement* FindDrawingElement(sdk::GaugeHeader* gauge) {
  if (gauge == nullptr || gauge->elements_list == nullptr) return nullptr;
  return FindIn(*gauge->elements_list);
}

void PaintDrawingElement(sdk::GaugeHeader* gauge, platform::KeptPicture& picture,
                         void (*painter)(platform::DrawingSurface&, int32_t, int32_t)) {
  sdk::DrawingElement* element = FindDrawingElement(gauge);
  if (element == nullptr) return;
  const int32_t width = element->size.x, height = element->size.y;
  picture.Paint(element->surface, width, height,
                [&](platform::DrawingSurface& s) { painter(s, width, height); });
  element->header.image_flags &= ~sdk::kImageRedraw;
}

void PictureService(sdk::GaugeHeader* gauge, int32_t service, platform::KeptPicture& picture,
                    void (*painter)(platform::DrawingSurface&, int32_t, int32_t)) {
  if (service == sdk::kServiceDraw) {
    PaintDrawingElement(gauge, picture, painter);
  } else if (service == sdk::kServiceConnectToWindow || service == sdk::kServicePanelClose) {
    picture.Forget();
  }
}

sdk::GaugeHeader* Iva81aGauge() {
  static frame::Gauge gauge(IndicatorDef("IVA_81A", kBmpIva,
                                         frame::Shielded<RangeMark<&TcasTrafficFlag1>>, 60, 50,
                                         MainIndicatorMouse<&TcasTrafficFlag1>(),
                                         frame::Shielded<DisplayCallback<&TcasTrafficFlag1, kCaptain>>));
  return gauge.header();
}

sdk::GaugeHeader* Iva81a2pGauge() {
  static frame::Gauge gauge(IndicatorDef("IVA_81A_2P", kBmpIva,
                                         frame::Shielded<RangeMark<&TcasTrafficFlag2>>, 60, 50,
                                         MainIndicatorMouse<&TcasTrafficFlag2>(),
                                         frame::Shielded<DisplayCallback<&TcasTrafficFlag2, kSecondPilot>>));
  return gauge.header();
}

sdk::GaugeHeader* Iva81aVcGauge() {
  static frame::Gauge gauge(IndicatorDef("IVA_81A_VC", kBmpIva,
                                         frame::Shielded<RangeMark<&TcasTrafficFlag1>>, 60, 50,
                                         MainIndicatorMouse<&TcasTrafficFlag1>(),
                                         frame::Shielded<DisplayCallback<&TcasTrafficFlag1, kVirtualCockpit>>));
  return gauge.header();
}

// The additional display follows the captain's traffic flag; its only area opens and closes its
// window.
sdk::GaugeHeader* Iva81aDopGauge() {
  static frame::Gauge gauge(
      IndicatorDef("IVA_81A_Dop", kBmpIvaDop, frame::Shielded<RangeMark<&TcasTrafficFlag1>>, 0, 0,
                   {
                       frame::MouseParent(),
                       frame::MouseChild(120, 110, 90, 90, sdk::kCursorHand, sdk::kMouseLeftSingle,
                                         frame::Shielded<ToggleWindow>),
                       frame::MouseParentEnd(),
                   },
                   frame::Shielded<DisplayCallback<&TcasTrafficFlag1, kAdditional>>));
  return gauge.header();
}

}  // namespace tcasgauge
