// INI files with the Windows profile semantics: sections and keys matched without regard to case,
// the first matching section and the first matching key win, values trimmed of blanks with one
// pair of surrounding quotes removed, and a missing file, section or key giving the default.
// A file is read whole on Load and written whole on Save (temporary file, then rename), keeping
// every line that was not changed.
#pragma once

#include <QString>
#include <QStringList>

namespace plotwise {

class IniFile {
 public:
  IniFile() = default;

  // Reads the file; a missing or unreadable file gives an empty one (every read gives defaults).
  static IniFile Load(const QString& path);

  QString Value(const QString& section, const QString& key, const QString& defaultValue) const;
  // The value read as the Windows profile functions read integers: leading blanks, an optional
  // sign, then decimal digits up to the first other character (none gives 0); missing gives the
  // default.
  int IntValue(const QString& section, const QString& key, int defaultValue) const;
  bool HasKey(const QString& section, const QString& key) const;

  // Sets the first matching key of the first matching section, or appends the key (and the
  // section) when missing.
  void SetValue(const QString& section, const QString& key, const QString& value);

  // Writes the whole file as UTF-8 with CRLF line ends through a temporary file renamed over the
  // old one. On failure returns false and fills error when given.
  bool Save(const QString& path, QString* error = nullptr) const;

  const QStringList& Lines() const { return lines_; }

 private:
  // Index of the first line of the first matching section header, or -1.
  int FindSection(const QString& section) const;
  // Index of the key's line inside the section starting after header, or -1.
  int FindKey(int header, const QString& key) const;
  // One past the last line that belongs to the section starting after header.
  int SectionEnd(int header) const;

  QStringList lines_;
};

}  // namespace plotwise
