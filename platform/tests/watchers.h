// For tests of the writers that keep a file private from the users its access list refuses: other
// users of the machine who look at every file in a folder while a file in it is written, and the
// lists that let some of them in and keep others out (POSIX).
#pragma once

#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "access_list.h"
#include "group_member.h"

namespace platform::test {

// A user of the machine who may look into a folder while a file in it is written.
struct Watcher {
  const char* who;
  uid_t user;
  std::vector<gid_t> groups;
};

// The users and groups RefusingList and FolderList name.
inline constexpr uid_t kNamedReader = 4321;
inline constexpr gid_t kNamedReadersGroup = 4322;
inline constexpr uid_t kRefusedUser = 4328;
inline constexpr gid_t kRefusedGroup = 4330;
inline constexpr uid_t kFolderListUser = 4326;

// One of each kind a file's list may let in or keep out: a user and a member of a group the list
// lets read, a member of the file's owning group (refused by the list), a user the list refuses
// by name, a member of a group it refuses, a user only the folder's list names, anybody else.
inline std::vector<Watcher> Watchers() {
  return {
      {"a user the list lets read", kNamedReader, {4324}},
      {"a member of a group the list lets read", 4323, {4323, kNamedReadersGroup}},
      {"a member of the owning group", 4325, {::getegid()}},
      {"a user the folder's list names", kFolderListUser, {kFolderListUser}},
      {"a user the list refuses", kRefusedUser, {kRefusedUser}},
      {"a member of a group the list refuses", 4329, {kRefusedGroup}},
      {"anybody else", 4327, {4327}},
  };
}

// A private file's list (shown as 0640: the mask in the group bits) that lets one user and one
// group read it, and refuses the owning group, one user and one group by name.
inline std::string RefusingList() {
  return AccessListBytes({{AccessEntry::kOwner, 6},
                          {AccessEntry::kUser, 4, kNamedReader},
                          {AccessEntry::kUser, 0, kRefusedUser},
                          {AccessEntry::kOwningGroup, 0},
                          {AccessEntry::kGroup, 4, kNamedReadersGroup},
                          {AccessEntry::kGroup, 0, kRefusedGroup},
                          {AccessEntry::kMask, 4},
                          {AccessEntry::kOthers, 0}});
}

// A folder's default list that gives new files to a user the file's list does not name and to
// the group it refuses.
inline std::string FolderList() {
  return AccessListBytes({{AccessEntry::kOwner, 7},
                          {AccessEntry::kUser, 6, kFolderListUser},
                          {AccessEntry::kOwningGroup, 0},
                          {AccessEntry::kGroup, 6, kRefusedGroup},
                          {AccessEntry::kMask, 6},
                          {AccessEntry::kOthers, 0}});
}

// What decides who may open the files: their names, owners, permission bits and access lists.
// Where it is as at the last look, the watchers need not look again.
inline std::string AccessState(const std::vector<std::filesystem::path>& files) {
  std::string state;
  for (const std::filesystem::path& file : files) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) continue;
    state += file.string() + '|' + std::to_string(st.st_uid) + '|' + std::to_string(st.st_gid) +
             '|' + std::to_string(st.st_mode) + '|' + AccessListOf(file) + '\n';
  }
  return state;
}

// The names of those of `files` the watcher may open for reading: where the test runs as root, by
// opening each as that user, in a child process (the watcher needs to be let into `folder`);
// elsewhere by the system's rules for the files' permission bits and access lists.
inline std::set<std::string> OpenedBy(const Watcher& watcher,
                                      const std::vector<std::filesystem::path>& files,
                                      const std::filesystem::path& folder) {
  std::set<std::string> opened;
  if (CanActAsGroupMember()) {
    const std::optional<std::string> answer = RunAs(watcher.user, watcher.groups, folder, [&files] {
      std::string names;
      for (const std::filesystem::path& file : files) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ::close(fd);
        names += file.filename().string() + "\n";
      }
      return names;
    });
    if (answer) {
      for (std::size_t at = 0, end; (end = answer->find('\n', at)) != std::string::npos;
           at = end + 1) {
        opened.insert(answer->substr(at, end - at));
      }
      return opened;
    }
  }
  for (const std::filesystem::path& file : files) {
    if (ListLetsRead(file, watcher.user, watcher.groups)) opened.insert(file.filename().string());
  }
  return opened;
}

}  // namespace platform::test

#endif
