#include "ini_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "text.h"

namespace loadsheet {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The line as the parser sees it: a byte-order mark at the start of the file is not part of it.
std::string_view Content(std::string_view text, bool first) {
  if (first && text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
  return text;
}

// "[name]" with leading blanks allowed; the name is trimmed. Text after "]" is ignored.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = TrimBlanks(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  size_t close = line.find(']');
  if (close != std::string_view::npos) line = line.substr(0, close);
  return TrimBlanks(line);
}

struct KeyValue {
  std::string_view key;
  std::string_view value;
  size_t valueStart;  // offset of the value text in the line (after "=" and blanks)
};

std::optional<KeyValue> SplitKey(std::string_view line) {
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view key = TrimBlanks(line.substr(0, equals));
  size_t start = equals + 1;
  while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
  return KeyValue{key, TrimBlanks(line.substr(equals + 1)), start};
}

std::string Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

}  // namespace

IniFile IniFile::FromText(std::string_view bytes) {
  IniFile file;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
      file.lines_.push_back({std::string(bytes.substr(pos)), ""});
      break;
    }
    size_t eolLength =
        (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1;
    file.lines_.push_back(
        {std::string(bytes.substr(pos, end - pos)), std::string(bytes.substr(end, eolLength))});
    pos = end + eolLength;
  }
  return file;
}

std::optional<IniFile> IniFile::Load(const std::string& path, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return IniFile();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "Cannot open \"" + path + "\": " + std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) {
    if (error) *error = "Cannot read \"" + path + "\"";
    return std::nullopt;
  }
  return FromText(bytes.str());
}

std::optional<IniFile::Range> IniFile::FindSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    std::optional<std::string_view> name = SectionName(Content(lines_[i].text, i == 0));
    if (!name || !EqualsNoCase(*name, section)) continue;
    size_t end = i + 1;
    while (end < lines_.size() && !SectionName(lines_[end].text)) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<size_t> IniFile::FindKey(const Range& range, std::string_view key) const {
  for (size_t i = range.header + 1; i < range.end; ++i) {
    std::optional<KeyValue> kv = SplitKey(lines_[i].text);
    if (kv && EqualsNoCase(kv->key, key)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  std::optional<Range> range = FindSection(section);
  if (!range) return std::nullopt;
  std::optional<size_t> line = FindKey(*range, key);
  if (!line) return std::nullopt;
  return Unquote(SplitKey(lines_[*line].text)->value);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  std::optional<std::string> value = Find(section, key);
  return value ? *value : std::string(defaultValue);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                             int32_t defaultValue) const {
  std::optional<std::string> value = Find(section, key);
  if (!value) return defaultValue;
  return ParseInt(*value).value_or(defaultValue);
}

bool IniFile::HasSection(std::string_view section) const {
  return FindSection(section).has_value();
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  std::optional<Range> range = FindSection(section);
  if (!range) return keys;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    if (std::optional<KeyValue> kv = SplitKey(lines_[i].text)) keys.emplace_back(kv->key);
  }
  return keys;
}

std::string IniFile::DefaultEol() const {
  for (const Line& line : lines_) {
    if (!line.eol.empty()) return line.eol;
  }
  return "\r\n";
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::optional<Range> range = FindSection(section);
  std::string eol = DefaultEol();
  if (!range) {
    if (!lines_.empty() && lines_.back().eol.empty()) lines_.back().eol = eol;
    lines_.push_back({"[" + std::string(section) + "]", eol});
    lines_.push_back({std::string(key) + "=" + std::string(value), eol});
    return;
  }
  if (std::optional<size_t> index = FindKey(*range, key)) {
    Line& line = lines_[*index];
    line.text = line.text.substr(0, SplitKey(line.text)->valueStart) + std::string(value);
    return;
  }
  size_t after = range->header;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    if (SplitKey(lines_[i].text)) after = i;
  }
  Line added{std::string(key) + "=" + std::string(value), eol};
  if (lines_[after].eol.empty()) {
    // The section ends the file without a final newline: keep it that way.
    lines_[after].eol = eol;
    added.eol.clear();
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after + 1), added);
}

int IniFile::RemoveKeys(std::string_view section,
                        const std::function<bool(std::string_view)>& matches) {
  std::optional<Range> range = FindSection(section);
  if (!range) return 0;
  int removed = 0;
  for (size_t i = range->end; i-- > range->header + 1;) {
    std::optional<KeyValue> kv = SplitKey(lines_[i].text);
    if (!kv || !matches(kv->key)) continue;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
    ++removed;
  }
  return removed;
}

std::string IniFile::Text() const {
  std::string text;
  for (const Line& line : lines_) {
    text += line.text;
    text += line.eol;
  }
  return text;
}

bool IniFile::Save(const std::string& path, std::string* error) const {
  return WriteFileWhole(path, Text(), error);
}

bool WriteFileWhole(const std::string& path, std::string_view bytes, std::string* error) {
  namespace fs = std::filesystem;
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  std::error_code ec;
  bool exists = fs::exists(path, ec);
  if (exists) {
    // Renaming would replace even a read-only file; a file the user cannot write stays as it is.
    std::FILE* probe = std::fopen(path.c_str(), "r+b");
    if (!probe) return fail("Cannot write \"" + path + "\": " + std::strerror(errno));
    std::fclose(probe);
  }
  std::string temp = path + ".~tmp";
  std::FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) return fail("Cannot create \"" + temp + "\": " + std::strerror(errno));
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  written = std::fflush(out) == 0 && written;
  written = std::fclose(out) == 0 && written;
  if (!written) {
    fs::remove(temp, ec);
    return fail("Cannot write \"" + temp + "\"");
  }
  if (exists) fs::permissions(temp, fs::status(path, ec).permissions(), ec);
  fs::rename(temp, path, ec);
  if (ec) {
    std::string message = "Cannot replace \"" + path + "\": " + ec.message();
    fs::remove(temp, ec);
    return fail(message);
  }
  return true;
}

}  // namespace loadsheet
