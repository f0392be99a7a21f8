// The POSIX part of the whole-file writer.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "whole_file_system.h"

namespace platform::whole_file_system {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxNameBytes = 255;

// A file's access list, as the system keeps it: a 4-byte version, then an entry of 8 bytes for
// each user and group it names (a 2-byte tag, 2 bytes of permissions, a 4-byte id), little-endian.
constexpr char kAccessList[] = "system.posix_acl_access";
constexpr std::size_t kListHeaderBytes = 4;
constexpr std::size_t kListEntryBytes = 8;
constexpr unsigned kOwningGroupTag = 0x04;
constexpr unsigned kMaskTag = 0x10;

// The list of the file at path; none where it has none or its file system keeps none.
int ReadAccessList(const fs::path& path, std::string* list) {
  list->clear();
  for (;;) {
    const ssize_t size = ::getxattr(path.c_str(), kAccessList, nullptr, 0);
    if (size < 0) return errno == ENODATA || errno == ENOTSUP ? 0 : errno;
    list->resize(static_cast<std::size_t>(size));
    const ssize_t read = ::getxattr(path.c_str(), kAccessList, list->data(), list->size());
    if (read >= 0) {
      list->resize(static_cast<std::size_t>(read));
      return 0;
    }
    if (errno != ERANGE) {  // ERANGE: the list grew between the two calls
      list->clear();
      return errno;
    }
  }
}

unsigned Little16(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned>(static_cast<uint8_t>(bytes[at])) |
         static_cast<unsigned>(static_cast<uint8_t>(bytes[at + 1])) << 8;
}

// The group bits of a mode that give the owning group no more than the list gave it: its own
// entry within the mask. (With a list, the group bits of the file's mode are the mask, the most
// that any user or group the list names may have; without the list they are the owning group's.)
mode_t OwningGroupBits(const std::string& list) {
  unsigned owning = 0;
  unsigned mask = 07;
  for (std::size_t at = kListHeaderBytes; at + kListEntryBytes <= list.size();
       at += kListEntryBytes) {
    const unsigned tag = Little16(list, at);
    const unsigned permissions = Little16(list, at + 2) & 07;
    if (tag == kOwningGroupTag) owning = permissions;
    if (tag == kMaskTag) mask = permissions;
  }
  return static_cast<mode_t>((owning & mask) << 3);
}

}  // namespace

int Inspect(const fs::path& path, OldFile* old) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  old->exists = true;
  old->regular = S_ISREG(st.st_mode);
  old->anyoneMayWrite = (st.st_mode & 0222) != 0;
  old->mode = st.st_mode & 07777;
  old->owner = st.st_uid;
  old->group = st.st_gid;
  return old->regular ? ReadAccessList(path, &old->accessList) : 0;
}

int MayWrite(const fs::path& path) { return ::access(path.c_str(), W_OK) == 0 ? 0 : errno; }

int OpenNew(const fs::path& path, int* fd, bool ownerOnly) {
  *fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666);
  return *fd >= 0 ? 0 : errno;
}

int OpenExisting(const fs::path& path, int* fd) {
  *fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return *fd >= 0 ? 0 : errno;
}

// The path names the file the links led to; one put in its place since is not followed.
int OpenForUpdate(const fs::path& path, int* fd) {
  *fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (*fd < 0) return errno;
  struct stat st {};
  const int code = ::fstat(*fd, &st) != 0 ? errno : (S_ISREG(st.st_mode) ? 0 : EINVAL);
  if (code != 0) {
    ::close(*fd);
    *fd = -1;
  }
  return code;
}

int ReadAll(int fd, std::string* content) {
  content->clear();
  char chunk[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, chunk, sizeof chunk, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    content->append(chunk, static_cast<std::size_t>(n));
    at += n;
  }
}

int Rewind(int fd) { return ::lseek(fd, 0, SEEK_SET) == 0 ? 0 : errno; }

int WriteSome(int fd, const char* data, std::size_t size, std::size_t* written) {
  const ssize_t n = ::write(fd, data, size);
  if (n < 0) return errno;
  if (n == 0) return ENOSPC;
  *written = static_cast<std::size_t>(n);
  return 0;
}

// Only a privileged user may give a file away; any user may give a file of their own a group they
// belong to. So a member of the old file's group who may write it, but does not own it, gets a new
// file of their own in that group (EPERM tells the writer the owner stayed behind).
int KeepOwner(int fd, const OldFile& old) {
  struct stat made {};
  if (::fstat(fd, &made) != 0) return errno;
  const auto uid = static_cast<uid_t>(old.owner);
  const auto gid = static_cast<gid_t>(old.group);
  if (made.st_uid == uid && made.st_gid == gid) return 0;
  if (::fchown(fd, uid, gid) == 0) return 0;
  if (errno != EPERM) return errno;
  if (made.st_gid != gid && ::fchown(fd, static_cast<uid_t>(-1), gid) != 0 && errno != EPERM) {
    return errno;
  }
  return EPERM;
}

int Truncate(int fd, std::size_t size) {
  return ::ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

// The access list goes with the permissions: a file given only the permission bits of a file
// with a list would give the list's mask to the owning group.
int KeepMode(int fd, const fs::path&, const OldFile& old) {
  const auto mode = static_cast<mode_t>(old.mode);
  if (::fchmod(fd, mode) != 0) return errno;
  if (old.accessList.empty()) {
    // A list the new file took from its folder's default list goes with it: the old file had
    // none, and the users and groups named there could not open it.
    if (::fremovexattr(fd, kAccessList) != 0 && errno != ENODATA && errno != ENOTSUP) return errno;
    return 0;
  }
  if (::fsetxattr(fd, kAccessList, old.accessList.data(), old.accessList.size(), 0) == 0) {
    return 0;
  }
  // A file system that keeps no lists, or refuses this one: the owning group gets what its own
  // entry gave it, and the users and groups the list named get what others get.
  ::fremovexattr(fd, kAccessList);
  const mode_t narrowed = (mode & ~mode_t{070}) | OwningGroupBits(old.accessList);
  return ::fchmod(fd, narrowed) == 0 ? 0 : errno;
}

int SyncFile(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

int CheckSize(int fd, std::size_t expected) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  return static_cast<std::size_t>(st.st_size) == expected ? 0 : EIO;
}

int CloseFile(int fd) { return ::close(fd) == 0 ? 0 : errno; }

void RemoveFile(const fs::path& path) { ::unlink(path.c_str()); }

int RenameOver(const fs::path& from, const fs::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// A failure here changes nothing the user could act on: the new file is in place.
void SyncFolder(const fs::path& folder) {
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

int ProcessId() { return static_cast<int>(::getpid()); }

bool PathFits(const fs::path& path) { return path.filename().native().size() <= kMaxNameBytes; }

}  // namespace platform::whole_file_system
