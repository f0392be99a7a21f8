/*
 * Serves the autopilot tuning gauges and the saving of the gain table. The mouse handlers only
 * edit values or raise request flags for save, reload and apply. ApServiceUpdate then refreshes
 * the header after a channel change, writes ApGainTable to the gain file on a save request and
 * counts down the save lamp. "AP_Service" shows and edits one channel's row of ApGainTable, and
 * "ABSU_PanOtl" scales a fixed grid of gain variables in 3 percent steps. The analog-test and demo
 * gauges show wheel, column and elevator values; each gauge's definition is built once, on first
 * request.
 */
#include "flight/absu_tuning.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "flight/absu.h"
#include "flight/absu_pitch.h"
#include "flight/absu_roll.h"
#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"
#include "frame/shield.h"
#include "platform/paths.h"
#include "sdk/panels.h"
#include "setup.h"

namespace navcomplex {

// Index into kHeaders and into ApGainTable's rows; StepChannel keeps it within 0..11.
int8_t ApServiceChannel = 0;
VK_PROBE(ApServiceChannel);
// Starts at 1, so the first ApServiceUpdate fills the header.
int32_t ApServiceHeaderRefresh = 1;
VK_PROBE(ApServiceHeaderRefresh);
// snprintf keeps the copied header to 65 characters plus the terminator.
char ApServiceHeader[66] = {};
int32_t ApServiceSaveRequest = 0;
VK_PROBE(ApServiceSaveRequest);
// Updates left to show the save lamp; SaveLamp lights it while this is at least 1.
int32_t ApServiceSaveLampTicks = 0;
VK_PROBE(ApServiceSaveLampTicks);
// The grid's counter cell: it steps by 1 and shows one decimal.
double PanOtlCounter = 0.0;
VK_PROBE(PanOtlCounter);
// Spare cells shown and scaled by the PanOtl grid.
double PanOtlSpare[6] = {100.0, 100.0, 100.0, 10000.0, 250.0, 40.0};
VK_PROBE(PanOtlSpare);
// Flipped by DemoToggle; DemoCallback shows the demo's chained elements only while it is 1.
int32_t AbsuDemoVisible = 0;
VK_PROBE(AbsuDemoVisible);

namespace {

// Joined to ConfigPath on every save.
constexpr char kGainFile[] = "\\gauges\\vk730m_cfg\\ap\\ap_k.dat";
constexpr int32_t kSaveLampTicks = 18;  // one second
constexpr int kChannelsShown = 12;

// One line per ApServiceChannel, in the same order as ApGainTable's rows.
constexpr std::array<const char*, kChannelsShown> kHeaders = {
    "   KREN     kren_kp    kren_kd    kren_ki     el_ogr             ",
    "   TANG     tang_kp    tang_kd    tang_ki     rv_ogr             ",
    "   RYSK     rysk_kp    rysk_kd    rysk_ki     rp_ogr             ",
    "    H       ap_h_kp    ap_h_kd    ap_h_ki                        ",
    "   V,M      ap_v_kp    ap_v_kd    ap_v_ki                        ",
    "  GLISS     ap_gl_kp   ap_gl_kd   ap_gl_ki                       ",
    "   VOR     ap_vor_kp  ap_vor_kd                                  ",
    "   HVU     ap_nvu_kp  ap_nvu_kd                                  ",
    "   KURS    ap_kurs_kp ap_kurs_kd ap_kurs_ki                      ",
    "  ZACHOD   ap_zah_kp  ap_zah_kd                                  ",
    "-RESERVED- ---------- ---------- ---------- ---------- ----------",
    "SystUlUpr    x_ny_1    met_ny_0  ---------- ---------- ----------",
};

// The whole table, 640 bytes, written whole: a failed save keeps the file as it was.
bool SaveGainFile() {
  const std::string bytes = GainFileBytes(std::span<const double>(ApGainTable, kGainTableSize));
  // Reports whether the whole write succeeded; ApServiceUpdate lights the lamp only then.
  return platform::SaveFileWhole(ConfigPath(kGainFile), bytes);
}

}  // namespace

// An out-of-range channel gives an empty header instead of reading past the table.
const char* ApServiceHeaderText(int channel) {
  if (channel < 0 || channel >= kChannelsShown) return "";
  return kHeaders[static_cast<std::size_t>(channel)];
}

// NaN shows 0, values beyond the int32 range saturate, and others truncate toward zero: -2.7 shows
// -2 and 99.9 shows 99.
int32_t DisplayInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(std::trunc(value));
}

// Eight bytes per value, so 80 values give 640 bytes; reading the file back needs the same
// low-byte-first order.
std::string GainFileBytes(std::span<const double> table) {
  std::string bytes;
  bytes.reserve(table.size() * 8);
  for (double value : table) {
    // Little-endian whatever the machine's order.
    const uint64_t word = std::bit_cast<uint64_t>(value);
    for (int b = 0; b < 8; ++b) bytes.push_back(static_cast<char>((word >> (8 * b)) & 0xFF));
  }
  return bytes;
}

// Called once per update; the work the mouse handlers request is done here, not in the handlers.
void ApServiceUpdate() {
  if (ApServiceHeaderRefresh == 1) {
    std::snprintf(ApServiceHeader, sizeof ApServiceHeader, "%s",
                  ApServiceHeaderText(ApServiceChannel));
    ApServiceHeaderRefresh = 0;
  }
  // The request is cleared even when the save fails, so a failed save is not retried and the lamp
  // stays dark.
  if (ApServiceSaveRequest == 1) {
    if (SaveGainFile()) ApServiceSaveLampTicks = kSaveLampTicks;
    ApServiceSaveRequest = 0;
  }
  // Decremented in the same call that set it: a successful save leaves 17, so the lamp stays lit
  // for the next 17 updates.
  if (ApServiceSaveLampTicks > 0) --ApServiceSaveLampTicks;
}

// ---- gauges ------------------------------------------------------------------------------------

namespace {

constexpr uint32_t kBmpPanOtl = 0x5400;
constexpr uint32_t kBmpApService = 0x5401;
constexpr uint32_t kBmpApServiceLamp = 0x5402;
constexpr uint32_t kBmpApServiceIcon = 0x5403;
constexpr uint32_t kBmpAnalogTest = 0x5404;
constexpr uint32_t kBmpAnalogNeedle = 0x5405;
constexpr uint32_t kBmpAnalogLamp = 0x5406;
constexpr uint32_t kBmpDemo = 0x5407;
constexpr uint32_t kBmpDemoPicture = 0x5408;
constexpr uint32_t kBmpDemoSlider = 0x5409;
constexpr uint32_t kBmpDemoPicture2 = 0x540A;

// Image and mouse flag sets shared by the elements and areas below.
constexpr uint32_t kImage = sdk::kImageUseTransparency | sdk::kImageUseErase;
constexpr uint32_t kSelfLit = kImage | sdk::kImageUseBright;
constexpr uint32_t kLeft = sdk::kMouseLeftSingle;
constexpr uint32_t kLeftRepeat = sdk::kMouseLeftSingle | sdk::kMouseDownRepeat;
constexpr uint32_t kBothRepeat =
    sdk::kMouseLeftSingle | sdk::kMouseRightSingle | sdk::kMouseDownRepeat;
constexpr int32_t kServicePreUpdate = 6;  // the panel service called before the gauge draws

// Writes only when the element has a text buffer; snprintf truncates to its size.
void Print(sdk::ElementHeader* e, const char* format, auto value) {
  auto* text = reinterpret_cast<sdk::StringElement*>(e);
  if (text->text != nullptr && text->text_size > 0) {
    std::snprintf(text->text, text->text_size, format, value);
  }
}

// The panels' fields: bold "Courier New" in the given colours.
struct TextColors {
  uint32_t fore;
  uint32_t back;
};
constexpr TextColors kPanOtlColors = {sdk::Rgb(168, 40, 40), sdk::Rgb(210, 210, 210)};
constexpr TextColors kHeaderColors = {sdk::Rgb(185, 185, 185), sdk::Rgb(18, 84, 84)};
constexpr TextColors kValueColors = {sdk::Rgb(50, 50, 50), sdk::Rgb(185, 185, 185)};

// size becomes the element's text buffer: 16 for the value fields, the header's 66 bytes for the
// header line.
frame::ElementDef Text(int32_t x, int32_t y, sdk::ElementCallback callback, uint32_t size,
                       TextColors colors) {
  return {.kind = sdk::kElementString,
          .x = x,
          .y = y,
          .flags = kImage,
          .callback = callback,
          .textSize = size,
          .foreColor = colors.fore,
          .backColor = colors.back,
          .fontFace = "Courier New",
          .fontWeight = sdk::kFontWeightBold};
}

// ---- "ABSU_PanOtl": 11 rows of 5 cells.

enum class CellKind { kBlank, kScale, kCounter, kUnsettled };
// One grid cell; value is null only for blank cells.
struct Cell {
  CellKind kind;
  double* value;  // what the cell shows and scales (the unsettled cell scales rp_ogr, shows 0)
};
constexpr int kRows = 11;
constexpr int kColumns = 5;
// B is the blank cell, and S wraps a variable as a scaling cell.
constexpr Cell B = {CellKind::kBlank, nullptr};
constexpr Cell S(double* v) { return {CellKind::kScale, v}; }

// Row-major, five per row: index = row × 5 + column, so the counter at 53 is row 10, column 3.
// rp_ogr appears at index 34 and in the unsettled cell at 39, so both cells scale the same
// variable.
const std::array<Cell, kRows* kColumns> kCells = {{
    S(&kren_kp),
    S(&kren_kd),
    S(&kren_ki),
    B,
    S(&el_ogr),  //
    S(&tang_kp),
    S(&tang_kd),
    S(&tang_ki),
    B,
    S(&rv_ogr),  //
    S(&ap_kurs_kp),
    S(&ap_kurs_kd),
    S(&ap_kurs_ki),
    B,
    B,  //
    S(&ap_h_kp),
    S(&ap_h_kd),
    S(&ap_h_ki),
    S(&PanOtlSpare[0]),
    S(&PanOtlSpare[1]),  //
    S(&ap_v_kp),
    S(&ap_v_kd),
    S(&ap_v_ki),
    S(&AbsuSpeedLeadGain),
    S(&AbsuSpeedRateLag),  //
    S(&ap_nvu_kp),
    S(&ap_nvu_kd),
    S(&PanOtlSpare[2]),
    B,
    S(&PanOtlSpare[3]),  //
    S(&rysk_kp),
    S(&rysk_kd),
    S(&rysk_ki),
    B,
    S(&rp_ogr),  //
    S(&AtSpeedErrorGain),
    S(&PanOtlSpare[4]),
    S(&AtLeverLag),
    B,                                //
    {CellKind::kUnsettled, &rp_ogr},  //
    S(&ap_zah_kp),
    S(&ap_zah_kd),
    B,
    S(&ap_vor_kp),
    S(&ap_vor_kd),  //
    S(&ap_gl_kp),
    S(&ap_gl_kd),
    S(&ap_gl_ki),
    S(&PanOtlSpare[5]),
    S(&AbsuGlideVsLag),  //
    S(&AbsuFlareVsGain),
    S(&AbsuFlareAccelGain),
    S(&AbsuFlarePitchLag),  //
    {CellKind::kCounter, &PanOtlCounter},
    B,  //
}};

// One instance per index gives each element its own callback with no argument. Scaling cells print
// their truncated value, while blank and unsettled cells print 0.
template <std::size_t Index>
double ShowCell(sdk::ElementHeader* e) {
  const Cell& cell = kCells[Index];
  if (cell.kind == CellKind::kCounter) {
    Print(e, "%3.1f", *cell.value);
  } else {
    const double shown = cell.kind == CellKind::kScale ? *cell.value : 0.0;
    Print(e, "%6d", DisplayInt(shown));
  }
  return 0.0;
}

// The left area steps down, the right one up: scaling cells by 0.97 and 1.03, the counter by 1;
// the areas of a blank cell do nothing.
template <std::size_t Index, bool Up>
int32_t StepCell(sdk::PixPoint*, uint32_t) {
  // Example: a value of 100 steps to 97 or 103, and down then up gives 99.91, not 100; a value of
  // 0 never moves.
  const Cell& cell = kCells[Index];
  if (cell.kind == CellKind::kCounter) {
    *cell.value += Up ? 1.0 : -1.0;
  } else if (cell.value != nullptr) {
    *cell.value *= Up ? 1.03 : 0.97;
  }
  return 1;
}

// The folds add one text field and two mouse areas per index, 0..54. Index 7 (row 1, column 2)
// prints at x 120, y 45, and its areas sit at y 30: down arrow 29 wide from x 120, up arrow from x
// 150.
template <std::size_t... Index>
frame::GaugeDef PanOtlDef(std::index_sequence<Index...>) {
  frame::GaugeDef def{.name = "ABSU_PanOtl", .sizeMm = 300};
  def.elements.push_back({.kind = sdk::kElementStatic, .bitmap = kBmpPanOtl});
  (def.elements.push_back(Text(static_cast<int32_t>(60 * (Index % kColumns)),
                               static_cast<int32_t>(15 + 30 * (Index / kColumns)),
                               frame::Shielded<ShowCell<Index>>, 16, kPanOtlColors)),
   ...);
  def.mouse.push_back(frame::MouseParent());
  auto areas = [&def](std::size_t index, sdk::MouseFunction down, sdk::MouseFunction up) {
    const auto x = static_cast<int32_t>(60 * (index % kColumns));
    const auto y = static_cast<int32_t>(30 * (index / kColumns));
    def.mouse.push_back(frame::MouseChild(x, y, 29, 28, sdk::kCursorDownArrow, kLeftRepeat, down));
    def.mouse.push_back(frame::MouseChild(x + 30, y, 29, 28, sdk::kCursorUpArrow, kLeftRepeat, up));
  };
  (areas(Index, frame::Shielded<StepCell<Index, false>>, frame::Shielded<StepCell<Index, true>>),
   ...);
  def.mouse.push_back(frame::MouseParentEnd());
  return def;
}

// ---- "AP_Service"

constexpr int32_t kColumnDownX[kGainColumns] = {142, 241, 340, 439, 538};
// One entry per gain column each: the down arrows above, then the up arrows and the value fields.
constexpr int32_t kColumnUpX[kGainColumns] = {210, 309, 408, 507, 606};
constexpr int32_t kValueX[kGainColumns] = {162, 261, 360, 459, 558};

// Row-major like the file: channel 2, column 1 is index 2 × kGainColumns + 1. Null for an
// out-of-range channel or column, which ShowValue shows as 0 and EditColumn ignores.
double* SelectedCell(std::size_t column) {
  const int channel = ApServiceChannel;
  if (channel < 0 || channel >= kChannelsShown || column >= kGainColumns) return nullptr;
  return &ApGainTable[static_cast<std::size_t>(channel) * kGainColumns + column];
}

double ShowHeader(sdk::ElementHeader* e) {
  Print(e, "%s", ApServiceHeader);
  return 0.0;
}
template <std::size_t Column>
double ShowValue(sdk::ElementHeader* e) {
  const double* cell = SelectedCell(Column);
  Print(e, "%5d", DisplayInt(cell != nullptr ? *cell : 0.0));
  return 0.0;
}
// Both lamps return 0 while their countdown runs and -1 otherwise.
double ReloadLamp(sdk::ElementHeader*) { return AbsuGainReloadLampTicks >= 1 ? 0.0 : -1.0; }
double SaveLamp(sdk::ElementHeader*) { return ApServiceSaveLampTicks >= 1 ? 0.0 : -1.0; }

// Both window handlers raise host key events for kApServiceWindow.
int32_t CloseWindow(sdk::PixPoint*, uint32_t) {
  frame::host::trigger_key_event(kKeyPanelWindowClose, kApServiceWindow);
  return 1;
}
int32_t OpenWindow(sdk::PixPoint*, uint32_t) {
  frame::host::trigger_key_event(kKeyPanelWindowOpen, kApServiceWindow);
  return 1;
}
template <int Step>
int32_t StepChannel(sdk::PixPoint*, uint32_t) {
  // Wraps around: down from 0 gives 11 and up from 11 gives 0. The refresh flag makes the next
  // ApServiceUpdate copy the new header.
  int channel = ApServiceChannel + Step;
  if (channel < 0) channel = kChannelsShown - 1;
  if (channel >= kChannelsShown) channel = 0;
  ApServiceChannel = static_cast<int8_t>(channel);
  ApServiceHeaderRefresh = 1;
  return 1;
}
int32_t Load(sdk::PixPoint*, uint32_t) {
  // Only raises AbsuGainReloadRequest; no loading happens here.
  AbsuGainReloadRequest = 1;
  return 1;
}
int32_t Save(sdk::PixPoint*, uint32_t) {
  // The table is written by the next ApServiceUpdate.
  ApServiceSaveRequest = 1;
  return 1;
}
// Left steps by 1, right by 10; every edit marks the table for application.
template <std::size_t Column, int Sign>
int32_t EditColumn(sdk::PixPoint*, uint32_t flags) {
  double* cell = SelectedCell(Column);
  if (cell == nullptr) return 1;
  // kBothRepeat lets both buttons reach here, and the flags tell them apart. Example: 100 becomes
  // 110 with a right click on the up arrow, or 99 with a left click on the down arrow.
  const bool right = (flags & sdk::kMouseRightSingle) != 0;
  *cell += Sign * (right ? 10.0 : 1.0);
  AbsuGainApplyRequest = 1;
  return 1;
}

template <std::size_t... Column>
frame::GaugeDef ApServiceDef(std::index_sequence<Column...>) {
  using sdk::kCursorHand, sdk::kCursorDownArrow, sdk::kCursorUpArrow;
  // On top of the header, channel arrows, lamps and load and save areas, each gain column gets one
  // value field and a pair of arrows. The reload and save lamps sit on the load and save click
  // areas at (10, 25) and (640, 25).
  frame::GaugeDef def{.name = "AP_Service", .sizeMm = 610};
  def.elements.push_back({.kind = sdk::kElementStatic, .bitmap = kBmpApService});
  def.elements.push_back(
      Text(40, 5, frame::Shielded<ShowHeader>, sizeof ApServiceHeader, kHeaderColors));
  (def.elements.push_back(
       Text(kValueX[Column], 25, frame::Shielded<ShowValue<Column>>, 16, kValueColors)),
   ...);
  def.elements.push_back({.kind = sdk::kElementIcon,
                          .bitmap = kBmpApServiceLamp,
                          .x = 10,
                          .y = 25,
                          .flags = kSelfLit,
                          .callback = frame::Shielded<ReloadLamp>,
                          .pictures = 1});
  def.elements.push_back({.kind = sdk::kElementIcon,
                          .bitmap = kBmpApServiceLamp,
                          .x = 640,
                          .y = 25,
                          .flags = kSelfLit,
                          .callback = frame::Shielded<SaveLamp>,
                          .pictures = 1});
  def.mouse = {
      frame::MouseParent(),
      frame::MouseChild(0, 0, 15, 15, kCursorHand, kLeft, frame::Shielded<CloseWindow>),
      frame::MouseChild(47, 25, 15, 15, kCursorDownArrow, kLeftRepeat,
                        frame::Shielded<StepChannel<-1>>),
      frame::MouseChild(107, 25, 15, 15, kCursorUpArrow, kLeftRepeat,
                        frame::Shielded<StepChannel<1>>),
      frame::MouseChild(10, 25, 22, 19, kCursorHand, kLeft, frame::Shielded<Load>),
      frame::MouseChild(640, 25, 22, 19, kCursorHand, kLeft, frame::Shielded<Save>),
  };
  (def.mouse.push_back(frame::MouseChild(kColumnDownX[Column], 25, 15, 15, kCursorDownArrow,
                                         kBothRepeat, frame::Shielded<EditColumn<Column, -1>>)),
   ...);
  (def.mouse.push_back(frame::MouseChild(kColumnUpX[Column], 25, 15, 15, kCursorUpArrow,
                                         kBothRepeat, frame::Shielded<EditColumn<Column, 1>>)),
   ...);
  def.mouse.push_back(frame::MouseParentEnd());
  return def;
}

// ---- "ABSU_analog_test": needle inputs set by the gauge callback before each frame. Needles 2
// and 3 show the wheel and column values the autopilot holds (axis units / 100, so +-16384 turns
// them +-164 degrees from -90).

double AnalogNeedleInput[3] = {};
VK_PROBE(AnalogNeedleInput);
int32_t AnalogLampFlag[4] = {};
VK_PROBE(AnalogLampFlag);

template <int Needle>
double AnalogNeedle(sdk::ElementHeader*) {
  // A wheel of 0 points needle 2 at -90; 16384 gives 163.84 - 90 = 73.84.
  return AnalogNeedleInput[Needle] - 90.0;
}
template <int LampIndex>
double AnalogLamp(sdk::ElementHeader*) {
  // AnalogTestCallback resets every flag to 0 before each draw, so each lamp returns -1.
  return AnalogLampFlag[LampIndex] - 1.0;
}
void AnalogTestCallback(sdk::GaugeHeader*, int32_t serviceId, uintptr_t) {
  // Ignores every service but the pre-update call, so the inputs refresh once per draw.
  if (serviceId != kServicePreUpdate) return;
  AnalogNeedleInput[0] = 0.0;  // needle 1 has no input of its own: it rests at -90
  AnalogNeedleInput[1] = AbsuWheel / 100.0;
  AnalogNeedleInput[2] = AbsuColumn / 100.0;
  for (int32_t& flag : AnalogLampFlag) flag = 0;
}

frame::ElementDef AnalogNeedleDef(sdk::ElementCallback callback) {
  return {.kind = sdk::kElementNeedle,
          .bitmap = kBmpAnalogNeedle,
          .x = 150,
          .y = 150,
          .pivotX = 10,
          .pivotY = 10,
          .flags = kImage | sdk::kImageNoRotation,
          .callback = callback};
}
frame::ElementDef AnalogLampDef(int32_t x, int32_t y, sdk::ElementCallback callback) {
  return {.kind = sdk::kElementIcon,
          .bitmap = kBmpAnalogLamp,
          .x = x,
          .y = y,
          .flags = kSelfLit,
          .callback = callback,
          .pictures = 1};
}

// ---- "ABSU_demo": five elements chained each as the first child of the one before.

double DemoTrim(sdk::ElementHeader*) { return -SORB_lin_dps_met * 0.3; }
double DemoElevator(sdk::ElementHeader*) { return -AbsuElevatorCmd / 63.259 * 0.3; }
// Sliders move opposite to their value at 0.3 per unit: KOLONKA_POS 10 puts the column slider at
// -3.
double DemoColumn(sdk::ElementHeader*) { return -KOLONKA_POS * 0.3; }
int32_t DemoToggle(sdk::PixPoint*, uint32_t) {
  // Any value other than 1 becomes 1.
  AbsuDemoVisible = AbsuDemoVisible == 1 ? 0 : 1;
  return 1;
}
void DemoCallback(sdk::GaugeHeader* gauge, int32_t serviceId, uintptr_t) {
  if (serviceId != kServicePreUpdate) return;
  // Depths 1..5 walk the first-child chain under the background, hiding all five elements together
  // while AbsuDemoVisible is not 1.
  for (int depth = 1; depth <= 5; ++depth) {
    frame::SetHidden(frame::FirstChildChain(gauge, depth), AbsuDemoVisible != 1);
  }
}
// parent is the index of the element this one hangs from.
frame::ElementDef DemoSlider(int32_t x, int32_t y, int parent, sdk::ElementCallback callback) {
  return {.kind = sdk::kElementSlider,
          .bitmap = kBmpDemoSlider,
          .x = x,
          .y = y,
          .parent = parent,
          .callback = callback};
}

}  // namespace

// The function-local static builds the definition on the first call only; later calls return the
// same header.
sdk::GaugeHeader* AbsuPanOtlGauge() {
  static frame::Gauge gauge(PanOtlDef(std::make_index_sequence<kRows * kColumns>{}));
  return gauge.header();
}

sdk::GaugeHeader* ApServiceGauge() {
  static frame::Gauge gauge(ApServiceDef(std::make_index_sequence<kGainColumns>{}));
  return gauge.header();
}

sdk::GaugeHeader* ApServiceIconGauge() {
  static frame::Gauge gauge({
      .name = "AP_Service_Icon",
      .sizeMm = 15,
      .elements = {{.kind = sdk::kElementStatic, .bitmap = kBmpApServiceIcon}},
      .mouse = {frame::MouseParent(),
                frame::MouseChild(0, 0, 15, 15, sdk::kCursorHand, kLeft,
                                  frame::Shielded<OpenWindow>),
                frame::MouseParentEnd()},
  });
  return gauge.header();
}

sdk::GaugeHeader* AbsuAnalogTestGauge() {
  static frame::Gauge gauge({
      .name = "ABSU_analog_test",
      .sizeMm = 100,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpAnalogTest},
              AnalogNeedleDef(frame::Shielded<AnalogNeedle<0>>),
              AnalogNeedleDef(frame::Shielded<AnalogNeedle<1>>),
              AnalogNeedleDef(frame::Shielded<AnalogNeedle<2>>),
              AnalogLampDef(0, 0, frame::Shielded<AnalogLamp<0>>),
              AnalogLampDef(294, 0, frame::Shielded<AnalogLamp<1>>),
              AnalogLampDef(0, 305, frame::Shielded<AnalogLamp<2>>),
              AnalogLampDef(294, 305, frame::Shielded<AnalogLamp<3>>),
          },
      .callback = frame::Shielded<AnalogTestCallback>,
  });
  return gauge.header();
}

sdk::GaugeHeader* AbsuDemoGauge() {
  // Each element after the background names the one before it as parent, forming the chain
  // DemoCallback walks.
  static frame::Gauge gauge({
      .name = "ABSU_demo",
      .sizeMm = 635,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = kBmpDemo},
              {.kind = sdk::kElementStatic, .bitmap = kBmpDemoPicture, .parent = 0},
              DemoSlider(212, 80, 1, frame::Shielded<DemoTrim>),
              DemoSlider(201, 27, 2, frame::Shielded<DemoElevator>),
              DemoSlider(60, 25, 3, frame::Shielded<DemoColumn>),
              {.kind = sdk::kElementStatic, .bitmap = kBmpDemoPicture2, .parent = 4},
          },
      .mouse = {frame::MouseParent(),
                frame::MouseChild(0, 0, 12, 12, sdk::kCursorHand, kLeft,
                                  frame::Shielded<DemoToggle>),
                frame::MouseParentEnd()},
      .callback = frame::Shielded<DemoCallback>,
  });
  return gauge.header();
}

}  // namespace navcomplex
