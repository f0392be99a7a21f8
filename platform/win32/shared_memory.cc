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

// TryReset must test and reset in one step against every other accessor, in any process, and
// never wait. The events stay manual-reset (the other modules create and open them so), which
// have no such operation in the documented interface; the native NtResetEvent has it: it resets
// the event and reports the state it had before, in one call on the event object. It is looked
// up at run time in ntdll.dll, so the module imports nothing beyond Win32. A system without it
// (the 9x line) gets the zero-timeout test followed by the reset, the protocol the other modules
// themselves follow.
namespace {

using NtResetEventFn = LONG(NTAPI*)(HANDLE event, LONG* previousState);

NtResetEventFn FindNtResetEvent() {
  HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
  if (ntdll == nullptr) return nullptr;
  return reinterpret_cast<NtResetEventFn>(
      reinterpret_cast<void*>(::GetProcAddress(ntdll, "NtResetEvent")));
}

// Looked up once; ntdll stays loaded for the life of every process.
NtResetEventFn TheNtResetEvent() {
  static const NtResetEventFn fn = FindNtResetEvent();
  return fn;
}

}  // namespace

struct NamedEvent::Impl {
  HANDLE event = nullptr;
};

std::unique_ptr<NamedEvent> NamedEvent::OpenOrCreate(const std::string& name) {
  HANDLE event = ::OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, name.c_str());
  if (event == nullptr) {
    event = ::CreateEventA(nullptr, TRUE, TRUE, name.c_str());  // manual reset, signalled
    if (event == nullptr) return nullptr;
  }
  std::unique_ptr<NamedEvent> result(new NamedEvent());
  result->impl_ = std::make_unique<Impl>();
  result->impl_->event = event;
  return result;
}

std::unique_ptr<NamedEvent> NamedEvent::OpenExisting(const std::string& name) {
  HANDLE event = ::OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, name.c_str());
  if (event == nullptr) return nullptr;
  std::unique_ptr<NamedEvent> result(new NamedEvent());
  result->impl_ = std::make_unique<Impl>();
  result->impl_->event = event;
  return result;
}

NamedEvent::~NamedEvent() {
  if (impl_) ::CloseHandle(impl_->event);
}

bool NamedEvent::IsSignalled() const {
  return ::WaitForSingleObject(impl_->event, 0) == WAIT_OBJECT_0;
}

uint32_t* NamedEvent::StateWord() const { return nullptr; }

bool NamedEvent::AllSignalled(const NamedEvent* const* events, std::size_t count) {
  // Waiting for all of them with no time-out tests them in one call and, on manual-reset events,
  // changes none.
  HANDLE handles[MAXIMUM_WAIT_OBJECTS];
  std::size_t next = 0;
  while (next < count) {
    DWORD n = 0;
    for (; next < count && n < MAXIMUM_WAIT_OBJECTS; ++next, ++n) {
      if (events[next] == nullptr) return false;
      handles[n] = events[next]->impl_->event;
    }
    const DWORD result = ::WaitForMultipleObjects(n, handles, TRUE, 0);
    if (result >= WAIT_OBJECT_0 + n) return false;  // time-out or failure
  }
  return true;
}

bool NamedEvent::Set() { return ::SetEvent(impl_->event) != 0; }

bool NamedEvent::Reset() { return ::ResetEvent(impl_->event) != 0; }

bool NamedEvent::TryReset() {
  if (NtResetEventFn resetEvent = TheNtResetEvent()) {
    LONG previous = 0;
    return resetEvent(impl_->event, &previous) >= 0 && previous != 0;
  }
  if (::WaitForSingleObject(impl_->event, 0) != WAIT_OBJECT_0) return false;
  return ::ResetEvent(impl_->event) != 0;
}

// Named objects go with their last handle: nothing is left behind to find or remove.
std::vector<std::string> ListSharedObjects(SharedObjectKind) { return {}; }

bool RemoveUnheldSharedObject(SharedObjectKind, const std::string&) { return false; }

}  // namespace platform
