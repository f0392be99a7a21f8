// Files the user owns (the aircraft configuration, the settings) are written whole by the
// desktop programs' one writer (platform/whole_file.h): a temporary file beside the file it
// replaces, private until its content is written, every write and the flush to the disk checked,
// the old file's owner, access list and permissions given to it, then renamed over the old one;
// a symbolic link is written through to the file it names and stays a link; a file with more
// than one name, or one whose owner cannot be handed on, is written in place; any failure removes
// the temporary file and leaves the old file as it was, or, where a write in place could not be
// undone, names the backup that holds its old content. This is the load planner's side of it:
// its messages, in the current language.
#pragma once

#include <string>
#include <string_view>

namespace loadsheet {

// Writes bytes to path whole. A file whose permissions allow nobody to write it is read-only for
// this program too, as the read-only attribute is on Windows, even for a user (root) whom the
// system would let write it. On failure *error (when given) says what failed, in the current
// language.
bool WriteFileWhole(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace loadsheet
