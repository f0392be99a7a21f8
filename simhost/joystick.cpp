/*
 * Exposes a table of C function pointers through which the modules' platform layer reaches the
 * current host's scripted controllers, and the script's `joystick` command that adds devices and
 * sets their state. Each table entry looks up the current host, answers kNoSystem or kFail when
 * there is none or a pointer argument is null, turns the opaque device handle back into a device
 * number, and forwards the call to the ScriptedControllers set. The set is created on first use
 * from either side, under the host's mutex, so script and modules share one set.
 */
#include "joystick.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/host_controllers.h"
#include "platform/scripted_controllers.h"

// Exported from the host executable beside VkHostHooksGet, so the modules' platform layer finds
// this host's controllers in place of the system's.
extern "C"
#if defined(_WIN32)
    __declspec(dllexport)
#else
    __attribute__((visibility("default")))
#endif
        const VkHostControllers* VkHostControllersGet();

namespace simhost {

void Host::ControllersDeleter::operator()(platform::ScriptedControllers* set) const { delete set; }

// Creating under mutex_ means that simultaneous first calls from a module's thread and from the
// script still make a single set. The returned reference stays valid while controllers_ holds it.
platform::ScriptedControllers& Host::Controllers() {
  std::lock_guard lock(mutex_);
  if (controllers_ == nullptr) controllers_.reset(new platform::ScriptedControllers());
  return *controllers_;
}

namespace {

namespace ctl = platform::controller;

// The current host's controllers; none without a host.
platform::ScriptedControllers* Set() {
  // Without a current host no set is created, so every entry reports failure instead.
  Host* host = Host::Current();
  return host != nullptr ? &host->Controllers() : nullptr;
}

// Device handles are the device's number + 1.
void* Handle(std::size_t index) { return reinterpret_cast<void*>(index + 1); }
// This reverses Handle, so handle 1 is device 0. A null handle wraps to the largest size_t.
std::size_t Index(void* handle) { return reinterpret_cast<std::size_t>(handle) - 1; }

// Without a host this answers kNoSystem, not kFail, unlike the other entries.
int32_t Create() {
  platform::ScriptedControllers* set = Set();
  return set == nullptr ? ctl::kNoSystem : set->Create();
}

// Adapts the C callback, where nonzero means go on, to the bool callback the set takes. It carries
// the caller's context through `self`, and lives on the enumerating call's stack only for that
// call.
struct Forward {
  int32_t (*callback)(const platform::ControllerInstance*, void*);
  void* context;
  static bool Call(const platform::ControllerInstance& instance, void* self) {
    auto* f = static_cast<Forward*>(self);
    return f->callback(&instance, f->context) != 0;
  }
};

int32_t EnumDevices(int32_t (*callback)(const platform::ControllerInstance*, void*),
                    void* context) {
  platform::ScriptedControllers* set = Set();
  if (set == nullptr || callback == nullptr) return ctl::kFail;
  Forward f{callback, context};
  return set->EnumDevices(&Forward::Call, &f);
}

// *device is written only on success. Device 0 gets handle 1, so a handed-out handle is never
// null.
int32_t CreateDevice(const platform::ControllerGuid* instance, void** device) {
  platform::ScriptedControllers* set = Set();
  if (set == nullptr || instance == nullptr || device == nullptr) return ctl::kFail;
  std::size_t index = 0;
  const int32_t result = set->OpenHandle(*instance, &index);
  if (ctl::Succeeded(result)) *device = Handle(index);
  return result;
}

// Without a host, a release does nothing.
void ReleaseDevice(void* device) {
  if (platform::ScriptedControllers* set = Set()) set->ReleaseHandle(Index(device));
}

int32_t SetDataFormat(void* device) {
  platform::ScriptedControllers* set = Set();
  return set == nullptr ? ctl::kFail : set->SetDataFormat(Index(device));
}

int32_t GetCapabilities(void* device, platform::ControllerCaps* caps) {
  platform::ScriptedControllers* set = Set();
  return set == nullptr || caps == nullptr ? ctl::kFail
                                           : set->GetCapabilities(Index(device), *caps);
}

// The same adapter as Forward, for a device's objects.
struct ForwardObject {
  int32_t (*callback)(const platform::ControllerObject*, void*);
  void* context;
  static bool Call(const platform::ControllerObject& object, void* self) {
    auto* f = static_cast<ForwardObject*>(self);
    return f->callback(&object, f->context) != 0;
  }
};

int32_t EnumObjects(void* device, int32_t (*callback)(const platform::ControllerObject*, void*),
                    void* context) {
  platform::ScriptedControllers* set = Set();
  if (set == nullptr || callback == nullptr) return ctl::kFail;
  ForwardObject f{callback, context};
  return set->EnumObjects(Index(device), &ForwardObject::Call, &f);
}

int32_t SetAxisRange(void* device, uint32_t typeWord, int32_t minimum, int32_t maximum) {
  platform::ScriptedControllers* set = Set();
  return set == nullptr ? ctl::kFail : set->SetAxisRange(Index(device), typeWord, minimum, maximum);
}

int32_t Acquire(void* device) {
  platform::ScriptedControllers* set = Set();
  return set == nullptr ? ctl::kFail : set->Acquire(Index(device));
}

int32_t Poll(void* device) {
  platform::ScriptedControllers* set = Set();
  return set == nullptr ? ctl::kFail : set->Poll(Index(device));
}

int32_t GetState(void* device, platform::ControllerState* state) {
  platform::ScriptedControllers* set = Set();
  return set == nullptr || state == nullptr ? ctl::kFail : set->GetState(Index(device), *state);
}

// Aggregate initialization is positional, so these entries must follow the field order of
// VkHostControllers, with the version first.
const VkHostControllers kControllers = {
    kVkHostControllersVersion,
    Create,
    EnumDevices,
    CreateDevice,
    ReleaseDevice,
    SetDataFormat,
    GetCapabilities,
    EnumObjects,
    SetAxisRange,
    Acquire,
    Poll,
    GetState,
};

// Base 0 makes strtoll take decimal, 0x hexadecimal, and octal after a leading 0, so "0x10" gives
// 16 and "010" gives 8. Trailing characters and an empty word are refused. An overflowing word
// clamps to the long long limits and then fails the range check.
bool Integer(const std::string& word, long long low, long long high, long long* out) {
  if (word.empty()) return false;
  char* end = nullptr;
  const long long v = std::strtoll(word.c_str(), &end, 0);
  if (end == nullptr || *end != '\0' || v < low || v > high) return false;
  *out = v;
  return true;
}

// Stores the message only when there is somewhere to put it, and returns false so that callers can
// write `return Fail(...)`.
bool Fail(std::string* error, const std::string& message) {
  if (error != nullptr) *error = message;
  return false;
}

// w[0] is "add", so a valid line has six words. An axes word of "-" or "none" means no axes. For
// "X,Y", the first pass takes "X" up to the comma at 1. The second pass starts at 2, finds no
// comma, takes "Y" and stops.
bool Add(Host& host, const std::vector<std::string>& w, std::string* error) {
  const char* usage = "usage: joystick add NAME GUID AXES BUTTONS HATS";
  if (w.size() != 6) return Fail(error, usage);
  platform::ControllerGuid guid;
  if (!platform::ParseControllerGuid(w[2], &guid)) return Fail(error, "not a GUID: " + w[2]);
  std::vector<platform::ScriptedAxis> axes;
  if (w[3] != "-" && w[3] != "none") {
    std::size_t start = 0;
    while (start <= w[3].size()) {
      const std::size_t comma = w[3].find(',', start);
      const std::string name = w[3].substr(start, comma - start);
      platform::ScriptedAxis axis;
      if (!platform::ScriptedAxisByName(name, &axis)) {
        return Fail(error, "not an axis (X, Y, Z, Rx, Ry, Rz, Slider, Other): " + name);
      }
      axes.push_back(axis);
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  long long buttons = 0, hats = 0;
  if (!Integer(w[4], 0, 1000, &buttons)) return Fail(error, "buttons 0..1000: " + w[4]);
  if (!Integer(w[5], 0, 16, &hats)) return Fail(error, "hats 0..16: " + w[5]);
  // Names with blanks are written with underscores.
  std::string name = w[1];
  for (char& ch : name) {
    if (ch == '_') ch = ' ';
  }
  // The casts cannot lose anything, since buttons and hats were range-checked above.
  host.Controllers().Add(name, guid, std::move(axes), static_cast<uint32_t>(buttons),
                         static_cast<uint32_t>(hats));
  return true;
}

// Device numbers run from 0 to INT32_MAX. Either failure leaves a message and returns null.
platform::ScriptedDevice* DeviceOf(Host& host, const std::string& word, std::string* error) {
  long long d = 0;
  if (!Integer(word, 0, std::numeric_limits<int32_t>::max(), &d)) {
    Fail(error, "not a device number: " + word);
    return nullptr;
  }
  platform::ScriptedDevice* device = host.Controllers().Device(static_cast<std::size_t>(d));
  if (device == nullptr) Fail(error, "no joystick " + word);
  return device;
}

// Maps a field name, matched case-sensitively, to a pointer into the given state; S0 and S1 are
// the two sliders. An unknown name gives null.
int32_t* AxisField(platform::ControllerState& s, const std::string& field) {
  struct Field {
    const char* name;
    int32_t* value;
  };
  const Field fields[] = {{"X", &s.x},           {"Y", &s.y},          {"Z", &s.z},
                          {"Rx", &s.rx},         {"Ry", &s.ry},        {"Rz", &s.rz},
                          {"S0", &s.sliders[0]}, {"S1", &s.sliders[1]}};
  for (const Field& f : fields) {
    if (field == f.name) return f.value;
  }
  return nullptr;
}

}  // namespace

// Taking the exported getter's address through a volatile keeps a use of VkHostControllersGet in
// this code.
void KeepControllersExported() {
  volatile auto keep = &VkHostControllersGet;
  (void)keep;
}

// w starts at the action; the word "joystick" is not in it. Apart from add and unplug, each action
// takes exactly four words: action, device, field or index, and value.
bool JoystickCommand(Host& host, const std::vector<std::string>& w, std::string* error) {
  if (w.empty()) return Fail(error, "usage: joystick add|axis|button|hat|unplug ...");
  const std::string& action = w[0];
  if (action == "add") return Add(host, w, error);
  if (action == "unplug") {
    if (w.size() != 2) return Fail(error, "usage: joystick unplug D");
    platform::ScriptedDevice* d = DeviceOf(host, w[1], error);
    if (d == nullptr) return false;
    d->unplugged = true;
    return true;
  }
  if (w.size() != 4) return Fail(error, "usage: joystick " + action + " D ... VALUE");
  platform::ScriptedDevice* d = DeviceOf(host, w[1], error);
  if (d == nullptr) return false;
  long long value = 0;
  if (action == "axis") {
    int32_t* field = AxisField(d->state, w[2]);
    if (field == nullptr)
      return Fail(error, "not an axis field (X, Y, Z, Rx, Ry, Rz, S0, S1): " + w[2]);
    if (!Integer(w[3], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                 &value)) {
      return Fail(error, "not a 32-bit value: " + w[3]);
    }
    *field = static_cast<int32_t>(value);
    return true;
  }
  if (action == "button") {
    // A device may have up to 200 buttons; the state holds the first 128, so a press of a later
    // one reaches no module.
    long long b = 0;
    if (!Integer(w[2], 0, 199, &b)) return Fail(error, "a button 0..199: " + w[2]);
    if (w[3] != "0" && w[3] != "1") return Fail(error, "a button is 0 or 1: " + w[3]);
    // For example, button 150 passes the 0..199 check but not this one, so it is accepted and has
    // no effect. A press is stored as 0x80 and a release as 0.
    if (b < static_cast<long long>(sizeof d->state.buttons)) {
      d->state.buttons[b] = w[3] == "1" ? 0x80 : 0;
    }
    return true;
  }
  if (action == "hat") {
    long long h = 0;
    // The hat index selects one of the state's four povs. The value may be negative down to
    // INT32_MIN and is wrapped, so -1 is stored as 0xFFFFFFFF.
    if (!Integer(w[2], 0, 3, &h)) return Fail(error, "a hat of the state, 0..3: " + w[2]);
    if (!Integer(w[3], std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max(),
                 &value)) {
      return Fail(error, "not a 32-bit hat value: " + w[3]);
    }
    d->state.povs[h] = static_cast<uint32_t>(value);
    return true;
  }
  return Fail(error, "usage: joystick add|axis|button|hat|unplug ...");
}

}  // namespace simhost

// Every call returns the same static table. The table holds no host, because each entry finds the
// current host when it is called.
extern "C" const VkHostControllers* VkHostControllersGet() { return &simhost::kControllers; }
