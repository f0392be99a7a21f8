// The route calculator's language files, as the program reads them: the bytes become a file in
// the program folder, which the forms' language loaders open once (Captions) and the status
// lines open anew for each phrase. The text decoding they go through is checked on its own too.
#include <QString>

#include "fuzz_support.h"
#include "main/language.h"
#include "main/textcodec.h"

namespace {

using plotwise::Captions;
using plotwise::Language;

// Keys the program looks up, in the sections it looks them up in.
constexpr const char* kCaptionKeys[] = {
    "FMainTitle", "Quit",        "About",       "HelpRef",     "Settings",    "VORDMERSBN",
    "Points",     "Create",      "ViewEdit",    "ImportPln",   "Delete",      "Close",
    "Route",      "Routes",      "Language",    "K58Path",     "NAPAths",     "OK",
    "Cancel",     "ChooseDirDD", "UseMainLang", "UseAddLangs", "FAboutTitle",
};
constexpr const char* kPhraseKeys[] = {
    "ReadingSettings", "StartInterface", "ConnectingToDB",  "DBFileNotFound",
    "Error",           "ErrorQueryOpen", "FolderOutsideFS", "RouteMustContainNotLessTwoPoints",
};
constexpr const char* kAircraftKeys[] = {"QVVK730B2", "QVRM48M", "PZ33RV"};

void CheckDecoding(const QByteArray& bytes) {
  const QString text = plotwise::DecodeTextFile(bytes);
  // Either decoding gives at most one UTF-16 unit per byte, and never a broken surrogate pair.
  fuzz::Require(text.size() <= bytes.size(), "decoding made more characters than bytes");
  fuzz::Require(text.isValidUtf16(), "decoding made invalid UTF-16");
  const QString cyrillic = plotwise::DecodeWindows1251(bytes);
  fuzz::Require(cyrillic.size() == bytes.size(), "windows-1251 is one character per byte");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::AsText(data, size);
  CheckDecoding(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));

  fuzz::WriteInput("lang.lng", bytes);
  const Language language(QString::fromStdString(fuzz::ProcessFolder().string()), "lang.lng");
  const Captions captions(language);
  for (const char* key : kCaptionKeys) {
    fuzz::Require(captions.Phrase(key, "-") == language.Phrase(key, "-"),
                  "a phrase read once and read anew differ");
    captions(key, key);
  }
  for (const char* key : kPhraseKeys) language.Phrase(key, key);
  for (const char* key : kAircraftKeys) captions.Aircraft(key, key);
  language.Phrase(plotwise::kSectionReport, "Title", "Title");
  return 0;
}
