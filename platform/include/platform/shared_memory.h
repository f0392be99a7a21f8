// Named shared memory and named events with Windows semantics, for the data exchanger.
//
// Win32: file mappings backed by the paging file and manual-reset events. POSIX: the same visible
// behaviour: the first opener creates the object (a block zero-filled); the object lives while any
// holder, in this process or another, has it open and is gone after the last one closes, so a new
// run never sees an old run's values; a holder that dies is no longer counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class SharedMemory {
 public:
  // Opens the named block, or creates it with `size` bytes when none exists. Null on failure.
  // created() tells which; a created block reads as zeros.
  static std::unique_ptr<SharedMemory> OpenOrCreate(const std::string& name, std::size_t size);
  ~SharedMemory();  // unmaps and closes this holder's handle

  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  void* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool created() const { return created_; }
  // The system handle of the mapping (Win32: HANDLE; POSIX: an opaque non-null value).
  void* handle() const { return handle_; }

  struct Impl;

 private:
  SharedMemory() = default;
  void* data_ = nullptr;
  std::size_t size_ = 0;
  bool created_ = false;
  void* handle_ = nullptr;
  std::unique_ptr<Impl> impl_;
};

// A named manual-reset event. Signalled or not; Set and Reset change it for every holder.
class NamedEvent {
 public:
  // Opens the named event, or creates it in the signalled state when none exists. Null on failure.
  static std::unique_ptr<NamedEvent> OpenOrCreate(const std::string& name);
  // Opens the named event only when it exists; null otherwise.
  static std::unique_ptr<NamedEvent> OpenExisting(const std::string& name);
  ~NamedEvent();

  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;

  bool IsSignalled() const;  // a zero-timeout wait
  // A zero-timeout test of `count` events together, changing none of them: true when every one
  // is signalled (false for a null entry; true for none). On Win32 one wait on all of them, one
  // system call for up to 64 events, so they were all signalled at one instant; the same event
  // may not be given twice there (the wait then fails: false).
  static bool AllSignalled(const NamedEvent* const* events, std::size_t count);
  // Where the event's state is a word the process can read (1: signalled), that word, so a caller
  // testing many events can load each itself; null where a test needs a system call (Win32). The
  // word lives as long as the event.
  uint32_t* StateWord() const;
  bool Set();
  bool Reset();
  // In one atomic step against every other TryReset of the same event, in any process: when the
  // event is signalled, reset it and answer true; otherwise answer false. Never waits, neither
  // for the event nor for a lock.
  bool TryReset();

  struct Impl;

 private:
  NamedEvent() = default;
  std::unique_ptr<Impl> impl_;
};

// What a process that died leaves behind. On POSIX a named object nobody holds stays in the
// system until an opener of its name finds it unheld; these find such objects and remove them by
// name. Win32 named objects go with their last handle, so none are listed and none removed there.
enum class SharedObjectKind { kMemory, kEvent };

// The names, as OpenOrCreate was given them, of this user's named objects of that kind that
// exist now, held or not.
std::vector<std::string> ListSharedObjects(SharedObjectKind kind);
// Removes the named object when no holder has it open; one that a holder has open stays, shared
// as before. True when it removed one.
bool RemoveUnheldSharedObject(SharedObjectKind kind, const std::string& name);

}  // namespace platform
