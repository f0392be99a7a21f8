// The INI case table: the one set of cases that every reader and writer of INI text in the
// project answers to. The platform tests run it against the profile functions of both backends
// (on Win32 they are the system's own, so each case here is what Windows does) and against the
// INI rules; the desktop tests run it against plotwise's and loadsheet's INI files.
//
// Where an entry point differs by design the table says so: the desktop readers take the
// caller's default as given and have no lists (they answer the cases for which ReadsOneValue is
// true), loadsheet reads integers strictly (the `strict` column), and loadsheet's line store
// changes only the value's bytes of an existing key (the `afterLineStore` column).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini.h"

namespace ini_cases {

using namespace std::string_view_literals;

// One call of the profile function that reads a string. A null section asks for the list of
// section names, and the key is then ignored ("sections listed" passes "ignored"). A null key asks
// for the key names of the section. The test checks the returned length and the first
// expected.size() bytes of a buffer of size bytes.
struct ReadCase {
  const char* what;
  // A null text means there is no file at all. TextOf turns it into an empty string for readers
  // that take text.
  const char* text;  // the file; null: no file
  const char* section;
  // A null key with a named section lists that section's keys: names without '=' and comment lines
  // are left out, and each name is followed by a zero.
  const char* key;
  // May be null, which reads as an empty default ("null default is empty"). The profile functions
  // may trim or unquote the default before copying it ("default loses its quotes").
  const char* defaultValue;
  // Counts the terminating zero. For example, with size 4 the value "abcdef" comes out as "abc\0"
  // with length 3. Size 1 leaves room for the zero alone.
  uint32_t size;              // the buffer handed to GetString
  // A string_view literal with the sv suffix, so the zeros inside it count. "d\0"sv has two bytes,
  // while a plain "d\0" would stop at the first zero. A list ends with a second zero after its
  // last name.
  std::string_view expected;  // the bytes copied, through the zero after the answer's length
  // For a single value this excludes the zero. For a list it counts each name and its zero but not
  // the list's closing zero: "abc\0de\0f\0\0" answers 9. A cut section list answers size - 2
  // ("a\0b\0" for size 5 answers 3).
  uint32_t length;            // the answer
};

// Section-name lists never give the default; key lists do when they come out empty.
inline const ReadCase kReadCases[] = {
    // Values
    {"value trimmed, CRLF", "[s]\r\nk =  v w  \r\n", "s", "k", "d", 64, "v w\0"sv, 3},
    {"names without regard to case", "[Sound]\nKey_Sound_On=1\n", "SOUND", "key_sound_on", "d", 64,
     "1\0"sv, 1},
    {"first key wins", "[s]\nk=1\nK=2\n", "s", "k", "d", 64, "1\0"sv, 1},
    {"first section wins", "[s]\nk=1\n[S]\nk=2\nj=3\n", "s", "j", "d", 64, "d\0"sv, 1},
    {"blanks around the name", "[s]\n  k\t=\tv\n", "s", "k", "d", 64, "v\0"sv, 1},
    {"equals sign inside the value", "[s]\nk=a=b\n", "s", "k", "d", 64, "a=b\0"sv, 3},
    {"double quotes removed, inside kept", "[s]\nk= \"  q  \" \n", "s", "k", "d", 64, "  q  \0"sv,
     5},
    {"single quotes removed", "[s]\nk='x'\n", "s", "k", "d", 64, "x\0"sv, 1},
    {"one pair only", "[s]\nk=\"\"x\"\"\n", "s", "k", "d", 64, "\"x\"\0"sv, 3},
    {"unpaired quotes kept", "[s]\nk=\"x'\n", "s", "k", "d", 64, "\"x'\0"sv, 3},
    {"lone quote kept", "[s]\nk=\"\n", "s", "k", "d", 64, "\"\0"sv, 1},
    {"quotes stay in key names", "[s]\n\"q\"=1\n", "s", "q", "d", 64, "d\0"sv, 1},
    {"empty value is not the default", "[s]\nk=\nj=1\n", "s", "k", "d", 64, "\0"sv, 0},
    {"empty key name is a name", "[s]\r\n=v\r\n", "s", "", "d", 64, "v\0"sv, 1},
    {"missing key gives the default", "[s]\nk=1\n", "s", "x", "dflt", 64, "dflt\0"sv, 4},
    {"missing section gives the default", "[s]\nk=1\n", "t", "k", "d", 64, "d\0"sv, 1},
    {"missing file gives the default", nullptr, "s", "k", "dflt", 64, "dflt\0"sv, 4},
    {"key of another section is not found", "[a]\nk=1\n[b]\nj=2\n", "b", "k", "d", 64, "d\0"sv, 1},
    {"section ends at the next header", "[a]\n[b]\nk=2\n", "a", "k", "d", 64, "d\0"sv, 1},
    {"line without '=' has no value", "[s]\nflag\n", "s", "flag", "d", 64, "d\0"sv, 1},
    {"comment lines are not the key", "[s]\n;k=1\nk=2\n", "s", "k", "d", 64, "2\0"sv, 1},
    {"a comment is found by its full name", "[s]\r\n;k=1\r\n", "s", ";k", "d", 64, "1\0"sv, 1},
    {"lone CR ends a line", "[s]\rk=1\r\nj=2\r\n", "s", "k", "d", 64, "1\0"sv, 1},
    {"CR inside a value ends the line", "[s]\r\nk=a\rb\r\n", "s", "k", "d", 64, "a\0"sv, 1},

    // Section headers
    {"header without ']' is a key line of the section above", "[s]\r\nk=1\r\n[t\r\nj=3\r\n", "s",
     "j", "d", 64, "3\0"sv, 1},
    {"header without ']' is a key without value", "[s]\r\n[t\r\n", "s", "[t", "d", 64, "d\0"sv, 1},
    {"header without ']' opens no section", "[s]\r\n[t\r\nj=3\r\n", "t", "j", "d", 64, "d\0"sv, 1},
    {"header name runs to the last ']'", "[a]b]\r\nk=1\r\n", "a]b", "k", "d", 64, "1\0"sv, 1},
    {"header name is not cut at the first ']'", "[a]b]\r\nk=1\r\n", "a", "k", "d", 64, "d\0"sv, 1},
    {"header name trimmed, text after ']' ignored", "[ c ] note\r\nk=2\r\n", "c", "k", "d", 64,
     "2\0"sv, 1},
    {"section asked with blanks", "[c]\r\nk=2\r\n", " c ", "k", "d", 64, "2\0"sv, 1},

    // The byte-order mark
    {"byte-order mark before the first header", "\xEF\xBB\xBF[s]\r\nk=1\r\n", "s", "k", "d", 64,
     "1\0"sv, 1},
    {"byte-order mark before a nameless key", "\xEF\xBB\xBFk=0\r\n[s]\r\nk=1\r\n", "", "k", "d", 64,
     "0\0"sv, 1},
    {"byte-order mark is not a section", "\xEF\xBB\xBF[s]\r\nk=1\r\n", nullptr, nullptr, "d", 64,
     "s\0\0"sv, 2},

    // Keys above the first header: the nameless section
    {"key above the first header", "top=1\r\nother=2\r\n[s]\r\nk=1\r\n", "", "top", "d", 64,
     "1\0"sv, 1},
    {"nameless section asked with blanks", "top=1\r\n[s]\r\n", " ", "top", "d", 64, "1\0"sv, 1},
    {"nameless key is not in the first section", "top=1\r\n[s]\r\nk=1\r\n", "s", "top", "d", 64,
     "d\0"sv, 1},
    {"nameless keys listed", "top=1\r\nother=2\r\n[s]\r\nk=1\r\n", "", nullptr, "d", 64,
     "top\0other\0\0"sv, 10},
    {"nameless section is not listed", "top=1\r\n[s]\r\nk=1\r\n", nullptr, nullptr, "d", 64,
     "s\0\0"sv, 2},
    {"'[]' does not reach the nameless section", "top=0\r\n[]\r\nk=3\r\n", "", "k", "d", 64,
     "d\0"sv, 1},
    {"'[]' is not listed", "top=0\r\n[]\r\nk=3\r\n", nullptr, nullptr, "d", 64, "\0"sv, 0},

    // Ctrl-Z, the old end-of-file mark, is a blank
    {"Ctrl-Z after a value", "[s]\r\nk=1\x1a\r\n", "s", "k", "d", 64, "1\0"sv, 1},
    {"Ctrl-Z before a value",
     "[s]\r\nk=\x1a"
     "1\r\n",
     "s", "k", "d", 64, "1\0"sv, 1},
    {"Ctrl-Z ending the file", "[s]\r\nk=1\r\n\x1a", "s", nullptr, "d", 64, "k\0\0"sv, 2},
    {"Ctrl-Z before a header", "[s]\r\nk=1\r\n\x1a[t]\r\nj=2\r\n", "t", "j", "d", 64, "2\0"sv, 1},

    // Cut values and defaults
    {"value cut to size - 1", "[s]\nk=abcdef\n", "s", "k", "d", 4, "abc\0"sv, 3},
    {"value that just fits", "[s]\nk=abc\n", "s", "k", "d", 4, "abc\0"sv, 3},
    {"default cut too", "[s]\n", "s", "k", "abcdef", 3, "ab\0"sv, 2},
    {"size 1 gives an empty string", "[s]\nk=abc\n", "s", "k", "d", 1, "\0"sv, 0},
    {"default loses trailing blanks", "[s]\n", "s", "x", "dflt   ", 64, "dflt\0"sv, 4},
    {"default of blanks keeps one", "[s]\n", "s", "x", "   ", 64, " \0"sv, 1},
    {"default loses its quotes", "[s]\n", "s", "x", "\" a \"", 64, " a \0"sv, 3},
    {"null default is empty", "[s]\n", "s", "x", nullptr, 64, "\0"sv, 0},

    // Lists
    {"sections listed", "[Alpha]\r\nk1=1\r\n[beta]\r\n", nullptr, "ignored", "d", 64,
     "Alpha\0beta\0\0"sv, 11},
    {"keys listed without comments and lines without '='",
     "[s]\r\nk1=1\r\n;k9=9\r\nflag\r\nk2 = 2\r\n\r\n[t]\r\nk3=3\r\n", "S", nullptr, "d", 64,
     "k1\0k2\0\0"sv, 6},
    {"keys of a missing section give the default", "[s]\r\nk=1\r\n", "t", nullptr, "d", 64, "d\0"sv,
     1},
    {"keys of an empty section give the default", "[s]\r\n[t]\r\nk=1\r\n", "s", nullptr, "d", 64,
     "d\0"sv, 1},
    {"key list starting with an empty name gives the default", "[s]\r\n=v\r\nk=1\r\n", "s", nullptr,
     "d", 64, "d\0"sv, 1},
    {"keys of a missing file give the default", nullptr, "s", nullptr, "d", 64, "d\0"sv, 1},
    {"sections of a missing file", nullptr, nullptr, nullptr, "d", 64, "\0"sv, 0},
    {"section list: a full buffer cuts before the next name", "[a]\n[b]\n", nullptr, nullptr, "d",
     3, "a\0"sv, 1},
    {"section list: room for one name", "[a]\n[b]\n", nullptr, nullptr, "d", 4, "a\0\0"sv, 2},
    {"section list: second name cut", "[a]\n[b]\n", nullptr, nullptr, "d", 5, "a\0b\0"sv, 3},
    {"section list in 2", "[a]\n[b]\n", nullptr, nullptr, "d", 2, "\0"sv, 0},
    {"section list in 1", "[a]\n[b]\n", nullptr, nullptr, "d", 1, "\0"sv, 0},
    {"key list in 2 gives the default", "[s]\r\nabc=1\r\nde=2\r\nf=3\r\n", "s", nullptr, "d", 2,
     "d\0"sv, 1},
    {"key list: first name cut", "[s]\r\nabc=1\r\nde=2\r\nf=3\r\n", "s", nullptr, "d", 3, "a\0"sv,
     1},
    {"key list: a name needs two bytes behind it", "[s]\r\nabc=1\r\nde=2\r\nf=3\r\n", "s", nullptr,
     "d", 6, "abc\0\0"sv, 4},
    {"key list: whole list one byte short", "[s]\r\nabc=1\r\nde=2\r\nf=3\r\n", "s", nullptr, "d",
     10, "abc\0de\0f\0"sv, 8},
    {"key list that fits", "[s]\r\nabc=1\r\nde=2\r\nf=3\r\n", "s", nullptr, "d", 11,
     "abc\0de\0f\0\0"sv, 9},
};

// A case that reads one value uncut with a default taken as given: the desktop readers answer it.
inline bool ReadsOneValue(const ReadCase& c) {
  // Both names must be given, so no list is asked for. Sizes below 64 are the cutting cases, so
  // requiring 64 keeps every value whole. The default must be non-null and one that DefaultAsRead
  // gives back unchanged. That leaves out the cases where the default loses blanks or quotes,
  // since the desktop readers return the default exactly as passed.
  return c.section != nullptr && c.key != nullptr && c.size >= 64 && c.defaultValue != nullptr &&
         platform::ini::DefaultAsRead(c.defaultValue) == c.defaultValue;
}

// The file text of a case, empty for no file.
inline std::string TextOf(const ReadCase& c) { return c.text != nullptr ? c.text : ""; }

// One integer read from a file built by TextOf(IntCase): a "[sound]" header plus at most one line.
struct IntCase {
  const char* what;
  // Only key lines are given here; the header comes from TextOf. Cases asking for another section
  // or the nameless one therefore find it missing or without keys.
  const char* line;  // a line of "[sound]"; null: the section is empty
  const char* section;
  // Null only in the last two rows, which the desktop readers have no entry point for.
  const char* key;
  int32_t defaultValue;
  // Unsigned, so negative results appear wrapped. For example, -5 is 0xFFFFFFFB, and the default
  // -777 is given as static_cast<uint32_t>(-777).
  uint32_t expected;              // the profile functions and the rules
  // A value means ReadStrictInt returns that number; nullopt means it returns the default. Hex,
  // binary, trailing letters, a decimal point and out-of-range numbers all fall to the default.
  // The 29-character case shows where the two readers part: the profile reading stops within the
  // leading zeros and gives 0, while the strict reading takes the whole value and gives 12.
  std::optional<int32_t> strict;  // loadsheet's ReadStrictInt: whole numbers only; nullopt: default
};

// Wrapping is modulo 2^32. For example, 99999999999 - 23 × 4294967296 = 1215752191, and
// -2147483649 + 4294967296 = 2147483647. A hex value with too many digits keeps its low 32 bits,
// so 0x1FFFFFFFF gives 0xFFFFFFFF.
inline const IntCase kIntCases[] = {
    {"decimal", "level=42", "sound", "LEVEL", 7, 42, 42},
    {"blanks around", "level=  42  ", "sound", "level", 7, 42, 42},
    {"negative wraps", "level=-5", "sound", "level", 7, 0xFFFFFFFBu, -5},
    {"plus sign", "level=+3", "sound", "level", 7, 3, 3},
    {"hex", "level=0x10", "sound", "level", 7, 16, std::nullopt},
    {"hex digits either case", "level=0x1f", "sound", "level", 7, 31, std::nullopt},
    {"upper-case X is no hex", "level=0X10", "sound", "level", 7, 0, std::nullopt},
    {"negative hex", "level=-0x10", "sound", "level", 7, 0xFFFFFFF0u, std::nullopt},
    {"0x without digits", "level=0x", "sound", "level", 7, 0, std::nullopt},
    {"leading zero is decimal", "level=010", "sound", "level", 7, 10, 10},
    {"binary", "level=0b101", "sound", "level", 7, 5, std::nullopt},
    {"octal", "level=0o17", "sound", "level", 7, 15, std::nullopt},
    {"digits up to the first other character", "level=12abc", "sound", "level", 7, 12,
     std::nullopt},
    {"decimal point ends the number", "level=10.00", "sound", "level", 7, 10, std::nullopt},
    {"no digits gives 0", "level=abc", "sound", "level", 7, 0, std::nullopt},
    {"blank after the sign gives 0", "level=- 5", "sound", "level", 7, 0, std::nullopt},
    {"quoted", "level=\"7\"", "sound", "level", 0, 7, 7},
    {"Ctrl-Z is a blank",
     "level=\x1a"
     "5",
     "sound", "level", 7, 5, 5},
    {"largest 32-bit value", "level=4294967295", "sound", "level", 7, 4294967295u, std::nullopt},
    {"long numbers wrap", "level=99999999999", "sound", "level", 7, 1215752191u, std::nullopt},
    {"below the 32-bit range wraps", "level=-2147483649", "sound", "level", 7, 2147483647u,
     std::nullopt},
    {"wraps in hex", "level=0x1FFFFFFFF", "sound", "level", 7, 0xFFFFFFFFu, std::nullopt},
    {"only the first 29 characters count", "level=000000000000000000000000000000000012", "sound",
     "level", 7, 0, 12},
    {"29 digits", "level=12345678901234567890123456789", "sound", "level", 7, 1849262357u,
     std::nullopt},
    {"empty value gives the default", "level=", "sound", "level", 7, 7, std::nullopt},
    {"blank value gives the default", "level=   ", "sound", "level", 7, 7, std::nullopt},
    {"empty quotes give the default", "level=\"\"", "sound", "level", 7, 7, std::nullopt},
    {"line without '=' gives the default", "level", "sound", "level", 7, 7, std::nullopt},
    {"missing key gives the default", nullptr, "sound", "level", -777, static_cast<uint32_t>(-777),
     std::nullopt},
    {"missing section gives the default", "level=1", "other", "level", 70, 70, std::nullopt},
    {"nameless section without keys gives the default", "level=1", "", "level", 70, 70,
     std::nullopt},
    // The profile functions only: a null key or section reads the first name of the list.
    {"null key reads the first key name", "12=x", "sound", nullptr, 7, 12, std::nullopt},
    {"null section reads the first section name", "level=1", nullptr, "level", 7, 0, std::nullopt},
};

// Lines end in CRLF. For example, "level=42" gives "[sound]\r\nlevel=42\r\n". A null line gives
// the header alone, so the key is missing and the default is read.
inline std::string TextOf(const IntCase& c) {
  std::string text = "[sound]\r\n";
  if (c.line != nullptr) text += std::string(c.line) + "\r\n";
  return text;
}

// One call of the writer; the steps of a case run in order on the same file.
struct WriteStep {
  const char* section;
  // A null key removes the whole section, and its value is then ignored. With the nameless section
  // "", this removes the key lines above the first header.
  const char* key;    // null: remove the section
  const char* value;  // null: remove the key
};

// One read made after every step of the case has run.
struct Lookup {
  const char* section;
  const char* key;
  // Because "-" marks a missing key, no lookup here can expect the value "-" itself.
  const char* expected;  // "-" when missing
};

// One writing case: an optional starting file, the steps, the reads that must hold afterwards, and
// the exact resulting text.
struct WriteCase {
  const char* what;
  // A null here means the first step creates the file ("creates the file", "nameless key into a
  // new file").
  const char* before;  // null: no file
  std::vector<WriteStep> steps;
  // The lookups check meaning, so they hold even where a writer lays the file out differently from
  // `after`.
  std::vector<Lookup> lookups;  // hold for every writer, the system's included
  // These bytes are compared exactly. They keep the file's line ends, byte-order mark, trailing
  // Ctrl-Z, comments and blank lines. A new line takes the file's first line end: in "new lines
  // take the first line end", y=2 gets "\n" even though it follows a CRLF line.
  const char* after;            // the text the rules leave (Windows rewrites the whole file)
  // Null means the line store leaves `after` too. It is set only where the store keeps the blanks
  // around '=': "k = old" becomes "k = new", where the rules write "k=new".
  const char* afterLineStore = nullptr;  // loadsheet's line store, where it differs
};

// Steps that only set values: the desktop writers answer the case.
inline bool OnlySetsValues(const WriteCase& c) {
  // Any step that removes something, by a null key or a null value, leaves the case to the writers
  // that can remove.
  for (const WriteStep& step : c.steps) {
    if (step.key == nullptr || step.value == nullptr) return false;
  }
  // A case with no steps would also count as setting only values; every case shown has at least
  // one step.
  return true;
}

// Steps that change nothing must leave the text byte for byte. This covers writing the same value
// again and removing a key or section that is not there, including the nameless one ("removing
// what is not there changes nothing").
inline const std::vector<WriteCase> kWriteCases = {
    {"creates the file",
     nullptr,
     {{"system", "mode", "1"}},
     {{"system", "mode", "1"}},
     "[system]\r\nmode=1\r\n"},
    {"updates in place and keeps every other line",
     "; settings\r\n[a]\r\nx=1\r\nk = old\r\n; note\r\n\r\n[b]\r\nk=b\r\n",
     {{"A", "K", "new"}},
     {{"a", "k", "new"}, {"a", "x", "1"}, {"b", "k", "b"}},
     "; settings\r\n[a]\r\nx=1\r\nk=new\r\n; note\r\n\r\n[b]\r\nk=b\r\n",
     "; settings\r\n[a]\r\nx=1\r\nk = new\r\n; note\r\n\r\n[b]\r\nk=b\r\n"},
    {"writing the same value changes nothing",
     "[a]\r\nx=1\r\n",
     {{"a", "x", "1"}},
     {{"a", "x", "1"}},
     "[a]\r\nx=1\r\n"},
    {"adds a key after the section's last key",
     "[a]\r\nx=1\r\n; about b\r\n\r\n[b]\r\nk=b\r\n",
     {{"a", "y", "2"}},
     {{"a", "y", "2"}, {"a", "x", "1"}, {"b", "k", "b"}},
     "[a]\r\nx=1\r\ny=2\r\n; about b\r\n\r\n[b]\r\nk=b\r\n"},
    {"adds a key to a section without keys",
     "[a]\r\n[b]\r\nk=b\r\n",
     {{"a", "y", "2"}},
     {{"a", "y", "2"}, {"b", "k", "b"}},
     "[a]\r\ny=2\r\n[b]\r\nk=b\r\n"},
    {"keeps LF line ends",
     "[a]\nx=1\n",
     {{"a", "y", "2"}, {"c", "z", "3"}},
     {{"a", "y", "2"}, {"c", "z", "3"}},
     "[a]\nx=1\ny=2\n[c]\nz=3\n"},
    {"new lines take the first line end",
     "[a]\nx=1\r\n",
     {{"a", "y", "2"}},
     {{"a", "y", "2"}},
     "[a]\nx=1\r\ny=2\n"},
    {"keeps lone CR line ends",
     "[a]\rx=1\r",
     {{"a", "y", "2"}},
     {{"a", "y", "2"}},
     "[a]\rx=1\ry=2\r"},
    {"keeps a missing final line end",
     "[a]\r\nx=1",
     {{"a", "y", "2"}, {"a", "x", "3"}},
     {{"a", "x", "3"}, {"a", "y", "2"}},
     "[a]\r\nx=3\r\ny=2"},
    {"new section after a missing final line end",
     "[a]\r\nx=1",
     {{"b", "y", "2"}},
     {{"a", "x", "1"}, {"b", "y", "2"}},
     "[a]\r\nx=1\r\n[b]\r\ny=2\r\n"},
    {"keeps the byte-order mark",
     "\xEF\xBB\xBF[s]\r\nk=1\r\n",
     {{"s", "j", "2"}},
     {{"s", "k", "1"}, {"s", "j", "2"}},
     "\xEF\xBB\xBF[s]\r\nk=1\r\nj=2\r\n"},
    {"Ctrl-Z stays at the end",
     "[s]\r\nk=1\r\n\x1a",
     {{"s", "j", "2"}},
     {{"s", "j", "2"}},
     "[s]\r\nk=1\r\nj=2\r\n\x1a"},
    {"nameless key goes to the top and is read back",
     "[s]\r\nk=1\r\n",
     {{"", "top", "1"}, {"", "top", "2"}, {"", "new", "3"}},
     {{"", "top", "2"}, {"", "new", "3"}, {"s", "k", "1"}, {"s", "top", "-"}},
     "top=2\r\nnew=3\r\n[s]\r\nk=1\r\n"},
    {"nameless key into a new file",
     nullptr,
     {{"", "k", "1"}, {"", "k", "1"}},
     {{"", "k", "1"}},
     "k=1\r\n"},
    {"nameless key goes below the opening comment",
     "; settings\r\n[s]\r\nk=1\r\n",
     {{"", "top", "1"}},
     {{"", "top", "1"}, {"s", "k", "1"}},
     "; settings\r\ntop=1\r\n[s]\r\nk=1\r\n"},
    {"a header without ']' does not take the key",
     "[s]\r\n[t\r\nk=1\r\n",
     {{"t", "k", "2"}},
     {{"s", "k", "1"}, {"t", "k", "2"}},
     "[s]\r\n[t\r\nk=1\r\n[t]\r\nk=2\r\n"},
    {"a line without '=' gets its value",
     "[s]\r\nflag\r\n",
     {{"s", "flag", "1"}},
     {{"s", "flag", "1"}},
     "[s]\r\nflag=1\r\n"},
    {"a comment is changed by its full name",
     "[s]\r\n;k=1\r\n",
     {{"s", ";k", "2"}},
     {{"s", ";k", "2"}, {"s", "k", "-"}},
     "[s]\r\n;k=2\r\n"},
    {"value written without leading blanks",
     nullptr,
     {{"a", "x", "  v"}},
     {{"a", "x", "v"}},
     "[a]\r\nx=v\r\n"},
    {"names written trimmed",
     "[s]\r\nk=1\r\n",
     {{" s ", " j ", "2"}},
     {{"s", "j", "2"}},
     "[s]\r\nk=1\r\nj=2\r\n"},
    {"null value removes the key",
     "[a]\r\nx=1\r\ny=2\r\n",
     {{"a", "X", nullptr}},
     {{"a", "x", "-"}, {"a", "y", "2"}},
     "[a]\r\ny=2\r\n"},
    {"null key removes the section",
     "[a]\r\nx=1\r\n[b]\r\ny=2\r\n",
     {{"A", nullptr, nullptr}},
     {{"a", "x", "-"}, {"b", "y", "2"}},
     "[b]\r\ny=2\r\n"},
    {"null key removes the nameless section's lines",
     "top=1\r\n[s]\r\nk=1\r\n",
     {{"", nullptr, nullptr}},
     {{"", "top", "-"}, {"s", "k", "1"}},
     "[s]\r\nk=1\r\n"},
    {"removing what is not there changes nothing",
     "[a]\r\nx=1\r\n",
     {{"a", "y", nullptr}, {"b", nullptr, nullptr}, {"", nullptr, nullptr}},
     {{"a", "x", "1"}},
     "[a]\r\nx=1\r\n"},
};

}  // namespace ini_cases
