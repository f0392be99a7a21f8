// The program's INI files (settings, language files) read and written with the platform's INI
// rules (platform/ini.h), the rules of the Windows profile functions. This class only adapts
// text: a file that is valid UTF-8 is kept byte for byte (a byte-order mark included), an older
// windows-1251 file is taken as its UTF-8 text; names and values go in and out as QString.
// A file is read whole on Load and written whole on Save (see main/wholefile.h). Reads go to the
// rules' parsed form of the text (ini::Document), so a file of many keys is parsed once, not at
// every key.
#pragma once

#include <QString>
#include <string>

#include "platform/ini.h"

namespace plotwise {

class IniFile {
 public:
  IniFile() = default;

  // Reads the file; a missing or unreadable file gives an empty one (every read gives defaults).
  static IniFile Load(const QString& path);

  // The value as the rules read it; the default when the key is missing or has no "=".
  QString Value(const QString& section, const QString& key, const QString& defaultValue) const;
  // The value as the profile functions read integers (see ini::GetInt): an empty value, like a
  // missing one, gives the default.
  int IntValue(const QString& section, const QString& key, int defaultValue) const;
  bool HasKey(const QString& section, const QString& key) const;

  // Sets the key as WritePrivateProfileString does (see ini::Write): every other byte stays, new
  // lines take the file's own line ends.
  void SetValue(const QString& section, const QString& key, const QString& value);

  // Writes the text as UTF-8, whole (main/wholefile.h). On failure the old file stays as it was;
  // returns false and says what failed in error when given.
  bool Save(const QString& path, QString* error = nullptr) const;

 private:
  std::string text_;                  // UTF-8
  platform::ini::Document document_;  // text_ parsed, made anew by each change
};

}  // namespace plotwise
