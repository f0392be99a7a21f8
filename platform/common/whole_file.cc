#include "platform/whole_file.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <string>
#include <utility>

#include "whole_file_system.h"

namespace platform {

namespace fs = std::filesystem;
using namespace whole_file_system;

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
// and a count, then ".tmp". Where the system would not take that name (a name near the longest
// one, a path near the longest on Windows), the end of the target's own name gives way to the
// process and the count instead, so that a temporary file fits wherever the target does.
fs::path TemporaryName(const fs::path& target) {
  static std::atomic<unsigned> count{0};
  std::string unique = std::to_string(ProcessId());
  unique += '-';
  unique += std::to_string(++count);
  const fs::path folder = target.parent_path();
  fs::path name = fs::path(".") += target.filename();
  name += ".";  // appended piece by piece: gcc 12 warns on "." + std::string
  name += unique;
  name += ".tmp";
  fs::path temporary = folder.empty() ? name : folder / name;
  if (PathFits(temporary)) return temporary;
  const fs::path::string_type own = target.filename().native();
  const fs::path tag = fs::path("~") += unique;
  const fs::path::string_type& tail = tag.native();
  fs::path::string_type shortened =
      own.size() > tail.size() ? own.substr(0, own.size() - tail.size()) : fs::path::string_type();
  shortened += tail;
  return folder.empty() ? fs::path(shortened) : folder / shortened;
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
    // An owner this user may not hand on stays behind: the file is saved as this user's, with
    // the old mode, as a user who may write a file may replace it.
    if (const int code = Step(WholeFileStep::kKeepOwner, [&] { return KeepOwner(fd, old); });
        code != 0 && code != EPERM) {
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
  if (code == EPERM) code = 0;  // an owner this user may not hand on stays behind
  if (code != 0) {
    fault = WholeFileFault::kCannotKeepOwner;
  } else if ((code = Step(WholeFileStep::kKeepMode, [&] { return KeepMode(fd, newPath, old); }))) {
    fault = WholeFileFault::kCannotKeepMode;
  }
  CloseFile(fd);
  return fault == WholeFileFault::kNone || fail(fault, code);
}

}  // namespace platform
