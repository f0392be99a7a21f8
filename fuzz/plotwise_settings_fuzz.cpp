// The route calculator's settings file "plotwise.ini", as the program reads it at start-up
// (folders, window geometry, language) and writes it back when it closes.
#include <QString>

#include "fuzz_support.h"
#include "main/settings.h"

namespace {

bool EndsInSeparator(const QString& folder) {
  return folder.endsWith(u'\\') || folder.endsWith(u'/');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteInput(plotwise::kSettingsFileName, fuzz::AsText(data, size));
  const QString dir = QString::fromStdString(fuzz::ProcessFolder().string());

  plotwise::MainFormGeometry geometry;
  const plotwise::Settings settings = plotwise::ReadSettings(dir, &geometry);
  const QString language = plotwise::ReadLanguageSetting(dir);
  for (const QString* folder : {&settings.naDataPathVk730, &settings.naDataPathRm48,
                                &settings.naDataPathPz33, &settings.k58Path}) {
    fuzz::Require(EndsInSeparator(*folder), "an export folder without its trailing separator");
  }
  if (geometry.windowState) {
    fuzz::Require(*geometry.windowState >= -1 && *geometry.windowState <= 1,
                  "a window state outside -1..1");
  }

  // Closing the program in a normal window writes the folders and the size; reading again gives
  // that size and leaves the language as it was.
  const plotwise::MainFormGeometry normal{geometry.width, geometry.height, 0};
  if (plotwise::WriteSettings(dir, settings, normal)) {
    plotwise::MainFormGeometry back;
    plotwise::ReadSettings(dir, &back);
    fuzz::Require(
        back.width == normal.width && back.height == normal.height && back.windowState == 0,
        "the written window geometry reads back differently");
    fuzz::Require(plotwise::ReadLanguageSetting(dir) == language,
                  "writing the settings changed the language");
  }
  return 0;
}
