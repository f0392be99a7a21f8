// Language files ("lng/*.lng", section "lng"): the language's title, the captions of the main
// window's tagged controls (key = tag) and the messages looked up by "#" texts. The files may be
// UTF-8 or windows-1251; texts come out as UTF-8.
#pragma once

#include <string>

#include "ini_file.h"

namespace loadsheet {

class Language {
 public:
  Language() = default;  // no file: every caption and message is empty
  explicit Language(IniFile file) : file_(std::move(file)) {}

  // Opens "lng/<fileName>" below programFolder. A name that is not a plain file name, or a
  // file that is missing or unreadable, gives an empty language.
  static Language Open(const std::string& programFolder, const std::string& fileName);

  std::string Title() const;
  // The value of a key of section "lng"; an absent key gives an empty text.
  std::string Text(const std::string& key) const;
  std::string Caption(int tag) const { return Text(std::to_string(tag)); }
  // "#nnn" becomes the text of key nnn; any other text is returned unchanged.
  std::string TranslateText(const std::string& text) const;

 private:
  IniFile file_;
};

// The title of a language file, for the language menu.
std::string ReadLanguageTitle(const std::string& path);

}  // namespace loadsheet
