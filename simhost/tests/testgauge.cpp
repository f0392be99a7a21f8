// A small gauge module for the stand-in's own tests: a lamp, a token-driven icon, a string, two
// parent areas with tooltips (numeric and text inserts) and mouse areas that record what they
// were sent. The lamp and the string count their evaluations; the lamp can be hidden, the string
// taken out of the element tree before a frame, and the lamp can hide the string.
#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "frame/gauge_builder.h"
#include "frame/host.h"
#include "frame/probe.h"

namespace {

double gLamp = -1.0;
int32_t gHideSecond = 0;
uint32_t gLeft = 0, gRight = 0, gRepeat = 0, gRelease = 0, gLeave = 0;
int32_t gLastX = -1, gLastY = -1;
uint32_t gPreUpdates = 0, gDraws = 0, gConnects = 0, gCloses = 0;
uint32_t gInits = 0, gDeinits = 0;
double gMode = 0.0;
int32_t gFault = 0;  // non-zero: the next frame faults (Windows), for the crash report's test
uint32_t gLampCalls = 0, gTextCalls = 0;
int32_t gHideLamp = 0, gDropText = 0, gLampHidesText = 0;
// The token icon's record as the draw service finds it after the frame, and the token it is
// switched to before the frame (0: its own, 100).
double gIconValue = 0.0, gIconOld = 0.0;
int32_t gIconToken = 0;

frame::Gauge& Panel();

double VK_FSAPI LampCallback(sdk::ElementHeader*) {
  ++gLampCalls;
  // The string comes after the lamp in drawing order.
  if (gLampHidesText != 0) frame::SetHidden(Panel().element(3), gLampHidesText > 0);
  return gLamp;
}

double VK_FSAPI TextCallback(sdk::ElementHeader* e) {
  ++gTextCalls;
  auto* s = reinterpret_cast<sdk::StringElement*>(e);
  std::snprintf(s->text, s->text_size, "%03d", static_cast<int>(s->source_var[0].var_value));
  return 0.0;
}

int32_t VK_FSAPI Mouse(sdk::PixPoint* p, uint32_t flags) {
  if (flags & sdk::kMouseLeftSingle) ++gLeft;
  if (flags & sdk::kMouseRightSingle) ++gRight;
  if (flags & sdk::kMouseDownRepeat) ++gRepeat;
  if (flags & sdk::kMouseLeftRelease) ++gRelease;
  if (flags & sdk::kMouseLeave) ++gLeave;
  gLastX = p->x;
  gLastY = p->y;
  return 1;
}

double VK_FSAPI Pressure(double) { return 1013.0; }
double VK_FSAPI InchesHg(double) { return 29.92; }
const char* VK_FSAPI ModeText(double) { return gMode != 0.0 ? "ON" : "OFF"; }

sdk::GaugeHeader* Header() { return Panel().header(); }

#if defined(_WIN32)
DWORD WINAPI FaultingThread(void*) {
  // A store through a null pointer the compiler cannot see: a real access violation.
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
  return 0;
}
#endif

void VK_FSAPI Callback(sdk::GaugeHeader* g, int32_t service, uintptr_t) {
  switch (service) {
    case sdk::kServicePreUpdate: {
      ++gPreUpdates;
#if defined(_WIN32)
      // On a thread of its own, which no handler of the module's guards: the fault reaches the
      // process's last handler. The frame waits for it (the process ends first).
      if (gFault != 0) {
        HANDLE faulting = ::CreateThread(nullptr, 0, FaultingThread, nullptr, 0, nullptr);
        if (faulting != nullptr) {
          ::WaitForSingleObject(faulting, 30000);
          ::CloseHandle(faulting);
        }
      }
#endif
      // Element 0 -> first child (the lamp) -> its first child (the token icon).
      frame::SetHidden(frame::FirstChildChain(g, 2), gHideSecond != 0);
      frame::SetHidden(frame::FirstChildChain(g, 1), gHideLamp != 0);
      if (gIconToken != 0) {
        reinterpret_cast<sdk::IconElement*>(Panel().element(2))->source_var.id =
            static_cast<uint32_t>(gIconToken);
      }
      // The root's child list is (lamp, string): the string leaves the tree and comes back.
      frame::FirstChildChain(g, 0)->child_list[1] = gDropText != 0 ? nullptr : Panel().element(3);
      // A handler published as "TestHandler" is looked up and called once a frame while it
      // stands, with (frame count, -2, 3).
      sdk::MODULE_VAR handler{};
      frame::host::initialize_var_by_name(&handler, "TestHandler");
      if (handler.var_ptr != nullptr) {
        reinterpret_cast<void(VK_FSAPI*)(int32_t, int32_t, int32_t)>(handler.var_ptr)(
            static_cast<int32_t>(gPreUpdates), -2, 3);
      }
      break;
    }
    case sdk::kServiceDraw: {
      ++gDraws;
      const sdk::MODULE_VAR& icon =
          reinterpret_cast<sdk::IconElement*>(Panel().element(2))->source_var;
      gIconValue = icon.var_value;
      gIconOld = icon.var_old;
      break;
    }
    case sdk::kServiceConnectToWindow:
      ++gConnects;
      break;
    case sdk::kServicePanelClose:
      ++gCloses;
      break;
    default:
      break;
  }
}

frame::Gauge& Panel() {
  static frame::Gauge gauge({
      .name = "TestPanel",
      .sizeMm = 100,
      .elements =
          {
              {.kind = sdk::kElementStatic, .bitmap = 1},
              {.kind = sdk::kElementIcon,
               .bitmap = 2,
               .parent = 0,
               .callback = LampCallback,
               .pictures = 1},
              {.kind = sdk::kElementIcon, .bitmap = 3, .parent = 1, .token = 100, .pictures = 4},
              {.kind = sdk::kElementString,
               .parent = 0,
               .callback = TextCallback,
               .token = 101,
               .textSize = 8},
          },
      .mouse =
          frame::InGaugePixels({
              frame::MouseParent(),
              frame::MouseTooltip("%1!4d!", {{.numeric = Pressure}}),
              frame::MouseChild(10, 10, 20, 20, sdk::kCursorHand,
                                sdk::kMouseLeftSingle | sdk::kMouseRightSingle, Mouse),
              frame::MouseChild(0, 40, 10, 10, sdk::kCursorUpArrow,
                                sdk::kMouseLeftSingle | sdk::kMouseDownRepeat |
                                    sdk::kMouseLeftRelease | sdk::kMouseLeave,
                                Mouse),
              frame::MouseParent(50, 0, 50, 50),
              frame::MouseTooltip("%1!4.1f! MB    %2!2.2f! IN HG",
                                  {{.numeric = Pressure}, {.numeric = InchesHg}}),
              frame::MouseChild(60, 10, 10, 10, sdk::kCursorHand, sdk::kMouseLeftSingle, Mouse),
              frame::MouseParentEnd(),
              frame::MouseParent(50, 60, 50, 40),
              frame::MouseTooltip("Mode (%1!s!) 100%%", {{.text = ModeText}}),
              frame::MouseChild(60, 70, 10, 10, sdk::kCursorHand, sdk::kMouseRightSingle, Mouse),
              frame::MouseParentEnd(),
              frame::MouseParentEnd(),
          }),
      .callback = Callback,
  });
  return gauge;
}

void VK_FSAPI Init() { ++gInits; }
void VK_FSAPI Deinit() { ++gDeinits; }

struct Filler {
  Filler();
} gFiller;

}  // namespace

extern "C" {
VK_EXPORTED sdk::ModuleLinkage<1> Linkage = {{0x13, Init, Deinit, 0, 0, 0x900}, {}};
VK_EXPORTED sdk::ImportTableRecord ImportTable = {{{sdk::kTablePanels, nullptr}, {0, nullptr}}};
}

namespace {
Filler::Filler() {
  Linkage.gauges[0] = Header();
  frame::SetGenericRoutineGauge(Linkage.gauges[0]);
}

VK_PROBE_NAMED("Lamp", gLamp);
VK_PROBE_NAMED("HideSecond", gHideSecond);
VK_PROBE_NAMED("Left", gLeft);
VK_PROBE_NAMED("Right", gRight);
VK_PROBE_NAMED("Repeat", gRepeat);
VK_PROBE_NAMED("Release", gRelease);
VK_PROBE_NAMED("Leave", gLeave);
VK_PROBE_NAMED("LastX", gLastX);
VK_PROBE_NAMED("LastY", gLastY);
VK_PROBE_NAMED("PreUpdates", gPreUpdates);
VK_PROBE_NAMED("Draws", gDraws);
VK_PROBE_NAMED("Connects", gConnects);
VK_PROBE_NAMED("Closes", gCloses);
VK_PROBE_NAMED("Inits", gInits);
VK_PROBE_NAMED("Deinits", gDeinits);
VK_PROBE_NAMED("Mode", gMode);
VK_PROBE_NAMED("Fault", gFault);
VK_PROBE_NAMED("LampCalls", gLampCalls);
VK_PROBE_NAMED("TextCalls", gTextCalls);
VK_PROBE_NAMED("HideLamp", gHideLamp);
VK_PROBE_NAMED("DropText", gDropText);
VK_PROBE_NAMED("LampHidesText", gLampHidesText);
VK_PROBE_NAMED("IconValue", gIconValue);
VK_PROBE_NAMED("IconOld", gIconOld);
VK_PROBE_NAMED("IconToken", gIconToken);
}  // namespace

VK_MODULE_EXPORT int32_t VkProbe(const char* name, double* value, int32_t write) {
  return frame::ProbeAccess(name, value, write);
}
