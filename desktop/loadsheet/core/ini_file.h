// INI files read and written with the platform's INI rules (platform/ini.h: which line is a
// header, a key or a comment, which section and key a name finds, what a value reads as, where a
// new key goes), kept line by line so that an edit changes only the bytes it must: every other
// byte (comments, blank lines, order, line ends, a byte-order mark, a missing final line end) is
// written back as it was read, and a changed value keeps the spacing before it. The user's
// aircraft file is edited this way. A missing file, section or key gives the default. Reads go to
// the rules' parsed form of the text (ini::Document), made once per text, so a file of many keys
// (a layout, a language file) is not parsed again at every key.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini.h"

namespace loadsheet {

class IniFile {
 public:
  IniFile() = default;
  static IniFile FromText(std::string_view bytes);

  // Reads the file. A file that does not exist gives an empty document (as the profile
  // functions treat it); a file that exists but cannot be read sets *error and returns nullopt.
  static std::optional<IniFile> Load(const std::string& path, std::string* error);

  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // The class library's integer read, stricter than the profile functions' on purpose: the value
  // must be a whole number in the 32-bit range (blanks around it and a sign allowed, see
  // ParseInt in text.h); anything else, an empty value included, gives the default.
  int32_t ReadStrictInt(std::string_view section, std::string_view key, int32_t defaultValue) const;
  // A section with a header of that name; the nameless one when it has lines.
  bool HasSection(std::string_view section) const;
  // The key names of the first matching section, in file order, as a key list gives them.
  std::vector<std::string> Keys(std::string_view section) const;

  // Sets the first matching key of the first matching section: only the value's bytes change. A
  // new key goes where the rules put it, a new section at the end of the file.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Removes every key line (with "=") of the first matching section for which `matches` is true.
  // Returns the number of lines removed.
  int RemoveKeys(std::string_view section, const std::function<bool(std::string_view)>& matches);

  // The document as bytes, exactly as read except for the edits.
  std::string Text() const;

  // Writes the document whole (WriteFileWhole): through a symbolic link to its file, with the old
  // file's owner and permissions. When the target is read-only or any step fails, *error says
  // why and the target stays as it was.
  bool Save(const std::string& path, std::string* error) const;

 private:
  struct Line {
    std::string text;  // without the line ending
    std::string eol;   // "\r\n", "\n", "\r" or "" (last line without one)
  };

  // The lines' text, as the rules take them.
  std::vector<std::string_view> Texts() const;
  std::string DefaultEol() const;

  // The lines' text parsed anew, after reading and after each edit.
  void Parse();
  // WriteString's change of the lines.
  void EditLines(std::string_view section, std::string_view key, std::string_view value);

  std::string byteOrderMark_;  // as read, or empty
  std::vector<Line> lines_;
  platform::ini::Document document_;  // the text as it stands
};

}  // namespace loadsheet
