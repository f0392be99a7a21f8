#include "ini.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::ini {
namespace {

// The blanks that the profile functions trim; Ctrl-Z is the old end-of-file mark.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

enum class Kind { kBlank, kComment, kSection, kKey };

struct Line {
  Kind kind = Kind::kBlank;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // trimmed; only when hasValue
  bool hasValue = false;   // a key line with '='
};

Line Classify(std::string_view raw) {
  Line line;
  std::string_view s = Trim(raw);
  if (s.empty()) return line;
  if (s.front() == ';') {
    line.kind = Kind::kComment;
    return line;
  }
  if (s.front() == '[') {
    std::size_t close = s.find(']');
    if (close != std::string_view::npos) {
      line.kind = Kind::kSection;
      line.name = Trim(s.substr(1, close - 1));
      return line;
    }
    // Without ']' the line is an ordinary key line, as Windows reads it.
  }
  line.kind = Kind::kKey;
  std::size_t equals = s.find('=');
  if (equals == std::string_view::npos) {
    line.name = s;
  } else {
    line.name = Trim(s.substr(0, equals));
    line.value = Trim(s.substr(equals + 1));
    line.hasValue = true;
  }
  return line;
}

struct Lines {
  std::vector<std::string_view> raw;  // without line ends
  bool crlf = true;                   // line-end style of the text; CRLF for a new one
};

Lines Split(std::string_view text) {
  Lines lines;
  std::size_t firstNewline = text.find('\n');
  if (firstNewline != std::string_view::npos) {
    lines.crlf = firstNewline > 0 && text[firstNewline - 1] == '\r';
  }
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.raw.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Lines [begin, end) of the first section of that name; keys above the first header form the
// section with the empty name (begin 0, no header).
struct SectionRange {
  bool found = false;
  bool hasHeader = false;
  std::size_t begin = 0;  // header line, or 0
  std::size_t end = 0;
};

SectionRange FindSection(const std::vector<std::string_view>& raw, std::string_view name) {
  name = Trim(name);
  SectionRange range;
  bool inside = name.empty();  // the nameless section starts at the top
  if (inside) {
    range.found = true;
    range.begin = 0;
  }
  for (std::size_t i = 0; i < raw.size(); ++i) {
    Line line = Classify(raw[i]);
    if (line.kind != Kind::kSection) continue;
    if (inside) {
      range.end = i;
      return range;
    }
    if (EqualNoCase(line.name, name)) {
      inside = true;
      range.found = true;
      range.hasHeader = true;
      range.begin = i;
    }
  }
  range.end = raw.size();
  return range;
}

// Index of the first key line of that name within the range, or npos.
std::size_t FindKey(const std::vector<std::string_view>& raw, const SectionRange& range,
                    std::string_view key) {
  for (std::size_t i = range.begin + (range.hasHeader ? 1 : 0); i < range.end; ++i) {
    Line line = Classify(raw[i]);
    if (line.kind == Kind::kKey && EqualNoCase(line.name, key)) return i;
  }
  return std::string_view::npos;
}

std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

uint32_t CopyString(std::string_view value, char* buffer, uint32_t size) {
  if (size == 0 || buffer == nullptr) return 0;
  std::size_t count = std::min<std::size_t>(value.size(), size - 1);
  std::memcpy(buffer, value.data(), count);
  buffer[count] = '\0';
  return static_cast<uint32_t>(count);
}

// Copies zero-terminated names followed by one more zero. When they do not fit, the last name is
// cut and followed by two zeros, and the answer is size - 2.
uint32_t CopyList(const std::vector<std::string_view>& names, char* buffer, uint32_t size) {
  if (size == 0 || buffer == nullptr) return 0;
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  std::size_t used = 0;
  for (std::string_view name : names) {
    if (used + name.size() + 1 > size - 1) {
      std::size_t room = size - 2 - used;
      std::memcpy(buffer + used, name.data(), room);
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + used, name.data(), name.size());
    used += name.size();
    buffer[used++] = '\0';
  }
  buffer[used] = '\0';
  return static_cast<uint32_t>(used);
}

std::optional<std::string_view> FindValue(const std::vector<std::string_view>& raw,
                                          std::string_view section, std::string_view key) {
  key = Trim(key);
  if (key.empty()) return std::nullopt;
  SectionRange range = FindSection(raw, section);
  if (!range.found) return std::nullopt;
  std::size_t index = FindKey(raw, range, key);
  if (index == std::string_view::npos) return std::nullopt;
  Line line = Classify(raw[index]);
  if (!line.hasValue) return std::nullopt;  // a key line without '=' has no value
  return StripQuotes(line.value);
}

}  // namespace

uint32_t GetString(std::string_view text, const char* section, const char* key,
                   const char* defaultValue, char* buffer, uint32_t size) {
  Lines lines = Split(text);
  if (section == nullptr) {
    std::vector<std::string_view> names;
    for (std::string_view raw : lines.raw) {
      Line line = Classify(raw);
      if (line.kind == Kind::kSection && !line.name.empty()) names.push_back(line.name);
    }
    return CopyList(names, buffer, size);
  }
  if (key == nullptr) {
    // The keys of the section; a section that does not exist gives the default, as Windows does.
    SectionRange range = FindSection(lines.raw, section);
    if (range.found) {
      std::vector<std::string_view> names;
      for (std::size_t i = range.begin + (range.hasHeader ? 1 : 0); i < range.end; ++i) {
        Line line = Classify(lines.raw[i]);
        if (line.kind == Kind::kKey && line.hasValue && !line.name.empty()) {
          names.push_back(line.name);
        }
      }
      return CopyList(names, buffer, size);
    }
  } else if (std::optional<std::string_view> value = FindValue(lines.raw, section, key)) {
    return CopyString(*value, buffer, size);
  }
  // The default loses its trailing blanks and is otherwise copied as given.
  std::string_view fallback = defaultValue != nullptr ? defaultValue : "";
  while (!fallback.empty() && fallback.back() == ' ') fallback.remove_suffix(1);
  return CopyString(fallback, buffer, size);
}

std::optional<std::string> GetValue(std::string_view text, std::string_view section,
                                    std::string_view key) {
  Lines lines = Split(text);
  std::optional<std::string_view> value = FindValue(lines.raw, section, key);
  if (!value) return std::nullopt;
  return std::string(*value);
}

uint32_t ParseInt(std::string_view value) {
  std::size_t i = 0;
  while (i < value.size() && static_cast<unsigned char>(value[i]) <= ' ') ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
    negative = value[i] == '-';
    ++i;
  }
  uint32_t base = 10;
  if (i + 1 < value.size() && value[i] == '0' && value[i + 1] == 'x') {
    base = 16;
    i += 2;
  }
  uint32_t total = 0;
  for (; i < value.size(); ++i) {
    char c = value[i];
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      break;
    }
    if (digit >= base) break;
    total = total * base + digit;  // unsigned: wraps modulo 2^32 like the system
  }
  return negative ? 0u - total : total;
}

uint32_t GetInt(std::string_view text, const char* section, const char* key, int32_t defaultValue) {
  if (section == nullptr || key == nullptr) return static_cast<uint32_t>(defaultValue);
  Lines lines = Split(text);
  std::optional<std::string_view> value = FindValue(lines.raw, section, key);
  // An empty value counts as missing, as the system reads it.
  if (!value || value->empty()) return static_cast<uint32_t>(defaultValue);
  return ParseInt(*value);
}

std::optional<std::string> Write(std::string_view text, const char* section, const char* key,
                                 const char* value) {
  if (section == nullptr) return std::nullopt;
  Lines lines = Split(text);
  std::vector<std::string> out(lines.raw.begin(), lines.raw.end());
  SectionRange range = FindSection(lines.raw, section);
  // The nameless section only exists when it has lines or a "[]" header.
  if (range.found && !range.hasHeader && range.end == 0) range.found = false;

  if (key == nullptr) {
    if (!range.found) return std::nullopt;
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(range.begin),
              out.begin() + static_cast<std::ptrdiff_t>(range.end));
  } else {
    std::string_view keyName = Trim(key);
    std::size_t index = range.found ? FindKey(lines.raw, range, keyName) : std::string_view::npos;
    if (value == nullptr) {
      if (index == std::string_view::npos) return std::nullopt;
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(index));
    } else {
      std::string_view written = value;
      while (!written.empty() && IsBlank(written.front())) written.remove_prefix(1);
      if (index != std::string_view::npos) {
        // Keep the key as the file spells it.
        std::string line =
            std::string(Classify(lines.raw[index]).name) + "=" + std::string(written);
        if (line == out[index]) return std::nullopt;
        out[index] = std::move(line);
      } else {
        std::string line = std::string(keyName) + "=" + std::string(written);
        if (range.found) {
          // After the section's last non-blank line, so blank lines before the next header stay.
          std::size_t insertAt = range.hasHeader ? range.begin + 1 : range.begin;
          for (std::size_t i = insertAt; i < range.end; ++i) {
            if (!Trim(lines.raw[i]).empty()) insertAt = i + 1;
          }
          out.insert(out.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
        } else {
          std::string header(1, '[');
          header.append(Trim(section));
          header += ']';
          out.push_back(std::move(header));
          out.push_back(std::move(line));
        }
      }
    }
  }

  const char* lineEnd = lines.crlf ? "\r\n" : "\n";
  std::string result;
  for (const std::string& line : out) {
    result += line;
    result += lineEnd;
  }
  return result;
}

}  // namespace platform::ini
