/*
 * Loads an INI file as UTF-8 text together with its parsed form, answers reads from the parsed
 * form, and applies each write to the text before parsing it again, so text_ and document_ stay in
 * step.
 */
#include "main/inifile.h"

#include <QFile>
#include <optional>

#include "main/textcodec.h"
#include "main/wholefile.h"
#include "platform/ini.h"

namespace plotwise {

IniFile IniFile::Load(const QString& path) {
  IniFile ini;
  QFile file(path);
  // A file that cannot be opened gives the default object: empty text and an empty document.
  if (!file.open(QIODevice::ReadOnly)) return ini;
  const QByteArray bytes = file.readAll();
  const QByteArray utf8 = DecodeTextFile(bytes).toUtf8();
  // A valid UTF-8 file decodes to itself less its byte-order mark: its bytes are kept as read.
  const bool isUtf8 = utf8 == (bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
  // When the round trip changes the bytes, as for a windows-1251 file, text_ holds the re-encoded
  // UTF-8, and a later Save writes that in place of the old encoding.
  ini.text_ = (isUtf8 ? bytes : utf8).toStdString();
  ini.document_ = platform::ini::Document(ini.text_);
  return ini;
}

QString IniFile::Value(const QString& section, const QString& key,
                       const QString& defaultValue) const {
  const std::optional<std::string_view> value =
      document_.Find(section.toStdString(), key.toStdString());
  return value ? QString::fromUtf8(value->data(), static_cast<qsizetype>(value->size()))
               : defaultValue;
}

bool IniFile::HasKey(const QString& section, const QString& key) const {
  return document_.Find(section.toStdString(), key.toStdString()).has_value();
}

int IniFile::IntValue(const QString& section, const QString& key, int defaultValue) const {
  const std::string sectionName = section.toStdString();
  const std::string keyName = key.toStdString();
  return static_cast<int>(document_.GetInt(sectionName.c_str(), keyName.c_str(), defaultValue));
}

void IniFile::SetValue(const QString& section, const QString& key, const QString& value) {
  const std::string sectionName = section.toStdString();
  const std::string keyName = key.toStdString();
  const std::string text = value.toStdString();
  // When Write gives no result, text_ and document_ stay as they were and the call has no effect.
  if (std::optional<std::string> updated =
          platform::ini::Write(text_, sectionName.c_str(), keyName.c_str(), text.c_str())) {
    text_ = std::move(*updated);
    // The text is parsed again after each change so that later reads see the new value.
    document_ = platform::ini::Document(text_);
  }
}

bool IniFile::Save(const QString& path, QString* error) const {
  return WriteFileWhole(path, QByteArray::fromStdString(text_), error);
}

}  // namespace plotwise
