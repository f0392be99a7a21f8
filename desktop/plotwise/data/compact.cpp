#include "data/compact.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <filesystem>
#include <system_error>

#include "data/routedb.h"
#include "main/wholefile.h"

namespace plotwise {
namespace {

std::atomic<int> compactCounter{0};

// The compacted copy goes to a database behind a link a piece of this size at a time.
constexpr qint64 kCopyPieceBytes = 1 << 20;

CompactOutcome Fail(QString* error, const QString& message,
                    CompactOutcome outcome = CompactOutcome::kNotCompacted) {
  if (error != nullptr) *error = message;
  return outcome;
}

// Runs statement on a private connection to path with value bound to its one parameter (or
// none); returns the first column of the first row in result.
bool RunOnFile(const QString& path, const QString& statement, const QVariant& value,
               QString* result, QString* error) {
  const QString name = QStringLiteral("plotwise-compact-%1").arg(++compactCounter);
  bool ok = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
    db.setDatabaseName(path);
    if (!db.open()) {
      *error = db.lastError().text();
    } else {
      QSqlQuery query(db);
      if (!query.prepare(statement)) {
        *error = query.lastError().text();
      } else {
        if (value.isValid()) query.addBindValue(value);
        if (!query.exec()) {
          *error = query.lastError().text();
        } else {
          ok = true;
          if (result != nullptr && query.next()) *result = query.value(0).toString();
        }
      }
      query.finish();
      query = QSqlQuery();
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  return ok;
}

}  // namespace

CompactOutcome CompactDatabase(const QString& folder, QString* error) {
  const QDir dir(folder);
  const QString source = dir.filePath(kDatabaseFileName);
  const QString target = dir.filePath(kCompactTargetName);
  if (!QFileInfo(source).isFile())
    return Fail(error, QStringLiteral("No database: %1").arg(source));
  // A database the user made read-only is left as it is: compaction would put a writable copy in
  // its place.
  if (IsReadOnlyFile(source)) {
    return Fail(error, QStringLiteral("The database is read-only: %1").arg(source));
  }
  // The copy's name is looked at without following a link: a link, whether it leads to a file,
  // a folder or nowhere, is removed itself, and what it leads to stays as it is.
  {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(NativePath(target), ec);
    if (fs::is_directory(status)) {
      return Fail(error, QStringLiteral("A folder stands in the place of %1").arg(target),
                  CompactOutcome::kTargetIsFolder);
    }
    if (status.type() != fs::file_type::not_found) {
      fs::remove(NativePath(target), ec);
      if (ec) {
        return Fail(error, QStringLiteral("Cannot delete %1: %2")
                               .arg(target, QString::fromLocal8Bit(ec.message())));
      }
    }
  }
  // The copy is made into an empty file that only this user may open, so that nobody reads the
  // content of a database they may not read while it is compacted; it takes the database's own
  // permissions before it replaces it. SQLite compacts into an existing file when it is empty.
  {
    QFile empty(target);
    if (!empty.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
      return Fail(error, QStringLiteral("Cannot create %1: %2").arg(target, empty.errorString()));
    }
  }
  QString message;
  if (!RunOnFile(source, QStringLiteral("VACUUM INTO ?"), target, nullptr, &message)) {
    QFile::remove(target);
    return Fail(error, message);
  }
  QString check;
  if (!RunOnFile(target, QStringLiteral("PRAGMA quick_check"), QVariant(), &check, &message) ||
      check != u"ok") {
    QFile::remove(target);
    return Fail(error, message.isEmpty() ? QStringLiteral("Compacted copy is damaged") : message);
  }
  // A database that is a symbolic link (one kept on another disk, or in a synchronised folder)
  // is compacted where the link leads, and the link stays: the copy is written whole over the
  // file it names, beside that file, with its permissions, access list and owner, as every file
  // of the user's is written. A rename would put the copy in the link's place, and could not
  // reach another disk.
  {
    namespace fs = std::filesystem;
    std::error_code linkError;
    if (fs::is_symlink(fs::symlink_status(NativePath(source), linkError))) {
      QString readError;
      const WholeFileOutcome outcome = WriteFileWholeBy(
          source,
          [&target, &readError](QIODevice& out) {
            QFile copy(target);
            if (!copy.open(QIODevice::ReadOnly)) {
              readError = FileFault(QStringLiteral("Cannot read"), target, copy.errorString());
              return false;
            }
            QByteArray piece;
            while (!(piece = copy.read(kCopyPieceBytes)).isEmpty()) {
              if (out.write(piece) != piece.size()) return false;
            }
            if (copy.error() != QFileDevice::NoError) {
              readError = FileFault(QStringLiteral("Cannot read"), target, copy.errorString());
              return false;
            }
            return true;
          },
          &message);
      QFile::remove(target);
      if (outcome == WholeFileOutcome::kWritten) return CompactOutcome::kCompacted;
      return Fail(error, message.isEmpty() ? readError : message);
    }
  }
  if (!KeepAttributes(source, target, &message)) {
    QFile::remove(target);
    return Fail(error, message);
  }
  // Renaming over the original replaces it in one step; the original is never deleted first.
  std::error_code ec;
  std::filesystem::rename(NativePath(target), NativePath(source), ec);
  if (ec) {
    QFile::remove(target);
    return Fail(error, QString::fromStdString(ec.message()));
  }
  return CompactOutcome::kCompacted;
}

}  // namespace plotwise
