#include "tcas_display.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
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
  // A unit is a pixel both ways (the picture as large as its units).
  bool Unit() const { return x == 1.0 && y == 1.0; }
};

platform::Rgb ClassColour(int32_t cls) {
  if (cls == 3) return kColourRa;
  if (cls == 2) return kColourTa;
  return kColourOther;
}

// Whether Nearest(v + d) is Nearest(v) + d for every whole d of a shape's reach: v's part beyond
// the whole lies clear of a half (where the two ways of rounding a half part differ) by far more
// than the rounding of the sum can move it.
bool ShiftsWhole(double v) {
  if (!(std::fabs(v) < 1e6)) return false;
  const double part = v - static_cast<double>(static_cast<int64_t>(v));
  return std::fabs(std::fabs(part) - 0.5) > 1e-6;
}

// An intruder's point in display units, and, where a unit is a pixel and the point's pixel moved by
// whole units gives the pixels of the points around it, that pixel. Only what stands for the
// pixels is kept, the rest left 0: centres that give the same pixels for every point around them
// (the same pixel where it stands for them, otherwise the same point to the bit) are the same
// bytes.
struct Centre {
  double x = 0.0, y = 0.0;  // the point, unless `whole`
  int32_t px = 0, py = 0;   // its pixel, when `whole`
  int32_t whole = 0;
  int32_t unused = 0;

  Centre() = default;
  Centre(const Scale& k, double cx, double cy) {
    whole = k.Unit() && ShiftsWhole(cx) && ShiftsWhole(cy) ? 1 : 0;
    if (whole != 0) {
      px = Nearest(cx);
      py = Nearest(cy);
    } else {
      x = cx;
      y = cy;
    }
  }

  // The pixel of the point dx, dy units from the centre.
  int32_t X(const Scale& k, int32_t dx) const { return whole != 0 ? px + dx : k.X(x + dx); }
  int32_t Y(const Scale& k, int32_t dy) const { return whole != 0 ? py + dy : k.Y(y + dy); }
};
static_assert(sizeof(Centre) == 2 * sizeof(double) + 4 * sizeof(int32_t),
              "a centre has no padding");

// A polygon of at most kShapePoints corners around the centre, built on the stack: a picture
// allocates nothing.
constexpr std::size_t kShapePoints = 8;

void ShapeAt(platform::DrawingSurface& s, const Scale& k, const Centre& c,
             std::initializer_list<std::pair<int, int>> points) {
  platform::DrawPoint p[kShapePoints];
  std::size_t n = 0;
  for (const auto& [dx, dy] : points) {
    if (n == kShapePoints) break;
    p[n++] = {c.X(k, dx), c.Y(k, dy)};
  }
  s.Polygon(p, n);
}

void Symbol(platform::DrawingSurface& s, const Scale& k, const Centre& c, int32_t cls) {
  switch (cls) {
    case 3:
      ShapeAt(s, k, c, {{-9, -9}, {9, -9}, {9, 9}, {-9, 9}});
      break;
    case 2:
      s.Ellipse(c.X(k, -9), c.Y(k, -9), c.X(k, 9), c.Y(k, 9));
      break;
    case 1:
      ShapeAt(s, k, c, {{0, 9}, {9, 0}, {0, -9}, {-9, 0}});
      break;
    default:
      // Other traffic: the diamond with its inside in the background's colour, so it shows hollow.
      ShapeAt(s, k, c, {{0, 9}, {9, 0}, {0, -9}, {-9, 0}});
      s.SetPen(kColourBackground, 1);
      s.SetBrush(kColourBackground);
      ShapeAt(s, k, c, {{0, 6}, {6, 0}, {0, -6}, {-6, 0}});
      break;
  }
}

// `trend` 1 for a climb beyond the trend rate, -1 for such a descent, 0 otherwise.
void TrendArrow(platform::DrawingSurface& s, const Scale& k, const Centre& c, int32_t trend) {
  if (trend > 0) {
    ShapeAt(s, k, c, {{18, 9}, {22, 9}, {22, 0}, {27, 0}, {20, -9}, {13, 0}, {18, 0}});
  } else if (trend < 0) {
    ShapeAt(s, k, c, {{18, -9}, {18, 0}, {13, 0}, {20, 9}, {27, 0}, {22, 0}, {22, -9}});
  }
}

// Whether a slot's intruder stands within the picture, before the mode decides on it.
bool SlotInPicture(int i) {
  return TcasSlotShown[i] != 0 && TcasSlotAge[i] > 6 && TcasSlotRadius[i] <= kPictureEdge;
}

// Whether the slot holds a tag other than the free one.
bool SlotTagged(int i) {
  // The free tag with its terminator fits the tag's room: comparing them as bytes compares the
  // strings.
  static_assert(sizeof kFreeTag <= kTagSize);
  return TcasSlotTag[i][0] != '\0' && std::memcmp(TcasSlotTag[i], kFreeTag, sizeof kFreeTag) != 0;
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

enum Indicator { kCaptain, kSecondPilot, kVirtualCockpit, kAdditional, kIndicators };

void PaintTraffic(Indicator which, sdk::GaugeHeader* gauge, int32_t trafficFlag);
void ForgetTraffic(Indicator which);

template <int32_t* Flag, Indicator Which>
void DisplayCallback(sdk::GaugeHeader* gauge, int32_t service, uintptr_t) {
  if (service == sdk::kServiceDraw) {
    PaintTraffic(Which, gauge, *Flag);
  } else if (service == sdk::kServiceConnectToWindow || service == sdk::kServicePanelClose) {
    ForgetTraffic(Which);
  }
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
  // Below 2^53 in magnitude the whole numbers are exact doubles and int64_t conversion truncates:
  // the rounding (halves away from zero) and the truncation are std::round's and std::trunc's.
  const double micro = relAltFt * 1e6;
  auto rounded = static_cast<int64_t>(micro);
  const double part = micro - static_cast<double>(rounded);
  rounded += (part >= 0.5 ? 1 : 0) - (part <= -0.5 ? 1 : 0);
  const auto feet = static_cast<int64_t>(static_cast<double>(rounded) / 1e6);
  return feet / 100 + (feet % 100 > 50 ? 1 : 0);
}

namespace {

// A relative altitude the tag shows: a number within a billion feet.
bool TagShown(double relAltFt) { return std::isfinite(relAltFt) && std::fabs(relAltFt) <= 1e9; }

// The tag of a relative altitude from whether it is shown and its TagHundreds.
std::string TagText(bool shown, int64_t hundreds, bool flightLevelMode, int32_t ownFl) {
  if (!shown) return {};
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

}  // namespace

std::string IntruderTag(double relAltFt, bool flightLevelMode, int32_t ownFl) {
  return TagText(TagShown(relAltFt), TagHundreds(relAltFt), flightLevelMode, ownFl);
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
  bool shown = false;
  int64_t hundreds = 0;
  bool flightLevelMode = false;
  int32_t ownFl = 0;
  std::string text;
};
std::array<TagMemo, kSlotCount> gTagMemo;

const std::string& SlotTag(int slot, bool shown, int64_t hundreds, bool flightLevelMode,
                           int32_t ownFl) {
  TagMemo& m = gTagMemo[static_cast<std::size_t>(slot)];
  if (!m.valid || m.shown != shown || m.hundreds != hundreds ||
      m.flightLevelMode != flightLevelMode || m.ownFl != ownFl) {
    m.valid = true;
    m.shown = shown;
    m.hundreds = hundreds;
    m.flightLevelMode = flightLevelMode;
    m.ownFl = ownFl;
    m.text = TagText(shown, hundreds, flightLevelMode, ownFl);
  }
  return m.text;
}

// What the traffic picture shows of an intruder: everything its calls are made from. A slot not
// drawn, or a field its drawing does not use, holds 0.
struct IntruderScene {
  Centre centre;
  int64_t hundreds = 0;
  int32_t cls = 0;
  int32_t trend = 0;
  bool drawn = false;
  bool altitude = false;  // it reports its altitude: a tag and a trend arrow
  bool tagShown = false;
  uint8_t unused[5] = {};
};
static_assert(sizeof(IntruderScene) == sizeof(Centre) + 24, "an intruder's scene has no padding");

// What the whole picture is made from: two equal scenes draw the same calls. Every byte is a
// field (no padding), and what a field does not decide is 0, so scenes compare as bytes.
struct Scene {
  int32_t width = 0, height = 0;
  int32_t ownFl = 0;
  bool working = false;
  bool flightLevelMode = false;
  uint8_t unused[2] = {};
  std::array<IntruderScene, kSlotCount> intruders{};

  bool operator==(const Scene& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};
static_assert(sizeof(Scene) == 16 + kSlotCount * sizeof(IntruderScene), "a scene has no padding");

Scene TrafficScene(int32_t width, int32_t height, int32_t trafficFlag) {
  Scene scene;
  scene.width = width;
  scene.height = height;
  scene.working = TcasWorking != 0;
  if (!scene.working) return scene;
  scene.flightLevelMode = TcasFlMode != 0;
  scene.ownFl = TcasOwnFl;
  // The test shows every intruder within the picture; the traffic mode, with the gauge's flag on,
  // those with a tag; nothing else shows any.
  const bool test = TestMode();
  if (!test && !(trafficFlag != 0 && TrafficMode())) return scene;
  const Scale k{static_cast<double>(width) / kPictureUnits,
                static_cast<double>(height) / kPictureUnits};
  for (int i = 0; i < kSlotCount; ++i) {
    if (!SlotInPicture(i) || !(test || SlotTagged(i))) continue;
    IntruderScene& o = scene.intruders[static_cast<std::size_t>(i)];
    o.drawn = true;
    o.cls = TcasSlotClass[i];
    o.altitude = TcasSlotType[i] != 2;
    if (o.altitude) {
      o.tagShown = TagShown(TcasSlotRelAlt[i]);
      o.hundreds = TagHundreds(TcasSlotRelAlt[i]);
      o.trend = TcasSlotVs[i] > kTrendFpm ? 1 : (TcasSlotVs[i] < -kTrendFpm ? -1 : 0);
    }
    o.centre = Centre(k, TcasSlotX[i] + kPictureCentre, TcasSlotY[i] + kPictureCentre);
  }
  return scene;
}

// What a scene is made from: the picture's size, the gauge's flag and the threat logic's state
// that TrafficScene reads, as bytes without padding, so that equal inputs are equal bytes.
struct SceneInputs {
  int32_t width, height, trafficFlag, working, mode, flMode, ownFl, unused;
  int32_t shown[kSlotCount], age[kSlotCount], cls[kSlotCount], type[kSlotCount];
  double radius[kSlotCount], relAlt[kSlotCount], vs[kSlotCount], x[kSlotCount], y[kSlotCount];
  char tags[kSlotCount][kTagSize];
};
static_assert(sizeof(SceneInputs) == 8 * sizeof(int32_t) + 4 * sizeof(int32_t[kSlotCount]) +
                                         5 * sizeof(double[kSlotCount]) +
                                         sizeof(char[kSlotCount][kTagSize]),
              "the inputs compare as bytes");
static_assert(sizeof(TcasSlotShown) == sizeof(SceneInputs::shown) &&
              sizeof(TcasSlotAge) == sizeof(SceneInputs::age) &&
              sizeof(TcasSlotClass) == sizeof(SceneInputs::cls) &&
              sizeof(TcasSlotType) == sizeof(SceneInputs::type) &&
              sizeof(TcasSlotRadius) == sizeof(SceneInputs::radius) &&
              sizeof(TcasSlotRelAlt) == sizeof(SceneInputs::relAlt) &&
              sizeof(TcasSlotVs) == sizeof(SceneInputs::vs) &&
              sizeof(TcasSlotX) == sizeof(SceneInputs::x) &&
              sizeof(TcasSlotY) == sizeof(SceneInputs::y) &&
              sizeof(TcasSlotTag) == sizeof(SceneInputs::tags));

void ReadSceneInputs(SceneInputs& in, int32_t width, int32_t height, int32_t trafficFlag) {
  in.width = width;
  in.height = height;
  in.trafficFlag = trafficFlag;
  in.working = TcasWorking;
  in.mode = TcasMode;
  in.flMode = TcasFlMode;
  in.ownFl = TcasOwnFl;
  in.unused = 0;
  std::memcpy(in.shown, TcasSlotShown, sizeof in.shown);
  std::memcpy(in.age, TcasSlotAge, sizeof in.age);
  std::memcpy(in.cls, TcasSlotClass, sizeof in.cls);
  std::memcpy(in.type, TcasSlotType, sizeof in.type);
  std::memcpy(in.radius, TcasSlotRadius, sizeof in.radius);
  std::memcpy(in.relAlt, TcasSlotRelAlt, sizeof in.relAlt);
  std::memcpy(in.vs, TcasSlotVs, sizeof in.vs);
  std::memcpy(in.x, TcasSlotX, sizeof in.x);
  std::memcpy(in.y, TcasSlotY, sizeof in.y);
  std::memcpy(in.tags, TcasSlotTag, sizeof in.tags);
}

// The last scene made, with its inputs: the indicators of one frame show the same traffic, so
// the second finds the scene the first made.
struct SceneMemo {
  bool valid = false;
  SceneInputs inputs{};
  SceneInputs reading{};  // the inputs as read now, in room kept between frames
  Scene scene;
};
SceneMemo gSceneMemo;

const Scene& SceneFor(int32_t width, int32_t height, int32_t trafficFlag) {
  SceneMemo& m = gSceneMemo;
  ReadSceneInputs(m.reading, width, height, trafficFlag);
  if (!m.valid || std::memcmp(&m.reading, &m.inputs, sizeof m.inputs) != 0) {
    m.inputs = m.reading;
    m.scene = TrafficScene(width, height, trafficFlag);
    m.valid = true;
  }
  return m.scene;
}

void DrawScene(platform::DrawingSurface& s, const Scene& scene) {
  s.FillRect(0, 0, scene.width, scene.height, kColourBackground);
  if (!scene.working) return;
  const Scale k{static_cast<double>(scene.width) / kPictureUnits,
                static_cast<double>(scene.height) / kPictureUnits};
  s.SetFont({"Arial", scene.height / 13, scene.width / 23, 20});
  // Tags lie transparent over the picture, so one never hides another intruder's symbol.
  s.SetTextBackground(kColourTextBackground, true);
  s.SetTextColour(kColourTa);
  s.Text(k.X(kLabelX), k.Y(kLabelY), OwnLevelLabel(scene.flightLevelMode, scene.ownFl));
  const int32_t penWidth = std::max(k.X(1), 1);
  for (int i = 0; i < kSlotCount; ++i) {
    const IntruderScene& o = scene.intruders[static_cast<std::size_t>(i)];
    if (!o.drawn) continue;
    const platform::Rgb colour = ClassColour(o.cls);
    if (o.altitude) {
      const std::string& tag =
          SlotTag(i, o.tagShown, o.hundreds, scene.flightLevelMode, scene.ownFl);
      s.SetTextColour(colour);
      s.Text(o.centre.X(k, -kTagLeft), o.centre.Y(k, o.hundreds < 0 ? kTagBelow : -kTagAbove),
             tag);
    }
    s.SetPen(colour, penWidth);
    s.SetBrush(colour);
    Symbol(s, k, o.centre, o.cls);
    if (o.altitude) {
      s.SetPen(colour, penWidth);
      s.SetBrush(colour);
      TrendArrow(s, k, o.centre, o.trend);
    }
  }
}

// Each indicator's picture, kept between its frames, with the scene it shows.
struct KeptTraffic {
  platform::KeptPicture picture;
  bool known = false;
  Scene scene;
};
std::array<KeptTraffic, kIndicators> gTraffic;
// The indicator painted or shown just before; none once an indicator was opened or closed.
int gLastPainted = -1;

// The indicator's picture on its drawing element: when its scene is the one it showed last, that
// picture is shown again (the host still hears of its texts). When the indicator painted just
// before shows this scene (the indicators show the same traffic), its picture is shown instead of
// drawn again.
void PaintTraffic(Indicator which, sdk::GaugeHeader* gauge, int32_t trafficFlag) {
  sdk::DrawingElement* element = FindDrawingElement(gauge);
  if (element == nullptr) return;
  KeptTraffic& kept = gTraffic[which];
  const int32_t width = element->size.x, height = element->size.y;
  const Scene& scene = SceneFor(width, height, trafficFlag);
  if (!(kept.known && scene == kept.scene &&
        kept.picture.ShowAgain(element->surface, width, height))) {
    const KeptTraffic* peer = gLastPainted >= 0 && gLastPainted != which
                                  ? &gTraffic[static_cast<std::size_t>(gLastPainted)]
                                  : nullptr;
    if (!(kept.known && peer != nullptr && peer->known && peer->scene == scene &&
          kept.picture.ShowAs(peer->picture, element->surface, width, height))) {
      kept.picture.Paint(element->surface, width, height,
                         [&](platform::DrawingSurface& s) { DrawScene(s, scene); });
    }
    kept.scene = scene;
    kept.known = true;
  }
  gLastPainted = which;
  element->header.image_flags &= ~sdk::kImageRedraw;
}

void ForgetTraffic(Indicator which) {
  gTraffic[which].picture.Forget();
  gTraffic[which].known = false;
  gLastPainted = -1;
}

}  // namespace

void DrawTrafficPicture(platform::DrawingSurface& s, int32_t width, int32_t height,
                        int32_t trafficFlag) {
  DrawScene(s, TrafficScene(width, height, trafficFlag));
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

void TcasDisplayRelease() {
  for (int which = 0; which < kIndicators; ++which) ForgetTraffic(static_cast<Indicator>(which));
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
