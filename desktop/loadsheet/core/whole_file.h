// Files the user owns (the aircraft configuration, the settings) are written whole: the new
// content goes to a temporary file beside the file it replaces, every write and the flush to the
// disk are checked, the old file's owner and permissions are given to it, and only then is it
// renamed over the old one. A symbolic link is written through to the file it names and stays a
// link. Any failure removes the temporary file and leaves the old file as it was.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace loadsheet {

// Writes bytes to path whole. A file whose permissions allow nobody to write it is read-only for
// this program too, as the read-only attribute is on Windows, even for a user (root) whom the
// system would let write it. On failure *error (when given) says what failed, in the current
// language.
bool WriteFileWhole(const std::string& path, std::string_view bytes, std::string* error);

// The steps of a whole-file write, in order.
enum class WriteStep {
  kCheckTarget,  // the old file may be written
  kCreate,       // the temporary file
  kWrite,        // each write of the content
  kKeepOwner,
  kKeepMode,
  kFlush,  // the content reaches the disk
  kClose,
  kRename,
};

// For tests: called before each step; an answer other than 0 makes that step fail with that
// error number (errno), as a full disk or a refused permission would. An empty hook, the
// default, lets every step run.
using WriteFaultHook = std::function<int(WriteStep step)>;
void SetWriteFaultHookForTesting(WriteFaultHook hook);

}  // namespace loadsheet
