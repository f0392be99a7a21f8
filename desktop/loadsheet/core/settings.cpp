/*
 * Keeps the settings file in memory as an IniFile and reads and writes four keys of its "main"
 * section. The constructor loads the file once, and the getters read the copy in memory. Each
 * setter changes that copy and then saves the whole file to the same path.
 */
#include "settings.h"

#include <optional>

namespace loadsheet {

namespace {
constexpr const char* kMain = "main";
}

// The load is asked for no error text. A failed load leaves file_ as constructed, so every getter
// gives its default.
Settings::Settings(std::string path) : path_(std::move(path)) {
  std::optional<IniFile> file = IniFile::Load(path_, nullptr);
  if (file) file_ = std::move(*file);
}

int Settings::ShowScheme() const { return file_.ReadStrictInt(kMain, "show_scheme", 1); }
std::string Settings::AircraftCfg() const { return file_.ReadString(kMain, "aircraft_cfg", ""); }
int Settings::LastCfg() const { return file_.ReadStrictInt(kMain, "last_cfg", 0); }
std::string Settings::LngFile() const { return file_.ReadString(kMain, "lng_file", ""); }

bool Settings::SetShowScheme(int value, std::string* error) {
  return Write("show_scheme", std::to_string(value), error);
}
bool Settings::SetAircraftCfg(const std::string& value, std::string* error) {
  return Write("aircraft_cfg", value, error);
}
bool Settings::SetLastCfg(int value, std::string* error) {
  return Write("last_cfg", std::to_string(value), error);
}
bool Settings::SetLngFile(const std::string& value, std::string* error) {
  return Write("lng_file", value, error);
}

// The value is stored before the save, so after a failed save the getters already return the new
// value.
bool Settings::Write(const char* key, const std::string& value, std::string* error) {
  file_.WriteString(kMain, key, value);
  return file_.Save(path_, error);
}

}  // namespace loadsheet
