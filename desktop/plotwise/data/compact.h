// Compaction of the route database at start-up: the database is copied without its free pages
// into "temp.pwb" beside it, the copy is checked, given the original's permissions and owner,
// and only then renamed over the original, so the original stays in place until its replacement
// is whole. Whatever stands under the copy's name first is removed unless it is a folder: a stale
// copy, a symbolic link (dangling or not) as the link itself, never what it leads to. A folder of
// that name is left, and the database is not compacted while it stands there. A read-only
// database is not compacted. A database that is a symbolic link stays one: the copy is written
// whole over the file the link names (beside it, with its permissions), wherever that is. The
// connection to the database must be closed while this runs.
#pragma once

#include <QString>

namespace plotwise {

inline constexpr char kCompactTargetName[] = "temp.pwb";

enum class CompactOutcome {
  kCompacted,
  kNotCompacted,
  // A folder stands under the copy's name: no compaction can be made until it goes.
  kTargetIsFolder,
};

// Compacts "plotwisedb.pwb" in folder. Says in error why it did not; the database is then
// exactly as it was.
CompactOutcome CompactDatabase(const QString& folder, QString* error = nullptr);

}  // namespace plotwise
