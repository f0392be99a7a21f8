/*
 * Reads and writes the settings file through IniFile, using the section and key names below. Each
 * write loads the whole file, changes only its own keys and saves it. Keys a write does not touch
 * keep their values: WriteSettings leaves Language alone, and WriteLanguageSetting changes nothing
 * else. Reading fills in defaults for empty export folders and checks the stored window state.
 */
#include "main/settings.h"

#include <QDir>
#include <QFileInfo>

#include "main/inifile.h"

namespace plotwise {
namespace {

constexpr char kSetup[] = "SETUP";
constexpr char kMainForm[] = "MAINFORM";
constexpr char kLanguage[] = "Language";
constexpr char kFsPath[] = "FSPath";
constexpr char kPlnPath[] = "PLNPath";
constexpr char kVk730[] = "NADataPath_QVVk-730B2";
constexpr char kRm48[] = "NADataPath_QVRm-48M";
constexpr char kPz33[] = "NADataPath_Pz-33RV";
constexpr char kK58[] = "K58Path";

QString WithTrailingBackslash(QString path) {
  // Either separator counts, so "Gauges/x/" stays as it is, while "Gauges\\x" becomes
  // "Gauges\\x\\".
  if (!path.endsWith(u'\\') && !path.endsWith(u'/')) path += u'\\';
  return path;
}

QString OrDefault(const QString& value, const char* defaultValue) {
  // A key that is present but empty also takes the default, not only a missing one.
  return value.isEmpty() ? QString::fromLatin1(defaultValue) : value;
}

}  // namespace

QString SettingsFilePath(const QString& programDir) {
  return QDir(programDir).filePath(kSettingsFileName);
}

bool SettingsFileExists(const QString& programDir) {
  return QFileInfo(SettingsFilePath(programDir)).isFile();
}

bool WriteDefaultSettings(const QString& programDir, QString* error) {
  const QString path = SettingsFilePath(programDir);
  // The existing file is loaded first, so sections and keys not listed here survive a reset.
  IniFile ini = IniFile::Load(path);
  ini.SetValue(kSetup, kLanguage, QString());
  ini.SetValue(kSetup, kFsPath, QString());
  ini.SetValue(kSetup, kPlnPath, QString());
  ini.SetValue(kSetup, kVk730, kDefaultNaDataPathVk730);
  ini.SetValue(kSetup, kRm48, kDefaultNaDataPathRm48);
  ini.SetValue(kSetup, kPz33, kDefaultNaDataPathPz33);
  ini.SetValue(kSetup, kK58, kDefaultK58Path);
  ini.SetValue(kMainForm, "Width", QString::number(kDefaultMainWidth));
  ini.SetValue(kMainForm, "Height", QString::number(kDefaultMainHeight));
  ini.SetValue(kMainForm, "WindowState", "0");
  return ini.Save(path, error);
}

Settings ReadSettings(const QString& programDir, MainFormGeometry* geometry) {
  const IniFile ini = IniFile::Load(SettingsFilePath(programDir));
  Settings s;
  s.fsPath = ini.Value(kSetup, kFsPath, QString());
  s.plnPath = ini.Value(kSetup, kPlnPath, QString());
  s.naDataPathVk730 = WithTrailingBackslash(
      OrDefault(ini.Value(kSetup, kVk730, kDefaultNaDataPathVk730), kDefaultNaDataPathVk730));
  s.naDataPathRm48 = WithTrailingBackslash(
      OrDefault(ini.Value(kSetup, kRm48, kDefaultNaDataPathRm48), kDefaultNaDataPathRm48));
  s.naDataPathPz33 = WithTrailingBackslash(
      OrDefault(ini.Value(kSetup, kPz33, kDefaultNaDataPathPz33), kDefaultNaDataPathPz33));
  // A missing K58Path key reads as "Gauges\\k58_cfg\\", while a present but empty one reads as
  // kEmptyK58Path, which has a leading backslash.
  s.k58Path =
      WithTrailingBackslash(OrDefault(ini.Value(kSetup, kK58, kDefaultK58Path), kEmptyK58Path));
  if (geometry != nullptr) {
    geometry->width = ini.IntValue(kMainForm, "Width", kDefaultMainWidth);
    geometry->height = ini.IntValue(kMainForm, "Height", kDefaultMainHeight);
    const int state = ini.IntValue(kMainForm, "WindowState", 0);
    // A stored 2 or -5 leaves the state absent; -1, 0 and 1 pass through.
    geometry->windowState = (state >= -1 && state <= 1) ? std::optional<int>(state) : std::nullopt;
  }
  return s;
}

QString ReadLanguageSetting(const QString& programDir) {
  return IniFile::Load(SettingsFilePath(programDir)).Value(kSetup, kLanguage, QString());
}

bool WriteSettings(const QString& programDir, const Settings& settings,
                   const MainFormGeometry& geometry, QString* error) {
  const QString path = SettingsFilePath(programDir);
  IniFile ini = IniFile::Load(path);
  ini.SetValue(kSetup, kFsPath, settings.fsPath);
  ini.SetValue(kSetup, kPlnPath, settings.plnPath);
  ini.SetValue(kSetup, kVk730, settings.naDataPathVk730);
  ini.SetValue(kSetup, kRm48, settings.naDataPathRm48);
  ini.SetValue(kSetup, kPz33, settings.naDataPathPz33);
  ini.SetValue(kSetup, kK58, settings.k58Path);
  // An absent state is written as 0, so its width and height are stored as for a normal window.
  const int state = geometry.windowState.value_or(0);
  ini.SetValue(kMainForm, "WindowState", QString::number(state));
  // A maximised window writes only WindowState 1, so Width and Height keep the last normal size.
  if (state == 0) {
    ini.SetValue(kMainForm, "Width", QString::number(geometry.width));
    ini.SetValue(kMainForm, "Height", QString::number(geometry.height));
  }
  return ini.Save(path, error);
}

bool WriteLanguageSetting(const QString& programDir, const QString& language, QString* error) {
  const QString path = SettingsFilePath(programDir);
  IniFile ini = IniFile::Load(path);
  ini.SetValue(kSetup, kLanguage, language);
  return ini.Save(path, error);
}

}  // namespace plotwise
