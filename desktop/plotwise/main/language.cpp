/*
 * Builds the language file's path from the program folder and a checked plain name, and reads each
 * phrase by loading that file again.
 */
#include "main/language.h"

#include <QDir>

namespace plotwise {

// Example: "eng.lng" passes; "..", "a/b" and "C:x" do not.
bool IsPlainFileName(const QString& name) {
  return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
         !name.contains(u'\\') && !name.contains(u':');
}

QString Language::FilePath() const {
  if (!IsPlainFileName(fileName_)) return {};
  return QDir(programDir_).filePath(fileName_);
}

IniFile Language::Open() const {
  const QString path = FilePath();
  if (path.isEmpty()) return {};
  return IniFile::Load(path);
}

QString Language::Phrase(const QString& section, const QString& key,
                         const QString& englishDefault) const {
  return Open().Value(section, key, englishDefault);
}

}  // namespace plotwise
