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
// and a count, then the ending (".tmp" for the new content, ".bak" for a backup of the old).
// Where the system would not take that name (a name near the longest one, a path near the
// longest on Windows), the end of the target's own name gives way to the process and the count
// instead, so that a temporary file fits wherever the target does.
fs::path TemporaryName(const fs::path& target, const char* ending = ".tmp") {
  static std::atomic<unsigned> count{0};
  std::string unique = std::to_string(ProcessId());
  unique += '-';
  unique += std::to_string(++count);
  const fs::path folder = target.parent_path();
  fs::path name = fs::path(".") += target.filename();
  name += ".";  // appended piece by piece: gcc 12 warns on "." + std::string
  name += unique;
  name += ending;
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

// Writes all the bytes from where the file stands, a write step at a time.
int WriteAll(int fd, std::string_view bytes, WholeFileStep step) {
  for (std::size_t done = 0; done < bytes.size();) {
    std::size_t written = 0;
    const int code = Step(
        step, [&] { return WriteSome(fd, bytes.data() + done, bytes.size() - done, &written); });
    if (code == EINTR) continue;
    if (code != 0) return code;
    done += written;
  }
  return 0;
}

// The maker of content held whole.
WholeFileMaker MakerOf(std::string_view bytes) {
  return [bytes](const WholeFilePut& put) { return put(bytes); };
}

// Writes what the maker makes from where the file stands, each piece a write step at a time, and
// counts the bytes in *size. Answers 0, or the error number that stopped it: a write's
// (*fault kWriteFailed), whatever the maker then answers, or the maker's own (kContentNotMade).
int WriteMade(int fd, const WholeFileMaker& make, WholeFileStep step, std::size_t* size,
              WholeFileFault* fault) {
  *size = 0;
  int writeCode = 0;  // once a write has failed, nothing more is written
  const int code = make([&](std::string_view piece) {
    if (writeCode == 0) writeCode = WriteAll(fd, piece, step);
    if (writeCode == 0) *size += piece.size();
    return writeCode;
  });
  *fault = writeCode != 0 ? WholeFileFault::kWriteFailed : WholeFileFault::kContentNotMade;
  return writeCode != 0 ? writeCode : code;
}

// Gives the new file the old file's access in an order that never lets in anyone the old file
// kept out: the new file is private until then, and gets its access list first (the old file's,
// or none where the old file had none, so that a list taken from the folder goes before any bit
// is widened), and only then its permission bits. Where the new file cannot take the old file's
// list, any list it took from its folder goes, and it gets bits that give nobody more than the
// list did; where such a list cannot go, the bits stay as they are (private) and the failure is
// answered.
int GiveAccess(int fd, const fs::path& path, const OldFile& old) {
  bool listKept = true;
  if (const int code =
          Step(WholeFileStep::kKeepAccessList, [&] { return KeepAccessList(fd, old); })) {
    if (old.accessList.empty()) return code;  // a list from the folder stays: no bit may widen
    if (const int dropped = DropAccessList(fd)) return dropped;
    listKept = false;
  }
  return Step(WholeFileStep::kKeepMode, [&] { return KeepMode(fd, path, old, listKept); });
}

// A new file beside the target holding the old content whole on the disk, with the old file's
// group and access where they can be given (until then, and otherwise, only this user may read
// it).
int WriteBackup(const fs::path& target, const OldFile& old, std::string_view content,
                fs::path* backup, WholeFileFault* fault) {
  int fd = -1;
  *fault = WholeFileFault::kCannotCreate;
  for (int attempt = 1; fd < 0; ++attempt) {
    *backup = TemporaryName(target, ".bak");
    const int code = Step(WholeFileStep::kBackUp, [&] { return OpenNew(*backup, &fd, true); });
    if (code != 0 && (code != EEXIST || attempt == kMaxTemporaryNames)) return code;
  }
  int code = 0;
  if ((code = WriteAll(fd, content, WholeFileStep::kBackUp)) != 0) {
    *fault = WholeFileFault::kWriteFailed;
  } else if ((code = SyncFile(fd)) != 0) {
    *fault = WholeFileFault::kFlushFailed;
  } else if ((code = CheckSize(fd, content.size())) != 0) {
    *fault = WholeFileFault::kCutShort;
  } else {
    KeepOwner(fd, old);            // the group, where this user may give it
    GiveAccess(fd, *backup, old);  // a failure leaves it no more open than the old file
  }
  if (const int closed = CloseFile(fd); closed != 0 && code == 0) {
    code = closed;
    *fault = WholeFileFault::kCloseFailed;
  }
  if (code != 0) {
    RemoveFile(*backup);
    return code;
  }
  // The backup's name reaches the disk before the old content is overwritten.
  SyncFolder(target.parent_path());
  return 0;
}

// Puts what the maker makes in the place of the content of the file that is open, every byte and
// the new size checked on the disk: the new content (the steps kWrite, kFlush and kCheckSize), or
// the old one put back (each a kRestore step).
int Overwrite(int fd, const WholeFileMaker& make, bool restoring, WholeFileFault* fault) {
  auto step = [restoring](WholeFileStep own) { return restoring ? WholeFileStep::kRestore : own; };
  *fault = WholeFileFault::kWriteFailed;
  std::size_t size = 0;
  int code = Rewind(fd);
  if (code == 0) code = WriteMade(fd, make, step(WholeFileStep::kWrite), &size, fault);
  if (code != 0) return code;
  *fault = WholeFileFault::kWriteFailed;
  if ((code = Truncate(fd, size)) != 0) return code;
  *fault = WholeFileFault::kFlushFailed;
  if ((code = Step(step(WholeFileStep::kFlush), [&] { return SyncFile(fd); })) != 0) return code;
  *fault = WholeFileFault::kCutShort;
  return Step(step(WholeFileStep::kCheckSize), [&] { return CheckSize(fd, size); });
}

// The write in place, where the old file's owner cannot be handed on or its replacement was
// refused (`refusal` says which, for a file that cannot be opened or read to be written so).
bool WriteInPlace(WholeFileError& failure, const OldFile& old, const WholeFileMaker& make,
                  WholeFileFault refusal, WholeFileError* error) {
  const fs::path& target = failure.target;
  failure.temporary = target;
  int fd = -1;
  if (const int code = OpenForUpdate(target, &fd)) return Fail(failure, refusal, code, error);
  // The old content, read whole before anything is written: a file this user may write but not
  // read cannot have it kept, and stays as it is.
  std::string oldContent;
  if (const int code = ReadAll(fd, &oldContent)) {
    CloseFile(fd);
    return Fail(failure, refusal, code, error);
  }
  fs::path backup;
  WholeFileFault fault = WholeFileFault::kNone;
  if (const int code = WriteBackup(target, old, oldContent, &backup, &fault)) {
    CloseFile(fd);
    failure.temporary = backup;
    return Fail(failure, fault, code, error);
  }
  const int code = Overwrite(fd, make, false, &fault);
  if (code == 0) {
    // The new content is whole on the disk: a failing close loses nothing of it.
    CloseFile(fd);
    RemoveFile(backup);
    return true;
  }
  // Undone: the old content back in place, whole on the disk; failing that, it stays in the
  // backup beside the file, which the caller names.
  WholeFileFault undoFault = WholeFileFault::kNone;
  const int undone = Overwrite(fd, MakerOf(oldContent), true, &undoFault);
  CloseFile(fd);
  if (undone == 0) {
    RemoveFile(backup);
  } else {
    failure.kept = backup;
  }
  return Fail(failure, fault, code, error);
}

}  // namespace

void SetWholeFileFaultHookForTesting(WholeFileFaultHook hook) { Hook() = std::move(hook); }

bool WriteFileWhole(const fs::path& path, std::string_view bytes, WholeFileError* error) {
  return WriteFileWholeFrom(path, MakerOf(bytes), error);
}

bool WriteFileWholeFrom(const fs::path& path, const WholeFileMaker& make, WholeFileError* error) {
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
    // A file whose access list cannot be read could not have it kept.
    if (const int code =
            Step(WholeFileStep::kReadAccessList, [&] { return ReadAccessList(target, &old); })) {
      return fail(WholeFileFault::kCannotReadAccessList, code);
    }
    // A replacement would part a file from its other names: they would keep the old content.
    if (old.links > 1) {
      return WriteInPlace(failure, old, make, WholeFileFault::kCannotReplace, error);
    }
  }

  // The temporary file of a file that exists is only this user's from its creation (a list its
  // folder hands to new files gives nobody anything on a file made private), and takes the old
  // file's access only once the content is written: another user who may not read the old file
  // never opens it to read the new content. A new file's has the access of a new file in its
  // folder from its creation, its final one.
  int fd = -1;
  for (int attempt = 1; fd < 0; ++attempt) {
    failure.temporary = TemporaryName(target);
    const int code =
        Step(WholeFileStep::kCreate, [&] { return OpenNew(failure.temporary, &fd, old.exists); });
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

  if (old.exists) {
    // Tried first, on the empty file: a replacement that would leave the old owner or group
    // behind (the file would become this user's, and its owner might no longer write it) is
    // never made; the file is written in place instead.
    const int code = Step(WholeFileStep::kKeepOwner, [&] { return KeepOwner(fd, old); });
    if (code == EPERM) {
      CloseFile(fd);
      RemoveFile(failure.temporary);
      return WriteInPlace(failure, old, make, WholeFileFault::kCannotKeepOwner, error);
    }
    if (code != 0) return abandon(WholeFileFault::kCannotKeepOwner, code);
  }
  std::size_t size = 0;
  WholeFileFault writeFault = WholeFileFault::kNone;
  if (const int code = WriteMade(fd, make, WholeFileStep::kWrite, &size, &writeFault)) {
    return abandon(writeFault, code);
  }
  if (old.exists) {
    if (const int code = GiveAccess(fd, failure.temporary, old)) {
      return abandon(WholeFileFault::kCannotKeepMode, code);
    }
  }
  // The content reaches the disk before the rename, so that the rename never puts a file in
  // place whose content the disk lacks; and the disk holds all of it.
  if (const int code = Step(WholeFileStep::kFlush, [&] { return SyncFile(fd); })) {
    return abandon(WholeFileFault::kFlushFailed, code);
  }
  if (const int code = Step(WholeFileStep::kCheckSize, [&] { return CheckSize(fd, size); })) {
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
    // A folder with the sticky bit lets only a file's owner replace it, but a user who may write
    // the file may still write it in place.
    if (code == EPERM && old.exists) {
      RemoveFile(failure.temporary);
      return WriteInPlace(failure, old, make, WholeFileFault::kCannotReplace, error);
    }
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
  if (const int code =
          Step(WholeFileStep::kReadAccessList, [&] { return ReadAccessList(oldPath, &old); })) {
    return fail(WholeFileFault::kCannotReadAccessList, code);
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
  } else if ((code = GiveAccess(fd, newPath, old)) != 0) {
    fault = WholeFileFault::kCannotKeepMode;
  }
  CloseFile(fd);
  return fault == WholeFileFault::kNone || fail(fault, code);
}

}  // namespace platform
