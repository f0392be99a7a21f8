// For tests of the writers that keep a file's POSIX access list: lists made and read through the
// extended attribute the system keeps them in, so that no library or command is needed.
#pragma once

#ifndef _WIN32

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::test {

struct AccessEntry {
  enum Tag : unsigned {
    kOwner = 0x01,
    kUser = 0x02,
    kOwningGroup = 0x04,
    kGroup = 0x08,
    kMask = 0x10,
    kOthers = 0x20,
  };
  Tag tag;
  unsigned permissions;       // 4 read, 2 write, 1 execute
  uint32_t id = 0xffffffffu;  // the named user's or group's
};

// The list's bytes as the system keeps them, the entries in the order it asks for.
inline std::string AccessListBytes(std::vector<AccessEntry> entries) {
  std::sort(entries.begin(), entries.end(), [](const AccessEntry& a, const AccessEntry& b) {
    return a.tag != b.tag ? a.tag < b.tag : a.id < b.id;
  });
  std::string bytes;
  auto put = [&bytes](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  };
  put(2, 4);  // the version
  for (const AccessEntry& e : entries) {
    put(e.tag, 2);
    put(e.permissions, 2);
    put(e.id, 4);
  }
  return bytes;
}

// A private file that one other user and one other group may read, and the owning group may not
// open: its mode shows 0640, the mask in the group bits.
inline std::string PrivateReadByOthersNamed() {
  return AccessListBytes({{AccessEntry::kOwner, 6},
                          {AccessEntry::kUser, 4, 4321},
                          {AccessEntry::kOwningGroup, 0},
                          {AccessEntry::kGroup, 4, 4322},
                          {AccessEntry::kMask, 4},
                          {AccessEntry::kOthers, 0}});
}

inline constexpr char kAccessListName[] = "system.posix_acl_access";
inline constexpr char kDefaultListName[] = "system.posix_acl_default";

// Puts the list on the file (or, as the default list, on the folder); 0 or the errno, ENOTSUP
// where the file system keeps no lists.
inline int PutAccessList(const std::filesystem::path& path, const std::string& list,
                         const char* name = kAccessListName) {
  return ::setxattr(path.c_str(), name, list.data(), list.size(), 0) == 0 ? 0 : errno;
}

// The file's list, empty where it has none.
inline std::string AccessListOf(const std::filesystem::path& path) {
  char bytes[1024];
  const ssize_t size = ::getxattr(path.c_str(), kAccessListName, bytes, sizeof bytes);
  return size > 0 ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

inline unsigned PermissionBitsOf(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0xffffu;
}

// Whether a user in `groups` may open the file for reading, by the system's rules for its
// permission bits and access list: the owner by its entry; a user the list names by that entry
// within the mask; a member of the owning group or of a group the list names by any such entry
// within the mask, and by none of the others' when one matches; everybody else by others' entry.
// For tests that cannot become that user and try.
inline bool ListLetsRead(const std::filesystem::path& path, uid_t user,
                         const std::vector<gid_t>& groups) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  if (user == 0) return true;
  auto inGroup = [&groups](gid_t group) {
    return std::find(groups.begin(), groups.end(), group) != groups.end();
  };
  const std::string list = AccessListOf(path);
  if (list.empty()) {
    if (user == st.st_uid) return (st.st_mode & 0400) != 0;
    if (inGroup(st.st_gid)) return (st.st_mode & 040) != 0;
    return (st.st_mode & 04) != 0;
  }
  auto at16 = [&list](std::size_t at) {
    return static_cast<unsigned>(static_cast<uint8_t>(list[at])) |
           static_cast<unsigned>(static_cast<uint8_t>(list[at + 1])) << 8;
  };
  unsigned mask = 07;
  for (std::size_t at = 4; at + 8 <= list.size(); at += 8) {
    if (at16(at) == AccessEntry::kMask) mask = at16(at + 2);
  }
  bool groupMatched = false, groupReads = false;
  unsigned others = 0;
  for (std::size_t at = 4; at + 8 <= list.size(); at += 8) {
    const unsigned tag = at16(at);
    const unsigned permissions = at16(at + 2);
    const uint32_t id = static_cast<uint32_t>(at16(at + 4)) | static_cast<uint32_t>(at16(at + 6))
                                                                  << 16;
    if (tag == AccessEntry::kOwner && user == st.st_uid) return (permissions & 4) != 0;
    if (tag == AccessEntry::kUser && user == id && user != st.st_uid) {
      return (permissions & mask & 4) != 0;
    }
    const bool matches = (tag == AccessEntry::kOwningGroup && inGroup(st.st_gid)) ||
                         (tag == AccessEntry::kGroup && inGroup(id));
    if (matches) {
      groupMatched = true;
      groupReads = groupReads || (permissions & mask & 4) != 0;
    }
    if (tag == AccessEntry::kOthers) others = permissions;
  }
  if (groupMatched) return groupReads;
  return (others & 4) != 0;
}

}  // namespace platform::test

#endif
