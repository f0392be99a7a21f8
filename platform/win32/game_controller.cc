// Win32 game controllers: DirectInput 8 (ANSI) through its COM interfaces, declared here from the
// interfaces' documented method order and records. dinput8.dll is loaded when the system is
// opened, so a machine without it only has no controllers. The extended joystick data format is
// built here too: the one that comes with DirectInput is static data of its import library.
#include "platform/game_controller.h"

#include <cstddef>
#include <cstring>

#include "game_controller_system.h"
#include "windows_api.h"

namespace platform {

// The interfaces have external linkage: their implementation is DirectInput's, which the
// compiler never sees.
namespace dinput {

// DirectInput writes this record during device enumeration. Its field order and sizes must match
// DIDEVICEINSTANCEA exactly, or the names and GUIDs read here come from the wrong bytes.
struct DeviceInstanceA {  // DIDEVICEINSTANCEA
  DWORD size;
  GUID instance;
  GUID product;
  DWORD devType;
  CHAR instanceName[MAX_PATH];
  CHAR productName[MAX_PATH];
  GUID ffDriver;
  WORD usagePage;
  WORD usage;
};

// This record must mirror DIDEVICEOBJECTINSTANCEA field for field. The object callback reads type,
// typeWord and name from it at their fixed offsets.
struct DeviceObjectInstanceA {  // DIDEVICEOBJECTINSTANCEA
  DWORD size;
  GUID type;
  DWORD offset;
  DWORD typeWord;
  DWORD flags;
  CHAR name[MAX_PATH];
  DWORD ffMaxForce;
  DWORD ffForceResolution;
  WORD collectionNumber;
  WORD designatorIndex;
  WORD usagePage;
  WORD usage;
  DWORD dimension;
  WORD exponent;
  WORD reportId;
};

// DirectInput checks the size field against the record it expects. The static_assert below keeps
// the layout at the 44 bytes that the version used here takes.
struct DevCaps {  // DIDEVCAPS: 44 bytes
  DWORD size;
  DWORD flags;
  DWORD devType;
  DWORD axes;
  DWORD buttons;
  DWORD povs;
  DWORD ffSamplePeriod;
  DWORD ffMinTimeResolution;
  DWORD firmwareRevision;
  DWORD hardwareRevision;
  DWORD ffDriverVersion;
};
static_assert(sizeof(DevCaps) == 44);

// The first four fields form the property header: size, header size, object and how. SetAxisRange
// passes 16 as the header size, which is those four DWORDs.
struct PropRange {  // DIPROPRANGE
  DWORD size;
  DWORD headerSize;
  DWORD object;
  DWORD how;
  LONG minimum;
  LONG maximum;
};

// One entry per object in a data format. A null type pointer lets the entry match an object of any
// type, which is how the button entries are written.
struct ObjectDataFormat {  // DIOBJECTDATAFORMAT
  const GUID* type;
  DWORD offset;
  DWORD typeWord;
  DWORD flags;
};

// DirectInput reads this record through SetDataFormat. The objects pointer must stay valid for as
// long as DirectInput may use the format.
struct DataFormat {  // DIDATAFORMAT
  DWORD size;
  DWORD objectSize;
  DWORD flags;
  DWORD dataSize;
  DWORD objectCount;
  ObjectDataFormat* objects;
};

using EnumDevicesCallbackA = BOOL(CALLBACK*)(const DeviceInstanceA* instance, void* context);
using EnumObjectsCallbackA = BOOL(CALLBACK*)(const DeviceObjectInstanceA* object, void* context);

// The methods must keep DirectInput's vtable order. DiDevice calls GetCapabilities, EnumObjects,
// SetProperty, Acquire, GetDeviceState, SetDataFormat and Poll by slot, and a shifted slot would
// call a different method.
struct IDirectInputDevice8ACom {  // IDirectInputDevice8A
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(const GUID& iid, void** object) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCapabilities(DevCaps* caps) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumObjects(EnumObjectsCallbackA callback, void* context,
                                                DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetProperty(const GUID* property, void* header) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetProperty(const GUID* property, const void* header) = 0;
  virtual HRESULT STDMETHODCALLTYPE Acquire() = 0;
  virtual HRESULT STDMETHODCALLTYPE Unacquire() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD size, void* data) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDeviceData(DWORD size, void* data, DWORD* count,
                                                  DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetDataFormat(const DataFormat* format) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetEventNotification(HANDLE event) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetObjectInfo(void* info, DWORD object, DWORD how) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDeviceInfo(void* info) = 0;
  virtual HRESULT STDMETHODCALLTYPE RunControlPanel(HWND owner, DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE instance, DWORD version,
                                               const GUID& guid) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateEffect(const GUID& guid, const void* effect, void** out,
                                                 void* outer) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumEffects(void* callback, void* context, DWORD type) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetEffectInfo(void* info, const GUID& guid) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetForceFeedbackState(DWORD* state) = 0;
  virtual HRESULT STDMETHODCALLTYPE SendForceFeedbackCommand(DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumCreatedEffectObjects(void* callback, void* context,
                                                             DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Escape(void* escape) = 0;
  virtual HRESULT STDMETHODCALLTYPE Poll() = 0;
};

// The five methods here occupy the first five vtable slots in order. The system calls CreateDevice
// and EnumDevices through them.
struct IDirectInput8ACom {  // IDirectInput8A
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(const GUID& iid, void** object) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateDevice(const GUID& instance,
                                                 IDirectInputDevice8ACom** device, void* outer) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumDevices(DWORD deviceType, EnumDevicesCallbackA callback,
                                                void* context, DWORD flags) = 0;
};

using DirectInput8CreateFn = HRESULT(WINAPI*)(HINSTANCE instance, DWORD version, const GUID& iid,
                                              void** out, void* outer);

// Passed to DirectInput8Create as the version the program is written for.
constexpr DWORD kVersion = 0x0800;
constexpr DWORD kClassGameControllers = 4;  // DI8DEVCLASS_GAMECTRL
constexpr DWORD kAttachedOnly = 1;          // DIEDFL_ATTACHEDONLY
constexpr DWORD kAllObjects = 0;            // DIDFT_ALL
constexpr DWORD kByIdentifier = 2;          // DIPH_BYID
constexpr DWORD kAbsoluteAxes = 1;          // DIDF_ABSAXIS
// A predefined DirectInput property is named by a small integer cast to a GUID pointer, not by the
// address of a real GUID. This pointer must never be dereferenced here.
const GUID* const kPropRange = reinterpret_cast<const GUID*>(static_cast<uintptr_t>(4));
// The interface identifier requested from DirectInput8Create. OpenSystemControllers casts the
// returned pointer to IDirectInput8ACom, so the two must agree.
const GUID kIidDirectInput8A = {
    0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};

// The bytes are copied as they are. The static_assert guarantees the two types have the same size,
// and FromGuid relies on that in the other direction.
GUID AsGuid(const ControllerGuid& g) {
  GUID out;
  static_assert(sizeof out == sizeof g);
  std::memcpy(&out, &g, sizeof out);
  return out;
}

ControllerGuid FromGuid(const GUID& g) {
  ControllerGuid out;
  std::memcpy(static_cast<void*>(&out), &g, sizeof out);
  return out;
}

// The extended joystick format (DIJOYSTATE2): position, then the velocity, acceleration and force
// aspects of six axes and two sliders each, four points of view and 128 buttons.
class Joystick2Format {
 public:
  // The GUIDs are function-level statics because the object entries keep pointers to them. Locals
  // would be destroyed when the constructor returns and leave those pointers dangling.
  Joystick2Format() {
    static const GUID xAxis = AsGuid(kGuidXAxis), yAxis = AsGuid(kGuidYAxis),
                      zAxis = AsGuid(kGuidZAxis), rxAxis = AsGuid(kGuidRxAxis),
                      ryAxis = AsGuid(kGuidRyAxis), rzAxis = AsGuid(kGuidRzAxis),
                      slider = AsGuid(kGuidSlider), pov = AsGuid(kGuidPov);
    constexpr DWORD kOptionalAny = 0x80000000u | 0x00FFFF00u;
    constexpr DWORD kAxis = kOptionalAny | 0x03, kPov = kOptionalAny | 0x10,
                    kButton = kOptionalAny | 0x0C;
    // Both sliders share one GUID, and their entries differ only in offset.
    const GUID* axisGuids[8] = {&xAxis,  &yAxis,  &zAxis,  &rxAxis,
                                &ryAxis, &rzAxis, &slider, &slider};
    std::size_t n = 0;
    auto axes = [&](DWORD base, DWORD aspect) {
      // Each aspect block covers eight 4-byte values starting at base. For example, the second
      // slider's velocity sits at offsetof(ControllerState, velocity) + 28.
      for (DWORD i = 0; i < 8; ++i) objects_[n++] = {axisGuids[i], base + 4 * i, kAxis, aspect};
    };
    axes(offsetof(ControllerState, x), 0x100);  // DIDOI_ASPECTPOSITION
    for (DWORD i = 0; i < 4; ++i) {
      objects_[n++] = {&pov, static_cast<DWORD>(offsetof(ControllerState, povs)) + 4 * i, kPov, 0};
    }
    for (DWORD i = 0; i < 128; ++i) {
      // Each button is a single byte, so button 5 is at offsetof(ControllerState, buttons) + 5.
      objects_[n++] = {nullptr, static_cast<DWORD>(offsetof(ControllerState, buttons)) + i, kButton,
                       0};
    }
    axes(offsetof(ControllerState, velocity), 0x200);      // DIDOI_ASPECTVELOCITY
    axes(offsetof(ControllerState, acceleration), 0x300);  // DIDOI_ASPECTACCEL
    axes(offsetof(ControllerState, force), 0x400);         // DIDOI_ASPECTFORCE
    // The data size is sizeof(ControllerState), and it must equal the size that GetState passes to
    // GetDeviceState.
    format_ = {sizeof(DataFormat),      sizeof(ObjectDataFormat), kAbsoluteAxes,
               sizeof(ControllerState), static_cast<DWORD>(n),    objects_};
  }
  const DataFormat* get() const { return &format_; }

 private:
  // 8 position axes + 4 points of view + 128 buttons + 3 × 8 aspect axes make 164 entries. The
  // constructor fills every one, so adding an object means enlarging this array.
  ObjectDataFormat objects_[164] = {};
  DataFormat format_{};
};

}  // namespace dinput

namespace {

using namespace dinput;

// Owns one DirectInput device interface and releases it when destroyed. Per DirectInput's rules,
// SetDataFormat must precede Acquire, and Acquire must precede GetState.
class DiDevice final : public ControllerDevice {
 public:
  explicit DiDevice(IDirectInputDevice8ACom* device) : device_(device) {}
  ~DiDevice() override { device_->Release(); }
  int32_t SetDataFormat() override {
    // Built on the first call and shared by every device afterwards. The static lifetime keeps the
    // objects array behind the format alive.
    static const Joystick2Format format;
    return device_->SetDataFormat(format.get());
  }
  int32_t GetCapabilities(ControllerCaps& caps) override {
    DevCaps c;
    // The record is zeroed and its size set before the call, because DirectInput reads the size
    // field to know which layout it was given. caps is written only when the call succeeds.
    std::memset(&c, 0, sizeof c);
    c.size = sizeof c;
    const HRESULT result = device_->GetCapabilities(&c);
    if (SUCCEEDED(result)) caps = {c.axes, c.buttons, c.povs};
    return result;
  }
  int32_t EnumObjects(ControllerObjectCallback callback, void* context) override {
    // f lives on the stack. That works because EnumObjects runs the callbacks before returning, so
    // the context pointer never outlives the call.
    Forward f{callback, context};
    return device_->EnumObjects(&Forward::Call, &f, kAllObjects);
  }
  int32_t SetAxisRange(uint32_t typeWord, int32_t minimum, int32_t maximum) override {
    // The header names the object by its type word, using DIPH_BYID. For example, minimum -1000
    // and maximum 1000 make that axis report values in -1000..1000.
    PropRange range = {sizeof(PropRange), 16, typeWord, kByIdentifier, minimum, maximum};
    return device_->SetProperty(kPropRange, &range);
  }
  int32_t Acquire() override { return device_->Acquire(); }
  int32_t Poll() override { return device_->Poll(); }
  int32_t GetState(ControllerState& state) override {
    // The size passed must match the dataSize of the format set by SetDataFormat.
    return device_->GetDeviceState(sizeof state, &state);
  }

 private:
  struct Forward {
    ControllerObjectCallback callback;
    void* context;
    static BOOL CALLBACK Call(const DeviceObjectInstanceA* object, void* self) {
      auto* f = static_cast<Forward*>(self);
      // Returning FALSE tells DirectInput to stop enumerating. A missing callback therefore ends
      // the walk at the first object.
      if (object == nullptr || f->callback == nullptr) return FALSE;
      ControllerObject o{};
      o.type = FromGuid(object->type);
      // At most sizeof o.name - 1 bytes are copied into the value-initialised record, so the last
      // byte stays zero and the name is always terminated.
      std::memcpy(o.name, object->name, sizeof o.name - 1);
      o.typeWord = object->typeWord;
      return f->callback(o, f->context) ? TRUE : FALSE;
    }
  };
  IDirectInputDevice8ACom* device_;
};

class DiSystem final : public ControllerSystem {
 public:
  DiSystem(HMODULE library, IDirectInput8ACom* input) : library_(library), input_(input) {}
  // The interface is released before the library is freed, because its code lives in dinput8.dll.
  ~DiSystem() override {
    input_->Release();
    ::FreeLibrary(library_);
  }
  int32_t EnumDevices(ControllerInstanceCallback callback, void* context) override {
    // The null check is made here, so Forward::Call can call the callback without testing it.
    if (callback == nullptr) return controller::kFail;
    Forward f{callback, context};
    // Enumeration is limited to game controllers that are attached. As with objects, the forwarder
    // on the stack is valid because the callbacks run during the call.
    return input_->EnumDevices(kClassGameControllers, &Forward::Call, &f, kAttachedOnly);
  }
  int32_t CreateDevice(const ControllerGuid& instance,
                       std::unique_ptr<ControllerDevice>& device) override {
    IDirectInputDevice8ACom* created = nullptr;
    // On failure the caller's device pointer is left untouched, and a success code that comes with
    // no interface is reported as kFail.
    const HRESULT result = input_->CreateDevice(AsGuid(instance), &created, nullptr);
    if (FAILED(result)) return result;
    if (created == nullptr) return controller::kFail;
    device = std::make_unique<DiDevice>(created);
    return result;
  }

 private:
  struct Forward {
    ControllerInstanceCallback callback;
    void* context;
    static BOOL CALLBACK Call(const DeviceInstanceA* instance, void* self) {
      auto* f = static_cast<Forward*>(self);
      if (instance == nullptr) return FALSE;
      ControllerInstance i{};
      i.instance = FromGuid(instance->instance);
      // The instance name is copied so that the last byte of the zeroed record stays a terminator.
      std::memcpy(i.name, instance->instanceName, sizeof i.name - 1);
      return f->callback(i, f->context) ? TRUE : FALSE;
    }
  };
  HMODULE library_;
  IDirectInput8ACom* input_;
};

}  // namespace

namespace detail {

VkHostControllersGetFn FindHostControllersGetter() {
  // Looks up an export of the executable itself. The result is null when the executable does not
  // export that name.
  FARPROC symbol = ::GetProcAddress(::GetModuleHandleA(nullptr), "VkHostControllersGet");
  return reinterpret_cast<VkHostControllersGetFn>(reinterpret_cast<void*>(symbol));
}

int32_t OpenSystemControllers(std::unique_ptr<ControllerSystem>& system) {
  HMODULE library = ::LoadLibraryA("dinput8.dll");
  if (library == nullptr) return controller::kNoSystem;
  auto create = reinterpret_cast<DirectInput8CreateFn>(
      reinterpret_cast<void*>(::GetProcAddress(library, "DirectInput8Create")));
  if (create == nullptr) {
    ::FreeLibrary(library);
    return controller::kNoSystem;
  }
  void* out = nullptr;
  // The executable's module handle serves as the instance handle DirectInput asks for.
  const HRESULT result =
      create(::GetModuleHandleA(nullptr), kVersion, kIidDirectInput8A, &out, nullptr);
  if (FAILED(result) || out == nullptr) {
    ::FreeLibrary(library);
    // A success code that comes without an interface is turned into kFail, and the library is
    // freed on both failure paths.
    return FAILED(result) ? result : controller::kFail;
  }
  // The DiSystem takes over both the library reference and the interface, so later failures
  // elsewhere do not leak them.
  system = std::make_unique<DiSystem>(library, static_cast<IDirectInput8ACom*>(out));
  return result;
}

}  // namespace detail

}  // namespace platform
