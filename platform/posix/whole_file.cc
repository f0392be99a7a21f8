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
// the owner, each user and group it names, the owning group, the mask and others (a 2-byte tag,
// 2 bytes of permissions, a 4-byte id), little-endian.
constexpr char kAccessList[] = "system.posix_acl_access";
constexpr std::size_t kListHeaderBytes = 4;
constexpr std::size_t kListEntryBytes = 8;
constexpr unsigned kOwnerTag = 0x01;
constexpr unsigned kNamedUserTag = 0x02;
constexpr unsigned kOwningGroupTag = 0x04;
constexpr unsigned kNamedGroupTag = 0x08;
constexpr unsigned kMaskTag = 0x10;
constexpr unsigned kOthersTag = 0x20;

unsigned Little16(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned>(static_cast<uint8_t>(bytes[at])) |
         static_cast<unsigned>(static_cast<uint8_t>(bytes[at + 1])) << 8;
}

// Permission bits that give nobody more than the list gave, for a file that cannot take the list.
// Without it, a user the list names gets the group bits when in the owning group and others'
// bits when not, and a member of a group the list names, in no other group of the file, gets
// others' bits: so the group bits are the owning group's entry within the mask and no more than
// any named user's, and others' bits their own entry and no more than any named user's or
// group's. The owner keeps its entry; the set-id and sticky bits stay.
mode_t NarrowedMode(const std::string& list, mode_t mode) {
  unsigned owner = 0, owning = 0, others = 0, mask = 07;
  unsigned namedUsers = 07, namedGroups = 07;  // what every such entry gave
  for (std::size_t at = kListHeaderBytes; at + kListEntryBytes <= list.size();
       at += kListEntryBytes) {
    const unsigned permissions = Little16(list, at + 2) & 07;
    switch (Little16(list, at)) {
      case kOwnerTag:
        owner = permissions;
        break;
      case kNamedUserTag:
        namedUsers &= permissions;
        break;
      case kOwningGroupTag:
        owning = permissions;
        break;
      case kNamedGroupTag:
        namedGroups &= permissions;
        break;
      case kMaskTag:
        mask = permissions;
        break;
      case kOthersTag:
        others = permissions;
        break;
      default:
        break;
    }
  }
  namedUsers &= mask;
  namedGroups &= mask;
  const unsigned group = owning & mask & namedUsers;
  const unsigned other = others & namedUsers & namedGroups;
  return (mode & 07000) | static_cast<mode_t>(owner << 6 | group << 3 | other);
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
  old->links = st.st_nlink;
  return 0;
}

int ReadAccessList(const fs::path& path, OldFile* old) {
  std::string& list = old->accessList;
  list.clear();
  for (;;) {
    const ssize_t size = ::getxattr(path.c_str(), kAccessList, nullptr, 0);
    // None: the permission bits say all.
    if (size < 0) return errno == ENODATA || errno == ENOTSUP ? 0 : errno;
    list.resize(static_cast<std::size_t>(size));
    const ssize_t read = ::getxattr(path.c_str(), kAccessList, list.data(), list.size());
    if (read >= 0) {
      list.resize(static_cast<std::size_t>(read));
      return 0;
    }
    if (errno != ERANGE) {  // ERANGE: the list grew between the two calls
      list.clear();
      return errno;
    }
  }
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

int KeepAccessList(int fd, const OldFile& old) {
  if (old.accessList.empty()) return DropAccessList(fd);
  return ::fsetxattr(fd, kAccessList, old.accessList.data(), old.accessList.size(), 0) == 0 ? 0
                                                                                            : errno;
}

int DropAccessList(int fd) {
  return ::fremovexattr(fd, kAccessList) == 0 || errno == ENODATA || errno == ENOTSUP ? 0 : errno;
}

// With the old file's list in place, the permission bits already are its (the mask in the group
// bits): they are given again from the list itself, not from the mode read before, so that they
// never widen the mask; only the set-id and sticky bits are new.
int KeepMode(int fd, const fs::path&, const OldFile& old, bool listKept) {
  auto mode = static_cast<mode_t>(old.mode);
  if (!old.accessList.empty()) {
    if (listKept) {
      struct stat st {};
      if (::fstat(fd, &st) != 0) return errno;
      mode = (st.st_mode & 0777) | (mode & 07000);
    } else {
      mode = NarrowedMode(old.accessList, mode);
    }
  }
  return ::fchmod(fd, mode) == 0 ? 0 : errno;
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
