#include "whole_file.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "messages.h"

#ifdef _WIN32
#include <io.h>

#include <cstdio>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace loadsheet {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinkHops = 40;

WriteFaultHook& Hook() {
  static WriteFaultHook hook;
  return hook;
}

int InjectedFault(WriteStep step) { return Hook() ? Hook()(step) : 0; }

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

// A name beside the target that no other writer picks: dot, the target's name, this process and
// a count.
std::string TemporaryName(const fs::path& target, int process) {
  static std::atomic<unsigned> count{0};
  fs::path folder = target.parent_path();
  std::string name = std::string(".") + target.filename().string() + ".tmp" +
                     std::to_string(process) + "-" + std::to_string(count++);
  return (folder.empty() ? fs::path(name) : folder / name).string();
}

}  // namespace

void SetWriteFaultHookForTesting(WriteFaultHook hook) { Hook() = std::move(hook); }

#ifndef _WIN32

bool WriteFileWhole(const std::string& path, std::string_view bytes, std::string* error) {
  auto fail = [&](MessageKey key, const std::string& name, int code) {
    if (error) *error = Message(key, {name, code != 0 ? SystemErrorText(code) : std::string()});
    return false;
  };
  fs::path targetPath;
  if (!FollowLinks(path, &targetPath)) return fail(MessageKey::kLinkLoop, path, 0);
  const std::string target = targetPath.string();

  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return fail(MessageKey::kCannotWrite, target, errno);
  if (exists) {
    if (!S_ISREG(old.st_mode)) return fail(MessageKey::kNotRegularFile, target, 0);
    if ((old.st_mode & 0222) == 0) return fail(MessageKey::kReadOnly, target, 0);
    int code = InjectedFault(WriteStep::kCheckTarget);
    if (code == 0 && ::access(target.c_str(), W_OK) != 0) code = errno;
    if (code != 0) return fail(MessageKey::kCannotWrite, target, code);
  }

  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = TemporaryName(targetPath, static_cast<int>(::getpid()));
    int code = InjectedFault(WriteStep::kCreate);
    if (code == 0) {
      fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) code = errno;
    }
    if (fd < 0 && (code != EEXIST || attempt >= 100)) {
      return fail(MessageKey::kCannotCreate, temp, code);
    }
  }
  // From here on a failure removes the temporary file; the old file has not been touched.
  auto abandon = [&](MessageKey key, const std::string& name, int code) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return fail(key, name, code);
  };

  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    int code = InjectedFault(WriteStep::kWrite);
    ssize_t written = -1;
    if (code == 0) {
      written = ::write(fd, data, left);
      if (written < 0) code = errno;
      if (code == EINTR) continue;
    }
    if (code != 0) return abandon(MessageKey::kWriteFailed, temp, code);
    data += written;
    left -= static_cast<size_t>(written);
  }

  if (exists) {
    struct stat made {};
    int code = InjectedFault(WriteStep::kKeepOwner);
    if (code == 0 && ::fstat(fd, &made) != 0) code = errno;
    if (code == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
      code = errno;
    }
    if (code != 0) return abandon(MessageKey::kCannotKeepOwner, target, code);
    code = InjectedFault(WriteStep::kKeepMode);
    if (code == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) code = errno;
    if (code != 0) return abandon(MessageKey::kCannotKeepMode, target, code);
  }

  int code = InjectedFault(WriteStep::kFlush);
  if (code == 0 && ::fsync(fd) != 0) code = errno;
  if (code != 0) return abandon(MessageKey::kWriteFailed, temp, code);
  code = InjectedFault(WriteStep::kClose);
  if (code == 0 && ::close(fd) != 0) code = errno;
  fd = -1;  // closed, or in an unknown state after a failed close: not closed again
  if (code != 0) return abandon(MessageKey::kWriteFailed, temp, code);

  code = InjectedFault(WriteStep::kRename);
  if (code == 0 && ::rename(temp.c_str(), target.c_str()) != 0) code = errno;
  if (code != 0) return abandon(MessageKey::kCannotReplace, target, code);

  // The rename itself reaches the disk with the folder; a failure here changes nothing the user
  // could act on, the new file is in place.
  fs::path folder = targetPath.parent_path();
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

#else  // Windows: no owners to keep; the read-only attribute is the permission.

bool WriteFileWhole(const std::string& path, std::string_view bytes, std::string* error) {
  auto fail = [&](MessageKey key, const std::string& name, int code) {
    if (error) *error = Message(key, {name, code != 0 ? SystemErrorText(code) : std::string()});
    return false;
  };
  fs::path targetPath;
  if (!FollowLinks(path, &targetPath)) return fail(MessageKey::kLinkLoop, path, 0);
  const std::string target = targetPath.string();
  std::error_code ec;
  fs::file_status status = fs::status(targetPath, ec);
  const bool exists = fs::exists(status);
  if (exists) {
    if (!fs::is_regular_file(status)) return fail(MessageKey::kNotRegularFile, target, 0);
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) {
      return fail(MessageKey::kReadOnly, target, 0);
    }
    if (int code = InjectedFault(WriteStep::kCheckTarget)) {
      return fail(MessageKey::kCannotWrite, target, code);
    }
  }
  const std::string temp = TemporaryName(targetPath, 0);
  int code = InjectedFault(WriteStep::kCreate);
  std::FILE* out = code == 0 ? std::fopen(temp.c_str(), "wbx") : nullptr;
  if (!out) return fail(MessageKey::kCannotCreate, temp, code != 0 ? code : errno);
  auto abandon = [&](MessageKey key, const std::string& name, int failure) {
    if (out) std::fclose(out);
    fs::remove(temp, ec);
    return fail(key, name, failure);
  };
  code = InjectedFault(WriteStep::kWrite);
  if (code == 0 && std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) code = errno;
  if (code == 0) code = InjectedFault(WriteStep::kFlush);
  if (code == 0 && (std::fflush(out) != 0 || _commit(_fileno(out)) != 0)) code = errno;
  if (code != 0) return abandon(MessageKey::kWriteFailed, temp, code);
  code = InjectedFault(WriteStep::kClose);
  if (code == 0 && std::fclose(out) != 0) code = errno;
  out = nullptr;
  if (code != 0) return abandon(MessageKey::kWriteFailed, temp, code);
  code = InjectedFault(WriteStep::kRename);
  if (code == 0) {
    fs::rename(temp, targetPath, ec);
    if (ec) code = ec.value();
  }
  if (code != 0) return abandon(MessageKey::kCannotReplace, target, code);
  return true;
}

#endif

}  // namespace loadsheet
