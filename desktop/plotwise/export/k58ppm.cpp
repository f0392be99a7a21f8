/*
 * Rewrites the K-58 configuration from a route. ExportK58Ppm checks that the folder and the file
 * exist, reads the route's point coordinates with the kQP query, and reads the old configuration
 * whole. It keeps that configuration once as the copy, then writes K58Configuration's result whole
 * over the file. K58Configuration keeps the old head and appends one line per point, each
 * coordinate converted by K58Coordinate.
 */
#include "export/k58ppm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <filesystem>
#include <system_error>

#include "data/statements.h"
#include "main/paths.h"
#include "main/wholefile.h"

namespace plotwise {

QString K58Coordinate(const QString& text) {
  QString result = text;
  result.replace(u',', u'.');
  bool negative = false;
  // Scans from the end so that removing a letter never shifts a character still to be checked.
  // Every hemisphere letter goes, and any S or W makes the value negative: "S33*56,00" gives
  // "-33*56.00".
  for (qsizetype i = result.size() - 1; i >= 0; --i) {
    const QChar letter = result[i].toUpper();
    if (letter == u'N' || letter == u'S' || letter == u'E' || letter == u'W') {
      negative = negative || letter == u'S' || letter == u'W';
      result.remove(i, 1);
    }
  }
  return negative ? u'-' + result : result;
}

QByteArray K58Configuration(const QByteArray& old, const std::vector<K58Point>& route) {
  QByteArray bytes;
  // The head, line ends included, up to and including the first line with "[ppm".
  qsizetype start = 0;
  while (start < old.size()) {
    qsizetype end = old.indexOf('\n', start);
    // A last line without a line break ends at the end of the data.
    end = end < 0 ? old.size() : end + 1;
    const QByteArray line = old.mid(start, end - start);
    bytes += line;
    start = end;
    // Breaks only after appending, so the "[ppm" line itself stays; without such a line the whole
    // old file is kept and the waypoints follow it.
    if (line.contains("[ppm")) break;
  }
  // The first waypoint must start on a line of its own; an empty old file gives no head at all.
  if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes += "\r\n";

  int number = 1;
  // Starting at 1 skips the departure, and the loop ends once the number passes kK58LastNumber, so
  // at most 90 points are written.
  for (size_t i = 1; i < route.size() && number <= kK58LastNumber; ++i) {
    bytes += QStringLiteral("ppm_%1=%2,%3\r\n")
                 .arg(number, 2, 10, QChar(u'0'))
                 .arg(K58Coordinate(route[i].lat), K58Coordinate(route[i].lon))
                 .toUtf8();
    // After 09, 19, ... the number skips the multiple of ten: 9 gives an empty line and then 11.
    // After 99 the number becomes 101, which ends the loop.
    if ((number + 1) % 10 == 0) {
      bytes += "\r\n";
      number += 2;
    } else {
      number += 1;
    }
  }
  return bytes;
}

namespace {

// Keeps bytes, the configuration at `file` as first found, as `copy` beside it, with the
// configuration's permissions and owner: the copy is written whole into a folder that only this
// user may open, given them there, and only then takes its name, so that a private configuration
// never has a copy that others may read, not even for a moment.
bool KeepFirstConfiguration(const QString& file, const QString& copy, const QByteArray& bytes,
                            QString* error) {
  const QFileInfo info(copy);
  // The temporary folder is removed with whatever it still holds when staging goes out of scope,
  // so a failed attempt leaves no partial copy behind.
  QTemporaryDir staging(StagingFolderBeside(copy));
  if (!staging.isValid()) {
    *error = FileFault(QStringLiteral("Cannot create a file in"), info.absolutePath(),
                       staging.errorString());
    return false;
  }
  const QString staged = staging.filePath(info.fileName());
  // Permissions and owner are given while the copy is still in the private folder, before the
  // rename makes it visible under its name.
  if (!WriteFileWhole(staged, bytes, error) || !KeepAttributes(file, staged, error)) return false;
  std::error_code failure;
  std::filesystem::rename(NativePath(staged), NativePath(copy), failure);
  if (failure) {
    *error = FileFault(QStringLiteral("Cannot write"), copy,
                       QString::fromLocal8Bit(failure.message()));
    return false;
  }
  return true;
}

}  // namespace

QString K58Folder(const Settings& settings) {
  return ResolveBelow(settings.fsPath, settings.k58Path);
}

ExchangeOutcome ExportK58Ppm(const RouteDb& db, const Language& language, const Settings& settings,
                             qint64 route) {
  ExchangeOutcome outcome;
  const QString folder = K58Folder(settings);
  if (!QFileInfo(folder).isDir()) {
    outcome.message = language.Phrase("DirectoryNotFound", "Directory not found") +
                      QStringLiteral(" [") + folder + QStringLiteral("] !\r\n") +
                      language.Phrase("ExportImpossible", "Export impossible");
    return outcome;
  }
  // The existence checks run before the database is queried, so a missing folder or file is
  // reported without reading the route.
  const QString file = QDir::fromNativeSeparators(ResolveBelow(folder, kK58FileName));
  if (!QFileInfo(file).isFile()) {
    outcome.message = language.Phrase("FileNotFound", "File not found") + u' ' +
                      QDir::toNativeSeparators(file) + u'!';
    return outcome;
  }

  QString error;
  std::vector<K58Point> points;
  {
    QSqlQuery qp(db.Connection());
    if (!db.Exec(qp, sql::kQP, {{":route", route}}, &error)) {
      outcome.message = DbErrorText(PhraseErrorQueryOpen(language), "DM.QPrint", error);
      return outcome;
    }
    while (qp.next()) {
      // Points arrive in the query's order, and the first is taken as the departure that
      // K58Configuration skips.
      points.push_back({qp.value("LAT").toString(), qp.value("LON").toString()});
    }
  }

  auto saveError = [&](const QString& message) {
    outcome.message = language.Phrase("ErrorOfSavingToFile", "Error of saving to file") +
                      QStringLiteral("\r\n") + message;
    return outcome;
  };
  QFile oldFile(file);
  if (!oldFile.open(QIODevice::ReadOnly)) {
    return saveError(QStringLiteral("Cannot read %1: %2")
                         .arg(QDir::toNativeSeparators(file), oldFile.errorString()));
  }
  const QByteArray old = oldFile.readAll();
  oldFile.close();

  // The configuration found first stays as the copy; later exports leave the copy alone.
  const QString copy = ResolveBelow(folder, QFileInfo(file).fileName() + kK58CopySuffix);
  // The copy is made only when none exists, so it keeps the configuration found at the first
  // export. If making it fails, the configuration is not rewritten.
  if (!QFileInfo::exists(copy) && !KeepFirstConfiguration(file, copy, old, &error)) {
    return saveError(error);
  }
  if (!WriteFileWhole(file, K58Configuration(old, points), &error)) return saveError(error);
  outcome.ok = true;
  return outcome;
}

}  // namespace plotwise
