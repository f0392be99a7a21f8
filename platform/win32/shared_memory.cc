// Named shared memory and events on Win32: file mappings backed by the paging file and
// manual-reset events. The system keeps each object while any handle to it is open.
#include "platform/shared_memory.h"

#include "windows_api.h"

namespace platform {

struct SharedMemory::Impl {
  HANDLE mapping = nullptr;
};

std::unique_ptr<SharedMemory> SharedMemory::OpenOrCreate(const std::string& name,
                                                         std::size_t size) {
  if (size == 0) return nullptr;
  bool created = false;
  // Opening first asks only for the access we use, so a block that another program created with
  // a narrower security descriptor can still be shared.
  HANDLE mapping = ::OpenFileMappingA(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, name.c_str());
  if (mapping == nullptr) {
    uint64_t size64 = size;
    mapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                   static_cast<DWORD>(size64 >> 32), static_cast<DWORD>(size64),
                                   name.c_str());
    if (mapping == nullptr) return nullptr;
    created = ::GetLastError() != ERROR_ALREADY_EXISTS;  // another process may have been first
  }
  // Fails when an existing block is smaller than asked for.
  void* data = ::MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, size);
  if (data == nullptr) {
    ::CloseHandle(mapping);
    return nullptr;
  }
  std::unique_ptr<SharedMemory> memory(new SharedMemory());
  memory->impl_ = std::make_unique<Impl>();
  memory->impl_->mapping = mapping;
  memory->data_ = data;
  memory->size_ = size;
  memory->created_ = created;
  memory->handle_ = mapping;
  return memory;
}

SharedMemory::~SharedMemory() {
  if (data_ != nullptr) ::UnmapViewOfFile(data_);
  if (impl_ && impl_->mapping != nullptr) ::CloseHandle(impl_->mapping);
}

// TryReset must test and reset in one step against every other TryReset, in any process; a
// manual-reset event has no such operation, so the two steps run under a named mutex derived from
// the event's name. The mutex is taken with a short bounded wait rather than a zero one: another
// TryReset holds it only for two system calls, and answering false at once while it does would
// report "not signalled" for an event that may well be signalled. A holder that died inside
// leaves the mutex abandoned, which the next taker owns normally. Only after the bound, which a
// live holder never reaches, does TryReset give up and answer false.
namespace {
constexpr DWORD kGuardWaitMs = 100;
}  // namespace

struct NamedEvent::Impl {
  HANDLE event = nullptr;
  HANDLE guard = nullptr;
};

std::unique_ptr<NamedEvent> NamedEvent::OpenOrCreate(const std::string& name) {
  HANDLE event = ::OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, name.c_str());
  if (event == nullptr) {
    event = ::CreateEventA(nullptr, TRUE, TRUE, name.c_str());  // manual reset, signalled
    if (event == nullptr) return nullptr;
  }
  std::string guardName = name + "#guard";
  HANDLE guard = ::OpenMutexA(MUTEX_MODIFY_STATE | SYNCHRONIZE, FALSE, guardName.c_str());
  if (guard == nullptr) guard = ::CreateMutexA(nullptr, FALSE, guardName.c_str());
  if (guard == nullptr) {
    ::CloseHandle(event);
    return nullptr;
  }
  std::unique_ptr<NamedEvent> result(new NamedEvent());
  result->impl_ = std::make_unique<Impl>();
  result->impl_->event = event;
  result->impl_->guard = guard;
  return result;
}

NamedEvent::~NamedEvent() {
  if (!impl_) return;
  ::CloseHandle(impl_->guard);
  ::CloseHandle(impl_->event);
}

bool NamedEvent::IsSignalled() const {
  return ::WaitForSingleObject(impl_->event, 0) == WAIT_OBJECT_0;
}

bool NamedEvent::Set() { return ::SetEvent(impl_->event) != 0; }

bool NamedEvent::Reset() { return ::ResetEvent(impl_->event) != 0; }

bool NamedEvent::TryReset() {
  DWORD taken = ::WaitForSingleObject(impl_->guard, kGuardWaitMs);
  if (taken != WAIT_OBJECT_0 && taken != WAIT_ABANDONED) return false;
  bool reset = false;
  if (::WaitForSingleObject(impl_->event, 0) == WAIT_OBJECT_0) reset = ::ResetEvent(impl_->event);
  ::ReleaseMutex(impl_->guard);
  return reset;
}

}  // namespace platform
