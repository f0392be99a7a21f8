// The Win32 part of the whole-file writer, over the C runtime's descriptors and the system's
// wide-character calls.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <climits>

#include "whole_file_system.h"
#include "windows_api.h"

namespace platform::whole_file_system {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxNameChars = 255;
// MAX_PATH less its terminating null: the longest path the calls without the long-path prefix
// take, as the simulator's own.
constexpr std::size_t kMaxPathChars = 259;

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

}  // namespace

int Inspect(const fs::path& path, OldFile* old) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const int code = ErrnoOf(::GetLastError());
    return code == ENOENT ? 0 : code;
  }
  old->exists = true;
  old->regular = (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
  old->anyoneMayWrite = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
  old->attributes = static_cast<uint32_t>(attributes);
  // Its names (hard links on NTFS), as far as the system tells them; one where it does not.
  const HANDLE file =
      ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(file, &information) && information.nNumberOfLinks > 1) {
      old->links = information.nNumberOfLinks;
    }
    ::CloseHandle(file);
  }
  return 0;
}

// Windows files carry no POSIX access list: their access is the security they take from their
// folder (OpenNew).
int ReadAccessList(const fs::path&, OldFile*) { return 0; }

int MayWrite(const fs::path& path) { return ::_waccess(path.c_str(), 2) == 0 ? 0 : errno; }

int OpenNew(const fs::path& path, int* fd, bool) {
  *fd = ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
  return *fd >= 0 ? 0 : errno;
}

int OpenExisting(const fs::path& path, int* fd) {
  *fd = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  return *fd >= 0 ? 0 : errno;
}

int OpenForUpdate(const fs::path& path, int* fd) {
  *fd = ::_wopen(path.c_str(), _O_RDWR | _O_BINARY | _O_NOINHERIT);
  return *fd >= 0 ? 0 : errno;
}

int ReadAll(int fd, std::string* content) {
  content->clear();
  if (::_lseeki64(fd, 0, SEEK_SET) != 0) return errno;
  char chunk[65536];
  for (;;) {
    const int n = ::_read(fd, chunk, sizeof chunk);
    if (n < 0) return errno;
    if (n == 0) return 0;
    content->append(chunk, static_cast<std::size_t>(n));
  }
}

int Rewind(int fd) { return ::_lseeki64(fd, 0, SEEK_SET) == 0 ? 0 : errno; }

// _chsize, as every version of the C runtime the simulator's systems carry has it, takes sizes
// below 2 GiB.
int Truncate(int fd, std::size_t size) {
  if (size > static_cast<std::size_t>(LONG_MAX)) return EFBIG;
  return ::_chsize(fd, static_cast<long>(size)) == 0 ? 0 : errno;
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

int KeepAccessList(int, const OldFile&) { return 0; }

int DropAccessList(int) { return 0; }

int KeepMode(int, const fs::path& path, const OldFile& old, bool) {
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

// The new name reaches the disk before the call returns.
int RenameOver(const fs::path& from, const fs::path& to) {
  return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : ErrnoOf(::GetLastError());
}

void SyncFolder(const fs::path&) {}  // MOVEFILE_WRITE_THROUGH did it

int ProcessId() { return ::_getpid(); }

bool PathFits(const fs::path& path) {
  return path.filename().native().size() <= kMaxNameChars && path.native().size() <= kMaxPathChars;
}

}  // namespace platform::whole_file_system
