// Compaction of the route database at start-up: the database is copied without its free pages
// into "temp.pwb" beside it, the copy is checked, given the original's permissions and owner,
// and only then renamed over the original, so the original stays in place until its replacement
// is whole. A read-only database is not compacted. The connection to the database must be
// closed while this runs.
#pragma once

#include <QString>

namespace plotwise {

inline constexpr char kCompactTargetName[] = "temp.pwb";

// Compacts "plotwisedb.pwb" in folder. Returns false with a message when it did not; the
// database is then exactly as it was.
bool CompactDatabase(const QString& folder, QString* error = nullptr);

}  // namespace plotwise
