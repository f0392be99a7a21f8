// Scripted game controllers: devices whose objects, state and failures a host or a test sets,
// answering as DirectInput 8 answers (acquisition before the first state, a failed poll after an
// unplug, the range refused, the capabilities, ...). The simulator stand-in holds one set and gives
// it to the modules (host_controllers.h); platform tests open it directly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/game_controller.h"

namespace platform {

enum class ScriptedAxis { kX, kY, kZ, kRx, kRy, kRz, kSlider, kOther };

struct ScriptedDevice {
  ControllerGuid guid;
  std::string name;
  std::vector<ScriptedAxis> axes;  // axis objects in enumeration order
  uint32_t buttons = 0;
  uint32_t hats = 0;
  // The capabilities reported; negative: the counts of the objects above.
  int32_t reportedAxes = -1;
  int32_t reportedButtons = -1;
  int32_t reportedHats = -1;
  // Failures, as result codes answered by the operation (0: it succeeds).
  int32_t createResult = 0;
  int32_t formatResult = 0;
  int32_t capsResult = 0;
  int32_t objectsResult = 0;
  int32_t acquireResult = 0;
  int32_t refusedRangeAxis = -1;  // the axis object whose range is refused
  bool unplugged = false;         // acquisition, polls and reads fail with kInputLost
  // What the device reports; hats start centred.
  ControllerState state{};
  // Seen from outside: open interfaces, and whether the open device is acquired.
  int32_t openCount = 0;
  bool acquired = false;
  uint32_t polls = 0;
};

class ScriptedControllers final : public ControllerSystem {
 public:
  ScriptedControllers() = default;

  // Adds a device; its number (in enumeration order).
  std::size_t Add(const std::string& name, const ControllerGuid& guid,
                  std::vector<ScriptedAxis> axes, uint32_t buttons, uint32_t hats);
  std::vector<ScriptedDevice>& devices() { return devices_; }
  ScriptedDevice* Device(std::size_t index);

  // Failures of the system itself: its creation and the enumeration call.
  int32_t createResult = 0;
  int32_t enumResult = 0;

  // ControllerSystem, and the same operations by device handle for the host table.
  int32_t Create() const { return createResult; }
  int32_t EnumDevices(ControllerInstanceCallback callback, void* context) override;
  int32_t CreateDevice(const ControllerGuid& instance,
                       std::unique_ptr<ControllerDevice>& device) override;
  int32_t OpenHandle(const ControllerGuid& instance, std::size_t* index);
  void ReleaseHandle(std::size_t index);
  int32_t SetDataFormat(std::size_t index);
  int32_t GetCapabilities(std::size_t index, ControllerCaps& caps);
  int32_t EnumObjects(std::size_t index, ControllerObjectCallback callback, void* context);
  int32_t SetAxisRange(std::size_t index, uint32_t typeWord, int32_t minimum, int32_t maximum);
  int32_t Acquire(std::size_t index);
  int32_t Poll(std::size_t index);
  int32_t GetState(std::size_t index, ControllerState& state);

 private:
  std::vector<ScriptedDevice> devices_;
};

// The axis kind named as in a scenario (X, Y, Z, Rx, Ry, Rz, Slider, Other), without regard to
// case; false for another word.
bool ScriptedAxisByName(const std::string& name, ScriptedAxis* axis);
// A GUID in the {8-4-4-4-12} form (braces optional); false when malformed.
bool ParseControllerGuid(const std::string& text, ControllerGuid* guid);

}  // namespace platform
