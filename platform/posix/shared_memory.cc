// Named shared memory and events on POSIX, with the lifetime of Windows named objects.
//
// Each object is a POSIX shared-memory object. Every holder opens its own descriptor of it and
// keeps a shared flock on that descriptor while it is open; flock locks belong to the open file
// description, so holders in one process count separately, and the kernel drops the lock of a
// holder that dies. Opening and closing happen under one exclusive flock on a lock object shared
// by all names. Under it, a closer that can turn its lock exclusive is the last holder and
// unlinks the object; an opener that finds an object nobody holds (its last holder crashed)
// removes it and starts afresh. So a block is zero-filled when created and never outlives its
// holders.
//
// An event is a one-word block: 1 signalled, 0 not, changed with lock-free atomics, so TryReset
// is a single compare-exchange across processes.
#include "platform/shared_memory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <functional>

namespace platform {
namespace {

constexpr mode_t kObjectMode = 0600;  // objects belong to the user, like session objects

std::string Prefix() { return "/vk-" + std::to_string(::getuid()) + "-"; }

uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// A shared-memory name for a Windows object name: every byte other than letters, digits, '_',
// '-' and '.' becomes %XX (names like "$$$VK730MDATAEXCHANGER$$$" or "Local\x" are fine, and
// '/' can never appear); long names are cut and made unique by a hash of the whole name.
std::string ShmName(char kind, const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (unsigned char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '_' || c == '-' || c == '.';
    if (plain) {
      escaped += static_cast<char>(c);
    } else {
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 15];
    }
  }
  constexpr std::size_t kMaxEscaped = 180;  // well below NAME_MAX with the prefix
  if (escaped.size() > kMaxEscaped) {
    uint64_t hash = Fnv1a(name);
    std::string tail = "~";
    for (int shift = 60; shift >= 0; shift -= 4) tail += kHex[(hash >> shift) & 15];
    escaped = escaped.substr(0, kMaxEscaped - tail.size()) + tail;
  }
  return Prefix() + kind + "-" + escaped;
}

// The Windows object name back from the escaped part of a shared-memory name; false for a name
// that was cut and hashed (it cannot be given back) or is not one of ours.
bool UnescapeName(const std::string& escaped, std::string* name) {
  name->clear();
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    const char c = escaped[i];
    if (c != '%') {
      if (c == '~') return false;  // only a cut name has a bare '~'
      *name += c;
      continue;
    }
    if (i + 2 >= escaped.size()) return false;
    int value = 0;
    for (std::size_t j = i + 1; j <= i + 2; ++j) {
      const char h = escaped[j];
      const int digit = h >= '0' && h <= '9' ? h - '0' : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
      if (digit < 0) return false;
      value = value * 16 + digit;
    }
    *name += static_cast<char>(value);
    i += 2;
  }
  return true;
}

char KindLetter(SharedObjectKind kind) { return kind == SharedObjectKind::kMemory ? 'm' : 'e'; }

int Flock(int fd, int operation) {
  int result;
  do {
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

// The exclusive lock under which objects are opened and closed, in every process of the user.
class CreationLock {
 public:
  CreationLock() {
    fd_ = ::shm_open((Prefix() + "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kObjectMode);
    if (fd_ >= 0 && Flock(fd_, LOCK_EX) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~CreationLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
  }
  CreationLock(const CreationLock&) = delete;
  CreationLock& operator=(const CreationLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// One holder's descriptor and mapping of a named object.
struct Holder {
  std::string shmName;
  int fd = -1;
  void* data = nullptr;
  std::size_t size = 0;
  bool created = false;
};

// Opens the named object as a new holder, or creates it with `size` zero bytes and lets `init`
// fill it before any other holder can see it. False on failure.
bool OpenHolder(const std::string& shmName, std::size_t size,
                const std::function<void(void*)>& init, Holder& holder, bool mayCreate = true) {
  if (size == 0) return false;
  CreationLock lock;
  if (!lock.held()) return false;

  int fd = ::shm_open(shmName.c_str(), O_RDWR | O_CLOEXEC, kObjectMode);
  if (fd < 0 && errno != ENOENT) return false;
  if (fd >= 0 && Flock(fd, LOCK_EX | LOCK_NB) == 0) {
    // Nobody holds it: what a crashed run left behind.
    ::shm_unlink(shmName.c_str());
    ::close(fd);
    fd = -1;
  }
  bool created = false;
  if (fd < 0 && !mayCreate) return false;
  if (fd < 0) {
    fd = ::shm_open(shmName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kObjectMode);
    if (fd < 0) return false;
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
      ::shm_unlink(shmName.c_str());
      ::close(fd);
      return false;
    }
    created = true;
  } else {
    // An existing block smaller than asked for cannot be mapped at this size.
    struct stat info;
    if (::fstat(fd, &info) != 0 || static_cast<uint64_t>(info.st_size) < size) {
      ::close(fd);
      return false;
    }
  }

  void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (data == MAP_FAILED || Flock(fd, LOCK_SH) != 0) {
    if (data != MAP_FAILED) ::munmap(data, size);
    if (created) ::shm_unlink(shmName.c_str());
    ::close(fd);
    return false;
  }
  if (created && init) init(data);

  holder.shmName = shmName;
  holder.fd = fd;
  holder.data = data;
  holder.size = size;
  holder.created = created;
  return true;
}

void CloseHolder(Holder& holder) {
  if (holder.fd < 0) return;
  ::munmap(holder.data, holder.size);
  CreationLock lock;
  // Without the creation lock the object is left for the next opener to find unheld.
  if (lock.held() && Flock(holder.fd, LOCK_EX | LOCK_NB) == 0) {
    ::shm_unlink(holder.shmName.c_str());
  }
  ::close(holder.fd);
  holder.fd = -1;
  holder.data = nullptr;
}

}  // namespace

std::vector<std::string> ListSharedObjects(SharedObjectKind kind) {
  std::vector<std::string> names;
#if defined(__linux__)
  // Linux keeps POSIX shared-memory objects as the files of /dev/shm, named without the '/'.
  const std::string prefix = Prefix().substr(1) + KindLetter(kind) + "-";
  DIR* dir = ::opendir("/dev/shm");
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string file = entry->d_name;
    std::string name;
    if (file.compare(0, prefix.size(), prefix) == 0 &&
        UnescapeName(file.substr(prefix.size()), &name)) {
      names.push_back(name);
    }
  }
  ::closedir(dir);
#else
  (void)kind;
#endif
  return names;
}

bool RemoveUnheldSharedObject(SharedObjectKind kind, const std::string& name) {
  const std::string shmName = ShmName(KindLetter(kind), name);
  // Under the creation lock, as an opener would find it: a holder keeps a shared lock on it.
  CreationLock lock;
  if (!lock.held()) return false;
  const int fd = ::shm_open(shmName.c_str(), O_RDWR | O_CLOEXEC, kObjectMode);
  if (fd < 0) return false;
  const bool removed = Flock(fd, LOCK_EX | LOCK_NB) == 0 && ::shm_unlink(shmName.c_str()) == 0;
  ::close(fd);
  return removed;
}

struct SharedMemory::Impl {
  Holder holder;
};

std::unique_ptr<SharedMemory> SharedMemory::OpenOrCreate(const std::string& name,
                                                         std::size_t size) {
  auto impl = std::make_unique<Impl>();
  if (!OpenHolder(ShmName('m', name), size, nullptr, impl->holder)) return nullptr;
  std::unique_ptr<SharedMemory> memory(new SharedMemory());
  memory->data_ = impl->holder.data;
  memory->size_ = size;
  memory->created_ = impl->holder.created;
  memory->handle_ = impl.get();
  memory->impl_ = std::move(impl);
  return memory;
}

SharedMemory::~SharedMemory() {
  if (impl_) CloseHolder(impl_->holder);
}

namespace {

using EventWord = std::atomic_ref<uint32_t>;
static_assert(EventWord::is_always_lock_free, "events need a lock-free word across processes");
static_assert(EventWord::required_alignment <= alignof(uint32_t));

}  // namespace

struct NamedEvent::Impl {
  Holder holder;
  uint32_t& word() const { return *static_cast<uint32_t*>(holder.data); }
};

std::unique_ptr<NamedEvent> NamedEvent::OpenOrCreate(const std::string& name) {
  auto impl = std::make_unique<Impl>();
  auto signal = [](void* data) { EventWord(*static_cast<uint32_t*>(data)).store(1); };
  if (!OpenHolder(ShmName('e', name), sizeof(uint32_t), signal, impl->holder)) return nullptr;
  std::unique_ptr<NamedEvent> event(new NamedEvent());
  event->impl_ = std::move(impl);
  return event;
}

std::unique_ptr<NamedEvent> NamedEvent::OpenExisting(const std::string& name) {
  auto impl = std::make_unique<Impl>();
  if (!OpenHolder(ShmName('e', name), sizeof(uint32_t), nullptr, impl->holder, false)) {
    return nullptr;
  }
  std::unique_ptr<NamedEvent> event(new NamedEvent());
  event->impl_ = std::move(impl);
  return event;
}

NamedEvent::~NamedEvent() {
  if (impl_) CloseHolder(impl_->holder);
}

bool NamedEvent::IsSignalled() const { return EventWord(impl_->word()).load() != 0; }

uint32_t* NamedEvent::StateWord() const { return &impl_->word(); }

bool NamedEvent::AllSignalled(const NamedEvent* const* events, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (events[i] == nullptr || !events[i]->IsSignalled()) return false;
  }
  return true;
}

bool NamedEvent::Set() {
  EventWord(impl_->word()).store(1);
  return true;
}

bool NamedEvent::Reset() {
  EventWord(impl_->word()).store(0);
  return true;
}

bool NamedEvent::TryReset() {
  uint32_t expected = 1;
  return EventWord(impl_->word()).compare_exchange_strong(expected, 0);
}

}  // namespace platform
