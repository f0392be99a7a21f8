// The settings file "plotwise.ini" beside the executable: the simulator folder, the folders of
// the route exports below it, the last flight-plan folder, the language file and the main
// window's geometry. Every operation opens the file, reads or writes, and closes it again.
#pragma once

#include <QString>
#include <optional>

namespace plotwise {

inline constexpr char kSettingsFileName[] = "plotwise.ini";

// Folder defaults, relative to the simulator folder. The route files go where the navigation
// complex reads them.
inline constexpr char kDefaultNaDataPathVk730[] = "Gauges\\Vk730m_cfg\\";
inline constexpr char kDefaultNaDataPathRm48[] = "Gauges\\NVU_Calc_Dat\\";
inline constexpr char kDefaultNaDataPathPz33[] = "Aircraft\\Pz-33RV\\Utils\\RoutePlanner\\Data\\";
inline constexpr char kDefaultK58Path[] = "Gauges\\k58_cfg\\";
// What an empty K58Path reads as.
inline constexpr char kEmptyK58Path[] = "\\Gauges\\k58_cfg\\";

inline constexpr int kDefaultMainWidth = 780;
inline constexpr int kDefaultMainHeight = 580;

struct Settings {
  QString fsPath;   // simulator folder, with a trailing separator
  QString plnPath;  // folder last used for flight plans
  QString naDataPathVk730;
  QString naDataPathRm48;
  QString naDataPathPz33;
  QString k58Path;
};

// The main window's state: -1 minimised, 0 normal, 1 maximised.
struct MainFormGeometry {
  int width = kDefaultMainWidth;
  int height = kDefaultMainHeight;
  std::optional<int> windowState;  // absent when the stored value is outside -1..1
};

QString SettingsFilePath(const QString& programDir);
bool SettingsFileExists(const QString& programDir);

// Writes every key with its first-start default.
bool WriteDefaultSettings(const QString& programDir, QString* error = nullptr);

// Reads the folders (empty export folders take their defaults, each folder ends in a backslash)
// and, when geometry is given, the main window's geometry.
Settings ReadSettings(const QString& programDir, MainFormGeometry* geometry = nullptr);
QString ReadLanguageSetting(const QString& programDir);

// Writes the folders and the geometry: a normal window stores its width and height, a minimised
// or maximised one only its state, so the last normal size is kept.
bool WriteSettings(const QString& programDir, const Settings& settings,
                   const MainFormGeometry& geometry, QString* error = nullptr);
bool WriteLanguageSetting(const QString& programDir, const QString& language,
                          QString* error = nullptr);

}  // namespace plotwise
