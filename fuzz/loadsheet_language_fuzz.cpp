// The load planner's language files ("lng/<name>.lng"), as the program reads them: the title for
// the language menu, the captions of the tagged controls and the "#" texts of layouts. Texts
// come out as UTF-8 whatever the file's encoding.
#include "fuzz_support.h"
#include "language.h"
#include "text.h"

namespace {

constexpr int kTags[] = {0,   2,   100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
                         112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 130, 131,
                         132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 150,
                         151, 152, 153, 154, 200, 201, 202, 203, 204, 205, 800};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteInput("lng/lang.lng", fuzz::AsText(data, size));
  const loadsheet::Language language =
      loadsheet::Language::Open(fuzz::ProcessFolder().string(), "lang.lng");
  const std::string title = language.Title();
  fuzz::Require(loadsheet::IsValidUtf8(title), "a title that is not UTF-8");
  fuzz::Require(loadsheet::ReadLanguageTitle(path) == title,
                "the menu's title and the opened language's title differ");
  // The keys of the shipped language files: the window's tags, the messages and the "#" texts
  // of layouts.
  for (int tag : kTags) {
    const std::string caption = language.Caption(tag);
    fuzz::Require(loadsheet::IsValidUtf8(caption), "a caption that is not UTF-8");
    fuzz::Require(language.TranslateText("#" + std::to_string(tag)) == caption,
                  "a # text and its caption differ");
  }
  fuzz::Require(language.TranslateText("plain") == "plain", "a plain text was translated");
  return 0;
}
