// INI files with the semantics of the Windows profile functions, kept line by line so that an
// edit changes only the lines it touches: every other byte (comments, blank lines, order, line
// endings, a missing final newline) is written back as it was read.
//
// Reading: section and key names compare without regard to ASCII case; the first matching
// section and, within it, the first matching key win; values are trimmed of blanks and one pair
// of surrounding quotes (" or ') is removed; a missing file, section or key gives the default.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  // The class library's integer read: a value that is not a whole number gives the default.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;
  bool HasSection(std::string_view section) const;
  // The key names of the first matching section, in file order.
  std::vector<std::string> Keys(std::string_view section) const;

  // Sets the first matching key of the first matching section. A new key goes after the last
  // key of the section; a new section goes at the end of the file.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Removes every key of the first matching section for which `matches` is true.
  // Returns the number of lines removed.
  int RemoveKeys(std::string_view section, const std::function<bool(std::string_view)>& matches);

  // The document as bytes, exactly as read except for the edits.
  std::string Text() const;

  // Writes the document whole: a temporary file beside the target, then renamed over it. When
  // the target exists but cannot be written, or any step fails, *error is set, the temporary
  // file is removed and the target stays as it was.
  bool Save(const std::string& path, std::string* error) const;

 private:
  struct Line {
    std::string text;  // without the line ending
    std::string eol;   // "\r\n", "\n", "\r" or "" (last line without one)
  };
  struct Range {
    size_t header;  // index of the section's header line
    size_t end;     // one past its last line
  };

  std::optional<Range> FindSection(std::string_view section) const;
  std::optional<size_t> FindKey(const Range& range, std::string_view key) const;
  std::string DefaultEol() const;

  std::vector<Line> lines_;
};

// Writes bytes to path whole (temporary file, then rename). See IniFile::Save.
bool WriteFileWhole(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace loadsheet
