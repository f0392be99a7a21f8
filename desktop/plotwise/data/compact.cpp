#include "data/compact.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>

#include "data/routedb.h"
#include "main/wholefile.h"

namespace plotwise {
namespace {

std::atomic<int> compactCounter{0};

// The compacted copy's name in its folder.
constexpr char kCompactCopyName[] = "temp.pwb";

// The compacted copy goes to the database a piece of this size at a time.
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
  const QString source = QDir(folder).filePath(kDatabaseFileName);
  if (!QFileInfo(source).isFile())
    return Fail(error, QStringLiteral("No database: %1").arg(source));
  // A database the user made read-only is left as it is: compaction would put a writable copy in
  // its place.
  if (IsReadOnlyFile(source)) {
    return Fail(error, QStringLiteral("The database is read-only: %1").arg(source));
  }
  // The copy is made in a folder of its own, named as no other folder is and that only this user
  // may open, so that nobody reads the content of a database they may not read while it is
  // compacted, and nothing of the user's stands where the copy goes. The folder goes with the
  // copy.
  QTemporaryDir staging(StagingFolderBeside(source));
  if (!staging.isValid()) {
    return Fail(error, FileFault(QStringLiteral("Cannot create a file in"),
                                 QFileInfo(source).absolutePath(), staging.errorString()));
  }
  const QString copy = staging.filePath(kCompactCopyName);
  // SQLite compacts into an existing file when it is empty; this one is only this user's too.
  {
    QFile empty(copy);
    if (!empty.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
      return Fail(error, FileFault(QStringLiteral("Cannot create"), copy, empty.errorString()));
    }
  }
  QString message;
  if (!RunOnFile(source, QStringLiteral("VACUUM INTO ?"), copy, nullptr, &message)) {
    return Fail(error, message);
  }
  QString check;
  if (!RunOnFile(copy, QStringLiteral("PRAGMA quick_check"), QVariant(), &check, &message) ||
      check != u"ok") {
    return Fail(error, message.isEmpty() ? QStringLiteral("Compacted copy is damaged") : message);
  }
  // The copy is written whole over the database as every file of the user's is: through a
  // symbolic link to the file it names (kept on another disk, or in a synchronised folder), the
  // link staying; with the database's owner, access list and permissions; in place where the
  // database has more than one name or its owner cannot be handed on.
  QString readError;
  QString kept;
  const WholeFileOutcome outcome = WriteFileWholeBy(
      source,
      [&copy, &readError](QIODevice& out) {
        QFile file(copy);
        if (!file.open(QIODevice::ReadOnly)) {
          readError = FileFault(QStringLiteral("Cannot read"), copy, file.errorString());
          return false;
        }
        QByteArray piece;
        while (!(piece = file.read(kCopyPieceBytes)).isEmpty()) {
          if (out.write(piece) != piece.size()) return false;
        }
        if (file.error() != QFileDevice::NoError) {
          readError = FileFault(QStringLiteral("Cannot read"), copy, file.errorString());
          return false;
        }
        return true;
      },
      &message, &kept);
  if (outcome == WholeFileOutcome::kWritten) return CompactOutcome::kCompacted;
  if (!kept.isEmpty()) {
    return Fail(error,
                QStringLiteral("The database was not compacted and may be damaged: %1.\r\nPut "
                               "that file back in the database's place before the program is "
                               "started again.")
                    .arg(message),
                CompactOutcome::kDatabaseNotWhole);
  }
  return Fail(error, message.isEmpty() ? readError : message);
}

}  // namespace plotwise
