// For tests of files another user owns and a group shares (POSIX): a part of a test run as an
// unprivileged member of that group, in a child process, as a crew member saves into a simulator
// folder the installer's account owns; or as that owner, who is not in the group. Arranging it
// needs root (who alone may give files away and become another user); elsewhere, or where root
// lacks those privileges, it cannot be arranged.
#pragma once

#ifndef _WIN32

#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::test {

inline constexpr uid_t kFileOwner = 4321;    // owns the shared files and folders
inline constexpr gid_t kSharedGroup = 4322;  // their group
inline constexpr uid_t kMember = 4323;       // a member of that group, who saves
inline constexpr gid_t kMemberGroup = 4323;  // the member's own group
inline constexpr gid_t kOwnerGroup = 4324;   // kFileOwner's own group: not kSharedGroup

// Whether this process can arrange it at all.
inline bool CanActAsGroupMember() { return ::geteuid() == 0; }

// Gives the file or folder (not a link's target) to kFileOwner and kSharedGroup with the mode.
inline bool ShareWithGroup(const std::filesystem::path& path, mode_t mode) {
  return ::lchown(path.c_str(), kFileOwner, kSharedGroup) == 0 && ::chmod(path.c_str(), mode) == 0;
}

// The owner and group of a file, links followed.
struct FileOwner {
  uid_t user = 0;
  gid_t group = 0;
  bool operator==(const FileOwner&) const = default;
};
inline FileOwner OwnerOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {static_cast<uid_t>(-1), static_cast<gid_t>(-1)};
  return {st.st_uid, st.st_gid};
}

// Runs `work` in a child process as `user` in `groups` (the first its primary group), with no
// privilege left. Answers what `work` answered (empty when all went well, else what failed), or
// nothing when the child could not become that user or cannot reach `folder`.
inline std::optional<std::string> RunAs(uid_t user, const std::vector<gid_t>& groups,
                                        const std::filesystem::path& folder,
                                        const std::function<std::string()>& work) {
  int pipe[2];
  if (::pipe(pipe) != 0) return std::string("no pipe: ") + std::strerror(errno);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipe[0]);
    ::close(pipe[1]);
    return std::string("no child process: ") + std::strerror(errno);
  }
  if (child == 0) {
    ::close(pipe[0]);
    std::string answer = "\1";  // could not become that user
    if (!groups.empty() && ::setgroups(groups.size(), groups.data()) == 0 &&
        ::setgid(groups.front()) == 0 && ::setuid(user) == 0 && ::setuid(0) != 0 &&
        ::access(folder.c_str(), W_OK | X_OK) == 0) {
      try {
        answer = work();
      } catch (const std::exception& e) {
        answer = std::string("threw: ") + e.what();
      }
    }
    const char* at = answer.data();
    for (std::size_t left = answer.size(); left > 0;) {
      const ssize_t n = ::write(pipe[1], at, left);
      if (n <= 0) break;
      at += n;
      left -= static_cast<std::size_t>(n);
    }
    ::_exit(0);  // nothing of the test program's own ending runs in the child
  }
  ::close(pipe[1]);
  std::string answer;
  char chunk[256];
  for (ssize_t n; (n = ::read(pipe[0], chunk, sizeof chunk)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    answer.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(pipe[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::string("the child process died");
  if (answer == "\1") return std::nullopt;
  return answer;
}

// `work` as kMember, in kMemberGroup and kSharedGroup.
inline std::optional<std::string> RunAsGroupMember(const std::filesystem::path& folder,
                                                   const std::function<std::string()>& work) {
  return RunAs(kMember, {kMemberGroup, kSharedGroup}, folder, work);
}

// `work` as kFileOwner, in kOwnerGroup only.
inline std::optional<std::string> RunAsFileOwner(const std::filesystem::path& folder,
                                                 const std::function<std::string()>& work) {
  return RunAs(kFileOwner, {kOwnerGroup}, folder, work);
}

}  // namespace platform::test

#endif
