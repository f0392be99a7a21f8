// The load planner's language files ("lng/<name>.lng"), as the program reads them: the title for
// the language menu, the captions of the tagged controls and the "#" texts of layouts. Texts
// come out as UTF-8 whatever the file's encoding.
#include "fuzz_support.h"
#include "language.h"
#include "text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteInput("lng/lang.lng", fuzz::AsText(data, size));
  const loadsheet::Language language =
      loadsheet::Language::Open(fuzz::ProcessFolder().string(), "lang.lng");
  const std::string title = language.Title();
  fuzz::Require(loadsheet::IsValidUtf8(title), "a title that is not UTF-8");
  fuzz::Require(loadsheet::ReadLanguageTitle(path) == title,
                "the menu's title and the opened language's title differ");
  // The window's tags run from 100 up; layouts and messages use "#" texts in the same range.
  for (int tag = 0; tag < 220; ++tag) {
    const std::string caption = language.Caption(tag);
    fuzz::Require(loadsheet::IsValidUtf8(caption), "a caption that is not UTF-8");
    fuzz::Require(language.TranslateText("#" + std::to_string(tag)) == caption,
                  "a # text and its caption differ");
  }
  fuzz::Require(language.TranslateText("plain") == "plain", "a plain text was translated");
  return 0;
}
