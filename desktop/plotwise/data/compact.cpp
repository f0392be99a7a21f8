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

bool Fail(QString* error, const QString& message) {
  if (error != nullptr) *error = message;
  return false;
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

bool CompactDatabase(const QString& folder, QString* error) {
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
  if (QFileInfo::exists(target) && !QFile::remove(target)) {
    return Fail(error, QStringLiteral("Cannot delete %1").arg(target));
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
  if (!KeepAttributes(source, target, &message)) {
    QFile::remove(target);
    return Fail(error, message);
  }
  // Renaming over the original replaces it in one step; the original is never deleted first.
  std::error_code ec;
  std::filesystem::rename(std::filesystem::path(target.toStdU16String()),
                          std::filesystem::path(source.toStdU16String()), ec);
  if (ec) {
    QFile::remove(target);
    return Fail(error, QString::fromStdString(ec.message()));
  }
  return true;
}

}  // namespace plotwise
