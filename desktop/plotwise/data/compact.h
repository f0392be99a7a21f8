// Compaction of the route database at start-up: the database is copied without its free pages
// into a folder of its own beside it, made under a name nobody else picks and that only this user
// may open; the copy is checked, and then written whole over the database by the one whole-file
// writer (main/wholefile.h), with the database's owner, access list and permissions; the folder
// and the copy go. So the compaction never removes or writes anything but its own copy and the
// database: nothing that stands beside the database (a file, a folder or a symbolic link of any
// name, the database itself under another name) is touched. A database that is a symbolic link
// stays one and is compacted where the link leads; one with more than one name (hard links) is
// compacted in place, so that every name keeps naming it; either way the original stays until
// its replacement is whole. A read-only database is not compacted. The connection to the
// database must be closed while this runs.
#pragma once

#include <QString>

namespace plotwise {

enum class CompactOutcome {
  kCompacted,
  // Not compacted; the database is exactly as it was.
  kNotCompacted,
  // Written in place, the compaction failed part-way and could not be undone: the database may
  // hold part of the compacted copy. Its earlier content is kept in a backup beside it, which
  // the error names.
  kDatabaseNotWhole,
};

// Compacts "plotwisedb.pwb" in folder. Says in error why it did not.
CompactOutcome CompactDatabase(const QString& folder, QString* error = nullptr);

}  // namespace plotwise
