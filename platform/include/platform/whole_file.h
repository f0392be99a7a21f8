// The one whole-file writer: every file the gauge modules save (state files, the autopilot
// coefficients, the joystick assignments) and every file of the user's that the desktop programs
// write (settings, the aircraft configuration, route files, saved sheets, the compacted route
// database) is written whole: the new content goes to a temporary file beside the file it
// replaces, under a name no other writer picks; every write, the flush to the disk and the size
// the disk then holds are checked; and only then is it renamed over the old one, which is never
// deleted first. A symbolic link is written through to the file it finally names and stays a
// link. Any failure (a full disk, a read-only one) removes the temporary file and leaves the old
// file as it was.
//
// Nobody opens the new content who could not open the old file, at any moment. The temporary file
// of a file that exists is only this user's (and, once it is handed on, the old owner's) from its
// creation, whatever list of access its folder hands to new files; it takes the old file's owner
// and group while it is empty, and the old file's access once its content is written: first its
// POSIX access list (or no list, where the old file had none: one taken from the folder goes),
// then its permission bits, which the list bounds. Where the new file cannot take the old file's
// list, it gets permission bits that give nobody more than every entry of the list gave: no user
// or group the list refused gets what others get. On Windows it takes the old file's attributes.
// A new file's temporary file has the access of a new file in its folder from its creation, the
// access it keeps.
//
// Where the system does not let this user hand the old file's owner or group on (a member of the
// file's group who may write it, but does not own it), or refuses the replacement (a folder with
// the sticky bit, where only a file's owner may replace it), or the file has more than one name
// (hard links, which a replacement would part from it), the file is written in place instead: its
// content is replaced, so that its owner, group, permissions and every name stay. The old content
// is first copied to a backup file beside it (private until it is whole, then with the old file's
// access) and flushed to the disk, so that it is kept whatever happens to the write; the backup is
// removed once the new content is whole on the disk, or once a failed write has been undone; where
// undoing fails too, the backup stays and the failure names it. A file this user may write but not
// read cannot have its content kept, and is not written.
//
// A file whose access list cannot be read (a security module or a network file system refusing)
// is not written: its access could not be kept.
//
// Plain C++ over the operating system (POSIX, or the C runtime and Win32 on Windows: a module
// that writes through it depends on nothing more), no Qt: each program turns a WholeFileError
// into its own words. The modules' Windows-style paths go through SaveFileWhole (paths.h).
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace platform {

// What went wrong, and which file the program should name for it.
enum class WholeFileFault {
  kNone,
  kLinkLoop,           // the path given: too many symbolic links, or one that cannot be read
  kTargetUnreachable,  // target: it cannot be looked at (a folder on the way refuses, or is a file)
  kNotRegularFile,     // target: a folder or a device stands there
  kReadOnly,           // target: nobody may write it (no write permission bit, read-only attribute)
  kNotWritable,        // target: the system refuses this user the write
  kCannotCreate,       // temporary: the folder takes no new file
  kWriteFailed,        // temporary: a write (a full disk, a file-size limit)
  kCutShort,           // temporary: the disk holds less than was written
  kFlushFailed,        // temporary: the content did not reach the disk
  kCloseFailed,        // temporary
  kCannotReadAttributes,  // target: its owner and permissions cannot be read (KeepAttributes)
  kCannotReadAccessList,  // target: its access list cannot be read
  // target: other than a refusal to hand the owner on; or that refusal, and the file cannot be
  // opened and read to be written in place
  kCannotKeepOwner,
  kCannotKeepMode,  // target
  // target: the rename over it failed; or it was refused, or the file has more than one name, and
  // it cannot be opened and read to be written in place
  kCannotReplace,
  // temporary: the content's maker (WriteFileWholeFrom) could not make it, or gave it up (a
  // cancelled export); code is its error number
  kContentNotMade,
};

struct WholeFileError {
  WholeFileFault fault = WholeFileFault::kNone;
  // The file written, symbolic links followed (for kLinkLoop the path given).
  std::filesystem::path target;
  // The temporary file beside it (removed again by then); for kCannotCreate the name tried. For
  // a write in place, the backup file where copying the old content failed, and the file itself
  // where writing the new content in its place failed.
  std::filesystem::path temporary;
  // The system's error number (errno), 0 where the system gave none.
  int code = 0;
  // Where the old content stays when a write in place failed and could not be undone (the file
  // may then hold part of the new content); empty otherwise.
  std::filesystem::path kept;
};

// Writes bytes to path whole. A file whose permissions allow nobody to write it is read-only for
// the programs too, as the read-only attribute is on Windows, even for a user (root) whom the
// system would let write it. On failure returns false and, when error is given, says what failed.
bool WriteFileWhole(const std::filesystem::path& path, std::string_view bytes,
                    WholeFileError* error = nullptr);

// Content made while it is written, for a file too large to be held whole first: the maker
// hands its pieces in order to `put`, which writes one and answers 0 or the error number (errno)
// that stopped it; the maker then stops and answers that number. It answers 0 once it has put all
// its content, or an error number of its own when it cannot make it or gives it up (ECANCELED for
// a cancelled export).
using WholeFilePut = std::function<int(std::string_view piece)>;
using WholeFileMaker = std::function<int(const WholeFilePut& put)>;

// Writes what `make` makes to path whole, as WriteFileWhole writes bytes: the same temporary file
// beside it, the same checks and replacement, and the same write in place where the replacement
// is refused. A maker that fails or gives up (kContentNotMade) leaves the old file as it was, as
// any other failure does. The maker is called once, and a second time only where its content has
// been written to the temporary file and the system refuses that file the old one's place (a
// folder with the sticky bit): the file is then written in place, and the maker must make the
// same content again.
bool WriteFileWholeFrom(const std::filesystem::path& path, const WholeFileMaker& make,
                        WholeFileError* error = nullptr);

// Whether a file may not be written by this program: nobody may write it (as above), or the
// system refuses this user, or it cannot be looked at (a missing file included).
bool IsReadOnlyFile(const std::filesystem::path& path);

// Gives the file at newPath the access list and permissions, in the writer's order, and, where
// the system lets us, the owner of the file at oldPath (on Windows its hidden, system and archive
// attributes), so that newPath can take the old file's place. newPath must be private until then
// (made only this user's, or in a folder only this user may open). On failure returns false and
// says what failed (the target named is oldPath).
bool KeepAttributes(const std::filesystem::path& oldPath, const std::filesystem::path& newPath,
                    WholeFileError* error = nullptr);

// The steps of a whole-file write, in order (KeepAttributes goes through kReadAccessList and the
// three Keep steps). A write in place goes from kReadAccessList (a file with more than one name),
// or kKeepOwner or kRename (refused with EPERM), to kBackUp, then kWrite, kFlush and kCheckSize
// on the file itself, and after a failure there to kRestore; the backup takes the old file's
// access through kKeepAccessList and kKeepMode once its content is whole.
enum class WholeFileStep {
  kCheckTarget,     // the old file may be written
  kReadAccessList,  // the old file's access list is read
  kCreate,          // the temporary file
  kKeepOwner,
  kWrite,  // each write of the content
  // The old file's access list given to the new file, or a list it took from its folder removed
  // where the old file had none. A failure to give the list is what a file system that cannot
  // take it answers: the new file then gets bits that give nobody more (kKeepMode); a failure to
  // remove a list stops the write.
  kKeepAccessList,
  kKeepMode,   // the permission bits (Windows: the attributes)
  kFlush,      // the content reaches the disk
  kCheckSize,  // the disk holds every byte
  kClose,
  kRename,
  kBackUp,   // a write in place: the old content copied beside the file
  kRestore,  // a write in place that failed: the old content put back
};

// For tests: called before each step; an answer other than 0 makes that step fail with that
// error number (errno), as a full disk or a refused permission would. An empty hook, the
// default, lets every step run. Not for use while another thread writes a file.
using WholeFileFaultHook = std::function<int(WholeFileStep step)>;
void SetWholeFileFaultHookForTesting(WholeFileFaultHook hook);

// For tests: makes one step of every whole-file write fail with an error number while it lives.
class ScopedWholeFileFault {
 public:
  ScopedWholeFileFault(WholeFileStep failing, int error) {
    SetWholeFileFaultHookForTesting(
        [failing, error](WholeFileStep step) { return step == failing ? error : 0; });
  }
  ~ScopedWholeFileFault() { SetWholeFileFaultHookForTesting(nullptr); }
  ScopedWholeFileFault(const ScopedWholeFileFault&) = delete;
  ScopedWholeFileFault& operator=(const ScopedWholeFileFault&) = delete;
};

}  // namespace platform
