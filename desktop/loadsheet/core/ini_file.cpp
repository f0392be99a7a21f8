/*
 * Keeps an INI file as its lines, each with its own line end, plus any byte-order mark, and keeps
 * alongside them a parsed ini::Document of the joined text. FromText and Load build the lines and
 * parse once. Every read (Find, ReadString, ReadStrictInt, HasSection, Keys) goes to that parsed
 * document. WriteString and RemoveKeys run the platform rules over Texts() to find positions,
 * change lines_, then call Parse, because document_ would otherwise still answer with the old
 * values. Text joins mark, lines and ends back into bytes, and Save writes that string whole.
 */
#include "ini_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "messages.h"
#include "platform/ini.h"
#include "text.h"
#include "whole_file.h"

namespace loadsheet {

namespace ini = platform::ini;

IniFile IniFile::FromText(std::string_view bytes) {
  IniFile file;
  std::string_view body = ini::SkipByteOrderMark(bytes);
  // The mark is whatever prefix SkipByteOrderMark dropped, found from the difference in length; it
  // is empty when there was none.
  file.byteOrderMark_ = bytes.substr(0, bytes.size() - body.size());
  for (const ini::TextLine& line : ini::SplitLines(body)) {
    // Each line keeps its own ending, so a file with mixed line ends is written back with the same
    // mix.
    file.lines_.push_back({std::string(line.text), std::string(line.end)});
  }
  file.Parse();
  return file;
}

void IniFile::Parse() { document_ = ini::Document(Text()); }

std::optional<IniFile> IniFile::Load(const std::string& path, std::string* error) {
  std::error_code ec;
  // exists with an error code returns false on a failed check too, so a path that cannot be
  // examined also gives an empty document instead of an error.
  if (!std::filesystem::exists(path, ec)) return IniFile();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = Message(MessageKey::kCannotOpen, {path, SystemErrorText(errno)});
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // An empty file is not an error: copying nothing fails only the string stream, and only a hard
  // read error (badbit on the file stream) is reported.
  if (in.bad()) {
    if (error) *error = Message(MessageKey::kCannotRead, {path});
    return std::nullopt;
  }
  return FromText(bytes.str());
}

// The views point into lines_ and go stale at any change to it, so EditLines and RemoveKeys find
// every position before they edit.
std::vector<std::string_view> IniFile::Texts() const {
  std::vector<std::string_view> texts;
  texts.reserve(lines_.size());
  for (const Line& line : lines_) texts.emplace_back(line.text);
  return texts;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  std::optional<std::string_view> value = document_.Find(section, key);
  if (!value) return std::nullopt;
  // The value is copied out because the view points into document_, which the next edit replaces.
  return std::string(*value);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  std::optional<std::string> value = Find(section, key);
  return value ? *value : std::string(defaultValue);
}

int32_t IniFile::ReadStrictInt(std::string_view section, std::string_view key,
                               int32_t defaultValue) const {
  std::optional<std::string> value = Find(section, key);
  if (!value) return defaultValue;
  // A key that is present but not a valid whole number also gives the default.
  return ParseInt(*value).value_or(defaultValue);
}

bool IniFile::HasSection(std::string_view section) const { return document_.HasSection(section); }

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  for (std::string_view name : document_.KeyNames(section)) keys.emplace_back(name);
  return keys;
}

// The rule of ini::NewLineEnd: the first line end of the text, CRLF when it has none.
std::string IniFile::DefaultEol() const {
  for (const Line& line : lines_) {
    if (!line.eol.empty()) return line.eol;
  }
  return "\r\n";
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  EditLines(section, key, value);
  // The lines are parsed again so that the next read sees the new value.
  Parse();
}

void IniFile::EditLines(std::string_view section, std::string_view key, std::string_view value) {
  while (!value.empty() && ini::IsBlank(value.front())) value.remove_prefix(1);
  std::vector<std::string_view> texts = Texts();
  ini::Section range = ini::FindSection(texts, section);
  std::string eol = DefaultEol();
  if (!range.found) {
    // A last line without an end gets one first; otherwise the new header would join that line's
    // text.
    if (!lines_.empty() && lines_.back().eol.empty()) lines_.back().eol = eol;
    lines_.push_back({std::string("[") + std::string(ini::Trim(section)) + "]", eol});
    lines_.push_back({std::string(ini::Trim(key)) + "=" + std::string(value), eol});
    return;
  }
  if (std::optional<size_t> index = ini::FindKey(texts, range, key)) {
    Line& line = lines_[*index];
    ini::Line parsed = ini::ParseLine(line.text);
    if (parsed.hasValue) {
      // Everything before valueBegin (name, blanks, "=" and the blanks after it) is kept as it
      // was; only the value's bytes change.
      line.text = line.text.substr(0, parsed.valueBegin) + std::string(value);
    } else {
      // A matching key line without "=" is rebuilt as name=value.
      line.text = std::string(parsed.name) + "=" + std::string(value);
    }
    return;
  }
  // ini::NewKeyLine chooses the index for a new key inside the section.
  size_t at = ini::NewKeyLine(texts, range);
  Line added{std::string(ini::Trim(key)) + "=" + std::string(value), eol};
  if (at == lines_.size() && !lines_.empty() && lines_.back().eol.empty()) {
    // The section ends the file without a final newline: keep it that way.
    lines_.back().eol = eol;
    added.eol.clear();
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
}

// Matching lines are collected first and erased from the highest index down, so erasing one line
// does not shift the lines still to be erased.
int IniFile::RemoveKeys(std::string_view section,
                        const std::function<bool(std::string_view)>& matches) {
  std::vector<std::string_view> texts = Texts();
  ini::Section range = ini::FindSection(texts, section);
  if (!range.found) return 0;
  std::vector<size_t> doomed;
  // Only the first matching section's lines, from range.begin up to range.end, are examined.
  for (size_t i = range.begin; i < range.end; ++i) {
    ini::Line line = ini::ParseLine(texts[i]);
    if (line.kind == ini::LineKind::kKey && line.hasValue && matches(line.name)) {
      doomed.push_back(i);
    }
  }
  for (auto i = doomed.rbegin(); i != doomed.rend(); ++i) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*i));
  }
  // The lines are parsed again only when something was removed.
  if (!doomed.empty()) Parse();
  return static_cast<int>(doomed.size());
}

std::string IniFile::Text() const {
  std::string text = byteOrderMark_;
  for (const Line& line : lines_) {
    text += line.text;
    text += line.eol;
  }
  return text;
}

bool IniFile::Save(const std::string& path, std::string* error) const {
  return WriteFileWhole(path, Text(), error);
}

}  // namespace loadsheet
