#include "main/inifile.h"

#include <QFile>
#include <QSaveFile>

#include "main/textcodec.h"

namespace plotwise {
namespace {

// The section name of a header line "[name]" (blanks around the line ignored), or a null string.
QString HeaderName(const QString& line) {
  const QString trimmed = line.trimmed();
  if (!trimmed.startsWith(u'[')) return {};
  const qsizetype close = trimmed.indexOf(u']');
  if (close < 0) return {};
  return trimmed.mid(1, close - 1).trimmed();
}

bool SplitKeyValue(const QString& line, QString* key, QString* value) {
  const qsizetype eq = line.indexOf(u'=');
  if (eq < 0) return false;
  *key = line.left(eq).trimmed();
  if (value != nullptr) *value = line.mid(eq + 1).trimmed();
  return !key->isEmpty();
}

QString StripOneQuotePair(const QString& value) {
  if (value.size() >= 2) {
    const QChar first = value.front();
    if ((first == u'"' || first == u'\'') && value.back() == first) {
      return value.mid(1, value.size() - 2);
    }
  }
  return value;
}

}  // namespace

IniFile IniFile::Load(const QString& path) {
  IniFile ini;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return ini;
  const QString text = DecodeTextFile(file.readAll());
  ini.lines_ = text.split(u'\n');
  for (QString& line : ini.lines_) {
    if (line.endsWith(u'\r')) line.chop(1);
  }
  if (!ini.lines_.isEmpty() && ini.lines_.back().isEmpty()) ini.lines_.removeLast();
  return ini;
}

int IniFile::FindSection(const QString& section) const {
  for (int i = 0; i < lines_.size(); ++i) {
    const QString name = HeaderName(lines_[i]);
    if (!name.isNull() && name.compare(section, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

int IniFile::SectionEnd(int header) const {
  int i = header + 1;
  while (i < lines_.size() && HeaderName(lines_[i]).isNull()) ++i;
  return i;
}

int IniFile::FindKey(int header, const QString& key) const {
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i) {
    QString name;
    if (SplitKeyValue(lines_[i], &name, nullptr) && name.compare(key, Qt::CaseInsensitive) == 0) {
      return i;
    }
  }
  return -1;
}

QString IniFile::Value(const QString& section, const QString& key,
                       const QString& defaultValue) const {
  const int header = FindSection(section);
  if (header < 0) return defaultValue;
  const int line = FindKey(header, key);
  if (line < 0) return defaultValue;
  QString name;
  QString value;
  SplitKeyValue(lines_[line], &name, &value);
  return StripOneQuotePair(value);
}

bool IniFile::HasKey(const QString& section, const QString& key) const {
  const int header = FindSection(section);
  return header >= 0 && FindKey(header, key) >= 0;
}

int IniFile::IntValue(const QString& section, const QString& key, int defaultValue) const {
  if (!HasKey(section, key)) return defaultValue;
  const QString text = Value(section, key, QString());
  qsizetype i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }
  // Accumulate in 64 bits and wrap to 32 as the Windows function does for long digit runs.
  qint64 magnitude = 0;
  for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80; ++i) {
    magnitude = (magnitude * 10 + (text[i].unicode() - u'0')) & 0xFFFFFFFFLL;
  }
  const auto bits = static_cast<quint32>(negative ? (0x100000000LL - magnitude) : magnitude);
  return static_cast<int>(bits);
}

void IniFile::SetValue(const QString& section, const QString& key, const QString& value) {
  int header = FindSection(section);
  if (header < 0) {
    if (!lines_.isEmpty() && !lines_.back().trimmed().isEmpty()) lines_.append(QString());
    lines_.append(u'[' + section + u']');
    lines_.append(key + u'=' + value);
    return;
  }
  const int line = FindKey(header, key);
  if (line >= 0) {
    QString name;
    SplitKeyValue(lines_[line], &name, nullptr);
    lines_[line] = name + u'=' + value;
    return;
  }
  // Append after the section's last non-blank line, so a blank separator stays in place.
  int insertAt = SectionEnd(header);
  while (insertAt > header + 1 && lines_[insertAt - 1].trimmed().isEmpty()) --insertAt;
  lines_.insert(insertAt, key + u'=' + value);
}

bool IniFile::Save(const QString& path, QString* error) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error != nullptr) *error = file.errorString();
    return false;
  }
  QByteArray bytes;
  for (const QString& line : lines_) {
    bytes += line.toUtf8();
    bytes += "\r\n";
  }
  if (file.write(bytes) != bytes.size() || !file.commit()) {
    if (error != nullptr) *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace plotwise
