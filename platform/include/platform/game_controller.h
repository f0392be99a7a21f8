// Game controllers in the shape of DirectInput 8: a controller system that enumerates attached
// game controllers and opens them, and per device the data format, capabilities, object
// enumeration, axis range, acquisition, polling and the extended joystick state. Results are
// COM result codes (0 success, 1 success without effect, negative failure), so callers handle
// every failure the way they would handle DirectInput's.
//
// Backends: the host's scripted controllers when the host executable gives them
// (host_controllers.h, both builds); otherwise DirectInput 8 on Win32 (loaded at run time, so a
// machine without it only has no controllers) and no controller system on POSIX.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

struct ControllerGuid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  uint8_t data4[8] = {};
};
static_assert(sizeof(ControllerGuid) == 16);

bool operator==(const ControllerGuid& a, const ControllerGuid& b);

// The object type GUIDs that DirectInput reports for the kinds of objects a joystick has.
extern const ControllerGuid kGuidXAxis;
extern const ControllerGuid kGuidYAxis;
extern const ControllerGuid kGuidZAxis;
extern const ControllerGuid kGuidRxAxis;
extern const ControllerGuid kGuidRyAxis;
extern const ControllerGuid kGuidRzAxis;
extern const ControllerGuid kGuidSlider;
extern const ControllerGuid kGuidButton;
extern const ControllerGuid kGuidPov;
extern const ControllerGuid kGuidUnknown;

namespace controller {
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kNoEffect = 1;                                     // DI_NOEFFECT
inline constexpr int32_t kFail = static_cast<int32_t>(0x80004005u);         // E_FAIL
inline constexpr int32_t kInputLost = static_cast<int32_t>(0x8007001Eu);    // DIERR_INPUTLOST
inline constexpr int32_t kNotAcquired = static_cast<int32_t>(0x8007000Cu);  // DIERR_NOTACQUIRED
inline constexpr int32_t kUnplugged = static_cast<int32_t>(0x80040209u);    // DIERR_UNPLUGGED
inline constexpr int32_t kNotFound = static_cast<int32_t>(0x80070002u);     // device not found
inline constexpr int32_t kNoSystem = static_cast<int32_t>(0x80040154u);     // not registered
inline bool Succeeded(int32_t result) { return result >= 0; }

// Object type words: the kind bits and the instance number in bits 8..23.
inline constexpr uint32_t kTypeRelativeAxis = 0x01;
inline constexpr uint32_t kTypeAbsoluteAxis = 0x02;
inline constexpr uint32_t kTypeAxis = 0x03;
inline constexpr uint32_t kTypePushButton = 0x04;
inline constexpr uint32_t kTypeToggleButton = 0x08;
inline constexpr uint32_t kTypePov = 0x10;
inline constexpr uint32_t MakeType(uint32_t kind, uint32_t instance) {
  return kind | ((instance & 0xFFFF) << 8);
}
}  // namespace controller

// The extended joystick state (DIJOYSTATE2), 272 bytes.
struct ControllerState {
  int32_t x, y, z, rx, ry, rz;
  int32_t sliders[2];
  uint32_t povs[4];      // hundredths of a degree clockwise from forward; 0xFFFFFFFF centred
  uint8_t buttons[128];  // pressed while the top bit is set
  // Velocity, acceleration and force of the six axes and two sliders; not read.
  int32_t velocity[6];
  int32_t velocitySliders[2];
  int32_t acceleration[6];
  int32_t accelerationSliders[2];
  int32_t force[6];
  int32_t forceSliders[2];
};
static_assert(sizeof(ControllerState) == 272);

struct ControllerInstance {
  ControllerGuid instance;
  char name[260];  // zero-terminated
};

struct ControllerObject {
  ControllerGuid type;
  char name[260];  // zero-terminated
  uint32_t typeWord;
};

// What the device's capabilities report.
struct ControllerCaps {
  uint32_t axes = 0;
  uint32_t buttons = 0;
  uint32_t povs = 0;
};

// Enumeration callbacks: true continues, false stops the enumeration.
using ControllerInstanceCallback = bool (*)(const ControllerInstance& instance, void* context);
using ControllerObjectCallback = bool (*)(const ControllerObject& object, void* context);

class ControllerDevice {
 public:
  virtual ~ControllerDevice() = default;  // releases the device
  virtual int32_t SetDataFormat() = 0;    // the extended joystick format
  virtual int32_t GetCapabilities(ControllerCaps& caps) = 0;
  virtual int32_t EnumObjects(ControllerObjectCallback callback, void* context) = 0;
  // The range of one axis, by its object type word.
  virtual int32_t SetAxisRange(uint32_t typeWord, int32_t minimum, int32_t maximum) = 0;
  virtual int32_t Acquire() = 0;
  virtual int32_t Poll() = 0;
  virtual int32_t GetState(ControllerState& state) = 0;
};

class ControllerSystem {
 public:
  virtual ~ControllerSystem() = default;  // releases the system
  // Attached game controllers, in the system's order.
  virtual int32_t EnumDevices(ControllerInstanceCallback callback, void* context) = 0;
  virtual int32_t CreateDevice(const ControllerGuid& instance,
                               std::unique_ptr<ControllerDevice>& device) = 0;
};

// Creates the controller system (DirectInput8Create); `system` is set on success only.
int32_t OpenControllerSystem(std::unique_ptr<ControllerSystem>& system);

namespace detail {
// The operating system's own controller system, whatever the host gives (for its tests).
int32_t OpenSystemControllers(std::unique_ptr<ControllerSystem>& system);
}  // namespace detail

}  // namespace platform
