// Scripted game controllers (scripted_controllers.h).
#include "platform/scripted_controllers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Gives the object-type GUID that EnumObjects reports for an axis kind. kOther, and any value
// outside the listed cases, fall through to kGuidUnknown.
const ControllerGuid& AxisGuid(ScriptedAxis axis) {
  switch (axis) {
    case ScriptedAxis::kX:
      return kGuidXAxis;
    case ScriptedAxis::kY:
      return kGuidYAxis;
    case ScriptedAxis::kZ:
      return kGuidZAxis;
    case ScriptedAxis::kRx:
      return kGuidRxAxis;
    case ScriptedAxis::kRy:
      return kGuidRyAxis;
    case ScriptedAxis::kRz:
      return kGuidRzAxis;
    case ScriptedAxis::kSlider:
      return kGuidSlider;
    case ScriptedAxis::kOther:
      break;
  }
  return kGuidUnknown;
}

// Zero-fills all 260 bytes first, then copies at most 259. The name therefore always ends in a
// NUL, and a longer name is cut short.
void CopyName(char (&to)[260], const std::string& from) {
  std::memset(to, 0, sizeof to);
  std::memcpy(to, from.data(), std::min(from.size(), sizeof to - 1));
}

// A negative reported count means no override, so the configured count shows through. For example,
// reportedAxes -1 with three axes gives 3, while reportedAxes 5 gives 5 whatever the axis list
// holds.
uint32_t Reported(int32_t reported, std::size_t counted) {
  return reported >= 0 ? static_cast<uint32_t>(reported) : static_cast<uint32_t>(counted);
}

// A device interface over one scripted device, for callers of the ControllerSystem interface.
class ScriptedDeviceInterface final : public ControllerDevice {
 public:
  // Holds only a reference and an index. The set must outlive every interface it hands out;
  // indices stay valid because Add only appends.
  ScriptedDeviceInterface(ScriptedControllers& set, std::size_t index) : set_(set), index_(index) {}
  // Dropping the interface gives back its handle, which lowers openCount and clears the device's
  // acquired flag.
  ~ScriptedDeviceInterface() override { set_.ReleaseHandle(index_); }
  int32_t SetDataFormat() override { return set_.SetDataFormat(index_); }
  int32_t GetCapabilities(ControllerCaps& caps) override {
    return set_.GetCapabilities(index_, caps);
  }
  int32_t EnumObjects(ControllerObjectCallback callback, void* context) override {
    return set_.EnumObjects(index_, callback, context);
  }
  int32_t SetAxisRange(uint32_t typeWord, int32_t minimum, int32_t maximum) override {
    return set_.SetAxisRange(index_, typeWord, minimum, maximum);
  }
  int32_t Acquire() override { return set_.Acquire(index_); }
  int32_t Poll() override { return set_.Poll(index_); }
  int32_t GetState(ControllerState& state) override { return set_.GetState(index_, state); }

 private:
  ScriptedControllers& set_;
  std::size_t index_;
};

}  // namespace

std::size_t ScriptedControllers::Add(const std::string& name, const ControllerGuid& guid,
                                     std::vector<ScriptedAxis> axes, uint32_t buttons,
                                     uint32_t hats) {
  ScriptedDevice d;
  d.name = name;
  d.guid = guid;
  d.axes = std::move(axes);
  d.buttons = buttons;
  d.hats = hats;
  // Every POV starts at 0xFFFFFFFF rather than 0. GetState copies this state as it stands until
  // the script changes it.
  for (uint32_t& pov : d.state.povs) pov = 0xFFFFFFFFu;
  devices_.push_back(std::move(d));
  return devices_.size() - 1;
}

ScriptedDevice* ScriptedControllers::Device(std::size_t index) {
  return index < devices_.size() ? &devices_[index] : nullptr;
}

int32_t ScriptedControllers::EnumDevices(ControllerInstanceCallback callback, void* context) {
  // A scripted enumeration failure is returned before anything else, even before the null-callback
  // check.
  if (!controller::Succeeded(enumResult)) return enumResult;
  if (callback == nullptr) return controller::kFail;
  for (std::size_t i = 0; i < devices_.size(); ++i) {
    ControllerInstance instance{};
    instance.instance = devices_[i].guid;
    CopyName(instance.name, devices_[i].name);
    // A callback returning false stops the walk early, but the result is still kOk.
    if (!callback(instance, context)) break;
  }
  return controller::kOk;
}

int32_t ScriptedControllers::OpenHandle(const ControllerGuid& instance, std::size_t* index) {
  for (std::size_t i = 0; i < devices_.size(); ++i) {
    // The first device with a matching GUID wins, so a duplicate GUID is never reached.
    if (!(devices_[i].guid == instance)) continue;
    // A scripted creation failure is returned without counting an open.
    if (!controller::Succeeded(devices_[i].createResult)) return devices_[i].createResult;
    ++devices_[i].openCount;
    // All handles on one device share a single acquired flag, so each new open un-acquires the
    // handles already out.
    devices_[i].acquired = false;
    *index = i;
    return controller::kOk;
  }
  return controller::kNotFound;
}

void ScriptedControllers::ReleaseHandle(std::size_t index) {
  // An unknown index, or a device with no opens, is ignored, so openCount never goes below zero.
  if (ScriptedDevice* d = Device(index); d != nullptr && d->openCount > 0) {
    --d->openCount;
    d->acquired = false;
  }
}

int32_t ScriptedControllers::CreateDevice(const ControllerGuid& instance,
                                          std::unique_ptr<ControllerDevice>& device) {
  std::size_t index = 0;
  const int32_t result = OpenHandle(instance, &index);
  if (controller::Succeeded(result)) {
    // On failure the caller's pointer is left untouched.
    device = std::make_unique<ScriptedDeviceInterface>(*this, index);
  }
  return result;
}

int32_t ScriptedControllers::SetDataFormat(std::size_t index) {
  ScriptedDevice* d = Device(index);
  // No format is stored; only the scripted result comes back.
  return d == nullptr ? controller::kFail : d->formatResult;
}

int32_t ScriptedControllers::GetCapabilities(std::size_t index, ControllerCaps& caps) {
  ScriptedDevice* d = Device(index);
  if (d == nullptr) return controller::kFail;
  if (!controller::Succeeded(d->capsResult)) return d->capsResult;
  caps.axes = Reported(d->reportedAxes, d->axes.size());
  caps.buttons = Reported(d->reportedButtons, d->buttons);
  caps.povs = Reported(d->reportedHats, d->hats);
  return controller::kOk;
}

// Reports axes, then buttons, then hats, restarting instance numbers at 0 for each kind. Two axes
// and one button give Axis 0, Axis 1, Button 0. A callback returning false ends the walk with kOk.
int32_t ScriptedControllers::EnumObjects(std::size_t index, ControllerObjectCallback callback,
                                         void* context) {
  ScriptedDevice* d = Device(index);
  if (d == nullptr || callback == nullptr) return controller::kFail;
  if (!controller::Succeeded(d->objectsResult)) return d->objectsResult;
  char name[64];
  for (std::size_t a = 0; a < d->axes.size(); ++a) {
    ControllerObject o{};
    o.type = AxisGuid(d->axes[a]);
    std::snprintf(name, sizeof name, "Axis %u", static_cast<unsigned>(a));
    CopyName(o.name, name);
    o.typeWord = controller::MakeType(controller::kTypeAbsoluteAxis, static_cast<uint32_t>(a));
    if (!callback(o, context)) return controller::kOk;
  }
  for (uint32_t b = 0; b < d->buttons; ++b) {
    ControllerObject o{};
    o.type = kGuidButton;
    std::snprintf(name, sizeof name, "Button %u", static_cast<unsigned>(b));
    CopyName(o.name, name);
    o.typeWord = controller::MakeType(controller::kTypePushButton, b);
    if (!callback(o, context)) return controller::kOk;
  }
  for (uint32_t h = 0; h < d->hats; ++h) {
    ControllerObject o{};
    o.type = kGuidPov;
    std::snprintf(name, sizeof name, "Hat Switch %u", static_cast<unsigned>(h));
    CopyName(o.name, name);
    o.typeWord = controller::MakeType(controller::kTypePov, h);
    if (!callback(o, context)) return controller::kOk;
  }
  return controller::kOk;
}

int32_t ScriptedControllers::SetAxisRange(std::size_t index, uint32_t typeWord, int32_t minimum,
                                          int32_t maximum) {
  ScriptedDevice* d = Device(index);
  // An empty or reversed range is refused, for example minimum 10 with maximum 10. A range that
  // passes is not stored anywhere.
  if (d == nullptr || minimum >= maximum) return controller::kFail;
  if ((typeWord & controller::kTypeAxis) == 0) return controller::kFail;
  // The instance is read from bits 8 to 23 of the type word, so 0x0203 gives instance 2.
  const uint32_t instance = (typeWord >> 8) & 0xFFFF;
  if (instance >= d->axes.size()) return controller::kNotFound;
  // A negative refusedRangeAxis never matches, because the instance here is always between 0 and
  // 0xFFFF.
  if (static_cast<int32_t>(instance) == d->refusedRangeAxis) return controller::kFail;
  return controller::kOk;
}

int32_t ScriptedControllers::Acquire(std::size_t index) {
  ScriptedDevice* d = Device(index);
  if (d == nullptr) return controller::kFail;
  // Being unplugged takes precedence over any scripted acquire result.
  if (d->unplugged) return controller::kInputLost;
  if (!controller::Succeeded(d->acquireResult)) return d->acquireResult;
  d->acquired = true;
  return controller::kOk;
}

int32_t ScriptedControllers::Poll(std::size_t index) {
  ScriptedDevice* d = Device(index);
  if (d == nullptr) return controller::kFail;
  // Every call is counted, including the ones that fail.
  ++d->polls;
  if (d->unplugged) {
    // Unplugging drops acquisition, so after the device is plugged back in, Acquire must be called
    // again before GetState succeeds.
    d->acquired = false;
    return controller::kInputLost;
  }
  // An acquired device answers kNoEffect rather than kOk.
  return d->acquired ? controller::kNoEffect : controller::kNotAcquired;
}

int32_t ScriptedControllers::GetState(std::size_t index, ControllerState& state) {
  ScriptedDevice* d = Device(index);
  if (d == nullptr) return controller::kFail;
  if (d->unplugged) return controller::kInputLost;
  if (!d->acquired) return controller::kNotAcquired;
  // The whole scripted state is copied in one assignment.
  state = d->state;
  return controller::kOk;
}

bool ScriptedAxisByName(const std::string& name, ScriptedAxis* axis) {
  static const struct {
    const char* name;
    ScriptedAxis axis;
  } kNames[] = {{"x", ScriptedAxis::kX},           {"y", ScriptedAxis::kY},
                {"z", ScriptedAxis::kZ},           {"rx", ScriptedAxis::kRx},
                {"ry", ScriptedAxis::kRy},         {"rz", ScriptedAxis::kRz},
                {"slider", ScriptedAxis::kSlider}, {"other", ScriptedAxis::kOther}};
  std::string lower;
  // The match ignores case, so "RX" and "Rx" both give kRx. On a miss, *axis is left untouched.
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& n : kNames) {
    if (lower == n.name) {
      *axis = n.axis;
      return true;
    }
  }
  return false;
}

bool ParseControllerGuid(const std::string& text, ControllerGuid* guid) {
  std::string t = text;
  // Braces are stripped only when both are present around exactly 36 characters. After that, only
  // the bare 36-character form passes.
  if (t.size() == 38 && t.front() == '{' && t.back() == '}') t = t.substr(1, 36);
  if (t.size() != 36) return false;
  const std::size_t dashes[] = {8, 13, 18, 23};
  std::string hex;
  for (std::size_t i = 0; i < t.size(); ++i) {
    // Dashes are required at positions 8, 13, 18 and 23, and every other character must be a hex
    // digit. That leaves exactly 32 digits.
    if (std::find(std::begin(dashes), std::end(dashes), i) != std::end(dashes)) {
      if (t[i] != '-') return false;
      continue;
    }
    if (!std::isxdigit(static_cast<unsigned char>(t[i]))) return false;
    hex += t[i];
  }
  // Each field holds at most eight hex digits, so stoul never sees a bad or oversized number here.
  auto field = [&](std::size_t at, std::size_t digits) {
    return static_cast<uint32_t>(std::stoul(hex.substr(at, digits), nullptr, 16));
  };
  ControllerGuid g;
  g.data1 = field(0, 8);
  g.data2 = static_cast<uint16_t>(field(8, 4));
  g.data3 = static_cast<uint16_t>(field(12, 4));
  // The last 16 digits become the eight data4 bytes, two digits each. For example,
  // "0123456789abcdef" yields 0x01, 0x23, ... 0xef. On any earlier failure, *guid is left
  // untouched.
  for (std::size_t i = 0; i < 8; ++i) g.data4[i] = static_cast<uint8_t>(field(16 + 2 * i, 2));
  *guid = g;
  return true;
}

}  // namespace platform
