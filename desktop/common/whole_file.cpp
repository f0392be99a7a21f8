#include "common/whole_file.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <string>
#include <utility>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vk {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinkHops = 40;
constexpr int kMaxTemporaryNames = 100;

WholeFileFaultHook& Hook() {
  static WholeFileFaultHook hook;
  return hook;
}

int InjectedFault(WholeFileStep step) { return Hook() ? Hook()(step) : 0; }

// One step: the injected fault if there is one, else what run answers (0 or an errno).
template <typename Run>
int Step(WholeFileStep step, Run&& run) {
  const int injected = InjectedFault(step);
  return injected != 0 ? injected : run();
}

// What the writer needs to know of the file it replaces.
struct OldFile {
  bool exists = false;
  bool regular = false;
  bool anyoneMayWrite = false;
#ifdef _WIN32
  DWORD attributes = 0;
#else
  struct stat st {};
#endif
};

// The operating system's part, one small function a call: each answers 0 or an errno.
#ifdef _WIN32

// A Windows error as the errno the programs' messages are built from.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    default:
      return EIO;
  }
}

// The attributes a replacement takes over; the read-only one is refused before.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// A missing file is no error: old->exists stays false.
int Inspect(const fs::path& path, OldFile* old) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const int code = ErrnoOf(::GetLastError());
    return code == ENOENT ? 0 : code;
  }
  old->exists = true;
  old->regular = (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
  old->anyoneMayWrite = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
  old->attributes = attributes;
  return 0;
}

int MayWrite(const fs::path& path) { return ::_waccess(path.c_str(), 2) == 0 ? 0 : errno; }

int OpenNew(const fs::path& path, int* fd) {
  *fd = ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
  return *fd >= 0 ? 0 : errno;
}

int OpenExisting(const fs::path& path, int* fd) {
  *fd = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  return *fd >= 0 ? 0 : errno;
}

int WriteSome(int fd, const char* data, std::size_t size, std::size_t* written) {
  constexpr std::size_t kMaxChunk = 1u << 30;
  const int n = ::_write(fd, data, static_cast<unsigned>(size < kMaxChunk ? size : kMaxChunk));
  if (n < 0) return errno;
  if (n == 0) return ENOSPC;
  *written = static_cast<std::size_t>(n);
  return 0;
}

// Windows files carry no owner that the program could hand on.
int KeepOwner(int, const OldFile&) { return 0; }

int KeepMode(int, const fs::path& path, const OldFile& old) {
  const DWORD kept = old.attributes & kKeptAttributes;
  return ::SetFileAttributesW(path.c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL)
             ? 0
             : ErrnoOf(::GetLastError());
}

int SyncFile(int fd) { return ::_commit(fd) == 0 ? 0 : errno; }

int CheckSize(int fd, std::size_t expected) {
  struct _stat64 st {};
  if (::_fstat64(fd, &st) != 0) return errno;
  return static_cast<unsigned long long>(st.st_size) == expected ? 0 : EIO;
}

int CloseFile(int fd) { return ::_close(fd) == 0 ? 0 : errno; }

void RemoveFile(const fs::path& path) { ::DeleteFileW(path.c_str()); }

// Replaces the old file in one step; the new name reaches the disk before the call returns.
int RenameOver(const fs::path& from, const fs::path& to) {
  return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : ErrnoOf(::GetLastError());
}

void SyncFolder(const fs::path&) {}  // MOVEFILE_WRITE_THROUGH did it

int ProcessId() { return ::_getpid(); }

#else  // POSIX

int Inspect(const fs::path& path, OldFile* old) {
  if (::stat(path.c_str(), &old->st) != 0) return errno == ENOENT ? 0 : errno;
  old->exists = true;
  old->regular = S_ISREG(old->st.st_mode);
  old->anyoneMayWrite = (old->st.st_mode & 0222) != 0;
  return 0;
}

int MayWrite(const fs::path& path) { return ::access(path.c_str(), W_OK) == 0 ? 0 : errno; }

int OpenNew(const fs::path& path, int* fd) {
  *fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  return *fd >= 0 ? 0 : errno;
}

int OpenExisting(const fs::path& path, int* fd) {
  *fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return *fd >= 0 ? 0 : errno;
}

int WriteSome(int fd, const char* data, std::size_t size, std::size_t* written) {
  const ssize_t n = ::write(fd, data, size);
  if (n < 0) return errno;
  if (n == 0) return ENOSPC;
  *written = static_cast<std::size_t>(n);
  return 0;
}

int KeepOwner(int fd, const OldFile& old) {
  struct stat made {};
  if (::fstat(fd, &made) != 0) return errno;
  if ((made.st_uid != old.st.st_uid || made.st_gid != old.st.st_gid) &&
      ::fchown(fd, old.st.st_uid, old.st.st_gid) != 0) {
    return errno;
  }
  return 0;
}

int KeepMode(int fd, const fs::path&, const OldFile& old) {
  return ::fchmod(fd, old.st.st_mode & 07777) == 0 ? 0 : errno;
}

int SyncFile(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int CheckSize(int fd, std::size_t expected) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  return static_cast<std::size_t>(st.st_size) == expected ? 0 : EIO;
}

int CloseFile(int fd) { return ::close(fd) == 0 ? 0 : errno; }

void RemoveFile(const fs::path& path) { ::unlink(path.c_str()); }

// Replaces the old file in one step.
int RenameOver(const fs::path& from, const fs::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// The rename itself reaches the disk with the folder. A failure here changes nothing the user
// could act on: the new file is in place.
void SyncFolder(const fs::path& folder) {
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

int ProcessId() { return static_cast<int>(::getpid()); }

#endif

// The file a path finally names: symbolic links are followed one at a time (a relative one from
// its own folder), so that a link to a file that does not exist yet names that file.
bool FollowLinks(const fs::path& path, fs::path* target) {
  fs::path current = path;
  for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(current, ec))) {
      *target = current;
      return true;
    }
    fs::path next = fs::read_symlink(current, ec);
    if (ec) return false;
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return false;
}

// A name beside the target that no other writer picks: a dot, the target's name, this process
// and a count.
fs::path TemporaryName(const fs::path& target) {
  static std::atomic<unsigned> count{0};
  fs::path name = fs::path(".") += target.filename();
  std::string tail = ".";  // appended piece by piece: gcc 12 warns on "." + std::to_string(...)
  tail += std::to_string(ProcessId());
  tail += '-';
  tail += std::to_string(++count);
  tail += ".tmp";
  name += tail;
  const fs::path folder = target.parent_path();
  return folder.empty() ? name : folder / name;
}

// Completes failure with what went wrong and hands it to the caller; always false.
bool Fail(WholeFileError& failure, WholeFileFault fault, int code, WholeFileError* error) {
  failure.fault = fault;
  failure.code = code;
  if (error != nullptr) *error = failure;
  return false;
}

}  // namespace

void SetWholeFileFaultHookForTesting(WholeFileFaultHook hook) { Hook() = std::move(hook); }

bool WriteFileWhole(const fs::path& path, std::string_view bytes, WholeFileError* error) {
  WholeFileError failure;
  auto fail = [&](WholeFileFault fault, int code) { return Fail(failure, fault, code, error); };
  if (!FollowLinks(path, &failure.target)) {
    failure.target = path;
    return fail(WholeFileFault::kLinkLoop, 0);
  }
  const fs::path& target = failure.target;

  OldFile old;
  if (const int code = Inspect(target, &old)) return fail(WholeFileFault::kTargetUnreachable, code);
  if (old.exists) {
    if (!old.regular) return fail(WholeFileFault::kNotRegularFile, 0);
    if (!old.anyoneMayWrite) return fail(WholeFileFault::kReadOnly, 0);
    if (const int code = Step(WholeFileStep::kCheckTarget, [&] { return MayWrite(target); })) {
      return fail(WholeFileFault::kNotWritable, code);
    }
  }

  int fd = -1;
  for (int attempt = 1; fd < 0; ++attempt) {
    failure.temporary = TemporaryName(target);
    const int code = Step(WholeFileStep::kCreate, [&] { return OpenNew(failure.temporary, &fd); });
    if (code != 0 && (code != EEXIST || attempt == kMaxTemporaryNames)) {
      return fail(WholeFileFault::kCannotCreate, code);
    }
  }
  // From here on a failure removes the temporary file; the old file has not been touched.
  auto abandon = [&](WholeFileFault fault, int code) {
    if (fd >= 0) CloseFile(fd);
    RemoveFile(failure.temporary);
    return fail(fault, code);
  };

  for (std::size_t done = 0; done < bytes.size();) {
    std::size_t written = 0;
    const int code = Step(WholeFileStep::kWrite, [&] {
      return WriteSome(fd, bytes.data() + done, bytes.size() - done, &written);
    });
    if (code == EINTR) continue;
    if (code != 0) return abandon(WholeFileFault::kWriteFailed, code);
    done += written;
  }
  if (old.exists) {
    if (const int code = Step(WholeFileStep::kKeepOwner, [&] { return KeepOwner(fd, old); })) {
      return abandon(WholeFileFault::kCannotKeepOwner, code);
    }
    if (const int code =
            Step(WholeFileStep::kKeepMode, [&] { return KeepMode(fd, failure.temporary, old); })) {
      return abandon(WholeFileFault::kCannotKeepMode, code);
    }
  }
  // The content reaches the disk before the rename, so that the rename never puts a file in
  // place whose content the disk lacks; and the disk holds all of it.
  if (const int code = Step(WholeFileStep::kFlush, [&] { return SyncFile(fd); })) {
    return abandon(WholeFileFault::kFlushFailed, code);
  }
  if (const int code =
          Step(WholeFileStep::kCheckSize, [&] { return CheckSize(fd, bytes.size()); })) {
    return abandon(WholeFileFault::kCutShort, code);
  }
  // Closed even when a fault is injected here; after a failed close the descriptor is in an
  // unknown state and is not closed again.
  int closeCode = CloseFile(fd);
  fd = -1;
  if (closeCode == 0) closeCode = InjectedFault(WholeFileStep::kClose);
  if (closeCode != 0) return abandon(WholeFileFault::kCloseFailed, closeCode);

  if (const int code =
          Step(WholeFileStep::kRename, [&] { return RenameOver(failure.temporary, target); })) {
    return abandon(WholeFileFault::kCannotReplace, code);
  }
  SyncFolder(target.parent_path());
  return true;
}

bool IsReadOnlyFile(const fs::path& path) {
  OldFile old;
  if (Inspect(path, &old) != 0 || !old.exists || !old.anyoneMayWrite) return true;
  return MayWrite(path) != 0;
}

bool KeepAttributes(const fs::path& oldPath, const fs::path& newPath, WholeFileError* error) {
  WholeFileError failure;
  failure.target = oldPath;
  auto fail = [&](WholeFileFault fault, int code) { return Fail(failure, fault, code, error); };
  OldFile old;
  if (const int code = Inspect(oldPath, &old); code != 0 || !old.exists) {
    return fail(WholeFileFault::kCannotReadAttributes, code != 0 ? code : ENOENT);
  }
  int fd = -1;
  if (const int code = OpenExisting(newPath, &fd)) {
    return fail(WholeFileFault::kCannotReadAttributes, code);
  }
  WholeFileFault fault = WholeFileFault::kNone;
  int code = Step(WholeFileStep::kKeepOwner, [&] { return KeepOwner(fd, old); });
  if (code != 0) {
    fault = WholeFileFault::kCannotKeepOwner;
  } else if ((code = Step(WholeFileStep::kKeepMode, [&] { return KeepMode(fd, newPath, old); }))) {
    fault = WholeFileFault::kCannotKeepMode;
  }
  CloseFile(fd);
  return fault == WholeFileFault::kNone || fail(fault, code);
}

}  // namespace vk
