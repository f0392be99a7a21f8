// The window tests start from a copy of the sample program folder in a temporary folder.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include "main/settings.h"

namespace plotwise::testing {

// Copies the sample database and, when asked, the sample settings into programDir, both
// writable by their owner.
inline bool CopySampleProgram(const QString& programDir, bool withSettings) {
  constexpr auto kWritable = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const QString database = programDir + "/plotwisedb.pwb";
  if (!QDir().mkpath(programDir) || !QFile::copy(PLOTWISE_SAMPLE_DB, database) ||
      !QFile::setPermissions(database, kWritable)) {
    return false;
  }
  if (!withSettings) return true;
  const QString settings = SettingsFilePath(programDir);
  return QFile::copy(PLOTWISE_SAMPLE_SETTINGS, settings) &&
         QFile::setPermissions(settings, kWritable);
}

}  // namespace plotwise::testing
