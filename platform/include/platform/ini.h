// The INI rules of the project: how the Windows private-profile functions read and write a file's
// text. The POSIX profile functions are these rules over files, the desktop programs read and
// write their INI files with them, and every case of the shared case table holds for the
// system's own functions too. Bytes in, bytes out: no decoding, no dependency beyond the C++
// library.
//
// A text is a run of lines, each ended by "\r\n", "\n" or a lone "\r" (the last may have no end);
// a UTF-8 byte-order mark before the first line is not part of it. The blanks are space, tab, the
// line-end characters, \v, \f and Ctrl-Z (0x1A, the old end-of-file mark). A line, trimmed of
// blanks, is one of:
//   blank;
//   a section header: "[" up to the LAST "]" of the line, the name between them trimmed and
//     whatever follows the "]" ignored. A "[" without any "]" makes an ordinary key line;
//   a comment: it starts with ";". It is a key line that key lists leave out; asking for the key
//     ";name" still finds it, as on Windows;
//   a key line: the name up to the first "=", the value after it, both trimmed. A line without
//     "=" is a key without a value, which reads as missing.
// Lines above the first header form the section with the empty name: it is never listed among
// the sections, a "[]" header does not reach it, and keys written to the section "" go there,
// at the top of the file. Section and key names compare trimmed and without regard to ASCII case;
// the first section of a name, and within it the first key of a name, win. A value read loses
// one pair of surrounding quotes (" or ').
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::ini {

bool IsBlank(char c);
std::string_view Trim(std::string_view text);
// Names as the rules compare them: trimmed, ASCII letters without regard to case.
bool SameName(std::string_view a, std::string_view b);

// The text without a leading UTF-8 byte-order mark.
std::string_view SkipByteOrderMark(std::string_view text);

struct TextLine {
  std::string_view text;  // without its end
  std::string_view end;   // "\r\n", "\n", "\r", or empty for a last line without one
};

// The lines of a text whose byte-order mark is already skipped. Joining text and end of each
// gives the text back byte for byte.
std::vector<TextLine> SplitLines(std::string_view text);

// The end that lines added to the text get: the text's first line end, "\r\n" when it has none.
std::string_view NewLineEnd(std::string_view text);

enum class LineKind { kBlank, kSection, kKey, kComment };

struct Line {
  LineKind kind = LineKind::kBlank;
  std::string_view name;     // section or key name, trimmed; a comment's starts with ';'
  std::string_view value;    // trimmed, quotes kept; empty without "="
  bool hasValue = false;     // a key or comment line with "="
  std::size_t valueBegin{};  // key and comment lines: where the value starts in the raw line
                             // (after "=" and the blanks behind it); the line's length without
                             // "="
};

// One line, without its end.
Line ParseLine(std::string_view raw);

// The value without one pair of surrounding quotes (" or ', the same at both ends).
std::string_view Unquote(std::string_view value);

// The lines of one section within a text's lines.
struct Section {
  bool found = false;
  bool hasHeader = false;  // false for the nameless section
  std::size_t header = 0;  // the header's line, when it has one
  std::size_t begin = 0;   // its first line after the header
  std::size_t end = 0;     // one past its last line
};

using Lines = std::span<const std::string_view>;

// The first section of that name. The nameless section ("" or blanks) is always found: the lines
// above the first header, possibly none.
Section FindSection(Lines lines, std::string_view name);
// The line of the first key of that name in the section (comments count by their full name).
std::optional<std::size_t> FindKey(Lines lines, const Section& section, std::string_view key);
// The value of section/key as read (unquoted); nullopt when the key is missing or has no "=".
std::optional<std::string_view> FindValue(Lines lines, std::string_view section,
                                          std::string_view key);
// The names of every section header with a name, in file order (repeats included).
std::vector<std::string_view> SectionNames(Lines lines);
// The names of the section's key lines that have "=", comments left out (an empty name counts).
std::vector<std::string_view> KeyNames(Lines lines, const Section& section);
// Where a new key of the section goes: after its last key line, else right after its header;
// the nameless section puts it after the file's opening comments.
std::size_t NewKeyLine(Lines lines, const Section& section);

// An integer as the profile functions read one: leading blanks (any character up to space)
// skipped, one optional sign, then digits in base 10, or base 16, 8 or 2 after "0x", "0o" or "0b"
// (lower case only), up to the first other character; no digits gives 0. The result wraps
// modulo 2^32.
uint32_t ParseInt(std::string_view value);

// The default as GetPrivateProfileString copies it: trailing spaces removed (a first character
// stays) and one pair of surrounding quotes removed.
std::string_view DefaultAsRead(std::string_view defaultValue);

// GetPrivateProfileString over `text` (an empty text is a missing file). Copies the value, cut
// to size - 1 characters and zero-terminated, and answers its length. A null section lists the
// section names, a null key the keys of the section: each zero-terminated, one more zero after
// the last. A name fits only when two bytes stay free behind it and its zero; a list that does
// not fit ends in a cut name and two zeros and answers size - 2. A key list whose first byte is
// zero (no section, no keys, a first key with an empty name, a buffer of 2) gives the default
// instead; a null default is empty. size 0 copies nothing.
uint32_t GetString(std::string_view text, const char* section, const char* key,
                   const char* defaultValue, char* buffer, uint32_t size);

// The value that GetString would copy, uncut; nullopt when it would copy the default.
std::optional<std::string> GetValue(std::string_view text, std::string_view section,
                                    std::string_view key);

// GetPrivateProfileInt over `text`: what GetString copies into 30 characters with an empty
// default, read by ParseInt up to its first zero; the default when that is empty (missing key,
// "k=", "k=\"\"", or an empty key list). Null section or key read the first name of the list.
uint32_t GetInt(std::string_view text, const char* section, const char* key, int32_t defaultValue);

// WritePrivateProfileString over `text` (section not null): the new text, or nullopt when the
// text stays as it is. A null value removes the key, a null key the whole section. A changed key
// line becomes "name=value" (the name as the file spells it, the value without leading blanks);
// a new key goes where NewKeyLine says, a new section at the end. Every other byte is kept, the
// byte-order mark and a missing final line end included; added lines end as NewLineEnd says.
std::optional<std::string> Write(std::string_view text, const char* section, const char* key,
                                 const char* value);

// The parsed form of a text, for a reader of many keys: the text is split and every line parsed
// once, and then a section or key is found by hashing its name (as the rules compare it), so a
// lookup costs the same at the first key and at the twenty-thousandth. Every answer is the one
// the functions above give for the same text; the document keeps its own copy of the text.
class Document {
 public:
  Document();
  explicit Document(std::string_view text);

  // As FindValue over the text: the value as read (unquoted), nullopt when the key is missing or
  // has no "=".
  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
  // A section with a header of that name; the nameless one when any line stands above the
  // first header.
  bool HasSection(std::string_view section) const;
  // As SectionNames and KeyNames over the text's lines (the first section of that name).
  std::vector<std::string_view> SectionNames() const;
  std::vector<std::string_view> KeyNames(std::string_view section) const;
  // As GetString and GetInt over the text.
  uint32_t GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                     uint32_t size) const;
  uint32_t GetInt(const char* section, const char* key, int32_t defaultValue) const;

 private:
  // A piece of text_, by place: the document can be copied and moved freely.
  struct Piece {
    std::size_t begin = 0;
    std::size_t size = 0;
  };
  struct KeyLine {
    Piece value;  // unquoted
    bool hasValue = false;
  };
  struct SectionLines {
    bool hasLines = false;       // any line after the header (the nameless one: above the first)
    std::vector<Piece> listed;   // the key names a key list gives, in file order
    // The first key or comment line of each name, by its name in lower case.
    std::unordered_map<std::string, KeyLine> keys;
  };

  std::string_view View(Piece piece) const;
  const SectionLines* Lookup(std::string_view section) const;

  std::string text_;
  std::vector<Piece> headerNames_;     // every header with a name, in file order
  std::vector<SectionLines> sections_; // [0] the nameless section, then the first of each name
  std::unordered_map<std::string, std::size_t> sectionIndex_;  // lower-case name -> sections_
};

}  // namespace platform::ini
