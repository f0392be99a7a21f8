// Our declaration of the simulator's panels interface: the records a gauge module exports and
// fills (linkage, import table, gauge headers, elements, mouse tables, tooltip arguments) and the
// service tables the simulator hands it. Pointers have the native width; in the 32-bit Windows
// build every record has the simulator's layout, checked below.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && defined(__i386__)
#define VK_FSAPI __stdcall
#else
#define VK_FSAPI
#endif

// Marks what a module exports: its linkage, its import table and its probes (VkProbe, exported
// by the shipped modules too, though only the stand-in calls it).
// Data is defined inside an extern "C" block with VK_EXPORTED; functions use VK_MODULE_EXPORT.
#if defined(_WIN32)
#define VK_EXPORTED __declspec(dllexport)
#else
#define VK_EXPORTED __attribute__((visibility("default")))
#endif
#define VK_MODULE_EXPORT extern "C" VK_EXPORTED

#if defined(__i386__)
#pragma pack(push, 4)
#endif

namespace sdk {

struct GaugeHeader;
struct ElementHeader;

// Token-variable record: 28 bytes in the 32-bit layout.
struct MODULE_VAR {
  uint32_t id;
  void* var_ptr;
  uint32_t var_type;
  double var_value;
  double var_old;
};

// Type codes passed to register_var_by_name.
enum VarType : uint32_t {
  kVarTypeUint32 = 19,
  kVarTypeInt32 = 20,
  kVarTypeInt32Flag = 17,
  kVarTypeFloat64Hydro = 21,
  kVarTypeFloat64 = 33,
  kVarTypeBool32 = 34,
  kVarTypePointer = 38,
};

struct PixPoint {
  int32_t x;
  int32_t y;
};

// ---- Module linkage and import table -------------------------------------------------------

using ModuleInitFn = void(VK_FSAPI*)();

struct ModuleLinkageHead {
  uint32_t module_id;
  ModuleInitFn module_init;
  ModuleInitFn module_deinit;
  uint32_t flags;
  uint32_t priority;
  uint32_t version;
};

// The linkage record with its gauge list inline (N headers, then a null entry).
template <std::size_t N>
struct ModuleLinkage {
  ModuleLinkageHead head;
  GaugeHeader* gauges[N + 1];
};

inline constexpr std::size_t kLinkageGaugesOffset = offsetof(ModuleLinkage<1>, gauges);

// The gauge list of any linkage record.
inline GaugeHeader* const* LinkageGauges(const ModuleLinkageHead* linkage) {
  return reinterpret_cast<GaugeHeader* const*>(reinterpret_cast<const char*>(linkage) +
                                               kLinkageGaugesOffset);
}

// A service table is an array of slots; slot n holds the address of a service.
using ServiceTable = void**;

struct ImportEntry {
  uint32_t id;
  ServiceTable table;
};

// Ids of the tables a module asks for.
enum TableId : uint32_t {
  kTablePanels = 0x0F,
  kTableHostData = 0x02,
  kTableCallbacks = 0x01,
  kTableAircraft = 0x19,
  kTableOption = 0x10,
  kTableWeather = 0x1C,
  kTableFlight = 0x2C,
};

inline constexpr std::size_t kImportEntries = 8;  // seven tables and the closing 0, 0 pair

struct ImportTableRecord {
  ImportEntry entries[kImportEntries];
};

// ---- Gauges and elements -------------------------------------------------------------------

using QueryRoutine = void(VK_FSAPI*)();
using InstallRoutine = void(VK_FSAPI*)(void* resource);
using InitializeRoutine = void(VK_FSAPI*)();
using UpdateRoutine = void(VK_FSAPI*)();
using GenerateRoutine = void(VK_FSAPI*)(uint32_t phase);
using DrawRoutine = void(VK_FSAPI*)();
using KillRoutine = void(VK_FSAPI*)();

// Gauge callback: gauge, service id, extra value.
using GaugeCallback = void(VK_FSAPI*)(GaugeHeader* gauge, int32_t serviceId, uintptr_t extra);

inline constexpr int32_t kServicePreUpdate = 6;
inline constexpr int32_t kServiceDraw = 10;
inline constexpr int32_t kServiceConnectToWindow = 14;
inline constexpr int32_t kServicePanelClose = 17;

struct MouseRect;

// Gauge header: 51 words in the 32-bit layout.
struct GaugeHeader {
  uint32_t version;               // word 0: 0x320
  const char* name;               // word 1
  ElementHeader** elements_list;  // word 2: cell holding the root element's address
  QueryRoutine query_routine;     // words 3..9: the generic routines
  InstallRoutine install_routine;
  InitializeRoutine initialize_routine;
  UpdateRoutine update_routine;
  GenerateRoutine generate_routine;
  DrawRoutine draw_routine;
  KillRoutine kill_routine;
  uint32_t reserved10;
  uint32_t size_x_mm;  // word 11
  uint32_t reserved12[8];
  MouseRect* mouse_rect;         // word 20
  GaugeCallback gauge_callback;  // word 21
  uint32_t reserved22[29];
};

inline constexpr uint32_t kGaugeHeaderVersion = 0x320;

enum ElementKind : uint32_t {
  kElementStatic = 0,
  kElementNeedle = 1,
  kElementString = 2,
  kElementSlider = 3,
  kElementIcon = 4,
  kElementMoving = 5,
  kElementSprite = 6,
};

// Image flags.
inline constexpr uint32_t kImageUseTransparency = 0x1;
inline constexpr uint32_t kImageUseErase = 0x2;
inline constexpr uint32_t kImageUseBright = 0x4;
inline constexpr uint32_t kImageOwnBitmap = 0x20;
inline constexpr uint32_t kImageNoRotation = 0x80;
inline constexpr uint32_t kImageUseLuminous = 0x4000;
inline constexpr uint32_t kImageHidden = 0x40000000;
// A drawing element (kImageOwnBitmap) carries this top bit while its picture waits to be painted;
// the painter clears it once it has drawn.
inline constexpr uint32_t kImageRedraw = 0x80000000;

struct FailureRecord {
  uint32_t failure_code;
  uint32_t action;
};

// Element header: 15 words in the 32-bit layout.
struct ElementHeader {
  uint32_t kind;                    // word 0
  uint32_t resource_id;             // word 1
  PixPoint position;                // words 2, 3
  PixPoint previous_position;       // words 4, 5
  PixPoint pivot;                   // words 6, 7
  GaugeHeader* gauge_header;        // word 8
  ElementHeader* previous_element;  // word 9
  ElementHeader** child_list;       // word 10: null-terminated, drawn over the parent
  FailureRecord* failure_list;      // word 11
  uint32_t image_flags;             // word 12
  uint32_t aux_flags;               // word 13
  uint32_t reserved14;              // word 14
};

// Element value callback: the value that the element shows.
using ElementCallback = double(VK_FSAPI*)(ElementHeader* element);

struct StaticElement {
  ElementHeader header;
};

// A drawing element: a static element with image flag kImageOwnBitmap whose picture the gauge
// callback paints on the draw service, on a surface the host gives it. The gauge fixes its size in
// whole pixels; the host fills `surface` before the draw service and keeps it while the gauge is
// open: on Win32 the device context of a 32-bit bitmap of that size, elsewhere the address of the
// host's record of that bitmap's pixel rows (platform::PixelRows, platform/drawing.h). Null while
// the host gives none.
struct DrawingElement {
  ElementHeader header;
  PixPoint size;  // words 15, 16: width and height in pixels
  void* surface;  // word 17
};

// Kinds that show one value: the token record comes first, so its value sits at byte 72.
struct IconElement {
  ElementHeader header;
  MODULE_VAR source_var;
  ElementCallback callback;
  uint32_t picture_count;
  PixPoint scroll;
};

struct NonlinearityEntry {
  PixPoint point;
  double value;
};

struct NeedleElement {
  ElementHeader header;
  MODULE_VAR source_var;
  ElementCallback callback;
  const NonlinearityEntry* nonlinearity;
  uint32_t nonlinearity_count;
  double max_degrees_per_tick;
};

struct StringElement {
  ElementHeader header;
  MODULE_VAR source_var[3];
  ElementCallback callback;  // writes `text` and returns a double
  char* text;
  uint32_t text_size;
  PixPoint size;
  // How the text is drawn: the text and background colours as 0x00BBGGRR words (see Rgb), the
  // font's face name (null or empty: the simulator's default font) and its weight (400 normal,
  // 700 bold; 0 the default).
  uint32_t fore_color;
  uint32_t back_color;
  const char* font_face;
  uint32_t font_weight;
};

// A colour word of the string records: red in the low byte, then green, then blue.
constexpr uint32_t Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 |
         static_cast<uint32_t>(blue) << 16;
}
inline constexpr uint32_t kFontWeightBold = 700;

struct SliderElement {
  ElementHeader header;
  MODULE_VAR source_var_x;
  ElementCallback callback_x;
  double scale_x;
  MODULE_VAR source_var_y;
  ElementCallback callback_y;
  double scale_y;
};

struct MovingElement {
  ElementHeader header;
  MODULE_VAR source_var_x;
  ElementCallback callback_x;
  double min_x, max_x;
  MODULE_VAR source_var_y;
  ElementCallback callback_y;
  double min_y, max_y;
};

struct SpriteElement {
  ElementHeader header;
  MODULE_VAR source_var_x;
  ElementCallback callback_x;
  double scale_x;
  MODULE_VAR source_var_y;
  ElementCallback callback_y;
  double scale_y;
  MODULE_VAR source_var_angle;
  ElementCallback callback_angle;
  double scale_angle;
};

inline constexpr std::size_t kTokenValueOffset = offsetof(IconElement, source_var.var_value);

// ---- Mouse tables and tooltips -------------------------------------------------------------

enum MouseRectKind : uint32_t {
  kMouseEnd = 0,
  kMouseParent = 1,
  kMouseChild = 2,
  kMouseParentEnd = 3,
  kMouseTooltip = 4,
};

enum CursorCode : int32_t {
  kCursorNone = -1,
  kCursorUpArrow = 1,
  kCursorDownArrow = 2,
  kCursorHand = 5,
};

inline constexpr uint32_t kMouseLeftSingle = 0x20000000;
inline constexpr uint32_t kMouseRightSingle = 0x80000000;
inline constexpr uint32_t kMouseDownRepeat = 0x00200000;
inline constexpr uint32_t kMouseLeftRelease = 0x00020000;
inline constexpr uint32_t kMouseLeave = 0x00000800;
inline constexpr uint32_t kMouseWheelUp = 0x4000;
inline constexpr uint32_t kMouseWheelDown = 0x2000;

// Mouse function: point relative to the area, the event's flags; returns 1.
using MouseFunction = int32_t(VK_FSAPI*)(PixPoint* relative, uint32_t flags);

struct TooltipArg;

// Mouse-table entry: 11 words in the 32-bit layout.
struct MouseRect {
  uint32_t kind;
  int32_t x, y, width, height;
  int32_t cursor;
  uint32_t help_id;
  uint32_t mouse_flags;
  uint32_t event_id;  // tooltips: the number of arguments
  union {
    MouseFunction mouse_function;
    const char* tooltip_text;
  };
  const TooltipArg* tooltip_args;
};

using TooltipNumericCallback = double(VK_FSAPI*)(double tokenValue);
using TooltipTextCallback = const char*(VK_FSAPI*)(double tokenValue);

// Tooltip argument: 18 words (72 bytes) in the 32-bit layout.
struct TooltipArg {
  MODULE_VAR source_var;
  double scale;
  uint32_t reserved[6];
  TooltipNumericCallback numeric_callback;  // word 15
  uint32_t reserved16;
  TooltipTextCallback text_callback;  // word 17
};

// ---- Service tables ------------------------------------------------------------------------

// Slots of the panel services table (id 0x0F).
enum PanelSlot : std::size_t {
  kSlotElementListQuery = 24,
  kSlotElementListInstall = 25,
  kSlotElementListInitialize = 26,
  kSlotElementListUpdate = 27,
  kSlotElementListGenerate = 28,
  kSlotElementListPlot = 29,
  kSlotElementListKill = 31,
  kSlotInitializeVar = 34,
  kSlotTriggerKeyEvent = 36,
  kSlotRegisterVarByName = 37,
  kSlotInitializeVarByName = 39,
  kSlotLookupVar = 40,
  kSlotUnregisterVarByName = 41,
  kSlotCheckNamedVariable = 51,
  kSlotRegisterNamedVariable = 52,
  kSlotGetNamedVariableValue = 53,
  kSlotGetNamedVariableTypedValue = 54,
  kSlotSetNamedVariableValue = 55,
  kSlotSetNamedVariableTypedValue = 56,
  kSlotPanelWindowToggle = 62,
  kSlotGetUnitsEnum = 73,
  kSlotAircraftVarget = 75,
  kSlotPanelGetRegisteredCCallback = 77,
  kSlotSendKeyEvent = 79,
  kSlotRegisterKeyEventHandler = 80,
  kSlotUnregisterKeyEventHandler = 81,
  kPanelSlotCount = 96,
};

using ElementListFn = void(VK_FSAPI*)(ElementHeader* element);
using ElementListInstallFn = void(VK_FSAPI*)(ElementHeader* element, void* resource);
using ElementListGenerateFn = void(VK_FSAPI*)(ElementHeader* element, uint32_t phase);
using InitializeVarFn = void(VK_FSAPI*)(MODULE_VAR* var);
using TriggerKeyEventFn = int32_t(VK_FSAPI*)(uint32_t eventId, uint32_t value);
using SendKeyEventFn = void(VK_FSAPI*)(uint32_t eventId, uint32_t value);
using RegisterVarByNameFn = int32_t(VK_FSAPI*)(void* var, uint32_t type, const char* name);
using InitializeVarByNameFn = void(VK_FSAPI*)(MODULE_VAR* var, const char* name);
using LookupVarFn = void(VK_FSAPI*)(MODULE_VAR* var);
using UnregisterVarByNameFn = void(VK_FSAPI*)(const char* name);
using CheckNamedVariableFn = int32_t(VK_FSAPI*)(const char* name);
using RegisterNamedVariableFn = int32_t(VK_FSAPI*)(const char* name);
using GetNamedVariableValueFn = double(VK_FSAPI*)(int32_t id);
using GetNamedVariableTypedValueFn = double(VK_FSAPI*)(int32_t id, int32_t units);
using SetNamedVariableValueFn = void(VK_FSAPI*)(int32_t id, double value);
using SetNamedVariableTypedValueFn = void(VK_FSAPI*)(int32_t id, double value, int32_t units);
using PanelWindowToggleFn = int32_t(VK_FSAPI*)(uint32_t ident);
using GetUnitsEnumFn = int32_t(VK_FSAPI*)(const char* unitsName);
using AircraftVargetFn = double(VK_FSAPI*)(uint32_t simvar, int32_t units, uint32_t index);
using KeyEventHandler = void(VK_FSAPI*)(uint32_t eventId, uint32_t value, void* userData);
using RegisterKeyEventHandlerFn = void(VK_FSAPI*)(KeyEventHandler handler, void* userData);
using UnregisterKeyEventHandlerFn = void(VK_FSAPI*)(KeyEventHandler handler, void* userData);

// Callback table (id 0x01).
inline constexpr std::size_t kSlotHostRegisterCallback = 273;
inline constexpr std::size_t kSlotHostUnregisterCallback = 274;
inline constexpr std::size_t kCallbackSlotCount = 276;

enum CallbackKind : uint32_t {
  kCallbackPeriodic = 2,
  kCallbackEvent = 16,
  kCallbackSecondary = 34,
};

inline constexpr uint32_t kEventFlightSaved = 38;

using HostCallback = void(VK_FSAPI*)(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d);
using HostRegisterCallbackFn = void(VK_FSAPI*)(uint32_t kind, HostCallback callback, uintptr_t,
                                               uintptr_t);

// Option table (id 0x10).
inline constexpr std::size_t kSlotHostGetOptionState = 20;
inline constexpr std::size_t kOptionSlotCount = 24;
using HostGetOptionStateFn = uint32_t(VK_FSAPI*)();
inline constexpr uint32_t kKeyToggleHostOption = 0x10025;

// Aircraft table (id 0x19).
inline constexpr std::size_t kSlotHostGetAircraftData = 6;
inline constexpr std::size_t kSlotHostGetUserAircraft = 28;
inline constexpr std::size_t kAircraftSlotCount = 32;
using HostGetAircraftDataFn = void*(VK_FSAPI*)();

// Byte offsets into the simulator's aircraft object and its records.
inline constexpr std::size_t kAircraftRecordCountOffset = 16746;  // in the block of word 0
inline constexpr std::size_t kAircraftRecordArrayOffset = 16750;
inline constexpr std::size_t kAircraftRecordSize = 132;
inline constexpr std::size_t kAircraftSteeringRecordOffset = 2072;  // word: steering record
inline constexpr std::size_t kSteeringAngleOffset = 32;             // double, radians

// Flight table (id 0x2C).
inline constexpr std::size_t kSlotHostGetFlightInfo = 14;
inline constexpr std::size_t kFlightSlotCount = 16;
inline constexpr std::size_t kFlightInfoSize = 2592;
inline constexpr std::size_t kFlightInfoPathOffset = 4;  // also the path's place in event 38's data
using HostGetFlightInfoFn = void(VK_FSAPI*)(void* buffer);

// Weather table (id 0x1C) and host data table (id 0x02): asked for, their slots are the
// simulator's.
inline constexpr std::size_t kWeatherSlotCount = 16;
inline constexpr std::size_t kHostDataSlotCount = 16;

// The user aircraft (table 0x19, slot 28): the object's word at byte 40 is its record `rec`, and
// rec's word 0 its systems record `sys`. Words are pointers of the native width; every field is
// reached by copying at its byte offset.
using HostGetUserAircraftFn = void*(VK_FSAPI*)();
inline constexpr std::size_t kUserAircraftRecordOffset = 40;
// rec: eight fuel quantities (doubles, pounds), by host tank index 0..7.
inline constexpr std::size_t kUserAircraftTankCount = 8;
inline constexpr std::size_t kUserAircraftTankOffsets[kUserAircraftTankCount] = {
    2348, 2384, 2132, 2168, 2204, 2276, 2240, 2312};
// rec: word at 2528 to the engine records (116 bytes each, a double at byte 32 of each); word at
// 2540 to the hydraulic block (pressures of systems 1..3 as doubles at bytes 0, 16, 32, in the
// simulator's unit: kgf/cm2 x 2048.16064453125).
inline constexpr std::size_t kUserAircraftEnginesOffset = 2528;
inline constexpr std::size_t kUserAircraftHydraulicOffset = 2540;
inline constexpr std::size_t kEngineRecordSize = 116;
inline constexpr std::size_t kEngineRecordValueOffset = 32;
inline constexpr std::size_t kEngineRecordCount = 3;
inline constexpr std::size_t kHydraulicPressureOffsets[3] = {0, 16, 32};
// sys: the runway friction factor (float, 0..1) and two doubles of the engine data.
inline constexpr std::size_t kSystemsFrictionOffset = 129;
inline constexpr std::size_t kSystemsThrustXOffset = 0x341;
inline constexpr std::size_t kSystemsThrustUOffset = 0x4A4;

// Weather at a position (table 0x1C, slot 7): the position's address and the flags 0x3F give a
// weather record, or null. The position is fixed point: latitude in metres x 2^32, longitude as a
// fraction of a turn x 2^64, altitude in metres x 2^32.
struct WeatherPosition {
  int64_t latitude;
  int64_t longitude;
  int64_t altitude;
};
inline constexpr std::size_t kSlotHostGetWeatherAt = 7;
inline constexpr uint32_t kWeatherQueryFlags = 0x3F;
using HostGetWeatherAtFn = void*(VK_FSAPI*)(const WeatherPosition* position, uint32_t flags);
// Record: the pressure (float, mbar) at byte 60; a word to the air record with floats at bytes
// 8 (temperature, deg C) and 16 (dew point, deg C); a word to the precipitation record (null:
// none) with int32 at bytes 32 (kind: 1 rain, 2 snow) and 40 (intensity 0..5). The simulator's
// 32-bit record has the two words side by side at bytes 52 and 56; with 8-byte words (the 64-bit
// stand-in builds) they lie at 64 and 72 so that they do not overlap.
inline constexpr std::size_t kWeatherPressureOffset = 60;
inline constexpr std::size_t kWeatherPrecipitationOffset = sizeof(void*) == 4 ? 52 : 64;
inline constexpr std::size_t kWeatherAirOffset = sizeof(void*) == 4 ? 56 : 72;
// Bytes a record spans up to its last field used here.
inline constexpr std::size_t kWeatherRecordSize = kWeatherAirOffset + sizeof(void*) >
                                                          kWeatherPressureOffset + sizeof(float)
                                                      ? kWeatherAirOffset + sizeof(void*)
                                                      : kWeatherPressureOffset + sizeof(float);
inline constexpr std::size_t kWeatherTemperatureOffset = 8;
inline constexpr std::size_t kWeatherDewPointOffset = 16;
inline constexpr std::size_t kPrecipitationKindOffset = 32;
inline constexpr std::size_t kPrecipitationIntensityOffset = 40;
inline constexpr int32_t kPrecipitationRain = 1;
inline constexpr int32_t kPrecipitationSnow = 2;

// Host data table (id 0x02), read as data: the word at byte 4496 of the table points to a block
// whose 32-bit word at byte 32 is the host state.
inline constexpr std::size_t kHostDataStateBlockOffset = 4496;
inline constexpr std::size_t kHostStateWordOffset = 32;

// ---- Registered C callbacks and the traffic interface ----------------------------------------

// A C callback object that the simulator registered by name (panel services, slot 77). Its
// first word is its table of operations; the first three of every such table are these. Every
// operation takes the object itself as its first argument, with the panels interface's calling
// convention (the C form of a COM interface).
struct IPanelCCallback;
struct IPanelCCallbackVtbl {
  // The interface of that name that the object offers, or null.
  IPanelCCallback*(VK_FSAPI* QueryInterface)(IPanelCCallback* self, const char* name);
  uint32_t(VK_FSAPI* AddRef)(IPanelCCallback* self);
  uint32_t(VK_FSAPI* Release)(IPanelCCallback* self);
};
struct IPanelCCallback {
  const IPanelCCallbackVtbl* vtbl;
};

// The registered callback object of that name, or null.
using PanelGetRegisteredCCallbackFn = IPanelCCallback*(VK_FSAPI*)(const char* name);

// The simulator's traffic interface: the objects around the user aircraft and their values. It
// is both the registered callback "ITrafficInfo" and the interface of that name it offers.
inline constexpr char kTrafficInterfaceName[] = "ITrafficInfo";
// What GetValue writes: a double, or a text of up to kTrafficTextSize bytes, terminated only
// when it is shorter.
inline constexpr uint32_t kTrafficValueNumber = 0;
inline constexpr uint32_t kTrafficValueText = 1;
inline constexpr std::size_t kTrafficTextSize = 128;

struct ITrafficInfo;
struct ITrafficInfoVtbl {
  IPanelCCallback*(VK_FSAPI* QueryInterface)(IPanelCCallback* self, const char* name);
  uint32_t(VK_FSAPI* AddRef)(IPanelCCallback* self);
  uint32_t(VK_FSAPI* Release)(IPanelCCallback* self);
  // The id of a simulation variable or of a unit by name; -1 for a name it does not know.
  int32_t(VK_FSAPI* GetVariableId)(ITrafficInfo* self, const char* name);
  int32_t(VK_FSAPI* GetUnitId)(ITrafficInfo* self, const char* name);
  // Writes the ids of at most maxCount objects within the radius (metres) of the user aircraft;
  // the number written.
  uint32_t(VK_FSAPI* ListObjects)(ITrafficInfo* self, double radiusMeters, uint32_t maxCount,
                                  uint32_t* ids);
  // Reads one value of an object in a unit into the destination (kind: kTrafficValueNumber or
  // kTrafficValueText); non-zero on success.
  int32_t(VK_FSAPI* GetValue)(ITrafficInfo* self, uint32_t objectId, int32_t variableId,
                              int32_t unitId, void* destination, uint32_t kind);
  // Non-zero during a multiplayer session.
  int32_t(VK_FSAPI* IsMultiplayer)(ITrafficInfo* self);
  // The object's name (multiplayer: the other player's), zero-terminated; may be null.
  const char*(VK_FSAPI* GetObjectName)(ITrafficInfo* self, uint32_t objectId);
};
struct ITrafficInfo {
  const ITrafficInfoVtbl* vtbl;
};

}  // namespace sdk

#if defined(__i386__)
#pragma pack(pop)
#endif

#if defined(__i386__)
static_assert(sizeof(void*) == 4);
static_assert(sizeof(sdk::MODULE_VAR) == 28);
static_assert(sizeof(sdk::GaugeHeader) == 51 * 4);
static_assert(offsetof(sdk::GaugeHeader, size_x_mm) == 11 * 4);
static_assert(offsetof(sdk::GaugeHeader, mouse_rect) == 20 * 4);
static_assert(offsetof(sdk::GaugeHeader, gauge_callback) == 21 * 4);
static_assert(sizeof(sdk::ElementHeader) == 15 * 4);
static_assert(offsetof(sdk::ElementHeader, child_list) == 10 * 4);
static_assert(offsetof(sdk::ElementHeader, image_flags) == 12 * 4);
static_assert(sizeof(sdk::DrawingElement) == 18 * 4);
static_assert(offsetof(sdk::DrawingElement, size) == 15 * 4);
static_assert(offsetof(sdk::DrawingElement, surface) == 17 * 4);
static_assert(sizeof(sdk::MouseRect) == 11 * 4);
static_assert(sizeof(sdk::TooltipArg) == 72);
static_assert(offsetof(sdk::TooltipArg, numeric_callback) == 15 * 4);
static_assert(offsetof(sdk::TooltipArg, text_callback) == 17 * 4);
static_assert(sdk::kTokenValueOffset == 72);
static_assert(offsetof(sdk::NeedleElement, source_var.var_value) == 72);
static_assert(offsetof(sdk::ModuleLinkage<1>, gauges) == 6 * 4);
static_assert(sizeof(sdk::ImportEntry) == 8);
static_assert(sizeof(sdk::WeatherPosition) == 24);
static_assert(offsetof(sdk::WeatherPosition, longitude) == 8);
static_assert(offsetof(sdk::WeatherPosition, altitude) == 16);
static_assert(sdk::kWeatherPrecipitationOffset == 52 && sdk::kWeatherAirOffset == 56);
static_assert(sdk::kWeatherPressureOffset == 60 && sdk::kWeatherRecordSize == 64);
static_assert(sdk::kUserAircraftHydraulicOffset - sdk::kUserAircraftEnginesOffset == 3 * 4);
#endif

// Word fields of the host records never overlap, whatever the word size.
static_assert(sdk::kWeatherPrecipitationOffset + sizeof(void*) <= sdk::kWeatherAirOffset);
static_assert(sdk::kWeatherAirOffset + sizeof(void*) <= sdk::kWeatherPressureOffset ||
              sdk::kWeatherPressureOffset + sizeof(float) <= sdk::kWeatherPrecipitationOffset);
static_assert(sdk::kUserAircraftEnginesOffset + sizeof(void*) <= sdk::kUserAircraftHydraulicOffset);
static_assert(sdk::kHostDataStateBlockOffset % sizeof(void*) == 0);

#if defined(__i386__)
static_assert(sizeof(sdk::IPanelCCallback) == 4 && sizeof(sdk::ITrafficInfo) == 4);
static_assert(sizeof(sdk::IPanelCCallbackVtbl) == 3 * 4);
static_assert(offsetof(sdk::ITrafficInfoVtbl, Release) == 2 * 4);
static_assert(offsetof(sdk::ITrafficInfoVtbl, GetVariableId) == 3 * 4);
static_assert(offsetof(sdk::ITrafficInfoVtbl, ListObjects) == 5 * 4);
static_assert(offsetof(sdk::ITrafficInfoVtbl, GetValue) == 6 * 4);
static_assert(offsetof(sdk::ITrafficInfoVtbl, GetObjectName) == 8 * 4);
static_assert(sizeof(sdk::ITrafficInfoVtbl) == 9 * 4);
#endif
// The traffic interface's table begins with the callback object's operations.
static_assert(offsetof(sdk::ITrafficInfoVtbl, QueryInterface) ==
              offsetof(sdk::IPanelCCallbackVtbl, QueryInterface));
static_assert(offsetof(sdk::ITrafficInfoVtbl, Release) ==
              offsetof(sdk::IPanelCCallbackVtbl, Release));
