// Files the user owns (the settings, route files, exports, the compacted database) are written
// whole by the desktop programs' one writer (platform/whole_file.h): a temporary file beside the
// file it replaces, private until its content is written, every write, the flush and the size on
// the disk checked, the old file's owner, access list and permissions given to it, then renamed
// over the old one; a symbolic link is written through to the file it names and stays a link; a
// file with more than one name, or one whose owner cannot be handed on, is written in place; any
// failure removes the temporary file and leaves the old file as it was, or, where a write in
// place could not be undone, names the backup that holds its old content. This is plotwise's side
// of it: QString paths and the program's own messages.
#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <functional>

class QIODevice;

namespace plotwise {

// Writes bytes to path whole. On failure returns false and says what failed in error (when
// given), naming the file, and the backup that holds its old content where the file is no longer
// as it was.
bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr);

enum class WholeFileOutcome { kWritten, kGivenUp, kFailed };

// Writes to path whole what `write` writes to the device it is given, as it makes it, for a file
// too large to be held first: the same whole-file writing as above. `write` answers false to give
// up (a cancelled export): nothing is written, the old file stays (kGivenUp). A write the device
// cannot pass on (a full disk) fails it, and every write after it (kFailed, error saying why).
// `write` is asked a second time for the same content only where the system refuses the written
// file the old one's place and the file is written in place (platform::WriteFileWholeFrom). A
// write in place that fails, or is given up, and cannot be undone leaves the file other than it
// was: that is kFailed, error names the backup holding the old content, and so does `kept` (when
// given; empty otherwise).
WholeFileOutcome WriteFileWholeBy(const QString& path,
                                  const std::function<bool(QIODevice& out)>& write,
                                  QString* error = nullptr, QString* kept = nullptr);

// A file that nobody may write is read-only for this program, as a file with the read-only
// attribute is on Windows, also for a user (root) whom the system would let write it.
bool IsReadOnlyFile(const QString& path);

// Gives the file at newPath the access list, the permissions and, where the system lets us, the
// owner of the file at oldPath, before it takes the old file's place; newPath must be private
// until then.
bool KeepAttributes(const QString& oldPath, const QString& newPath, QString* error = nullptr);

// "<what> <file>: <reason>", the file with the system's separators: how the program says what
// failed on a file.
QString FileFault(const QString& what, const QString& path, const QString& reason = {});

// The path as the system's file functions take it.
std::filesystem::path NativePath(const QString& path);

// The name pattern (for QTemporaryDir) of a hidden folder beside `path`, that only this user may
// open, where files are made whole before they take their names beside it.
QString StagingFolderBeside(const QString& path);

}  // namespace plotwise
