/*
 * Finds the platform's game controllers at JoyInit, sets every accepted axis to the fixed range,
 * and records each device's axis, button and hat objects in a fixed table. Queries on a device are
 * answered only after enumeration succeeded, and only for devices below JoyDeviceCount; any other
 * device reads as 0, -2 or null. JoyPoll acquires a device, polls it and captures its state; the
 * axis, button and hat reads return values from the state captured by the last successful poll.
 * JoyReleaseAll frees every device and the system object.
 */
#include "input/joystick_devices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "frame/probe.h"

namespace navcomplex {

// Empty until JoyInit opens the system, and again after JoyReleaseAll.
std::unique_ptr<platform::ControllerSystem> JoyDirectInput;
// Set to 1 only when device enumeration succeeded; ValidDevice checks it, so a failed enumeration
// hides every device.
int32_t JoyInitialised = 0;
VK_PROBE(JoyInitialised);
// Counts only devices that passed every setup step. A failed device's slot is not counted, so the
// next device offered reuses it.
int32_t JoyDeviceCount = 0;
VK_PROBE(JoyDeviceCount);
JoyDevice JoyDeviceTable[kJoyMaxDevices];

namespace {

namespace ctl = platform::controller;

bool ValidDevice(int32_t device) {
  return JoyInitialised == 1 && device >= 0 && device < JoyDeviceCount;
}

// Copies at most size - 1 bytes and zero-fills the rest, so the name is always terminated.
void CopyName(char (&to)[kJoyNameSize], const char* from) {
  std::memset(to, 0, sizeof to);
  std::memcpy(to, from, strnlen(from, sizeof to - 1));
}

// Allocates at least one element, so a count of 0 still yields an array; a failed allocation gives
// null, which the caller treats as nothing recorded.
template <typename T>
std::unique_ptr<T[]> ZeroFilled(int32_t count) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<std::size_t>(std::max(count, 1))]());
}

bool IsAxisKind(const platform::ControllerGuid& g) {
  return g == platform::kGuidXAxis || g == platform::kGuidYAxis || g == platform::kGuidZAxis ||
         g == platform::kGuidRxAxis || g == platform::kGuidRyAxis || g == platform::kGuidRzAxis ||
         g == platform::kGuidSlider;
}

// An axis that refuses the range stops the object enumeration and fails the device.
bool RangeRefused = false;
VK_PROBE(RangeRefused);

// Returning true continues the enumeration and false stops it. Axis objects of other kinds, and
// axes beyond the capacity, are skipped without failing the device.
bool ObjectCallback(const platform::ControllerObject& object, void* context) {
  JoyDevice& d = *static_cast<JoyDevice*>(context);
  if (d.device == nullptr) return false;
  if ((object.typeWord & ctl::kTypeAxis) != 0) {
    if (!IsAxisKind(object.type)) return true;
    if (d.axes == nullptr || d.axesRecorded >= d.axisCapacity) return true;
    if (!ctl::Succeeded(
            d.device->SetAxisRange(object.typeWord, kJoyAxisMinimum, kJoyAxisMaximum))) {
      RangeRefused = true;
      return false;
    }
    JoyAxisObject& a = d.axes[d.axesRecorded];
    CopyName(a.name, object.name);
    a.type = object.type;
    a.typeWord = object.typeWord;
    a.sliderSlot = 0;
    if (object.type == platform::kGuidSlider) {
      // The slot number is the count of sliders already recorded, tagged with kJoySliderSlot: the
      // first slider gets 0, the second 1, and a third gets 2, which JoyReadAxis reads as 0.
      uint32_t sliders = 0;
      for (int32_t i = 0; i < d.axesRecorded; ++i) {
        if ((d.axes[i].sliderSlot & kJoySliderSlot) != 0) ++sliders;
      }
      a.sliderSlot = sliders | kJoySliderSlot;
    }
    ++d.axesRecorded;
    return true;
  }
  auto record = [&](std::unique_ptr<JoyControlObject[]>& array, int32_t& recorded,
                    int32_t capacity) {
    if (array == nullptr || recorded >= capacity) return;
    JoyControlObject& o = array[recorded];
    CopyName(o.name, object.name);
    o.type = object.type;
    o.typeWord = object.typeWord;
    ++recorded;
  };
  // Buttons and hats keep their enumeration order, and that order is the index the reads use;
  // objects beyond capacity are dropped.
  if (object.type == platform::kGuidButton) {
    record(d.buttons, d.buttonsRecorded, d.buttonCapacity);
  } else if (object.type == platform::kGuidPov) {
    record(d.hats, d.hatsRecorded, d.hatCapacity);
  }
  return true;
}

// A device that fails any step returns false without raising JoyDeviceCount, and reaching
// kJoyMaxDevices also returns false.
bool DeviceCallback(const platform::ControllerInstance& instance, void*) {
  if (JoyDirectInput == nullptr) return false;
  if (JoyDeviceCount >= kJoyMaxDevices) {
    JoyDeviceCount = kJoyMaxDevices;
    return false;
  }
  JoyDevice& d = JoyDeviceTable[JoyDeviceCount];
  d.instance = instance.instance;
  CopyName(d.name, instance.name);
  d.axisCapacity = d.buttonCapacity = d.hatCapacity = 0;
  // Counts start at -1 (nothing recorded) and become 0 only for arrays that were allocated; the
  // count queries report -1 as 0.
  d.axesRecorded = d.buttonsRecorded = d.hatsRecorded = -1;
  std::unique_ptr<platform::ControllerDevice> created;
  if (!ctl::Succeeded(JoyDirectInput->CreateDevice(instance.instance, created)) ||
      created == nullptr) {
    return false;
  }
  d.device = std::move(created);
  platform::ControllerCaps caps;
  if (!ctl::Succeeded(d.device->SetDataFormat()) ||
      !ctl::Succeeded(d.device->GetCapabilities(caps))) {
    d.device.reset();
    return false;
  }
  d.acquired = 0;
  d.axisCapacity = static_cast<int32_t>(std::min<uint32_t>(caps.axes, kJoyMaxAxes));
  d.buttonCapacity = static_cast<int32_t>(std::min<uint32_t>(caps.buttons, kJoyMaxButtons));
  d.hatCapacity = static_cast<int32_t>(std::min<uint32_t>(caps.povs, kJoyMaxHats));
  d.axes = ZeroFilled<JoyAxisObject>(d.axisCapacity);
  d.buttons = ZeroFilled<JoyControlObject>(d.buttonCapacity);
  d.hats = ZeroFilled<JoyControlObject>(d.hatCapacity);
  if (d.axes != nullptr) d.axesRecorded = 0;
  if (d.buttons != nullptr) d.buttonsRecorded = 0;
  if (d.hats != nullptr) d.hatsRecorded = 0;
  // Reset per device, so a refusal on an earlier device does not fail this one.
  RangeRefused = false;
  if (!ctl::Succeeded(d.device->EnumObjects(ObjectCallback, &d)) || RangeRefused) {
    // The slot's device and arrays are freed, but its name and instance remain until the slot is
    // reused.
    JoyReleaseDevice(JoyDeviceCount);
    return false;
  }
  ++JoyDeviceCount;
  return true;
}

}  // namespace

// Does nothing once initialised. If enumeration fails, the system object stays open,
// JoyInitialised stays 0, and a later call starts again from an emptied table.
void JoyInit() {
  if (JoyInitialised == 1) return;
  std::unique_ptr<platform::ControllerSystem> system;
  if (!ctl::Succeeded(platform::OpenControllerSystem(system)) || system == nullptr) return;
  JoyDirectInput = std::move(system);
  for (JoyDevice& d : JoyDeviceTable) d = JoyDevice{};
  JoyDeviceCount = 0;
  if (ctl::Succeeded(JoyDirectInput->EnumDevices(DeviceCallback, nullptr))) JoyInitialised = 1;
}

// Checks the index against the table size rather than JoyDeviceCount, and leaves the count
// unchanged.
void JoyReleaseDevice(int32_t device) {
  if (device < 0 || device >= kJoyMaxDevices) return;
  JoyDevice& d = JoyDeviceTable[device];
  d.device.reset();
  d.axes.reset();
  d.buttons.reset();
  d.hats.reset();
}

void JoyReleaseAll() {
  for (int32_t i = 0; i < JoyDeviceCount; ++i) JoyReleaseDevice(i);
  JoyDirectInput.reset();
  JoyInitialised = 0;
}

int32_t JoyGetDeviceCount() { return JoyDeviceCount; }

int32_t JoyAxisCount(int32_t device) {
  if (!ValidDevice(device)) return 0;
  return std::max(JoyDeviceTable[device].axesRecorded, 0);
}

int32_t JoyButtonCount(int32_t device) {
  if (!ValidDevice(device)) return 0;
  return std::max(JoyDeviceTable[device].buttonsRecorded, 0);
}

int32_t JoyPovCount(int32_t device) {
  if (!ValidDevice(device)) return 0;
  return std::max(JoyDeviceTable[device].hatsRecorded, 0);
}

// After acquisition is lost, the first call only re-acquires and returns 0, so reading resumes on
// the following call. Any Acquire result other than kInputLost counts as acquired.
int32_t JoyPoll(int32_t device) {
  if (!ValidDevice(device)) return 0;
  JoyDevice& d = JoyDeviceTable[device];
  if (d.device == nullptr) return 0;
  if (d.acquired == 0) {
    if (d.device->Acquire() != ctl::kInputLost) d.acquired = 1;
    return 0;
  }
  const int32_t polled = d.device->Poll();
  // Any poll result other than kOk or kNoEffect drops the acquisition, so the next call
  // re-acquires.
  if (polled != ctl::kOk && polled != ctl::kNoEffect) {
    d.acquired = 0;
    return 0;
  }
  return ctl::Succeeded(d.device->GetState(d.state)) ? 1 : 0;
}

int32_t JoyReadAxis(int32_t device, int32_t axis) {
  if (!ValidDevice(device)) return 0;
  const JoyDevice& d = JoyDeviceTable[device];
  if (axis < 0 || axis >= d.axesRecorded) return 0;
  const JoyAxisObject& a = d.axes[axis];
  const platform::ControllerState& s = d.state;
  // The axis kind chosen at enumeration selects the state field; JoyReadAxis never reads a device
  // directly.
  if (a.type == platform::kGuidXAxis) return s.x;
  if (a.type == platform::kGuidYAxis) return s.y;
  if (a.type == platform::kGuidZAxis) return s.z;
  if (a.type == platform::kGuidRxAxis) return s.rx;
  if (a.type == platform::kGuidRyAxis) return s.ry;
  if (a.type == platform::kGuidRzAxis) return s.rz;
  if (a.type == platform::kGuidSlider) {
    // The state holds two sliders; a third has no value there.
    const uint32_t slider = a.sliderSlot & 0xFFFF;
    return slider < 2 ? s.sliders[slider] : 0;
  }
  return 0;
}

int32_t JoyReadButton(int32_t device, int32_t button) {
  if (!ValidDevice(device)) return 0;
  const JoyDevice& d = JoyDeviceTable[device];
  if (button < 0 || button >= d.buttonsRecorded) return 0;
  // The state holds 128 buttons; one beyond them has no value there.
  if (button >= static_cast<int32_t>(sizeof d.state.buttons)) return 0;
  // A button reads as pressed when the high bit 0x80 of its state byte is set.
  return (d.state.buttons[button] & 0x80) != 0 ? 1 : 0;
}

// values must hold count entries. With 12 buttons recorded and count 32, entries 0..11 are read
// and 12..31 set to 0; an invalid device gives all zeros.
void JoyReadButtons(int32_t device, int32_t count, int32_t* values) {
  if (count <= 0) return;
  int32_t readable = 0;
  if (ValidDevice(device)) {
    const JoyDevice& d = JoyDeviceTable[device];
    // The buttons recorded and held in the state's 128; the rest read 0.
    readable = std::clamp(std::min(d.buttonsRecorded, static_cast<int32_t>(sizeof d.state.buttons)),
                          0, count);
    for (int32_t b = 0; b < readable; ++b) values[b] = (d.state.buttons[b] & 0x80) != 0 ? 1 : 0;
  }
  std::fill(values + readable, values + count, 0);
}

int32_t JoyReadPov(int32_t device, int32_t hat) {
  // -2 is negative, so HatDirection treats it as no direction.
  if (!ValidDevice(device)) return -2;
  const JoyDevice& d = JoyDeviceTable[device];
  if (hat < 0 || hat >= d.hatsRecorded) return -2;
  return static_cast<int32_t>(d.state.povs[hat]);
}

const char* JoyDeviceName(int32_t device) {
  if (!ValidDevice(device)) return nullptr;
  return JoyDeviceTable[device].name;
}

// Writes the name followed by the instance GUID in braces, with groups of 8, 4 and 4 hex digits
// joined by underscores and then all 16 digits of data4 run together. Returns the length written,
// -1 when the text did not fit, and 0 for an invalid device or buffer.
int32_t JoyDeviceIdentity(int32_t device, char* buffer, int32_t size) {
  if (!ValidDevice(device) || buffer == nullptr || size <= 0) return 0;
  const JoyDevice& d = JoyDeviceTable[device];
  const platform::ControllerGuid& g = d.instance;
  std::memset(buffer, 0, static_cast<std::size_t>(size));
  const int written =
      std::snprintf(buffer, static_cast<std::size_t>(size),
                    "%s {%.8X_%.4X_%.4X_%.2X%.2X%.2X%.2X%.2X%.2X%.2X%.2X}", d.name,
                    static_cast<unsigned>(g.data1), static_cast<unsigned>(g.data2),
                    static_cast<unsigned>(g.data3), g.data4[0], g.data4[1], g.data4[2], g.data4[3],
                    g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
  if (written < 0 || written >= size) return -1;
  return written;
}

// Kind 0 selects axes, 1 buttons and 2 hats. Any other kind, an index beyond the recorded count,
// or a count still at -1 gives null.
const char* JoyObjectName(int32_t device, int32_t kind, int32_t index) {
  if (!ValidDevice(device) || index < 0) return nullptr;
  const JoyDevice& d = JoyDeviceTable[device];
  switch (kind) {
    case 0:
      return index < d.axesRecorded ? d.axes[index].name : nullptr;
    case 1:
      return index < d.buttonsRecorded ? d.buttons[index].name : nullptr;
    case 2:
      return index < d.hatsRecorded ? d.hats[index].name : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace navcomplex
