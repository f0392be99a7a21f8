// The controller system: the host's scripted controllers when it gives them, else the system's.
#include "platform/game_controller.h"

#include <cstring>

#include "game_controller_system.h"
#include "platform/host_controllers.h"

namespace platform {

// Each value is compared byte for byte with the operator== below.
const ControllerGuid kGuidXAxis = {
    0xA36D02E0, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const ControllerGuid kGuidYAxis = {
    0xA36D02E1, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const ControllerGuid kGuidZAxis = {
    0xA36D02E2, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const ControllerGuid kGuidRxAxis = {
    0xA36D02F4, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const ControllerGuid kGuidRyAxis = {
    0xA36D02F5, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const ControllerGuid kGuidRzAxis = {
    0xA36D02E3, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const ControllerGuid kGuidSlider = {
    0xA36D02E4, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const ControllerGuid kGuidButton = {
    0xA36D02F0, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const ControllerGuid kGuidPov = {
    0xA36D02F2, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const ControllerGuid kGuidUnknown = {
    0xA36D02F3, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// Compares the whole struct's bytes at once, not field by field.
bool operator==(const ControllerGuid& a, const ControllerGuid& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

namespace {

// Looked up once; later calls, from any thread, get the same result through the function-local
// static. The table is refused as a whole when its version is below 1 or any of the eleven
// functions is null, so HostSystem and HostDevice call them without checking.
const VkHostControllers* HostControllers() {
  static const VkHostControllers* const table = []() -> const VkHostControllers* {
    VkHostControllersGetFn get = detail::FindHostControllersGetter();
    if (get == nullptr) return nullptr;
    const VkHostControllers* answer = get();
    if (answer == nullptr || answer->version < 1 || answer->create == nullptr ||
        answer->enum_devices == nullptr || answer->create_device == nullptr ||
        answer->release_device == nullptr || answer->set_data_format == nullptr ||
        answer->get_capabilities == nullptr || answer->enum_objects == nullptr ||
        answer->set_axis_range == nullptr || answer->acquire == nullptr ||
        answer->poll == nullptr || answer->get_state == nullptr) {
      return nullptr;
    }
    return answer;
  }();
  return table;
}

// Turns the host's callback, which takes (const Item*, void*), into a call of the layer's
// callback, which takes the item by reference plus the caller's context. A null item answers 0
// without calling, and a true answer becomes 1. It lives on the caller's stack, so it is valid
// only during the host's enumeration.
template <typename Item, typename Callback>
struct Forward {
  Callback callback;
  void* context;
  static int32_t Call(const Item* item, void* self) {
    auto* f = static_cast<Forward*>(self);
    return item != nullptr && f->callback(*item, f->context) ? 1 : 0;
  }
};

// Owns a host handle that comes from create_device and is released once, on destruction. Each
// method passes the host's result back unchanged.
class HostDevice final : public ControllerDevice {
 public:
  HostDevice(const VkHostControllers* host, void* handle) : host_(host), handle_(handle) {}
  ~HostDevice() override { host_->release_device(handle_); }
  int32_t SetDataFormat() override { return host_->set_data_format(handle_); }
  int32_t GetCapabilities(ControllerCaps& caps) override {
    return host_->get_capabilities(handle_, &caps);
  }
  int32_t EnumObjects(ControllerObjectCallback callback, void* context) override {
    Forward<ControllerObject, ControllerObjectCallback> f{callback, context};
    return host_->enum_objects(handle_, &decltype(f)::Call, &f);
  }
  int32_t SetAxisRange(uint32_t typeWord, int32_t minimum, int32_t maximum) override {
    return host_->set_axis_range(handle_, typeWord, minimum, maximum);
  }
  int32_t Acquire() override { return host_->acquire(handle_); }
  int32_t Poll() override { return host_->poll(handle_); }
  int32_t GetState(ControllerState& state) override { return host_->get_state(handle_, &state); }

 private:
  const VkHostControllers* host_;
  void* handle_;
};

class HostSystem final : public ControllerSystem {
 public:
  explicit HostSystem(const VkHostControllers* host) : host_(host) {}
  // A null callback is refused before the host is asked.
  int32_t EnumDevices(ControllerInstanceCallback callback, void* context) override {
    if (callback == nullptr) return controller::kFail;
    Forward<ControllerInstance, ControllerInstanceCallback> f{callback, context};
    return host_->enum_devices(&decltype(f)::Call, &f);
  }
  // `device` is set only when the host succeeds and gives a handle; a success with a null handle
  // becomes kFail and leaves `device` as it was.
  int32_t CreateDevice(const ControllerGuid& instance,
                       std::unique_ptr<ControllerDevice>& device) override {
    void* handle = nullptr;
    const int32_t result = host_->create_device(&instance, &handle);
    if (!controller::Succeeded(result)) return result;
    if (handle == nullptr) return controller::kFail;
    device = std::make_unique<HostDevice>(host_, handle);
    return result;
  }

 private:
  const VkHostControllers* host_;
};

}  // namespace

// With a host table, create() runs on every open, and on failure the host's result is returned
// with `system` unchanged: the system's controllers are not tried.
int32_t OpenControllerSystem(std::unique_ptr<ControllerSystem>& system) {
  if (const VkHostControllers* host = HostControllers()) {
    const int32_t result = host->create();
    if (controller::Succeeded(result)) system = std::make_unique<HostSystem>(host);
    return result;
  }
  return detail::OpenSystemControllers(system);
}

}  // namespace platform
