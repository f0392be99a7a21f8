/*
 * Turns paths into comparable component lists and walks a relative path below a base folder,
 * matching each component to an existing entry without regard to case. RelativeToSimulatorFolder
 * compares the cleaned absolute component lists of both paths, ignoring case only on Windows, and
 * rebuilds what lies past the root with backslashes.
 */
#include "main/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace plotwise {
namespace {

// Cleaning before splitting folds "." and doubled separators, so "/fs/./gauges//data" gives ["fs",
// "gauges", "data"], the same as "/fs/gauges/data".
QStringList Components(const QString& path) {
  return QDir::cleanPath(QDir::fromNativeSeparators(path)).split(u'/', Qt::SkipEmptyParts);
}

Qt::CaseSensitivity FileNameCase() {
#ifdef Q_OS_WIN
  return Qt::CaseInsensitive;
#else
  return Qt::CaseSensitive;
#endif
}

}  // namespace

QString WithTrailingSeparator(const QString& folder) {
  if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\')) return folder;
  return folder + QDir::separator();
}

QString ResolveBelow(const QString& base, const QString& relative) {
  QString current = QDir::fromNativeSeparators(base);
  const QStringList parts = QString(relative).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    QDir dir(current);
    QString name = part;
    // Only a component missing as written is looked up; the first entry equal to it without regard
    // to case replaces it, and with no match the part stays as given, so later parts are joined
    // below a folder that may not exist.
    if (!dir.exists(part)) {
      const QStringList entries =
          dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
      for (const QString& entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) == 0) {
          name = entry;
          break;
        }
      }
    }
    current = dir.filePath(name);
  }
  return QDir::toNativeSeparators(current);
}

std::optional<QString> RelativeToSimulatorFolder(const QString& fsPath, const QString& chosen) {
  if (fsPath.isEmpty() || chosen.isEmpty()) return std::nullopt;
  const QStringList root = Components(QFileInfo(fsPath).absoluteFilePath());
  const QStringList picked = Components(QFileInfo(chosen).absoluteFilePath());
  // A path with fewer components than the root cannot lie inside it; a path equal to the root
  // gives an empty string, not nothing.
  if (picked.size() < root.size()) return std::nullopt;
  for (qsizetype i = 0; i < root.size(); ++i) {
    if (picked[i].compare(root[i], FileNameCase()) != 0) return std::nullopt;
  }
  QString relative;
  // Example: root /fs and chosen /fs/Gauges/Data give "Gauges\Data\".
  for (qsizetype i = root.size(); i < picked.size(); ++i) relative += picked[i] + u'\\';
  return relative;
}

}  // namespace plotwise
