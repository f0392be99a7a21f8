/*
 * Reads one IniFile of section "lng" for a language. Open and ReadLanguageTitle load the file
 * without reporting errors, and every lookup reads a raw value and decodes it to UTF-8.
 */
#include "language.h"

#include <optional>

#include "text.h"

namespace loadsheet {

Language Language::Open(const std::string& programFolder, const std::string& fileName) {
  // A name that fails IsPlainFileName gives an empty language before any path is built.
  if (!IsPlainFileName(fileName)) return Language();
  std::optional<IniFile> file = IniFile::Load(programFolder + "/lng/" + fileName, nullptr);
  return file ? Language(std::move(*file)) : Language();
}

std::string Language::Title() const { return Text("title"); }

std::string Language::Text(const std::string& key) const {
  return DecodeText(file_.ReadString("lng", key, ""));
}

std::string Language::TranslateText(const std::string& text) const {
  // Only a leading '#' starts a lookup: "#151" reads key "151".
  if (text.empty() || text.front() != '#') return text;
  return Text(text.substr(1));
}

std::string ReadLanguageTitle(const std::string& path) {
  std::optional<IniFile> file = IniFile::Load(path, nullptr);
  return file ? Language(std::move(*file)).Title() : std::string();
}

}  // namespace loadsheet
