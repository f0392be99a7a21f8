// What the route calculator keeps for the whole run: its folder, the settings read at start-up
// and changed by the dialogs, and the current language file.
#pragma once

#include <QString>

#include "main/language.h"
#include "main/settings.h"

namespace plotwise {

inline constexpr char kProgramTitle[] = "Plotwise 5.1";
inline constexpr char kVersionText[] = "5.1.0";

struct AppState {
  QString programDir;
  Settings settings;
  QString language;  // file name in the program folder; empty for the built-in English

  Language Lang() const { return Language(programDir, language); }
  QString Phrase(const QString& key, const QString& englishDefault) const {
    return Lang().Phrase(key, englishDefault);
  }
  // The box text for a settings file that could not be written.
  QString SettingsNotSavedText(const QString& error) const {
    return Phrase("ErrorSavingSettings", "Error of saving settings") + QStringLiteral("\r\n") +
           error;
  }
};

}  // namespace plotwise
