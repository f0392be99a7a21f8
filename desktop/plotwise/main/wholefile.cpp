#include "main/wholefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#endif

namespace plotwise {
namespace {

constexpr int kMaxLinkHops = 40;
constexpr int kMaxTempNames = 100;
std::atomic<unsigned> tempCounter{0};

bool Fail(QString* error, const QString& what, const QString& path, const QString& reason) {
  if (error != nullptr) {
    *error = what + QStringLiteral(" ") + QDir::toNativeSeparators(path);
    if (!reason.isEmpty()) *error += QStringLiteral(": ") + reason;
  }
  return false;
}

QString SystemMessage() {
#ifdef Q_OS_UNIX
  return QString::fromLocal8Bit(std::strerror(errno));
#else
  return QString();
#endif
}

// The file that path names once every symbolic link on the way is followed; empty for a loop.
QString FinalTarget(const QString& path) {
  QFileInfo info(path);
  for (int hop = 0; info.isSymLink(); ++hop) {
    if (hop == kMaxLinkHops) return {};
    info.setFile(info.symLinkTarget());
  }
  return info.absoluteFilePath();
}

// What the system holds of the file goes to the disk, so that the rename that follows never
// puts a file in place whose content the disk lacks.
bool SyncToDisk(QFile& file) {
#ifdef Q_OS_UNIX
  return ::fsync(file.handle()) == 0;
#elif defined(Q_OS_WIN)
  return ::_commit(file.handle()) == 0;
#else
  return true;
#endif
}

// A new file in folder beside name that nobody else uses, open for writing.
bool CreateTemporary(const QString& folder, const QString& name, QFile& file) {
  for (int attempt = 0; attempt < kMaxTempNames; ++attempt) {
    file.setFileName(QStringLiteral("%1/.%2.%3-%4.tmp")
                         .arg(folder, name)
                         .arg(QCoreApplication::applicationPid())
                         .arg(++tempCounter));
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return true;
    if (!file.exists()) return false;  // not a name clash: the folder refuses new files
  }
  return false;
}

}  // namespace

bool IsReadOnlyFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.isWritable()) return true;
#ifdef Q_OS_UNIX
  struct stat st {};
  return ::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &st) == 0 &&
         (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
#else
  return false;
#endif
}

bool KeepAttributes(const QString& oldPath, const QString& newPath, QString* error) {
#ifdef Q_OS_UNIX
  const QByteArray oldName = QFile::encodeName(oldPath);
  const QByteArray newName = QFile::encodeName(newPath);
  struct stat oldStat {};
  struct stat newStat {};
  if (::stat(oldName.constData(), &oldStat) != 0 || ::stat(newName.constData(), &newStat) != 0) {
    return Fail(error, QStringLiteral("Cannot read the attributes of"), oldPath, SystemMessage());
  }
  if ((newStat.st_uid != oldStat.st_uid || newStat.st_gid != oldStat.st_gid) &&
      ::chown(newName.constData(), oldStat.st_uid, oldStat.st_gid) != 0) {
    return Fail(error, QStringLiteral("Cannot keep the owner of"), oldPath, SystemMessage());
  }
  if (::chmod(newName.constData(), oldStat.st_mode & 07777) != 0) {
    return Fail(error, QStringLiteral("Cannot keep the permissions of"), oldPath, SystemMessage());
  }
  return true;
#else
  const QFileDevice::Permissions kModeBits =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  if (!QFile::setPermissions(newPath, QFileInfo(oldPath).permissions() & kModeBits)) {
    return Fail(error, QStringLiteral("Cannot keep the permissions of"), oldPath, {});
  }
  return true;
#endif
}

bool WriteFileWhole(const QString& path, const QByteArray& bytes, QString* error) {
  const QString target = FinalTarget(path);
  if (target.isEmpty()) {
    return Fail(error, QStringLiteral("Too many symbolic links on the way to"), path, {});
  }
  const QFileInfo old(target);
  if (old.exists() && !old.isFile()) {
    return Fail(error, QStringLiteral("Not a file:"), target, {});
  }
  if (old.exists() && IsReadOnlyFile(target)) {
    return Fail(error, QStringLiteral("The file is read-only:"), target, {});
  }

  QFile file;
  if (!CreateTemporary(old.absolutePath(), old.fileName(), file)) {
    return Fail(error, QStringLiteral("Cannot create a file in"), old.absolutePath(),
                file.errorString());
  }
  const QString temporary = file.fileName();
  auto failWith = [&](const QString& what, const QString& reason) {
    file.close();
    QFile::remove(temporary);
    return Fail(error, what, target, reason);
  };
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    return failWith(QStringLiteral("Cannot write"), file.errorString());
  }
  if (!SyncToDisk(file)) return failWith(QStringLiteral("Cannot flush"), SystemMessage());
  // What the disk holds is what was written: nothing was cut short on the way.
  if (QFileInfo(temporary).size() != bytes.size()) {
    return failWith(QStringLiteral("Cannot write"), QStringLiteral("the file was cut short"));
  }
  file.close();
  if (file.error() != QFileDevice::NoError) {
    QFile::remove(temporary);
    return Fail(error, QStringLiteral("Cannot write"), target, file.errorString());
  }
  if (old.exists() && !KeepAttributes(target, temporary, error)) {
    QFile::remove(temporary);
    return false;
  }
  // Renaming replaces the old file in one step; it is never deleted first.
  std::error_code ec;
  std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()),
                          std::filesystem::path(target.toStdU16String()), ec);
  if (ec) {
    QFile::remove(temporary);
    return Fail(error, QStringLiteral("Cannot replace"), target,
                QString::fromLocal8Bit(ec.message()));
  }
  return true;
}

}  // namespace plotwise
