/*
 * Parses INI text held in memory: the text is split into lines that keep their ends, each line is
 * read as a section header, a key or a comment, and sections and keys are matched by trimmed names
 * with ASCII case ignored. The free functions scan the text again on every call. Write returns a
 * whole new text with one key line or section changed, or nullopt when nothing would change.
 * Document parses once, keeping each section's first header and each name's first line as offsets
 * into its own text, and answers the same reads. GetString fills a caller's buffer with a value, a
 * list of names or the default, and GetInt parses a number from that string.
 */
#include "platform/ini.h"

#include <algorithm>
#include <cstring>

namespace platform::ini {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// GetPrivateProfileInt reads the value through a buffer of this many characters.
constexpr uint32_t kIntBufferSize = 30;

// ASCII only; other bytes pass unchanged, whatever the locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Views into each line's text, with the line ends dropped.
std::vector<std::string_view> Texts(const std::vector<TextLine>& lines) {
  std::vector<std::string_view> texts;
  texts.reserve(lines.size());
  for (const TextLine& line : lines) texts.push_back(line.text);
  return texts;
}

// Needs size of at least 1: copies at most size - 1 characters plus the terminator and returns how
// many it copied. Example: "hello" into 4 bytes gives "hel" and 3.
uint32_t CopyString(std::string_view value, char* buffer, uint32_t size) {
  std::size_t count = std::min<std::size_t>(value.size(), size - 1);
  std::memcpy(buffer, value.data(), count);
  buffer[count] = '\0';
  return static_cast<uint32_t>(count);
}

// Copies zero-terminated names and one more zero. `left` is the room still free before the last
// byte; a name that does not leave two bytes free behind it and its zero is cut to what fits
// before the two closing zeros.
uint32_t CopyList(const std::vector<std::string_view>& names, char* buffer, uint32_t size) {
  // Only the closing zero fits.
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  std::size_t used = 0;
  std::size_t left = size - 1;  // always at least 1: a copied name leaves more than it takes
  for (std::string_view name : names) {
    // Example: {"ab", "cde"} into 7 bytes. "ab" copies and leaves 3; "cde" needs 4 with its zero,
    // so "cd" is copied, bytes 5 and 6 are zeroed and 5 is returned.
    if (name.size() + 1 >= left) {
      std::memcpy(buffer + used, name.data(), left - 1);
      buffer[size - 2] = '\0';
      buffer[size - 1] = '\0';
      return size - 2;
    }
    std::memcpy(buffer + used, name.data(), name.size());
    used += name.size();
    buffer[used++] = '\0';
    left -= name.size() + 1;
  }
  buffer[used] = '\0';
  return static_cast<uint32_t>(used);
}

std::string_view SkipLeadingBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// Byte offset of `part` (a view into `whole`) within `whole`.
std::size_t OffsetIn(std::string_view whole, std::string_view part) {
  // `part` must view into `whole`, or the difference means nothing.
  return static_cast<std::size_t>(part.data() - whole.data());
}

// A name as the rules compare it: trimmed, ASCII letters in lower case.
std::string LowerName(std::string_view name) {
  std::string lower(Trim(name));
  for (char& c : lower) c = Lower(c);
  return lower;
}

}  // namespace

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view Trim(std::string_view text) {
  text = SkipLeadingBlanks(text);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Trimmed before comparing, so "  Key " and "key" are the same name.
bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Only a mark at the very start, and only one.
std::string_view SkipByteOrderMark(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  return text;
}

// Each line keeps its end ("\r\n", "\n" or "\r") beside its text. Example: "a\r\nb\nc" gives ("a",
// "\r\n"), ("b", "\n"), ("c", ""). A final end adds no empty line, so "a\n" is one line, and empty
// text gives none.
std::vector<TextLine> SplitLines(std::string_view text) {
  std::vector<TextLine> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // A plain scan: find_first_of calls memchr once per character here.
    std::size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    if (end == text.size()) {
      lines.push_back({text.substr(pos), {}});
      break;
    }
    std::size_t endLength =
        (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1;
    lines.push_back({text.substr(pos, end - pos), text.substr(end, endLength)});
    pos = end + endLength;
  }
  return lines;
}

// The style of the first line end in the text, used for lines that Write adds; "\r\n" when the
// text has none, "\r" for a lone '\r' even at the end.
std::string_view NewLineEnd(std::string_view text) {
  std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos) return "\r\n";
  if (text[end] == '\n') return "\n";
  return (end + 1 < text.size() && text[end + 1] == '\n') ? "\r\n" : "\r";
}

// Example: "  key = 'v' " gives a key named "key" with value "'v'" and valueBegin 8, the offset of
// the quote in raw. Quotes are left for readers to remove.
Line ParseLine(std::string_view raw) {
  Line line;
  std::string_view s = Trim(raw);
  if (s.empty()) return line;
  if (s.front() == '[') {
    // Uses the last ']', so "[a]b]" names "a]b"; a '[' line with no ']' is read as a key.
    std::size_t close = s.rfind(']');
    if (close != std::string_view::npos) {
      line.kind = LineKind::kSection;
      line.name = Trim(s.substr(1, close - 1));
      return line;
    }
  }
  // Comment lines are split the same way, so their name keeps the ';'.
  line.kind = s.front() == ';' ? LineKind::kComment : LineKind::kKey;
  std::size_t equals = s.find('=');
  if (equals == std::string_view::npos) {
    line.name = s;
    // With no '=', valueBegin points past the whole raw line.
    line.valueBegin = raw.size();
    return line;
  }
  line.name = Trim(s.substr(0, equals));
  std::string_view afterEquals = SkipLeadingBlanks(s.substr(equals + 1));
  line.value = Trim(afterEquals);
  line.hasValue = true;
  line.valueBegin = OffsetIn(raw, afterEquals);
  return line;
}

// Example: "'x'" gives x, while "\"x'" and a lone quote stay as they are.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Only the first header with a matching name counts, and the section ends at the next header of
// any name. A blank name covers the lines before the first header. When no header matches, begin
// and end are both lines.size().
Section FindSection(Lines lines, std::string_view name) {
  Section section;
  bool inside = Trim(name).empty();  // the nameless section starts at the top
  section.found = inside;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Line line = ParseLine(lines[i]);
    if (line.kind != LineKind::kSection) continue;
    if (inside) {
      section.end = i;
      return section;
    }
    if (SameName(line.name, name)) {
      inside = true;
      section.found = true;
      section.hasHeader = true;
      section.header = i;
      section.begin = i + 1;
    }
  }
  section.end = lines.size();
  if (!section.found) section.begin = section.end;
  return section;
}

// A comment line matches only when the key is given with its leading ';'.
std::optional<std::size_t> FindKey(Lines lines, const Section& section, std::string_view key) {
  if (!section.found) return std::nullopt;
  for (std::size_t i = section.begin; i < section.end; ++i) {
    Line line = ParseLine(lines[i]);
    if ((line.kind == LineKind::kKey || line.kind == LineKind::kComment) &&
        SameName(line.name, key)) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> FindValue(Lines lines, std::string_view section,
                                          std::string_view key) {
  Section range = FindSection(lines, section);
  std::optional<std::size_t> index = FindKey(lines, range, key);
  if (!index) return std::nullopt;
  Line line = ParseLine(lines[*index]);
  // A first line without '=' answers "no value" and hides later lines of the same name.
  if (!line.hasValue) return std::nullopt;
  return Unquote(line.value);
}

// Every non-empty header in file order, repeats included.
std::vector<std::string_view> SectionNames(Lines lines) {
  std::vector<std::string_view> names;
  for (std::string_view raw : lines) {
    Line line = ParseLine(raw);
    if (line.kind == LineKind::kSection && !line.name.empty()) names.push_back(line.name);
  }
  return names;
}

// Only key lines with '='; repeated names are listed each time.
std::vector<std::string_view> KeyNames(Lines lines, const Section& section) {
  std::vector<std::string_view> names;
  if (!section.found) return names;
  for (std::size_t i = section.begin; i < section.end; ++i) {
    Line line = ParseLine(lines[i]);
    if (line.kind == LineKind::kKey && line.hasValue) names.push_back(line.name);
  }
  return names;
}

// After the last key line of the section. In a headerless section with no keys yet, the new line
// goes after its leading comments; otherwise it goes right after the header. Example: headerless
// lines ";c", "", "[s]" give 1.
std::size_t NewKeyLine(Lines lines, const Section& section) {
  std::size_t at = section.begin;
  bool keySeen = false;
  for (std::size_t i = section.begin; i < section.end; ++i) {
    LineKind kind = ParseLine(lines[i]).kind;
    if (kind == LineKind::kKey) {
      at = i + 1;
      keySeen = true;
    } else if (kind == LineKind::kComment && !section.hasHeader && !keySeen) {
      at = i + 1;
    }
  }
  return at;
}

// Skips leading bytes up to ' ', takes one sign and a lower-case 0x, 0o or 0b prefix, then reads
// digits until the first one not valid in the base. Examples: "0x1F" gives 31 and "12abc" gives
// 12.
uint32_t ParseInt(std::string_view value) {
  std::size_t i = 0;
  while (i < value.size() && static_cast<unsigned char>(value[i]) <= ' ') ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
    negative = value[i] == '-';
    ++i;
  }
  uint32_t base = 10;
  // The prefix needs a character after the '0', so a lone "0" is read in base 10.
  if (i + 1 < value.size() && value[i] == '0') {
    switch (value[i + 1]) {
      case 'x':
        base = 16;
        break;
      case 'o':
        base = 8;
        break;
      case 'b':
        base = 2;
        break;
      default:
        break;
    }
    if (base != 10) i += 2;
  }
  uint32_t total = 0;
  for (; i < value.size(); ++i) {
    char c = value[i];
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'z') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'Z') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      break;
    }
    if (digit >= base) break;
    total = total * base + digit;  // unsigned: wraps modulo 2^32 like the system
  }
  // A negative value wraps: "-1" gives 4294967295.
  return negative ? 0u - total : total;
}

// Trailing spaces go, but never the last character; "' a '  " becomes " a ".
std::string_view DefaultAsRead(std::string_view fallback) {
  while (fallback.size() > 1 && fallback.back() == ' ') fallback.remove_suffix(1);
  return Unquote(fallback);
}

// A null section lists the section names and a null key lists the section's keys; otherwise the
// key's value is copied. A size of 0 or a null buffer writes nothing and returns 0.
uint32_t GetString(std::string_view text, const char* section, const char* key,
                   const char* defaultValue, char* buffer, uint32_t size) {
  if (size == 0 || buffer == nullptr) return 0;
  std::vector<std::string_view> lines = Texts(SplitLines(SkipByteOrderMark(text)));
  if (section == nullptr) return CopyList(SectionNames(lines), buffer, size);
  if (key == nullptr) {
    uint32_t length = CopyList(KeyNames(lines, FindSection(lines, section)), buffer, size);
    // An empty list falls through to the default.
    if (buffer[0] != '\0') return length;
  } else if (std::optional<std::string_view> value = FindValue(lines, section, key)) {
    return CopyString(*value, buffer, size);
  }
  return CopyString(DefaultAsRead(defaultValue != nullptr ? defaultValue : ""), buffer, size);
}

std::optional<std::string> GetValue(std::string_view text, std::string_view section,
                                    std::string_view key) {
  std::vector<std::string_view> lines = Texts(SplitLines(SkipByteOrderMark(text)));
  std::optional<std::string_view> value = FindValue(lines, section, key);
  if (!value) return std::nullopt;
  return std::string(*value);
}

// Any value read as empty, or a missing one, returns the default's bits; at most 29 characters
// reach ParseInt.
uint32_t GetInt(std::string_view text, const char* section, const char* key, int32_t defaultValue) {
  char buffer[kIntBufferSize];
  if (GetString(text, section, key, "", buffer, kIntBufferSize) == 0) {
    return static_cast<uint32_t>(defaultValue);
  }
  return ParseInt(buffer);  // up to the first zero: a list gives its first name
}

// A null key removes the section, a null value removes the key's line, and otherwise the key is
// set or added. nullopt means the text would not change.
std::optional<std::string> Write(std::string_view text, const char* section, const char* key,
                                 const char* value) {
  if (section == nullptr) return std::nullopt;
  std::string_view body = SkipByteOrderMark(text);
  std::vector<TextLine> split = SplitLines(body);
  std::vector<std::string_view> lines = Texts(split);
  // Where line i starts in `text`; lines.size() gives the end of the text.
  auto lineStart = [&](std::size_t i) {
    // The lines view into `body`, which views into `text`, so offsets count the byte order mark
    // and index `result` directly.
    return i < split.size() ? OffsetIn(text, split[i].text) : text.size();
  };
  const std::string_view lineEnd = NewLineEnd(body);
  // True when the last line has no end of its own.
  const bool endsOpen = !split.empty() && split.back().end.empty();

  std::string result(text);
  Section range = FindSection(lines, section);
  if (key == nullptr) {
    std::size_t first = range.hasHeader ? range.header : range.begin;
    // Nothing to remove: no such section, or a headerless one with no lines.
    if (!range.found || first == range.end) return std::nullopt;
    result.erase(lineStart(first), lineStart(range.end) - lineStart(first));
    return result;
  }
  std::optional<std::size_t> index = FindKey(lines, range, key);
  if (value == nullptr) {
    if (!index) return std::nullopt;
    // When the key is on the last line, lineStart(*index + 1) is the end of the text.
    result.erase(lineStart(*index), lineStart(*index + 1) - lineStart(*index));
    return result;
  }

  // Leading blanks are dropped from the value; trailing ones are kept.
  std::string written(SkipLeadingBlanks(value));
  if (index) {
    // The key keeps the file's spelling; the line keeps its end.
    std::string line = std::string(ParseLine(lines[*index]).name) + "=" + written;
    // An identical line changes nothing.
    if (line == lines[*index]) return std::nullopt;
    // Only the line's text is replaced, so any indentation goes and its end stays.
    result.replace(lineStart(*index), lines[*index].size(), line);
    return result;
  }
  std::string keyLine = std::string(Trim(key)) + "=" + written;
  if (range.found) {
    std::size_t at = NewKeyLine(lines, range);
    if (at == lines.size() && endsOpen) {
      // After a last line without an end: it gets one, the new last line stays without.
      result.insert(result.size(), std::string(lineEnd) + keyLine);
    } else {
      result.insert(lineStart(at), keyLine + std::string(lineEnd));
    }
    return result;
  }
  // A missing section is added at the end, after an open last line gets its end.
  if (endsOpen) result += lineEnd;
  result += '[';
  result += Trim(section);
  result += ']';
  result += lineEnd;
  result += keyLine;
  result += lineEnd;
  return result;
}

// Slot 0 is the headerless section before the first header.
Document::Document() : sections_(1) {}

// Parses once. Sections and keys are stored as offsets into text_, and View turns them back into
// text.
Document::Document(std::string_view text) : text_(SkipByteOrderMark(text)), sections_(1) {
  auto piece = [this](std::string_view part) { return Piece{OffsetIn(text_, part), part.size()}; };
  constexpr std::size_t kNoSection = static_cast<std::size_t>(-1);
  // The section the lines belong to; none after a "[]" header or a later header of a name seen
  // before, whose lines nothing finds.
  std::size_t current = 0;
  for (const TextLine& raw : SplitLines(text_)) {
    const Line line = ParseLine(raw.text);
    if (line.kind == LineKind::kSection) {
      current = kNoSection;
      if (line.name.empty()) continue;
      headerNames_.push_back(piece(line.name));
      // Only the first header of a lowercased name gets a slot; under a later header of that name,
      // `current` stays kNoSection.
      if (sectionIndex_.emplace(LowerName(line.name), sections_.size()).second) {
        current = sections_.size();
        sections_.emplace_back();
      }
      continue;
    }
    if (current == kNoSection) continue;
    SectionLines& section = sections_[current];
    // Set for any line under the section, including lines that are neither keys nor comments.
    section.hasLines = true;
    if (line.kind != LineKind::kKey && line.kind != LineKind::kComment) continue;
    // The first line of a name answers, with or without "=".
    auto [entry, added] = section.keys.try_emplace(LowerName(line.name));
    // try_emplace keeps the first line's entry, so later lines of that name are never seen. Only a
    // first line with '=' gets a value, as in FindKey.
    if (added && line.hasValue) entry->second = KeyLine{piece(Unquote(line.value)), true};
    // Repeated names are listed each time, as in the free KeyNames.
    if (line.kind == LineKind::kKey && line.hasValue) section.listed.push_back(piece(line.name));
  }
}

std::string_view Document::View(Piece piece) const {
  return std::string_view(text_).substr(piece.begin, piece.size);
}

// A blank name means slot 0; an unknown name gives null.
const Document::SectionLines* Document::Lookup(std::string_view section) const {
  if (Trim(section).empty()) return &sections_[0];
  auto found = sectionIndex_.find(LowerName(section));
  return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

std::optional<std::string_view> Document::Find(std::string_view section,
                                               std::string_view key) const {
  const SectionLines* lines = Lookup(section);
  if (lines == nullptr) return std::nullopt;
  auto found = lines->keys.find(LowerName(key));
  if (found == lines->keys.end() || !found->second.hasValue) return std::nullopt;
  return View(found->second.value);
}

// The headerless section exists only if it has lines; a named one exists once its header appears,
// even with nothing under it.
bool Document::HasSection(std::string_view section) const {
  if (Trim(section).empty()) return sections_[0].hasLines;
  return Lookup(section) != nullptr;
}

std::vector<std::string_view> Document::SectionNames() const {
  std::vector<std::string_view> names;
  names.reserve(headerNames_.size());
  for (Piece name : headerNames_) names.push_back(View(name));
  return names;
}

std::vector<std::string_view> Document::KeyNames(std::string_view section) const {
  std::vector<std::string_view> names;
  if (const SectionLines* lines = Lookup(section)) {
    names.reserve(lines->listed.size());
    for (Piece name : lines->listed) names.push_back(View(name));
  }
  return names;
}

// Answers the same as the free GetString, but from the index.
uint32_t Document::GetString(const char* section, const char* key, const char* defaultValue,
                             char* buffer, uint32_t size) const {
  if (size == 0 || buffer == nullptr) return 0;
  if (section == nullptr) return CopyList(SectionNames(), buffer, size);
  if (key == nullptr) {
    uint32_t length = CopyList(KeyNames(section), buffer, size);
    if (buffer[0] != '\0') return length;
  } else if (std::optional<std::string_view> value = Find(section, key)) {
    return CopyString(*value, buffer, size);
  }
  return CopyString(DefaultAsRead(defaultValue != nullptr ? defaultValue : ""), buffer, size);
}

// Like the free GetInt: an empty value returns the default's bits.
uint32_t Document::GetInt(const char* section, const char* key, int32_t defaultValue) const {
  char buffer[kIntBufferSize];
  if (GetString(section, key, "", buffer, kIntBufferSize) == 0) {
    return static_cast<uint32_t>(defaultValue);
  }
  return ParseInt(buffer);
}

}  // namespace platform::ini
