// Win32 audio: DirectSound 8 through its COM interfaces (declared here from the interface's
// documented method order; the library is loaded when a device is opened, so a machine without
// it only has no device), the multimedia file functions, and the executable's resources.
#include "platform/audio.h"

#include <cstring>
#include <vector>

#include "audio_system.h"
#include "windows_api.h"
// After <windows.h>: the multimedia file functions.
#include <mmsystem.h>

namespace platform {

// ---- DirectSound 8, as far as the wave player uses it ---------------------------------------
// The interfaces have external linkage: their implementation is DirectSound's, which the compiler
// never sees (in an unnamed namespace it would take the calls for unreachable).
namespace dsound {

struct DsBufferDesc {  // DSBUFFERDESC
  DWORD size;
  DWORD flags;
  DWORD bufferBytes;
  DWORD reserved;
  WAVEFORMATEX* format;
  GUID algorithm3d;
};

// The virtual methods must stay in exactly this order, with these parameter lists: DirectSound's
// objects are called through their vtable slots. Removing, inserting or reordering a method shifts
// every later slot, so a call would then land in a different DirectSound method.
struct IDirectSoundBufferCom {  // IDirectSoundBuffer
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(const GUID& iid, void** object) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCaps(void* caps) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPosition(DWORD* play, DWORD* write) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetVolume(LONG* volume) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPan(LONG* pan) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFrequency(DWORD* frequency) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetStatus(DWORD* status) = 0;
  virtual HRESULT STDMETHODCALLTYPE Initialize(void* device, const DsBufferDesc* desc) = 0;
  virtual HRESULT STDMETHODCALLTYPE Lock(DWORD offset, DWORD bytes, void** first, DWORD* firstBytes,
                                         void** second, DWORD* secondBytes, DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetCurrentPosition(DWORD position) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFormat(const WAVEFORMATEX* format) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetVolume(LONG volume) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetPan(LONG pan) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetFrequency(DWORD frequency) = 0;
  virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
  virtual HRESULT STDMETHODCALLTYPE Unlock(void* first, DWORD firstBytes, void* second,
                                           DWORD secondBytes) = 0;
  virtual HRESULT STDMETHODCALLTYPE Restore() = 0;
};

// The same rule as for the buffer interface holds here: each method's position is its vtable slot
// in the DirectSound object. CreateSoundBuffer and SetCooperativeLevel are the slots the device
// and the opener call.
struct IDirectSound8Com {  // IDirectSound8
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(const GUID& iid, void** object) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateSoundBuffer(const DsBufferDesc* desc,
                                                      IDirectSoundBufferCom** buffer,
                                                      void* outer) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCaps(void* caps) = 0;
  virtual HRESULT STDMETHODCALLTYPE DuplicateSoundBuffer(IDirectSoundBufferCom* original,
                                                         IDirectSoundBufferCom** duplicate) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD level) = 0;
  virtual HRESULT STDMETHODCALLTYPE Compact() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSpeakerConfig(DWORD* config) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSpeakerConfig(DWORD config) = 0;
  virtual HRESULT STDMETHODCALLTYPE Initialize(const GUID* device) = 0;
  virtual HRESULT STDMETHODCALLTYPE VerifyCertification(DWORD* certified) = 0;
};

}  // namespace dsound

namespace {

using dsound::DsBufferDesc;
using dsound::IDirectSound8Com;
using dsound::IDirectSoundBufferCom;

using DirectSoundCreate8Fn = HRESULT(WINAPI*)(const GUID* device, IDirectSound8Com** ds,
                                              void* outer);

// This one name serves both LoadLibraryA when a device is opened and GetModuleHandleExA when a
// buffer takes its own reference, so both calls find the same loaded module.
constexpr char kLibrary[] = "dsound.dll";

// Another reference to the library, for an object that must keep it loaded.
HMODULE HoldLibrary() {
  // GetModuleHandleExA with flags 0 raises the module's reference count, and DsBuffer::Release
  // balances it with FreeLibrary. The handle stays nullptr if the library is not loaded, and the
  // buffer then frees nothing.
  HMODULE module = nullptr;
  ::GetModuleHandleExA(0, kLibrary, &module);
  return module;
}

// The WAVEFORMATEX record of a format, with its extra bytes after it.
std::vector<uint8_t> FormatRecord(const AudioFormat& f, const uint8_t* extra) {
  // The record is the fixed WAVEFORMATEX followed directly by the extra bytes. With extraSize 32
  // and extra given, the vector holds sizeof(WAVEFORMATEX) + 32 zeroed bytes. Without extra it
  // holds just the header, whatever extraSize says.
  std::vector<uint8_t> bytes(sizeof(WAVEFORMATEX) + (extra != nullptr ? f.extraSize : 0), 0);
  WAVEFORMATEX w{};
  w.wFormatTag = f.formatTag;
  w.nChannels = f.channels;
  w.nSamplesPerSec = f.samplesPerSec;
  w.nAvgBytesPerSec = f.avgBytesPerSec;
  w.nBlockAlign = f.blockAlign;
  w.wBitsPerSample = f.bitsPerSample;
  // cbSize follows the same rule as the vector's length, so the declared extra length never
  // exceeds the bytes actually appended after the header.
  w.cbSize = extra != nullptr ? f.extraSize : 0;
  std::memcpy(bytes.data(), &w, sizeof w);
  if (extra != nullptr && f.extraSize > 0) {
    std::memcpy(bytes.data() + sizeof w, extra, f.extraSize);
  }
  return bytes;
}

// Wraps one DirectSound buffer for the AudioBuffer interface. Each method passes the call through
// and returns the HRESULT as an int32_t. The destructor is private, so Release is the only way the
// object ends.
class DsBuffer final : public AudioBuffer {
 public:
  explicit DsBuffer(IDirectSoundBufferCom* buffer) : buffer_(buffer), library_(HoldLibrary()) {}

  // A null status pointer is refused before DirectSound is called. Otherwise *status is written
  // even when GetStatus fails, and then holds 0 from the local's initialiser.
  int32_t GetStatus(uint32_t* status) override {
    if (status == nullptr) return audio::kInvalidArg;
    DWORD value = 0;
    const HRESULT result = buffer_->GetStatus(&value);
    *status = value;
    return result;
  }
  int32_t Restore() override { return buffer_->Restore(); }
  int32_t Lock(uint32_t offset, uint32_t bytes, void** first, uint32_t* firstBytes, void** second,
               uint32_t* secondBytes, uint32_t flags) override {
    // The counts pass through DWORD locals, so the caller's uint32_t out-parameters need not match
    // the interface's types. A count the caller did not ask for is dropped.
    DWORD firstCount = 0, secondCount = 0;
    // A second count pointer is passed only when the caller wants the wrapped-around second
    // region. When second is null, DirectSound receives null for both the second pointer and its
    // count.
    const HRESULT result = buffer_->Lock(offset, bytes, first, &firstCount, second,
                                         second != nullptr ? &secondCount : nullptr, flags);
    if (firstBytes != nullptr) *firstBytes = firstCount;
    if (secondBytes != nullptr) *secondBytes = secondCount;
    return result;
  }
  int32_t Unlock(void* first, uint32_t firstBytes, void* second, uint32_t secondBytes) override {
    return buffer_->Unlock(first, firstBytes, second, secondBytes);
  }
  int32_t Play(uint32_t priority, uint32_t flags) override {
    // The first argument is DirectSound's reserved parameter, always passed as 0.
    return buffer_->Play(0, priority, flags);
  }
  int32_t Stop() override { return buffer_->Stop(); }
  int32_t SetCurrentPosition(uint32_t position) override {
    return buffer_->SetCurrentPosition(position);
  }
  int32_t GetCurrentPosition(uint32_t* play, uint32_t* write) override {
    DWORD p = 0, w = 0;
    const HRESULT result = buffer_->GetCurrentPosition(&p, &w);
    if (play != nullptr) *play = p;
    if (write != nullptr) *write = w;
    return result;
  }
  int32_t SetVolume(int32_t volume) override { return buffer_->SetVolume(volume); }
  int32_t SetFrequency(uint32_t frequency) override { return buffer_->SetFrequency(frequency); }
  int32_t SetPan(int32_t pan) override { return buffer_->SetPan(pan); }
  // Order matters here. The interface is released while this object's library reference still
  // keeps dsound.dll mapped. Only then is that reference dropped, and the wrapper is deleted last,
  // so nothing touches a member after it is gone.
  void Release() override {
    buffer_->Release();
    if (library_ != nullptr) ::FreeLibrary(library_);
    delete this;
  }

 private:
  ~DsBuffer() override = default;

  IDirectSoundBufferCom* buffer_;
  HMODULE library_;
};

class DsDevice final : public AudioDevice {
 public:
  // Takes ownership of the interface and of the LoadLibraryA reference from SystemOpenAudioDevice.
  // Both are given up in Release.
  DsDevice(IDirectSound8Com* ds, HMODULE library) : ds_(ds), library_(library) {}

  int32_t SetPrimaryFormat(uint16_t channels, uint32_t samplesPerSec,
                           uint16_t bitsPerSample) override {
    // A primary-buffer description carries only its size and the primary flag, with no byte count
    // and no format. The format is set afterwards through SetFormat.
    DsBufferDesc desc{};
    desc.size = sizeof desc;
    desc.flags = audio::kCapsPrimary;
    IDirectSoundBufferCom* primary = nullptr;
    HRESULT result = ds_->CreateSoundBuffer(&desc, &primary, nullptr);
    if (FAILED(result)) return result;
    const std::vector<uint8_t> format =
        FormatRecord(PcmFormat(channels, samplesPerSec, bitsPerSample), nullptr);
    result = primary->SetFormat(reinterpret_cast<const WAVEFORMATEX*>(format.data()));
    // The primary buffer is fetched again on each call and released straight away, whether or not
    // SetFormat succeeded. The device therefore keeps no primary buffer between calls.
    primary->Release();
    // Any success code from SetFormat becomes audio::kOk, while a failure code is passed on
    // unchanged.
    return FAILED(result) ? result : audio::kOk;
  }

  int32_t CreateBuffer(const AudioBufferDesc& desc, const char*, AudioBuffer** buffer) override {
    if (buffer == nullptr || desc.format == nullptr) return audio::kInvalidArg;
    // The format vector must outlive CreateSoundBuffer, because d.format points into its storage.
    std::vector<uint8_t> format = FormatRecord(*desc.format, desc.extraBytes);
    DsBufferDesc d{};
    d.size = sizeof d;
    d.flags = desc.flags;
    d.bufferBytes = desc.bufferBytes;
    d.format = reinterpret_cast<WAVEFORMATEX*>(format.data());
    // 16 bytes is the size of a GUID. Without an algorithm the field keeps the zero GUID from d's
    // initialiser.
    if (desc.algorithm3d != nullptr) std::memcpy(&d.algorithm3d, desc.algorithm3d, 16);
    IDirectSoundBufferCom* created = nullptr;
    const HRESULT result = ds_->CreateSoundBuffer(&d, &created, nullptr);
    if (FAILED(result)) return result;
    if (created == nullptr) return audio::kFail;
    // If the wrapper cannot be allocated, the new DirectSound buffer is released at once so that
    // nothing is leaked. The caller's pointer is left unchanged.
    auto* wrapped = new (std::nothrow) DsBuffer(created);
    if (wrapped == nullptr) {
      created->Release();
      return audio::kOutOfMemory;
    }
    *buffer = wrapped;
    // The original HRESULT is returned rather than kOk, so a success code other than zero reaches
    // the caller.
    return result;
  }

  void Release() override {
    ds_->Release();
    ::FreeLibrary(library_);
    delete this;
  }

 private:
  ~DsDevice() override = default;

  IDirectSound8Com* ds_;
  HMODULE library_;
};

class MmioFile final : public MediaFile {
 public:
  explicit MmioFile(HMMIO file) : file_(file) {}
  ~MmioFile() override { ::mmioClose(file_, 0); }

  // A null buffer is refused only when bytes are requested; a zero-byte read with a null buffer
  // goes through to mmioRead.
  int32_t Read(void* buffer, uint32_t size) override {
    if (buffer == nullptr && size > 0) return -1;
    // mmioRead takes a LONG count, so a larger request is clamped. Asking for 0x80000000 bytes
    // reads at most 0x7FFFFFFF, and the returned count shows how many bytes were actually read.
    const LONG limited = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<LONG>(size);
    const LONG count = ::mmioRead(file_, static_cast<HPSTR>(buffer), limited);
    return count < 0 ? -1 : static_cast<int32_t>(count);
  }

  int64_t Seek(int64_t offset, int origin) override {
    // The origins 0, 1 and 2 map to SEEK_SET, SEEK_CUR and SEEK_END. Any other origin gives -1
    // without seeking.
    const int whence = origin == 0   ? SEEK_SET
                       : origin == 1 ? SEEK_CUR
                       : origin == 2 ? SEEK_END
                                     : -1;
    // mmioSeek takes a 32-bit offset, so an offset such as 5000000000 is refused with -1 instead
    // of being truncated.
    if (whence < 0 || offset < INT32_MIN || offset > INT32_MAX) return -1;
    const LONG position = ::mmioSeek(file_, static_cast<LONG>(offset), whence);
    return position < 0 ? -1 : position;
  }

 private:
  HMMIO file_;
};

}  // namespace

namespace detail {

int32_t SystemOpenAudioDevice(WindowHandle window, uint32_t cooperativeLevel,
                              AudioDevice** device) {
  // The library is loaded once per opened device. That reference passes to the DsDevice on success
  // and is freed on every failure path below.
  HMODULE library = ::LoadLibraryA(kLibrary);
  if (library == nullptr) return audio::kNoDriver;
  const auto create = reinterpret_cast<DirectSoundCreate8Fn>(
      reinterpret_cast<void*>(::GetProcAddress(library, "DirectSoundCreate8")));
  IDirectSound8Com* ds = nullptr;
  // The null device GUID asks DirectSound for the default playback device. A module without
  // DirectSoundCreate8 is reported as having no driver.
  HRESULT result = create != nullptr ? create(nullptr, &ds, nullptr) : audio::kNoDriver;
  // A success code that comes with no interface is treated as failure, so no later step
  // dereferences a null device.
  if (SUCCEEDED(result) && ds == nullptr) result = audio::kFail;
  if (SUCCEEDED(result)) {
    result = ds->SetCooperativeLevel(static_cast<HWND>(window), cooperativeLevel);
    // After a failed SetCooperativeLevel the interface is released here. The shared failure branch
    // below then frees only the library.
    if (FAILED(result)) ds->Release();
  }
  if (FAILED(result)) {
    ::FreeLibrary(library);
    return result;
  }
  auto* opened = new (std::nothrow) DsDevice(ds, library);
  if (opened == nullptr) {
    ds->Release();
    ::FreeLibrary(library);
    return audio::kOutOfMemory;
  }
  *device = opened;
  return audio::kOk;
}

// Looks only in the executable's own module. The bytes are copied out into the caller's vector,
// which must not be null. A missing or unlockable resource returns false and leaves the vector
// unchanged.
bool SystemFindResource(const char* name, const char* type, std::vector<uint8_t>* bytes) {
  HMODULE executable = ::GetModuleHandleA(nullptr);
  HRSRC found = ::FindResourceA(executable, name, type);
  if (found == nullptr) return false;
  HGLOBAL loaded = ::LoadResource(executable, found);
  const DWORD size = ::SizeofResource(executable, found);
  const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  if (data == nullptr) return false;
  const auto* first = static_cast<const uint8_t*>(data);
  bytes->assign(first, first + size);
  return true;
}

}  // namespace detail

// Blocks the calling thread for the given number of milliseconds.
void AudioWait(uint32_t ms) { ::Sleep(ms); }

std::unique_ptr<MediaFile> OpenMediaFile(std::string_view path) {
  if (path.empty()) return nullptr;
  // string_view need not end in a terminator, and mmioOpenA takes a mutable char pointer. The path
  // is therefore copied into a buffer with an explicit '\0'.
  std::vector<char> name(path.begin(), path.end());
  name.push_back('\0');
  // MMIO_ALLOCBUF has the multimedia library allocate its own I/O buffer for buffered reads. The
  // handle is closed by MmioFile's destructor.
  HMMIO file = ::mmioOpenA(name.data(), nullptr, MMIO_READ | MMIO_ALLOCBUF);
  if (file == nullptr) return nullptr;
  return std::make_unique<MmioFile>(file);
}

}  // namespace platform
