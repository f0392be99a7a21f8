// Language files: INI files in the program folder with the sections [LANGUAGE] (captions),
// [PHRASES] (status lines and messages), [REPORT] and [AIRCRAFTS]. Every text has an English
// default built into the program; a missing file or key gives that default.
#pragma once

#include <QString>

#include "main/inifile.h"

namespace plotwise {

inline constexpr char kSectionLanguage[] = "LANGUAGE";
inline constexpr char kSectionPhrases[] = "PHRASES";
inline constexpr char kSectionReport[] = "REPORT";
inline constexpr char kSectionAircrafts[] = "AIRCRAFTS";

// A language-file name is a plain file name in the program folder; anything with a folder part
// is not one and reads as no file at all.
bool IsPlainFileName(const QString& name);

// The program's current language: the program folder and the file name from the settings (empty
// for the built-in English).
class Language {
 public:
  Language() = default;
  Language(QString programDir, QString fileName)
      : programDir_(std::move(programDir)), fileName_(std::move(fileName)) {}

  const QString& FileName() const { return fileName_; }
  const QString& ProgramDir() const { return programDir_; }

  // The full path of the language file, or an empty text when there is none.
  QString FilePath() const;

  // Opens the file anew and returns the key's text, or the English default.
  QString Phrase(const QString& section, const QString& key, const QString& englishDefault) const;
  QString Phrase(const QString& key, const QString& englishDefault) const {
    return Phrase(kSectionPhrases, key, englishDefault);
  }

  // The whole file, read once, for a form's language loader.
  IniFile Open() const;

 private:
  QString programDir_;
  QString fileName_;
};

// A form's language loader reads its captions from one opened file.
class Captions {
 public:
  explicit Captions(const Language& language) : ini_(language.Open()) {}
  QString operator()(const QString& key, const QString& englishDefault) const {
    return ini_.Value(kSectionLanguage, key, englishDefault);
  }
  QString Phrase(const QString& key, const QString& englishDefault) const {
    return ini_.Value(kSectionPhrases, key, englishDefault);
  }
  QString Aircraft(const QString& key, const QString& englishDefault) const {
    return ini_.Value(kSectionAircrafts, key, englishDefault);
  }

 private:
  IniFile ini_;
};

}  // namespace plotwise
